/*
 * Checks the switch between control modes and the calls that start and stop the pad motors.
 * Setting a mode stores it, points the binding slots at that mode's set of words and makes the
 * cursor calls, and build_action_mask later reads keys through those slots. The motor tests
 * compare the recorded host calls and the bytes of the pad record. Recorded calls pile up within a
 * test, so they are cleared wherever a step needs its own list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/pcplatform/pad_fixture.h"

namespace plankrun::testing {
namespace {

using ControlMode = PadFixture;
using Words = std::vector<std::uint32_t>;

// Slot pointers are four bytes apart, so slot 13 is at offset 52. Mode 1 skips a word between
// slots 1 and 2 (0x54AD24 to 0x54AD2C); from slot 2 on the words are adjacent: 0x54AD2C + 11 * 4 =
// 0x54AD58.
TEST_F(ControlMode, EachModePointsTheSlotsAtItsSetAndHandlesTheCursors) {
  struct Case {
    std::uint32_t mode;
    std::uint32_t slot0, slot1, slot2, slot13;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {1, 0x54AD20, 0x54AD24, 0x54AD2C, 0x54AD58, {"engine_004e4cf0", "engine_004dbd90"}},
      {2, 0x54AD5C, 0x54AD60, 0x54AD64, 0x54AD90, {"engine_004dbd90"}},
      {0, 0x54AD94, 0x54AD98, 0x54AD9C, 0x54ADC8, {"engine_004dbe60"}},
      {3, 0x54AD94, 0x54AD98, 0x54AD9C, 0x54ADC8, {"engine_004dbe60"}},
  };
  for (const Case& c : cases) {
    a.host.seen.clear();
    pads.set_control_mode(c.mode);
    EXPECT_EQ(a.get<std::uint32_t>(kControlMode), c.mode);
    EXPECT_EQ(a.get<std::uint32_t>(kSlotPointers), c.slot0) << c.mode;
    EXPECT_EQ(a.get<std::uint32_t>(kSlotPointers + 4), c.slot1) << c.mode;
    EXPECT_EQ(a.get<std::uint32_t>(kSlotPointers + 8), c.slot2) << c.mode;
    EXPECT_EQ(a.get<std::uint32_t>(kSlotPointers + 52), c.slot13) << c.mode;
    EXPECT_EQ(call_names(), c.calls) << c.mode;
  }
  // Mode 3 keeps the play set but builds the word as in the menus.
  bind(1, 0x2D);
  press(0x2D);
  press(0x1C);
  a.host.seen.clear();
  pads.build_action_mask();
  EXPECT_EQ(action(0), 0x0040);
}

TEST_F(ControlMode, ActuatorsReachTheHostUnlessBlocked) {
  pads.actuator_on(1, 30, 0, 200);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004e4c40", "engine_004e8b20"}));
  EXPECT_EQ(calls("engine_004e4c40")[0].args, (Words{1, 30, 0, 200})) << "pad, time, motor, level";
  EXPECT_EQ(calls("engine_004e8b20")[0].args, (Words{16}));

  a.host.seen.clear();
  a.put(0x56A89Cu, 1u);
  pads.actuator_on(0, 30, 1, 200);
  EXPECT_TRUE(a.host.seen.empty()) << "the motor block word stops everything";

  a.host.seen.clear();
  // Pad 2 and motor 2 are both out of range, which gives one report each.
  pads.actuator_on(2, 30, 2, 200);
  EXPECT_EQ(calls("assert").size(), 2u) << "assertions are reports only";
}

// Motor 1 owns the byte at 340 + 1 and the 16-bit word at 344 + 2 * 1. Both motors' fields are
// filled first, so that clearing the neighbour's would be noticed.
TEST_F(ControlMode, ActuatorOffZeroesOnlyThePadRecord) {
  constexpr std::uint32_t kPad1 = 0x56B164;
  a.put(kPad1 + 340, 0xFFFFu);
  a.put(kPad1 + 344, 0xFFFFFFFFu);
  pads.actuator_off(1, 1);
  EXPECT_EQ(a.get<std::uint8_t>(kPad1 + 340), 0xFF);
  EXPECT_EQ(a.get<std::uint8_t>(kPad1 + 341), 0);
  EXPECT_EQ(a.get<std::uint16_t>(kPad1 + 344), 0xFFFF);
  EXPECT_EQ(a.get<std::uint16_t>(kPad1 + 346), 0);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004e4ce0"})) << "the rumble itself runs on";

  // Past the table: the assertions, and no write beyond the Pad records.
  a.put(0x56B2D0u, 0x12345678u);
  a.put(0x56B2D0u + 0x2C, 0x12345678u);
  pads.actuator_off(2, 0);
  pads.actuator_off(1, 5);
  EXPECT_EQ(a.get<std::uint32_t>(0x56B2D0), 0x12345678u);
  EXPECT_EQ(calls("assert").size(), 2u);
}

}  // namespace
}  // namespace plankrun::testing
