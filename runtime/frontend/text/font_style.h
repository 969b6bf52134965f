#pragma once
// The settings a screen writes into its private copy of a loaded font: the
// alignments, the two spacing words, the colour, the shadow byte and the
// scale. A screen copies a loaded font into its own font object and then
// styles the copy.

#include <cstdint>
#include <optional>

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/text/font_tools.h"

namespace plankrun::runtime::frontend {

struct FontStyle {
  std::int32_t h_align;                 // +4: 0 left, 1 centred, 2 right
  std::int32_t v_align;                 // +8: 0..3
  std::int32_t spacing;                 // +12
  std::optional<std::int32_t> spacing2; // +16, left as it is when absent
  std::int32_t red, green, blue;        // +20, +24, +28
  std::int32_t scale;                   // +48, 4096 = full size
};

// Writes the style into the font object; the shadow byte (+33) becomes 0.
inline void apply_font_style(flat_memory::RetailMemory& memory, std::uint32_t font_object, const FontStyle& style) {
  using core::views::set_byte_at;
  using core::views::set_word_at;
  const auto word = [](std::int32_t value) { return static_cast<std::uint32_t>(value); };
  set_word_at(memory, font_object + font::kHAlign, word(style.h_align));
  set_word_at(memory, font_object + font::kVAlign, word(style.v_align));
  set_word_at(memory, font_object + font::kSpacing, word(style.spacing));
  if (style.spacing2) set_word_at(memory, font_object + font::kSpacing2, word(*style.spacing2));
  set_word_at(memory, font_object + font::kRed, word(style.red));
  set_word_at(memory, font_object + font::kRed + 4, word(style.green));
  set_word_at(memory, font_object + font::kRed + 8, word(style.blue));
  set_byte_at(memory, font_object + font::kShadow, 0);
  set_word_at(memory, font_object + font::kScale, word(style.scale));
}

}  // namespace plankrun::runtime::frontend
