// Font measurement: the colour escape characters and the width of a text.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/font_tools.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::word_at;

// Font object fields.
constexpr std::uint32_t kSpacing = 0x0C;
constexpr std::uint32_t kScale = 0x30;   // Q12
constexpr std::uint32_t kGlyphs = 0x34;  // 8-byte glyph records
constexpr std::uint32_t kGlyphMap = 0x4B;
constexpr std::uint32_t kGlyphRecordSize = 8;
constexpr std::uint32_t kGlyphWidth = 4;  // byte
constexpr std::uint32_t kNoGlyph = 255;

constexpr std::uint64_t kTextLimit = 4096;

}  // namespace

std::uint32_t FontTools::escape_class(std::uint32_t character) {
  switch (static_cast<char>(character & 0xFF)) {
    case '~': return 0xF8;
    case '|': return 0xF9;
    case '^': return 0xFA;
    case '<': return 0xFB;
    case '{': return 0xFC;
    case '[': return 0xFD;
    case '>':
    case ']':
    case '}': return 0xFE;
    default: return 0;
  }
}

std::int32_t FontTools::text_width(std::uint32_t font, std::uint32_t text) {
  const auto& memory = bridge.memory;
  const std::string characters = memory.cstring(text, kTextLimit);
  const std::uint32_t glyphs = word_at(memory, font + kGlyphs);
  const std::int32_t spacing = int_at(memory, font + kSpacing);
  auto glyph_width = [&](std::uint32_t glyph) {
    return byte_at(memory, glyphs + kGlyphRecordSize * glyph + kGlyphWidth);
  };
  // 32-bit arithmetic that wraps, as the retail routine's.
  std::uint32_t sum = 0;
  for (const char c : characters) {
    const auto code = static_cast<std::uint8_t>(c);
    const std::uint32_t glyph = byte_at(memory, font + kGlyphMap + code);
    if (glyph != kNoGlyph) {
      sum += glyph_width(glyph) + static_cast<std::uint32_t>(spacing);
    } else if (escape_class(code) == 0) {
      sum += glyph_width(0);  // a space, or a character the mapping left without a glyph
    }
  }
  const std::uint32_t scaled = sum * word_at(memory, font + kScale);
  return static_cast<std::int32_t>(scaled) >> 12;
}

}  // namespace plankrun::runtime::frontend
