#pragma once
// Builds font files: the glyph count, one 16-byte record a glyph {row length
// in 16-bit units of four 4-bit pixels, height, top offset, width}, a palette
// of sixteen 5-5-5 colours, then each glyph's pixels padded to four bytes.

#include <cstdint>
#include <string>

namespace plankrun::testing {

// `count` glyphs of `width` x `height` pixels, each an outline box of
// palette index 1 on index 0; the palette is index 0 black, the rest white.
std::string font_file(std::uint32_t count, std::uint32_t width, std::uint32_t height);

}  // namespace plankrun::testing
