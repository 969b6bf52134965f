#pragma once
// Builds the retail key tables at the guest addresses where the targeted
// retail build keeps them, as blocks for a static image or a PE file:
//
//   0x52EFF0  256 u32 addresses of the key names (NUL-terminated texts)
//   0x54ACE8  the default play set: one binding word a key-set slot (its
//             key codes, ended by the first 0 byte), fourteen slots
//   0x54AD94  the play set, as the image holds it: the same words
//   0x54AE04  the default pad buttons of JUMP, GRIND, GRAB, SPINLEFT,
//             SPINRIGHT, NOLLIE, SWITCH, PAUSE and CAMERA (signed u32 each)
//   0x54AE28  the keyboard bindings table: 8-byte records {address of the
//             action's setting key, address of its play-set word}, ended by
//             a record whose first word is 0
//   0x6A6984  the default pad button of KICK
//
// The texts lie in a pool from 0x530000.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/static_image_builder.h"

namespace plankrun::testing {

// A record of the keyboard bindings table: the action's setting key, the
// key-set slot of its play-set word, and that word's default keys.
struct KeyboardRecord {
  std::string key;
  std::uint32_t slot = 0;  // 0..13
  std::array<std::uint8_t, 3> keys{};
};

struct KeyTablesFixture {
  std::array<std::string, 256> names;  // by key code; code 0 is the empty slot's placeholder
  // The keyboard bindings table in its order.
  std::vector<KeyboardRecord> keyboard;
  // Default pad buttons of JUMP, GRIND, GRAB, KICK, SPINLEFT, NOLLIE,
  // SPINRIGHT, SWITCH, PAUSE, CAMERA, in that order.
  std::array<std::int32_t, 10> pad{};
};

// A complete set: "NONE" for code 0, letters, digits and arrows for their
// usual codes, "PAD7"/"PAD8"/"PAD2" for keypad codes, "Kxx" (hexadecimal)
// for every other code; the 14 actions listed arrows first, each at its
// slot of the game's key sets (GRIND 0, JUMP 1, KICK 2, GRAB 3, the arrows
// 4..7, SPINLEFT, NOLLIE, SPINRIGHT, SWITCH, PAUSE, CAMERA 8..13); PAUSE and
// CAMERA without a pad default (-1).
KeyTablesFixture standard_key_tables();

std::vector<ImageBlock> key_table_blocks(const KeyTablesFixture& fixture);

}  // namespace plankrun::testing
