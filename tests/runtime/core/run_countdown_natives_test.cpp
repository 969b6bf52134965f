// The end-of-run countdown by retail address: the stop gate, the resting
// animations, the count by the frame count, the HORSE button skip, the
// landed-score hold and commit, the voice stops and the end-level switch.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/options/frame_pacing.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;
using Names = std::vector<std::string>;

constexpr std::uint32_t kUpdate = 0x469A30;
constexpr std::uint32_t kSkater1 = 0x40000000, kSkater2 = 0x40010000;
// The tests drive the countdown by writing these words directly, because the routine keeps its
// progress in the game's memory and not in an object. The run-over word gates the count, the
// countdown word is what falls, and the frame count says how far it falls in one call.
constexpr std::uint32_t kRunOver = 0x568658, kCountdown = 0x568818, kCameraStep = 0x568610, kFrameCount = 0x56A940;
// Marks an empty voice slot, and is also the value of the last two arguments when a resting
// animation is started.
constexpr std::uint32_t kNone = 0xFFFFFFFF;
const char* const kStopVoice = "engine_004ad9f0";
const char* const kEndLevel = "engine_0044e0f0";
const char* const kResetInput = "engine_004cbf30";

// Starts each test from a finished run with one player: mode 2, 80 still to count, one frame per
// call. Tests change single words from there and call the update once for each simulated frame.
class Countdown : public KitsArena {
 protected:
  void SetUp() override {
    replay();
    put_u32(0x56A858, kSkater1);
    put_u32(0x533F38, 2);
    put_u32(kRunOver, 1);
    put_u32(kCountdown, 80);
    put_u32(kCameraStep, 64);
    put_u32(kFrameCount, 1);
    // Both skaters are laid out although just the first is registered, so a test adds the second
    // by publishing its pointer alone.
    for (std::uint32_t s : {kSkater1, kSkater2}) {
      put_u32(s + 0x30B8, 7);
      // With animation 93 and the byte at 0x107 left at 0 no resting animation starts, which keeps
      // the call log empty for tests that look at other calls.
      a.put<std::uint16_t>(s + 0xF6, 93);
      for (std::uint32_t v : {0x308Cu, 0x3090u, 0x3094u}) put_u32(s + v, kNone);
    }
  }
  // The pacing record is shared by the whole process, so a test that switches smoothing has to
  // hand back the old value or later tests would count at another rate.
  void TearDown() override { runtime::framepacing::pacing() = saved_; }
  void second_player() { put_u32(0x56A85C, kSkater2); }
  void smoothing(bool on) { runtime::framepacing::pacing().fine_steps = on; }
  std::int32_t countdown() const { return a.get<std::int32_t>(kCountdown); }

 private:
  // Copied while the fixture is constructed, which is before a test body can change the record.
  runtime::framepacing::PacingRecord saved_ = runtime::framepacing::pacing();
};

// One moving skater of either player is enough to stop the routine before it makes a call or
// counts. State 3 moves even with an idle busy word, and state 0 moves when that word is non-zero.
TEST_F(Countdown, AMovingSkaterFreezesEverything) {
  struct Case {
    std::uint32_t state, busy;
    bool second;
  };
  const Case cases[] = {{3, 0, false}, {0, 1, false}, {3, 0, true}, {0, 5, true}};
  for (const Case& c : cases) {
    forget_calls();
    const std::uint32_t moving = c.second ? kSkater2 : kSkater1;
    second_player();
    put_u32(moving + 0x30B8, c.state);
    put_u32(moving + 0x2DD4, c.busy);
    call(kUpdate);
    EXPECT_TRUE(call_names().empty()) << c.state;
    EXPECT_EQ(countdown(), 80);
    // Back to resting, so the next case has a single mover. The busy word can stay dirty because
    // state 7 ignores it.
    put_u32(moving + 0x30B8, 7);
  }
  // State 7 waits whatever its busy word says; state 0 waits when idle.
  put_u32(kSkater1 + 0x2DD4, 9);
  put_u32(kSkater2 + 0x30B8, 0);
  put_u32(kSkater2 + 0x2DD4, 0);
  call(kUpdate);
  EXPECT_EQ(countdown(), 79);
}

// Animation 0 leads to 93, and 93 or 95 with the flag set leads to 95, so the last one restarts
// itself. A clear flag or another animation, such as 94, starts nothing.
TEST_F(Countdown, RestingAnimationsStartByTheCurrentAnimation) {
  struct Case {
    std::uint16_t animation;
    std::uint8_t flag;
    std::uint32_t run_over;
    Names logged;
    Calls started;
  };
  const Case cases[] = {
      {0, 0, 1, {"printf_log"}, {{kSkater1, 93, 0, kNone, kNone}}},
      {93, 1, 1, {"printf_log"}, {{kSkater1, 95, 0, kNone, kNone}}},
      {95, 1, 1, {"printf_log"}, {{kSkater1, 95, 0, kNone, kNone}}},
      {93, 0, 1, {}, {}},
      {94, 1, 1, {}, {}},
      {0, 0, 2, {}, {}},
  };
  for (const Case& c : cases) {
    forget_calls();
    a.put<std::uint16_t>(kSkater1 + 0xF6, c.animation);
    a.put<std::uint8_t>(kSkater1 + 0x107, c.flag);
    // The run-over word has to equal 1: the case with 2 starts no animation and leaves the count
    // at 80.
    put_u32(kRunOver, c.run_over);
    put_u32(kCountdown, 80);
    call(kUpdate);
    EXPECT_EQ(args_of("engine_00480730"), c.started) << c.animation;
    const Calls logs = args_of("printf_log");
    EXPECT_EQ(logs.size(), c.logged.size()) << c.animation;
    if (!logs.empty()) {
      // The log text follows the animation being started: one address for 93, the other for 95.
      EXPECT_EQ(logs[0][0], c.animation == 0 ? 0x5343CCu : 0x5343B8u);
    }
    if (c.run_over != 1) {
      EXPECT_EQ(countdown(), 80) << "no count without the run-over flag";
    }
  }
}

// With smoothing the frame count is subtracted, so 0 leaves 80 and 3 gives 77. Without it the same
// word 3 still takes off just 1, giving 76.
TEST_F(Countdown, TheCountFallsByTheFrameCount) {
  smoothing(true);
  put_u32(kFrameCount, 0);
  call(kUpdate);
  EXPECT_EQ(countdown(), 80);
  put_u32(kFrameCount, 3);
  call(kUpdate);
  EXPECT_EQ(countdown(), 77);
  smoothing(false);  // the retail rate counts 1 whatever the word says
  call(kUpdate);
  EXPECT_EQ(countdown(), 76);
  EXPECT_TRUE(args_of(kEndLevel).empty());

  // 1 - 2 is not above 0: the run ends, both players' input reset, the second with 0.
  smoothing(true);
  put_u32(kFrameCount, 2);
  put_u32(kCountdown, 1);
  call(kUpdate);
  // The count is not clamped at 0, so the end must be tested as "not above 0" and not as "equal to
  // 0".
  EXPECT_EQ(countdown(), -1);
  // No second player is registered here, so its null pointer is what the second reset receives.
  EXPECT_EQ(args_of(kResetInput), (Calls{{kSkater1}, {0}}));
  EXPECT_EQ(args_of(kEndLevel).size(), 1u);
  EXPECT_EQ(u32(kRunOver), 0u);
}

// The skip needs a count already below 60 when the frame begins: 60 with the button down just
// falls to 59, while 59 drops straight to 0 and ends the run. The byte at 0x56B018 does not skip,
// so 59 becomes 58.
TEST_F(Countdown, TheHorseButtonEndsTheLastSixtyValuesAtOnce) {
  put_u32(0x533F38, 7);
  struct Case {
    std::uint32_t count, button;
    std::int32_t after;
  };
  const Case cases[] = {{60, 0x56B028, 59}, {59, 0x56B028, 0}, {59, 0x56B194, 0}, {59, 0x56B018, 58}, {40, 0, 39}};
  for (const Case& c : cases) {
    forget_calls();
    // Ending a run clears this word, so each case must set it again or the count would stand
    // still.
    put_u32(kRunOver, 1);
    put_u32(kCountdown, c.count);
    // Writing the three bytes in each case also releases the button held by the case before.
    for (std::uint32_t b : {0x56B028u, 0x56B194u, 0x56B018u}) a.put<std::uint8_t>(b, b == c.button ? 1 : 0);
    call(kUpdate);
    EXPECT_EQ(countdown(), c.after) << c.count << " " << std::hex << c.button;
    EXPECT_EQ(args_of(kEndLevel).size(), c.after == 0 ? 1u : 0u);
  }
  // A landed score never holds a HORSE run open.
  forget_calls();
  put_u32(kRunOver, 1);
  put_u32(kCountdown, 1);
  put_u32(kSkater1 + 0x2A8, 500);
  call(kUpdate);
  EXPECT_EQ(args_of(kEndLevel).size(), 1u);
  EXPECT_EQ(u32(kSkater1 + 0x2A8), 500u);
}

// The count would go from 1 to 0, but a pending score puts it back to 1, so the end is tried again
// on the next frame. The press moves the pending 300 onto the committed 1000, and the run ends one
// frame later.
TEST_F(Countdown, ALandedScoreHoldsTheRunUntilAPressCommitsIt) {
  second_player();
  put_u32(kSkater2 + 0x2A8, 300);
  put_u32(kSkater2 + 0x16C, 1000);
  put_u32(kCountdown, 1);
  call(kUpdate);  // player 1 alone holds the run open
  EXPECT_EQ(countdown(), 1);
  EXPECT_EQ(u32(kCameraStep), 0u);
  EXPECT_TRUE(args_of(kEndLevel).empty());
  EXPECT_EQ(u32(kSkater2 + 0x2A8), 300u);

  a.put<std::uint8_t>(0x56B164, 1);  // pad 1's button record 0 commits player 1's score
  a.put<std::uint8_t>(0x56B008, 1);  // pad 0's press has nothing to commit
  call(kUpdate);
  EXPECT_EQ(u32(kSkater2 + 0x16C), 1300u);
  EXPECT_EQ(u32(kSkater2 + 0x2A8), 0u);
  EXPECT_EQ(u32(kSkater1 + 0x16C), 0u);
  EXPECT_TRUE(args_of(kEndLevel).empty());

  call(kUpdate);  // the first frame with nothing pending ends the run
  EXPECT_EQ(args_of(kEndLevel).size(), 1u);
}

// Stopped slots are set back to empty, so a handle is not stopped twice. The second skater's word
// at 0x308C is left out: 21 is neither stopped nor cleared.
TEST_F(Countdown, TheEndStopsTheLiveVoicesOnce) {
  second_player();
  put_u32(kSkater1 + 0x308C, 11);
  put_u32(kSkater1 + 0x3094, 12);
  put_u32(kSkater2 + 0x308C, 21);  // player 1's first voice is not stopped
  put_u32(kSkater2 + 0x3090, 22);
  put_u32(kCountdown, 1);
  call(kUpdate);
  EXPECT_EQ(args_of(kStopVoice), (Calls{{11}, {12}, {22}}));
  EXPECT_EQ((std::vector<std::uint32_t>{u32(kSkater1 + 0x308C), u32(kSkater1 + 0x3094), u32(kSkater2 + 0x3090)}),
            (std::vector<std::uint32_t>{kNone, kNone, kNone}));
  EXPECT_EQ(u32(kSkater2 + 0x308C), 21u);
  // The level switch must come last, after the voices have been stopped.
  EXPECT_EQ(call_names().back(), kEndLevel);
}

}  // namespace
}  // namespace plankrun::testing
