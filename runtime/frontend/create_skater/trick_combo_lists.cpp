// The combination list of the trick menu: rebuilt for the highlighted
// category, one row per button combination that the category binds (the
// normal combinations filtered by their last button and option bits, or every
// special combination), then the closing row.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/trick_screen_layout.h"
#include "runtime/frontend/create_skater/trick_screens.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::half_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace trickscreen;

constexpr std::uint32_t kListSize = 848, kRowSize = 256, kTextSize = 84;
constexpr std::uint32_t kSection0 = 0x568688, kSection3 = 0x568A50, kSection4 = 0x568A4C;
// An entry starts with its button count as a halfword and continues with one halfword per button,
// so buttons at offsets 2, 4 and 6 stay clear of this byte.
constexpr std::uint32_t kOptionByte = 9;
constexpr std::uint32_t kListAdd = 6, kListLayout = 2, kListDelete = 0;

}  // namespace

// Tears down the old list and its rows before it builds the new one, so it can be called again
// whenever the highlighted category changes.
void TrickScreens::rebuild_combo_list(std::uint32_t menu) {
  auto& memory = screen.memory;
  if (const std::uint32_t list = word_at(memory, menu + kComboList); list != 0)
    screen.menus->vcall_list("virtual_delete", list, kListDelete, {1});
  for (std::uint32_t k = 0; k < kRowSlots; ++k) {
    const std::uint32_t row = word_at(memory, menu + kComboRows + 4 * k);
    if (row == 0) continue;
    screen.menus->vcall_item("virtual_delete", row, kListDelete, {1});
    // The slot is cleared because the new category may fill fewer slots than the old one. A stale
    // address left behind would be deleted again at the next rebuild or in menu_destroy.
    set_word_at(memory, menu + kComboRows + 4 * k, 0);
  }
  std::uint32_t list = screen.operator_new(kListSize);
  if (list != 0) list = screen.menus->scroll_construct(list, 42, 67, 224, 125, 0, 3, 6, 1);
  set_word_at(memory, menu + kComboList, list);
  if (list != 0) set_word_at(memory, list + kListCentre, 1);

  const std::uint32_t section0 = global_word(memory, kSection0);
  const auto character_of = [this](std::uint32_t slot) {
    return static_cast<std::uint32_t>(skaters->character_of_slot(slot));
  };
  // The two section addresses must lie two bytes per character index behind section 0, so index 4
  // belongs at section0 + 8. A mismatch means the tables were set up for other characters than the
  // ones in the two slots.
  if (section0 + 2 * character_of(0) != global_word(memory, kSection3))
    screen.services.assert_failed(kAssertTrickData);
  if (section0 + 2 * character_of(1) != global_word(memory, kSection4))
    screen.services.assert_failed(kAssertTrickData);

  if ((highlighted_mask(menu) & kSpecialMask) != 0) {
    build_special_combos(menu);
  } else {
    build_normal_combos(menu);
  }
}

// Appends one row and advances the caller's count. The glyphs go into the shared scratch line,
// which row_construct then reads, so nothing else may write to that line between the two calls.
void TrickScreens::add_combo_row(std::uint32_t menu, std::uint32_t& count, std::int32_t id, std::uint32_t entry) {
  auto& memory = screen.memory;
  button_glyphs(entry, scratch());
  if (count >= kRowSlots) {
    screen.services.assert_failed(kAssertTooManyRows);
    return;
  }
  std::uint32_t row = screen.operator_new(kRowSize);
  if (row != 0)
    row = screen.menus->row_construct(row, static_cast<std::uint32_t>(id), kScratchLine,
                                      word_at(memory, menu + menu_properties(2)), 2, 0, 0);
  // The count advances even if the row could not be allocated; its slot then holds 0, which the
  // deletion loops skip.
  set_word_at(memory, menu + kComboRows + 4 * count++, row);
  screen.menus->vcall_list("list_v6", word_at(memory, menu + kComboList), kListAdd, {row});
}

// Adds the closing row behind the last combination and lays the list out. The layout call stands
// outside the branch, so a full list is laid out too, just without a closing row.
void TrickScreens::close_combo_list(std::uint32_t menu, std::uint32_t count) {
  auto& memory = screen.memory;
  const std::uint32_t list = word_at(memory, menu + kComboList);
  if (count >= kRowSlots) {
    // Every row slot is taken: the closing row has no slot to live in.
    screen.services.assert_failed(kAssertTooManyRows);
  } else {
    scratch_text(done_text());
    std::uint32_t item = screen.operator_new(kTextSize);
    if (item != 0)
      item = screen.menus->text_construct(item, 0xFFFFFFFF, kScratchLine, word_at(memory, menu + menu_properties(4)));
    set_word_at(memory, menu + kComboRows + 4 * count, item);
    screen.menus->vcall_list("list_v6", list, kListAdd, {item});
  }
  screen.menus->vcall_list("list_v2", list, kListLayout);
}

void TrickScreens::build_normal_combos(std::uint32_t menu) {
  auto& memory = screen.memory;
  const std::uint32_t mask = highlighted_mask(menu);
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < kNormalComboCount; ++i) {
    const std::uint32_t entry = kNormalCombos + kComboStride * i;
    const std::uint32_t n = half_at(memory, entry);
    if (n == 0) break;
    // The count takes the first halfword, so the last button lies at entry + 2 * n: for two
    // buttons that is offset 4.
    const std::uint32_t last = half_at(memory, entry + 2 * n);
    const std::uint32_t options = byte_at(memory, entry + kOptionByte);
    bool listed = false;
    // The tests form a priority chain: a mask with both 0x200 and 0x100 follows only the 0x200
    // rule. The last two rules share button 12 and differ in the option bit. A mask with none of
    // the four bits lists no combination, and the closing row stands alone.
    if ((mask & 0x200) != 0) {
      listed = last == 10 && (options & 3) != 0;
    } else if ((mask & 0x100) != 0) {
      listed = last == 9 && (options & 3) != 0;
    } else if ((mask & 0x4000) != 0) {
      listed = last == 12 && (options & 0x40) != 0;
    } else if ((mask & 0x800) != 0) {
      listed = last == 12 && (options & 8) != 0;
    }
    // The row's id is the index in the table, not the row number, so a row still leads to its
    // entry after the filter has skipped others.
    if (listed) add_combo_row(menu, count, static_cast<std::int32_t>(i), entry);
  }
  close_combo_list(menu, count);
}

void TrickScreens::build_special_combos(std::uint32_t menu) {
  std::uint32_t count = 0;
  for (std::uint32_t i = 0;; ++i) {
    const std::uint32_t entry = kSpecialComboTable + kComboStride * i;
    // Stopping at kRowSlots here keeps add_combo_row from being called with a full menu;
    // close_combo_list then reports that there is no slot for the closing row.
    if (half_at(screen.memory, entry) == 0 || count >= kRowSlots) break;
    add_combo_row(menu, count, static_cast<std::int32_t>(i), entry);
  }
  close_combo_list(menu, count);
}

}  // namespace plankrun::runtime::frontend
