// The skater really skates in the synthetic level: the real game process
// and game library under the quick start, for two minutes of the virtual
// clock (3600 frames at the game's own 30 frames a second), with the
// skater's words watched poll by poll. Without input it stands on the floor
// at the restart point. Under the scripted keys it ollies where it stands
// and lands back on the floor, then one push rolls it forward along the
// floor and up the ramp, it climbs the slope, rolls back down (turning to
// ride the way it goes), rolls along the rail's top behind the start and
// stops on the floor beyond, where the turn key turns it about to face the
// rail again. With the game's own autokick (the career's default controller
// option) it pushes itself from the start: that is why, without the option
// set, the level's start seems to set it rolling.
//
// Positions are in units (4096 to a unit in the record); y is negative
// upward. The skater stands 30 units off the face under it (along its up
// vector), so on the floor at y = 0 its y is -30, on the rail's top (-16)
// -46; a snap of less than one unit is not made, so after a landing y may
// stay up to a unit away from those heights.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/spike/skater_path.h"
#include "tests/spike/synthetic_road.h"
#include "tests/support/synthetic_level.h"
#include "tests/support/synthetic_level_image.h"

namespace plankrun::testing {
namespace {

// Two minutes of the virtual clock at the game's own frame rate.
constexpr std::uint32_t kFrames = 3600;

constexpr double kStandOff = 30;                // units off the face the skater stands on
constexpr double kFloorY = -kStandOff;          // the floor is at y = 0
constexpr double kRailTopY = -16 - kStandOff;   // the rail's top is 16 units up
constexpr double kUnit = 1.0;                   // the snap's least move

// The ramp: x in [-64, 64], its slope rising from z = 64 at y = 0 to z = 192
// at y = -64 (one unit up every two along z).
constexpr double kRampFoot = 64, kRampTop = 192, kRampHalfWidth = 64;
// The rail's top: 4 units across x at x = 0, 96 along z behind the start,
// from its near end (z = -64) to its far end (z = -160), on the roll back's
// line.
using G = SyntheticGeometry;
constexpr double kRailNearZ = G::kRailNear[2], kRailFarZ = G::kRailFar[2], kRailHalfWidth = G::kRailHalfWidth;

bool on_floor(const SkaterAt& s) { return s.state == 0 && std::abs(s.y - kFloorY) < kUnit; }

// One run of the quick start into the level.
ProgramResult level_run(std::uint32_t frames, const std::string& watches, const std::string& input = "",
                        bool own_autokick = false) {
  SyntheticRun spike;
  spike.env["PN_SPIKE_FRAMES"] = std::to_string(frames);
  spike.env["PN_QUICK_START"] = std::to_string(kSyntheticLevelIndex) + ",0";
  spike.env["PN_WATCH_WORDS"] = watches;
  // The scripted pushes are the only ones: no autokick.
  if (!own_autokick) spike.env["PN_AUTOKICK"] = "0";
  return spike.boot(input);
}

// The input polls of the run, from its frame-limit line.
std::uint32_t input_polls(const ProgramResult& r) {
  const std::string all = r.out + r.err;
  const std::size_t at = all.find("frame limit: ");
  if (at == std::string::npos) return 0;
  const std::size_t end = all.find(" input polls", at);
  const std::size_t start = all.rfind(' ', end - 1);
  return end == std::string::npos ? 0 : static_cast<std::uint32_t>(std::stoul(all.substr(start + 1, end - start - 1)));
}

void expect_clean_run(const ProgramResult& r, std::uint32_t frames) {
  const std::string all = r.out + r.err;
  EXPECT_EQ(r.exit_code, 0) << tail(all);
  EXPECT_TRUE(contains(all, "frame limit: " + std::to_string(frames) + " frames of Game_FrameTick")) << tail(all);
  expect_no_failure_lines(all);
}

class SyntheticLevelSkate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The skater object lies at the same address in every run: the runs are
    // the same up to the first input.
    char watch[16];
    std::snprintf(watch, sizeof watch, "%x", kPlayerSkater);
    const ProgramResult first = level_run(60, watch);
    skater_ = WatchTrack(first.out + first.err).at(kPlayerSkater, 60);
    if (skater_ == 0) return;
    const std::string words = SkaterTrack::watch_list(skater_);
    still_ = new ProgramResult(level_run(kFrames, words));
    grounded_ = SkaterTrack(still_->out + still_->err, skater_).first_change(skater_word::kY);
    ollie_ = after(grounded_, kPathOllie);
    push_ = after(grounded_, kPathPush);
    turn_ = after(grounded_, kPathTurn);
    path_ = new ProgramResult(level_run(kFrames, words, input_script({ollie_, push_, turn_})));
    rolling_ = new ProgramResult(level_run(300, words, "", true));
  }
  static void TearDownTestSuite() {
    delete still_;
    delete path_;
    delete rolling_;
    still_ = path_ = rolling_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(skater_, 0u) << "no skater object: the level's road stops before it";
    ASSERT_NE(grounded_, 0u) << "the skater never stands on the ground";
  }

  static SkaterTrack track(const ProgramResult* r) { return SkaterTrack(r->out + r->err, skater_); }

  static std::uint32_t skater_;
  static std::uint32_t grounded_;  // the poll of the skater's first ground step
  static KeyHold ollie_, push_, turn_;
  static ProgramResult* still_;
  static ProgramResult* path_;
  static ProgramResult* rolling_;
};

std::uint32_t SyntheticLevelSkate::skater_ = 0;
std::uint32_t SyntheticLevelSkate::grounded_ = 0;
KeyHold SyntheticLevelSkate::ollie_{}, SyntheticLevelSkate::push_{}, SyntheticLevelSkate::turn_{};
ProgramResult* SyntheticLevelSkate::still_ = nullptr;
ProgramResult* SyntheticLevelSkate::path_ = nullptr;
ProgramResult* SyntheticLevelSkate::rolling_ = nullptr;

TEST_F(SyntheticLevelSkate, WithoutInputItStandsOnTheFloorAtTheRestartPointForTwoMinutes) {
  expect_clean_run(*still_, kFrames);
  const SkaterTrack t = track(still_);
  // The level's start places it on the restart "Start" (0, 0, -32), facing
  // the ramp (forward (0, 0, -1): it pushes along -forward, that is +z).
  const std::uint32_t placed = t.first_change(skater_word::kZ);
  ASSERT_NE(placed, 0u);
  EXPECT_EQ(t.raw(skater_word::kZ, placed), kSyntheticStart[2] * 4096);
  EXPECT_EQ(t.raw(skater_word::kX, placed), kSyntheticStart[0] * 4096);
  EXPECT_EQ(t.raw(skater_word::kForwardZ, placed), -4096);
  EXPECT_EQ(t.raw(skater_word::kForwardX, placed), 0);
  // Its first ground step stands it on the floor, and there it stays: no
  // slide, no fall, no roll.
  EXPECT_EQ(t.raw(skater_word::kY, placed), kSyntheticStart[1] * 4096) << "placed at the restart's height";
  const std::uint32_t grounded = grounded_;
  ASSERT_GT(grounded, placed);
  const std::uint32_t polls = input_polls(*still_);
  EXPECT_GT(polls, kFrames * 9 / 10);
  for (std::uint32_t poll = grounded; poll <= polls; ++poll) {
    const SkaterAt s = t.at(poll);
    ASSERT_EQ(t.raw(skater_word::kY, poll), -30 * 4096) << "poll " << poll;
    ASSERT_EQ(s.x, 0) << "poll " << poll;
    ASSERT_EQ(s.z, kSyntheticStart[2]) << "poll " << poll;
    ASSERT_EQ(s.state, 0u) << "poll " << poll;
  }
}

TEST_F(SyntheticLevelSkate, TheOllieRisesAndLandsBackOnTheFloorWhereItTookOff) {
  expect_clean_run(*path_, kFrames);
  const SkaterTrack t = track(path_);
  const SkaterAt crouched = t.at(ollie_.to);
  ASSERT_EQ(t.raw(skater_word::kY, ollie_.to), -30 * 4096);
  // The take-off follows the release within a few frames.
  std::uint32_t up = ollie_.to;
  while (up < ollie_.to + 5 && t.at(up).state != 1) ++up;
  ASSERT_EQ(t.at(up).state, 1u) << "no take-off after the release";
  std::uint32_t down = up;
  while (down < push_.from && t.at(down).state != 0) ++down;
  ASSERT_EQ(t.at(down).state, 0u) << "no landing before the push";
  EXPECT_GE(down - up, 10u) << "air time";
  // Up to one highest point, then down: y falls (rises upward) and climbs back.
  std::uint32_t top = up;
  for (std::uint32_t poll = up; poll < down; ++poll) {
    if (t.at(poll).y < t.at(top).y) top = poll;
  }
  EXPECT_LT(t.at(top).y, kFloorY - 60) << "the ollie's height";
  for (std::uint32_t poll = up; poll < top; ++poll) ASSERT_GT(t.at(poll).y, t.at(poll + 1).y) << "poll " << poll;
  for (std::uint32_t poll = top; poll + 1 < down; ++poll) {
    ASSERT_LT(t.at(poll).y, t.at(poll + 1).y) << "poll " << poll;
  }
  // Standing still, it lands where it took off, on the floor, and stays.
  const SkaterAt landed = t.at(down);
  EXPECT_TRUE(on_floor(landed)) << landed.y;
  EXPECT_EQ(landed.x, crouched.x);
  EXPECT_EQ(landed.z, crouched.z);
  for (std::uint32_t poll = down; poll <= push_.from; ++poll) {
    ASSERT_EQ(t.raw(skater_word::kY, poll), t.raw(skater_word::kY, down)) << "poll " << poll;
    ASSERT_EQ(t.at(poll).z, landed.z) << "poll " << poll;
  }
}

TEST_F(SyntheticLevelSkate, ThePushRollsItForwardAlongTheFloorToTheRamp) {
  const SkaterTrack t = track(path_);
  const SkaterAt start = t.at(push_.from);
  ASSERT_TRUE(on_floor(start)) << start.y;
  ASSERT_EQ(start.z, kSyntheticStart[2]);
  std::uint32_t poll = push_.from;
  for (; t.at(poll).z < kRampFoot; ++poll) {
    ASSERT_LT(poll, push_.from + 45u) << "the push does not take it to the ramp";
    const SkaterAt s = t.at(poll + 1);
    // Straight along +z (its heading), at the floor's height up to the
    // ramp's foot, where the ground ahead starts to rise.
    if (s.z < kRampFoot - 8) {
      ASSERT_EQ(t.raw(skater_word::kY, poll + 1), t.raw(skater_word::kY, push_.from)) << "poll " << poll + 1;
    }
    ASSERT_EQ(s.x, 0) << "poll " << poll + 1;
    ASSERT_GE(s.z, t.at(poll).z) << "poll " << poll + 1;
    ASSERT_EQ(s.state, 0u) << "poll " << poll + 1;
  }
  // The strong push: more than 10 units in a frame on the way.
  double fastest = 0;
  for (std::uint32_t p = push_.from; p < poll; ++p) fastest = std::max(fastest, t.at(p + 1).z - t.at(p).z);
  EXPECT_GT(fastest, 10);
}

TEST_F(SyntheticLevelSkate, ThePushUpTheRampClimbsItsSlopeAndRollsBackDown) {
  const SkaterTrack t = track(path_);
  std::uint32_t top = push_.from;
  for (std::uint32_t poll = push_.from; poll < push_.from + 100; ++poll) {
    if (t.at(poll).z > t.at(top).z) top = poll;
  }
  const SkaterAt highest = t.at(top);
  EXPECT_GT(highest.z, kRampFoot + 32) << "how far up the ramp";
  EXPECT_LT(highest.z, kRampTop) << "it does not leave the ramp's top";
  // On the slope it stands off the face by 30 units along its up vector,
  // which turns from the floor's towards the slope's: y lies between the
  // face's height minus 30 (upright) and minus 30 along the slope's normal
  // (30 x 2 / sqrt 5 up and 30 / sqrt 5 back, so the height at z + 13.4).
  std::uint32_t on_slope = 0;
  for (std::uint32_t poll = push_.from; poll <= top + 30; ++poll) {
    const SkaterAt s = t.at(poll);
    ASSERT_LT(std::abs(s.x), kRampHalfWidth) << "poll " << poll;
    if (s.z < kRampFoot + 8) continue;
    const double face = -(s.z - kRampFoot) / 2;
    const double tilted = -(s.z + kStandOff / std::sqrt(5.0) - kRampFoot) / 2 - 2 * kStandOff / std::sqrt(5.0);
    ASSERT_EQ(s.state, 0u) << "poll " << poll << ": it leaves the slope";
    ASSERT_LE(s.y, face - kStandOff + kUnit) << "poll " << poll;
    ASSERT_GE(s.y, tilted - kUnit) << "poll " << poll;
    ++on_slope;
  }
  EXPECT_GE(on_slope, 10u);
  // Then back down past the start: z falls from the top.
  for (std::uint32_t poll = top; poll < top + 20; ++poll) ASSERT_GT(t.at(poll).z, t.at(poll + 1).z) << "poll " << poll;
  EXPECT_LT(t.at(top + 40).z, kSyntheticStart[2]);
}

TEST_F(SyntheticLevelSkate, TheRollBackRunsOverTheRailsTopAndStopsOnTheFloorBeyond) {
  const SkaterTrack t = track(path_);
  // Without the grind button it rolls onto the rail's near end and along
  // its top (standing on it as on any ground), frame after frame, and off
  // its far end onto the floor.
  std::vector<std::uint32_t> on_rail;
  for (std::uint32_t poll = push_.from; poll < turn_.from; ++poll) {
    const SkaterAt s = t.at(poll);
    if (std::abs(s.x) <= kRailHalfWidth && s.z <= kRailNearZ && s.z >= kRailFarZ && s.state == 0 &&
        std::abs(s.y - kRailTopY) < kUnit) {
      on_rail.push_back(poll);
    }
  }
  ASSERT_FALSE(on_rail.empty()) << "never on the rail's top";
  EXPECT_EQ(on_rail.back() - on_rail.front() + 1, on_rail.size()) << "it leaves the rail's top on the way";
  EXPECT_GT(t.at(on_rail.front()).z, kRailNearZ - (kRailNearZ - kRailFarZ) / 4) << "on from the near end";
  EXPECT_LT(t.at(on_rail.back()).z, kRailFarZ + (kRailNearZ - kRailFarZ) / 4) << "off at the far end";
  EXPECT_GE(on_rail.size(), 5u);
  const SkaterAt rest = t.at(turn_.from);
  EXPECT_TRUE(on_floor(rest)) << rest.y;
  EXPECT_LT(rest.z, kRailFarZ) << "it stops beyond the rail";
  EXPECT_EQ(t.at(turn_.from - 5).z, rest.z) << "and rests there";
  // Rolling back it turned to ride the way it goes: it faces -z now.
  EXPECT_EQ(rest.forward_z, 4096);
  EXPECT_EQ(rest.forward_x, 0);
}

TEST_F(SyntheticLevelSkate, TheTurnKeyTurnsItsHeadingWhereItStands) {
  const SkaterTrack t = track(path_);
  const SkaterAt rest = t.at(turn_.from);
  const auto length = [](const SkaterAt& s) { return std::hypot(s.forward_x, s.forward_z); };
  // Left turns the forward vector from +z through -x: a quarter turn first.
  std::uint32_t quarter = turn_.from;
  while (quarter < turn_.to && t.at(quarter).forward_z > 0) ++quarter;
  ASSERT_LT(quarter, turn_.to) << "not a quarter turn while the key is held";
  EXPECT_LT(t.at(quarter).forward_x, -3900);
  // Held for a second and a half and let go, it ends turned about: facing
  // the rail again.
  const SkaterAt turned = t.at(turn_.to + 20);
  EXPECT_LT(turned.forward_z, -4000) << turned.forward_x << ", " << turned.forward_z;
  EXPECT_LT(std::abs(turned.forward_x), 600);
  const std::uint32_t polls = input_polls(*path_);
  for (std::uint32_t poll = turn_.from; poll <= polls; ++poll) {
    const SkaterAt s = t.at(poll);
    ASSERT_NEAR(length(s), 4096, 41) << "poll " << poll << ": the forward vector stays a unit vector";
    ASSERT_EQ(s.x, rest.x) << "poll " << poll;
    ASSERT_EQ(s.y, rest.y) << "poll " << poll;
    ASSERT_EQ(s.z, rest.z) << "poll " << poll;
  }
  EXPECT_EQ(t.at(polls).forward_z, turned.forward_z) << "and stays so";
}

TEST_F(SyntheticLevelSkate, WithTheGamesOwnAutokickItPushesItselfFromTheStart) {
  expect_clean_run(*rolling_, 300);
  const SkaterTrack t = track(rolling_);
  const std::uint32_t grounded = t.first_change(skater_word::kY);
  ASSERT_NE(grounded, 0u);
  std::uint32_t poll = grounded;
  for (; t.at(poll).z < kRampFoot - 16; ++poll) {
    ASSERT_LT(poll, grounded + 100u) << "it does not reach the ramp";
    const SkaterAt before = t.at(poll), s = t.at(poll + 1);
    ASSERT_EQ(t.raw(skater_word::kY, poll), -30 * 4096) << "poll " << poll;
    ASSERT_EQ(s.x, 0) << "poll " << poll;
    ASSERT_GE(s.z, before.z) << "poll " << poll;
  }
  EXPECT_GT(t.at(poll).z, t.at(grounded).z + 60);
}

}  // namespace
}  // namespace plankrun::testing
