// The trick menu's category list (built once) and trick list (built for each
// chosen combination: the category's tricks that fit it, cheapest first, each
// with its price or the owned text), and the menu's draw of the prompts,
// header texts and boxes of its mode.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/trick_screen_layout.h"
#include "runtime/frontend/create_skater/trick_screens.h"
#include "runtime/frontend/text/format_text.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_word;
using core::views::half_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace trickscreen;

// Byte counts handed to operator_new ahead of the matching construct call, so a count has to cover
// the whole record its constructor fills.
constexpr std::uint32_t kListSize = 848, kPropertiesSize = 380, kTitleSize = 88, kTextSize = 84, kRowSize = 256;
constexpr std::uint32_t kIsPurchased = 0x416070;
// The address of the characters themselves, read with memory.cstring. The constants marked as
// words hold the address of a text instead and go through global_word or text_of_word.
constexpr std::uint32_t kPriceFormat = 0x5252C4;  // text
constexpr std::uint32_t kOwnedText = 0x52E7F0;    // word
constexpr std::uint32_t kTitleText = 0x52E2FC;    // word
constexpr std::uint32_t kModeOneHeader = 0x52E300, kModeTwoHeader = 0x52E304;  // words
constexpr std::uint32_t kListArrows = 1, kListLayout = 2, kListAdd = 6;
// The font record starts 4 bytes into the properties. The ten look words cover bytes 336 to 375
// and so take in both colours below: highlight at 344, 348 and 352, normal at 356, 360 and 364.
constexpr std::uint32_t kPropertiesFont = 4, kPropertiesLooks = 336, kLookWords = 10;
constexpr std::uint32_t kHighlightColour = 344, kNormalColour = 356;
constexpr std::int32_t kPriceX = 160;
constexpr std::uint64_t kPriceLimit = 16, kNameLimit = 32;

struct CategoryRow {
  std::uint32_t id;
  std::uint32_t text;  // word holding the text's address
};
// Items are made in this order. Ids 6 to 10 open a combination list in update_categories, while 11
// lies outside that range and needs a branch of its own there.
constexpr CategoryRow kCategories[5] = {{6, 0x52E7DC}, {7, 0x52E7E0}, {9, 0x52E7E8}, {10, 0x52E7EC}, {11, 0x52E968}};

}  // namespace

// Makes the list, then the six looks, then the items that use them, and stores the pointers in the
// menu. It overwrites the menu's list and row words without deleting what they held, so the menu
// must not own lists or rows yet.
void TrickScreens::build_category_list(std::uint32_t menu) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  std::uint32_t list = screen.operator_new(kListSize);
  if (list != 0) list = menus.scroll_construct(list, 42, 77, 239, 147, 1, 3, 3, 1);
  set_word_at(memory, menu + kCategoryList, list);
  set_word_at(memory, menu + kComboList, 0);
  // build_page_list deletes a nonzero list it finds here, so the word has to be 0 until the first
  // trick list exists.
  set_word_at(memory, menu + kTrickList, 0);

  // The look of each of the six kinds of item.
  std::uint32_t looks[6] = {};
  // A failed allocation leaves 0 both in the menu and in looks[k]. The blocks below test for that
  // before they write into a look.
  for (std::uint32_t k = 0; k < 6; ++k) {
    std::uint32_t properties = screen.operator_new(kPropertiesSize);
    if (properties != 0) properties = menus.properties_construct(properties);
    set_word_at(memory, menu + menu_properties(k), properties);
    looks[k] = properties;
  }
  const auto font_of = [](std::uint32_t properties) { return properties + kPropertiesFont; };
  // Runs after copy_font_fields, so that these values replace the copied ones. Offsets count from
  // the font record: font + 4 is properties + 8.
  const auto set_font = [&](std::uint32_t properties, std::uint32_t horizontal, std::uint32_t r, std::uint32_t g,
                            std::uint32_t b, std::uint32_t spacing) {
    const std::uint32_t font = font_of(properties);
    set_word_at(memory, font + 4, horizontal);
    set_word_at(memory, font + 8, 3);
    screen.fonts->set_rgb(font, r, g, b);
    set_byte_at(memory, font + 33, 0);
    set_word_at(memory, font + 12, spacing);
    set_word_at(memory, font + 16, 0);
    set_word_at(memory, font + 48, 4096);
  };
  // The copied words include the highlight and normal colours, so a look that wants its own
  // colours has to set them after this call.
  const auto copy_looks = [&](std::uint32_t to, std::uint32_t from) {
    for (std::uint32_t i = 0; i < kLookWords; ++i)
      set_word_at(memory, to + kPropertiesLooks + 4 * i, word_at(memory, from + kPropertiesLooks + 4 * i));
  };
  // Writes three consecutive words from the given offset. A highlight at 344 ends with the word at
  // 352, just short of the normal colour at 356.
  const auto colour = [&](std::uint32_t properties, std::uint32_t at, std::uint32_t r, std::uint32_t g,
                          std::uint32_t b) {
    set_word_at(memory, properties + at, r);
    set_word_at(memory, properties + at + 4, g);
    set_word_at(memory, properties + at + 8, b);
  };
  if (looks[0] != 0) {
    menus.copy_font_fields(font_of(looks[0]), screen.find_font(0x526ACC));
    set_font(looks[0], 0, 128, 128, 128, 0);
  }
  // Look 1 is look 0 with another highlight colour, so look 0 must already be filled in and both
  // must exist.
  if (looks[1] != 0 && looks[0] != 0) {
    menus.copy_font_fields(font_of(looks[1]), font_of(looks[0]));
    copy_looks(looks[1], looks[0]);
    colour(looks[1], kHighlightColour, 145, 18, 15);
  }
  if (looks[2] != 0) {
    menus.copy_font_fields(font_of(looks[2]), screen.find_font(0x527940));
    set_font(looks[2], 0, 255, 96, 32, 6);
    set_word_at(memory, font_of(looks[2]) + 44, 1);
  }
  if (looks[3] != 0) {
    menus.copy_font_fields(font_of(looks[3]), screen.find_font(0x527950));
    set_font(looks[3], 1, 255, 96, 32, 0);
    colour(looks[3], kHighlightColour, 192, 192, 192);
    colour(looks[3], kNormalColour, 128, 128, 128);
  }
  // Looks 4 and 5 start as copies of look 3, which is why its font and colours are finished first.
  // Without look 3 they stay as properties_construct left them.
  if (looks[3] != 0) {
    for (const std::uint32_t k : {4u, 5u}) {
      if (looks[k] == 0) continue;
      menus.copy_font_fields(font_of(looks[k]), font_of(looks[3]));
      copy_looks(looks[k], looks[3]);
    }
    if (looks[4] != 0) {
      set_word_at(memory, font_of(looks[4]) + 4, 1);
      colour(looks[4], kHighlightColour, 192, 192, 192);
      colour(looks[4], kNormalColour, 128, 128, 128);
    }
    // refresh_combo_columns gives this look to a combination with no trick. Its normal grey of 64
    // sets it apart from the 128 of look 3, used for bound names.
    if (looks[5] != 0) {
      colour(looks[5], kHighlightColour, 96, 64, 16);
      colour(looks[5], kNormalColour, 64, 64, 64);
    }
  }

  // Later loops take a nonzero slot for a live item, and build_page_list deletes the trick rows it
  // finds, so the three arrays are cleared before anything is stored in them.
  for (std::uint32_t i = 0; i < kRowSlots; ++i) {
    for (const std::uint32_t field : {kCategoryItems, kComboRows, kTrickRows}) set_word_at(memory, menu + field + 4 * i, 0);
  }
  std::uint32_t title = screen.operator_new(kTitleSize);
  if (title != 0) title = menus.text_scaled_construct(title, 5, global_word(memory, kTitleText), looks[1], 1);
  // The title takes slot 0, which moves the categories up by one: id 6 lands in slot 1 and id 11
  // in slot 5.
  set_word_at(memory, menu + kCategoryItems, title);
  for (std::uint32_t r = 0; r < 5; ++r) {
    std::uint32_t item = screen.operator_new(kTextSize);
    if (item != 0) item = menus.text_construct(item, kCategories[r].id, global_word(memory, kCategories[r].text), looks[0]);
    set_word_at(memory, menu + kCategoryItems + 4 * (r + 1), item);
  }
  // Slot order is list order, so the title is added first. Slots past the last category are still
  // 0 from the clearing above and are skipped.
  for (std::uint32_t i = 0; i < kRowSlots; ++i) {
    if (const std::uint32_t item = word_at(memory, menu + kCategoryItems + 4 * i); item != 0)
      menus.vcall_list("list_v6", list, kListAdd, {item});
  }
  menus.vcall_list("list_arrows", list, kListArrows,
                   {word_at(memory, menu + kArrowA), word_at(memory, menu + kArrowB), 5});
  // Layout comes after the last add, here and in build_page_list.
  menus.vcall_list("list_v2", list, kListLayout);
}

// Replaces the trick list with one for the highlighted category and combination: deletes the old
// list and rows, makes a row for each fitting trick, sorts, adds them with a closing row, and
// highlights the trick already bound. The category and combination lists must still stand, since
// their highlights decide the contents.
void TrickScreens::build_page_list(std::uint32_t menu) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  if (const std::uint32_t old = word_at(memory, menu + kTrickList); old != 0) {
    menus.vcall_list("virtual_delete", old, 0, {1});
    set_word_at(memory, menu + kTrickList, 0);
  }
  // Rows are deleted through their own pointers, apart from the list. Clearing each slot matters
  // because the new list may fill fewer slots than the old one did.
  for (std::uint32_t i = 0; i < kRowSlots; ++i) {
    if (const std::uint32_t row = word_at(memory, menu + kTrickRows + 4 * i); row != 0) {
      menus.vcall_item("virtual_delete", row, 0, {1});
      set_word_at(memory, menu + kTrickRows + 4 * i, 0);
    }
  }
  std::uint32_t list = screen.operator_new(kListSize);
  if (list != 0) list = menus.scroll_construct(list, 42, 77, 224, 115, 0, 3, 6, 1);
  set_word_at(memory, menu + kTrickList, list);
  if (list != 0) set_word_at(memory, list + kListCentre, 1);

  const std::uint32_t table = menu + kMenuTable;
  const std::int32_t count = table_count(table);
  const std::uint32_t mask = highlighted_mask(menu);
  // A category with bit 0x100 or 0x200 lists both families unless a 0x4800 bit is set too. For
  // example, mask 0x100 gives select 0x300, so a trick flagged 0x200 also gets in.
  const std::uint32_t select = (mask & 0x4800) != 0 ? mask : (mask & 0x300) != 0 ? 0x300 : mask;
  const std::int32_t character = skaters->current_character();
  const std::uint32_t career = character_record(character);
  const std::uint32_t looks = word_at(memory, menu + menu_properties(3));

  // Whether the highlighted special combination ends with button 12; the
  // last matching row decides.
  bool ends_with_twelve = false;
  if ((mask & kSpecialMask) != 0) {
    const std::uint32_t combo = menus.list_highlighted_id(word_at(memory, menu + kComboList));
    for (std::uint32_t k = 0; k < kRowSlots; ++k) {
      const std::uint32_t row = word_at(memory, menu + kComboRows + 4 * k);
      if (row == 0 || word_at(memory, row + kItemId) != combo) continue;
      // The entry's first halfword is the button count and the buttons follow it, so the count
      // also indexes the last button: with a count of 3 it is the halfword at byte 6.
      const std::uint32_t entry = kSpecialComboTable + kComboStride * combo;
      ends_with_twelve = half_at(memory, entry + 2 * half_at(memory, entry)) == 12;
    }
  }

  // The last row slot is kept for the closing row: the slots after it hold
  // the menu's properties.
  std::uint32_t rows = 0;
  for (std::int32_t i = 0; i < count && rows + 1 < kRowSlots; ++i) {
    const std::uint32_t trick = record_at(table, i);
    const std::uint32_t flags = half_at(memory, trick + kTrickFlags);
    if (requirements_met(character, flags) == 0) continue;
    bool listed = false;
    if ((mask & kSpecialMask) != 0) {
      // The two tests must differ: a combination ending with button 12 takes specials that have a
      // 0x4800 bit, and other combinations take specials that have none.
      listed = (flags & kSpecialMask) != 0 && ((flags & 0x4800) == 0) != ends_with_twelve;
    } else {
      listed = (flags & kSpecialMask) == 0 && (flags & select) != 0;
    }
    if (!listed) continue;
    const std::uint32_t key = half_at(memory, trick + kTrickKey);
    // The 16-bit key is sign-extended to make the row id, so 0xFFFE becomes 0xFFFFFFFE. A key of
    // 0xFFFF would equal the closing row's id.
    const auto id = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(key)));
    std::uint32_t row = screen.operator_new(kRowSize);
    if (row != 0) row = menus.row_construct(row, id, trick, looks, 2, 0, 0);
    // The slot is used up even when the allocation failed, so a slot below rows can hold 0.
    set_word_at(memory, menu + kTrickRows + 4 * rows++, row);
    const std::uint32_t cost = half_at(memory, trick + kTrickCost);
    const std::string price =
        format_text(memory.cstring(kPriceFormat, kPriceLimit), {}, {static_cast<int>(cost)});
    const std::int32_t index = index_by_source(table, key);
    // The answer is in the low byte of the engine's result, so the upper bits are masked off
    // before the test.
    const bool owned = (screen.engine_value(kIsPurchased, {career, static_cast<std::uint32_t>(index)}) & 0xFF) != 0;
    // A price appears only when the trick is not owned and costs something. A trick with cost 0
    // shows the owned text even before it is bought.
    const std::string column = !owned && cost != 0 ? price : text_of_word(kOwnedText, kNameLimit);
    if (row != 0) set_column(row, column, 1, kPriceX, looks);
  }
  // Sorting has to come before the adds, because the list keeps the order in which rows are added.
  // The closing row does not exist yet and so stays out of the sort.
  sort_by_cost(menu, static_cast<std::int32_t>(rows));

  const auto add = [&](std::uint32_t row) { menus.vcall_list("list_v6", list, kListAdd, {row}); };
  if ((mask & 0x300) != 0) {
    // Two passes put the category's own family first. With mask 0x200 the bits are 0x200 and then
    // 0x100, and the rows keep their cost order within each pass.
    const std::uint32_t own = (mask & 0x200) != 0 ? 0x200 : 0x100;
    for (const std::uint32_t bit : {own, 0x300 & ~own}) {
      for (std::uint32_t r = 0; r < rows; ++r) {
        const std::uint32_t row = word_at(memory, menu + kTrickRows + 4 * r);
        if (row == 0) continue;
        // Cuts the sign-extended id back to the 16-bit key stored in the table.
        const std::uint32_t trick = find_by_source(table, word_at(memory, row + kItemId) & 0xFFFF);
        if (trick != 0 && (half_at(memory, trick + kTrickFlags) & bit) != 0) add(row);
      }
    }
  } else {
    for (std::uint32_t r = 0; r < rows; ++r) add(word_at(memory, menu + kTrickRows + 4 * r));
  }

  scratch_text(done_text());
  std::uint32_t closing = screen.operator_new(kRowSize);
  // The id reads as -1 when signed, which update_tricks takes as the way back to the combinations.
  if (closing != 0) closing = menus.row_construct(closing, 0xFFFFFFFF, kScratchLine, looks, 2, 0, 0);
  // The row loop stops while one slot is still free, so this index stays inside the array. Storing
  // the row lets the next build delete it with the others.
  set_word_at(memory, menu + kTrickRows + 4 * rows, closing);
  add(closing);
  menus.vcall_list("list_v2", list, kListLayout);
  if (list != 0) menus.list_highlight_first(list);

  // With nothing bound to the combination, the highlight stays on the first row as set above.
  if (const std::uint32_t bound = assigned_record(menu); bound != 0 && list != 0) {
    // Extended the same way as the row ids, or a key of 0x8000 and up would not match its row.
    const auto key = static_cast<std::uint32_t>(static_cast<std::int16_t>(half_at(memory, bound + kTrickKey)));
    for (std::uint32_t r = 0; r <= rows; ++r) {
      const std::uint32_t row = word_at(memory, menu + kTrickRows + 4 * r);
      if (row != 0 && word_at(memory, row + kItemId) == key) {
        menus.list_highlight(list, key);
        break;
      }
    }
  }
}

// Starts from a blank state on each draw, with headers hidden and prompts off the bottom. The
// current mode then brings back what it needs before window_draw shows the result. A hidden menu
// returns before any of this.
void TrickScreens::menu_draw(std::uint32_t menu, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  if (word_at(memory, menu + kHidden) != 0) return;
  const std::uint32_t header_a = word_at(memory, menu + kHeaderA), header_b = word_at(memory, menu + kHeaderB);
  for (const std::uint32_t header : {header_a, header_b})
    if (header != 0) set_word_at(memory, header + kHidden, 1);
  // Twenty below the front's height, out of sight: a height of 240 would give 260. raise moves a
  // prompt up to 220.
  const std::uint32_t below = global_word(memory, kFrontHeight) + 20;
  for (std::uint32_t k = 0; k < 4; ++k)
    if (const std::uint32_t prompt = word_at(memory, menu + kPrompts + 4 * k); prompt != 0)
      set_word_at(memory, prompt + kHomeY, below);
  const auto raise = [&](std::initializer_list<std::uint32_t> prompts) {
    for (const std::uint32_t k : prompts)
      if (const std::uint32_t prompt = word_at(memory, menu + kPrompts + 4 * k); prompt != 0)
        set_word_at(memory, prompt + kHomeY, 220);
  };
  const auto show_header = [&](std::uint32_t header, std::uint32_t text) {
    if (header == 0) return;
    screen.windows->text_set_string(header, text);
    set_word_at(memory, header + kHidden, 0);
  };
  const auto box = [&](const char* service, std::vector<std::uint32_t> words) {
    screen.services.note(service, std::move(words), {});
  };
  const std::uint32_t height = global_word(memory, kFrontHeight);
  switch (word_at(memory, menu + kMenuMode)) {
    case kModeCategories:
      raise({0, 2, 3});
      break;
    case kModeCombos:
      // Prompt 1 is raised in this mode alone, which is also the one mode whose update takes
      // kButtonClear.
      raise({0, 1, 2, 3});
      show_header(header_a, global_word(memory, kModeOneHeader));
      box("frame_box", {42, 62, 224, 1, 64, 64, 128});
      break;
    case kModeTricks: {
      raise({0, 2, 3});
      show_header(header_a, global_word(memory, kModeTwoHeader));
      const std::int32_t id = highlighted_id(word_at(memory, menu + kComboList));
      if (id == -1) screen.services.assert_failed(kAssertNoCombo);
      const bool special = (highlighted_mask(menu) & kSpecialMask) != 0;
      // Special and normal combinations have separate tables with the same stride, so the
      // category's mask has to pick the table before the id can index it.
      const std::uint32_t entry =
          (special ? kSpecialComboTable : kNormalCombos) + kComboStride * static_cast<std::uint32_t>(id);
      // The glyphs go into the shared scratch line, which show_header then reads, so nothing may
      // write to the scratch line in between.
      button_glyphs(entry, scratch());
      show_header(header_b, kScratchLine);
      box("frame_box", {42, 72, 224, 1, 64, 64, 128});
      break;
    }
    case kModeBuy:
      raise({0, 2, 3});
      box("selection_box", {0, 0, 512, height, 32, 32, 32});
      break;
    case kModeWarning:
      raise({2});
      box("selection_box", {0, 0, 512, height, 32, 32, 32});
      // The warning is drawn from here because update_warning draws nothing. The buy dialog, by
      // contrast, is drawn by update_buy_dialog.
      if (const std::uint32_t warning = word_at(memory, menu + kWarningBox); warning != 0)
        screen.menus->vcall_item("dialog_v1", warning, 1);
      break;
    default:
      break;
  }
  screen.windows->window_draw(menu, x + core::views::int_at(memory, menu + kCurrentX),
                              y + core::views::int_at(memory, menu + kCurrentY));
}

}  // namespace plankrun::runtime::frontend
