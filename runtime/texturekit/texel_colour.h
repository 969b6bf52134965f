#pragma once
// Building 16-bit texels from 8-bit colour channels through a texture
// format's channel bit counts and shifts.

#include <cstdint>

namespace plankrun::runtime::texturekit {

// Red, green, blue and alpha (index 0 .. 3).
struct ColourLayout {
  std::uint32_t bits[4] = {};
  std::uint32_t shift[4] = {};
};

// One channel: v >> (8 - bits) << shift, where a right shift (modulo 32) of
// 16 or more gives 0.
inline std::uint32_t channel(std::uint32_t value, std::uint32_t bits, std::uint32_t shift) {
  const std::uint32_t right = (8 - bits) & 31;
  if (right >= 16) return 0;
  return (value >> right) << (shift & 31);
}

// The colour key: green 0, red and blue at least 248.
inline bool is_key_colour(std::uint8_t b, std::uint8_t g, std::uint8_t r) { return g == 0 && r >= 248 && b >= 248; }

// R, G, B through the layout, with alpha either as the format's full alpha
// (`with_alpha`) or as the fixed bit 0x8000.
inline std::uint16_t colour_texel(const ColourLayout& layout, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                                  bool with_alpha) {
  std::uint32_t texel = channel(r, layout.bits[0], layout.shift[0]) | channel(g, layout.bits[1], layout.shift[1]) |
                        channel(b, layout.bits[2], layout.shift[2]);
  texel |= with_alpha ? channel(255, layout.bits[3], layout.shift[3]) : 0x8000u;
  return static_cast<std::uint16_t>(texel);
}

}  // namespace plankrun::runtime::texturekit
