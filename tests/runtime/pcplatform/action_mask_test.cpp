/*
 * Checks how keys, joystick, mouse and queued buttons become the 16-bit action word of a player.
 * Each test writes input state into the arena's memory, polls with build_action_mask and reads the
 * word back through action. Bindings, held keys, the Escape latch and the pending count last from
 * one poll to the next within a test, so the order of the polls matters. The last test covers the
 * small key, joystick and mouse button queries.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/runtime/pcplatform/pad_fixture.h"

namespace plankrun::testing {
namespace {

// These are addresses in the arena's memory, not values. kJoystickButtons is the first of a row of
// 32-bit words, one for each button, so button 31 lies at 4 * 31 bytes from it.
constexpr std::uint32_t kJoystickPresent = 0x6A43D4;
constexpr std::uint32_t kJoystickX = 0x6A42EC;
constexpr std::uint32_t kJoystickY = 0x6A42F0;
constexpr std::uint32_t kJoystickButtons = 0x6A4354;
constexpr std::uint32_t kButtonsSwitch = 0x54ACE0;
constexpr std::uint32_t kKickBinding = 0x6A6984;  // Square
constexpr std::uint32_t kPendingButtons = 0x6A696C;
constexpr std::uint32_t kPendingCount = 0x6A6970;
constexpr std::uint32_t kEscapeLatch = 0x6A6988;
constexpr std::uint32_t kPaused = 0x561C04;
constexpr std::uint32_t kActivePlayer = 0x56A888;
constexpr std::uint32_t kMouseEnabled = 0x6A1400;

using ActionMask = PadFixture;

// A binding packs key codes from its lowest byte up, and a zero byte ends the list. 0x00C80011
// reads as 0x11, then 0, so 0xC8 is not reached. With X and W held the word is 0x0040 | 0x1000 =
// 0x1040.
TEST_F(ActionMask, KeySlotsSetTheirBitsAndAZeroFirstByteIsNeverHeld) {
  bind(1, 0x2D);         // Cross on X
  bind(4, 0x00C8'0011);  // Up on W, a byte after the zero is never read
  bind(6, 0x00CB'0000);  // Left: empty list
  press(0x2D);
  press(0xCB);
  pads.build_action_mask();
  EXPECT_EQ(action(0), 0x0040);
  press(0x11);
  pads.build_action_mask();
  EXPECT_EQ(action(0), 0x1040);
  EXPECT_EQ(action(1), 0);
}

// An axis counts only beyond 500 in either direction: 500 and -500 give nothing, 501 and -501 each
// set one direction bit.
TEST_F(ActionMask, JoystickAxesAndBoundButtons) {
  a.put<std::uint8_t>(kJoystickPresent, 1);
  a.put(kButtonsSwitch, 1u);
  struct Case {
    std::int32_t x, y;
    std::uint16_t bits;
  };
  for (const Case c : {Case{500, -500, 0}, Case{501, 0, 0x2000}, Case{-501, 0, 0x8000}, Case{0, 501, 0x4000},
                       Case{0, -501, 0x1000}}) {
    a.put(kJoystickX, c.x);
    a.put(kJoystickY, c.y);
    pads.build_action_mask();
    EXPECT_EQ(action(0), c.bits) << c.x << "," << c.y;
  }
  a.put(kJoystickX, 0);
  a.put(kJoystickY, 0);
  // KICK at -1 never sets Square; at 0 it follows button 0; 32 names no button word.
  for (const std::uint32_t word : {0x54AE04u, 0x54AE08u, 0x54AE0Cu, 0x54AE10u, 0x54AE14u, 0x54AE18u, 0x54AE1Cu,
                                   0x54AE20u, 0x54AE24u}) {
    // Unbinds the other button words, so that holding button 0 can show up only through the kick
    // binding.
    a.put(word, -1);
  }
  a.put(kJoystickButtons, 1u);
  for (const auto& [binding, bits] : {std::pair{-1, 0}, {0, 0x0080}, {32, 0}}) {
    a.put(kKickBinding, binding);
    pads.build_action_mask();
    EXPECT_EQ(action(0), bits) << binding;
  }
  // Button 0 is bound and still held here, so the missing 0x0080 shows that the switch was obeyed.
  a.put(kKickBinding, 0);
  a.put(kButtonsSwitch, 0u);
  a.put(kJoystickX, 501);
  pads.build_action_mask();
  EXPECT_EQ(action(0), 0x2000) << "buttons switched off, the axes still count";
}

// X and Escape stay down from the second poll to the last. The mute therefore depends on the latch
// and not on Escape alone: once the latch is clear, X gives 0x0040 although Escape is still held.
TEST_F(ActionMask, EscapeLatchWhilePaused) {
  bind(1, 0x2D);
  a.put(kPaused, 1u);
  pads.build_action_mask();  // nothing held: the latch is set
  EXPECT_EQ(a.get<std::uint8_t>(kEscapeLatch), 1);
  press(0x2D);
  press(0x01);
  a.put<std::uint16_t>(kPendingButtons, 0x0800);
  pads.build_action_mask();
  EXPECT_EQ(action(0), 0x0800) << "Escape mutes the keys, pending buttons pass";
  a.put(kPaused, 0u);
  pads.build_action_mask();  // the latch still mutes this poll, then clears
  EXPECT_EQ(a.get<std::uint8_t>(kEscapeLatch), 0);
  EXPECT_EQ(action(0), 0);
  pads.build_action_mask();
  EXPECT_EQ(action(0), 0x0040);
}

// The count drops by one per poll, and a request made while it is above zero is discarded, not
// delayed. After two polls the next request is taken, cut to its low 16 bits: 0x10040 becomes
// 0x0040.
TEST_F(ActionMask, PendingButtonsAreSeenForOnePollAndRefusedWhileCounted) {
  a.put(kPendingCount, 2);
  pads.set_pending_buttons(0x0040);
  EXPECT_EQ(a.get<std::uint16_t>(kPendingButtons), 0);
  pads.build_action_mask();
  pads.build_action_mask();
  EXPECT_EQ(a.get<std::int32_t>(kPendingCount), 0);
  pads.set_pending_buttons(0x1'0040);
  EXPECT_EQ(a.get<std::uint16_t>(kPendingButtons), 0x0040);
  pads.build_action_mask();
  EXPECT_EQ(action(0), 0x0040);
  pads.build_action_mask();
  EXPECT_EQ(action(0), 0);
}

// Enter has no binding here, so the Cross bit comes from the control mode alone.
TEST_F(ActionMask, EnterAddsCrossOutsidePlayAndTheActivePlayerGetsTheWord) {
  press(0x1C);
  pads.build_action_mask();
  EXPECT_EQ(action(0), 0) << "play mode";
  a.put(kControlMode, 3u);
  a.put(kActivePlayer, 1u);
  pads.build_action_mask();
  EXPECT_EQ(action(0), 0);
  EXPECT_EQ(action(1), 0x0040);
  // Player 1 fills the high half and player 0 the low half, so 0x0040 for player 1 reads as
  // 0x00400000.
  EXPECT_EQ(pads.get_action_mask(), 0x0040'0000u);
}

TEST_F(ActionMask, MenuMouseAsksTheCursorAndTracksIt) {
  a.put<std::uint8_t>(kMouseEnabled, 1);
  a.put<std::uint8_t>(0x6A44F8, 1);
  a.host.during = [this](const SeenCall& call) {
    if (call.name == "win32_GetCursorPos") {
      a.put(call.args.at(0), 320u);
      a.put(call.args.at(0) + 4, 200u);
    }
  };
  pads.build_action_mask();
  EXPECT_EQ(a.get<std::uint32_t>(0x6A44F0), 320u);
  EXPECT_EQ(a.get<std::uint32_t>(0x6A44F4), 200u);
  // Asserted, because the next line indexes the list and must not run on an empty one.
  ASSERT_EQ(calls("engine_004dbee0").size(), 1u);
  EXPECT_EQ(calls("engine_004dbee0")[0].args, (std::vector<std::uint32_t>{320, 200, 1}));
  EXPECT_EQ(calls("win32_GetCursorPos")[0].args, (std::vector<std::uint32_t>{0x7FF00700}));

  a.services.host = nullptr;  // without a host the two answers are the position
  a.services.scripted["win32_GetCursorPos"] = {7, 9};
  pads.build_action_mask();
  EXPECT_EQ(a.get<std::uint32_t>(0x6A44F0), 7u);
  EXPECT_EQ(a.get<std::uint32_t>(0x6A44F4), 9u);
}

// first_key_down searches upward from the given code, including it, and gives 0 when nothing is
// held: 0 finds 0x1C, 0x1D finds nothing.
TEST_F(ActionMask, SmallQueries) {
  press(0x1C);
  EXPECT_EQ(pads.first_key_down(238), 0u);
  EXPECT_EQ(pads.first_key_down(0), 0x1Cu);
  EXPECT_EQ(pads.first_key_down(0x1D), 0u);
  EXPECT_EQ(pads.key_down(0x11C), 1u) << "the code is taken modulo 256";
  a.put<std::uint8_t>(0x52F3F0 + 5, 0xE9);
  // The table byte is read as signed: 0xE9 is 233, and 233 - 256 = -23.
  EXPECT_EQ(pads.key_char(5), -23);
  a.put(0x52EFF0 + 4 * 5, 0x600000u);
  EXPECT_EQ(pads.key_name(5), 0x600000u);
  // No button is -1, since 0 is a valid button index.
  EXPECT_EQ(pads.first_joystick_button(), -1);
  a.put(kJoystickButtons + 4 * 31, 1u);
  EXPECT_EQ(pads.first_joystick_button(), 31);
  // 0x201 sets the button byte and 0x202 clears it; 0x200 in between must leave it as it was.
  pads.mouse_button_message(0x201);
  EXPECT_EQ(a.get<std::uint8_t>(0x6A44F8), 1);
  pads.mouse_button_message(0x200);
  EXPECT_EQ(a.get<std::uint8_t>(0x6A44F8), 1);
  pads.mouse_button_message(0x202);
  EXPECT_EQ(a.get<std::uint8_t>(0x6A44F8), 0);
}

}  // namespace
}  // namespace plankrun::testing
