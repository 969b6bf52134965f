/*
 * Tests how a scene begins and ends, and the viewport, command list, drawing and timing helpers
 * around it. A test puts values at fixed guest addresses, calls sys, then checks guest memory and
 * the recorded calls. begin_scene sleeps until the frame interval has passed, stores the new
 * reference time and starts the scene. Its interval comes from the state behind fp::pacing() and
 * fp::sub_tick_state(), so a test picks tick_mode or sub_tick_mode before calling it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/runtime/pcplatform/system_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

namespace fp = runtime::framepacing;

constexpr std::uint32_t kTickCount = 0x56E31C;
constexpr std::uint32_t kSceneTick = 0x56E840;
constexpr std::uint32_t kTimerTime = 0x6A0590;
constexpr std::uint32_t kControlMode = 0x6A6964;
constexpr std::uint32_t kLevel = 0x56A898;
constexpr const char* kSleep = "engine_004f6550";
constexpr const char* kStartScene = "engine_004d3b40";

struct SceneFrame : SystemFixture {
  // An argument of 2 selects rate 30, two ticks a frame; other values select rate 60, one tick a
  // frame.
  void tick_mode(std::uint32_t frame_ticks) {
    fp::pacing() = fp::pacing_for_rate(frame_ticks == 2 ? 30 : 60, false, false);
  }
  // At rate 120 the interval is 0.5 in timer units. gate_passed starts at 1 so that a test can see
  // begin_scene clear it.
  void sub_tick_mode(double gate) {
    fp::pacing() = fp::pacing_for_rate(120, true, false);
    fp::sub_tick_state() = {};
    fp::sub_tick_state().armed = 1;
    fp::sub_tick_state().gate_time = gate;
    fp::sub_tick_state().gate_passed = 1;
  }
};

TEST_F(SceneFrame, TickModeWaitsUntilTheFrameIntervalHasPassed) {
  tick_mode(2);
  // The next scene is due at 100 + 2 = 102. Tick 101 is too early, so one sleep follows, and its
  // answer, 102, becomes the tick count.
  put_word(kSceneTick, 100);
  put_word(kTickCount, 101);
  a.host.answers[kSleep] = 102;
  sys.begin_scene(7, 0x123456);
  EXPECT_EQ(call_names(), (std::vector<std::string>{kSleep, kStartScene}));
  EXPECT_EQ(calls(kSleep)[0].args, (Words{0}));
  EXPECT_EQ(calls(kStartScene)[0].args, (Words{7, 0x123456}));
  EXPECT_EQ(word(kSceneTick), 102u);
  EXPECT_EQ(word(kTickCount), 102u);
}

// The tick count is compared unsigned with the sum: 0xFFFFFFFF is not below 0, so there is no
// sleep, although just one of the two ticks has gone by.
TEST_F(SceneFrame, TickModeComparesWithTheWrappedSum) {
  tick_mode(2);
  put_word(kSceneTick, 0xFFFFFFFE);  // + 2 wraps to 0
  put_word(kTickCount, 0xFFFFFFFF);
  sys.begin_scene(0, 0);
  EXPECT_TRUE(calls(kSleep).empty());
  EXPECT_EQ(word(kSceneTick), 0xFFFFFFFFu);
}

TEST_F(SceneFrame, SubTickModeWaitsForTheIntervalOnTheTimerTime) {
  sub_tick_mode(10.0);
  a.put(kTimerTime, 10.4);
  // The wait reads the timer time again after a sleep, so the clock is moved here: 10.4 is short
  // of 10.0 + 0.5, and 10.5 meets it.
  a.host.during = [&](const SeenCall& call) {
    if (call.name == kSleep) a.put(kTimerTime, 10.5);
  };
  sys.begin_scene(0, 0);
  EXPECT_EQ(calls(kSleep).size(), 1u);
  EXPECT_EQ(fp::sub_tick_state().gate_time, 10.5);
  EXPECT_EQ(fp::sub_tick_state().armed, 1);
  EXPECT_EQ(fp::sub_tick_state().gate_passed, 0);
  EXPECT_EQ(calls(kStartScene).size(), 1u);
}

TEST_F(SceneFrame, SubTickModeRebasesWhenTheTimerWentBack) {
  // A gate left at 50.0 would hold the scene until 50.5. With the timer at 20.0 the gate is first
  // pulled back to 20.0, and two sleeps of 0.25 then reach 20.5.
  sub_tick_mode(50.0);
  a.put(kTimerTime, 20.0);
  std::vector<double> gate_at_sleep;
  a.host.during = [&](const SeenCall& call) {
    if (call.name != kSleep) return;
    gate_at_sleep.push_back(fp::sub_tick_state().gate_time);
    a.put(kTimerTime, a.get<double>(kTimerTime) + 0.25);
  };
  sys.begin_scene(0, 0);
  EXPECT_EQ(gate_at_sleep, (std::vector<double>{20.0, 20.0}));  // a full interval from 20.0
  EXPECT_EQ(fp::sub_tick_state().gate_time, 20.5);
}

TEST_F(SceneFrame, AFrozenClockEndsAfterExactly10001Sleeps) {
  tick_mode(2);
  put_word(kSceneTick, 100);
  put_word(kTickCount, 100);
  // The sleep keeps answering 100, so 102 is not reached and the limit on sleeps ends the wait,
  // before the scene is started.
  a.host.answers[kSleep] = 100;
  EXPECT_EQ(fault_text<std::runtime_error>([&] { sys.begin_scene(0, 0); }), "begin_scene: the clock never moved");
  EXPECT_EQ(calls(kSleep).size(), 10001u);
  EXPECT_TRUE(calls(kStartScene).empty());
  EXPECT_EQ(word(kSceneTick), 100u);
}

TEST_F(SceneFrame, ReplayedSleepsKeepTheTickCountWhenNoValueIsQueued) {
  tick_mode(1);
  replay();
  put_word(kSceneTick, 10);
  put_word(kTickCount, 10);
  a.services.scripted[kSleep] = {10, 11};
  sys.begin_scene(0, 0);
  ASSERT_EQ(a.services.calls.size(), 3u);
  EXPECT_EQ(a.services.calls[2].name, kStartScene);
  EXPECT_EQ(word(kSceneTick), 11u);
}

TEST_F(SceneFrame, LevelSixInPlayGetsItsOwnSkyColour) {
  struct Case {
    std::uint32_t mode, level, colour;
  };
  // The replacement colour needs both mode 0 and level 6; changing either one lets the caller's
  // colour through.
  for (const Case& c : {Case{0, 6, 0xFF7080A0}, Case{1, 6, 0x102030}, Case{0, 5, 0x102030}}) {
    a.host.seen.clear();
    tick_mode(2);
    put_word(kControlMode, c.mode);
    put_word(kLevel, c.level);
    put_word(kSceneTick, 0);
    put_word(kTickCount, 2);
    sys.begin_scene(1, 0x102030);
    EXPECT_EQ(calls(kStartScene).at(0).args, (Words{1, c.colour})) << c.mode << " " << c.level;
  }
}

TEST_F(SceneFrame, EndSceneRestoresThePrecisionAroundTheSoftwareSeam) {
  constexpr std::uint32_t kInProgress = 0x6A04C4, kSoftware = 0x29DA3A0;
  sys.end_scene();
  EXPECT_TRUE(a.host.seen.empty());

  a.put<std::uint8_t>(kInProgress, 1);
  put_word(kSoftware, 1);
  sys.end_scene();
  EXPECT_EQ(byte(kInProgress), 0);
  // The first control call changes the bits in mask 0x30000 for the engine call; the last one sets
  // the wider mask 0xFFFFF after it.
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"crt_controlfp", {0x20000, 0x30000}, ""},
                                                {"engine_004f23d0", {}, ""},
                                                {"crt_controlfp", {0x9001F, 0xFFFFF}, ""}}));
  a.host.seen.clear();
  sys.end_scene();
  EXPECT_TRUE(a.host.seen.empty());
}

TEST_F(SceneFrame, ViewportsAreFoldedScaledAndSubmittedWhenTheyFit) {
  put_word(0x29DA394, 640);
  put_word(0x29DA398, 480);
  constexpr std::uint32_t kRect = 0x500000;
  struct Case {
    int x, y, w, h;
    int stored_y;
    Words submitted;  // empty: not submitted
  };
  // Left and width scale by 640 / 512, top and height by 480 / 240: the second case gives 256 *
  // 1.25 = 320, (300 - 256) * 2 = 88 and 120 * 2 = 240. The folded top is written back to the
  // rectangle. A right edge of exactly 640 still fits.
  const Case cases[] = {
      {0, 0, 512, 240, 0, {0, 0, 640, 480}},
      {0, 300, 256, 120, 44, {0, 88, 320, 240}},  // the second buffer folds onto the first
      {0, -16, 16, 16, -16, {}},                  // y keeps its sign; scaled unsigned it is far off screen
      {256, 0, 512, 240, 0, {}},                  // left 320 + width 640 is past 640
  };
  for (const Case& c : cases) {
    a.host.seen.clear();
    a.put_i16s(kRect + 8, {c.x, c.y, c.w, c.h});
    sys.submit_viewport_rect(kRect);
    EXPECT_EQ(a.i16(kRect + 10), c.stored_y) << c.y;
    const auto set = calls("engine_004d36c0");
    if (c.submitted.empty()) {
      EXPECT_TRUE(set.empty()) << c.x << " " << c.y;
    } else {
      ASSERT_EQ(set.size(), 1u) << c.y;
      EXPECT_EQ(set[0].args, c.submitted);
    }
  }
}

TEST_F(SceneFrame, TheCommandListIsBuiltLastFirstInThePolyBuffer) {
  constexpr std::uint32_t kBase = 0x600000, kPolyBase = 0x6A0070, kCursor = 0x6A0074, kEnd = 0x6A0078,
                          kHead = 0x6A007C;
  a.host.answers["crt_new"] = kBase;
  sys.init_poly_buffer();
  EXPECT_EQ(calls("crt_new").at(0).args, (Words{176000}));
  EXPECT_EQ(word(kPolyBase), kBase);
  EXPECT_EQ(word(kEnd), kBase + 176000);

  // Three commands chained through their first words.
  put_word(0x510000, 0x510100);
  put_word(0x510100, 0x510200);
  put_word(0x510200, 0);
  // Each push writes eight bytes, the command and the address of the node pushed before it, so the
  // head is the last command of the chain and a 0 link marks the first. Three pushes move the
  // cursor by 24.
  sys.build_reverse_command_list(0x510000);
  EXPECT_EQ(word(kCursor), kBase + 24);
  EXPECT_EQ(word(kHead), kBase + 16);
  EXPECT_EQ(a.i32s(kBase + 16, 2), (std::vector<int>{0x510200, static_cast<int>(kBase + 8)}));
  EXPECT_EQ(a.i32s(kBase + 8, 2), (std::vector<int>{0x510100, static_cast<int>(kBase)}));
  EXPECT_EQ(a.i32s(kBase, 2), (std::vector<int>{0x510000, 0}));
  EXPECT_TRUE(log_lines().empty());

  // A full buffer: the push is dropped, the head stays and the cursor moves on.
  put_word(kEnd, kBase + 16);
  // The build starts over at the base. Two nodes fill the 16 bytes, so the third, at base + 16, is
  // dropped with a log line.
  sys.build_reverse_command_list(0x510000);
  EXPECT_EQ(word(kHead), kBase + 8);
  EXPECT_EQ(word(kCursor), kBase + 24);
  EXPECT_EQ(log_lines(), (Words{0x549EE4}));

  sys.free_poly_buffer();
  EXPECT_EQ(calls("crt_delete").at(0).args, (Words{kBase}));
  EXPECT_EQ(word(kPolyBase), 0u);
  // The first free set the base to 0, which keeps the buffer from being deleted twice.
  sys.free_poly_buffer();
  EXPECT_EQ(calls("crt_delete").size(), 1u);
}

TEST_F(SceneFrame, ACommandChainThatLoopsStopsWithTheRetailName) {
  a.host.answers["crt_new"] = 0x600000;
  sys.init_poly_buffer();
  put_word(0x510000, 0x510000);
  // A full buffer does not end the walk: 176000 bytes hold 22000 nodes, so the step limit has to
  // stop a command that points to itself.
  EXPECT_EQ(fault_text<std::runtime_error>([&] { sys.build_reverse_command_list(0x510000); }),
            "endless loop in D3D_BuildReverseCommandList: the command chain did not end within 1048576 steps");
}

TEST_F(SceneFrame, ListHeapsAreFreeChainsOfEightByteNodes) {
  constexpr std::uint32_t kBase = 0x520000;
  // Fills the two words before the base and room for three nodes, so a zero found there later was
  // written by the call.
  for (std::uint32_t i = 0; i < 8; ++i) put_word(kBase - 8 + 4 * i, 0xAAAAAAAA);
  sys.init_list_heap(kBase, 0);
  EXPECT_EQ(word(kBase - 8), 0xAAAAAAAAu);  // nothing before the base
  EXPECT_EQ(word(kBase), 0xAAAAAAAAu);

  sys.init_list_heap(kBase, 1);
  EXPECT_EQ(a.i32s(kBase, 2), (std::vector<int>{0, 0}));
  sys.init_list_heap(kBase, 3);
  EXPECT_EQ(a.i32s(kBase, 6), (std::vector<int>{kBase + 8, 0, kBase + 16, 0, 0, 0}));
}

TEST_F(SceneFrame, FixedRectanglesDrawACopyWithTheirSize) {
  constexpr std::uint32_t kPrimitive = 0x530000;
  for (std::uint32_t i = 0; i < 5; ++i) put_word(kPrimitive + 4 * i, 0x11223344 + i);
  const std::string before = a.bytes(kPrimitive, 20);
  // The draw works on a 20-byte copy in the scratch, where bytes 12 to 15 become width and height;
  // the caller's primitive keeps its own bytes there.
  sys.draw_eight_rectangle(kPrimitive);
  EXPECT_EQ(a.bytes(kPrimitive, 20), before);
  EXPECT_EQ(a.bytes(0x7FF00700, 12), before.substr(0, 12));
  EXPECT_EQ(a.i16s(0x7FF00700 + 12, 2), (std::vector<int>{8, 8}));
  EXPECT_EQ(a.bytes(0x7FF00700 + 16, 4), before.substr(16, 4));
  EXPECT_EQ(a.host.seen, (std::vector<SeenCall>{{"engine_004d5e40", {0x7FF00700}, ""}}));
  sys.draw_sixteen_rectangle(kPrimitive);
  EXPECT_EQ(a.i16s(0x7FF00700 + 12, 2), (std::vector<int>{16, 16}));
  sys.draw_unit_rectangle(kPrimitive);
  EXPECT_EQ(a.i16s(0x7FF00700 + 12, 2), (std::vector<int>{1, 1}));
}

TEST_F(SceneFrame, TheFrameRateIsRefreshedOnceEvery61Calls) {
  constexpr std::uint32_t kCountdown = 0x6A05C0, kEvents = 0x6A05AC, kLastEvents = 0x6A05B4, kRate = 0x54A218;
  put_float(0x519988, 2.0f);
  put_float(0x51998C, 3.0f);
  put_float(0x519990, 0.25f);
  put_word(kCountdown, 5);
  a.put(kRate, -1.0);
  sys.frame_rate_meter();
  EXPECT_EQ(a.i32(kCountdown), 4);
  EXPECT_EQ(a.get<double>(kRate), -1.0);

  put_word(kCountdown, 0);
  put_word(kLastEvents, 0xFFFFFFF0);  // the difference wraps: 48 events
  put_word(kEvents, 0x20);
  sys.frame_rate_meter();
  EXPECT_EQ(a.i32(kCountdown), 60);
  EXPECT_EQ(word(kLastEvents), 0x20u);
  EXPECT_EQ(a.get<double>(kRate), 2.0 / (3.0 / (0.25 * 48.0)));  // 8 frames a second

  int refreshes = 0;
  // From 60, sixty calls count down to 0 and the 61st refreshes. No event arrives in between, so
  // the rate becomes 0, which still differs from the -1.0 marker.
  for (int i = 0; i < 61; ++i) {
    a.put(kRate, -1.0);
    sys.frame_rate_meter();
    refreshes += a.get<double>(kRate) != -1.0 ? 1 : 0;
  }
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(a.i32(kCountdown), 60);
}

TEST_F(SceneFrame, BitMaskUtilitiesAndTheTimerQuery) {
  using runtime::pcplatform::PcSystem;
  EXPECT_EQ(PcSystem::lowest_bit(0x8000), 15u);
  EXPECT_EQ(PcSystem::lowest_bit(0x8001), 0u);
  // Zero gives the same answer as a mask with bit 0 set, so a caller that must tell them apart has
  // to test for 0 first.
  EXPECT_EQ(PcSystem::lowest_bit(0), 0u);
  EXPECT_EQ(PcSystem::lowest_bit(0x80000000), 31u);
  EXPECT_EQ(PcSystem::bit_count(0xF800), 5u);
  EXPECT_EQ(PcSystem::bit_count(0xFFFFFFFF), 32u);
  EXPECT_EQ(sys.timer_active(), 0u);
  put_word(0x6A05A0, 0x100);
  EXPECT_EQ(sys.timer_active(), 1u);
}

}  // namespace
}  // namespace plankrun::testing
