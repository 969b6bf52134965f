#pragma once
// The guest tables the key and joystick bindings work on, laid at their
// retail addresses in a whole-address-space arena, and the host's two
// settings seams kept over one settings document:
//
//   0x52EFF0  256 addresses of key names (the names in a pool at 0x700000)
//   0x531138  "KEYBOARD", 0x54B08C "JOYPAD": the section names
//   0x54ACE8  the default play set; 0x54AD94 the play set (14 binding words)
//   0x54AE28  the keyboard bindings table: {key text, play-set word} records
//             in the launcher's action order, ended by a 0 key
//   the ten joystick binding words and their key texts (JUMP .. CAMERA)
//
// A settings read fills the result window with the stored value, or the
// default text, with a terminator only when it fits (16 bytes for JOYPAD,
// 256 for KEYBOARD), as the ini reader fills a fixed buffer.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "shared/ini/ini_file.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing::bindings {

inline constexpr std::uint32_t kPlaySet = 0x54AD94;
inline constexpr std::uint32_t kDefaultPlaySet = 0x54ACE8;
inline constexpr std::uint32_t kKeyboardTable = 0x54AE28;
inline constexpr std::uint32_t kNamePool = 0x700000;  // 64 bytes a key name
inline constexpr std::uint32_t kKeyTexts = 0x710000;

// The action keys in the launcher's order; the first ten have joystick words.
inline constexpr std::array<const char*, 14> kActionKeys = {"JUMP",  "GRIND",  "GRAB",      "KICK",   "SPINLEFT",
                                                            "NOLLIE", "SPINRIGHT", "SWITCH", "PAUSE", "CAMERA",
                                                            "UP",    "DOWN",   "LEFT",      "RIGHT"};
inline constexpr std::array<std::uint32_t, 10> kJoystickWords = {0x54AE04, 0x54AE08, 0x54AE0C, 0x6A6984, 0x54AE10,
                                                                 0x54AE18, 0x54AE14, 0x54AE1C, 0x54AE20, 0x54AE24};
inline constexpr std::array<std::uint32_t, 10> kJoystickKeyTexts = {0x54AED0, 0x531370, 0x54AEC8, 0x54AEC0, 0x54AEB4,
                                                                    0x5330D4, 0x54AEA8, 0x54AEA0, 0x531310, 0x531308};
inline constexpr std::array<std::int32_t, 10> kPadDefaults = {1, 4, 2, 0, 3, 6, 5, 7, -1, -1};
// The key-set slot of each action (JUMP is Cross, slot 1, ...).
inline constexpr std::array<std::uint32_t, 14> kActionSlots = {1, 0, 3, 2, 8, 9, 10, 11, 12, 13, 4, 5, 6, 7};
// The default keys of each action, up to three.
inline constexpr std::array<std::array<std::uint8_t, 3>, 14> kDefaultKeys = {{{0x2D, 0x39, 0},
                                                                             {0x2E, 0, 0},
                                                                             {0x2F, 0, 0},
                                                                             {0x30, 0, 0},
                                                                             {0x10, 0, 0},
                                                                             {0x11, 0, 0},
                                                                             {0x12, 0, 0},
                                                                             {0x13, 0, 0},
                                                                             {0x1C, 0, 0},
                                                                             {0x14, 0, 0},
                                                                             {0xC8, 0, 0},
                                                                             {0xD0, 0, 0},
                                                                             {0xCB, 0, 0},
                                                                             {0xCD, 0, 0}}};

// "NONE" for code 0, letters and arrows for their usual codes, "Ä" (UTF-8)
// for 0x1A, "KEYxx" for every other code.
inline std::string key_name(unsigned code) {
  switch (code) {
    case 0: return "NONE";
    case 0x10: return "Q";
    case 0x11: return "W";
    case 0x12: return "E";
    case 0x13: return "R";
    case 0x14: return "T";
    case 0x1A: return "\xC3\x84";  // a letter outside A..Z
    case 0x1C: return "RETURN";
    case 0x1E: return "A";
    case 0x2D: return "X";
    case 0x2E: return "C";
    case 0x2F: return "V";
    case 0x30: return "B";
    case 0x39: return "SPACE";
    case 0xC8: return "UP";
    case 0xD0: return "DOWN";
    case 0xCB: return "LEFT";
    case 0xCD: return "RIGHT";
    default: {
      char text[16];
      std::snprintf(text, sizeof text, "KEY%02X", code);
      return text;
    }
  }
}

inline std::uint32_t word_of(const std::array<std::uint8_t, 3>& keys) {
  return keys[0] | keys[1] << 8 | keys[2] << 16;
}

inline std::string text_at(const MathArena& a, std::uint32_t address) {
  const std::string bytes = a.bytes(address, 512);
  return bytes.substr(0, bytes.find('\0'));
}

// Lays the tables; the joystick words and the play set hold `image_word`, as
// an image holds them before the first reset.
inline void lay_tables(MathArena& a, std::uint32_t image_word = 99) {
  a.put_text(0x531138, "KEYBOARD");
  a.put_text(0x54B08C, "JOYPAD");
  for (std::uint32_t c = 0; c < 256; ++c) {
    a.put_text(kNamePool + 64 * c, key_name(c));
    a.put(0x52EFF0 + 4 * c, kNamePool + 64 * c);
  }
  for (std::size_t q = 0; q < kJoystickWords.size(); ++q) {
    a.put_text(kJoystickKeyTexts[q], kActionKeys[q]);
    a.put(kJoystickWords[q], image_word);
  }
  for (std::uint32_t action = 0; action < kActionKeys.size(); ++action) {
    const std::uint32_t key_text = kKeyTexts + 16 * action;
    a.put_text(key_text, kActionKeys[action]);
    a.put(kKeyboardTable + 8 * action, key_text);
    a.put(kKeyboardTable + 8 * action + 4, kPlaySet + 4 * kActionSlots[action]);
    a.put(kDefaultPlaySet + 4 * kActionSlots[action], word_of(kDefaultKeys[action]));
    a.put(kPlaySet + 4 * kActionSlots[action], image_word);
  }
  a.put(kKeyboardTable + 8 * 14, 0u);
}

// Answers the host's settings seams from `ini`; each save counts in `saves`.
inline void answer_settings(MathArena& a, bowlside2::IniFile& ini, int& saves) {
  a.host.during = [&a, &ini, &saves](const SeenCall& call) {
    if (call.name == "engine_004f6ca0") {
      const std::string section = text_at(a, call.args.at(0));
      const auto stored = ini.get(section, text_at(a, call.args.at(1)));
      const std::string value = stored ? *stored : text_at(a, call.args.at(2));
      const std::size_t size = section == "JOYPAD" ? 16 : 256;
      const std::string bytes = value.size() < size ? value + '\0' : value.substr(0, size);
      for (std::size_t i = 0; i < bytes.size(); ++i) a.put<char>(call.args.at(3) + static_cast<std::uint32_t>(i), bytes[i]);
    } else if (call.name == "engine_004f6cd0") {
      ini.set(text_at(a, call.args.at(0)), text_at(a, call.args.at(1)), text_at(a, call.args.at(2)));
      ++saves;
    }
  };
}

}  // namespace plankrun::testing::bindings
