#pragma once
// The retail screen words the PC system layer writes at start-up and every
// kit that lays out or guards its drawing reads: one definition for all.

#include <cstdint>

namespace plankrun::runtime::pcplatform::screen {

inline constexpr std::uint32_t kScreenWidth = 0x29DA394;
inline constexpr std::uint32_t kScreenHeight = 0x29DA398;
inline constexpr std::uint32_t kSoftwareRenderer = 0x29DA3A0;  // D3DSoftwareRenderer

// The game's 512 x 240 screen space scaled to a display of `width` x
// `height` pixels. The coordinate counts as a signed 16-bit value; x is
// (x * width) >> 9 and y is (y * height) / 240 with the 32-bit product divided
// unsigned, so a negative y lands far down (-1 at 480 rows gives 0x110F).
// Packets store the low 16 bits of the answer.
constexpr std::uint32_t scale_x(std::uint32_t x, std::uint32_t width) {
  const auto wide = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(x)));
  return (wide * width) >> 9;
}
constexpr std::uint32_t scale_y(std::uint32_t y, std::uint32_t height) {
  const auto wide = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(y)));
  return (wide * height) / 240;
}

}  // namespace plankrun::runtime::pcplatform::screen
