// The synthetic level's whole run in one single session of the real game
// process, under one scripted input with the game's autokick off (as the
// launcher's settings can set it): the skater ollies where it stands, one
// push rolls it up the ramp and back along the floor over the rail's top,
// the turn key turns it about, an ollie with the grind button held sets it
// on the rail's end and it grinds the rail, lands, rolls up the ramp and
// leaves its top, where a kickflip is made and landed. The HUD draws the
// score both earned; the session's clock ends the run, the result screen
// and the end-of-run menu are left through the quick start's quit question,
// and the game has written the run's line in its scores file and the visit
// in its stats file, read back with the launcher's readers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shared/scores/reader.h"
#include "shared/scores/record.h"
#include "shared/stats/reader.h"
#include "tests/spike/skater_path.h"
#include "tests/spike/session_keys.h"
#include "tests/spike/session_run.h"
#include "tests/spike/synthetic_road.h"
#include "tests/spike/text_draws.h"
#include "tests/spike/watch_lines.h"
#include "tests/spike/whole_run_points.h"
#include "tests/support/synthetic_level.h"
#include "tests/support/synthetic_level_image.h"

namespace plankrun::testing {
namespace {

namespace fs = std::filesystem;
using G = SyntheticGeometry;

// Fields of the skater object (its run score is kSkaterScore).
constexpr std::uint32_t kPanel = 0x168;      // the HUD panel
constexpr std::uint32_t kDisplayedScore = kPanel + 0x4, kPendingScore = kPanel + 0x140, kShownPoints = kPanel + 0x154,
                        kStackCount = kPanel + 0x26F0, kTrickLine2 = kPanel + 0x27BC, kScoreFont = kPanel + 0x3FC;
constexpr std::uint32_t kGrinding = 0x2E90, kGrindStartNode = 0x2E9C;
constexpr std::uint32_t kGround = 0, kAir = 1, kRail = 4;  // physics states

constexpr double kFloorY = -30;         // the skater stands 30 units off the floor
constexpr double kRailTopY = -16 - 30;  // and off the rail's top

// A single session with the game's autokick off and the launcher's settings
// at the game's own 30 frames a second; `routines` logged as they are called.
SessionRun session_run(Launch launch, const std::vector<std::uint32_t>& watches, const std::string& input,
                       const std::vector<std::uint32_t>& routines = {}, std::uint32_t frames = 20000) {
  SessionAsked asked;
  asked.autokick_off = true;
  asked.launcher_frame_rate = 30;
  asked.watches = watches;
  asked.routines = routines;
  asked.frames = frames;
  return run_session(launch, asked, input);
}

// The first four letters of a trick's name as the trick text line's
// little-endian word (the trick texts are lower case).
std::uint32_t text_word(const std::string& name) {
  std::uint32_t word = 0;
  for (std::size_t i = 4; i-- > 0;) {
    word = word << 8 | static_cast<std::uint8_t>(std::tolower(static_cast<unsigned char>(name[i])));
  }
  return word;
}

std::uint32_t trick_points(const std::string& name) {
  for (const SyntheticTrick& trick : synthetic_tricks()) {
    if (trick.name == name) return trick.points;
  }
  return 0;
}

void expect_the_whole_run(Launch launch) {
  SCOPED_TRACE(launch_name(launch));
  // The skater object, then its first ground step: the script is placed
  // from it (every run is the same up to its first key).
  const SessionRun probe = session_run(launch, {kPlayerSkater}, "", {}, 200);
  const auto skaters = watched(probe.all, kPlayerSkater);
  ASSERT_FALSE(skaters.empty()) << tail(probe.all);
  const std::uint32_t skater = skaters.rbegin()->second;
  ASSERT_NE(skater, 0u) << tail(probe.all);
  const SessionRun still = session_run(launch, {skater + skater_word::kY}, "", {}, 200);
  std::uint32_t grounded = 0;
  for (const auto& [poll, value] : watched(still.all, skater + skater_word::kY)) {
    if (poll > 0 && grounded == 0) grounded = poll;
  }
  ASSERT_NE(grounded, 0u) << "the skater never stands on the ground";
  const std::string script = input_script(whole_run_script(grounded));

  // A first run finds the poll of the result screen and whether the run
  // took a row of the game's table; the second adds the keys that leave.
  const std::vector<std::uint32_t> end_words = {kFrontStatus, kLevelExit, kEndEventBusy, kAnimationClock,
                                                kInitialsRow};
  const SessionRun first = session_run(launch, end_words, script);
  ASSERT_TRUE(contains(first.all, "options: quick start: single session, level 0, skater 0")) << tail(first.all);
  const std::uint32_t result = first_poll_of(watched(first.all, kFrontStatus), kEndRunResult);
  ASSERT_NE(result, 0u) << tail(first.all);
  ASSERT_EQ(never_logged(first.all, end_words), std::vector<std::uint32_t>{}) << tail(first.all);
  const bool placed = value_at(watched(first.all, kInitialsRow), result) != 0xFFFFFFFF;

  std::vector<std::uint32_t> words = end_words;
  std::istringstream skater_words(SkaterTrack::watch_list(skater));
  for (std::string word; std::getline(skater_words, word, ',');) {
    words.push_back(static_cast<std::uint32_t>(std::stoul(word, nullptr, 16)));
  }
  for (const std::uint32_t field : {kSkaterScore, kDisplayedScore, kPendingScore, kShownPoints, kStackCount,
                                    kTrickLine2, kGrinding, kGrindStartNode}) {
    words.push_back(skater + field);
  }
  const SessionRun run =
      session_run(launch, words, script + leave_the_session(result, placed), {kFontDraw, kGlyphDraw});
  const std::string& all = run.all;
  // Every watched word was logged: a word never seen reads 0 at every poll.
  ASSERT_EQ(never_logged(all, words), std::vector<std::uint32_t>{}) << tail(all);
  const SkaterTrack path(all, skater);
  const WatchTrack track(all);
  const auto word = [&](std::uint32_t field) { return track.changes(skater + field); };
  const auto state = word(skater_word::kState), stack = word(kStackCount), pending = word(kPendingScore),
             shown = word(kShownPoints), displayed = word(kDisplayedScore);

  // The process ended by the quick start's quit from within the level, with
  // exit code 0, before the frame limit, with no fatal stop, crash or
  // unresolved address.
  EXPECT_EQ(run.result.exit_code, 0) << tail(all);
  EXPECT_TRUE(contains(run.result.out, kQuitLine)) << tail(all);
  EXPECT_FALSE(contains(all, "frame limit:")) << tail(all);
  EXPECT_EQ(value_at(track.changes(kLevelExit), path.last_poll()), 0u) << "the level loop was left before the quit";
  // No fatal stop, crash, unresolved address or retail assertion, the
  // game's shutdown after the quit included.
  expect_no_failure_lines(all);

  // The ollie where it stands: in the air after the jump key's release,
  // more than 60 units up at its top, and down on the floor where it took
  // off.
  const KeyHold ollie = after(grounded, kPathOllie);
  const std::uint32_t take_off = first_poll_of(state, kAir, ollie.to - 1);
  ASSERT_NE(take_off, 0u) << tail(all);
  EXPECT_LE(take_off, ollie.to + 2);
  const std::uint32_t landing = first_poll_of(state, kGround, take_off);
  ASSERT_NE(landing, 0u);
  double top = 0;
  for (std::uint32_t poll = take_off; poll < landing; ++poll) top = std::min(top, path.at(poll).y);
  EXPECT_LT(top, kFloorY - 60);
  EXPECT_LT(std::abs(path.at(landing).y - kFloorY), 1.0);
  EXPECT_LT(std::abs(path.at(landing).z - path.at(take_off - 1).z), 1.0);
  EXPECT_LT(std::abs(path.at(landing).x - path.at(take_off - 1).x), 1.0);

  // The push rolls it up the ramp's slope, and back down along the floor
  // over the rail's top, before the turn.
  const KeyHold push = after(grounded, kPathPush), turn = after(grounded, kPathTurn);
  EXPECT_EQ(path.at(push.from).state, kGround);
  EXPECT_LT(path.at(push.from).z, G::kRampNear - 64) << "it was not at rest near the start before the push";
  double highest_z = path.at(push.from).z;
  bool over_the_rail = false;
  for (std::uint32_t poll = push.from; poll < turn.from; ++poll) {
    const SkaterAt s = path.at(poll);
    highest_z = std::max(highest_z, s.z);
    if (std::abs(s.y - kRailTopY) < 1 && s.z < G::kRailNear[2] && s.z > G::kRailFar[2]) over_the_rail = true;
  }
  EXPECT_GT(highest_z, G::kRampNear + 32) << "the push never climbed the ramp";
  EXPECT_TRUE(over_the_rail) << "the roll back never ran over the rail's top";

  // The turn key turns it about where it stands: from facing +z to facing
  // -z (the rail's far end), its place unchanged.
  const SkaterAt before_turn = path.at(turn.from), after_turn = path.at(turn.to + 5);
  EXPECT_GT(before_turn.forward_z, 4000);
  EXPECT_LT(after_turn.forward_z, -4000);
  EXPECT_EQ(before_turn.x, after_turn.x);
  EXPECT_EQ(before_turn.z, after_turn.z);

  // The ollie with the grind button sets it on the rail's far end (the rail
  // state, the grinding flag, the rail's first node); every frame on the
  // rail earns the grind points, and the landing after it puts them into
  // the score.
  const KeyHold grind_ollie = after(grounded, kPathGrindOllie), grind = after(grounded, kPathGrind);
  const std::uint32_t on = first_poll_of(state, kRail, grind_ollie.to);
  ASSERT_NE(on, 0u) << tail(all);
  EXPECT_GT(on, grind.from);
  EXPECT_EQ(value_at(word(kGrinding), on), 1u);
  EXPECT_EQ(value_at(word(kGrindStartNode), on), static_cast<std::uint32_t>(kSynRailA));
  EXPECT_EQ(path.at(on).z, G::kRailFar[2]);
  const std::uint32_t off = first_poll_of(state, kAir, on);
  ASSERT_NE(off, 0u);
  EXPECT_GE(off - on, 4u) << "the grind lasts some frames";
  EXPECT_EQ(first_poll_of(word(kGrinding), 0, on), off);
  for (std::uint32_t poll = on + 1; poll < off; ++poll) {
    EXPECT_EQ(value_at(state, poll), kRail) << poll;
    EXPECT_GT(path.at(poll).z, path.at(poll - 1).z) << poll;
    EXPECT_GT(value_at(shown, poll), value_at(shown, poll - 1)) << poll;
  }
  const std::uint32_t grind_landed = first_poll_of(stack, 0, off);
  ASSERT_NE(grind_landed, 0u);
  const std::uint32_t grind_points = value_at(shown, grind_landed - 1);
  EXPECT_GT(grind_points, trick_points("Nosegrind"));
  EXPECT_EQ(grind_points, kWholeRunGrindPoints);
  EXPECT_EQ(value_at(pending, grind_landed), grind_points);

  // Then it rolls up the ramp and leaves its top in the air; the kickflip's
  // keys there put the trick on the stack in the air, and its landing puts
  // its points into the score.
  const KeyHold flip = after(grounded, kPathRampTrickFlip);
  const std::uint32_t off_the_ramp = first_poll_of(state, kAir, grind_landed);
  ASSERT_NE(off_the_ramp, 0u);
  EXPECT_LE(off_the_ramp, flip.from);
  EXPECT_GT(path.at(off_the_ramp - 1).z, G::kRampNear);
  EXPECT_LE(path.at(off_the_ramp - 1).z, G::kRampFar);
  EXPECT_LT(path.at(off_the_ramp - 1).y, kFloorY - G::kRampHeight / 2) << "it left the ramp low on its slope";
  const std::uint32_t pushed = first_poll_of(stack, 1, grind_landed);
  ASSERT_NE(pushed, 0u) << tail(all);
  EXPECT_GT(pushed, flip.from);
  EXPECT_EQ(value_at(state, pushed), kAir);
  EXPECT_EQ(value_at(word(kTrickLine2), pushed), text_word("Kickflip"));
  const std::uint32_t trick_landed = first_poll_of(stack, 0, pushed);
  ASSERT_NE(trick_landed, 0u);
  const std::uint32_t touch_down = first_poll_of(state, kGround, pushed);
  ASSERT_NE(touch_down, 0u);
  EXPECT_LE(touch_down, trick_landed);
  const std::uint32_t trick_earned = value_at(shown, trick_landed - 1);
  EXPECT_GE(trick_earned, trick_points("Kickflip"));
  EXPECT_EQ(trick_earned, kWholeRunKickflipPoints);
  EXPECT_EQ(value_at(pending, trick_landed), trick_earned);

  // The session's score is both: the HUD counts it up and draws its digits
  // every frame of play, "0" before the first point.
  const std::uint32_t ended = first_poll_of(track.changes(kEndEventBusy), 1);
  ASSERT_GT(ended, 1u) << tail(all);
  const std::uint32_t score = grind_points + trick_earned;
  EXPECT_EQ(score, kWholeRunScore);
  EXPECT_EQ(value_at(displayed, ended), score);
  EXPECT_EQ(value_at(word(kSkaterScore), result), score);
  const TextDraws drawn = drawn_with(text_draws(all), skater + kScoreFont);
  ASSERT_FALSE(drawn.empty()) << "the score font never drew";
  const auto& [first_drawn, first_texts] = *drawn.begin();
  EXPECT_LT(first_drawn, ollie.from);
  ASSERT_EQ(first_texts.size(), 1u);
  EXPECT_TRUE(spells(first_texts[0].glyphs, "0"));
  for (std::uint32_t poll = first_drawn; poll < ended; ++poll) {
    const auto at = drawn.find(poll);
    ASSERT_NE(at, drawn.end()) << "no score drawn at poll " << poll;
    ASSERT_EQ(at->second.size(), 1u) << poll;
    EXPECT_TRUE(spells(at->second[0].glyphs, std::to_string(value_at(displayed, poll)))) << poll;
  }
  const auto last = drawn.find(ended - 1);
  ASSERT_NE(last, drawn.end());
  EXPECT_TRUE(spells(last->second[0].glyphs, std::to_string(score)));

  // The session's clock ended the run: the end-of-run event rose on the
  // first poll after the animation clock passed the deadline, while
  // skating; then the result screen, the end-of-run menu and the quit
  // question.
  const auto clock = track.changes(kAnimationClock);
  EXPECT_GT(value_at(clock, ended - 1), kSessionDeadline);
  EXPECT_LE(value_at(clock, ended - 2), kSessionDeadline);
  const auto statuses = track.changes(kFrontStatus);
  EXPECT_EQ(value_at(statuses, ended), kInRun);
  EXPECT_EQ(first_poll_of(statuses, kEndRunResult), result);
  std::vector<std::uint32_t> screens;
  for (const auto& [poll, status] : statuses) {
    if (poll > 0) screens.push_back(status);
  }
  std::vector<std::uint32_t> expected = {kEndRunResult};
  if (placed) expected.push_back(kHighScoreEntry);
  expected.push_back(kEndRunMenu);
  expected.push_back(kQuitGameConfirm);
  EXPECT_EQ(screens, expected);

  // The run's line in the scores file, with the session's score.
  EXPECT_EQ(run.scores_text.rfind("# Bowlside2 scores v1\n", 0), 0u) << run.scores_text;
  const scores::File scores_file = scores::parse_text(run.scores_text);
  EXPECT_EQ(scores_file.skipped, 0) << run.scores_text;
  ASSERT_FALSE(scores_file.records.empty()) << run.scores_text;
  const scores::Record& line = scores_file.records[0];
  EXPECT_EQ(line.mode, scores::Mode::single);
  EXPECT_EQ(line.level, kSyntheticLevelIndex);
  EXPECT_EQ(line.level_name, scores::level_name_of(kSyntheticLevelIndex));
  EXPECT_EQ(line.skater, 0);
  EXPECT_EQ(line.score, static_cast<std::int64_t>(score));
  EXPECT_TRUE(contains(run.result.out, "scores: recorded single " + line.level_name + " " + std::to_string(score)))
      << tail(all);

  // The visit in the stats file: the single session on the synthetic
  // level, the whole two minutes, with its ground, its grind and its two
  // scoring tricks.
  EXPECT_EQ(run.stats_text.rfind("# Bowlside2 stats v1\n", 0), 0u) << run.stats_text;
  const stats::File stats_file = stats::parse_text(run.stats_text);
  EXPECT_EQ(stats_file.skipped, 0) << run.stats_text;
  ASSERT_EQ(stats_file.visits.size(), 1u) << run.stats_text;
  const stats::Visit& visit = stats_file.visits[0];
  EXPECT_EQ(visit.mode, "single");
  EXPECT_EQ(visit.level, kSyntheticLevelIndex);
  EXPECT_EQ(visit.level_name, scores::level_name_of(kSyntheticLevelIndex));
  EXPECT_EQ(visit.skater, 0u);
  EXPECT_GE(visit.millis, 120000) << run.stats_text;
  const auto counter = [&](const char* key) { return visit.counters.count(key) ? visit.counters.at(key) : 0; };
  EXPECT_GT(counter("dist"), 0) << run.stats_text;
  EXPECT_GT(counter("grind_ms"), 0) << run.stats_text;
  EXPECT_GE(counter("tricks"), 2) << run.stats_text;
  for (const char* name : {"nosegrind", "kickflip"}) {
    const auto landed = std::find_if(visit.tricks.begin(), visit.tricks.end(),
                                     [&](const stats::Trick& t) { return t.name == name && t.count >= 1; });
    EXPECT_NE(landed, visit.tricks.end()) << name << "\n" << run.stats_text;
  }
}

TEST(SyntheticLevelWholeRun, OneScriptedSessionSkatesGrindsLandsATrickScoresAndEndsByItsClock) {
  for (const Launch launch : kLaunches) {
    expect_the_whole_run(launch);
  }
}

}  // namespace
}  // namespace plankrun::testing
