// The screen frame loop on a recording host with a virtual clock (one tick a
// delivery): the order of a pass, the answers that end it, the quit
// combination, the frame wait with its unsigned stamp test, and the clock
// word in replay; the whole-screen view record.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/frontend/framework/screen_kit.h"
#include "tests/support/fault_text.h"
#include "tests/support/math_arena.h"

namespace plankrun::testing {
namespace {

using runtime::frontend::ScreenKit;
using Names = std::vector<std::string>;

constexpr std::uint32_t kCounter = 0x56E31C;
constexpr std::uint32_t kStamp = 0x568624;
const char* const kTick = "engine_004f7ce0";
const char* const kQuit = "engine_00452d30";

class FrameLoop : public ::testing::Test {
 protected:
  FrameLoop() {
    // The clock seam: each delivery advances the counter by one tick and
    // answers it.
    a.host.during = [this](const SeenCall& call) {
      if (call.name != kTick) return;
      const std::uint32_t ticks = a.get<std::uint32_t>(kCounter) + 1;
      a.put(kCounter, ticks);
      a.host.answers[kTick] = ticks;
    };
  }

  // Runs the loop with a step answering `answers` in turn; the step, update
  // and draw each leave a mark among the calls.
  int run(std::vector<int> answers) {
    std::size_t next = 0;
    auto mark = [this](const char* what) { a.host.seen.push_back({what, {}, {}}); };
    return screen.frame_loop([&] { mark("step"); return answers.at(next++); }, [&] { mark("update"); },
                             [&] { mark("draw"); });
  }
  Names names() const {
    Names out;
    for (const SeenCall& call : a.host.seen) out.push_back(call.name);
    return out;
  }
  std::size_t deliveries() const {
    std::size_t n = 0;
    for (const SeenCall& call : a.host.seen) n += call.name == kTick;
    return n;
  }

  MathArena a;
  ScreenKit screen{a.memory, a.services, nullptr, nullptr, nullptr};
};

const Names kBeforeStep = {kTick, "engine_004f5ff0", "engine_004dae00", "engine_00418150", "engine_004304b0",
                           "engine_00489a10", "step"};

TEST_F(FrameLoop, OnePassRunsTheFrontEndFrameInOrder) {
  EXPECT_EQ(run({0, 1}), 1);
  Names expected = kBeforeStep;
  for (const char* name : {kQuit, "update", "draw", "engine_004e8740", "engine_004c9300", kTick, "engine_00430510",
                           "engine_00466c00"}) {
    expected.push_back(name);
  }
  expected.insert(expected.end(), kBeforeStep.begin(), kBeforeStep.end());
  EXPECT_EQ(names(), expected);
  EXPECT_EQ(a.host.seen[10].args, std::vector<std::uint32_t>{0});  // the empty entry
  EXPECT_EQ(a.host.seen[11].args, std::vector<std::uint32_t>{1});  // Pause
  EXPECT_EQ(a.get<std::uint32_t>(kStamp), 2u);
}

TEST_F(FrameLoop, AnswersOneAndTwoEndThePassBeforeTheQuitTestAndOthersKeepItRunning) {
  for (int end : {1, 2}) {
    a.host.seen.clear();
    EXPECT_EQ(run({end}), end);
    EXPECT_EQ(names(), kBeforeStep);
  }
  a.host.seen.clear();
  EXPECT_EQ(run({0, 3, -1, 0x7FFFFFFF, 2}), 2);
  std::size_t steps = 0;
  for (const std::string& name : names()) steps += name == "step";
  EXPECT_EQ(steps, 5u);
}

TEST_F(FrameLoop, TheQuitCombinationEndsThePassAfterTheStepBeforeUpdateAndDraw) {
  a.host.answers[kQuit] = 0x100;  // only the low byte counts
  a.host.seen.clear();
  EXPECT_EQ(run({0, 2}), 2);
  a.host.answers[kQuit] = 1;
  a.host.seen.clear();
  EXPECT_EQ(run({3}), 3);
  Names expected = kBeforeStep;
  expected.push_back(kQuit);
  EXPECT_EQ(names(), expected);
}

TEST_F(FrameLoop, EveryPassLastsTwoTicks) {
  struct Case {
    std::uint32_t counter;
    std::uint32_t stamp;
    std::size_t deliveries;  // in one pass
    std::uint32_t stamp_after;
  };
  for (const Case& c : {Case{0, 0, 2, 2}, Case{100, 100, 2, 102}, Case{10, 5, 1, 11}, Case{10, 9, 1, 11},
                        Case{0xFFFFFFFD, 0xFFFFFFFE, 1, 0xFFFFFFFE}}) {
    a.put(kCounter, c.counter);
    a.put(kStamp, c.stamp);
    a.host.seen.clear();
    run({0, 1});
    EXPECT_EQ(deliveries(), c.deliveries + 1) << c.counter;  // and one in the ending pass
    EXPECT_EQ(a.get<std::uint32_t>(kStamp), c.stamp_after) << c.counter;
  }
}

TEST_F(FrameLoop, AnEmptyCallableThrowsWhenItsTurnComes) {
  EXPECT_THROW(screen.frame_loop({}, [] {}, [] {}), std::bad_function_call);
  EXPECT_EQ(names().size(), 6u);
  EXPECT_THROW(screen.frame_loop([] { return 0; }, {}, [] {}), std::bad_function_call);
  EXPECT_THROW(screen.frame_loop([] { return 0; }, [] {}, {}), std::bad_function_call);
}

TEST_F(FrameLoop, InReplayTheClockWordHoldsTheQueuedTicksAndAStoppedClockEndsTheWait) {
  a.services.host = nullptr;
  a.services.scripted[kTick] = {5, 6, 7};
  a.put(kStamp, std::uint32_t{4});
  screen.game_frame_tick();
  EXPECT_EQ(a.get<std::uint32_t>(kCounter), 5u);

  a.services.scripted[kTick] = {20};  // then 0 for ever: the counter never reaches the stamp again
  a.put(kStamp, std::uint32_t{30});
  const std::string fault = fault_text<runtime::RetailFailure>([&] { run({0, 0}); });
  EXPECT_EQ(fault, "endless loop in the screen frame loop: the wait for the frame time did not end within 65536 steps");
}

TEST_F(FrameLoop, TheViewRecordCoversTheWholeScreen) {
  a.put(0x29DA394, std::uint32_t{640});
  a.put(0x29DA398, std::uint32_t{480});
  screen.init_view(0x20000000);
  EXPECT_EQ(a.i16s(0x20000000, 7), (std::vector<int>{640, 480, 0, 0, 10, 30000, 1706}));
}

}  // namespace
}  // namespace plankrun::testing
