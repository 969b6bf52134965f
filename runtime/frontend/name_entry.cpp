// The name entry: the on-screen keyboard with which a player types a name
// with the pad. A window holds a grid of key items (letters, optionally the
// digits, five extra characters and a space key, then delete and end), the
// name is shown in character cells with a blinking mark under the cursor,
// a prompt line above, and optionally three button prompts that slide in
// from below the screen. The name and prompt slots hold 31 characters and
// their NUL; the capacity never exceeds the name slot.
#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/bridge/wrapping_arithmetic.h"
#include "runtime/frontend/font_tools.h"
#include "runtime/frontend/gate_services.h"
#include "runtime/frontend/menu_item.h"
#include "runtime/frontend/menu_toolkit.h"
#include "runtime/frontend/shell_words.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_word_at;
using core::views::word_at;
namespace item = menu_item;
namespace props = menu_properties;

// NameEntry, 884 bytes, after its 172-byte window part.
constexpr std::uint32_t kCellWidth = 172;
// The slot ends at byte 208, where the cursor begins, so a 33rd byte would overwrite the cursor.
constexpr std::uint32_t kName = 176;  // 32 bytes
constexpr std::uint32_t kCursor = 208;
constexpr std::uint32_t kNameX = 212, kNameY = 216;
// Counts the terminating NUL: it is the most characters that can be typed plus one, and at most
// 32.
constexpr std::uint32_t kCapacity = 220;
constexpr std::uint32_t kGrid = 224;
// These slots hold the keys' addresses for destroy. An unused slot, or one whose allocation
// failed, holds 0.
constexpr std::uint32_t kKeys = 228;  // 64 words
constexpr std::uint32_t kKeyProperties = 484;
constexpr std::uint32_t kFont = 488;
constexpr std::uint32_t kMinLength = 492;
constexpr std::uint32_t kPrompts = 496;  // 3 words
constexpr std::uint32_t kPromptFont = 508;
constexpr std::uint32_t kPromptText = 840;  // 32 bytes
constexpr std::uint32_t kPromptX = 872, kPromptY = 876;
constexpr std::uint32_t kBlink = 880;

constexpr std::uint32_t kSlotSize = 32;  // the name and the prompt: 31 characters and the NUL
constexpr std::int32_t kKeySlots = 64;
constexpr std::int32_t kCellPitch = 20;
// The counter runs from 0 to 20, one step per draw. The cursor's mark is left out for 0 to 10 and
// drawn for 11 to 20.
constexpr std::int32_t kBlinkPeriod = 20, kBlinkShown = 10;
constexpr std::int32_t kMarkDrop = 13, kPromptRise = 15;

// Sizes of the blocks it allocates.
constexpr std::uint32_t kPropertiesSize = menu_properties::kSize, kGridSize = 56;

// Retail texts.
constexpr std::uint32_t kExtraCharacters = 0x534DB0;  // five bytes
constexpr std::uint32_t kSpaceText = 0x534DAC, kDeleteText = 0x52F65C, kEndText = 0x52F674;
constexpr std::uint32_t kDefaultName = 0x534DD4;
constexpr std::uint32_t kEmptyText = 0x55FE10;
constexpr std::uint32_t kPromptFontName = 0x52544C;
constexpr std::uint32_t kPromptLabel = 0x5252F0;
constexpr std::uint32_t kEndedLine = 0x534E84;
constexpr std::uint64_t kNameLimit = 256;
constexpr std::uint32_t kTextLimit = 4096;

// The three button prompts: key name and x.
constexpr struct {
  std::uint32_t key;
  std::int32_t x;
} kButtonPrompts[] = {{0x527840, -150}, {0x534D9C, 400}, {0x525400, 50}};
constexpr std::int32_t kPromptRow = 220;

// Key ids of the special keys.
constexpr std::int32_t kEndKey = -1, kDeleteKey = -2, kSpaceKey = -3;

// Retail assertion texts.
constexpr std::uint32_t kAssertNoFont = 0x534E08, kAssertCapacity = 0x534DDC, kAssertTooManyKeys = 0x534DB8,
                        kAssertNoText = 0x534E6C, kAssertLongName = 0x534E4C, kAssertLongPrompt = 0x534E74,
                        kAssertPastEnd = 0x534E9C, kAssertNoProperties = 0x534E34, kAssertNoGrid = 0x534E1C;

constexpr std::uint32_t kSoundMove = 287, kSoundRefused = 189, kSoundTyped = 180, kSoundBack = 176;

// The confirm (cross) and back (triangle) triggers of the first pad.
constexpr std::uint32_t kConfirmTrigger = shell::trigger(shell::kPad1, shell::button::kCross);
constexpr std::uint32_t kBackTrigger = shell::trigger(shell::kPad1, shell::button::kTriangle);

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Cuts to 31 characters, which leaves room for the NUL in a 32-byte slot.
std::string fitted(const std::string& text) { return text.substr(0, kSlotSize - 1); }

// A one-character text; empty for a NUL.
std::string one_character(char c) { return c == '\0' ? std::string() : std::string(1, c); }

}  // namespace

void MenuToolkit::name_entry_add_key(std::uint32_t entry, std::int32_t& count, std::int32_t most, std::uint32_t id,
                                     const std::string& text) {
  auto& memory = bridge.memory;
  // Two limits apply: the 64 address slots in the entry and the number of cells in the grid, which
  // is 45 or 40.
  if (count >= kKeySlots || count >= most) {
    bridge.services.assert_failed(kAssertTooManyKeys);
    return;  // no key slot or cell is left for it
  }
  const std::uint32_t key = operator_new(item::kTextItemSize);
  if (key != 0) {
    // Every key is given the same property block, so one block sets the style of them all.
    text_construct_from(key, id, text, word_at(memory, entry + kKeyProperties));
    set_word_at(memory, entry + kKeys + 4 * static_cast<std::uint32_t>(count), key);
    grid_add(word_at(memory, entry + kGrid), key);
  }
  // The count advances even when the allocation failed. That key's slot stays 0, and destroy
  // passes it by.
  ++count;
}

std::uint32_t MenuToolkit::name_entry_construct(std::uint32_t entry, std::uint32_t font, std::int32_t max_characters,
                                                std::int32_t name_x, std::int32_t name_y, std::int32_t grid_x,
                                                std::int32_t grid_y, std::int32_t min_length, std::uint32_t space_key,
                                                std::uint32_t digits, std::uint32_t extras,
                                                std::uint32_t button_prompts) {
  auto& memory = bridge.memory;
  auto& services = bridge.services;
  windows->window_construct(entry, 0, 0, -1, -1);
  // Built even when no button prompts are wanted, because destroy always destroys this font.
  gate::font_construct(services, entry + kPromptFont);
  set_word_at(memory, entry + kNameX, word(name_x));
  set_word_at(memory, entry + kNameY, word(name_y));
  set_word_at(memory, entry + item::kVtable, menu_vtable::kNameEntry);
  set_word_at(memory, entry + kCellWidth, word(kCellPitch));
  if (font == 0) services.assert_failed(kAssertNoFont);
  // One is added for the NUL. A limit of 8 gives a capacity of 9, while 40 gives 41, which is
  // reported and cut to 32.
  std::int32_t capacity = wrap_add(max_characters, 1);
  if (capacity > static_cast<std::int32_t>(kSlotSize)) {
    services.assert_failed(kAssertCapacity);
    capacity = kSlotSize;  // the cursor never leaves the name slot
  }
  set_word_at(memory, entry + kCapacity, word(capacity));
  set_word_at(memory, entry + kFont, font);
  set_word_at(memory, entry + kMinLength, word(min_length));
  write_string(entry + kName, fitted(item::text_upto(memory, kDefaultName, kTextLimit)));
  set_word_at(memory, entry + kCursor, 0);
  // The slots must be cleared before any key is made, since destroy deletes whatever is non-zero
  // in them.
  for (std::uint32_t slot = 0; slot < kKeySlots; ++slot) set_word_at(memory, entry + kKeys + 4 * slot, 0);

  // The keys' style block: the caller's font, left-aligned, a quarter larger
  // when highlighted.
  const std::uint32_t properties = operator_new(kPropertiesSize);
  set_word_at(memory, entry + kKeyProperties, properties);
  if (properties != 0) {
    properties_construct(properties);
    const std::uint32_t key_font = properties + props::kFont;
    if (font != 0) {
      // The style works on a copy of the font's fields, so the alignment change below does not
      // reach the caller's font.
      copy_font_fields(key_font, font);
      const std::int32_t scale = int_at(memory, font + font::kScale);
      set_word_at(memory, key_font + font::kHAlign, 0);
      set_word_at(memory, key_font + font::kScale, word(scale));
      // Integer arithmetic: a scale of 2048 becomes 10240 / 4 = 2560 for the highlighted key.
      set_word_at(memory, properties + props::kLargeScale, word(wrap_mul(scale, 5) / 4));
      set_word_at(memory, properties + props::kNormalScale, word(scale));
    }
  }

  const bool with_extras = (extras & 0xFF) != 0;
  const std::uint32_t grid = operator_new(kGridSize);
  set_word_at(memory, entry + kGrid, grid);
  if (grid != 0) {
    grid_construct(grid, grid_x, grid_y, with_extras ? 9 : 8, 5, with_extras ? 38 : 40, with_extras ? 6 : 8, 1);
  }
  // Matches the grid's 9 by 5 or 8 by 5 cells. With every option on, 26 letters, 10 digits, 5
  // extras, space, delete and end make 44 keys; without the extras there are at most 39.
  const std::int32_t most = with_extras ? 45 : 40;
  std::int32_t count = 0;
  // name_entry_add_key uses both blocks without checking them, so if either is missing the entry
  // is left with no keys.
  const bool keys_possible = properties != 0 && grid != 0;
  const auto add = [&](std::int32_t id, const std::string& text) {
    if (keys_possible) name_entry_add_key(entry, count, most, word(id), text);
  };
  // A letter's id is its character code, which name_entry_handle_input later writes straight into
  // the name.
  for (char letter = 'A'; letter <= 'Z'; ++letter) add(letter, std::string(1, letter));
  if ((digits & 0xFF) != 0) {
    for (char digit = '0'; digit <= '9'; ++digit) add(digit, std::string(1, digit));
  }
  if (with_extras) {
    for (std::uint32_t i = 0; i < 5; ++i) {
      const auto c = static_cast<char>(byte_at(memory, kExtraCharacters + i));
      // The id is sign-extended, so byte 0xE9 becomes -23, and masking with 0xFF on typing
      // restores it. Bytes 0xFD to 0xFF would match the ids of the three special keys and must not
      // be used here.
      add(static_cast<std::int8_t>(c), one_character(c));
    }
  }
  if ((space_key & 0xFF) != 0) add(kSpaceKey, item::text_upto(memory, kSpaceText, kSlotSize));
  add(kDeleteKey, item::text_upto(memory, kDeleteText, kSlotSize));
  add(kEndKey, item::text_upto(memory, kEndText, kSlotSize));

  // The layout runs once, after the last key has joined the grid.
  if (grid != 0) grid_layout(grid);
  // This comes after the capacity, grid and keys are in place, because it places the cursor from
  // the capacity and highlights the end key.
  name_entry_set_name(entry, kDefaultName);
  name_entry_set_prompt(entry, kEmptyText, name_x, wrap_sub(name_y, kPromptRise));
  set_word_at(memory, entry + kBlink, 0);
  // Cleared even when no prompts are wanted, so the three words never hold leftover data.
  for (std::uint32_t i = 0; i < 3; ++i) set_word_at(memory, entry + kPrompts + 4 * i, 0);

  if ((button_prompts & 0xFF) != 0) {
    services.note("font_find", {kPromptFontName}, item::text_upto(memory, kPromptFontName, kNameLimit));
    const std::uint32_t found = services.value("font_find", 0);
    const std::uint32_t prompt_font = entry + kPromptFont;
    copy_font_fields(prompt_font, found);
    set_word_at(memory, prompt_font + font::kHAlign, 0);
    set_word_at(memory, prompt_font + font::kVAlign, 3);  // the baseline
    fonts->set_rgb(prompt_font, 128, 128, 128);
    set_byte_at(memory, prompt_font + font::kShadow, 0);
    set_word_at(memory, prompt_font + font::kSpacing, 0);
    set_word_at(memory, prompt_font + font::kScale, 2048);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::uint32_t prompt = gate::prompt_window(memory, services, kButtonPrompts[i].key, kPromptLabel,
                                                       prompt_font, kButtonPrompts[i].x, kPromptRow);
      set_word_at(memory, entry + kPrompts + 4 * i, prompt);
      windows->window_add(entry, prompt);  // a missing one is reported there
    }
  }
  return entry;
}

// Replaces the name, highlights the end key and moves the cursor to the end of the text. The text
// is read into a string of its own before the slot is written, so the source may overlap the slot.
void MenuToolkit::name_entry_set_name(std::uint32_t entry, std::uint32_t name) {
  auto& memory = bridge.memory;
  if (name == 0) {
    bridge.services.assert_failed(kAssertNoText);
    return;  // nothing to copy
  }
  const std::string text = item::text_upto(memory, name, kTextLimit);
  const std::int32_t capacity = int_at(memory, entry + kCapacity);
  const auto length = static_cast<std::int32_t>(text.size());
  // An overlong name is reported but still stored, cut to 31 characters.
  if (length >= static_cast<std::int32_t>(kSlotSize) || length > capacity) {
    bridge.services.assert_failed(kAssertLongName);
  }
  const std::string kept = fitted(text);
  write_string(entry + kName, kept);
  if (const std::uint32_t grid = word_at(memory, entry + kGrid); grid != 0) grid_highlight(grid, word(kEndKey));
  std::int32_t cursor = static_cast<std::int32_t>(kept.size());
  // The cursor is held on the last cell. With capacity 9, a name of 3 gives cursor 3 and a name of
  // 8 gives 7. With capacity 1 the result is -1, which the next line raises to 0.
  if (cursor >= capacity - 1) cursor = capacity - 2;
  set_word_at(memory, entry + kCursor, word(std::max(cursor, 0)));
}

// A zero text address is reported and leaves the old prompt and its position as they were. A
// prompt of 32 characters or more is reported and cut to 31.
void MenuToolkit::name_entry_set_prompt(std::uint32_t entry, std::uint32_t text, std::int32_t x, std::int32_t y) {
  auto& memory = bridge.memory;
  if (text == 0) {
    bridge.services.assert_failed(kAssertNoText);
    return;
  }
  const std::string prompt = item::text_upto(memory, text, kTextLimit);
  if (prompt.size() >= kSlotSize) bridge.services.assert_failed(kAssertLongPrompt);
  write_string(entry + kPromptText, fitted(prompt));
  set_word_at(memory, entry + kPromptX, word(x));
  set_word_at(memory, entry + kPromptY, word(y));
}

// Deletes the property block, the keys, the grid, the prompt font and last the window part. A
// missing block or grid is reported, and the rest is still released.
void MenuToolkit::name_entry_destroy(std::uint32_t entry) {
  auto& memory = bridge.memory;
  set_word_at(memory, entry + item::kVtable, menu_vtable::kNameEntry);
  if (const std::uint32_t properties = word_at(memory, entry + kKeyProperties); properties == 0) {
    bridge.services.assert_failed(kAssertNoProperties);
  } else {
    vcall_item("virtual_delete", properties, 0, {1});
  }
  for (std::uint32_t slot = 0; slot < kKeySlots; ++slot) {
    if (const std::uint32_t key = word_at(memory, entry + kKeys + 4 * slot); key != 0) {
      vcall_item("virtual_delete", key, 0, {1});
    }
  }
  if (const std::uint32_t grid = word_at(memory, entry + kGrid); grid == 0) {
    bridge.services.assert_failed(kAssertNoGrid);
  } else {
    vcall_list("virtual_delete", grid, 0, {1});
  }
  gate::font_destroy(bridge.services, entry + kPromptFont);
  windows->window_destroy(entry);
}

// Bit 0 of the flags decides whether the memory is freed. The address is returned either way, so
// after a free it must not be read through.
std::uint32_t MenuToolkit::name_entry_delete(std::uint32_t entry, std::uint32_t flags) {
  name_entry_destroy(entry);
  if ((flags & 1) != 0) operator_delete(entry);
  return entry;
}

// Returns the address of the slot inside the entry, not a copy: it changes as the player types and
// is valid only as long as the entry.
std::uint32_t MenuToolkit::name_entry_name(std::uint32_t entry) { return entry + kName; }

void MenuToolkit::name_entry_draw(std::uint32_t entry, std::int32_t x, std::int32_t y) {
  auto& memory = bridge.memory;
  auto& services = bridge.services;
  // The blink is counted in draws, so its speed follows how often the entry is drawn.
  std::int32_t blink = int_at(memory, entry + kBlink) + 1;
  if (blink > kBlinkPeriod) blink = 0;
  set_word_at(memory, entry + kBlink, word(blink));
  const std::uint32_t font = word_at(memory, entry + kFont);
  services.note("font_draw", {font, word_at(memory, entry + kPromptX), word_at(memory, entry + kPromptY)},
                item::drawn_text(memory, entry + kPromptText));

  const std::int32_t capacity = std::min(int_at(memory, entry + kCapacity), static_cast<std::int32_t>(kSlotSize));
  const std::int32_t cells = capacity - 1;
  const std::int32_t cursor = int_at(memory, entry + kCursor);
  const std::int32_t cell_width = int_at(memory, entry + kCellWidth);
  const std::int32_t name_x = int_at(memory, entry + kNameX);
  const std::int32_t name_y = int_at(memory, entry + kNameY);
  // Centres the row of cells on kNameX. With capacity 9 and a pitch of 20 there are 8 cells, from
  // -(7 * 20 / 2) = -70 up to 70.
  std::int32_t offset = -(wrap_mul(capacity - 2, cell_width) / 2);
  for (std::int32_t i = 0; i < cells; ++i) {
    const std::uint32_t cell_x = word(wrap_add(name_x, offset));
    // Bytes past the cursor are not drawn. The cursor's own cell is included, since after
    // name_entry_set_name with a full name it holds the last character.
    if (i <= cursor) {
      const auto c = static_cast<char>(byte_at(memory, entry + kName + static_cast<std::uint32_t>(i)));
      services.note("font_draw", {font, cell_x, word(name_y)}, one_character(c));
    }
    // Cells other than the cursor's always show their mark. Once the name has been typed full, the
    // cursor lies past the last cell and no mark blinks.
    if (blink > kBlinkShown || i != cursor) {
      services.note("font_draw", {font, cell_x, word(wrap_add(name_y, kMarkDrop))}, "-");
    }
    offset = wrap_add(offset, cell_width);
  }
  if (const std::uint32_t grid = word_at(memory, entry + kGrid); grid != 0) grid_draw(grid);
  // The window part is updated from inside draw, so it moves on once per draw and the entry needs
  // no separate update for it.
  windows->window_update(entry);
  windows->window_draw(entry, x, y);
}

// Moves the highlight, then handles confirm and back. Returns 0 to go on, 1 when the name is
// accepted and 2 when the player backs out.
std::uint32_t MenuToolkit::name_entry_handle_input(std::uint32_t entry, std::uint32_t direction) {
  auto& memory = bridge.memory;
  const std::uint32_t grid = word_at(memory, entry + kGrid);
  if (direction < 4) sfx(kSoundMove);
  if (grid != 0) grid_navigate(grid, direction);
  if (grid != 0 && global_byte(memory, kConfirmTrigger) != 0) {
    // The trigger is cleared as soon as it is read, so one press acts on one key.
    set_global_byte(memory, kConfirmTrigger, 0);
    const auto key = static_cast<std::int32_t>(grid_highlighted_id(grid));
    const std::int32_t cursor = int_at(memory, entry + kCursor);
    const std::int32_t capacity = int_at(memory, entry + kCapacity);
    bool refused = false;
    if (key == kEndKey) {
      bool only_spaces = true;
      // Looks at the characters before the cursor, not up to the NUL. The end key is refused for
      // an empty name, one of spaces alone, or one shorter than the minimum.
      for (std::int32_t i = 0; i < std::min(cursor, static_cast<std::int32_t>(kSlotSize)); ++i) {
        if (byte_at(memory, entry + kName + static_cast<std::uint32_t>(i)) != ' ') only_spaces = false;
      }
      refused = cursor <= 0 || only_spaces || cursor < int_at(memory, entry + kMinLength);
    } else if (key == kDeleteKey) {
      refused = cursor == 0;
    } else {
      // Keeps a byte free for the NUL: with capacity 9, the eighth character moves the cursor to 8
      // and the next one is refused.
      refused = cursor >= capacity - 1;
    }
    if (refused) {
      sfx(kSoundRefused);
      // Returns before the back trigger is looked at, so a back press made at the same time stays
      // set for a later call.
      return 0;
    }
    sfx(kSoundTyped);
    const auto typed = static_cast<std::int32_t>(grid_highlighted_id(grid));
    if (typed == kEndKey) {
      bridge.services.note("printf_log", {kEndedLine}, {});
      return 1;  // the name stays as typed
    }
    std::int32_t at = cursor;
    if (typed == kDeleteKey) {
      // Deleting just steps back; the NUL written below then cuts the name at that place.
      if (at > 0) --at;
    } else if (at >= capacity - 1 || at < 0 || at >= static_cast<std::int32_t>(kSlotSize) - 1) {
      bridge.services.assert_failed(kAssertPastEnd);
      at = -1;  // nothing is typed past the name slot
    } else {
      // Typing "C" after "AB" stores it at byte 2 and moves on to 3, where the NUL is then
      // written.
      set_byte_at(memory, entry + kName + static_cast<std::uint32_t>(at), typed == kSpaceKey ? ' ' : typed & 0xFF);
      ++at;
    }
    // One ending serves typing and deleting: it writes the NUL and stores the cursor together, so
    // the two agree. The -1 set after a failed check skips both.
    if (at >= 0 && at < static_cast<std::int32_t>(kSlotSize)) {
      set_byte_at(memory, entry + kName + static_cast<std::uint32_t>(at), 0);
      set_word_at(memory, entry + kCursor, word(at));
    }
  }
  // Reached also after a key was typed or deleted, so one call can change the name and still
  // return 2.
  if (global_byte(memory, kBackTrigger) == 0) return 0;
  sfx(kSoundBack);
  set_global_byte(memory, kBackTrigger, 0);
  return 2;
}

}  // namespace plankrun::runtime::frontend
