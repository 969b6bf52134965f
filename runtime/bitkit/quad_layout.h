#pragma once
// The retail layout of a quad bit (108 bytes; its position is corner 0) and
// of a general polygon of short points.

#include <cstdint>

namespace plankrun::runtime::bitkit::quad {

inline constexpr std::uint32_t kCorner1 = 60;  // 3 x i32
inline constexpr std::uint32_t kCorner2 = 72;
inline constexpr std::uint32_t kCorner3 = 84;
inline constexpr std::uint32_t kRgbCode = 96;
inline constexpr std::uint32_t kTexture = 100;  // guest address of a texture record
inline constexpr std::uint32_t kFlags = 104;    // u8
inline constexpr std::uint32_t kSize = 108;

}  // namespace plankrun::runtime::bitkit::quad

namespace plankrun::runtime::bitkit::genpoly {

inline constexpr std::uint32_t kPoints = 64;  // 4 x (3 x i16 and a spare half)
inline constexpr std::uint32_t kCleared = 96;  // 12 words
inline constexpr std::uint32_t kClearedHalves = 144;  // 3 halves
inline constexpr std::uint32_t kSize = 150;

}  // namespace plankrun::runtime::bitkit::genpoly
