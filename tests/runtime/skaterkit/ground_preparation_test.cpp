// The stance flip before the ground physics (its gates, the press used up,
// the two sounds) and the side probes after it, with the recovery of a skater
// pushed off walls on both sides.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/runtime/skaterkit/contact_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Triple = std::array<std::int32_t, 3>;

constexpr std::uint32_t kGroundPreparation = 0x49DAD0, kRecovery = 0x49D9C0;
constexpr std::uint32_t kRnd = 0x4C9340, kSfx = 0x4AD620, kRequestStart = 0x4903F0;
constexpr std::uint32_t kProbe = 0x4957C0, kTurn = 0x49B500, kLog = 0x4CF850;
constexpr std::uint32_t kBrakeMode = 0x2DF8, kBailFlag = 0x2F64, kManual = 0x2DD4, kAnimation = 0xF6;
constexpr std::uint32_t kFlipCancel = 0x2DD0, kNollieWord = 0x31F0, kPosition = 0x8, kRecovered = 0x2E0C;
constexpr std::uint32_t kTrigger = 0x71;
// This is -1 as an unsigned word, the side argument for left; the right side is 1.
constexpr std::uint32_t kLeft = 0xFFFFFFFF;

struct GroundPreparation : ContactFixture {
  // The method uses a press up by clearing this byte, so tests that loop must press again before
  // each call.
  void press() { a.put<std::uint8_t>(kPad + kTrigger, 1); }
  std::uint32_t trigger() const { return a.get<std::uint8_t>(kPad + kTrigger); }
};

// A taken press has four visible effects: the trigger is cleared, animation 130 is requested, the
// flip word becomes 1 and the nollie word drops to 0. In the other modes the starting 9 and the
// trigger must survive.
TEST_F(GroundPreparation, TheStanceFlipTakesAPressOnlyInBrakeModesZeroAndFour) {
  for (std::uint32_t mode = 0; mode <= 6; ++mode) {
    SCOPED_TRACE(mode);
    const bool takes = mode == 0 || mode == 4;
    set(kBrakeMode, mode);
    set(kManual, 0);
    set(kFlipCancel, 0);
    set(kNollieWord, 9);
    press();
    forget_calls();
    method(kGroundPreparation, kSkater);
    EXPECT_EQ(trigger(), takes ? 0u : 1u);
    EXPECT_EQ(engine_calls(kRequestStart), takes ? (std::vector<Words>{{kSkater, 130, 11013}}) : std::vector<Words>{});
    EXPECT_EQ(field(kFlipCancel), takes ? 1u : 0u);
    EXPECT_EQ(field(kNollieWord), takes ? 0u : 9u);
  }
}

TEST_F(GroundPreparation, APressIsLeftWhileBailingInAManualOrDuringTheFlip) {
  struct Case {
    std::uint32_t bail, manual;
    std::int16_t animation;
  };
  // Each case closes one gate and sets the other two open, so no gate can hide behind another.
  // Animation 130 is the one the flip itself requests, which keeps a press from restarting a flip
  // in progress.
  for (const Case c : {Case{1, 0, 0}, Case{0, 1, 0}, Case{0, 0, 130}}) {
    set(kBailFlag, c.bail);
    set(kManual, c.manual);
    set_half(kAnimation, c.animation);
    press();
    forget_calls();
    method(kGroundPreparation, kSkater);
    EXPECT_EQ(trigger(), 1u);
    // An empty call list also rules out the random draw and the sound, not just the animation
    // request.
    EXPECT_TRUE(call_names().empty());
  }
}

TEST_F(GroundPreparation, TheSoundFollowsTheRandomValue) {
  // The draw is out of 128 and splits in the middle: 0 to 63 plays 175, 64 to 127 plays 174. The
  // values on both sides of the split pin the comparison.
  for (const auto& [random, sound] : {std::pair{0u, 175u}, {63u, 175u}, {64u, 174u}, {127u, 174u}}) {
    answer(kRnd, random);
    press();
    forget_calls();
    method(kGroundPreparation, kSkater);
    EXPECT_EQ(engine_calls(kRnd), (std::vector<Words>{{128}}));
    EXPECT_EQ(engine_calls(kSfx), (std::vector<Words>{{sound, 8192, 0}})) << random;
  }
}

struct BounceRecovery : ContactFixture {
  BounceRecovery() {
    set_vector(kSkater + kPosition, {100, 200, 300});
    set_vector(kSkater + kRecovered, {7, 8, 9});
    // The earlier handler is copied and runs first, so the push written here is the last word on
    // the position. The three position triples differ, which lets a test tell a kept push from a
    // return to the start or to the recovered place.
    auto before = a.host.during;
    a.host.during = [this, before](const SeenCall& call) {
      if (before) before(call);
      if (call.name == engine(kProbe)) set_vector(kSkater + kPosition, {555, 556, 557});  // the probe's push
    };
  }
  std::vector<std::uint32_t> probe_sides() const {
    std::vector<std::uint32_t> sides;
    for (const Words& words : engine_calls(kProbe)) sides.push_back(words.at(1));
    return sides;
  }
};

TEST_F(BounceRecovery, OnlyASkaterPushedOffBothSidesGoesBack) {
  struct Case {
    std::vector<std::uint32_t> answers;
    std::vector<std::uint32_t> sides;
    std::uint32_t line;  // 0: no recovery
  };
  // Left is probed first, then right. Two hits in a row recover at once; if only the right hits,
  // left is probed again, because the push off the right wall may have met one there. The two
  // recovery paths log different lines.
  const Case cases[] = {
      {{1, 1}, {kLeft, 1}, 10934},
      {{1, 0}, {kLeft, 1}, 0},
      {{0, 0}, {kLeft, 1}, 0},
      {{0, 1, 1}, {kLeft, 1, kLeft}, 10949},
      {{0, 1, 0}, {kLeft, 1, kLeft}, 0},
  };
  for (const bool park : {false, true}) {
    a.put<std::uint8_t>(0x5614C4, park ? 1 : 0);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "park " << park << ", line " << c.line << ", calls " << c.sides.size());
      // The simulated push moved the skater in the previous round, so the starting point has to be
      // restored.
      set_vector(kSkater + kPosition, {100, 200, 300});
      answers_in_turn(kProbe, c.answers);
      forget_calls();
      method(kRecovery, kSkater);
      EXPECT_EQ(probe_sides(), c.sides);
      for (const Words& words : engine_calls(kProbe)) EXPECT_EQ(words, (Words{kSkater, words[1], 10, 1}));
      const bool turned = park && c.line != 0;
      // Three outcomes: without a recovery the push stands, with one outside a park the skater
      // returns to where it stood before the probes, and in a park it goes to the recovered place,
      // logged and turned.
      const Triple expected = c.line == 0 ? Triple{555, 556, 557} : turned ? Triple{7, 8, 9} : Triple{100, 200, 300};
      EXPECT_EQ(vector(kSkater + kPosition), expected);
      EXPECT_EQ(engine_calls(kLog), turned ? (std::vector<Words>{{0x536DBC, c.line}}) : std::vector<Words>{});
      EXPECT_EQ(engine_calls(kTurn), turned ? (std::vector<Words>{{kSkater, 2200, 1, 0}}) : std::vector<Words>{});
    }
  }
}

TEST_F(BounceRecovery, ABailingSkaterProbesSeventyUnits) {
  set(kBailFlag, 1);
  method(kRecovery, kSkater);
  // Both probes go unanswered by a wall here, so there is no third; bailing raises the reach from
  // 10 to 70.
  EXPECT_EQ(engine_calls(kProbe), (std::vector<Words>{{kSkater, kLeft, 70, 1}, {kSkater, 1, 70, 1}}));
}

}  // namespace
}  // namespace plankrun::testing
