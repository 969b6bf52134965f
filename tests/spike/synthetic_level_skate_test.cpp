// The skater really skates in the synthetic level: the real game process
// and game library under the quick start, for two minutes of the virtual
// clock (3600 frames at the game's own 30 frames a second), with the
// skater's words watched poll by poll. Without input it stands on the floor
// at the restart point; under the scripted keys it pushes forward along the
// floor, turns where it stands, ollies up and lands back on the floor,
// pushes up the ramp, climbs its slope, rolls back down and runs over the
// rail's top behind the start. With the game's own autokick (the career's
// default controller option) it pushes itself from the start.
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

// The scripted path (polls of the input script; the skater stands on the
// floor from poll 42 on). Each phase leaves the skater at rest before the
// next begins, except the last push, which takes it up the ramp and back
// over the rail.
constexpr KeyHold kPush = {60, 64, kKickKey};          // a short push: rolls about 48 units and stops
constexpr KeyHold kTurnLeft = {100, 110, kLeftKey};    // turns where it stands
constexpr KeyHold kTurnRight = {112, 122, kRightKey};  // turns most of the way back
constexpr KeyHold kOllie = {130, 140, kJumpKey};       // crouches ten frames, takes off at the release
constexpr KeyHold kRampPush = {180, 196, kKickKey};    // a long push: up the ramp, back down, over the rail
const std::vector<KeyHold> kPath = {kPush, kTurnLeft, kTurnRight, kOllie, kRampPush};

// The ramp: x in [-64, 64], its slope rising from z = 64 at y = 0 to z = 192
// at y = -64 (one unit up every two along z).
constexpr double kRampFoot = 64, kRampTop = 192, kRampHalfWidth = 64;
// The rail's top: 192 units along x, 4 across, at z = -128.
constexpr double kRailZ = -128, kRailHalfLength = 96, kRailHalfWidth = 2;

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
  for (const char* bad : {"FATAL", "CRASH", "unresolved"}) EXPECT_FALSE(contains(all, bad)) << bad << "\n" << tail(all);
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
    path_ = new ProgramResult(level_run(kFrames, words, input_script(kPath)));
    rolling_ = new ProgramResult(level_run(300, words, "", true));
  }
  static void TearDownTestSuite() {
    delete still_;
    delete path_;
    delete rolling_;
    still_ = path_ = rolling_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(skater_, 0u) << "no skater object: the level's road stops before it"; }

  static SkaterTrack track(const ProgramResult* r) { return SkaterTrack(r->out + r->err, skater_); }

  static std::uint32_t skater_;
  static ProgramResult* still_;
  static ProgramResult* path_;
  static ProgramResult* rolling_;
};

std::uint32_t SyntheticLevelSkate::skater_ = 0;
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
  const std::uint32_t grounded = t.first_change(skater_word::kY);
  ASSERT_NE(grounded, 0u);
  ASSERT_LT(grounded, kPush.from) << "the script's first key comes before the skater stands on the floor";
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

TEST_F(SyntheticLevelSkate, ThePushRollsItForwardAlongTheFloorUntilItCoastsToAStop) {
  expect_clean_run(*path_, kFrames);
  const SkaterTrack t = track(path_);
  EXPECT_EQ(t.at(kPush.from).z, kSyntheticStart[2]);
  for (std::uint32_t poll = kPush.from + 1; poll < kTurnLeft.from; ++poll) {
    const SkaterAt before = t.at(poll - 1), s = t.at(poll);
    // Straight along +z (its heading), on the floor exactly.
    ASSERT_EQ(t.raw(skater_word::kY, poll), -30 * 4096) << "poll " << poll;
    ASSERT_EQ(s.x, 0) << "poll " << poll;
    ASSERT_GE(s.z, before.z) << "poll " << poll;
    ASSERT_EQ(s.state, 0u) << "poll " << poll;
  }
  const double rolled = t.at(kTurnLeft.from).z - kSyntheticStart[2];
  EXPECT_GT(rolled, 30) << "the push moved it " << rolled << " units";
  EXPECT_LT(t.at(kTurnLeft.from).z, kRampFoot) << "the short push stops before the ramp";
  EXPECT_LT(t.at(kTurnLeft.from).z - t.at(kTurnLeft.from - 5).z, 0.1) << "coasting to a stop before the turn";
}

TEST_F(SyntheticLevelSkate, TheTurnKeysTurnItsHeadingWhereItStands) {
  const SkaterTrack t = track(path_);
  const SkaterAt rest = t.at(kTurnLeft.from);
  ASSERT_EQ(rest.forward_x, 0);
  const auto length = [](const SkaterAt& s) { return std::hypot(s.forward_x, s.forward_z); };
  const SkaterAt left = t.at(kTurnLeft.to);
  // Left turns the forward vector towards +x (it pushes along -forward,
  // so it would roll towards -x): by about a tenth of a turn or more.
  EXPECT_GT(left.forward_x, 1000) << left.forward_x << ", " << left.forward_z;
  EXPECT_NEAR(length(left), 4096, 41) << "the forward vector stays a unit vector";
  const SkaterAt right = t.at(kOllie.from - 1);
  EXPECT_LT(right.forward_x, left.forward_x / 2) << "right turns it back";
  EXPECT_NEAR(length(right), 4096, 41);
  for (std::uint32_t poll = kTurnLeft.from; poll < kOllie.from; ++poll) {
    const SkaterAt s = t.at(poll);
    ASSERT_EQ(s.x, rest.x) << "poll " << poll;
    ASSERT_EQ(s.y, rest.y) << "poll " << poll;
    ASSERT_EQ(s.z, rest.z) << "poll " << poll;
  }
}

TEST_F(SyntheticLevelSkate, TheOllieRisesAndLandsBackOnTheFloorWhereItTookOff) {
  const SkaterTrack t = track(path_);
  const SkaterAt crouched = t.at(kOllie.to);
  ASSERT_TRUE(on_floor(crouched)) << crouched.y;
  // The take-off follows the release within a few frames.
  std::uint32_t up = kOllie.to;
  while (up < kOllie.to + 5 && t.at(up).state != 1) ++up;
  ASSERT_EQ(t.at(up).state, 1u) << "no take-off after the release";
  std::uint32_t down = up;
  while (down < kRampPush.from && t.at(down).state != 0) ++down;
  ASSERT_EQ(t.at(down).state, 0u) << "no landing before the next push";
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
  EXPECT_EQ(t.at(kRampPush.from).y, landed.y);
}

TEST_F(SyntheticLevelSkate, ThePushUpTheRampClimbsItsSlopeAndRollsBackDown) {
  const SkaterTrack t = track(path_);
  ASSERT_TRUE(on_floor(t.at(kRampPush.from)));
  std::uint32_t top = kRampPush.from;
  for (std::uint32_t poll = kRampPush.from; poll < kRampPush.from + 100; ++poll) {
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
  for (std::uint32_t poll = kRampPush.from; poll <= top; ++poll) {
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
  EXPECT_GE(on_slope, 5u);
  // Then back down past the start: z falls from the top.
  for (std::uint32_t poll = top; poll < top + 20; ++poll) ASSERT_GT(t.at(poll).z, t.at(poll + 1).z) << "poll " << poll;
  EXPECT_LT(t.at(top + 60).z, kSyntheticStart[2]);
}

TEST_F(SyntheticLevelSkate, TheRollBackRunsOverTheRailsTopAndStopsOnTheFloorBeyond) {
  const SkaterTrack t = track(path_);
  std::vector<std::uint32_t> on_rail;
  const std::uint32_t polls = input_polls(*path_);
  for (std::uint32_t poll = kRampPush.from; poll <= polls; ++poll) {
    const SkaterAt s = t.at(poll);
    if (std::abs(s.z - kRailZ) <= kRailHalfWidth + kUnit && std::abs(s.x) < kRailHalfLength && s.state == 0 &&
        std::abs(s.y - kRailTopY) < kUnit) {
      on_rail.push_back(poll);
    }
  }
  ASSERT_FALSE(on_rail.empty()) << "never on the rail's top";
  const SkaterAt end = t.at(polls);
  EXPECT_TRUE(on_floor(end)) << end.y;
  EXPECT_LT(end.z, kRailZ - kRailHalfWidth) << "it stops beyond the rail";
  EXPECT_GT(t.last_poll(), on_rail.back()) << "it rolls on off the rail";
  EXPECT_LT(t.last_poll(), polls / 2) << "and rests there for the rest of the two minutes";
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
