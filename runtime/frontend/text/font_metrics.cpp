// Font measurement: the glyph map of a mapping kind, the colour escape
// characters and the width, top and depth of a text.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/text/font_tools.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;

// Turns characters into glyph numbers and measures texts with the result. Setting a mapping fills
// a 256-entry table in the font, which the width and height routines then read for each character,
// so it has to be set before anything is measured. Sizes are summed or compared in unscaled glyph
// units and multiplied by the font's scale once at the end. Colour escapes have no glyph and no
// width; applying one swaps the font's current colour and keeps the previous one for the closing
// bracket.
constexpr std::uint64_t kTextLimit = 4096;

// Retail assertion texts.
constexpr std::uint32_t kAssertBadMapping = 0x52BD58;
constexpr std::uint32_t kAssertNotEscape = 0x52BD74;

// The punctuation glyphs of the letters and two-case fonts.
struct Punctuation {
  char character;
  std::uint32_t glyph;
};
// The numbers go on from the 26 letters and 10 digits, which take glyphs 0 to 35.
constexpr Punctuation kPunctuation[] = {
    {'?', 36}, {'!', 37}, {':', 38}, {'.', 39}, {',', 40}, {'-', 41}, {'%', 42},
    {'+', 43}, {'\'', 44}, {'#', 45}, {'/', 46}, {'$', 47}, {'_', 48},
};

std::uint32_t glyph_field(const flat_memory::RetailMemory& memory, std::uint32_t font, std::uint32_t glyph,
                          std::uint32_t field) {
  return byte_at(memory, word_at(memory, font + font::kGlyphs) + font::kRecordSize * glyph + field);
}

}  // namespace

// Returns 0 for an ordinary character, which callers use as the test for an escape. The three
// closing brackets share one class, so any of them closes any colour.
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

std::uint32_t FontTools::glyph_index(std::uint32_t font, std::uint32_t character) {
  const auto& memory = bridge.memory;
  // Ranges are tested on the signed byte, so codes 128..255 match none.
  const auto c = static_cast<std::int8_t>(character & 0xFF);
  const std::int32_t count = int_at(memory, font + font::kGlyphCount);
  // A character the font lacks gets the record just after the font's own glyphs, whose index is
  // the count itself. Escapes get no glyph, so they are never drawn.
  const std::uint32_t fallback =
      escape_class(character) != 0 ? font::kNoGlyph : static_cast<std::uint32_t>(count) & 0xFF;
  const std::int32_t kind = int_at(memory, font + font::kMapping);
  if (kind == 1) {
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    if (c == ':') return 10;
    if (c == ' ') return font::kNoGlyph;
    return fallback;
  }
  if (kind != 0 && kind != 2) {
    bridge.services.assert_failed(kAssertBadMapping);
    return fallback;
  }
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint32_t>(c - 'A');
  // In kind 2 the lower case has glyphs of its own after the punctuation: 'a' is 97 - 48 = 49. In
  // kind 0 it shares the capitals, 'a' giving 0.
  if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(kind == 2 ? c - 48 : c - 'a');
  // Digits follow the letters: '0' is 48 - 22 = 26 and '9' is 35.
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - 22);
  if (c == ' ') return font::kNoGlyph;
  for (const Punctuation& entry : kPunctuation) {
    // A font with fewer glyphs lacks the later marks: with a count of 40, '.' gives 39 but '-',
    // listed as 41, gets the fallback 40.
    if (entry.character == c && static_cast<std::int32_t>(entry.glyph) < count) return entry.glyph;
  }
  return fallback;
}

void FontTools::set_mapping(std::uint32_t font, std::uint32_t kind) {
  // The kind is stored first because glyph_index reads it back from the font, along with the glyph
  // count; a change to either calls for a new table.
  set_word_at(bridge.memory, font + font::kMapping, kind);
  for (std::uint32_t code = 0; code < 256; ++code) {
    set_byte_at(bridge.memory, font + font::kGlyphMap + code, glyph_index(font, code));
  }
}

void FontTools::set_rgb(std::uint32_t font, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  set_word_at(bridge.memory, font + font::kRed, red);
  set_word_at(bridge.memory, font + font::kRed + 4, green);
  set_word_at(bridge.memory, font + font::kRed + 8, blue);
}

// An effect of 0 means none: draw then makes no effect calls.
void FontTools::set_effect(std::uint32_t font, std::uint32_t effect) {
  set_word_at(bridge.memory, font + font::kEffect, effect);
}

std::uint32_t FontTools::effect(std::uint32_t font) { return word_at(bridge.memory, font + font::kEffect); }

// The cell width of a fixed-advance font, in whole pixels. It is taken from glyph 0 whatever the
// character, except that the colon of a kind 1 font uses its own glyph, 10.
std::int32_t FontTools::char_advance(std::uint32_t font, std::uint32_t character) {
  if (escape_class(character) != 0) return 0;
  const auto& memory = bridge.memory;
  const std::int32_t kind = int_at(memory, font + font::kMapping);
  std::uint32_t glyph = 0;
  if (kind == 1) {
    glyph = (character & 0xFF) == ':' ? 10 : 0;
  } else if (kind != 0 && kind != 2) {
    bridge.services.assert_failed(kAssertBadMapping);
    return 0;
  }
  const std::uint32_t width = glyph_field(memory, font, glyph, font::kRecordWidth);
  // Unsigned arithmetic lets a negative spacing wrap to the right sum. Width 10 and spacing 2 at
  // scale 6144 give 73728 >> 12 = 18.
  const std::uint32_t cell = (width + word_at(memory, font + font::kSpacing)) * word_at(memory, font + font::kScale);
  return static_cast<std::int32_t>(cell) >> 12;
}

std::uint32_t FontTools::width_sum(std::uint32_t font, std::string_view text) {
  const auto& memory = bridge.memory;
  const std::uint32_t spacing = word_at(memory, font + font::kSpacing);
  // 32-bit arithmetic that wraps, as the retail routine's.
  std::uint32_t sum = 0;
  for (const char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    const std::uint32_t glyph = byte_at(memory, font + font::kGlyphMap + code);
    if (glyph != font::kNoGlyph) {
      // Spacing follows each glyph, the last one included, but not a space. With glyph 0 ten wide,
      // B eight wide and spacing 1, "A B" sums to 11 + 10 + 9 = 30.
      sum += glyph_field(memory, font, glyph, font::kRecordWidth) + spacing;
    } else if (escape_class(code) == 0) {
      // A space counts as the full width of glyph 0 here, while draw advances by three quarters of
      // it.
      sum += glyph_field(memory, font, 0, font::kRecordWidth);  // a space, or a code left without a glyph
    }
  }
  return sum;
}

std::int32_t FontTools::scaled(std::uint32_t font, std::uint32_t sum) {
  // The shift rounds down: a sum of 3 at scale 2048 gives 6144 >> 12 = 1.
  return static_cast<std::int32_t>(sum * word_at(bridge.memory, font + font::kScale)) >> 12;
}

std::int32_t FontTools::text_width(std::uint32_t font, std::uint32_t text) {
  return scaled(font, width_sum(font, bridge.memory.cstring(text, kTextLimit)));
}

std::int32_t FontTools::text_width_of(std::uint32_t font, std::string_view text) {
  // Stops at an embedded NUL, so the view measures like the same bytes read from memory; without a
  // NUL the whole view counts.
  return scaled(font, width_sum(font, text.substr(0, text.find('\0'))));
}

std::int32_t FontTools::largest(std::uint32_t font, std::uint32_t text, bool depth) {
  const auto& memory = bridge.memory;
  // Starting from 0 makes an empty text, or one of spaces alone, measure 0, and keeps a glyph that
  // ends above the baseline from giving a negative depth.
  std::int32_t most = 0;
  for (const char c : memory.cstring(text, kTextLimit)) {
    const std::uint32_t glyph = byte_at(memory, font + font::kGlyphMap + static_cast<std::uint8_t>(c));
    if (glyph == font::kNoGlyph) continue;
    const auto ascent = static_cast<std::int32_t>(glyph_field(memory, font, glyph, font::kRecordAscent));
    const auto height = static_cast<std::int32_t>(glyph_field(memory, font, glyph, font::kRecordHeight));
    most = std::max(most, depth ? height - ascent : ascent);
  }
  return scaled(font, static_cast<std::uint32_t>(most));
}

std::int32_t FontTools::text_top(std::uint32_t font, std::uint32_t text) { return largest(font, text, false); }

// Gives only the depth below the baseline; the full height is text_extent.
std::int32_t FontTools::text_height(std::uint32_t font, std::uint32_t text) { return largest(font, text, true); }

std::int32_t FontTools::text_extent(std::uint32_t font, std::uint32_t text) {
  // Each part is rounded down on its own, so the total can be a pixel short: ascent 3 and depth 1
  // at scale 2048 give 1 + 0, not 2.
  return text_height(font, text) + text_top(font, text);
}

void FontTools::apply_escape(std::uint32_t font, std::uint32_t character) {
  auto& memory = bridge.memory;
  struct Colour {
    std::uint32_t red, green, blue;
  };
  Colour colour{};
  switch (escape_class(character)) {
    case 0: bridge.services.assert_failed(kAssertNotEscape); return;
    case 0xFA: return;
    case 0xFE:
      // Only one colour is saved, so escapes do not nest: after '{' and then '[', the first
      // closing bracket brings back the colour of '{', and a second one brings back the same.
      for (std::uint32_t channel = 0; channel < 3; ++channel) {
        set_word_at(memory, font + font::kRed + 4 * channel, byte_at(memory, font + font::kSavedRed + channel));
      }
      return;
    case 0xF8: colour = {64, 128, 64}; break;
    case 0xF9: colour = {128, 64, 64}; break;
    case 0xFB: colour = {64, 64, 64}; break;
    case 0xFC: colour = {255, 128, 0}; break;
    default: colour = {0, 128, 255}; break;  // 0xFD
  }
  // The old colour has to be saved before set_rgb overwrites it. One byte per channel is kept, so
  // a value above 255 comes back as its low byte.
  for (std::uint32_t channel = 0; channel < 3; ++channel) {
    set_byte_at(memory, font + font::kSavedRed + channel, byte_at(memory, font + font::kRed + 4 * channel));
  }
  set_rgb(font, colour.red, colour.green, colour.blue);
}

}  // namespace plankrun::runtime::frontend
