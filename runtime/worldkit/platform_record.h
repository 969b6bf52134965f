#pragma once
// The platform record: the baddy record (baddy_record.h) extended with the
// platform's movement, timed moves, scaling, bounce and sound words, and the
// guest words and scratch slots the platform routines share. Offsets from
// the record's start.

#include <cstdint>

#include "runtime/core/core_kit.h"

namespace plankrun::runtime::worldkit::platform {

inline constexpr std::uint32_t kPlatformClass = 0x5194F8;
inline constexpr std::uint32_t kPlatformKind = 402;

// Object words.
inline constexpr std::uint32_t kPitch = 0x14;          // i16, then the heading and the roll
inline constexpr std::uint32_t kHeading = 0x16;
inline constexpr std::uint32_t kRoll = 0x18;
inline constexpr std::uint32_t kScale = 0x28;          // i16 x3, Q12
inline constexpr std::uint32_t kCleared80 = 0x80;      // i16 x3, cleared by every physics step

// Platform words.
inline constexpr std::uint32_t kGravityOn = 0x16E;     // byte
inline constexpr std::uint32_t kSpeed = 0x1A0;         // u16, whole units a step
inline constexpr std::uint32_t kBreakable = 0x1A2;     // u16
inline constexpr std::uint32_t kMode = 0x1A4;          // u16: 0 direct, 1 and 2 damped
inline constexpr std::uint32_t kTimedLength = 0x1C0;   // u32 steps
inline constexpr std::uint32_t kTarget = 0x1C4;        // i32 x3
inline constexpr std::uint32_t kTimedDone = 0x1DC;     // u32 steps
inline constexpr std::uint32_t kTimedStart = 0x1E0;    // u32 gameplay clock
inline constexpr std::uint32_t kScaleFrames = 0x1E4;   // u16 x3
inline constexpr std::uint32_t kScaleSteps = 0x1EA;    // i16 x3
inline constexpr std::uint32_t kBounceCount = 0x1F0;   // u16
inline constexpr std::uint32_t kKind = 0x1F2;          // u16: 402, or the bouncy kind 1..5
inline constexpr std::uint32_t kBox = 0x1F4;           // u16 x3, whole units
inline constexpr std::uint32_t kSettle = 0x1FA;        // u16 frames
inline constexpr std::uint32_t kBounceTargets = 0x1FC; // i16 x3: pitch, heading, roll
inline constexpr std::uint32_t kVoice = 0x204;         // i32, -1 none
inline constexpr std::uint32_t kRefresh = 0x208;       // i32 frames, -1 none
inline constexpr std::uint32_t kScriptVector = 0x20C;  // u32 x3

// Script flag word bits.
inline constexpr std::uint32_t kToTarget = 0x01;
inline constexpr std::uint32_t kVectorSet = 0x04;
inline constexpr std::uint32_t kBouncy = 0x10;
inline constexpr std::uint32_t kBankOrBouncing = 0x20;  // banking in mode 1; a bounce under way

// Object flag bits.
inline constexpr std::uint32_t kFlagBounced = 0x20;
inline constexpr std::uint32_t kFlagScaled = 0x200;

inline constexpr std::uint32_t kNoVoice = 0xFFFFFFFF;

// Guest words.
inline constexpr std::uint32_t kRegionName = 0x56E218;
inline constexpr std::uint32_t kGameplayClock = 0x56E320;
inline constexpr std::uint32_t kFrameCounter = 0x56A8D4;
inline constexpr std::uint32_t kGravity = 0x56B770;    // i32 x3
inline constexpr std::uint32_t kModelGroups = 0x56D43C; // 68-byte entries: +0 the model record table
inline constexpr std::uint32_t kModelGroupSize = 68;

// The natives' scratch slots of the platforms.
inline constexpr std::uint32_t kScratchVector = 0x7FF01610;   // i32 x3
inline constexpr std::uint32_t kScratchAngles = 0x7FF01620;   // i16 x3
inline constexpr std::uint32_t kScratchWork = 0x7FF01640;     // i32 x3: the bounce velocity, the script target
inline constexpr std::uint32_t kScratchShifts = 0x7FF01650;   // three bytes
inline constexpr std::uint32_t kScratchFlat = 0x7FF01660;     // i32 x3: (x, 0, z)
inline constexpr std::uint32_t kScratchNormal = 0x7FF01670;   // i32 x3
inline constexpr std::uint32_t kScratchMatrix = 0x7FF01690;   // Q12 matrix record
inline constexpr std::uint32_t kScratchPoint = 0x7FF016B0;    // i32 x3
inline constexpr std::uint32_t kScratchLine = 0x7FF01740;     // the line-query record

// The source file the platform module's assertions name.
inline constexpr const char* kPlatformFile = "platform";

// While a platform step runs, its core maths compute the square root in
// place and round float steps at the precision of the native's caller; both
// come back as they were on every way out, an exception's included.
class PlatformStepScope {
 public:
  PlatformStepScope(core::CoreKit& core, int precision)
      : core_(core), in_place_(core.computes_in_place), precision_(core.math.precision) {
    core.computes_in_place = true;
    core.math.precision = precision;
  }
  ~PlatformStepScope() {
    core_.computes_in_place = in_place_;
    core_.math.precision = precision_;
  }
  PlatformStepScope(const PlatformStepScope&) = delete;
  PlatformStepScope& operator=(const PlatformStepScope&) = delete;

 private:
  core::CoreKit& core_;
  bool in_place_;
  int precision_;
};

}  // namespace plankrun::runtime::worldkit::platform
