#pragma once
// The palette of an 8-bit bitmap as the shell uploads it: 15-bit colours, the
// key colour (green 0, red and blue from 0x80) made transparent and near-black
// kept opaque.

#include <array>
#include <cstdint>

namespace plankrun::runtime::frontend {

struct BmpPalette {
  std::array<std::uint16_t, 256> colours{};  // 0 beyond `count`
  std::uint32_t count = 0;                    // entries read
  std::uint32_t key_index = 0;                // the last key-coloured entry, 0 when none
};

// The 15-bit colour of one palette entry, 0 for the key colour and 0x8000 for
// a black that stays opaque.
constexpr std::uint16_t bmp_colour(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
  if (green == 0 && blue >= 0x80 && red >= 0x80) return 0;
  if (blue < 8 && green < 8 && red < 8) return 0x8000;
  return static_cast<std::uint16_t>((blue >> 3) << 10 | (green >> 3) << 5 | (red >> 3));
}

// The palette of `count` (at most 256) entries of blue, green, red, reserved.
BmpPalette bmp_palette_of(const std::uint8_t* entries, std::uint32_t count);

}  // namespace plankrun::runtime::frontend
