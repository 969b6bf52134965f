// The options screen's cheats page: the 17 cheats in a scroll list (locked
// ones dimmed, switches as stepper rows, cheat 8 as an adjustable value) and
// one picture per character, grey until it has cleared the career. The page
// reads and writes the cheat states only through the career routines, in
// Refresh and Store; left and right change just the rows meanwhile.
#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/options/options_menu_layout.h"
#include "runtime/frontend/options/options_screen.h"
#include "runtime/frontend/text/retail_format.h"
#include "runtime/frontend/widgets/menu_item.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_word_at;
using core::views::word_at;
using namespace options_menu;
namespace item = menu_item;

// CheatsPage, 648 bytes, after its window part.
constexpr std::uint32_t kPageVtable = 0x5194C4;
constexpr std::uint32_t kList = 172;
// The 96 words run from 176 up to 560, where the style pointers begin (176 + 4 * 96 = 560). Code
// that walks the table takes a zero word as an empty slot, so slots past 17 have to stay zero.
constexpr std::uint32_t kRows = 176;  // 96 words: cheat i in slot i, the exit row in 17
constexpr std::uint32_t kNormalStyle = 560, kDimmedStyle = 564;
// The pictures close the page: 568 + 4 * 20 = 648, its full size. Raising kCharacters without
// growing the page would write past its end.
constexpr std::uint32_t kPictures = 568;  // 20 words
// The exit row's slot equals the cheat count, so the build loop in cheats_construct runs to i <=
// kCheats and reaches that row on its last pass.
constexpr std::uint32_t kCheats = 17, kExitSlot = 17, kCharacters = 20;
constexpr std::uint32_t kScrollListSize = 848;

// Career routines by address.
constexpr std::uint32_t kCheatUnlocked = 0x416940, kCheatType = 0x416F50, kGetCheat = 0x416980,
                        kSetCheat = 0x416A00, kCheatName = 0x416E30, kGameCleared = 0x416740;
constexpr std::uint32_t kMapEnabledIndex = 0x4B1980, kTextureValue = 0x457810;
constexpr std::uint32_t kStepperConstruct = 0x4189C0, kStepperRowSize = 260;

// Retail texts.
constexpr std::uint32_t kLockedText = 0x535F20, kSwitchFormat = 0x535F10, kValueFormat = 0x535F14;
constexpr std::uint32_t kValueUnitWord = 0x52E70C, kChoiceWords[] = {0x52E52C, 0x52E530}, kExitTextWord = 0x52E79C;
constexpr std::uint32_t kValueCheatNameWord = 0x52E3B0;
constexpr std::uint32_t kCustomPicture = 0x535F04, kLockedPicture = 0x535EF4;
constexpr std::uint32_t kAssertBadKind = 0x55FE10, kAssertBadValue = 0x5345D8;

// The character table: 20 records 368 bytes apart.
constexpr std::uint32_t kCharacterTable = 0x53A510, kCharacterRecord = 368;
// Character c has its flag byte at 0x53A514 + 368 * c. For c = 7 that is 0x53AF24, for c = 8 it is
// 0x53B094, one above this limit. Characters 0 to 7 therefore go in the first row and 8 to 19 in
// the second.
constexpr std::uint32_t kSecondRowFlags = 0x53B093;  // flag bytes above this: the second picture row
constexpr std::uint32_t kCustomFlag = 2;

// The adjustable cheat and the two that exclude each other.
constexpr std::uint32_t kValueCheat = 8, kExclusive[] = {4, 11};
constexpr std::int32_t kValueStep = 10, kValueLow = 50, kValueHigh = 150;
// This id lies outside the cheat numbers 0 to 16, so it has to be filtered out before an id is
// passed to a career routine.
constexpr std::uint32_t kExitRow = 0xFFFFFFFF;
// A switch's value is also a position in the three-word table given to its stepper: word 0 is the
// label, words 1 and 2 are the choices. Zero is not a switch state, and cheats_store rejects it.
constexpr std::uint32_t kOn = 1, kOff = 2;

// The finished switch label needs a place of its own: the words at kScratchLine are overwritten by
// the stepper's table, whose first word points here.
constexpr std::uint32_t kScratchLabel = 0x7FF00480;
constexpr std::uint64_t kTextLimit = 256;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

std::uint32_t row_at(const flat_memory::RetailMemory& memory, std::uint32_t page, std::uint32_t slot) {
  return word_at(memory, page + kRows + 4 * slot);
}

// Calls `act` with (row, id) for every row of a cheat (not the exit row).
template <typename Act>
void for_each_cheat_row(const flat_memory::RetailMemory& memory, std::uint32_t page, Act act) {
  // The exit row is told apart by its id, not by its slot. Locked cheats have rows with their own
  // ids, so they are passed to act as well.
  for (std::uint32_t slot = 0; slot < kTableSlots; ++slot) {
    const std::uint32_t row = row_at(memory, page, slot);
    if (row == 0) continue;
    const std::uint32_t id = word_at(memory, row + item::kId);
    if (id != kExitRow) act(row, id);
  }
}

}  // namespace

// The number shown is value * value * 180 / 10000, truncated: 50 gives 45, 100 gives 180, 110
// gives 217 and 150 gives 405. The result is scratch text, so use it before the scratch line is
// written again.
std::uint32_t OptionsScreen::cheat_value_text(std::uint32_t name, std::int32_t value) {
  auto& memory = screen.memory;
  const std::string text =
      retail_format(memory.cstring(kValueFormat, kTextLimit),
                    {memory.cstring(name, kTextLimit), memory.cstring(word_at(memory, kValueUnitWord), kTextLimit)},
                    {wrap_mul(wrap_mul(value, value), 180) / 10000});
  return screen.scratch_line(text);
}

// Builds the list, the two styles, the 18 rows and the 20 pictures. Only a kind 2 row gets its
// state from the career here; the on/off values come from cheats_refresh, which has to run before
// cheats_store. A failed allocation leaves a zero field and the build goes on.
std::uint32_t OptionsScreen::cheats_construct(std::uint32_t page, std::uint32_t font, std::int32_t /*x*/,
                                              std::int32_t /*y*/, std::int32_t /*width*/, std::int32_t /*height*/,
                                              std::uint32_t up_arrow, std::uint32_t down_arrow) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  screen.windows->window_construct(page, 0, 0, -1, -1);
  set_word_at(memory, page, kPageVtable);
  std::uint32_t list = screen.operator_new(kScrollListSize);
  if (list != 0) list = menus.scroll_construct(list, 0, 42, 512, 80, 1, 100, 2, 1);
  set_word_at(memory, page + kList, list);
  const std::uint32_t normal = make_style(font, 1, 2048);
  set_word_at(memory, page + kNormalStyle, normal);
  const std::uint32_t dimmed = dimmed_style(normal);
  set_word_at(memory, page + kDimmedStyle, dimmed);
  // The slots are zeroed before the first row is built, because later scans follow a nonzero word
  // as a row address.
  for (std::uint32_t i = 0; i < kTableSlots; ++i) set_word_at(memory, page + kRows + 4 * i, 0);

  const auto text_row = [&](std::uint32_t id, std::uint32_t text, std::uint32_t style) {
    const std::uint32_t row = screen.operator_new(item::kTextItemSize);
    if (row != 0) menus.text_construct(row, id, text, style);
    return row;
  };
  for (std::uint32_t i = 0; i <= kCheats; ++i) {
    std::uint32_t row = 0;
    // The exit slot is tested first, since 17 is not a cheat number and must not reach the career
    // routines below.
    if (i == kExitSlot) {
      row = text_row(kExitRow, word_at(memory, kExitTextWord), normal);
    } else if ((screen.engine_value(kCheatUnlocked, {i}) & 0xFF) == 0) {
      row = text_row(i, kLockedText, dimmed);
      if (row != 0) set_byte_at(memory, row + item::kEnabled, 0);
    } else {
      // The kind picks the row: 2 is a text row with a number kept in kValue, 1 a stepper, 0 a
      // text row with the bare name. Any other kind reports an assertion and leaves row at 0, so
      // the slot stays empty and nothing joins the list.
      const std::uint32_t kind = screen.engine_value(kCheatType, {i});
      const std::uint32_t name = screen.engine_value(kCheatName, {i});
      if (kind == 2) {
        const auto value = static_cast<std::int32_t>(screen.engine_value(kGetCheat, {i}) & 0xFF);
        row = text_row(i, cheat_value_text(name, value), normal);
        if (row != 0) set_word_at(memory, row + item::kValue, word(value));
      } else if (kind == 1) {
        const std::string label = retail_format(memory.cstring(kSwitchFormat, kTextLimit),
                                                {memory.cstring(name, kTextLimit)}, {});
        screen.scratch_text(kScratchLabel - kScratchLine, label);
        screen.scratch_line("");
        set_word_at(memory, kScratchLine, kScratchLabel);
        set_word_at(memory, kScratchLine + 4, word_at(memory, kChoiceWords[0]));
        set_word_at(memory, kScratchLine + 8, word_at(memory, kChoiceWords[1]));
        row = screen.operator_new(kStepperRowSize);
        if (row != 0) row = screen.engine_value(kStepperConstruct, {row, i, normal, kScratchLine, 3, 1});
      } else if (kind == 0) {
        row = text_row(i, name, normal);
      } else {
        screen.services.assert_failed(kAssertBadKind);
      }
    }
    set_word_at(memory, page + kRows + 4 * i, row);
    if (row != 0) list_call(list, "list_add", 6, {row});
  }
  list_call(list, "list_arrows", 1, {up_arrow, down_arrow, 5});
  list_call(list, "list_v2", 2);
  if (list != 0) menus.list_highlight_first(list);

  for (std::uint32_t c = 0; c < kCharacters; ++c) {
    const std::uint32_t record = kCharacterTable + kCharacterRecord * c;
    std::uint32_t name = kLockedPicture;
    bool cleared = false;
    // A record with this flag is not looked up under its own number. It counts as cleared once one
    // of the indexes that kMapEnabledIndex gives for 0 to 3 has cleared the game, and the loop
    // stops there.
    if (global_byte(memory, record + 4) == kCustomFlag) {
      name = kCustomPicture;
      for (std::uint32_t k = 0; k < 4 && !cleared; ++k) {
        cleared = screen.engine_value(kGameCleared, {screen.engine_value(kMapEnabledIndex, {k})}) != 0;
      }
    } else if (word_at(memory, record) != 0) {
      // The name word sits 8 bytes below the address the record is counted from, so for c = 0 it
      // is at 0x53A508. A record whose first word is zero keeps the locked picture and stays
      // uncleared.
      name = word_at(memory, record - 8);
      cleared = screen.engine_value(kGameCleared, {c}) != 0;
    }
    std::uint32_t picture = screen.operator_new(92);
    if (picture != 0) {
      screen.services.note("sprite_construct", {picture, name, 64, 64, 0}, memory.cstring(name, kTextLimit));
      picture = screen.services.value("sprite_construct", 0);
    }
    screen.services.note("sprite_init", {picture}, {});
    if (picture != 0) {
      if (!cleared) screen.engine(kTextureValue, {picture});  // grey until the career is cleared
      set_word_at(memory, picture + 12, 3072);
    }
    set_word_at(memory, page + kPictures + 4 * c, picture);
  }
  return page;
}

// Copies career states to the rows. The value cheat keeps its raw byte; for the others a nonzero
// byte becomes 1 and zero becomes 2. Changes made on the rows since the last store are
// overwritten.
void OptionsScreen::cheats_refresh(std::uint32_t page) {
  auto& memory = screen.memory;
  for_each_cheat_row(memory, page, [&](std::uint32_t row, std::uint32_t id) {
    const std::uint32_t state = screen.engine_value(kGetCheat, {id}) & 0xFF;
    set_word_at(memory, row + item::kValue, id == kValueCheat ? state : (state != 0 ? kOn : kOff));
  });
}

// Copies the rows back to the career. Neither cheats_step nor cheats_destroy calls it, so changes
// are lost unless it runs while the rows still exist.
void OptionsScreen::cheats_store(std::uint32_t page) {
  auto& memory = screen.memory;
  for_each_cheat_row(memory, page, [&](std::uint32_t row, std::uint32_t id) {
    const std::uint32_t value = word_at(memory, row + item::kValue);
    if (id == kValueCheat) {
      screen.engine(kSetCheat, {kValueCheat, value & 0xFF, 0});
    } else if (value == kOff || value == kOn) {
      screen.engine(kSetCheat, {id, value == kOn ? 1u : 0u, 0});
    } else {
      screen.services.assert_failed(kAssertBadValue);  // nothing stored for this row
    }
  });
}

// Besides drawing, this handles left and right for the value cheat and the exclusive pair, so
// those rows change only when the page is drawn. A hidden page returns before reading any of that
// input.
void OptionsScreen::cheats_draw(std::uint32_t page, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  if (word_at(memory, page + kHidden) != 0) return;
  nav_sound();
  const std::uint32_t list = word_at(memory, page + kList);
  if (either(memory, kLeftEdges) || either(memory, kRightEdges)) {
    screen.sfx(kSoundNavigate);
    // If both edges are set, left wins and the value goes down.
    const std::int32_t delta = either(memory, kLeftEdges) ? -kValueStep : kValueStep;
    const std::uint32_t id = highlighted_id(list);
    if (id == kValueCheat) {
      for (std::uint32_t slot = 0; slot < kTableSlots; ++slot) {
        const std::uint32_t row = row_at(memory, page, slot);
        if (row == 0 || word_at(memory, row + item::kId) != id) continue;
        // Steps stop at the ends instead of wrapping: 145 + 10 gives 150, and 50 - 10 stays 50.
        // The row's number and its text are separate, so both are updated.
        const std::int32_t value =
            std::clamp(wrap_add(int_at(memory, row + item::kValue), delta), kValueLow, kValueHigh);
        set_word_at(memory, row + item::kValue, word(value));
        const std::uint32_t text = cheat_value_text(word_at(memory, kValueCheatNameWord), value);
        screen.menus->vcall_item("item_set_text", row, 8, {text});
      }
    } else if (id == kExclusive[0] || id == kExclusive[1]) {
      const std::uint32_t partner = id == kExclusive[0] ? kExclusive[1] : kExclusive[0];
      // The highlighted row still holds its value from before the press, as the list gets the
      // direction further down, so off here means about to go on. With cheat 4 off and 11 on, a
      // press on 4 sets row 11 to 2; with 4 already on, row 11 is left alone.
      std::uint32_t partner_row = 0, current = 0;
      for (std::uint32_t slot = 0; slot < kTableSlots; ++slot) {
        const std::uint32_t row = row_at(memory, page, slot);
        if (row == 0) continue;
        if (word_at(memory, row + item::kId) == partner) partner_row = row;
        if (word_at(memory, row + item::kId) == id && current == 0) current = row;
      }
      if (partner_row == 0) {
        screen.services.assert_failed(kAssertBadKind);
      } else if (current != 0 && word_at(memory, current + item::kValue) == kOff) {
        set_word_at(memory, partner_row + item::kValue, kOff);  // switching this one on turns the other off
      }
    }
  }
  if (list != 0) {
    list_call(list, "list_v2", 2);
    list_call(list, "list_v3", 3);
    screen.services.note("pad_edges", {0, 0, 10}, {});
    std::uint32_t direction = screen.services.value("pad_edges", -1);
    // Pad 1 is asked only when pad 0 reports no direction, so pad 0 wins when both are pressed.
    if (direction == 0xFFFFFFFF) {
      screen.services.note("pad_edges", {1, 0, 10}, {});
      direction = screen.services.value("pad_edges", -1);
    }
    list_call(list, "list_v5", 5, {direction});
    list_call(list, "list_v4", 4);
  }
  screen.windows->window_draw(page, x, y);

  // Both positions advance for each character that is not skipped, whichever row it is in, so the
  // second row starts far to the left. With no skips, character 7 is drawn at 64 + 7 * 48 = 400
  // and character 8 at -344 + 8 * 48 = 40.
  std::int32_t first_row_x = 64, second_row_x = -344;
  for (std::uint32_t c = 0; c < kCharacters; ++c) {
    const std::uint32_t flags = kCharacterTable + kCharacterRecord * c + 4;
    // The skip comes before the x steps, so an omitted character leaves no gap.
    if (global_byte(memory, flags) == kCustomFlag && screen.engine_value(kMapEnabledIndex, {0}) != c) continue;
    const bool second = flags > kSecondRowFlags;
    const std::uint32_t picture = word_at(memory, page + kPictures + 4 * c);
    if (picture != 0) {
      screen.menus->vcall_item("sprite_draw", picture, 3,
                               {word(second ? second_row_x : first_row_x), second ? 165u : 128u, 0});
    }
    first_row_x += 48;
    second_row_x += 48;
  }
}

void OptionsScreen::cheats_update(std::uint32_t page) {
  if (word_at(screen.memory, page + kHidden) == 0) screen.windows->window_update(page);
}

// Returns 1 for confirm on the exit row, 2 for back and 0 to stay. The confirm edges are cleared
// before the row is examined, so a refused press is used up too.
std::uint32_t OptionsScreen::cheats_step(std::uint32_t page) {
  auto& memory = screen.memory;
  if (either(memory, kConfirmEdges)) {
    clear_both(memory, kConfirmEdges);
    if (highlighted_id(word_at(memory, page + kList)) == kExitRow) {
      screen.sfx(kSoundConfirm);
      return 1;
    }
    screen.sfx(kSoundRefused);
    return 0;
  }
  if (take_back()) return 2;
  return 0;
}

bool OptionsScreen::cheats_switchable(std::uint32_t page) {
  const std::uint32_t id = highlighted_id(word_at(screen.memory, page + kList));
  // The exit test has to come first: it keeps the exit id from being passed to kCheatType.
  return id != kExitRow && screen.engine_value(kCheatType, {id}) != 0;
}

bool OptionsScreen::cheats_on_back(std::uint32_t page) {
  return highlighted_id(word_at(screen.memory, page + kList)) == kExitRow;
}

// The window part goes last, because the page's fields are read until then. Row values are not
// saved here.
void OptionsScreen::cheats_destroy(std::uint32_t page) {
  auto& memory = screen.memory;
  set_word_at(memory, page, kPageVtable);
  drop_list_rows(page, kList, kRows, {kNormalStyle, kDimmedStyle});
  for (std::uint32_t c = 0; c < kCharacters; ++c) {
    if (const std::uint32_t picture = word_at(memory, page + kPictures + 4 * c); picture != 0) virtual_delete(picture);
  }
  screen.windows->window_destroy(page);
}

// Bit 0 of flags decides whether the page's memory is released too. The address is returned either
// way, so it must not be followed after a delete with that bit set.
std::uint32_t OptionsScreen::cheats_delete(std::uint32_t page, std::uint32_t flags) {
  cheats_destroy(page);
  if ((flags & 1) != 0) screen.operator_delete(page);
  return page;
}

}  // namespace plankrun::runtime::frontend
