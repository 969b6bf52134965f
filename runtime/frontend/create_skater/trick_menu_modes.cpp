// The trick menu's five modes, one update each per frame: choosing a
// category, a button combination, the trick for it (buying one not yet
// owned), answering the buy dialog, and reading the warning that every
// special slot is bound.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/create_skater/trick_screen_layout.h"
#include "runtime/frontend/create_skater/trick_screens.h"
#include "runtime/frontend/text/format_text.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace trickscreen;

constexpr std::uint32_t kIsPurchased = 0x416070, kConsumePoints = 0x416140;
constexpr std::uint32_t kConfirmConstruct = 0x425FA0, kConfirmPoll = 0x426310;
constexpr std::uint32_t kConfirmSize = 1064;
constexpr std::uint32_t kEmptyText = 0x52E7F4, kBuyFormat = 0x52E7FC;  // words
constexpr std::uint32_t kLogA = 0x5418CC, kLogB = 0x5418C0;
// Slot numbers for vcall_list, matching the digits in the names list_v3 to list_v5.
constexpr std::uint32_t kListDraw = 3, kListFollow = 4, kListNavigate = 5;
constexpr std::uint32_t kDialogDraw = 1, kDialogUpdate = 2;
constexpr std::int32_t kColumnX = 152;
constexpr std::uint64_t kNameLimit = 32, kFormatLimit = 64;
// The id of a closing row, which highlighted_id reports as -1.
constexpr std::uint32_t kNoRow = 0xFFFFFFFF;

}  // namespace

// Returns an address, not a value: byte 1 of a 16-byte button record in the current player's pad.
// For player 0, record 3 lies at kPad1 + 49.
std::uint32_t TrickScreens::trigger(std::uint32_t record) {
  return kPad1 + kPadSize * global_word(screen.memory, kCurrentPlayer) + 16 * record + 1;
}

// Clears the byte it reports, so one press acts once. The accept that opens the trick list is gone
// before the next mode's update looks for it.
bool TrickScreens::take(std::uint32_t record) {
  const std::uint32_t address = trigger(record);
  if (byte_at(screen.memory, address) == 0) return false;
  set_byte_at(screen.memory, address, 0);
  return true;
}

// Looks at the up and down bytes without clearing them, so the press is left in place for the list
// to act on.
void TrickScreens::move_sound() {
  if (byte_at(screen.memory, trigger(kButtonUp)) != 0 || byte_at(screen.memory, trigger(kButtonDown)) != 0)
    screen.sfx(kSoundMove);
}

// Moves the highlight, lets the view follow, then draws. Callers read the highlighted id
// afterwards, so an accept applies to the row reached in this same frame.
void TrickScreens::list_step(std::uint32_t list, std::uint32_t repeat) {
  const std::uint32_t direction = pad_edges_value(repeat);
  screen.menus->vcall_list("list_v5", list, kListNavigate, {direction});
  screen.menus->vcall_list("list_v4", list, kListFollow);
  screen.menus->vcall_list("list_v3", list, kListDraw);
}

// Returns 0 to stay in the menu, 1 for the closing item and 2 for back. The updates of the other
// modes return 0 throughout, so their back and closing rows lead to another mode instead.
std::uint32_t TrickScreens::update_categories(std::uint32_t menu) {
  auto& memory = screen.memory;
  move_sound();
  const std::uint32_t list = word_at(memory, menu + kCategoryList);
  list_step(list, 6);
  if (take(kButtonAccept)) {
    screen.sfx(kSoundAccept);
    const std::int32_t id = highlighted_id(list);
    // The combination list is rebuilt for the new category before the mode changes, so
    // update_combos starts with matching rows.
    if (id >= 6 && id <= 10) {
      rebuild_combo_list(menu);
      set_word_at(memory, menu + kMenuMode, kModeCombos);
    } else if (id == kCategoryDone) {
      return 1;
    } else {
      screen.services.assert_failed(kAssertCategoryId);
    }
  }
  if (take(kButtonBack)) {
    screen.sfx(kSoundAccept);
    return 2;
  }
  return 0;
}

// Rewrites the trick name beside each combination from the character's block, so a binding made or
// removed elsewhere shows up on the next frame in this mode.
void TrickScreens::refresh_combo_columns(std::uint32_t menu) {
  auto& memory = screen.memory;
  const std::uint32_t mask = highlighted_mask(menu);
  const std::uint32_t block = word_at(memory, menu + kMenuBlock);
  const std::string empty = text_of_word(kEmptyText, kNameLimit);
  const std::uint32_t bound_look = word_at(memory, menu + menu_properties(3));
  const std::uint32_t empty_look = word_at(memory, menu + menu_properties(5));
  // A record begins with its name, so the record's address serves as the text's address.
  const auto name_of = [&](std::uint32_t index) {
    return memory.cstring(record_at(menu + kMenuTable, static_cast<std::int32_t>(index)), kNameLimit);
  };
  for (std::uint32_t k = 0; k < kRowSlots; ++k) {
    const std::uint32_t row = word_at(memory, menu + kComboRows + 4 * k);
    if (row == 0 || word_at(memory, row + kItemId) == kNoRow) continue;
    const std::uint32_t id = word_at(memory, row + kItemId);
    if ((mask & kSpecialMask) != 0) {
      // Sets the empty text first, and a matching special slot then replaces it. If several slots
      // match, the last one stays.
      set_column(row, empty, 1, kColumnX, empty_look);
      for (std::uint32_t n = 0; n < kSpecialCount; ++n) {
        // Two parallel byte arrays describe a special slot: its combination and its trick record.
        // The combination is one byte, so only the low byte of the id is compared, and a slot
        // whose record is kEmpty does not count.
        const std::uint32_t record = byte_at(memory, block + kSpecialRecords + n);
        if (byte_at(memory, block + kSpecialCombos + n) == (id & 0xFF) && record != kEmpty)
          set_column(row, name_of(record), 1, kColumnX, bound_look);
      }
      continue;
    }
    // For a normal combination the id is itself the byte offset into the block, which is why it
    // may not exceed 42.
    if (static_cast<std::int32_t>(id) > 42) screen.services.assert_failed(kAssertSlotId);
    const std::uint32_t bound = byte_at(memory, block + id);
    if (bound == kEmpty) {
      set_column(row, empty, 1, kColumnX, empty_look);
    } else {
      set_column(row, name_of(bound), 1, kColumnX, bound_look);
    }
  }
}

// The columns are refreshed before list_step draws them. The buttons are then handled in order, so
// a back in the same frame as an accept has the last word on the mode.
std::uint32_t TrickScreens::update_combos(std::uint32_t menu) {
  auto& memory = screen.memory;
  move_sound();
  refresh_combo_columns(menu);
  const std::uint32_t list = word_at(memory, menu + kComboList);
  list_step(list, 3);
  if (take(kButtonAccept)) {
    screen.sfx(kSoundAccept);
    if (highlighted_id(list) == -1) {
      set_word_at(memory, menu + kMenuMode, kModeCategories);
    } else {
      set_word_at(memory, menu + kMenuMode, kModeTricks);
      build_page_list(menu);
    }
  }
  if (take(kButtonClear)) {
    // Clearing needs a real combination with a trick bound to it. The closing row or an unbound
    // combination gets the refused sound.
    if (highlighted_id(list) != -1 && assigned_record(menu) != 0) {
      screen.sfx(kSoundCancel);
      unbind_selected(menu);
    } else {
      screen.sfx(kSoundRefused);
    }
  }
  if (take(kButtonBack)) {
    screen.sfx(kSoundAccept);
    set_word_at(memory, menu + kMenuMode, kModeCategories);
  }
  return 0;
}

// An accept ends in one of four ways: the closing row goes back, an owned trick is bound at once,
// an affordable one opens the buy dialog, and a trick that costs too much starts the panel's
// message.
std::uint32_t TrickScreens::update_tricks(std::uint32_t menu) {
  auto& memory = screen.memory;
  move_sound();
  const std::uint32_t list = word_at(memory, menu + kTrickList);
  list_step(list, 3);
  if (take(kButtonLog)) {
    screen.services.note("printf_log", {kLogA}, {});
    screen.services.note("printf_log", {kLogB}, {});
  }
  if (take(kButtonAccept)) {
    screen.sfx(kSoundAccept);
    const std::int32_t id = highlighted_id(list);
    if (id == -1) {
      set_word_at(memory, menu + kMenuMode, kModeCombos);
    } else {
      const std::uint32_t table = menu + kMenuTable;
      const std::uint32_t trick = find_by_source(table, static_cast<std::uint32_t>(id));
      const std::uint32_t career = character_record(skaters->current_character());
      // The key finds the record, but the purchase calls and bind_selected work with the trick's
      // position in the table, so it is looked up separately.
      const std::int32_t index = index_by_source(table, half_at(memory, trick + kTrickKey));
      const std::int32_t cost = static_cast<std::int32_t>(half_at(memory, trick + kTrickCost));
      // Points are compared only for a trick not yet owned, and an exact match is enough: 500
      // points open the dialog for a cost of 500. Nothing is spent until the dialog is answered.
      if ((screen.engine_value(kIsPurchased, {career, static_cast<std::uint32_t>(index)}) & 0xFF) != 0) {
        bind_selected(menu, index);
        set_word_at(memory, menu + kMenuMode, kModeCombos);
      } else if (int_at(memory, career + kCareerPoints) >= cost) {
        if (word_at(memory, menu + kBuyDialog) != 0) screen.services.assert_failed(kAssertDialogLeft);
        const std::string question = format_text(
            text_of_word(kBuyFormat, kFormatLimit), {memory.cstring(trick, kNameLimit)}, {cost});
        const std::uint32_t text = scratch_text(question);
        std::uint32_t box = screen.operator_new(kConfirmSize);
        if (box != 0) box = screen.engine_value(kConfirmConstruct, {box, menu + menu_font(5), text, 256, 120}, question);
        // If the allocation failed this stores 0 and the mode still changes. update_buy_dialog
        // treats a missing box as a refusal and returns to the tricks.
        set_word_at(memory, menu + kBuyDialog, box);
        set_word_at(memory, menu + kMenuMode, kModeBuy);
      } else {
        screen.sfx(kSoundRefused);
        if (const std::uint32_t panel = word_at(memory, menu + kMenuPanel); panel != 0) {
          // Starts panel slot 0, which blinks the points, with the same state and timer that
          // panel_show_message would write. The return below skips the back button for this frame.
          set_word_at(memory, panel + kPanelStates, 2);
          set_word_at(memory, panel + kPanelTimers, 20);
        }
        return 0;
      }
    }
  }
  if (take(kButtonBack)) {
    screen.sfx(kSoundAccept);
    // A back in the frame that opened the buy dialog leaves the dialog as
    // every other way out of it does.
    if (const std::uint32_t box = word_at(memory, menu + kBuyDialog);
        box != 0 && word_at(memory, menu + kMenuMode) == kModeBuy) {
      delete_box(box);
      // Must be 0 again before another purchase, since opening a dialog asserts that none is left.
      set_word_at(memory, menu + kBuyDialog, 0);
    }
    set_word_at(memory, menu + kMenuMode, kModeCombos);
  }
  return 0;
}

// Polls the dialog, where 1 means buy and 2 means decline, and other answers leave it open. The
// box is updated and drawn before it can be deleted.
std::uint32_t TrickScreens::update_buy_dialog(std::uint32_t menu) {
  auto& memory = screen.memory;
  move_sound();
  const std::uint32_t box = word_at(memory, menu + kBuyDialog);
  const std::uint32_t direction = pad_edges_value(6);
  const std::uint32_t choice = box != 0 ? screen.engine_value(kConfirmPoll, {box, direction, 0xFFFFFFFF}) : 2;
  if (box != 0) {
    screen.menus->vcall_item("dialog_v2", box, kDialogUpdate);
    screen.menus->vcall_item("dialog_v1", box, kDialogDraw);
  }
  // Reads the pointer anew and clears it, so a second call in the same frame, by the back button
  // below, deletes nothing twice.
  const auto close = [&]() {
    if (const std::uint32_t open = word_at(memory, menu + kBuyDialog); open != 0) delete_box(open);
    set_word_at(memory, menu + kBuyDialog, 0);
  };
  if (choice == 2) {
    close();
    set_word_at(memory, menu + kMenuMode, kModeTricks);
    screen.sfx(kSoundCancel);
  } else if (choice == 1) {
    close();
    set_word_at(memory, menu + kMenuMode, kModeCombos);
    const std::uint32_t table = menu + kMenuTable;
    const std::uint32_t trick =
        find_by_source(table, screen.menus->list_highlighted_id(word_at(memory, menu + kTrickList)));
    const std::uint32_t career = character_record(skaters->current_character());
    const std::int32_t index = index_by_source(table, half_at(memory, trick + kTrickKey));
    // Checked before any points are consumed, so a special that finds no free slot costs nothing
    // and leads to the warning.
    if ((half_at(memory, trick + kTrickFlags) & kSpecialMask) != 0 && specials_full(menu) != 0) {
      screen.sfx(kSoundRefused);
      if (const std::uint32_t panel = word_at(memory, menu + kMenuPanel); panel != 0) {
        // The offset of 4 selects panel slot 1, which blinks the count of bound specials.
        set_word_at(memory, panel + kPanelStates + 4, 2);
        set_word_at(memory, panel + kPanelTimers + 4, 20);
      }
      set_word_at(memory, menu + kMenuMode, kModeWarning);
      return 0;
    }
    // The trick is bound only if the engine reports, in the low byte, that the points were taken.
    if ((screen.engine_value(kConsumePoints, {career, static_cast<std::uint32_t>(index),
                                              half_at(memory, trick + kTrickCost)}) &
         0xFF) != 0)
      bind_selected(menu, index);
    // Puts the name into the highlighted combination's row right away. The next
    // refresh_combo_columns derives it again from the block.
    const std::uint32_t combo = screen.menus->list_highlighted_id(word_at(memory, menu + kComboList));
    for (std::uint32_t k = 0; k < kRowSlots; ++k) {
      const std::uint32_t row = word_at(memory, menu + kComboRows + 4 * k);
      if (row == 0 || word_at(memory, row + kItemId) != combo) continue;
      set_column(row, memory.cstring(trick, kNameLimit), 1, kColumnX, word_at(memory, menu + menu_properties(3)));
      break;
    }
    screen.sfx(kSoundAccept);
  }
  if (take(kButtonBack)) {
    close();
    set_word_at(memory, menu + kMenuMode, kModeTricks);
  }
  return 0;
}

// Accept is the one way out, back to the combinations. menu_draw shows the warning box itself.
std::uint32_t TrickScreens::update_warning(std::uint32_t menu) {
  if (take(kButtonAccept)) {
    screen.sfx(kSoundAccept);
    set_word_at(screen.memory, menu + kMenuMode, kModeCombos);
  }
  return 0;
}

}  // namespace plankrun::runtime::frontend
