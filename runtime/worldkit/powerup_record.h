#pragma once
// The power-up record's own words (from +0xC8 on) and the object words a
// power-up in play uses, with the guest words of its frame. Offsets from the
// record's start.

#include <cstdint>

namespace plankrun::runtime::worldkit::powerup {

inline constexpr std::uint32_t kPowerupList = 0x56B830;

// Object words.
inline constexpr std::uint32_t kType = 0x3C;          // u16
inline constexpr std::uint32_t kVelocity = 0x4C;      // i32 x3
inline constexpr std::uint32_t kGravity = 0x5C;       // i32
inline constexpr std::uint32_t kFallShift = 0x6D;     // byte
inline constexpr std::uint32_t kSpin = 0x70;          // i16 x3
inline constexpr std::uint32_t kGroundPoint = 0x90;   // i32 x3

// Power-up words.
inline constexpr std::uint32_t kGlow = 0xC8;          // u32 glow bit, 0 none
inline constexpr std::uint32_t kGlowWidth = 0xCC;     // u16
inline constexpr std::uint32_t kGlowSwing = 0xCE;     // u16
inline constexpr std::uint32_t kHasLinks = 0xD0;      // byte
inline constexpr std::uint32_t kHasModel = 0xD1;      // byte
inline constexpr std::uint32_t kFalling = 0xD2;       // byte
inline constexpr std::uint32_t kNoGround = 0xD3;      // byte
inline constexpr std::uint32_t kLandHeight = 0xD4;    // byte, whole units
inline constexpr std::uint32_t kLinkNode = 0xD6;      // u16
inline constexpr std::uint32_t kGroundHeight = 0xD8;  // i32; -1..-4 searching, -5 and below given up
inline constexpr std::uint32_t kHome = 0xDC;          // i32 x3
inline constexpr std::uint32_t kBobPhase = 0xE8;      // u16
inline constexpr std::uint32_t kFullBob = 0xEA;       // u16 whole units
inline constexpr std::uint32_t kBob = 0xEC;           // u16 whole units
inline constexpr std::uint32_t kBobSpeed = 0xEE;      // u16
inline constexpr std::uint32_t kLife = 0xF0;          // u16, 0xFFFF unlimited
inline constexpr std::uint32_t kViewOffset = 0xF2;    // i16 x3; +0xF6 non-zero holds it to the view
inline constexpr std::uint32_t kAge = 0xFC;           // u32

inline constexpr std::uint32_t kUnlimitedLife = 0xFFFF;

// Guest words.
inline constexpr std::uint32_t kPlayerCount = 0x533F3C;
inline constexpr std::uint32_t kViewDistance = 0x563A3C;
inline constexpr std::uint32_t kFrameCounter = 0x56A8D4;
inline constexpr std::uint32_t kFrameStep = 0x56865C;  // 256 a frame step
inline constexpr std::uint32_t kActiveView = 0x5620E0;
inline constexpr std::uint32_t kEffectsBusy = 0x5244CC;
inline constexpr std::uint32_t kSkaterList = 0x56A960;

// Virtual slots.
inline constexpr std::uint32_t kDeleteSlot = 0;
inline constexpr std::uint32_t kHideSlot = 1;
inline constexpr std::uint32_t kDieSlot = 2;

}  // namespace plankrun::runtime::worldkit::powerup
