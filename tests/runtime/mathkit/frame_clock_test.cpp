/*
 * Exercises the two ways the frame tick and frame counter advance. update_frame_clock polls: it
 * asks the host whether a timer is running, then reads a millisecond clock and adds the sixtieths
 * of a second passed since the stored reading. timer_callback makes no host calls; it adds a
 * scaled step to two double clocks and stores their whole parts in the same two words. The polled
 * path needs one earlier call to record a starting reading, so its tests begin with a tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/math_arena.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;

constexpr std::uint32_t kFrameTick = 0x56E31C;
constexpr std::uint32_t kFrameCounter = 0x56E320;
constexpr std::uint32_t kPause = 0x561C04;
constexpr std::uint32_t kSecondPause = 0x56A8E0;
constexpr std::uint32_t kLastReading = 0x29D836C;
constexpr std::uint32_t kTimer = 0x6A05A0;
const std::string kIsActive = "engine_004dab30";
const std::string kClock = "engine_00502ccb";

struct FrameClock : ::testing::Test {
  // One call of update_frame_clock with the clock seam reading `now` ms.
  void tick_at(std::uint32_t now) {
    a.host.answers[kClock] = now;
    a.kit.update_frame_clock();
  }
  V words() const { return {a.i32(kFrameTick), a.i32(kFrameCounter)}; }

  MathArena a;
};

TEST_F(FrameClock, CountsWholeSixtiethsOfTheMillisecondClock) {
  // The tick and counter words are adjacent, so one put fills both.
  a.put_i32s(kFrameTick, {100, 50});
  tick_at(5000);
  EXPECT_EQ(words(), (V{100, 50})) << "the first call only records the clock";
  EXPECT_EQ(a.i32(kLastReading), 5000);

  // Steps are elapsed * 60 / 1000 rounded down: 16 ms is 0.96 and gives 0, 17 ms is 1.02 and gives
  // 1.
  const struct {
    std::uint32_t elapsed;
    int steps;
  } cases[] = {{16, 0}, {17, 1}, {100, 6}, {0, 0}};
  std::uint32_t now = 5000;
  int tick = 100, counter = 50;
  for (const auto& c : cases) {
    now += c.elapsed;
    tick_at(now);
    tick += c.steps;
    counter += c.steps;
    EXPECT_EQ(words(), (V{tick, counter})) << c.elapsed << " ms";
    // The stored reading moves even when no step is added, so the fraction left over is dropped,
    // not carried.
    EXPECT_EQ(a.i32(kLastReading), static_cast<int>(now));
  }
  tick_at(now - 50);
  EXPECT_EQ(words(), (V{tick, counter})) << "a clock that runs back adds nothing";
  EXPECT_EQ(a.i32(kLastReading), static_cast<int>(now - 50));

  // The calls go to the timer test first, then the clock seam, with no words.
  ASSERT_GE(a.host.seen.size(), 2u);
  EXPECT_EQ(a.host.seen[0], (SeenCall{kIsActive, {}, ""}));
  EXPECT_EQ(a.host.seen[1], (SeenCall{kClock, {}, ""}));
}

TEST_F(FrameClock, PauseWordsHoldTheFrameCounter) {
  tick_at(1000);
  for (std::uint32_t pause : {kPause, kSecondPause}) {
    a.put_i32s(kFrameTick, {0, 0});
    a.put_i32s(pause, {1});
    tick_at(a.i32(kLastReading) + 100);
    EXPECT_EQ(words(), (V{6, 0}));
    // Cleared so that the next pass tests the other pause word alone.
    a.put_i32s(pause, {0});
  }
}

TEST_F(FrameClock, ARunningRetailTimerLeavesEverything) {
  tick_at(1000);
  a.host.answers[kIsActive] = 0x101;  // only the low byte counts
  tick_at(2000);
  EXPECT_EQ(words(), (V{0, 0}));
  EXPECT_EQ(a.i32(kLastReading), 1000);
  // The low byte is now 0, so the 1000 ms since the stored reading count as 60 steps.
  a.host.answers[kIsActive] = 0x100;
  tick_at(2000);
  EXPECT_EQ(words(), (V{60, 60})) << "counted from the reading before the timer ran";
}

TEST_F(FrameClock, TimerCallbackAdvancesBothSimulationClocks) {
  a.put<double>(0x519980, 0.0625);  // first tick factor
  a.put<double>(0x519978, 0.9375);  // second tick factor
  // The word at +4 sets the step: 16 * 0.0625 * 0.9375 = 0.9375. The word at +12 grows by the
  // unscaled 16, from 7 to 23.
  a.put_i32s(kTimer, {16, 16, 16, 7, 0x4DACE0});
  a.put<double>(0x6A0590, 10.5);
  a.put<double>(0x6A0598, 2.0);
  a.put_i32s(kFrameTick, {999, 999});

  a.kit.timer_callback(kTimer);
  EXPECT_EQ(a.get<double>(0x6A05B8), 0.9375);
  EXPECT_EQ(a.get<double>(0x6A0590), 11.4375);
  EXPECT_EQ(a.get<double>(0x6A0598), 2.9375);
  EXPECT_EQ(a.i32(kTimer + 12), 23);
  EXPECT_EQ(words(), (V{11, 2}));

  // The second clock holds at 2.9375 while the first still moves, from 11.4375 to 12.375.
  a.put_i32s(kSecondPause, {1});
  a.kit.timer_callback(kTimer);
  EXPECT_EQ(a.get<double>(0x6A0590), 12.375);
  EXPECT_EQ(a.get<double>(0x6A0598), 2.9375);
  EXPECT_EQ(words(), (V{12, 2}));
  EXPECT_TRUE(a.host.seen.empty()) << "the callback calls nothing";
}

TEST_F(FrameClock, TimerCallbackRoundsToDoubleInEveryPrecisionMode) {
  a.kit.precision = 0;
  a.put<double>(0x519980, 0.1);
  a.put<double>(0x519978, 1.0);
  a.put_i32s(kTimer, {1, 3});
  a.put<double>(0x6A0590, 0.0);
  a.kit.timer_callback(kTimer);
  // 3 * double(0.1) rounded to double is 0.30000000000000004; a float would be 0.3000000119.
  EXPECT_EQ(a.get<double>(0x6A05B8), 0.30000000000000004);
  EXPECT_EQ(a.get<double>(0x6A0590), 0.30000000000000004);
}

}  // namespace
}  // namespace plankrun::testing
