// The heading update by retail address: the target frame and its cap, the
// frame steps toward it, the frames held in a sub-tick, the second turning
// set, and the turn's end.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/options/frame_pacing.h"
#include "tests/runtime/skaterkit/skater_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
namespace fp = runtime::framepacing;

constexpr std::uint32_t kUpdateHeading = 0x492F20;
constexpr std::uint32_t kRequestRange = 0x490450;
constexpr std::uint32_t kRequestFull = 0x490480;
constexpr std::uint32_t kRequestStart = 0x4903F0;
constexpr std::uint32_t kCompletionCheck = 0x496280;
constexpr std::uint32_t kTurn = 0x3148;
constexpr std::uint32_t kFrame = 0xF4;
constexpr std::uint32_t kAnimation = 0xF6;
constexpr std::uint32_t kFlags = 0xD8;
constexpr std::uint32_t kSetChoice = 0x2DD8;
constexpr std::uint32_t kPadRecords = 0x2CCC;
constexpr std::uint32_t kWholeFrames = 0x56A940;

class HeadingTest : public SkaterFixture {
 protected:
  HeadingTest() { set(kPadRecords, 0x360000); }
  ~HeadingTest() override { fp::pacing() = fp::PacingRecord{}; }
  std::int16_t heading(std::int32_t turn) {
    set(kTurn, static_cast<std::uint32_t>(turn));
    call_member(kUpdateHeading, kSkater);
    return half(kFrame);
  }
};

TEST_F(HeadingTest, TheFrameStepsTowardTheCappedTargetByOneThreeOrFive) {
  set_half(kAnimation, 7);
  std::vector<std::int16_t> frames;
  for (int i = 0; i < 9; ++i) frames.push_back(heading(0x2D000));  // trunc(0x2D000 x 22 / 0x2D000) = 22
  EXPECT_EQ(frames, (std::vector<std::int16_t>{5, 10, 13, 16, 19, 20, 21, 22, 22}));
  EXPECT_EQ(heading(0x5A000), 22);  // twice as far: still the cap
  EXPECT_EQ(engine_calls(kRequestRange).back(), (Words{kSkater, 7, 22, 22, 4340}));
  // Back toward a smaller target; the stick pushed far halves it.
  a.put<std::int8_t>(kSkater + 0x31A2, 31);
  EXPECT_EQ(heading(0x2D000), 19);  // target 11: a distance of 11 steps by 3
}

TEST_F(HeadingTest, ASubTickWithoutAWholeFrameKeepsTheFrameButStillRequestsIt) {
  set_half(kAnimation, 7);
  set_half(kFrame, 3);
  fp::pacing() = fp::pacing_for_rate(120, false, false);
  put_u32(kWholeFrames, 0);
  EXPECT_EQ(heading(0x2D000), 3);
  EXPECT_EQ(engine_calls(kRequestRange), (std::vector<Words>{{kSkater, 7, 3, 3, 4340}}));
  put_u32(kWholeFrames, 1);
  EXPECT_EQ(heading(0x2D000), 8);
}

TEST_F(HeadingTest, TheSideAndTheMirrorChooseTheAnimation) {
  struct Case {
    std::int32_t turn;
    std::uint32_t mirrored;
    std::uint32_t animation, word;
  };
  const Case cases[] = {{-0x2D000, 0, 6, 4331}, {-0x2D000, 2, 7, 4308}, {0x2D000, 0, 7, 4340}, {0x2D000, 2, 6, 4318}};
  for (const Case& c : cases) {
    forget_calls();
    set_half(kAnimation, 8);  // another turning animation: the frame starts at 0
    set_half(kFrame, 9);
    set(kFlags, c.mirrored);
    const std::int16_t frame = heading(c.turn);
    // Mirrored right turns first step the frame by one more.
    EXPECT_EQ(frame, c.turn > 0 && c.mirrored != 0 ? 6 : 5) << c.turn << " " << c.mirrored;
    EXPECT_EQ(engine_calls(kRequestRange).at(0).at(1), c.animation) << c.turn << " " << c.mirrored;
    EXPECT_EQ(engine_calls(kRequestRange).at(0).at(4), c.word) << c.turn << " " << c.mirrored;
  }
}

TEST_F(HeadingTest, TheSecondSetSwitchesAnimationAndChecksCompletionAtItsCap) {
  set(kSetChoice, 1);
  set_half(kAnimation, 7);  // the matching animation of a right turn: becomes 10 at the target
  set_half(kFrame, 0);
  EXPECT_EQ(heading(0x2D000), 12);  // target trunc(0x2D000 x 12 / 0x2D000) = 12, set at once
  EXPECT_EQ(half(kAnimation), 10);
  EXPECT_EQ(engine_calls(kCompletionCheck), (std::vector<Words>{{kSkater}}));
  // Already in the new animation: the frame is kept and stepped.
  forget_calls();
  set_half(kFrame, 4);
  EXPECT_EQ(heading(0x2D000), 7);
  EXPECT_TRUE(engine_calls(kCompletionCheck).empty());
}

TEST_F(HeadingTest, TheTurnsEndReturnsToThePlainAnimations) {
  for (const auto& [animation, full, start] : std::vector<std::tuple<std::int16_t, bool, bool>>{
           {9, true, false}, {10, true, false}, {6, false, true}, {7, false, true}, {8, false, false}}) {
    forget_calls();
    set_half(kAnimation, animation);
    heading(0);
    EXPECT_EQ(engine_calls(kRequestFull), (full ? std::vector<Words>{{kSkater, 8, 19, 26, 19, 4450}} : std::vector<Words>{}));
    EXPECT_EQ(engine_calls(kRequestStart), (start ? std::vector<Words>{{kSkater, 0, 4444}} : std::vector<Words>{}));
    EXPECT_TRUE(engine_calls(kRequestRange).empty());
  }
}

}  // namespace
}  // namespace plankrun::testing
