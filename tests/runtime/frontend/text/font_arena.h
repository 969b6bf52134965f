#pragma once
// A guest font for the text tests: a font object with its glyph records and
// one small image object per glyph, laid out as the font loader leaves them,
// with the glyph map built by the mapping routine at its retail address.

#include <cstdint>
#include <vector>

#include "runtime/frontend/text/font_tools.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {

class FontArena : public KitsArena {
 protected:
  static constexpr std::uint32_t kFont = 0x20003000;
  static constexpr std::uint32_t kGlyphs = 0x20004000;
  static constexpr std::uint32_t kImages = 0x20010000;  // 32 bytes per glyph image
  static constexpr std::uint32_t kText = 0x20020000;
  static constexpr std::uint32_t kSetMapping = 0x44ABB0;

  static std::uint32_t image_of(std::uint32_t glyph) { return kImages + 32 * glyph; }

  // A font of `count` glyphs (and the fallback record) of width 10, height 12
  // and ascent 9, at scale 4096, spacing 4, colour 128, no shadow; `mapping`
  // is applied through the retail routine.
  void make_font(std::uint32_t font, std::int32_t count, std::uint32_t mapping) {
    namespace f = runtime::frontend::font;
    put_u32(font, 0x5189F4);
    a.put_i32s(font + f::kHAlign, {0, 3, 4, 4, 128, 128, 128});
    a.put<std::uint8_t>(font + f::kShadow, 0);
    a.put_i32s(font + f::kShadowDx, {4, 4, 0, 4096});
    put_u32(font + f::kGlyphs, kGlyphs);
    a.put_i32s(font + f::kGlyphCount, {count, -1, 0});
    for (std::int32_t glyph = 0; glyph <= count; ++glyph) set_glyph(static_cast<std::uint32_t>(glyph), 10, 12, 9);
    method(kSetMapping, font, mapping);
    forget_calls();
  }
  void set_glyph(std::uint32_t glyph, int width, int height, int ascent) {
    const std::uint32_t record = kGlyphs + 8 * glyph;
    put_u32(record, image_of(glyph));
    a.put<std::uint8_t>(record + 4, static_cast<std::uint8_t>(width));
    a.put<std::uint8_t>(record + 5, static_cast<std::uint8_t>(height));
    a.put<std::uint8_t>(record + 6, static_cast<std::uint8_t>(ascent));
  }
  std::vector<int> colour(std::uint32_t font) const {
    return {a.i32(font + 0x14), a.i32(font + 0x18), a.i32(font + 0x1C)};
  }
};

}  // namespace plankrun::testing
