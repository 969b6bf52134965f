// The menu style blocks the custom skater select and save screens build.
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/create_page_parts.h"
#include "runtime/frontend/framework/select_screen.h"
#include "runtime/frontend/widgets/menu_item.h"

namespace plankrun::runtime::frontend {

namespace {
// The eleven style words of a properties block: scales and colours.
constexpr std::uint32_t kStyleWordsSize = 44;
}  // namespace

// Returns 0 before anything is written when no block can be had. Otherwise the scale goes to three
// places, the font and both scale words, so they agree.
std::uint32_t createpage::entry_properties(ScreenKit& screen, std::uint32_t source_font, const SelectFontLook& look,
                                           std::int32_t scale) {
  SelectScreen select(screen);
  const std::uint32_t block = select.menu_properties();
  if (block == 0) return 0;
  // Works on a copy because the look is a shared constant; its own scale is replaced and the other
  // fields are kept.
  SelectFontLook scaled = look;
  scaled.scale = scale;
  select.copy_font(block + menu_properties::kFont, source_font, scaled);
  core::views::set_word_at(screen.memory, block + menu_properties::kLargeScale, static_cast<std::uint32_t>(scale));
  core::views::set_word_at(screen.memory, block + menu_properties::kNormalScale, static_cast<std::uint32_t>(scale));
  return block;
}

// Builds a variant of an existing block without changing the source.
std::uint32_t createpage::derived_properties(ScreenKit& screen, std::uint32_t source,
                                             std::initializer_list<StyleWord> words) {
  const std::uint32_t block = SelectScreen(screen).menu_properties();
  if (block == 0) return 0;
  if (source != 0) {
    screen.menus->copy_font_fields(block + menu_properties::kFont, source + menu_properties::kFont);
    // Copies 44 bytes, eleven words of 4, starting at the large scale.
    screen.memory.copy(block + menu_properties::kLargeScale, source + menu_properties::kLargeScale, kStyleWordsSize);
  }
  // Runs after the copy so that these values win. Offsets count from the start of the block: the
  // save screen's {344, 145} stores 145 at block + 344.
  for (const StyleWord& style : words) core::views::set_word_at(screen.memory, block + style.offset, style.value);
  return block;
}

}  // namespace plankrun::runtime::frontend
