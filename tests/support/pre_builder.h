#pragma once
// PRE archives and font files built in code, from their layouts.
//
// A PRE archive: an i32 entry count, then per entry its name and NUL brought
// up to a multiple of 4 bytes, a u32 data size and the data brought up to a
// multiple of 4 bytes.
//
// A font file: a u32 glyph count N, N glyph records of four u32 words (row
// length in 16-bit units, height, top offset, width), a 32-byte palette, then
// each glyph's pixels, 2 * (r*h + ((r*h) & 1)) bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::testing {

struct PreEntry {
  std::string name;
  std::string data;
};

std::string pre_archive(const std::vector<PreEntry>& entries);
// An archive whose count word says `count` whatever the entries hold.
std::string pre_archive_with_count(std::int32_t count, const std::vector<PreEntry>& entries);

struct FontGlyph {
  std::uint32_t row_units;
  std::uint32_t height;
  std::uint32_t top;
  std::uint32_t width;
};

// The font file of the glyphs; each glyph's pixel bytes are its index + 1,
// the palette's bytes 0xA0, 0xA1, ...
std::string font_file(const std::vector<FontGlyph>& glyphs);

}  // namespace plankrun::testing
