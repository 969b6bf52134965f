/*
 * Generates a font file whose pixels depend only on their position in the glyph, so all glyphs are
 * alike.
 */
#include "tests/support/font_file_builder.h"

#include "tests/support/byte_fields.h"

namespace plankrun::testing {

std::string font_file(std::uint32_t count, std::uint32_t width, std::uint32_t height) {
  // Rounds up: a width of 5 takes 2 units, and the 3 pixels past the width stay index 0.
  const std::uint32_t units = (width + 3) / 4;  // 16-bit units a row
  std::string out;
  append_u32(out, count);
  for (std::uint32_t g = 0; g < count; ++g) {
    for (std::uint32_t field : {units, height, 0u, width}) append_u32(out, field);
  }
  append_u16(out, 0);
  for (int c = 1; c < 16; ++c) append_u16(out, 0x7FFF);
  for (std::uint32_t g = 0; g < count; ++g) {
    for (std::uint32_t y = 0; y < height; ++y) {
      for (std::uint32_t u = 0; u < units; ++u) {
        std::uint16_t unit = 0;
        for (std::uint32_t p = 0; p < 4; ++p) {
          const std::uint32_t x = 4 * u + p;
          const bool edge = x < width && (y == 0 || y + 1 == height || x == 0 || x + 1 == width);
          // The leftmost pixel is in the lowest four bits: it alone gives 0x0001, a full run of
          // four 0x1111.
          if (edge) unit = static_cast<std::uint16_t>(unit | (1u << (4 * p)));
        }
        append_u16(out, unit);
      }
    }
    // One row unit by 3 rows is 6 bytes, so a zero unit makes it 8.
    if ((units * height) % 2 != 0) append_u16(out, 0);
  }
  return out;
}

}  // namespace plankrun::testing
