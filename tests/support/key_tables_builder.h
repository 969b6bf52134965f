#pragma once
// Builds the retail key tables at the guest addresses where the targeted
// retail build keeps them, as blocks for a static image or a PE file:
//
//   0x52EFF0  256 u32 addresses of the key names (NUL-terminated texts)
//   0x54AE04  the default pad buttons of JUMP, GRIND, GRAB, SPINLEFT,
//             SPINRIGHT, NOLLIE, SWITCH, PAUSE and CAMERA (signed u32 each)
//   0x54AE28  the keyboard bindings table: 8-byte records {address of the
//             action's setting key, address of its three default key codes},
//             ended by a record whose first word is 0
//   0x6A6984  the default pad button of KICK
//
// The texts and key arrays lie in a pool from 0x530000.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/static_image_builder.h"

namespace plankrun::testing {

struct KeyTablesFixture {
  std::array<std::string, 256> names;  // by key code; code 0 is the empty slot's placeholder
  // The keyboard bindings table in its order: setting key and default keys.
  std::vector<std::pair<std::string, std::array<std::uint8_t, 3>>> keyboard;
  // Default pad buttons of JUMP, GRIND, GRAB, KICK, SPINLEFT, NOLLIE,
  // SPINRIGHT, SWITCH, PAUSE, CAMERA, in that order.
  std::array<std::int32_t, 10> pad{};
};

// A complete set: "NONE" for code 0, letters, digits and arrows for their
// usual codes, "PAD7"/"PAD8"/"PAD2" for keypad codes, "Kxx" (hexadecimal)
// for every other code; the 14 actions listed arrows first; PAUSE and
// CAMERA without a pad default (-1).
KeyTablesFixture standard_key_tables();

std::vector<ImageBlock> key_table_blocks(const KeyTablesFixture& fixture);

}  // namespace plankrun::testing
