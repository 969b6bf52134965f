// The options screen's controls page: one player's button map (four rows
// whose values always form a permutation of 0..3 again), two on/off
// options, a reset row and a done row. The settings are read from the
// player's controller globals when the page is built and stored back when
// it ends (unless a career was just taken from the card).
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/options/options_menu_layout.h"
#include "runtime/frontend/options/options_screen.h"
#include "runtime/frontend/text/retail_format.h"
#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/frontend/widgets/menu_list_fields.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_word;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace options_menu;
namespace item = menu_item;

// ControlsMenu, 604 bytes, after its window part.
constexpr std::uint32_t kPageVtable = 0x5194A4;
constexpr std::uint32_t kPlayer = 172, kChangedRow = 176, kList = 184;
// The row fields on the next line lie inside this table: the title is slot 0, the map rows slots 1
// to 4, the options 5 and 6, reset 7 and done 8. It ends at 188 + 4 * 96 = 572, where the styles
// start.
constexpr std::uint32_t kOwned = 188;  // 96 words
constexpr std::uint32_t kTitle = 188, kListOrderRows = 192, kOptionRows = 208, kResetRow = 216, kDoneRow = 220;
constexpr std::uint32_t kRowStyle = 572, kTitleStyle = 576;
// These are second references to rows that kOwned already holds, used to reach a row directly.
// Teardown passes kOwned to drop_list_rows, so these must not be released on their own.
constexpr std::uint32_t kFirstOption = 580, kSecondOption = 584, kRowsById = 588;
constexpr std::uint32_t kMapRows = 4;

constexpr std::int32_t kListBox[] = {12, 55, 500, 130, 1, 1, 3, 0};
// The button-map rows in list order: their list slot and id.
constexpr std::uint32_t kListOrderIds[] = {0, 2, 1, 3};
// Ids 0 to 3 belong to the button map, so id < kMapRows is enough to recognize a map row.
constexpr std::uint32_t kFirstOptionId = 4, kSecondOptionId = 7, kResetId = 8, kDoneId = 9;

// The player's controller globals.
constexpr std::uint32_t kButtonMap = 0x55FC0C, kFirstFlag = 0x55FC2C, kSecondFlag = 0x55FC34;

// Retail texts.
constexpr std::uint32_t kTitleFormatWord = 0x52E770, kRowLabelWords = 0x52E7B0, kRowFormat = 0x525854;
// Indexed by a map row's value, and not in address order: value 1 reads 0x52E7C8 and value 2 reads
// 0x52E7C4.
constexpr std::uint32_t kValueNameWords[] = {0x52E7C0, 0x52E7C8, 0x52E7C4, 0x52E7CC};
constexpr std::uint32_t kRowPlaceholder = 0x527C68;
constexpr std::uint32_t kOptionLabelWords[] = {0x52E7D4, 0x52E7D0}, kChoiceWords[] = {0x52E52C, 0x52E530};
constexpr std::uint32_t kResetTextWord = 0x52E7D8, kDoneTextWord = 0x52E79C;

// Retail routines.
constexpr std::uint32_t kStepperConstruct = 0x4189C0, kStepperRowSize = 260;
constexpr std::uint32_t kResetDefaults = 0x413F30, kPadNothing = 0x489690;

// Pad records: button record k of a player's record.
constexpr std::uint32_t kPads = 0x56AFF8, kPadRecord = 364, kSecondPadPresent = 0x56B2B0;
constexpr std::uint32_t kBack = 0, kConfirm = 3, kDecrement = 8, kIncrement = 9, kUp = 10, kDown = 11;

constexpr std::uint32_t kAssertNoBuffer = 0x535EC8, kAssertBadRow = 0x535EAC, kAssertBadValue = 0x535E8C,
                        kAssertNoControl = 0x535D98, kAssertNoChangedRow = 0x535EDC, kAssertCardReturn = 0x55FE10;

// Pads are 364 bytes apart, records 16, and the trigger byte sits 1 into its record. Player 1,
// record 3 gives 0x56AFF8 + 364 + 48 + 1 = 0x56B195.
std::uint32_t trigger(std::uint32_t player, std::uint32_t record) { return kPads + kPadRecord * player + 16 * record + 1; }
bool pressed(const flat_memory::RetailMemory& memory, std::uint32_t player, std::uint32_t record) {
  return global_byte(memory, trigger(player, record)) != 0;
}

}  // namespace

// Fills the rows from the player's globals, at the end of construction and again after a reset. A
// row's id is also its index in the button map: player 1, id 2 reads 0x55FC0C + 16 + 8 = 0x55FC24.
// Rows that were not allocated are skipped.
void OptionsScreen::controls_load(std::uint32_t page) {
  auto& memory = screen.memory;
  const std::uint32_t player = word_at(memory, page + kPlayer);
  for (std::uint32_t id = 0; id < kMapRows; ++id) {
    const std::uint32_t row = word_at(memory, page + kRowsById + 4 * id);
    if (row != 0) set_word_at(memory, row + item::kValue, global_word(memory, kButtonMap + 16 * player + 4 * id));
  }
  const auto option = [&](std::uint32_t field, std::uint32_t flags) {
    const std::uint32_t row = word_at(memory, page + field);
    // The global is zero or nonzero, but the row holds 1 or 2, the position of the choice text in
    // the stepper's table. controls_destroy converts it back.
    if (row != 0) set_word_at(memory, row + item::kValue, global_word(memory, flags + 4 * player) != 0 ? 1 : 2);
  };
  option(kFirstOption, kFirstFlag);
  option(kSecondOption, kSecondFlag);
}

// Creates the rows in list order and loads the settings last, because controls_load writes into
// the finished rows through kRowsById and the two option fields.
std::uint32_t OptionsScreen::controls_construct(std::uint32_t page, std::uint32_t player, std::uint32_t font,
                                                std::int32_t /*x*/, std::int32_t /*y*/, std::int32_t /*width*/,
                                                std::int32_t /*height*/, std::uint32_t up_arrow,
                                                std::uint32_t down_arrow) {
  auto& memory = screen.memory;
  MenuToolkit& menus = *screen.menus;
  screen.windows->window_construct(page, 0, 0, -1, -1);
  set_word_at(memory, page, kPageVtable);
  set_word_at(memory, page + kPlayer, player);
  std::uint32_t list = screen.operator_new(menu_list::kSize);
  if (list != 0) {
    const auto* box = kListBox;
    list = menus.list_construct(list, box[0], box[1], box[2], box[3], box[4], box[5], box[6], box[7]);
  }
  set_word_at(memory, page + kList, list);
  const std::uint32_t row_style = make_style(font, 1, 3072);
  set_word_at(memory, page + kRowStyle, row_style);
  const std::uint32_t title_style = derive_style(row_style, 145, 18, 15);
  set_word_at(memory, page + kTitleStyle, title_style);
  // This clears bytes 188 to 571, so it has to come before the first row is stored. The styles set
  // just above lie past that range and are kept.
  for (std::uint32_t i = 0; i < kTableSlots; ++i) set_word_at(memory, page + kOwned + 4 * i, 0);

  // Each field passed here lies inside kOwned, so adding a row also enters it in the table that
  // teardown hands to drop_list_rows.
  const auto add = [&](std::uint32_t field, std::uint32_t row) {
    set_word_at(memory, page + field, row);
    list_call(list, "list_add", 6, {row});
  };
  // Players count from 0 and the title from 1, so player 0 is shown as 1.
  const std::string title = retail_format(item::text_upto(memory, global_word(memory, kTitleFormatWord), 256), {},
                                          {static_cast<std::int32_t>(player) + 1});
  std::uint32_t heading = screen.operator_new(item::kScaledItemSize);
  if (heading != 0) heading = menus.text_scaled_construct(heading, 0, screen.scratch_line(title), title_style, 1);
  add(kTitle, heading);
  const auto text_row = [&](std::uint32_t id, std::uint32_t text) {
    std::uint32_t row = screen.operator_new(item::kTextItemSize);
    if (row != 0) row = menus.text_construct(row, id, text, row_style);
    return row;
  };
  for (std::uint32_t slot = 0; slot < kMapRows; ++slot) {
    const std::uint32_t id = kListOrderIds[slot];
    // The placeholder stands until controls_draw sets the real text from the label and the current
    // value.
    const std::uint32_t row = text_row(id, kRowPlaceholder);
    // The row is recorded twice, by id here and by list position in the next call. Slot 1 holds id
    // 2, so that row goes to kRowsById + 8 and to kListOrderRows + 4.
    set_word_at(memory, page + kRowsById + 4 * id, row);
    add(kListOrderRows + 4 * slot, row);
  }
  const std::uint32_t option_ids[] = {kFirstOptionId, kSecondOptionId}, option_refs[] = {kFirstOption, kSecondOption};
  for (std::uint32_t k = 0; k < 2; ++k) {
    screen.scratch_line("");
    // The stepper takes its label and two choices as three words. Both options share the same
    // scratch words, so the table is filled again before each construction.
    set_word_at(memory, kScratchLine, global_word(memory, kOptionLabelWords[k]));
    set_word_at(memory, kScratchLine + 4, global_word(memory, kChoiceWords[0]));
    set_word_at(memory, kScratchLine + 8, global_word(memory, kChoiceWords[1]));
    std::uint32_t row = screen.operator_new(kStepperRowSize);
    if (row != 0) row = screen.engine_value(kStepperConstruct, {row, option_ids[k], row_style, kScratchLine, 3, 1});
    set_word_at(memory, page + option_refs[k], row);
    add(kOptionRows + 4 * k, row);
  }
  add(kResetRow, text_row(kResetId, global_word(memory, kResetTextWord)));
  add(kDoneRow, text_row(kDoneId, global_word(memory, kDoneTextWord)));
  list_call(list, "list_arrows", 1, {up_arrow, down_arrow, 5});
  list_call(list, "list_layout", 2);
  controls_load(page);
  return page;
}

// Builds the text in two passes through one buffer: the label is written there, then read back as
// the format's first argument, and the full line replaces it. A value of 4 or more leaves the bare
// label. With a row above 3, whatever the buffer held serves as the label, so the caller should
// pass an emptied one, as controls_draw does.
void OptionsScreen::controls_text(std::uint32_t buffer, std::uint32_t row, std::uint32_t value) {
  auto& memory = screen.memory;
  if (buffer == 0) {
    screen.services.assert_failed(kAssertNoBuffer);
    return;  // nothing is written at guest 0
  }
  if (row > 3) {
    screen.services.assert_failed(kAssertBadRow);
  } else {
    screen.write_string(buffer, item::text_upto(memory, global_word(memory, kRowLabelWords + 4 * row), 128));
  }
  if (value >= 4) {
    screen.services.assert_failed(kAssertBadValue);
    return;
  }
  const std::string line =
      retail_format(item::text_upto(memory, kRowFormat, 256),
                    {item::text_upto(memory, buffer, 256),
                     item::text_upto(memory, global_word(memory, kValueNameWords[value]), 64)},
                    {});
  screen.write_string(buffer, line);
}

// Wraps around instead of stopping at the limits: with 0 and 3, a value of -1 becomes 3 and 4
// becomes 0. Both tests use the value read at the start, so the first wrap cannot set off the
// second. The read is signed so that -1 falls below 0.
void OptionsScreen::controls_clamp(std::uint32_t control, std::int32_t low, std::int32_t high) {
  if (control == 0) {
    screen.services.assert_failed(kAssertNoControl);
    return;  // nothing is read at guest 0
  }
  auto& memory = screen.memory;
  const std::int32_t value = int_at(memory, control + item::kValue);
  if (value < low) set_word_at(memory, control + item::kValue, static_cast<std::uint32_t>(high));
  if (value > high) set_word_at(memory, control + item::kValue, static_cast<std::uint32_t>(low));
}

// Counts the map rows that share the control's value, the control's own row included, so a count
// of 1 means unique. Returns 1 for unique and 0 for a duplicate.
std::uint32_t OptionsScreen::controls_unique(std::uint32_t page, std::uint32_t control) {
  auto& memory = screen.memory;
  const std::uint32_t value = word_at(memory, control + item::kValue);
  std::uint32_t same = 0;
  for (std::uint32_t slot = 0; slot < kMapRows; ++slot) {
    const std::uint32_t row = word_at(memory, page + kListOrderRows + 4 * slot);
    if (row != 0 && word_at(memory, row + item::kValue) == value) ++same;
  }
  return same < 2 ? 1 : 0;
}

// Removes duplicates while the row named by kChangedRow keeps the player's choice; the others step
// upward until unique. Say ids 0 to 3 hold 0, 1, 2, 3 and id 0 is changed to 1. In list order id 2
// keeps 2, then id 1 goes from 1 through 2 and 3, both taken, and wraps to 0. Id 3 keeps 3, so the
// two rows have swapped values.
void OptionsScreen::controls_fix(std::uint32_t page) {
  auto& memory = screen.memory;
  std::uint32_t changed = 0;
  for (std::uint32_t slot = 0; slot < kMapRows; ++slot) {
    const std::uint32_t row = word_at(memory, page + kListOrderRows + 4 * slot);
    if (row != 0 && word_at(memory, row + item::kId) == word_at(memory, page + kChangedRow)) changed = row;
  }
  if (changed == 0) screen.services.assert_failed(kAssertNoChangedRow);
  for (std::uint32_t slot = 0; slot < kMapRows; ++slot) {
    const std::uint32_t row = word_at(memory, page + kListOrderRows + 4 * slot);
    if (row == 0 || row == changed) continue;
    // Four values for four rows: at most three steps find a free one.
    for (std::uint32_t tries = 0; tries < kMapRows && controls_unique(page, row) == 0; ++tries) {
      set_word_at(memory, row + item::kValue, word_at(memory, row + item::kValue) + 1);
      controls_clamp(row, 0, 3);
    }
  }
}

// Rebuilds the map rows' texts from their values on each draw, so controls_step needs to change
// just the number. It also feeds the pad's direction to the list, so the highlight depends on the
// page being drawn.
void OptionsScreen::controls_draw(std::uint32_t page, std::int32_t x, std::int32_t y) {
  auto& memory = screen.memory;
  const std::uint32_t player = word_at(memory, page + kPlayer);
  for (std::uint32_t id = 0; id < kMapRows; ++id) {
    const std::uint32_t row = word_at(memory, page + kRowsById + 4 * id);
    if (row == 0) continue;
    screen.scratch_line("");
    controls_text(kScratchLine, id, word_at(memory, row + item::kValue));
    screen.menus->vcall_item("item_set_text", row, 8, {kScratchLine});
  }
  // The second option can be selected only while kPadNothing answers nonzero for this player. The
  // byte is refreshed before the list receives the direction.
  const std::uint32_t selectable = screen.engine_value(kPadNothing, {player}) != 0 ? 1 : 0;
  if (const std::uint32_t row = word_at(memory, page + kSecondOption); row != 0) {
    set_byte_at(memory, row + item::kEnabled, selectable);
  }
  screen.services.note("pad_edges", {player, 0, 6}, {});
  const std::uint32_t direction = screen.services.value("pad_edges", -1);
  const std::uint32_t list = word_at(memory, page + kList);
  // Without a list the done row is assumed, so directions 0 and 1 make no sound. Directions 2 and
  // 3 sound on any row.
  const std::uint32_t id = list != 0 ? screen.menus->list_highlighted_id(list) : kDoneId;
  if (direction == 2 || direction == 3 || ((direction == 0 || direction == 1) && id != kResetId && id != kDoneId)) {
    screen.sfx(kSoundNavigate);
  }
  if (list != 0) {
    list_call(list, "list_layout", 2);
    list_call(list, "list_draw", 3);
    list_call(list, "list_navigate", 5, {direction});
    list_call(list, "list_snap", 4);
  }
  screen.windows->window_draw(page, x, y);
}

void OptionsScreen::controls_update(std::uint32_t page) { screen.windows->window_update(page); }

// Returns 1 for done, 2 for back or a missing second pad, and 0 to stay. The order matters: a
// value change comes first, then the repair of duplicates, then confirm and back, so a press that
// leaves the page acts on repaired rows.
std::uint32_t OptionsScreen::controls_step(std::uint32_t page) {
  auto& memory = screen.memory;
  const std::uint32_t player = word_at(memory, page + kPlayer);
  const std::uint32_t list = word_at(memory, page + kList);
  const std::uint32_t id = list != 0 ? screen.menus->list_highlighted_id(list) : kDoneId;
  if (pressed(memory, player, kDecrement) || pressed(memory, player, kIncrement)) {
    // The option rows have ids 4 and 7, so they give 0 here and are not stepped by this code.
    const std::uint32_t row = id < kMapRows ? word_at(memory, page + kRowsById + 4 * id) : 0;
    if (row != 0) {
      const std::int32_t delta = pressed(memory, player, kDecrement) ? -1 : 1;
      // The addition is unsigned: 0 minus 1 becomes 0xFFFFFFFF, which controls_clamp reads as -1
      // and turns into 3. If both buttons are pressed, decrement wins.
      set_word_at(memory, row + item::kValue, word_at(memory, row + item::kValue) + static_cast<std::uint32_t>(delta));
      controls_clamp(row, 0, 3);
      set_word_at(memory, page + kChangedRow, id);
    }
  }
  // Duplicates may stand while the player is still stepping through a row's values. They are
  // resolved once the player moves, confirms or goes back; repairing after each step would shift
  // other rows for values merely passed over.
  if (pressed(memory, player, kUp) || pressed(memory, player, kDown) || pressed(memory, player, kConfirm) ||
      pressed(memory, player, kBack)) {
    controls_fix(page);
  }
  if (pressed(memory, player, kConfirm)) {
    clear_both(memory, kConfirmEdges);
    if (id == kResetId) {
      screen.sfx(kSoundConfirm);
      // The routine resets the globals and the load then copies them to the rows, so the reset
      // takes effect at once and not when the page ends. Loading first would show the old
      // settings.
      screen.engine(kResetDefaults, {player});
      controls_load(page);
      return 0;
    }
    if (id == kDoneId) {
      screen.sfx(kSoundConfirm);
      return 1;
    }
  }
  if (pressed(memory, player, kBack)) {
    screen.sfx(kSoundBack);
    clear_both(memory, kBackEdges);
    return 2;
  }
  // The second player's page closes by itself, with the same result as back, when that pad is
  // gone.
  if (player == 1 && global_word(memory, kSecondPadPresent) == 0) return 2;
  return 0;
}

std::uint32_t OptionsScreen::controls_selectable(std::uint32_t page) {
  const std::uint32_t list = word_at(screen.memory, page + kList);
  const std::uint32_t id = list != 0 ? screen.menus->list_highlighted_id(list) : kDoneId;
  return id == kResetId || id == kDoneId ? 0 : 1;
}

// The flip works because controls_selectable returns just 0 or 1.
std::uint32_t OptionsScreen::controls_not_selectable(std::uint32_t page) { return controls_selectable(page) ^ 1; }

// Ending the page is what saves it, whichever result controls_step gave, so leaving with back
// keeps the changes too. The values have to be read before drop_list_rows, which takes the rows
// they are stored in.
void OptionsScreen::controls_destroy(std::uint32_t page) {
  auto& memory = screen.memory;
  set_word_at(memory, page, kPageVtable);
  if (global_word(memory, kCardReturn) != 0) {
    screen.services.assert_failed(kAssertCardReturn);  // a career just taken from the card keeps its settings
  } else {
    const std::uint32_t player = word_at(memory, page + kPlayer);
    for (std::uint32_t id = 0; id < kMapRows; ++id) {
      const std::uint32_t row = word_at(memory, page + kRowsById + 4 * id);
      if (row != 0) set_global_word(memory, kButtonMap + 16 * player + 4 * id, word_at(memory, row + item::kValue));
    }
    const auto store = [&](std::uint32_t field, std::uint32_t flags) {
      const std::uint32_t row = word_at(memory, page + field);
      if (row != 0) set_global_word(memory, flags + 4 * player, word_at(memory, row + item::kValue) == 1 ? 1 : 0);
    };
    store(kFirstOption, kFirstFlag);
    store(kSecondOption, kSecondFlag);
  }
  drop_list_rows(page, kList, kOwned, {kRowStyle, kTitleStyle});
  screen.windows->window_destroy(page);
}

// The settings are stored by the destroy call whether or not bit 0 of flags asks for the memory to
// be released. With that bit set, the returned address no longer refers to a live page.
std::uint32_t OptionsScreen::controls_delete(std::uint32_t page, std::uint32_t flags) {
  controls_destroy(page);
  if ((flags & 1) != 0) screen.operator_delete(page);
  return page;
}

}  // namespace plankrun::runtime::frontend
