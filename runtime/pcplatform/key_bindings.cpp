// The key and joystick bindings of the settings file's KEYBOARD and JOYPAD
// sections: reset to the defaults, save, and the load with its checks, where
// any refused value restores every default and rewrites both sections.

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/pcplatform/crt_strtok.h"
#include "runtime/pcplatform/pad_globals.h"
#include "runtime/pcplatform/pad_input.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace pads;

// A joystick binding word, its JOYPAD key text and its default button.
struct JoystickEntry {
  std::uint32_t word;
  std::uint32_t key;
  std::int32_t fallback;
};
constexpr JoystickEntry kJoystickEntries[] = {
    {0x54AE04, 0x54AED0, 1},  {0x54AE08, 0x531370, 4},  {0x54AE0C, 0x54AEC8, 2}, {0x6A6984, 0x54AEC0, 0},
    {0x54AE10, 0x54AEB4, 3},  {0x54AE18, 0x5330D4, 6},  {0x54AE14, 0x54AEA8, 5}, {0x54AE1C, 0x54AEA0, 7},
    {0x54AE20, 0x531310, -1}, {0x54AE24, 0x531308, -1},
};
constexpr std::int32_t kLowestButton = -1;
constexpr std::int32_t kHighestButton = 32;

// The keyboard bindings table: {key text, binding word} records ended by a 0 key.
constexpr std::uint32_t kKeyboardTable = 0x54AE28;
constexpr std::uint32_t kKeyboardRecordSize = 8;
constexpr std::uint64_t kKeyboardRecordLimit = 256;

constexpr std::uint32_t kKeyboardSection = 0x531138;
constexpr std::uint32_t kJoypadSection = 0x54B08C;
constexpr std::uint32_t kLoadLogLine = 0x54B094;
constexpr std::uint32_t kJoypadAnswerSize = 16;
constexpr std::uint32_t kKeyboardAnswerSize = 256;
constexpr std::uint64_t kKeyNameLimit = 64;
constexpr std::uint32_t kChordKeys = 3;
constexpr std::uint32_t kBindingBytes = 4;

struct KeyboardRecord {
  std::uint32_t key;
  std::uint32_t binding;
};

std::vector<KeyboardRecord> keyboard_records(const RetailMemory& memory, std::string_view function) {
  std::vector<KeyboardRecord> records;
  BoundedLoop loop(function, "the keyboard bindings table", kKeyboardRecordLimit);
  for (std::uint32_t at = kKeyboardTable; word(memory, at) != 0; at += kKeyboardRecordSize) {
    loop.step();
    records.push_back({word(memory, at), word(memory, at + 4)});
  }
  return records;
}

// The text in a settings result window: up to its first NUL, or nothing when
// the window holds none.
std::optional<std::string> window_text(const RetailMemory& memory, std::uint32_t address, std::uint32_t size) {
  const std::vector<std::uint8_t> window = memory.bytes(address, size);
  const auto end = std::find(window.begin(), window.end(), 0);
  if (end == window.end()) return std::nullopt;
  return std::string(window.begin(), end);
}

bool is_space(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// The number a JOYPAD text starts with: blanks, one optional sign, digits
// (32-bit wrap); nothing when no digit follows.
std::optional<std::int32_t> joypad_number(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
  }
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

// Names compare with A..Z folded to a..z and nothing else folded.
bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string PadInput::key_name_text(std::uint32_t code) const {
  return bridge.memory.cstring(word(bridge.memory, kKeyNames + 4 * code), kKeyNameLimit);
}

bool PadInput::chord_text_into(std::uint32_t address, std::string& out) const {
  std::uint32_t codes[kBindingBytes];
  for (std::uint32_t i = 0; i < kBindingBytes; ++i) codes[i] = byte(bridge.memory, address + i);
  std::uint32_t count = 1;
  while (count < kBindingBytes && codes[count] != 0) ++count;
  if (count == kBindingBytes) return false;  // four nonzero bytes have no text form
  std::string text = key_name_text(codes[0]);
  for (std::uint32_t i = 1; i < count; ++i) text += "," + key_name_text(codes[i]);
  out = std::move(text);
  return true;
}

// 0x4E3E80 PCInput_ResetBindings
void PadInput::reset_bindings() {
  for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
    set_word(bridge.memory, kPlaySet + 4 * slot, word(bridge.memory, kDefaultPlaySet + 4 * slot));
  }
  for (const JoystickEntry& entry : kJoystickEntries) {
    set_word(bridge.memory, entry.word, static_cast<std::uint32_t>(entry.fallback));
  }
}

// 0x4E5460 PCInput_SaveBindings
void PadInput::save_bindings() {
  auto& memory = bridge.memory;
  for (const JoystickEntry& entry : kJoystickEntries) {
    bridge.set_string(kScratchText, std::to_string(int_word(memory, entry.word)));
    bridge.save_setting(kJoypadSection, entry.key, kScratchText);
  }
  for (const KeyboardRecord& record : keyboard_records(memory, "PCInput_SaveBindings")) {
    std::string text;
    // A word without a text form keeps its key as the file has it.
    if (!chord_text_into(record.binding, text)) continue;
    bridge.set_string(kScratchText, text);
    bridge.save_setting(kKeyboardSection, record.key, kScratchText);
  }
}

void PadInput::fail_bindings() {
  reset_bindings();
  save_bindings();
}

// Parses the JOYPAD section into the joystick binding words; false when the
// values were refused (the defaults are then back in force and in the file).
bool PadInput::load_joypad() {
  auto& memory = bridge.memory;
  std::array<std::string, std::size(kJoystickEntries)> texts;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const JoystickEntry& entry = kJoystickEntries[i];
    const std::string current = std::to_string(int_word(memory, entry.word));
    bridge.set_string(kScratchText, current);
    bridge.load_setting(kJoypadSection, entry.key, kScratchText, kScratchAnswer, kJoypadAnswerSize);
    // A value that fills the window without a terminator counts as absent.
    texts[i] = window_text(memory, kScratchAnswer, kJoypadAnswerSize).value_or(current);
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (const auto number = joypad_number(texts[i])) {
      set_word(memory, kJoystickEntries[i].word, static_cast<std::uint32_t>(*number));
    }
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::int32_t stored = int_word(memory, kJoystickEntries[i].word);
    bool refused = stored < kLowestButton || stored > kHighestButton;
    const std::int32_t number = joypad_number(texts[i]).value_or(0);
    for (std::size_t j = 0; j < i && !refused; ++j) {
      refused = number != -1 && joypad_number(texts[j]).value_or(0) == number;
    }
    if (refused) {
      fail_bindings();
      return false;
    }
  }
  return true;
}

// Reads the KEYBOARD section into the play set's binding words.
void PadInput::load_keyboard() {
  auto& memory = bridge.memory;
  const std::vector<KeyboardRecord> records = keyboard_records(memory, "PCInput_LoadBindings");
  // An empty table ends the load before any key name is read.
  if (records.empty()) return;
  const std::string empty_name = key_name_text(0);
  for (std::size_t index = 0; index < records.size(); ++index) {
    const KeyboardRecord& record = records[index];
    std::string tokens[kChordKeys] = {empty_name, empty_name, empty_name};
    std::string current;
    if (chord_text_into(record.binding, current)) bridge.set_string(kScratchText, current);
    bridge.load_setting(kKeyboardSection, record.key, kScratchText, kScratchAnswer, kKeyboardAnswerSize);
    // A value that fills the whole window has no end: it counts as absent, so
    // no token replaces the key codes.
    crt::Strtok split(window_text(memory, kScratchAnswer, kKeyboardAnswerSize).value_or(""), ",");
    for (std::string& token : tokens) {
      if (!split.next(token)) break;
    }
    set_byte(memory, record.binding + 3, 0);

    for (std::uint32_t i = 0; i < kChordKeys; ++i) {
      const std::string& token = tokens[i];
      if (token == empty_name) continue;
      bool conflict = false;
      for (std::size_t other = 0; other < records.size(); ++other) {
        if (other == index) continue;
        for (std::uint32_t j = 0; j < kBindingBytes && !conflict; ++j) {
          conflict = j != i && same_name(key_name_text(byte(memory, records[other].binding + j)), token);
        }
      }
      std::optional<std::uint32_t> code;
      for (std::uint32_t c = 0; c < kKeyCodes && !code; ++c) {
        if (same_name(key_name_text(c), token)) code = c;
      }
      if (!code) return fail_bindings();
      set_byte(memory, record.binding + i, *code);
      if (conflict) return fail_bindings();
    }
  }
}

// 0x4E4D10 PCInput_LoadBindings
void PadInput::load_bindings() {
  bridge.log_line(kLoadLogLine);
  if (!load_joypad()) return;
  load_keyboard();
}

}  // namespace plankrun::runtime::pcplatform
