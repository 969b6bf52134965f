// The synthetic level's whole-run script at 30, 60 and 120 frames a second:
// the higher rates show the same game more smoothly, so under the same keys
// at the same game times (about two polls a retail frame at 60, four at 120)
// the skater takes the 30-frames-a-second path: near the same positions
// at the same game times, near the same height up the ramp, the roll back
// over the rail's top and the rest beyond it, the turn about, the grind from
// the rail's far end and the kickflip off the ramp, and near the same score.
// The game runs its physics once a displayed frame with the frame step
// scaled; how far a path may stray is in the tolerances below.
//
// Each rate is its own case; the 60 and 120 cases run the 30-frames-a-second
// path beside their own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/spike/session_run.h"
#include "tests/spike/skater_path.h"
#include "tests/spike/synthetic_road.h"
#include "tests/spike/watch_lines.h"
#include "tests/support/synthetic_level.h"
#include "tests/support/synthetic_level_image.h"

namespace plankrun::testing {
namespace {

using G = SyntheticGeometry;

// Fields of the skater object (its run score is kSkaterScore).
constexpr std::uint32_t kPanel = 0x168;  // the HUD panel
constexpr std::uint32_t kPendingScore = kPanel + 0x140, kShownPoints = kPanel + 0x154, kStackCount = kPanel + 0x26F0;
constexpr std::uint32_t kGrindStartNode = 0x2E9C;
constexpr std::uint32_t kGround = 0, kAir = 1, kRail = 4;  // physics states

constexpr std::uint32_t kPlayTick = 0x56E320;  // the game's play clock: two ticks a retail frame

constexpr double kFloorY = -30;         // the skater stands 30 units off the floor
constexpr double kRailTopY = -16 - 30;  // and off the rail's top

// The script's last key is let go at poll 370 after the first ground step
// (30 frames a second); the kickflip has landed well before 460.
constexpr std::uint32_t kScriptPolls = 460;

// Tolerances against the 30-frames-a-second path, at the same game times.
// The high rates round each scaled step on their own, and some steps still
// differ by the frame rate: an event comes on the sub-tick it happens in,
// up to a retail frame before the frame it falls in at 30 frames a second
// (an animation's end, the rail caught, the rail's end looked for a frame's
// move ahead); and the rail's gain of speed comes every sub-tick, so the
// grind is quicker and ends up to three and a half frames early. So a
// position is compared with the 30-frames-a-second path within
// kTimeShift retail frames of the same game time, to kPositionTolerance
// units (measured: 7.1 at 60, 4.9 at 120); the top of the climb up the
// ramp to kRampTopTolerance (0.9 and 4.4); the grind's start and end to
// kGrindFrameTolerance retail frames (-0.5 .. -3.0 and +0.25 .. -3.5); the
// score (the grind's points are earned frame by frame on the rail) to
// kScoreTolerance of the 30-frames-a-second score (430 and 415 against
// 460). The kickflip's points are the same.
constexpr std::int32_t kTimeShift = 1;
constexpr double kPositionTolerance = 8.0;
constexpr double kRampTopTolerance = 5.0;
constexpr double kGrindFrameTolerance = 4.0;
constexpr double kScoreTolerance = 0.10;

// The polls of a run by game time: the poll at which the game's play clock
// shows each retail frame after the first ground step. The game's clock goes
// with the host's clock, not with the displayed frames: a call of the frame
// tick outside the level loop (the music's start, which the synthetic
// installation, having no music, makes every thirty-one displayed frames) takes a
// timer period of its own, which at 60 frames a second (without sub-ticks)
// makes a displayed frame two ticks long; at 30 the frame's wait absorbs it,
// at 120 the sub-tick gate. So the keys are pressed and the path is read at
// the game's times, not at scaled polls.
class GameTime {
 public:
  GameTime(const WordChanges& ticks, std::uint32_t grounded, std::uint32_t scale) {
    const double start = value_at(ticks, grounded);
    const auto frame_at = [&](std::uint32_t poll) { return (value_at(ticks, poll) - start) / 2; };
    std::uint32_t poll = grounded;
    for (std::uint32_t frame = 0; frame <= kScriptPolls + 1; ++frame) {
      // The first poll nearest the frame's game time.
      std::uint32_t best = poll;
      for (std::uint32_t at = poll; at <= poll + 4 * scale; ++at) {
        if (std::abs(frame_at(at) - frame) < std::abs(frame_at(best) - frame)) best = at;
      }
      polls_.push_back(best);
      poll = best;
    }
  }

  std::uint32_t poll(std::uint32_t frame) const { return polls_.at(frame); }

  // A poll's game time, between the frames' polls in proportion.
  double frame(std::uint32_t poll) const {
    std::uint32_t frame = 0;
    while (frame + 2 < polls_.size() && polls_[frame + 1] <= poll) ++frame;
    const double span = std::max<double>(1, polls_[frame + 1] - polls_[frame]);
    return frame + (static_cast<double>(poll) - polls_[frame]) / span;
  }

 private:
  std::vector<std::uint32_t> polls_;
};

// Game times (in retail frames after the first ground step) at which the
// positions are compared: from the push's start through the climb up the
// ramp, the roll back over the rail, the rest and the turn beyond it, to the
// ollie towards the rail's end.
constexpr std::uint32_t kComparedFrom = 68, kComparedTo = 300, kComparedEvery = 4;

// What one run at a rate shows, in game time (retail frames after the first
// ground step) and units.
struct RatePath {
  int rate = 30;
  std::uint32_t scale = 1;  // polls a retail frame
  std::uint32_t grounded = 0;
  std::map<std::uint32_t, SkaterAt> at;  // by game time, every retail frame of the script
  double ollie_top_y = 0;                 // the top of the first ollie
  double ramp_top_z = 0;                  // how far up the ramp the push climbs
  double ramp_top_y = 0;
  bool over_the_rail = false;             // the roll back runs over the rail's top
  SkaterAt rest{}, turned{};              // before and after the turn key
  double on_rail_time = 0, off_rail_time = 0;  // the grind, in retail frames (a poll's part at the high rates)
  double on_rail_z = 0;
  std::uint32_t rail_node = 0;
  std::uint32_t grind_points = 0, trick_points = 0, score = 0;
  std::uint32_t tricks_stacked = 0;       // the kickflip pushed on the stack in the air
  std::string all;                        // the run's output
};

std::uint32_t polls_a_frame(int rate) { return static_cast<std::uint32_t>(rate / 30); }

// A single session at `rate` (the launcher's FrameRate setting) with the
// game's autokick off.
SessionRun rate_session(int rate, const std::vector<std::uint32_t>& watches, const std::string& input,
                        std::uint32_t frames) {
  SessionAsked asked;
  asked.autokick_off = true;
  asked.launcher_frame_rate = rate;
  asked.watches = watches;
  asked.frames = frames;
  return run_session(Launch::launcher_environment, asked, input);
}

// The holds of the whole-run script at a rate, each frame after the first
// ground step at its poll by game time.
std::vector<KeyHold> timed_script(const GameTime& time) {
  std::vector<KeyHold> holds;
  for (const KeyHold& hold : whole_run_script(0)) holds.push_back({time.poll(hold.from), time.poll(hold.to), hold.key});
  return holds;
}

RatePath run_at(int rate) {
  RatePath p;
  p.rate = rate;
  p.scale = polls_a_frame(rate);
  const std::uint32_t probe_frames = 200 * p.scale;
  const SessionRun probe = rate_session(rate, {kPlayerSkater}, "", probe_frames);
  const auto skaters = watched(probe.all, kPlayerSkater);
  if (skaters.empty() || skaters.rbegin()->second == 0) {
    ADD_FAILURE() << rate << " fps: no skater object\n" << tail(probe.all);
    return p;
  }
  const std::uint32_t skater = skaters.rbegin()->second;
  const std::uint32_t run_frames = probe_frames + (kScriptPolls + 40) * p.scale;
  const SessionRun still = rate_session(rate, {skater + skater_word::kY, kPlayTick}, "", run_frames);
  for (const auto& [poll, value] : watched(still.all, skater + skater_word::kY)) {
    if (poll > 0 && p.grounded == 0) p.grounded = poll;
  }
  if (p.grounded == 0) {
    ADD_FAILURE() << rate << " fps: the skater never stands on the ground\n" << tail(still.all);
    return p;
  }
  const GameTime time(watched(still.all, kPlayTick), p.grounded, p.scale);

  std::vector<std::uint32_t> words;
  std::istringstream skater_words(SkaterTrack::watch_list(skater));
  for (std::string word; std::getline(skater_words, word, ',');) {
    words.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
  }
  for (const std::uint32_t field : {kSkaterScore, kPendingScore, kShownPoints, kStackCount, kGrindStartNode}) {
    words.push_back(skater + field);
  }
  words.push_back(kPlayTick);
  const std::uint32_t last = time.poll(kScriptPolls);
  const SessionRun run = rate_session(rate, words, input_script(timed_script(time)), last + 10);
  p.all = run.all;
  EXPECT_EQ(run.result.exit_code, 0) << rate << " fps\n" << tail(run.all);
  expect_no_failure_lines(run.all);

  const SkaterTrack path(run.all, skater);
  const WatchTrack track(run.all);
  const auto word = [&](std::uint32_t field) { return track.changes(skater + field); };
  const auto state = word(skater_word::kState), stack = word(kStackCount), pending = word(kPendingScore),
             shown = word(kShownPoints);
  // The scripted run keeps the still run's clock: its keys come at the game times.
  const GameTime run_time(track.changes(kPlayTick), p.grounded, p.scale);
  std::uint32_t last_key = 0;
  for (const KeyHold& hold : whole_run_script(0)) last_key = std::max(last_key, hold.to);
  for (std::uint32_t frame = 0; frame <= last_key; ++frame) {
    EXPECT_EQ(run_time.poll(frame), time.poll(frame)) << rate << " fps: frame " << frame << "'s poll";
  }
  const auto poll_of = [&](std::uint32_t frame) { return time.poll(frame); };
  const auto frame_of = [&](std::uint32_t poll) { return time.frame(poll); };
  for (std::uint32_t frame = 0; frame <= kScriptPolls; ++frame) p.at[frame] = path.at(poll_of(frame));

  // The first ollie's top.
  const KeyHold ollie = kPathOllie, push = kPathPush, turn = kPathTurn;
  for (std::uint32_t poll = poll_of(ollie.from); poll < poll_of(push.from); ++poll) {
    p.ollie_top_y = std::min(p.ollie_top_y, path.at(poll).y);
  }
  // The push up the ramp and the roll back over the rail's top.
  for (std::uint32_t poll = poll_of(push.from); poll < poll_of(turn.from); ++poll) {
    const SkaterAt s = path.at(poll);
    if (s.z > p.ramp_top_z) {
      p.ramp_top_z = s.z;
      p.ramp_top_y = s.y;
    }
    if (std::abs(s.y - kRailTopY) < 1 && s.z < G::kRailNear[2] && s.z > G::kRailFar[2]) p.over_the_rail = true;
  }
  p.rest = path.at(poll_of(turn.from));
  p.turned = path.at(poll_of(turn.to + 5));
  // The grind.
  const std::uint32_t on = first_poll_of(state, kRail, poll_of(kPathGrindOllie.to));
  if (on == 0) return p;
  p.on_rail_time = frame_of(on);
  p.on_rail_z = path.at(on).z;
  p.rail_node = value_at(word(kGrindStartNode), on);
  const std::uint32_t off = first_poll_of(state, kAir, on);
  if (off == 0) return p;
  p.off_rail_time = frame_of(off);
  const std::uint32_t grind_landed = first_poll_of(stack, 0, off);
  if (grind_landed == 0) return p;
  p.grind_points = value_at(shown, grind_landed - 1);
  EXPECT_EQ(value_at(pending, grind_landed), p.grind_points) << rate << " fps";
  // The kickflip off the ramp's top.
  const std::uint32_t pushed = first_poll_of(stack, 1, grind_landed);
  if (pushed == 0) return p;
  p.tricks_stacked = value_at(state, pushed) == kAir ? 1 : 0;
  const std::uint32_t trick_landed = first_poll_of(stack, 0, pushed);
  if (trick_landed == 0) return p;
  p.trick_points = value_at(shown, trick_landed - 1);
  EXPECT_EQ(value_at(pending, trick_landed), p.trick_points) << rate << " fps";
  p.score = value_at(word(kSkaterScore), last);
  return p;
}

void print(const RatePath& p) {
  std::printf("%d fps: grounded at poll %u, ollie top y %.3f, ramp top z %.3f (y %.3f), rest z %.3f, "
              "on the rail at %.2f (z %.3f) off at %.2f, grind %u + trick %u, score %u\n",
              p.rate, p.grounded, p.ollie_top_y, p.ramp_top_z, p.ramp_top_y, p.rest.z, p.on_rail_time, p.on_rail_z,
              p.off_rail_time, p.grind_points, p.trick_points, p.score);
  for (std::uint32_t frame = kComparedFrom; frame <= kComparedTo; frame += 40) {
    const SkaterAt& s = p.at.at(frame);
    std::printf("  frame %u: (%.3f, %.3f, %.3f) state %u\n", frame, s.x, s.y, s.z, s.state);
  }
}

// The path's own events, at any rate.
void expect_the_path(const RatePath& p) {
  SCOPED_TRACE(std::to_string(p.rate) + " fps");
  EXPECT_LT(p.ollie_top_y, kFloorY - 60) << "the ollie's height";
  EXPECT_GT(p.ramp_top_z, G::kRampNear + 32) << "the push never climbed the ramp";
  EXPECT_LT(p.ramp_top_z, G::kRampFar) << "the push left the ramp's top";
  EXPECT_TRUE(p.over_the_rail) << "the roll back never ran over the rail's top";
  EXPECT_TRUE(std::abs(p.rest.y - kFloorY) < 1 && p.rest.state == kGround && p.rest.z < G::kRailFar[2])
      << "at rest on the floor beyond the rail: " << p.rest.y << ", " << p.rest.z;
  EXPECT_GT(p.rest.forward_z, 4000);
  EXPECT_LT(p.turned.forward_z, -3900) << "turned about";
  EXPECT_EQ(p.turned.x, p.rest.x);
  EXPECT_EQ(p.turned.z, p.rest.z);
  EXPECT_EQ(p.rail_node, static_cast<std::uint32_t>(kSynRailA)) << "the grind starts at the rail's far end";
  EXPECT_EQ(p.on_rail_z, G::kRailFar[2]);
  EXPECT_GE(p.off_rail_time - p.on_rail_time, 4.0);
  EXPECT_GT(p.grind_points, 0u);
  EXPECT_EQ(p.tricks_stacked, 1u) << "the kickflip is not made in the air";
  EXPECT_GT(p.trick_points, 0u);
  EXPECT_EQ(p.score, p.grind_points + p.trick_points);
}

class SyntheticLevelFrameRate : public ::testing::TestWithParam<int> {};

TEST_P(SyntheticLevelFrameRate, TheWholeRunScriptTakesTheSamePathAndScore) {
  const int rate = GetParam();
  const RatePath path = run_at(rate);
  print(path);
  ASSERT_NE(path.grounded, 0u);
  expect_the_path(path);
  if (rate == 30) return;
  const RatePath base = run_at(30);
  print(base);
  ASSERT_NE(base.grounded, 0u);
  // Each compared position against the 30-frames-a-second path's nearest
  // within the time shift.
  double worst = 0;
  for (std::uint32_t frame = kComparedFrom; frame <= kComparedTo; frame += kComparedEvery) {
    const SkaterAt& s = path.at.at(frame);
    double nearest = 1e9;
    for (std::int32_t shift = -kTimeShift; shift <= kTimeShift; ++shift) {
      const SkaterAt& b = base.at.at(static_cast<std::uint32_t>(static_cast<std::int32_t>(frame) + shift));
      nearest = std::min(nearest, std::max({std::abs(s.x - b.x), std::abs(s.y - b.y), std::abs(s.z - b.z)}));
    }
    worst = std::max(worst, nearest);
    EXPECT_LE(nearest, kPositionTolerance) << "frame " << frame << ": (" << s.x << ", " << s.y << ", " << s.z << ")";
  }
  std::printf("%d fps against 30: positions within %.3f units (%d frames' shift), ramp top %+.3f, rest %+.3f, "
              "grind %+.2f .. %+.2f frames, score %u against %u\n",
              rate, worst, kTimeShift, path.ramp_top_z - base.ramp_top_z, path.rest.z - base.rest.z,
              path.on_rail_time - base.on_rail_time, path.off_rail_time - base.off_rail_time, path.score, base.score);
  EXPECT_NEAR(path.ramp_top_z, base.ramp_top_z, kRampTopTolerance) << "the top of the climb up the ramp";
  EXPECT_NEAR(path.rest.z, base.rest.z, kPositionTolerance) << "the rest beyond the rail";
  EXPECT_NEAR(path.on_rail_time, base.on_rail_time, kGrindFrameTolerance) << "the grind's start";
  EXPECT_NEAR(path.off_rail_time, base.off_rail_time, kGrindFrameTolerance) << "the grind's end";
  EXPECT_EQ(path.trick_points, base.trick_points) << "the kickflip's points";
  EXPECT_NEAR(path.score, base.score, kScoreTolerance * base.score) << "the score";
}

INSTANTIATE_TEST_SUITE_P(Rates, SyntheticLevelFrameRate, ::testing::Values(30, 60, 120),
                         [](const ::testing::TestParamInfo<int>& info) { return "At" + std::to_string(info.param); });

}  // namespace
}  // namespace plankrun::testing
