#pragma once
// The retail layout of a glass shard (108 bytes): three absolute corners,
// the floor it bounces on and its base and shown colours (6-bit channels).

#include <cstdint>

namespace plankrun::runtime::bitkit::glass {

inline constexpr std::uint32_t kCorners = 60;  // 3 corners of 3 x i32
inline constexpr std::uint32_t kFloorY = 96;
inline constexpr std::uint32_t kBaseColour = 100;   // r, g, b
inline constexpr std::uint32_t kShownColour = 103;  // r, g, b
inline constexpr std::uint32_t kFadeStep = 106;
inline constexpr std::uint32_t kSize = 108;

constexpr std::uint32_t corner(std::uint32_t c) { return kCorners + 12 * c; }

}  // namespace plankrun::runtime::bitkit::glass
