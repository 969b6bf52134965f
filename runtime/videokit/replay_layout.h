#pragma once
// The replay's guest layouts: the two stream records, the stream buffers,
// the replay header and the replay globals, with the word views the replay
// routines read and write them through.

#include <cstdint>

#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::videokit {

// The two stream records, the other player's first, back to back.
inline constexpr std::uint32_t kFirstRecord = 0x56E5D8;
inline constexpr std::uint32_t kOtherRecord = 0x56E450;
inline constexpr std::uint32_t kRecordBytes = 392;

// Stream record fields.
namespace rec {
inline constexpr std::uint32_t kState = 0;  // 0 idle, 1 recording, 2 playing
inline constexpr std::uint32_t kBuffer = 4;
inline constexpr std::uint32_t kHeader = 8;
inline constexpr std::uint32_t kStreamStart = 12;
inline constexpr std::uint32_t kPointer = 20;
inline constexpr std::uint32_t kAccumulator = 24;
inline constexpr std::uint32_t kFreeBits = 28;
inline constexpr std::uint32_t kFrameCount = 32;
inline constexpr std::uint32_t kFramesLeft = 36;
inline constexpr std::uint32_t kCameraPoint = 40;
inline constexpr std::uint32_t kPointPosition = 44;
inline constexpr std::uint32_t kLastSwitch = 60;
inline constexpr std::uint32_t kLeftOutPoint = 64;
inline constexpr std::uint32_t kBlockedChecks = 68;
inline constexpr std::uint32_t kPreviousPoint = 72;
inline constexpr std::uint32_t kFramingRow = 76;
inline constexpr std::uint32_t kHighlight = 80;
inline constexpr std::uint32_t kHighlights = 84;  // five entries: i16 start, i16 end, i32 weight
inline constexpr std::uint32_t kHighlightCount = 5;
inline constexpr std::uint32_t kHighlightBytes = 8;
inline constexpr std::uint32_t kLastState = 124;
inline constexpr std::uint32_t kLastAnimation = 128;
inline constexpr std::uint32_t kLastAnimationFrame = 132;
inline constexpr std::uint32_t kAngles = 136;
inline constexpr std::uint32_t kPreviousAngles = 144;
inline constexpr std::uint32_t kPreviousPosition = 152;
inline constexpr std::uint32_t kOlderPosition = 164;
inline constexpr std::uint32_t kFlipBase = 176;
inline constexpr std::uint32_t kFlipStep = 180;
inline constexpr std::uint32_t kLastClock = 184;
inline constexpr std::uint32_t kClockTarget = 188;
inline constexpr std::uint32_t kPaused = 192;
inline constexpr std::uint32_t kCarPositions = 196;  // 8 x 16 bytes: x, y, z
inline constexpr std::uint32_t kCarAngles = 324;     // 8 x 8 bytes: three i16
inline constexpr std::uint32_t kCars = 8;
}  // namespace rec

inline constexpr std::uint32_t kStateRecording = 1;
inline constexpr std::uint32_t kStatePlaying = 2;

// Stream buffers: the saved header at +0, the recording's header at +512,
// the bit stream from +0x4800; a stream is read only below its start + 0x7B800.
inline constexpr std::uint32_t kBufferBytes = 0x80000;
inline constexpr std::uint32_t kRecordingHeader = 512;
inline constexpr std::uint32_t kStreamOffset = 0x4800;
inline constexpr std::uint32_t kStreamArea = 0x7B800;
// A replay saved to a file or a card keeps the first bytes of each buffer.
inline constexpr std::uint32_t kSavedStreamBytes = 0x7FE00;

// The replay header.
namespace hdr {
inline constexpr std::uint32_t kFrames = 0;
inline constexpr std::uint32_t kHighlights = 4;
inline constexpr std::uint32_t kPlayers = 44;
inline constexpr std::uint32_t kCharacters = 46;
inline constexpr std::uint32_t kCostumes = 48;
inline constexpr std::uint32_t kLevel = 50;
inline constexpr std::uint32_t kMode = 52;
inline constexpr std::uint32_t kZero = 54;
inline constexpr std::uint32_t kMaskByte0 = 56;
inline constexpr std::uint32_t kMaskByte1 = 57;
inline constexpr std::uint32_t kMaskWord0 = 60;
inline constexpr std::uint32_t kMaskWord1 = 64;
inline constexpr std::uint32_t kColours0 = 68;
inline constexpr std::uint32_t kColours1 = 76;
inline constexpr std::uint32_t kCustomRecords = 128;  // slot s at +128 + 256 s
inline constexpr std::uint32_t kBytes = 640;
}  // namespace hdr

// Replay globals.
inline constexpr std::uint32_t kReplayHeader = 0x56B8A8;  // a loaded replay's header, whole
inline constexpr std::uint32_t kReplayPlayers = kReplayHeader + hdr::kPlayers;
inline constexpr std::uint32_t kFirstPlayer = 0x56A858;
inline constexpr std::uint32_t kSecondPlayer = 0x56A85C;
inline constexpr std::uint32_t kPlayerCount = 0x533F3C;
inline constexpr std::uint32_t kTickCounter = 0x56E320;
inline constexpr std::uint32_t kReplayRequest = 0x56E774;
inline constexpr std::uint32_t kOpenHighlight = 0x56E778;
inline constexpr std::uint32_t kFastForward = 0x56E770;
inline constexpr std::uint32_t kStepCounter = 0x56E77C;
inline constexpr std::uint32_t kGamePaused = 0x561C04;
inline constexpr std::uint32_t kGameplayPause = 0x56A8E0;
inline constexpr std::uint32_t kFrontStatus = 0x561BFC;
inline constexpr std::uint32_t kReplayPausedByte = 0x561990;
inline constexpr std::uint32_t kLevelEnd = 0x56A8D0;

// Gameplay skater record fields.
namespace sk {
inline constexpr std::uint32_t kPosition = 8;
inline constexpr std::uint32_t kVelocity = 0x4C;
inline constexpr std::uint32_t kReceiveX = 0x90;
inline constexpr std::uint32_t kReceiveZ = 0x98;
inline constexpr std::uint32_t kPreviousPosition = 0xBC;
inline constexpr std::uint32_t kFlags = 0xD8;
inline constexpr std::uint32_t kAnimationFrame = 0xF4;
inline constexpr std::uint32_t kAnimation = 0xF6;
inline constexpr std::uint32_t kCamera = 0x29B0;
inline constexpr std::uint32_t kFlipTurns = 0x2C88;
inline constexpr std::uint32_t kFlipAngle = 0x2C8C;
inline constexpr std::uint32_t kCharacter = 0x2CC0;
inline constexpr std::uint32_t kOwner = 0x2CC4;
inline constexpr std::uint32_t kMatrix = 0x2E58;
inline constexpr std::uint32_t kProbedHeight = 0x3080;
inline constexpr std::uint32_t kPhysicsState = 0x30B8;
inline constexpr std::uint32_t kCameraVelocity = 0x310C;
}  // namespace sk

// The replay code reads and writes guest memory through the shared views.
using namespace core::views;

}  // namespace plankrun::runtime::videokit
