// Text edit fields: a menu row whose second column shows a guest text buffer
// that the player types into from the PC keyboard while the row is
// highlighted, one character per key press, with a blinking cursor.

#include <algorithm>
#include <cstdint>
#include <string>

#include "runtime/bridge/faults.h"
#include "runtime/pcplatform/menu_mouse_globals.h"
#include "runtime/pcplatform/net_game.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace menumouse;

constexpr std::uint32_t kRowConstruct = 0x46FC50;  // MenuRow_Construct
constexpr std::uint32_t kRowDestroy = 0x46FE80;    // MenuRow_Destroy
constexpr std::uint32_t kClassDelete = 0x466BB0;   // CClass_OpDelete
constexpr std::uint32_t kFirstKeyDown = 0x4E41D0;  // PCInput_FirstKeyDown
constexpr std::uint32_t kKeyChar = 0x4E4230;       // PCInput_KeyChar
constexpr std::uint32_t kSetColumnSlot = 9;        // the menu row's set-column slot

// The text edit record (308 bytes).
constexpr std::uint32_t kTextEditVtable = 0x519994;
constexpr std::uint32_t kHighlighted = 14;  // byte
constexpr std::uint32_t kRowStyle = 80;
constexpr std::uint32_t kEditColumnOffset = 216;
constexpr std::uint32_t kBuffer = 256;
constexpr std::uint32_t kDisplayText = 260;  // 40 bytes
constexpr std::uint32_t kLimit = 300;
constexpr std::uint32_t kNoSpaces = 304;    // byte
constexpr std::uint32_t kDigitsOnly = 305;  // byte
constexpr std::int32_t kFirstLimit = 16;
constexpr std::int32_t kMostCharacters = 30;
constexpr std::uint32_t kFirstColumnOffset = 100;
constexpr std::uint32_t kEditColumn = 1;
constexpr std::uint32_t kTextReadLimit = 1024;

// Keys and characters.
constexpr std::uint32_t kLeftArrowKey = 203;
constexpr std::uint32_t kUpArrowKey = 200;
constexpr std::uint32_t kDownArrowKey = 208;
constexpr std::int32_t kBackspace = 8;
constexpr std::uint32_t kBlinkBit = 0x10;

// Retail texts: the cursor and the empty text.
constexpr std::uint32_t kCursorText = 0x52C740;
constexpr std::uint32_t kEmptyText = 0x5252F0;

// The C runtime's character classes in the C locale.
constexpr std::uint32_t kClassTable = 0x55DAC8;  // the address of one u16 entry per code
constexpr std::uint32_t kMaxCharSize = 0x55DCD4;
constexpr std::uint32_t kLetterOrDigit = 0x107;
constexpr std::uint32_t kSpaceClass = 8;
constexpr std::uint32_t kDigitClass = 4;

}  // namespace

std::uint32_t NetGame::ctype_flags(std::int32_t character, std::uint32_t mask, bool wide) {
  const auto& memory = bridge.memory;
  if (int_word(memory, kMaxCharSize) >= 2) {
    throw ServiceFault(
        "a character set of more than one byte: the C runtime's _isctype is not used in the C locale the game "
        "runs in");
  }
  const std::uint32_t entry =
      half(memory, word(memory, kClassTable) + 2 * static_cast<std::uint32_t>(character));
  return (wide ? entry : entry & 0xFF) & mask;
}

// 0x4DC100 TextEdit_Construct
std::uint32_t NetGame::edit_construct(std::uint32_t field, std::uint32_t id, std::uint32_t text, std::uint32_t style,
                                      std::uint32_t columns) {
  auto& memory = bridge.memory;
  bridge.thiscall(kRowConstruct, field, {id, text, style, columns, 0, 0});
  set_word(memory, field, kTextEditVtable);
  set_word(memory, field + kBuffer, 0);
  set_word(memory, field + kLimit, static_cast<std::uint32_t>(kFirstLimit));
  set_word(memory, field + kEditColumnOffset, kFirstColumnOffset);
  set_byte(memory, field + kNoSpaces, 0);
  set_byte(memory, field + kDigitsOnly, 0);
  return field;
}

// 0x4DC370 TextEdit_SetBuffer
std::uint32_t NetGame::edit_set_buffer(std::uint32_t field, std::uint32_t buffer, std::uint32_t limit,
                                       std::uint32_t column_offset) {
  auto& memory = bridge.memory;
  set_word(memory, field + kBuffer, buffer);
  set_word(memory, field + kLimit, limit);
  set_word(memory, field + kEditColumnOffset, column_offset);
  return 0;
}

// 0x4DC190 TextEdit_Update
std::uint32_t NetGame::text_edit_update(std::uint32_t field) {
  auto& memory = bridge.memory;
  const std::uint32_t buffer = word(memory, field + kBuffer);
  if (buffer == 0) return 0;
  if (int_word(memory, field + kLimit) > kMostCharacters) {
    set_word(memory, field + kLimit, static_cast<std::uint32_t>(kMostCharacters));
  }
  const std::int32_t limit = int_word(memory, field + kLimit);
  const auto at = [buffer](std::int32_t offset) { return buffer + static_cast<std::uint32_t>(offset); };

  const auto length = static_cast<std::int32_t>(text_up_to(memory, buffer, kTextReadLimit).size());
  std::int32_t end = length;
  if (limit < length) {
    set_byte(memory, at(limit), 0);
    end = limit;
  }

  const bool highlighted = byte(memory, field + kHighlighted) != 0;
  std::uint32_t key = 0;
  if (highlighted) {
    key = bridge.engine_value(kFirstKeyDown, {0});
    // A key acts only in the update in which it becomes the first key down.
    if (key != 0 && key != word(memory, kLastKey)) {
      const auto c = static_cast<std::int32_t>(bridge.engine_value(kKeyChar, {key}));
      if (key == kLeftArrowKey || c == kBackspace) {
        set_byte(memory, at(std::max(wrap_sub(end, 1), 0)), 0);
      } else if (c != 0) {
        bool accepted = ctype_flags(c, kLetterOrDigit, true) != 0 || c == '.' || c == ' ';
        if (accepted && byte(memory, field + kNoSpaces) != 0) accepted = ctype_flags(c, kSpaceClass, false) == 0;
        if (accepted && byte(memory, field + kDigitsOnly) != 0) {
          accepted = c == '.' || ctype_flags(c, kDigitClass, false) != 0;
        }
        if (accepted) {
          // At the limit the terminator overwrites the new character at once.
          set_byte(memory, at(end), static_cast<std::uint32_t>(c));
          end = std::min(wrap_add(end, 1), limit);
          set_byte(memory, at(end), 0);
        }
      }
    }
    set_word(memory, kLastKey, key);
  }
  set_byte(memory, at(limit), 0);

  const std::string text = text_up_to(memory, buffer, kTextReadLimit);
  const bool cursor = highlighted && (byte(memory, kFrameTick) & kBlinkBit) == 0 && key != kUpArrowKey &&
                      key != kDownArrowKey;
  const std::uint32_t display = field + kDisplayText;
  bridge.set_string(display, text);
  bridge.set_string(display + static_cast<std::uint32_t>(text.size()),
                    text_up_to(memory, cursor ? kCursorText : kEmptyText, kTextReadLimit));
  bridge.virtual_call(field, kSetColumnSlot,
                      {display, kEditColumn, word(memory, field + kEditColumnOffset), word(memory, field + kRowStyle)});
  return 0;
}

// 0x4DC180 TextEdit_Destruct
std::uint32_t NetGame::edit_destruct(std::uint32_t field) {
  // The text edit's table goes back before the row's own destruction.
  set_word(bridge.memory, field, kTextEditVtable);
  bridge.thiscall(kRowDestroy, field);
  return 0;
}

// 0x4DC160 TextEdit_DeletingDestructor
std::uint32_t NetGame::edit_delete(std::uint32_t field, std::uint32_t flags) {
  edit_destruct(field);
  if ((flags & 1) != 0) bridge.engine(kClassDelete, {field});
  return field;
}

}  // namespace plankrun::runtime::pcplatform
