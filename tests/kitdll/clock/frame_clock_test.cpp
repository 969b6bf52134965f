// The frame clock in virtual and real time, the sub-tick gate and the
// limiter, over a fake wall clock.

#include "tests/kitdll/clock/clock_fixture.h"

namespace plankrun::kitdll {
namespace {

using testing::ClockEvents;
using testing::ClockTest;
using testing::peek_double;
using testing::peek_word;
using testing::poke_double;
using testing::poke_word;
using Events = std::vector<std::string>;
using testing::kHold;
using testing::kPlayTick;
using testing::kPlayTime;
using testing::kSceneTick;
using testing::kSimTick;
using testing::kSimTime;
using testing::kTimerWord;

Events repeated(const Events& events, int times) {
  Events all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), events.begin(), events.end());
  return all;
}

// Sixty ticks fall 40 us short of a second, as 60 * 16666 is 999960. The callback runs with the
// x87 control word 0x027F, 53-bit precision, and the caller's 0x037F has to be back afterwards.
TEST_F(ClockTest, VirtualTimeStepsOneTickOf16666UsAFrame) {
  caller_x87() = 0x037F;
  for (int i = 0; i < 60; ++i) clock.frame_tick();
  EXPECT_EQ(clock.clock_micros(), 999960u);
  EXPECT_EQ(ClockEvents::seen, repeated({"pump", "timer 004dace0", "session"}, 60));
  EXPECT_EQ(ClockEvents::callback_control_word, 0x027F);
  EXPECT_EQ(caller_x87(), 0x037F);
  EXPECT_TRUE(wall.sleeps_ms.empty());

  clock.advance_clock(2500);
  EXPECT_EQ(clock.clock_micros(), 1002460u);
}

TEST_F(ClockTest, VirtualSubTicksAdvanceTheSimulationTimeByTheTickStep) {
  set_rate(120);
  // At 120 a delivery adds 0.5 to the simulation time (0.5, 1.0, 1.5, 2.0) and answers its whole
  // part. The clock gains 1000000 / 120 us, cut to 8333, each time.
  const std::uint32_t ticks[] = {0, 1, 1, 2};
  for (std::uint32_t tick : ticks) EXPECT_EQ(clock.deliver("test"), tick);
  EXPECT_EQ(clock.clock_micros(), 4u * 8333u);
  EXPECT_EQ(peek_double(kSimTime), 2.0);
  EXPECT_EQ(peek_double(kPlayTime), 2.0);
  EXPECT_EQ(ClockEvents::seen, repeated({"session"}, 4));

  poke_word(kHold, 1);  // the play time holds, the simulation time goes on
  clock.deliver("test");
  EXPECT_EQ(peek_double(kSimTime), 2.5);
  EXPECT_EQ(peek_double(kPlayTime), 2.0);
  EXPECT_EQ(peek_word(kPlayTick), 2u);
}

TEST_F(ClockTest, VirtualTimeHoldsOnceAtAnArmedSubTickGate) {
  set_rate(120);
  poke_double(kSimTime, 3.0);
  auto& gate = runtime::framepacing::sub_tick_state();
  // The time 3.0 is already past the gate at 2.5, so the first delivery only marks the gate
  // passed, though the session hook still runs. With the mark set, the second takes its normal
  // half tick.
  gate.armed = 1;
  gate.gate_time = 2.5;
  EXPECT_EQ(clock.deliver("test"), 3u);  // T does not move
  EXPECT_EQ(gate.gate_passed, 1);
  EXPECT_EQ(clock.clock_micros(), 0u);
  EXPECT_EQ(peek_double(kSimTime), 3.0);
  EXPECT_EQ(ClockEvents::seen, Events{"session"});

  EXPECT_EQ(clock.deliver("test"), 3u);
  EXPECT_EQ(peek_double(kSimTime), 3.5);
  EXPECT_EQ(clock.clock_micros(), 8333u);
}

TEST_F(ClockTest, RealTimeDeliversTheDueTimerTicksAtMostFourAtATime) {
  ClockEvents::realtime = true;
  clock.deliver("test");  // nothing due yet: a 1 ms sleep
  EXPECT_EQ(wall.sleeps_ms, std::vector<std::uint32_t>{1});
  EXPECT_TRUE(ClockEvents::seen.empty());

  wall.now = 48000;  // three 16 ms periods
  clock.deliver("test");
  EXPECT_EQ(ClockEvents::seen, repeated({"timer 004dace0", "session"}, 3));

  ClockEvents::seen.clear();
  wall.now += 1000000;  // a stall of a second: 62 periods, 4 delivered
  clock.deliver("test");
  EXPECT_EQ(ClockEvents::seen, repeated({"timer 004dace0", "session"}, 4));
  // In real time the clock follows the wall, 48000 + 1000000, however few ticks were delivered.
  EXPECT_EQ(clock.clock_micros(), 1048000u);

  ClockEvents::seen.clear();
  clock.deliver("test");  // the stall's other periods are not made up
  EXPECT_TRUE(ClockEvents::seen.empty());
  EXPECT_EQ(wall.sleeps_ms, (std::vector<std::uint32_t>{1, 1}));

  // Real waits sleep whole milliseconds, rounded down but at least one: 2500 us gives 2 ms, 300 us
  // gives 1 ms.
  clock.advance_clock(2500);
  clock.advance_clock(300);
  EXPECT_EQ(wall.sleeps_ms, (std::vector<std::uint32_t>{1, 1, 2, 1}));
}

TEST_F(ClockTest, TheLimiterTakesAtMostFourTicksAfterAStall) {
  set_rate(60);
  ClockEvents::realtime = true;
  // A second at this rate is worth 60 ticks; the time moves on by 4.0 and the rest is dropped.
  wall.now = 1000000;
  EXPECT_EQ(clock.deliver("test"), 4u);
  EXPECT_EQ(peek_double(kSimTime), 4.0);
  EXPECT_EQ(peek_double(kPlayTime), 4.0);
  EXPECT_TRUE(ClockEvents::seen.empty());  // no timer callback, no session hook
  EXPECT_TRUE(wall.sleeps_until.empty());
  EXPECT_EQ(clock.limiter_wait_micros(), 0u);
}

TEST_F(ClockTest, TheLimiterWaitsForTheNextFrameOnAnAbsoluteDeadline) {
  set_rate(60);
  ClockEvents::realtime = true;
  wall.now = 1000000;
  clock.deliver("test");
  poke_word(kSceneTick, 4);  // the scene started at tick 4: the next frame is due at 5
  wall.now += 5000;          // 0.3 ticks later
  // T is 4.3, so 0.7 ticks, 11666 us, remain until the deadline 1005000 + 11666 = 1016666. The
  // sleep ends 1000 us early, at 1015666, and yields cover the rest, one per microsecond of the
  // fake clock.
  EXPECT_EQ(clock.deliver("test"), 5u);
  EXPECT_EQ(peek_double(kSimTime), 5.0);
  EXPECT_EQ(peek_double(kPlayTime), 5.0);
  EXPECT_EQ(wall.now, 1016666u);  // 0.7 ticks of 1/60 s
  EXPECT_EQ(wall.sleeps_until, std::vector<std::uint64_t>{1015666});
  EXPECT_EQ(wall.yields, 1000u);
  EXPECT_EQ(clock.limiter_wait_micros(), 11666u);

  wall.now += 10000;  // the next delivery counts from the deadline: 0.6 ticks
  poke_word(kSceneTick, 5);
  clock.deliver("test");
  // T is 5.6 at 1026666 and the missing 0.4 ticks are 6666 us. The delivery ends at 1033332, one
  // 16666 us tick after the last deadline, so time spent between calls does not shift the
  // schedule.
  EXPECT_EQ(peek_double(kSimTime), 6.0);
  EXPECT_EQ(wall.now, 1033332u);
  EXPECT_EQ(clock.limiter_wait_micros(), 11666u + 6666u);
}

TEST_F(ClockTest, TheLimiterMovesAnIdleGameOnToTheNextWholeTick) {
  set_rate(60);
  ClockEvents::realtime = true;
  wall.now = 1000000;
  clock.deliver("test");  // T 4.0; the scene tick stays 0, so no frame is due
  wall.now += 1000;
  clock.deliver("test");  // T 4.06
  EXPECT_EQ(clock.limiter_wait_micros(), 0u);
  wall.now += 1000;
  EXPECT_EQ(clock.deliver("test"), 5u);  // third idle delivery: on to tick 5
  EXPECT_EQ(peek_double(kSimTime), 5.0);
  // T was 4.12 at 1002000, and the 0.88 ticks up to 5 take 14666 us.
  EXPECT_EQ(clock.limiter_wait_micros(), 14666u);
}

// With the timer word zero a delivery answers the simulation tick as it stands and calls no hook.
// Virtual time still gains its 16666 us; in real time each delivery sleeps 1 ms, with or without
// the limiter.
TEST_F(ClockTest, WithoutTheTimerWordNoTicksAreDelivered) {
  poke_word(kTimerWord, 0);
  poke_word(kSimTick, 7);
  EXPECT_EQ(clock.deliver("test"), 7u);
  EXPECT_TRUE(ClockEvents::seen.empty());
  EXPECT_EQ(clock.clock_micros(), 16666u);

  ClockEvents::realtime = true;
  clock.deliver("test");
  set_rate(60);
  clock.deliver("test");
  EXPECT_EQ(wall.sleeps_ms, (std::vector<std::uint32_t>{1, 1}));
  EXPECT_TRUE(ClockEvents::seen.empty());
  EXPECT_EQ(peek_double(kSimTime), 0.0);
}

TEST_F(ClockTest, TheWindowIsPumpedBeforeTheTickExceptUnderTheLimiter) {
  // Only the pump hook changes in this copy of the connected links, so the others stay in place.
  // The tick it notes tells whether the pump ran before or after the delivery.
  HostLinks links = host_links();
  links.pump_window = [] { ClockEvents::seen.push_back("pump at " + std::to_string(peek_word(kSimTick))); };
  connect_host_links(links);

  ClockEvents::realtime = true;
  wall.now = 16000;
  clock.frame_tick();
  EXPECT_EQ(ClockEvents::seen, (Events{"pump at 0", "timer 004dace0", "session"}));

  ClockEvents::seen.clear();
  set_rate(60);
  wall.now = 1000000;
  // The pump already sees tick 4, so here it runs after the ticks are taken.
  EXPECT_EQ(clock.frame_tick(), 4u);
  EXPECT_EQ(ClockEvents::seen, Events{"pump at 4"});

  ClockEvents::seen.clear();
  ClockEvents::realtime = false;
  set_rate(30);
  clock.sleep_tick();
  EXPECT_EQ(ClockEvents::seen, (Events{"drain", "timer 004dace0", "session"}));
}

}  // namespace
}  // namespace plankrun::kitdll
