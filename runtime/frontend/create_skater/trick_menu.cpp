// The trick menu's record: built with its six fonts, trick table, arrow
// images, trick panel, header texts, category list, prompts and warning box;
// destroyed in the reverse order; its per-frame update is the window's, and
// its mode update dispatches to the mode of its mode word.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/trick_screen_layout.h"
#include "runtime/frontend/create_skater/trick_screens.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace trickscreen;

constexpr std::uint32_t kInitializeManager = 0x4BB4F0, kManagerDestructor = 0x4BB790;
constexpr std::uint32_t kCheatUnlocked = 0x416940, kApplyUnlockState = 0x4BBD70;
constexpr std::uint32_t kTextBoxConstruct = 0x425A40;
constexpr std::uint32_t kImageSize = 92, kPanelBlock = kPanelSize, kTextSize = 48, kBoxSize = 1048;
constexpr std::uint32_t kArrowNameA = 0x527C20, kArrowNameB = 0x527C10;
constexpr std::uint32_t kWarningText = 0x52E2F8, kHeaderText = 0x52E300;  // words
constexpr std::uint32_t kPromptText = 0x5252F0;
constexpr std::uint64_t kNameLimit = 256;

// One row for each menu font, in the order of the font slots. The values are written over fields
// copied from the named font, so rows 0 and 1 can start from the same font and differ in their
// horizontal value.
struct FontRow {
  std::uint32_t name;
  std::uint32_t horizontal;
  std::uint32_t spacing;  // +12
  bool scaled;            // +16 = 0 and +48 = 4096
  bool fixed;             // +44 = 1
};
constexpr FontRow kFonts[kMenuFontCount] = {
    {0x527960, 0, 0, true, false}, {0x527960, 1, 0, true, false}, {0x52796C, 2, 0, false, false},
    {0x52544C, 0, 0, false, false}, {0x527940, 1, 6, false, true}, {0x526ACC, 1, 0, true, false},
};

struct PromptRow {
  std::uint32_t key;
  std::int32_t x;
};
// The prompts share one y of 220 and differ in key text and x. The order counts, because
// menu_construct gives the second one its own key code.
constexpr PromptRow kPromptRows[4] = {{0x5417C4, 100}, {0x527C58, 200}, {0x52540C, 400}, {0x525400, 50}};
constexpr std::uint32_t kPromptKeyCode = 0x80;

}  // namespace

// Builds the menu from the inside out: the fonts must be constructed and filled before the panel,
// headers, prompts and warning box receive their addresses, and the mode word is set at the very
// end.
std::uint32_t TrickScreens::menu_construct(std::uint32_t menu, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  WindowBase& windows = *screen.windows;
  windows.window_construct(menu, x, y, -1, -1);
  for (std::uint32_t k = 0; k < kMenuFontCount; ++k) screen.font_construct(menu + menu_font(k));
  screen.engine(kInitializeManager, {menu + kMenuTable});
  set_word_at(memory, menu, kMenuVtable);
  // Only the low byte of the returned word is tested, so leftover upper bits cannot count as a
  // yes. The unlock step works on the table, which therefore has to be initialised first.
  if ((screen.engine_value(kCheatUnlocked, {0}) & 0xFF) != 0)
    screen.engine(kApplyUnlockState, {menu + kMenuTable, 0, 1});
  set_word_at(memory, menu + kMenuBlock, current_block());

  for (std::uint32_t k = 0; k < kMenuFontCount; ++k) {
    const std::uint32_t font = menu + menu_font(k);
    const FontRow& row = kFonts[k];
    // The copy comes first because it overwrites the font's fields; the settings below would be
    // lost if they were written earlier. Rows that are not scaled or fixed keep the copied values
    // at those offsets.
    screen.menus->copy_font_fields(font, screen.find_font(row.name));
    set_word_at(memory, font + 4, row.horizontal);
    set_word_at(memory, font + 8, 3);
    screen.fonts->set_rgb(font, 128, 128, 128);
    set_byte_at(memory, font + 33, 0);
    set_word_at(memory, font + 12, row.spacing);
    if (row.scaled) {
      set_word_at(memory, font + 16, 0);
      set_word_at(memory, font + 48, 4096);
    }
    if (row.fixed) set_word_at(memory, font + 44, 1);
  }

  // Makes one arrow image. The constructor call goes out as a note and its result is fetched
  // separately, so the two calls must stay together and in this order. A failed allocation stores
  // 0 in the field.
  const auto arrow = [&](std::uint32_t field, std::uint32_t name, std::uint32_t anchor) {
    std::uint32_t image = 0;
    if (const std::uint32_t block = screen.operator_new(kImageSize); block != 0) {
      screen.services.note("sprite_construct", {block, name, 1, 0, 0}, memory.cstring(name, kNameLimit));
      image = screen.services.value("sprite_construct", 0);
    }
    set_word_at(memory, menu + field, image);
    if (image != 0) {
      set_byte_at(memory, image + 10, anchor);
      set_byte_at(memory, image + 11, 1);
    }
    screen.services.note("sprite_init", {image}, {});
  };
  arrow(kArrowA, kArrowNameA, 2);
  arrow(kArrowB, kArrowNameB, 0);

  std::uint32_t panel = screen.operator_new(kPanelBlock);
  if (panel != 0)
    panel = panel_construct(panel, menu + menu_font(0), menu + menu_font(2), menu + menu_font(4), 301, 161);
  set_word_at(memory, menu + kMenuPanel, panel);
  windows.window_add(menu, panel);
  // No purchase dialog exists yet. The zero matters because menu_destroy deletes whatever address
  // it finds in this field.
  set_word_at(memory, menu + kBuyDialog, 0);

  // Both headers start with the same text at x 154; they differ in font and in height, 58 and 68.
  const auto header = [&](std::uint32_t field, std::uint32_t font, std::int32_t hy) {
    std::uint32_t element = screen.operator_new(kTextSize);
    if (element != 0) element = windows.text_construct(element, global_word(memory, kHeaderText), font, 154, hy, -1, -1);
    set_word_at(memory, menu + field, element);
    windows.window_add(menu, element);
  };
  header(kHeaderA, menu + menu_font(1), 58);
  header(kHeaderB, menu + menu_font(4), 68);

  build_category_list(menu);

  for (std::uint32_t k = 0; k < 4; ++k) {
    const std::uint32_t prompt =
        screen.prompt(kPromptRows[k].key, kPromptText, menu + menu_font(3), kPromptRows[k].x, 220);
    set_word_at(memory, menu + kPrompts + 4 * k, prompt);
    // Prompts, headers and panel are attached to the menu's window, and menu_destroy does not
    // delete them one by one. The warning box below is only stored in a field, so it is deleted
    // there explicitly.
    windows.window_add(menu, prompt);
    if (k == 1 && prompt != 0) core::views::set_half_at(memory, prompt + kKeyCode, kPromptKeyCode);
  }

  std::uint32_t box = screen.operator_new(kBoxSize);
  if (box != 0)
    box = screen.engine_value(kTextBoxConstruct, {box, menu + menu_font(5), global_word(memory, kWarningText), 256, 120});
  set_word_at(memory, menu + kWarningBox, box);
  set_word_at(memory, menu + kMenuMode, kModeCategories);
  return menu;
}

// Calls the virtual destructor in slot 0 with 1 as its flag. There is no test for zero here, so
// callers check the address first.
void TrickScreens::delete_box(std::uint32_t box) { screen.menus->vcall_item("virtual_delete", box, 0, {1}); }

// The lists go before the rows and items they display, and those before the trick table and the
// fonts. The base window comes last, when the menu's own parts are gone.
void TrickScreens::menu_destroy(std::uint32_t menu) {
  auto& memory = screen.memory;
  set_word_at(memory, menu, kMenuVtable);
  for (const std::uint32_t field : {kCategoryList, kComboList, kTrickList}) {
    if (const std::uint32_t list = word_at(memory, menu + field); list != 0)
      screen.menus->vcall_list("virtual_delete", list, 0, {1});
  }
  for (std::uint32_t k = 0; k < 6; ++k) {
    if (const std::uint32_t properties = word_at(memory, menu + menu_properties(k)); properties != 0)
      screen.menus->vcall_item("virtual_delete", properties, 0, {1});
  }
  // The three row arrays have the same length, so one loop covers them. It visits every slot and
  // does not stop at the first zero, as a failed allocation may leave an empty slot between used
  // ones.
  for (std::uint32_t i = 0; i < kRowSlots; ++i) {
    for (const std::uint32_t field : {kCategoryItems, kComboRows, kTrickRows}) {
      if (const std::uint32_t item = word_at(memory, menu + field + 4 * i); item != 0)
        screen.menus->vcall_item("virtual_delete", item, 0, {1});
    }
  }
  if (const std::uint32_t dialog = word_at(memory, menu + kBuyDialog); dialog != 0) delete_box(dialog);
  for (const std::uint32_t field : {kArrowA, kArrowB}) {
    if (const std::uint32_t image = word_at(memory, menu + field); image != 0)
      screen.menus->vcall_item("virtual_delete", image, 0, {1});
  }
  if (const std::uint32_t box = word_at(memory, menu + kWarningBox); box != 0) delete_box(box);
  screen.engine(kManagerDestructor, {menu + kMenuTable});
  // The loop tests and then decrements, so the unsigned index runs from kMenuFontCount - 1 down to
  // 0 and does not wrap inside the body.
  for (std::uint32_t k = kMenuFontCount; k-- > 0;) screen.font_destroy(menu + menu_font(k));
  screen.windows->window_destroy(menu);
}

// Bit 0 of flags decides whether the menu's memory is released as well; the returned address
// serves only as a value after that.
std::uint32_t TrickScreens::menu_delete(std::uint32_t menu, std::uint32_t flags) {
  menu_destroy(menu);
  if ((flags & 1) != 0) screen.operator_delete(menu);
  return menu;
}

void TrickScreens::menu_update_frame(std::uint32_t menu) {
  if (word_at(screen.memory, menu + kHidden) != 0) return;
  screen.windows->window_update(menu);
}

// Exactly one mode handles the input of a frame, and its result is passed on unchanged. The mode
// word is read once, so a mode that switches to another takes effect with the next call.
std::uint32_t TrickScreens::menu_update(std::uint32_t menu) {
  switch (word_at(screen.memory, menu + kMenuMode)) {
    case kModeCategories:
      return update_categories(menu);
    case kModeCombos:
      return update_combos(menu);
    case kModeTricks:
      return update_tricks(menu);
    case kModeBuy:
      return update_buy_dialog(menu);
    case kModeWarning:
      return update_warning(menu);
    default:
      screen.services.assert_failed(kAssertMode);
      return 0;
  }
}

}  // namespace plankrun::runtime::frontend
