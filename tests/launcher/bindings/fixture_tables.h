#pragma once
// Retail key tables for the binding tests, read through the real reader from
// a synthetic static image.

#include <gtest/gtest.h>

#include <string>

#include "launcher/core/retail_tables.h"
#include "tests/support/byte_fields.h"
#include "tests/support/key_tables_builder.h"

namespace bowlside2::test {

inline RetailTables tables_from(const plankrun::testing::KeyTablesFixture& fixture) {
  const std::string image = plankrun::testing::build_static_image(plankrun::testing::key_table_blocks(fixture));
  std::string message;
  const auto tables = read_retail_tables(plankrun::testing::to_bytes(image), message);
  EXPECT_TRUE(tables) << message;
  return tables.value_or(RetailTables{});
}

// The standard fixture: read order UP, DOWN, LEFT, RIGHT, JUMP, GRIND, GRAB,
// KICK, SPINLEFT, SPINRIGHT, NOLLIE, SWITCH, PAUSE, CAMERA; defaults
// JUMP (A, SPACE), PAUSE (ESCAPE, RETURN), UP (UPARROW, PAD8), DOWN
// (DOWNARROW, PAD2), one letter for each other action, one arrow each for
// LEFT and RIGHT.
inline RetailTables standard_tables() { return tables_from(plankrun::testing::standard_key_tables()); }

// Key codes of the standard fixture's names.
namespace key {
inline constexpr std::uint8_t kEscape = 0x01, k1 = 0x02, kQ = 0x10, kW = 0x11, kE = 0x12, kR = 0x13, kT = 0x14,
                              kY = 0x15, kU = 0x16, kI = 0x17, kO = 0x18, kP = 0x19, kReturn = 0x1C, kA = 0x1E,
                              kS = 0x1F, kD = 0x20, kF = 0x21, kG = 0x22, kH = 0x23, kJ = 0x24, kK = 0x25,
                              kL = 0x26, kZ = 0x2C, kX = 0x2D, kC = 0x2E, kV = 0x2F, kB = 0x30, kN = 0x31,
                              kM = 0x32, kSpace = 0x39, kPad7 = 0x47, kPad8 = 0x48, kPad2 = 0x50, kK54 = 0x54,
                              kK55 = 0x55, kUp = 0xC8, kLeft = 0xCB, kRight = 0xCD, kDown = 0xD0;
}  // namespace key

}  // namespace bowlside2::test
