#pragma once
// The retail layout of the sprite bits (84 bytes) and of the flat and linked
// bits built on them.

#include <cstdint>

namespace plankrun::runtime::bitkit {

namespace sprite {
inline constexpr std::uint32_t kTransDecay = 60;  // i16
inline constexpr std::uint32_t kShrinkRate = 62;  // i16
inline constexpr std::uint32_t kRgbCode = 64;     // r, g, b, code byte
inline constexpr std::uint32_t kAnim = 68;
inline constexpr std::uint32_t kFramePtr = 72;
inline constexpr std::uint32_t kSpriteFlags = 76;
inline constexpr std::uint32_t kFrameCount = 77;
inline constexpr std::uint32_t kFrame = 78;
inline constexpr std::uint32_t kFrameFrac = 79;
inline constexpr std::uint32_t kAnimSpeed = 80;   // i16
inline constexpr std::uint32_t kScale = 82;       // i16
inline constexpr std::uint32_t kSize = 84;
inline constexpr std::uint32_t kDefaultRgbCode = 0x2C808080;
}  // namespace sprite

namespace flat {
inline constexpr std::uint32_t kAngle = 84;         // i16
inline constexpr std::uint32_t kUnused90 = 90;      // i16, 1 after construction
inline constexpr std::uint32_t kXScale = 92;        // u16, 4096 = 1.0
inline constexpr std::uint32_t kYScale = 94;        // u16
inline constexpr std::uint32_t kFixedBucket = 96;   // u8
inline constexpr std::uint32_t kBlendBits = 97;     // u8
inline constexpr std::uint32_t kClutOverride = 98;  // i16
inline constexpr std::uint32_t kSize = 100;
}  // namespace flat

namespace linked {
inline constexpr std::uint32_t kEndB = 84;  // 3 x i32
inline constexpr std::uint32_t kEndA = 96;  // 3 x i32
inline constexpr std::uint32_t kSize = 108;
}  // namespace linked

}  // namespace plankrun::runtime::bitkit
