// Drawing a text glyph by glyph (layout, alignment, the bound text effect,
// colour escapes and the shadow), and releasing a font's glyphs.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/text/font_tools.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;

// Draws a text in two passes over its characters and releases a font's glyph images. The first
// pass stores each glyph's position relative to the origin and gathers the total advance, the
// greatest ascent and the greatest depth; the alignments turn these into a base point, which the
// second pass adds to each stored position. Both passes look characters up in the font's glyph
// map, so the mapping has to be set beforehand. Positions carry 12 fraction bits, a scale of 4096
// being full size, and become pixels only when a sprite is drawn.
constexpr std::size_t kMaxCharacters = 64;
constexpr std::uint32_t kAssertTooManyCharacters = 0x52BD24;
// The natives' scratch words through which a live effect moves a glyph.
constexpr std::uint32_t kEffectX = 0x7FF0FA00;
constexpr std::uint32_t kEffectY = 0x7FF0FA04;

// Fields of a glyph's image object written before it is drawn.
constexpr std::uint32_t kImageScale = 12;
constexpr std::uint32_t kImageSemiTransparent = 4;
constexpr std::uint32_t kImageBlend = 6;
constexpr std::uint32_t kImageRed = 7;  // green +8, blue +9

// Layout arithmetic wraps in 32 bits, as the retail arithmetic does.
constexpr auto mul = &wrap_mul;
constexpr auto add = &wrap_add;
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Three quarters of glyph 0's scaled width: w0 x S minus the truncated
// single-precision quarter (out of range truncates to the integer
// indefinite value, as the x87 store does).
std::int32_t space_advance(std::int32_t w0, std::int32_t scale) {
  // With w0 10 and scale 4096 the quarter is 10240, and the space advances 40960 - 10240 = 30720,
  // or 7.5 pixels.
  const float quarter = static_cast<float>(w0) * static_cast<float>(scale) * 0.25f;
  std::int32_t truncated = std::numeric_limits<std::int32_t>::min();
  // The range is tested first because converting an out-of-range float to an integer is undefined
  // in C++. Exactly -2147483648 fails the test too, but the preset value is that same number.
  if (quarter > -2147483648.0f && quarter < 2147483648.0f) truncated = static_cast<std::int32_t>(quarter);
  return add(mul(w0, scale), -truncated);
}

}  // namespace

void FontTools::draw(std::uint32_t font, std::int32_t x, std::int32_t y, std::uint32_t text, std::uint32_t layer) {
  auto& memory = bridge.memory;
  auto& services = bridge.services;
  const std::int32_t scale = int_at(memory, font + font::kScale);
  const std::uint32_t glyphs = word_at(memory, font + font::kGlyphs);
  const std::uint32_t effect = word_at(memory, font + font::kEffect);
  // With scale 0 a text is still processed if the font has a fixed advance.
  if (scale == 0 && int_at(memory, font + font::kFixedAdvance) == 0) return;
  auto record = [&](std::uint32_t glyph, std::uint32_t field) {
    return glyphs + font::kRecordSize * glyph + field;
  };
  auto glyph_of = [&](std::uint32_t code) { return byte_at(memory, font + font::kGlyphMap + code); };

  std::array<std::int32_t, kMaxCharacters> pen_x{}, pen_y{}, effect_x{}, effect_y{};

  // First pass: the layout.
  std::int32_t pen = 0, most_ascent = 0, most_depth = 0;
  std::size_t count = 0;
  for (std::size_t i = 0;; ++i) {
    const std::uint32_t code = byte_at(memory, text + static_cast<std::uint32_t>(i));
    if (code == 0) {
      count = i;
      break;
    }
    // The terminator is tested before this limit, so a text of exactly 64 characters passes and
    // the 65th character raises the fault.
    if (i == kMaxCharacters) {
      services.assert_failed(kAssertTooManyCharacters);
      throw MemoryFault("Font::draw: a string of more than 64 characters runs the original's position arrays into each other");
    }
    const std::uint32_t glyph = glyph_of(code);
    if (glyph == font::kNoGlyph) {
      // A colour escape takes no room. A space, or another code without a glyph, moves the pen but
      // stores no position, and the second pass skips it.
      if (escape_class(code) == 0) {
        pen = add(pen, space_advance(static_cast<std::int32_t>(byte_at(memory, record(0, font::kRecordWidth))), scale));
      }
      continue;
    }
    const auto width = static_cast<std::int32_t>(byte_at(memory, record(glyph, font::kRecordWidth)));
    const auto height = static_cast<std::int32_t>(byte_at(memory, record(glyph, font::kRecordHeight)));
    const auto ascent = static_cast<std::int32_t>(byte_at(memory, record(glyph, font::kRecordAscent)));
    pen_x[i] = pen;
    // Y grows downwards and 0 is the baseline, so the glyph's top lies at minus its ascent; what
    // remains of its height hangs below as depth.
    pen_y[i] = -mul(ascent, scale);
    most_ascent = std::max(most_ascent, mul(ascent, scale));
    most_depth = std::max(most_depth, mul(height - ascent, scale));
    if (effect != 0) {
      // The position before the effect moves it is kept, because font_effect_glyph later receives
      // both the resting and the moved y.
      effect_x[i] = pen_x[i];
      effect_y[i] = pen_y[i];
      // With a host the effect gets the addresses of two scratch words and changes them in place.
      // Without one it gets the values, and the answers are read back in order, x first and then
      // y.
      if (services.host != nullptr) {
        set_word_at(memory, kEffectX, word(pen_x[i]));
        set_word_at(memory, kEffectY, word(pen_y[i]));
        services.note("font_effect_position", {effect, kEffectX, kEffectY}, "");
        pen_x[i] = int_at(memory, kEffectX);
        pen_y[i] = int_at(memory, kEffectY);
      } else {
        services.note("font_effect_position", {effect, word(pen_x[i]), word(pen_y[i])}, "");
        pen_x[i] = static_cast<std::int32_t>(services.value("font_effect_position", 0));
        pen_y[i] = static_cast<std::int32_t>(services.value("font_effect_position", 0));
      }
    }
    if (int_at(memory, font + font::kFixedAdvance) != 0) {
      // The glyph sits at the right edge of its fixed cell.
      const std::int32_t cell = mul(char_advance(font, code), 4096);
      pen_x[i] = add(add(pen_x[i], cell), -mul(width, scale));
      pen = add(pen, cell);
    } else {
      pen = add(pen, mul(add(width, int_at(memory, font + font::kSpacing)), scale));
    }
  }

  // The bases from the alignments.
  std::int32_t base_x = pen;  // an unknown alignment starts at the total advance
  switch (int_at(memory, font + font::kHAlign)) {
    case 0: base_x = mul(x, 4096); break;
    // Half the total advance goes to the left of x: a text 100 pixels wide starts at x - 50.
    case 1: base_x = add(mul(x, 4096), -(pen >> 1)); break;
    case 2: base_x = add(mul(x, 4096), -pen); break;
    default: break;
  }
  std::int32_t base_y = 0;
  switch (word_at(memory, font + font::kVAlign)) {
    case 0: base_y = add(mul(y, 4096), most_ascent); break;
    // Centres the span from highest top to lowest bottom on y. With ascent 12 and depth 4 pixels
    // the baseline is y - 4 + 8 = y + 4, so the text runs from y - 8 to y + 8.
    case 1: base_y = add(add(mul(y, 4096), -most_depth), add(most_ascent, most_depth) >> 1); break;
    case 2: base_y = add(mul(y, 4096), -most_depth); break;
    case 3: base_y = mul(y, 4096); break;
    default: throw MemoryFault("Font::draw: vertical alignment above 3 reads an uninitialised stack slot");
  }
  // The shadow offset is multiplied by the scale, so it shrinks and grows with the glyphs.
  const std::int32_t shadow_x = add(mul(int_at(memory, font + font::kShadowDx), scale), base_x);
  const std::int32_t shadow_y = add(mul(int_at(memory, font + font::kShadowDy), scale), base_y);

  // Second pass: the drawing.
  for (std::size_t j = 0; j < count; ++j) {
    const std::uint32_t code = byte_at(memory, text + static_cast<std::uint32_t>(j));
    const std::uint32_t glyph = glyph_of(code);
    if (glyph == font::kNoGlyph) {
      // An escape rewrites the font's own colour words, which the glyphs after it read. Nothing
      // here puts them back at the end, so a colour left open carries over into the font's next
      // draw.
      if (escape_class(code) != 0) apply_escape(font, code);
      continue;
    }
    const std::uint32_t image = word_at(memory, record(glyph, font::kRecordSprite));
    if (image == 0) continue;  // a glyph without an image is not drawn
    // These fields are written anew for each character: a repeated character uses the same image,
    // and the shadow below leaves it semi-transparent, with blend 2 and white.
    set_word_at(memory, image + kImageScale, word(scale));
    set_byte_at(memory, image + kImageSemiTransparent, 0);
    set_byte_at(memory, image + kImageBlend, 1);
    for (std::uint32_t channel = 0; channel < 3; ++channel) {
      set_byte_at(memory, image + kImageRed + channel, byte_at(memory, font + font::kRed + 4 * channel));
    }
    if (effect != 0) {
      services.note("font_effect_colour", {effect, image + kImageRed, image + kImageRed + 1, image + kImageRed + 2},
                    "");
      // With a host the effect changes the three colour bytes through the addresses it was given;
      // without one its answers are stored here, the present byte being passed along as the second
      // argument.
      if (services.host == nullptr) {
        for (std::uint32_t channel = 0; channel < 3; ++channel) {
          const std::uint32_t at = image + kImageRed + channel;
          set_byte_at(memory, at, services.value("font_effect_colour", static_cast<int>(byte_at(memory, at))));
        }
      }
    }
    // The sum is taken before the shift so that fractions count: a base and a pen that each end in
    // half a pixel, 2048, together move the glyph one whole pixel.
    services.note("font_sprite_draw",
                  {image, word(add(base_x, pen_x[j]) >> 12), word(add(base_y, pen_y[j]) >> 12), layer}, "");
    // The shadow reuses the glyph's image and overwrites its colour and blend, so it has to follow
    // the glyph's own draw.
    if (byte_at(memory, font + font::kShadow) != 0) {
      set_byte_at(memory, image + kImageSemiTransparent, 1);
      set_byte_at(memory, image + kImageBlend, 2);
      for (std::uint32_t channel = 0; channel < 3; ++channel) set_byte_at(memory, image + kImageRed + channel, 255);
      services.note("font_sprite_draw",
                    {image, word(add(pen_x[j], shadow_x) >> 12), word(add(pen_y[j], shadow_y) >> 12), layer}, "");
    }
    if (effect != 0) {
      // The arguments are the resting x and y, the moved y and the character's index in the text,
      // the order in which TextEffects::falling_glyph_done takes them.
      services.note("font_effect_glyph",
                    {effect, word(add(effect_x[j], base_x)), word(add(effect_y[j], base_y)),
                     word(add(pen_y[j], base_y)), static_cast<std::uint32_t>(j)},
                    "");
    }
  }
}

// The font's fields are left as they were, glyph address included, so the font must not be drawn
// or unloaded again until it is refilled.
void FontTools::unload(std::uint32_t font) {
  auto& memory = bridge.memory;
  const std::int32_t palette_slot = int_at(memory, font + font::kPaletteSlot);
  if (palette_slot != -1) bridge.services.note("free16_slot", {word(palette_slot)}, "");
  const std::uint32_t glyphs = word_at(memory, font + font::kGlyphs);
  const std::int32_t first_count = int_at(memory, font + font::kGlyphCount);
  // A negative count releases no images, though the record array below is still deleted. A count
  // of 40 releases records 0 to 40.
  if (first_count >= 0 && first_count <= 0x7FFFFFFE) {
    // The fallback record after the font's own glyphs is released too; the
    // count is read again for every record.
    for (std::int64_t i = 0; i <= int_at(memory, font + font::kGlyphCount); ++i) {
      const std::uint32_t image =
          word_at(memory, glyphs + font::kRecordSize * static_cast<std::uint32_t>(i) + font::kRecordSprite);
      if (image != 0) bridge.services.note("font_sprite_delete", {image, 1}, "");
    }
  }
  bridge.services.note("mem_delete", {glyphs}, "");
}

}  // namespace plankrun::runtime::frontend
