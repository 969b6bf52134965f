/*
 * Converts four-byte palette entries to 15-bit colours through bmp_colour and notes which one is
 * the key.
 */
#include "runtime/frontend/shell/bmp8_palette.h"

namespace plankrun::runtime::frontend {

BmpPalette bmp_palette_of(const std::uint8_t* entries, std::uint32_t count) {
  BmpPalette palette;
  palette.count = count;
  // Entries past 256 are not read, though `count` is stored unchanged.
  for (std::uint32_t i = 0; i < count && i < palette.colours.size(); ++i) {
    const std::uint8_t* entry = entries + 4 * i;
    palette.colours[i] = bmp_colour(entry[0], entry[1], entry[2]);
    if (palette.colours[i] == 0) palette.key_index = i;
  }
  return palette;
}

}  // namespace plankrun::runtime::frontend
