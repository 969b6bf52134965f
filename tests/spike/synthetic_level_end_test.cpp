// The real game process and game library on the synthetic installation, a
// quick start run to its end as a user's run ends, and the run's records:
// free skate quit from the pause menu, and a single session ended by its
// clock, its result screen and end-of-run menu, left through the quick
// start's quit question. Either way the process ends from within the level
// with exit code 0, and the game has written its scores file and its stats
// file in the installation's Saves folder, read back here with the readers
// the launcher uses. Both roads run twice: under the quick start's own
// variables, and under the whole environment the launcher passes for a quick
// start of its settings file. Last, two sessions on one installation: the
// second appends to the first one's records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
#include "tests/spike/session_keys.h"
#include "tests/spike/session_run.h"
#include "tests/spike/synthetic_road.h"
#include "tests/spike/watch_lines.h"
#include "tests/support/run_environment.h"
#include "tests/support/synthetic_level_image.h"

namespace plankrun::testing {
namespace {

namespace fs = std::filesystem;

// Guest words the runs watch (PN_WATCH_WORDS logs each change at its poll).
constexpr std::uint32_t kFirstSkater = 0x56A858;
constexpr std::uint32_t kFrameCounter = 0x56E320;  // the game's frames, 60 a second

// Front-end statuses of the in-run shell beside the shared ones.
constexpr std::uint32_t kPaused = 1, kLeaveRunConfirm = 3;

// Keys of the synthetic installation's play and menu sets (DirectInput
// codes): Escape pauses, Space chooses, the arrows move.
constexpr const char* kPause = kPauseKey;
constexpr const char* kChoose = kChooseKey;
constexpr const char* kUp = kUpKey;
constexpr const char* kDown = kDownKey;

// The word's values in the order it took them, from its first change on.
std::vector<std::uint32_t> sequence(const std::map<std::uint32_t, std::uint32_t>& values) {
  std::vector<std::uint32_t> taken;
  for (const auto& [poll, v] : values) {
    if (poll > 0) taken.push_back(v);
  }
  return taken;
}

using LevelRun = SessionRun;

// A quick start run of the synthetic level with the records the launcher
// asks for; they go to `saves_folder` (kept, so a later run appends to
// them), or to the run's own Saves folder when it is empty.
LevelRun level_run(Launch launch, std::int32_t mode, const std::vector<std::uint32_t>& watches,
                   const std::string& input, const fs::path& saves_folder = {}) {
  SessionAsked asked;
  asked.mode = mode;
  asked.watches = watches;
  // A limit far past both ends at either frame rate: a run that does not
  // end shows as its line.
  asked.frames = 20000;
  asked.saves_folder = saves_folder;
  return run_session(launch, asked, input);
}

// The game's frames between two polls (the frame counter's values there).
std::int64_t frames_between(const LevelRun& run, std::uint32_t from, std::uint32_t to) {
  const auto frames = watched(run.all, kFrameCounter);
  return static_cast<std::int64_t>(value_at(frames, to)) - static_cast<std::int64_t>(value_at(frames, from));
}

// What every run's end shares: the quick start's quit ended the process
// with exit code 0, from within the level (its loop never ended), before the
// frame limit, with no fatal stop, crash or unresolved address.
void expect_quit_from_the_level(const LevelRun& run) {
  EXPECT_EQ(run.result.exit_code, 0) << tail(run.all);
  EXPECT_TRUE(contains(run.result.out, kQuitLine)) << tail(run.all);
  EXPECT_FALSE(contains(run.all, "frame limit:")) << tail(run.all);
  const auto exits = watched(run.all, kLevelExit);
  ASSERT_FALSE(exits.empty()) << tail(run.all);
  EXPECT_EQ(exits.rbegin()->second, 0u) << "the level loop was left before the quit";
  expect_no_failure_lines(run.all);
}

// The stats file holds one visit of the synthetic level in `mode` by the
// quick start's skater, with at least `least_ms` of play and ground skated,
// and gives it back.
stats::Visit expect_one_visit(const LevelRun& run, const std::string& mode, std::int64_t least_ms) {
  EXPECT_TRUE(run.stats_written);
  EXPECT_EQ(run.stats_text.rfind("# Bowlside2 stats v1\n", 0), 0u) << run.stats_text;
  const stats::File file = stats::parse_text(run.stats_text);
  EXPECT_EQ(file.skipped, 0) << run.stats_text;
  EXPECT_EQ(file.other_kinds, 0) << run.stats_text;
  if (file.visits.size() != 1) {
    ADD_FAILURE() << file.visits.size() << " visits:\n" << run.stats_text;
    return {};
  }
  const stats::Visit& visit = file.visits[0];
  EXPECT_EQ(visit.mode, mode);
  EXPECT_EQ(visit.level, kSyntheticLevelIndex);
  EXPECT_EQ(visit.level_name, scores::level_name_of(kSyntheticLevelIndex));
  EXPECT_EQ(visit.skater, 0u);
  EXPECT_EQ(visit.skater_name, scores::skater_name_of(0));
  EXPECT_FALSE(visit.cheats);
  EXPECT_GE(visit.millis, least_ms) << run.stats_text;
  EXPECT_GT(visit.counters.count("dist") ? visit.counters.at("dist") : 0, 0) << run.stats_text;
  return visit;
}

// Free skate: Escape pauses. The pause menu's entries are continue, retry,
// music, end the run and (a quick start's) leave the run; free skate's
// end-of-run menu has retry and leave. Each yes/no question opens on no, one
// move up is yes.
// The pause comes after more than 300 frames of play at either frame rate:
// a shorter visit without tricks or bails is not worth a line.
constexpr std::uint32_t kPauseAt = 700;

TEST(SyntheticLevelEnd, FreeSkateQuitFromThePauseMenuEndsTheProcessAndRecordsTheVisit) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::uint32_t> screens;  // the in-run screens, in order
  };
  const std::uint32_t p = kPauseAt;
  const std::string pause = press(p, kPause) + press(p + 40, kDown) + press(p + 60, kDown) + press(p + 80, kDown);
  const std::vector<Case> cases = {
      {"the pause menu's leave and yes",
       pause + press(p + 100, kDown) + press(p + 140, kChoose) + press(p + 180, kUp) + press(p + 220, kChoose),
       {kPaused, kLeaveRunConfirm}},
      {"the pause menu's end of the run, then the end-of-run menu's leave and yes",
       pause + press(p + 140, kChoose) + press(p + 240, kDown) + press(p + 280, kChoose) + press(p + 320, kUp) +
           press(p + 360, kChoose),
       {kPaused, kEndRunMenu, kQuitGameConfirm}},
  };
  for (const Launch launch : kLaunches) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(launch_name(launch)) + ": " + c.what);
      const LevelRun run = level_run(launch, kFreeSkate, {kFrontStatus, kLevelExit, kFrameCounter}, c.input);
      ASSERT_TRUE(contains(run.all, "options: quick start: free skate, level 0, skater 0")) << tail(run.all);
      expect_quit_from_the_level(run);
      const auto statuses = watched(run.all, kFrontStatus);
      EXPECT_EQ(sequence(statuses), c.screens) << tail(run.all);
      EXPECT_EQ(first_poll_of(statuses, kPaused), kPauseAt + 1);
      // Free skate keeps no high scores: its run end reaches no recorder
      // and no score line is written.
      EXPECT_FALSE(contains(run.result.out, "scores: run")) << tail(run.all);
      EXPECT_FALSE(run.scores_written) << run.scores_text;
      // The visit: the game's frames from the level's start to the pause
      // (less the few before its first sample), at 60 a second.
      const std::uint32_t start = first_poll_of(watched(run.all, kLevelExit), 0);
      ASSERT_GT(start, 0u);
      const std::int64_t frames = frames_between(run, start, kPauseAt + 1);
      ASSERT_GT(frames, 0);
      const stats::Visit visit = expect_one_visit(run, "free", (frames - 20) * 1000 / 60);
      EXPECT_LE(visit.millis, (frames * 1000 + 30) / 60) << run.stats_text;
    }
  }
}

// A kickflip off the ramp early in the session: an ollie (the jump key held
// and let go as the skater rolls up the ramp), then in the air Left held and
// the flip key pressed. Once the level's tricks score, the run has points.
const std::string kKickflipOffTheRamp =
    "50 key down 1e\n57 key up 1e\n58 key down cb\n60 key down 21\n69 key up 21\n74 key up cb\n";

// A single session run to its end and left, with its records in
// `saves_folder` (a new folder of its own when empty).
struct Session {
  LevelRun run;
  std::uint32_t result = 0;  // the poll of the result screen
  bool placed = false;       // the run took a row of the game's high-score table
  std::uint32_t skater = 0;  // the skater object
};

const std::vector<std::uint32_t> kSessionWatches = {kFrontStatus, kLevelExit,   kEndEventBusy,
                                                    kAnimationClock, kInitialsRow, kFirstSkater};

// A first run (on a copy of the records, so they stay as they were) finds
// where the result screen shows and whether the run placed (the runs are
// the same up to the first key of the end); the second presses the keys of
// the end. Nothing when the first run shows no result screen (a failure).
std::optional<Session> session_to_its_end(Launch launch, const fs::path& saves_folder = {}) {
  TempDir copy;
  if (!saves_folder.empty() && fs::exists(saves_folder)) {
    fs::copy(saves_folder, copy / "Saves", fs::copy_options::recursive);
  }
  const LevelRun first = level_run(launch, kSingleSession, kSessionWatches, kKickflipOffTheRamp,
                                   saves_folder.empty() ? fs::path() : copy / "Saves");
  if (!contains(first.all, "options: quick start: single session, level 0, skater 0")) {
    ADD_FAILURE() << "no single session:\n" << tail(first.all);
    return std::nullopt;
  }
  // Every word read below was logged: a word never seen reads 0.
  EXPECT_EQ(never_logged(first.all, kSessionWatches), std::vector<std::uint32_t>{}) << tail(first.all);
  Session session;
  session.result = first_poll_of(watched(first.all, kFrontStatus), kEndRunResult);
  const auto skaters = watched(first.all, kFirstSkater);
  if (session.result == 0 || skaters.empty() || skaters.rbegin()->second == 0) {
    ADD_FAILURE() << "no result screen or no skater:\n" << tail(first.all);
    return std::nullopt;
  }
  session.placed = value_at(watched(first.all, kInitialsRow), session.result) != 0xFFFFFFFF;
  session.skater = skaters.rbegin()->second;
  std::vector<std::uint32_t> watches = kSessionWatches;
  watches.push_back(session.skater + kSkaterScore);
  session.run = level_run(launch, kSingleSession, watches,
                          kKickflipOffTheRamp + leave_the_session(session.result, session.placed), saves_folder);
  return session;
}

// One single session run to its end and left; the checks of its clock,
// its screens and its records.
void expect_a_session_ended_by_its_clock(Launch launch) {
  SCOPED_TRACE(launch_name(launch));
  const std::optional<Session> session = session_to_its_end(launch);
  ASSERT_TRUE(session.has_value());
  const LevelRun& run = session->run;
  const std::uint32_t result = session->result, skater = session->skater;
  const bool placed = session->placed;
  expect_quit_from_the_level(run);

  // The session's clock ended it: the end-of-run event rose on the first
  // poll after the animation clock passed the deadline, while skating.
  const auto busy = watched(run.all, kEndEventBusy);
  const std::uint32_t ended = first_poll_of(busy, 1);
  ASSERT_GT(ended, 1u) << tail(run.all);
  const auto clock = watched(run.all, kAnimationClock);
  EXPECT_GT(value_at(clock, ended - 1), kSessionDeadline);
  EXPECT_LE(value_at(clock, ended - 2), kSessionDeadline);
  const auto statuses = watched(run.all, kFrontStatus);
  EXPECT_EQ(value_at(statuses, ended), kInRun);
  EXPECT_EQ(first_poll_of(statuses, kEndRunResult), result) << "the result screen moved with the keys";
  std::vector<std::uint32_t> screens = {kEndRunResult};
  if (placed) screens.push_back(kHighScoreEntry);
  screens.push_back(kEndRunMenu);
  screens.push_back(kQuitGameConfirm);
  EXPECT_EQ(sequence(statuses), screens) << tail(run.all);

  // The run's score as the run-end hook read it, and the visit.
  const std::uint32_t score = value_at(watched(run.all, skater + kSkaterScore), result);
  // The visit: the whole session (the two minutes and the end-of-run
  // sequence up to the result screen).
  const stats::Visit visit = expect_one_visit(run, "single", 120000);
  // The scripted flip scores: the run has points, so it is a record.
  ASSERT_GT(score, 0u) << tail(run.all);
  // The run's line (written at once: it took no row of the game's table,
  // whose lowest default score is above it), then the visit's best combo,
  // handed on when the visit closed at the quit.
  EXPECT_FALSE(placed) << "the run took a row of the game's high-score table";
  ASSERT_TRUE(run.scores_written) << tail(run.all);
  EXPECT_EQ(run.scores_text.rfind("# Bowlside2 scores v1\n", 0), 0u) << run.scores_text;
  const scores::File file = scores::parse_text(run.scores_text);
  EXPECT_EQ(file.skipped, 0) << run.scores_text;
  ASSERT_EQ(file.records.size(), 2u) << run.scores_text;
  const scores::Record& line = file.records[0];
  EXPECT_EQ(line.mode, scores::Mode::single);
  EXPECT_EQ(line.level, kSyntheticLevelIndex);
  EXPECT_EQ(line.level_name, scores::level_name_of(kSyntheticLevelIndex));
  EXPECT_EQ(line.skater, 0);
  EXPECT_EQ(line.skater_name, scores::skater_name_of(0));
  EXPECT_EQ(line.score, static_cast<std::int64_t>(score));
  EXPECT_EQ(line.initials.size(), 3u);
  EXPECT_TRUE(contains(run.result.out, "scores: recorded single " + line.level_name + " " + std::to_string(score) +
                                           " '" + line.initials + "'\n"))
      << tail(run.all);
  const scores::Record& combo = file.records[1];
  EXPECT_EQ(combo.mode, scores::Mode::combo);
  EXPECT_EQ(combo.level, kSyntheticLevelIndex);
  EXPECT_EQ(combo.skater, 0);
  EXPECT_GE(combo.tricks, 1);
  EXPECT_GT(combo.score, 0);
  EXPECT_LE(combo.score, line.score);
  const auto best = std::find_if(visit.records.begin(), visit.records.end(),
                                 [](const stats::Record& r) { return r.key == "best_combo"; });
  ASSERT_NE(best, visit.records.end()) << run.stats_text;
  EXPECT_EQ(best->value, combo.score);
  EXPECT_GE(visit.counters.count("tricks") ? visit.counters.at("tricks") : 0, combo.tricks) << run.stats_text;
}

TEST(SyntheticLevelEnd, ASingleSessionEndsByItsClockAndItsRunAndVisitAreRecorded) {
  for (const Launch launch : kLaunches) expect_a_session_ended_by_its_clock(launch);
}

// Two launches on one installation: the second session appends to the
// records of the first (the files only grow, each header once), and its
// game's tables are filled from the file's runs.
TEST(SyntheticLevelEnd, ASecondSessionAppendsItsRecordsToTheFirstOnes) {
  TempDir installation;
  const fs::path saves = installation / "Saves";
  const std::optional<Session> first = session_to_its_end(Launch::quick_start_variables, saves);
  ASSERT_TRUE(first.has_value());
  expect_quit_from_the_level(first->run);
  // The first session wrote its run's line and its best combo.
  ASSERT_TRUE(first->run.scores_written) << tail(first->run.all);
  const std::size_t first_records = scores::parse_text(first->run.scores_text).records.size();
  ASSERT_EQ(first_records, 2u) << first->run.scores_text;
  const std::vector<stats::Visit> first_visits = stats::parse_text(first->run.stats_text).visits;
  ASSERT_EQ(first_visits.size(), 1u) << first->run.stats_text;

  const std::optional<Session> second = session_to_its_end(Launch::quick_start_variables, saves);
  ASSERT_TRUE(second.has_value());
  const LevelRun& run = second->run;
  expect_quit_from_the_level(run);
  EXPECT_TRUE(contains(run.result.out, "scores: the game's tables show the file's runs (" +
                                           std::to_string(first_records) + " read, 0 lines left out)\n"))
      << tail(run.all);

  EXPECT_EQ(run.stats_text.rfind(first->run.stats_text, 0), 0u) << "the stats file was not only appended to";
  EXPECT_EQ(count(run.stats_text, "# Bowlside2 stats v1\n"), 1u) << run.stats_text;
  const stats::File stats_file = stats::parse_text(run.stats_text);
  ASSERT_EQ(stats_file.visits.size(), 2u) << run.stats_text;
  EXPECT_EQ(stats_file.visits[0], first_visits[0]);
  EXPECT_NE(stats_file.visits[1].number, first_visits[0].number);
  EXPECT_EQ(stats_file.visits[1].mode, "single");
  EXPECT_EQ(stats_file.visits[1].level_name, scores::level_name_of(kSyntheticLevelIndex));

  EXPECT_EQ(run.scores_text.rfind(first->run.scores_text, 0), 0u) << "the scores file was not only appended to";
  EXPECT_EQ(count(run.scores_text, "# Bowlside2 scores v1\n"), 1u) << run.scores_text;
  const scores::File file = scores::parse_text(run.scores_text);
  EXPECT_EQ(file.skipped, 0) << run.scores_text;
  // The second session's run line and best combo follow the first one's.
  ASSERT_EQ(file.records.size(), 2 * first_records) << run.scores_text;
  EXPECT_EQ(file.records[2].mode, scores::Mode::single);
  EXPECT_EQ(file.records[3].mode, scores::Mode::combo);
}

// The run variables of the test's own environment that a run did not set
// never reach its game: a stray poke planted there is not applied (the
// game logs each poke it makes), while the call audit the test command sets
// passes on.
TEST(SyntheticLevelEnd, ARunVariableTheRunDidNotSetDoesNotReachTheGame) {
  ASSERT_EQ(setenv("PN_POKE_AT_POLL", "1:56a8d0=0", 1), 0);
  std::map<std::string, std::optional<std::string>> removed;
  remove_stray_run_variables(removed);
  EXPECT_TRUE(removed.contains("PN_POKE_AT_POLL"));
  EXPECT_FALSE(removed.contains("PN_CALL_AUDIT"));
  SessionAsked asked;
  asked.watches = {kFrontStatus};
  asked.frames = 30;
  const SessionRun run = run_session(Launch::quick_start_variables, asked, "");
  EXPECT_TRUE(contains(run.all, "frame limit:")) << tail(run.all);
  EXPECT_FALSE(contains(run.all, "poke at poll")) << tail(run.all);

  // A road whose children inherit the test's environment as it is (the
  // launcher's) takes the stray ones out of it; the call audit stays.
  const char* audit = std::getenv("PN_CALL_AUDIT");
  const std::string audit_before = audit == nullptr ? "" : audit;
  ASSERT_EQ(setenv("PLANKRUN_STRAY", "1", 1), 0);
  unset_stray_run_variables();
  EXPECT_EQ(std::getenv("PN_POKE_AT_POLL"), nullptr);
  EXPECT_EQ(std::getenv("PLANKRUN_STRAY"), nullptr);
  audit = std::getenv("PN_CALL_AUDIT");
  EXPECT_EQ(audit == nullptr ? "" : audit, audit_before);
  unsetenv("PN_POKE_AT_POLL");
  unsetenv("PLANKRUN_STRAY");
}

}  // namespace
}  // namespace plankrun::testing
