// The menus' d-pad input through its natives at their retail addresses: the
// hold-to-repeat polls of one player or both, the slow start, the press order
// between players, and the vertical step at 30 and 60 frames a second.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/options/frame_pacing.h"
#include "tests/support/kits_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kPoll = 0x46F550, kPollAny = 0x46F650, kRepeat = 0x4AC370;
constexpr std::uint32_t kPad1 = 0x56AFF8, kPad2 = 0x56B164;
constexpr std::uint32_t kCounter1 = 0x56A998, kVertical = 0x561C14, kTick = 0x56E31C;
constexpr std::uint32_t kLeft = 0, kUp = 2, kDown = 3;

TEST(MenuPadRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({{0x46F550, "Menu_PadPoll", 0, 3},
                      {0x46F650, "Menu_PadPollAny", 0, 0},
                      {0x4AC370, "Pad_RepeatDirection", 0, 0}});
}

class MenuPadInput : public KitsArena {
 protected:
  void TearDown() override { runtime::framepacing::pacing() = {}; }
  static std::uint32_t record(std::uint32_t pad, std::uint32_t direction) { return pad + 0x80 + 16 * direction; }
  void hold(std::uint32_t pad, std::uint32_t direction, bool on) {
    a.put<std::uint8_t>(record(pad, direction), on ? 1 : 0);
  }
  void press(std::uint32_t pad, std::uint32_t direction) { a.put<std::uint8_t>(record(pad, direction) + 1, 1); }
  std::uint8_t trigger(std::uint32_t pad, std::uint32_t direction) const {
    return a.get<std::uint8_t>(record(pad, direction) + 1);
  }
  int poll(int player, std::uint32_t slow = 0, int reload = 6) {
    return static_cast<int>(call(kPoll, static_cast<std::uint32_t>(player), slow, static_cast<std::uint32_t>(reload)));
  }
};

TEST_F(MenuPadInput, AHeldDirectionRepeatsOnPolls1And8And15) {
  press(kPad1, kDown);
  hold(kPad1, kDown, true);
  std::vector<int> fired;
  for (int n = 1; n <= 15; ++n) {
    if (poll(0) == static_cast<int>(kDown)) fired.push_back(n);
  }
  EXPECT_EQ(fired, (std::vector<int>{1, 8, 15}));
  EXPECT_EQ(trigger(kPad1, kDown), 0);  // taken on the first poll, not reported apart

  // Slow start: the press first, then the hold from the 11th poll on every poll.
  hold(kPad1, kDown, false);
  poll(0, 0x101);
  EXPECT_EQ(a.i32(kCounter1), 10);
  press(kPad1, kDown);
  hold(kPad1, kDown, true);
  std::vector<int> answers;
  for (int n = 1; n <= 13; ++n) answers.push_back(poll(0, 1));
  EXPECT_EQ(answers, (std::vector<int>{3, -1, -1, -1, -1, -1, -1, -1, -1, -1, 3, 3, 3}));
}

TEST_F(MenuPadInput, PressesAndHoldsAreReportedInTheirOrder) {
  // A press already released is still reported once.
  press(kPad1, kUp);
  EXPECT_EQ(poll(0), static_cast<int>(kUp));
  EXPECT_EQ(poll(0), -1);

  // Both players: player 1 first; player 2's press waits for the next poll.
  press(kPad1, kLeft);
  press(kPad2, kDown);
  EXPECT_EQ(poll(-1), static_cast<int>(kLeft));
  EXPECT_EQ(trigger(kPad2, kDown), 1);
  EXPECT_EQ(poll(-1), static_cast<int>(kDown));
  EXPECT_EQ(call(kPollAny), 0xFFFFFFFFu);

  // Down held and left pressed with the counter at 0: down, the left press gone.
  hold(kPad1, kDown, true);
  press(kPad1, kLeft);
  EXPECT_EQ(poll(0), static_cast<int>(kDown));
  EXPECT_EQ(trigger(kPad1, kLeft), 0);

  // Up and down together: the poll says down.
  a.put<std::int32_t>(kCounter1, 0);
  hold(kPad1, kUp, true);
  EXPECT_EQ(poll(0), static_cast<int>(kDown));
  // Player 1 alone never sees player 2's pad.
  hold(kPad1, kUp, false);
  hold(kPad1, kDown, false);
  press(kPad2, kUp);
  EXPECT_EQ(poll(0), -1);
  EXPECT_EQ(poll(1), static_cast<int>(kUp));
}

TEST_F(MenuPadInput, TheVerticalStepRepeatsAfter16StepsAndCountsTicksAtTheHighRates) {
  hold(kPad2, kDown, true);
  std::vector<int> fired;
  for (int n = 0; n < 25; ++n) {
    if (static_cast<std::int32_t>(call(kRepeat)) == 1) fired.push_back(n);
  }
  EXPECT_EQ(fired, (std::vector<int>{0, 16, 20, 24}));
  hold(kPad1, kUp, true);  // up wins over down
  a.put<std::int32_t>(kVertical, 0);
  EXPECT_EQ(static_cast<std::int32_t>(call(kRepeat)), -1);
  hold(kPad1, kUp, false);
  hold(kPad2, kDown, false);
  EXPECT_EQ(call(kRepeat), 0u);
  EXPECT_EQ(a.i32(kVertical), 0);

  // At 60 frames a second: two calls in one tick, the second counts nothing.
  runtime::framepacing::pacing() = runtime::framepacing::pacing_for_rate(60, false, false);
  hold(kPad1, kDown, true);
  put_u32(kTick, 1000);
  EXPECT_EQ(call(kRepeat), 1u);
  EXPECT_EQ(a.i32(kVertical), 1);
  put_u32(kTick, 1001);
  EXPECT_EQ(call(kRepeat), 0u);
  EXPECT_EQ(a.i32(kVertical), 1);  // half a step carried
  EXPECT_EQ(call(kRepeat), 0u);
  EXPECT_EQ(a.i32(kVertical), 1);
  put_u32(kTick, 1002);
  call(kRepeat);
  EXPECT_EQ(a.i32(kVertical), 2);
}

}  // namespace
}  // namespace plankrun::testing
