// The animation clock, FPS_Init, the input update and the skater stop checks
// through their natives: the per-frame numbers at 30, 60 and 120 frames a
// second, the sub-tick history, the pause, cheat 10 and the stop bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/options/frame_pacing.h"
#include "tests/support/fault_text.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using runtime::framepacing::pacing;
using runtime::framepacing::pacing_for_rate;
using runtime::framepacing::sub_tick_state;

constexpr std::uint32_t kFpsInit = 0x468B00, kClock = 0x468B30, kInputUpdate = 0x4699F0, kStopCheck = 0x469D30;
constexpr std::uint32_t kSkater = 0x40000000, kSecond = 0x40010000;

namespace w {
// The play time is kept twice, as a double and as whole ticks. The ring holds the ticks of the
// last three frames, and their sum gives both the frame rate (180 / sum) and the speed (sum x 256
// / 6).
constexpr std::uint32_t kPlayTime = 0x6A0598, kPlayTicks = 0x56E320, kPrevious = 0x568604, kRing = 0x56868C;
// The frame time counts 2048 per tick, so 4096 is one frame at 30 a second. The frame count is the
// number of whole 4096s, and the remainder waits in the carry for the next frame.
constexpr std::uint32_t kFrameTime = 0x56A93C, kCarry = 0x56A944, kFrameCount = 0x56A940, kFps = 0x568808;
// A speed of 256 is the 30 frames a second pace. The squared speed is speed x speed / 256, so 256
// stays 256 and 80 gives 25.
constexpr std::uint32_t kSpeed = 0x56865C, kSpeedSquared = 0x568804, kAnim = 0x568810, kAnimTicks = 0x5685F4;
}  // namespace w

// Runs the natives by address on an arena with one skater at rest. The pacing record and the
// sub-tick state live outside the arena, so they have to be put back after each test or one test's
// rate would leak into the next.
class FrameClock : public KitsArena {
 protected:
  void SetUp() override {
    replay();
    saved_ = pacing();
    sub_tick_state() = {};
    put_u32(0x56A858, kSkater);
  }
  void TearDown() override {
    pacing() = saved_;
    sub_tick_state() = {};
  }
  // Asks for sub-ticks from 60 frames a second up. A test that wants whole ticks at 60 has to set
  // the pacing itself.
  void rate(int fps) { pacing() = pacing_for_rate(fps, fps >= 60, false); }
  // Writes both forms of the play time, which must agree. The whole ticks are truncated, so 20.5
  // is stored as 20 and the half tick is visible only in the double.
  void play_time(double ticks) {
    std::uint8_t bytes[8];
    std::memcpy(bytes, &ticks, 8);
    a.memory.write(w::kPlayTime, bytes, 8);
    put_u32(w::kPlayTicks, static_cast<std::uint32_t>(ticks));
  }
  std::int32_t i32(std::uint32_t address) const { return a.get<std::int32_t>(address); }

  runtime::framepacing::PacingRecord saved_;
};

TEST_F(FrameClock, ThirtyFramesASecondStepTwoTicksAFrame) {
  rate(30);
  ASSERT_FALSE(pacing().sub_ticks);
  play_time(100);
  call(kFpsInit);
  // Each frame is 2 ticks and the ring was primed with 2, 2, 2, so the sum is 6 from the first
  // frame on: 180 / 6 = 30 and 6 x 256 / 6 = 256.
  for (int frame = 1; frame <= 4; ++frame) {
    play_time(100 + 2 * (frame - 1));  // the first frame measures from two ticks back
    call(kClock);
    EXPECT_EQ(u32(w::kFps), 30u);
    EXPECT_EQ(u32(w::kSpeed), 256u);
    EXPECT_EQ(u32(w::kFrameTime), 4096u);
    EXPECT_EQ(u32(w::kFrameCount), 1u);
    EXPECT_EQ(u32(w::kCarry), 0u);
    EXPECT_EQ(u32(w::kSpeedSquared), 256u);
    EXPECT_EQ(u32(w::kAnimTicks), 2u * static_cast<std::uint32_t>(frame));
  }
  EXPECT_TRUE(a.services.calls.empty());  // a skater at rest asks for no cheat
}

TEST_F(FrameClock, SixtyFramesASecondAlternateTheFrameCountThroughTheCarry) {
  pacing() = pacing_for_rate(60, false, false);
  ASSERT_FALSE(pacing().sub_ticks);
  // Seeded by hand instead of through FPS_Init, so that the first frame also measures one tick and
  // the ring sums to 3 from the start.
  put_u32(w::kPrevious, 10);
  for (int k = 0; k < 3; ++k) put_u32(w::kRing + 4 * k, 1);
  std::vector<std::uint32_t> counts;
  for (int frame = 1; frame <= 6; ++frame) {
    play_time(10 + frame);
    call(kClock);
    counts.push_back(u32(w::kFrameCount));
    EXPECT_EQ(u32(w::kFrameTime), 2048u);
  }
  // Each frame adds 2048, half a frame count. The first leaves 2048 in the carry and counts 0, the
  // second completes 4096 and counts 1.
  EXPECT_EQ(counts, (std::vector<std::uint32_t>{0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(u32(w::kFps), 60u);
  EXPECT_EQ(u32(w::kSpeed), 128u);
}

TEST_F(FrameClock, AHundredAndTwentyFramesASecondMeasureHalfTicks) {
  rate(120);
  ASSERT_TRUE(pacing().sub_ticks);
  ASSERT_EQ(pacing().tick_step, 0.5);
  play_time(20.0);
  call(kFpsInit);
  // One tick step back from 20, where whole-tick pacing goes back two ticks.
  EXPECT_EQ(sub_tick_state().previous_play_time, 19.5);
  for (double t : {20.0, 20.5, 21.0}) {
    play_time(t);
    call(kClock);
  }
  EXPECT_EQ(u32(w::kSpeed), 64u);  // lround(1.5 x 256 / 6)
  EXPECT_EQ(u32(w::kFrameTime), 1024u);
  // Three frames fill the three history slots, and the index wraps to the first.
  EXPECT_EQ(sub_tick_state().history_index, 0u);
}

TEST_F(FrameClock, TheSubTickHistoryCapsAtFifteenTicksAndGoesBackToTheNominalStep) {
  rate(120);
  play_time(0);
  call(kFpsInit);
  play_time(40);  // one long frame of 40 ticks
  call(kClock);
  // The history sum is capped at 15 for the speed, 15 x 256 / 6 = 640, but the frame time below
  // takes the whole 40.5 ticks.
  EXPECT_EQ(u32(w::kSpeed), 640u);
  EXPECT_EQ(u32(w::kFrameTime), 82944u);  // lround(40.5 x 2048)
  play_time(30);  // backwards: measured as the tick step
  call(kClock);
  EXPECT_EQ(sub_tick_state().history[1], 0.5);
  EXPECT_EQ(u32(w::kFrameTime), 1024u);

  sub_tick_state() = {};
  sub_tick_state().have_previous = 1;
  sub_tick_state().previous_play_time = 30;
  play_time(30);  // a history of 0 + 0 + 0 gives speed 1
  call(kClock);
  // The speed has a floor of 1, so a frame in which no time passed does not give a speed of 0.
  EXPECT_EQ(u32(w::kSpeed), 1u);
}

TEST_F(FrameClock, ThreeFramesWithoutATickCountAsOneTickAndAPauseFreezesTheRest) {
  rate(30);
  play_time(50);
  put_u32(w::kPrevious, 50);
  for (int k = 0; k < 3; ++k) put_u32(w::kRing + 4 * k, 0);
  call(kClock);
  // A sum of 0 is raised to 1 before it divides, giving 180 / 1.
  EXPECT_EQ(u32(w::kFps), 180u);
  EXPECT_EQ(u32(w::kSpeed), 42u);  // min(1, 15) x 256 / 6

  put_u32(0x561C04, 1);  // paused
  put_u32(w::kAnim, 0x1234);
  put_u32(w::kSpeed, 999);
  play_time(54);
  call(kClock);
  EXPECT_EQ(u32(w::kRing), 0u);
  EXPECT_EQ(u32(w::kFrameCount), 2u);
  // The previous tick follows the play time even while paused, so the first frame after the pause
  // does not measure the whole pause as one step.
  EXPECT_EQ(u32(w::kPrevious), 54u);
  EXPECT_EQ(u32(w::kSpeed), 999u);
  EXPECT_EQ(u32(w::kAnim), 0x1234u);
}

TEST_F(FrameClock, CheatTenQuartersSpeedAndFrameTimeBeforeTheSpeedUpAndTheStopByteHoldsTheClock) {
  rate(30);
  play_time(100);
  call(kFpsInit);
  // The cheat is looked up only for a skater who is not at rest, so without this word the scripted
  // answer would not be asked for.
  put_u32(kSkater + 0x2DD4, 1);  // the skater is busy
  put_u32(0x56A948, 1);           // speed-up
  put_u32(0x533F38, 9);           // tag: the holder gains the clock's advance
  put_u32(0x56DB60, kSecond);
  put_u32(kSecond + 0x2CC8, 1000);
  a.services.scripted["engine_00416980"] = {0x101};
  play_time(100);
  call(kClock);
  EXPECT_EQ(args_of("engine_00416980"), (std::vector<Words>{{10}}));
  EXPECT_EQ(u32(w::kFrameTime), 1024u);
  EXPECT_EQ(u32(w::kSpeed), 80u);  // 256 / 4 = 64, x 1.25
  EXPECT_EQ(u32(w::kSpeedSquared), 25u);
  // The clock advances by speed x ticks, 80 x 2.
  EXPECT_EQ(u32(w::kAnim), 160u);
  EXPECT_EQ(u32(kSecond + 0x2CC8), 1000u);  // 160 >> 8 is still 0

  a.put<std::uint8_t>(0x6A3D26, 1);
  put_u32(w::kAnim, 0x500);
  put_u32(w::kAnimTicks, 3);
  play_time(102);
  call(kClock);
  EXPECT_EQ(u32(w::kAnim), 0x500u);
  EXPECT_EQ(u32(w::kAnimTicks), 5u);
  // The stop byte holds the clock but not the holder's gain. The one scripted cheat answer is used
  // up, so the speed is 256 x 1.25 = 320, the advance 320 x 2 = 640, and 640 >> 8 adds 2.
  EXPECT_EQ(u32(kSecond + 0x2CC8), 1002u);
}

TEST_F(FrameClock, TheClockWithoutAFirstPlayerStopsNamingTheRoutine) {
  put_u32(0x56A858, 0);
  play_time(2);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->core_kit.animation_clock_update(); }),
            "AnimationClock_Update: the level has no first player's skater object");
  put_u32(0x568658, 1);  // the run is over: the stop checks read the skater
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->core_kit.check_skaters_stop(); }),
            "CheckSkatersStop: the level has no first player's skater object");
}

TEST_F(FrameClock, FpsInitPrimesTheRingAndTheFirstFrameMeasuresFromTwoTicksBack) {
  rate(30);
  play_time(7);
  call(kFpsInit);
  EXPECT_EQ((Words{u32(w::kRing), u32(w::kRing + 4), u32(w::kRing + 8)}), (Words{2, 2, 2}));
  EXPECT_EQ(u32(w::kPrevious), 5u);
  EXPECT_EQ(sub_tick_state().have_previous, 0);  // no sub-ticks at 30
  play_time(8);
  call(kClock);
  EXPECT_EQ(i32(0x56A934), 1);
  // 8 - 5 = 3 ticks go into slot 0, the oldest, and the index moves on to 1.
  EXPECT_EQ((Words{u32(w::kRing), u32(w::kRing + 4), u32(w::kRing + 8)}), (Words{3, 2, 2}));
}

// Any nonzero silence word counts, not just 1, and each pad is cleared by its own number after the
// three fixed input calls.
TEST_F(FrameClock, TheInputUpdateClearsOnlyTheSilencedPads) {
  for (auto [silence0, silence1, pads] : {std::tuple{0u, 0u, std::vector<Words>{}},
                                          std::tuple{1u, 0u, std::vector<Words>{{0}}},
                                          std::tuple{5u, 7u, std::vector<Words>{{0}, {1}}}}) {
    forget_calls();
    put_u32(0x568A58, silence0);
    put_u32(0x568A5C, silence1);
    call(kInputUpdate);
    const std::vector<std::string> names = call_names();
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"engine_00489cd0", "engine_00489a10", "engine_00489e70"}));
    EXPECT_EQ(args_of("engine_004895c0"), pads);
  }
}

// A pad is frozen only when the run is over, the game is not paused, and its skater is in state 0
// or 7 and not busy. With two players but no second skater, only the first pad is handled and
// nothing fails.
TEST_F(FrameClock, TheStopChecksFreezeThePadsOfSkatersAtRest) {
  struct Case {
    const char* what;
    std::uint32_t run_over, pause, players, state0, busy0, second, state1;
    std::vector<Words> cleared;
  };
  const Case cases[] = {
      {"run not over", 0, 0, 1, 0, 0, 0, 0, {}},
      {"paused", 1, 1, 1, 0, 0, 0, 0, {}},
      {"at rest in state 7", 1, 0, 1, 7, 0, 0, 0, {{0}}},
      {"still rolling", 1, 0, 1, 3, 0, 0, 0, {}},
      {"busy", 1, 0, 1, 0, 1, 0, 0, {}},
      {"both at rest", 1, 0, 2, 0, 0, kSecond, 7, {{0}, {1}}},
      {"two players, no second skater", 1, 0, 2, 0, 0, 0, 0, {{0}}},
  };
  for (const Case& c : cases) {
    forget_calls();
    put_u32(0x568658, c.run_over);
    put_u32(0x561C04, c.pause);
    put_u32(0x533F3C, c.players);
    put_u32(kSkater + 0x30B8, c.state0);
    put_u32(kSkater + 0x2DD4, c.busy0);
    put_u32(0x56A85C, c.second);
    put_u32(kSecond + 0x30B8, c.state1);
    // A filler that is neither 0 nor 1, so a byte that was cleared or set can be told from one
    // left alone. The second pad's bytes lie 0x16C after the first's.
    for (std::uint32_t b : {0x56B018u, 0x56B0A8u, 0x56B184u, 0x56B214u}) a.put<std::uint8_t>(b, 0x33);
    call(kStopCheck);
    EXPECT_EQ(args_of("engine_004895c0"), c.cleared) << c.what;
    const bool first = !c.cleared.empty(), second = c.cleared.size() == 2;
    EXPECT_EQ(a.get<std::uint8_t>(0x56B0A8), first ? 1 : 0x33) << c.what;
    EXPECT_EQ(a.get<std::uint8_t>(0x56B214), second ? 1 : 0x33) << c.what;
    EXPECT_EQ(a.get<std::uint8_t>(0x56B018), 0x33) << c.what;  // kept across the clear
  }
}

}  // namespace
}  // namespace plankrun::testing
