#pragma once
// Retail globals that several engine-core routines read or write (u32 guest
// words unless the name says otherwise).

#include <cstdint>

namespace plankrun::runtime::core::globals {

inline constexpr std::uint32_t kLevelIndex = 0x56A898;
inline constexpr std::uint32_t kGameMode = 0x533F38;
inline constexpr std::uint32_t kPlayerCount = 0x533F3C;
// Guest addresses of the first and second gameplay skater records (0 without a second player).
inline constexpr std::uint32_t kFirstPlayer = 0x56A858;
inline constexpr std::uint32_t kSecondPlayer = 0x56A85C;
// 0 while a level runs; 7 run the level again, 8 leave it, 9 the replay failed to load.
inline constexpr std::uint32_t kLevelExit = 0x56A8D0;
inline constexpr std::uint32_t kViewLayout = 0x56A928;
inline constexpr std::uint32_t kAlternateCamera = 0x56A860;
inline constexpr std::uint32_t kPlayback = 0x56A89C;
inline constexpr std::uint32_t kCustomParkByte = 0x5614C4;
inline constexpr std::uint32_t kGamePause = 0x561C04;
inline constexpr std::uint32_t kReplayPause = 0x56A8E0;
inline constexpr std::uint32_t kFrontEndStatus = 0x561BFC;
// The word that refreshes the sky every frame and turns off the in-front redraw and the background.
inline constexpr std::uint32_t kSkyEveryFrame = 0x56A86C;
// The pad remap flag of cheat 16 (the mirror pass).
inline constexpr std::uint32_t kPadRemap = 0x56A88C;
// The current display buffer (its ordering-table start at +136, the view's base at +140,
// the primitive buffer base at +176).
inline constexpr std::uint32_t kDisplayBuffer = 0x560FD4;
// Nine 24-byte view records; the first four 16-bit words of one are its rectangle.
inline constexpr std::uint32_t kViewRecords = 0x533FA8;
inline constexpr std::uint32_t kViewRecordSize = 24;
// Guest pointer of the effect-bit and quad drawing code, reset to the first view record.
inline constexpr std::uint32_t kBitViewPointer = 0x563A38;
// The camera blend value of the frame (u16).
inline constexpr std::uint32_t kBlendValue = 0x533FB6;
// Object list heads (the next object of a list at +32).
inline constexpr std::uint32_t kSkaterList = 0x56A960;
inline constexpr std::uint32_t kCameraObjectList = 0x55FA38;
inline constexpr std::uint32_t kTrafficList = 0x55F6BC;
inline constexpr std::uint32_t kPlatformList = 0x56AF40;
inline constexpr std::uint32_t kScriptObjectList = 0x55F6B0;
inline constexpr std::uint32_t kPowerupList = 0x56B830;
inline constexpr std::uint32_t kSuspendedList = 0x56AF44;
inline constexpr std::uint32_t kEnvironmentList = 0x56DB28;
inline constexpr std::uint32_t kObjectNext = 32;
// The index of the park's region record, and the region records (68 bytes each).
inline constexpr std::uint32_t kParkRegionIndex = 0x5613BC;
inline constexpr std::uint32_t kRegionRecords = 0x56D450;
inline constexpr std::uint32_t kRegionRecordSize = 68;

}  // namespace plankrun::runtime::core::globals
