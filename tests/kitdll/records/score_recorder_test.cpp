// The score recorder: the cheat test, the in-game table merge, which runs
// the tables keep, the run-end rules with their log lines, and the held run
// written exactly once whatever ends the hold.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "kitdll/records/score_recorder.h"
#include "shared/scores/reader.h"
#include "shared/scores/summaries.h"
#include "shared/scores/writer.h"
#include "tests/support/temp_dir.h"

namespace plankrun::kitdll::scores {
namespace {

using testing::TempDir;

// As UTC this is 2023-11-14 22:13:20, the date RunEndRulesApplyInOrder expects in its first
// written record, so the two values change together.
constexpr std::int64_t kNow = 1700000000;

// Reads exactly three characters, so the text needs at least three; pad shorter initials with
// spaces, as "AB " and "X  " do below.
Entry entry(const char* letters, std::uint8_t character, std::uint32_t score) {
  return {{static_cast<std::uint8_t>(letters[0]), static_cast<std::uint8_t>(letters[1]),
           static_cast<std::uint8_t>(letters[2])},
          character,
          score};
}

TEST(ScoreCheats, CountEveryCheatButZeroOneTwoAndSevenAndEightAtOneHundred) {
  struct Case {
    std::size_t cheat;
    std::uint8_t state;
    bool on;
  };
  const std::vector<Case> cases = {{0, 1, false}, {1, 1, false},  {2, 1, false}, {7, 1, false},
                                   {8, 100, false}, {8, 0, false}, {8, 1, true},  {3, 1, true},
                                   {16, 5, true},   {9, 1, true}};
  for (const Case& c : cases) {
    // Four bytes per cheat: the unlocked flag at offset 0, the state at offset 2. The 68 bytes
    // hold 17 cheats, so cheat 16 is the last slot and its state is byte 66.
    std::array<std::uint8_t, 68> records{};
    records[4 * 8 + 2] = 100;  // cheat 8's neutral state
    // Must follow the neutral value, because the cheat 8 cases overwrite the same byte 34: 100 and
    // 0 are expected to be off there and 1 to be on.
    records[4 * c.cheat + 2] = c.state;
    records[4 * c.cheat] = 1;  // unlocked: does not count
    // The state is widened to int because a uint8_t would be printed as a character.
    EXPECT_EQ(cheats_on(records), c.on) << c.cheat << " at " << int{c.state};
  }
}

TEST(ScoreTables, MergeKeepsTheGameRowFirstOnATieAndCancelsEqualRuns) {
  Table game{};
  // Rows fall by 1000 from 8000. The subtraction is unsigned, so a table of more than nine rows
  // would wrap around instead of going below zero.
  for (std::size_t r = 0; r < kTableRows; ++r) game[r] = entry("GAM", 1, 8000 - 1000 * static_cast<std::uint32_t>(r));
  // One run for each rule: 7000 ties with game[1], 6000 equals game[2] in initials, character and
  // score, and 5500 belongs between game[2] at 6000 and game[3] at 5000.
  const std::vector<Entry> file = {entry("FIL", 2, 7000), entry("GAM", 1, 6000), entry("FIL", 3, 5500)};
  const Table merged = merge_table(game, file);
  EXPECT_EQ(merged[0], game[0]);  // 8000
  EXPECT_EQ(merged[1], game[1]);  // 7000: the game's row wins the tie
  EXPECT_EQ(merged[2], entry("FIL", 2, 7000));
  EXPECT_EQ(merged[3], game[2]);  // 6000: the file's equal run cancelled against it, not shown twice
  EXPECT_EQ(merged[4], entry("FIL", 3, 5500));
  EXPECT_EQ(merged[5], game[3]);
  // Two file runs went in above this row, so game[5] with 3000 points has moved down two places.
  EXPECT_EQ(merged[7], game[5]);
  EXPECT_EQ(merge_table(game, {}), game);
}

TEST(ScoreTables, KeepOnlyCareerAndSingleRunsWithARealSkaterLevelAndScore) {
  FileRuns runs;
  const auto keep = [&runs](plankrun::scores::Mode mode, std::int32_t level, std::int32_t skater,
                            std::int64_t score, const char* initials = "abc") {
    plankrun::scores::Record record = plankrun::scores::make_record(mode, level, skater, initials, score, kNow);
    keep_in(runs, record);
  };
  using M = plankrun::scores::Mode;
  keep(M::career, 2, 3, 500, "ab");
  keep(M::single, 2, 19, 500, "x-1z");
  keep(M::single, 2, 4, 900);
  // From here to level 14 each call breaks one rule: the mode, skater 20 (19 is kept above), score
  // 0x70000001 (0x70000000 is kept below), score 0, and level 14 (13 is kept below). Four of the
  // five aim at level 2, where a wrongly kept run would spoil the size of 3.
  keep(M::speedrun, 2, 4, 999);
  keep(M::career, 2, 20, 999);
  keep(M::career, 2, 4, 0x70000001);
  keep(M::career, 2, 4, 0);
  keep(M::career, 14, 4, 10);
  keep(M::career, 13, 4, 0x70000000);
  ASSERT_EQ(runs[2].size(), 3u);
  // The run added last comes first because it has the highest score; lower-case initials are
  // stored in capitals.
  EXPECT_EQ(runs[2][0], entry("ABC", 4, 900));
  EXPECT_EQ(runs[2][1], entry("AB ", 3, 500));
  EXPECT_EQ(runs[2][2], entry("X  ", 19, 500));  // after the equal score; "-" and "1" become spaces
  ASSERT_EQ(runs[13].size(), 1u);
  // Scores rise from 100 to 119, so each new run beats those before it and the lowest must drop
  // out. With 104 as the last one left, 16 runs remain.
  for (int i = 0; i < 20; ++i) keep(M::career, 5, 0, 100 + i);
  ASSERT_EQ(runs[5].size(), kFileRunsKept);
  EXPECT_EQ(runs[5].front().score, 119u);
  EXPECT_EQ(runs[5].back().score, 104u);
}

class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Records store a local date as text, so the zone is fixed before a record is made; tzset
    // makes the C library read the new value.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // Both callbacks append to the fixture's vectors through this, so a recorder must not outlive
  // the fixture. Recorders made in one test share a single score file, and their records add up
  // unless the test removes it.
  Recorder make(bool speed_run = false) {
    return Recorder(
        dir / "highscores.tsv", [this](const std::string& line) { log.push_back(line); },
        [this](const plankrun::scores::Record& record) { kept.push_back(record); }, speed_run);
  }
  // With place -1 the run is recorded at once; a place in the table makes the recorder hold it for
  // the initials. Places count from 0, so 2 is logged as place 3. It is static so that lambdas
  // without a capture can call it.
  static RunEnd end(std::int32_t place = -1) {
    RunEnd e;
    e.mode = 1;
    e.level = 4;
    e.table = 4;
    e.place = place;
    e.score = 12000;
    e.skater = 2;
    e.initials = "DEF";
    return e;
  }
  std::vector<plankrun::scores::Record> records() { return plankrun::scores::load(dir / "highscores.tsv").records; }

  TempDir dir;
  std::vector<std::string> log;
  std::vector<plankrun::scores::Record> kept;
};

TEST_F(RecorderTest, RunEndRulesApplyInOrder) {
  struct Case {
    const char* name;
    RunEnd end;
    bool played, cheat_seen, speed_run;
    std::string line;
  };
  // Each variant differs from the plain career run in one field, so the expected line can be
  // traced to a single rule.
  RunEnd two = end(), score0 = end(), cheat = end(), free_skate = end(), single = end();
  two.players = 2;
  score0.score = 0;
  cheat.cheat = true;
  free_skate.mode = 2;
  single.mode = 3;
  // The order matters where two rules could apply: the first row also has a cheat seen, yet the
  // not-played line must win. The last row shows that the speed-run flag stops a career run (mode
  // 1) but not a single one (mode 3).
  const std::vector<Case> cases = {
      {"not played", end(), false, true, false,
       "scores: run end ignored (the game was not played since the last one)"},
      {"speed run", end(), true, false, true, "scores: run not recorded (a speed run: its time is the record)"},
      {"free skate", free_skate, true, false, false, "scores: run not recorded (mode 2)"},
      {"two players", two, true, false, false, "scores: run not recorded (two players)"},
      {"score 0", score0, true, false, false, "scores: run not recorded (score 0)"},
      {"cheat at the end", cheat, true, false, false, "scores: run not recorded (cheat on)"},
      {"cheat seen in play", end(), true, true, false, "scores: run not recorded (cheat on)"},
      {"career", end(), true, false, false, "scores: recorded career Salt Flats 12000 'DEF'"},
      {"single, speed-run flag", single, true, false, true, "scores: recorded single Salt Flats 12000 'DEF'"},
  };
  for (const Case& c : cases) {
    log.clear();
    Recorder recorder = make(c.speed_run);
    recorder.played = c.played;
    recorder.cheat_seen = c.cheat_seen;
    recorder.run_end(c.end, kNow);
    // Comparing the whole log also proves that a run end gives one line and no more.
    EXPECT_EQ(log, std::vector<std::string>{c.line}) << c.name;
    EXPECT_FALSE(recorder.played) << c.name;
    EXPECT_EQ(recorder.cheat_seen, c.cheat_seen && !c.played) << c.name;  // used up by a played run end
  }
  const auto written = records();
  // The file is not cleared between cases, so it holds the two accepted runs, career and then
  // single; the listener must have been told of the same number.
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].date, "2023-11-14 22:13:20");
  EXPECT_EQ(kept.size(), 2u);
}

TEST_F(RecorderTest, AHeldRunIsWrittenOnceWhateverEndsTheHold) {
  const std::string held = "scores: run held for the initials entry (place 3)";
  const std::string recorded = "scores: recorded career Salt Flats 12000 ";
  struct Case {
    const char* name;
    void (*finish)(Recorder&);
    std::vector<std::string> lines;
    const char* initials;
  };
  // The lambdas capture nothing, since they have to convert to the plain function pointer in Case.
  const std::vector<Case> cases = {
      {"accepted", [](Recorder& r) { r.accepted(4, 2, "GHI"); }, {held, recorded + "'GHI'"}, "GHI"},
      {"left without an accept", [](Recorder& r) { r.write_pending("the entry was left without an accept"); },
       {held, "scores: held run written with its starting initials (the entry was left without an accept)",
        recorded + "'DEF'"},
       "DEF"},
      {"another run end",
       [](Recorder& r) { r.run_end(end(), kNow); },
       {held, "scores: held run written with its starting initials (another run ended first)", recorded + "'DEF'",
        "scores: run end ignored (the game was not played since the last one)"},
       "DEF"},
      {"a session",
       [](Recorder& r) {
         // The session is itself refused because its cheat argument is true, but it still ends the
         // hold, and the held run is written before the refusal is logged.
         auto record = plankrun::scores::make_record(plankrun::scores::Mode::speedrun, 1, 2, "DEF", 5, kNow);
         r.session(record, true);
       },
       {held, "scores: held run written with its starting initials (a session ended first)", recorded + "'DEF'",
        "scores: speedrun not recorded (cheat on)"},
       "DEF"},
      {"closing", [](Recorder& r) { r.write_pending("the game is closing"); },
       {held, "scores: held run written with its starting initials (the game is closing)", recorded + "'DEF'"},
       "DEF"},
  };
  for (const Case& c : cases) {
    log.clear();
    // Each case needs an empty file for the check of exactly one record; removing a file that does
    // not exist yet is no error.
    std::filesystem::remove(dir / "highscores.tsv");
    Recorder recorder = make();
    // Without this the run end would be ignored and nothing would be held.
    recorder.played = true;
    recorder.run_end(end(2), kNow);
    recorder.accepted(4, 1, "XXX");   // another row: not the held run
    recorder.accepted(13, 2, "XXX");  // another table
    c.finish(recorder);
    recorder.write_pending("the game is closing");  // the shut-down after it writes nothing more
    // Table and place match the held run, but it is already written: a second record or the
    // initials JKL would show that the hold had not been cleared.
    recorder.accepted(4, 2, "JKL");
    EXPECT_EQ(log, c.lines) << c.name;
    const auto written = records();
    ASSERT_EQ(written.size(), 1u) << c.name;
    EXPECT_EQ(written[0].initials, c.initials) << c.name;
  }
}

TEST_F(RecorderTest, ChallengeAndComboLinesAndAWriteFailure) {
  Recorder recorder = make();
  using M = plankrun::scores::Mode;
  auto speed = plankrun::scores::make_record(M::speedrun_cash, 1, 2, "ABC", 300, kNow);
  // 62080 ms is 1 minute and 2.08 seconds, hence "1:02.08"; the untimed record below leaves the
  // field alone and gets "-".
  speed.time_ms = 62080;
  auto untimed = plankrun::scores::make_record(M::speedrun, 1, 2, "ABC", 300, kNow);
  auto contest = plankrun::scores::make_record(M::competition, 7, 2, "ABC", 4100, kNow);
  // Judged scores are in tenths: 873 is shown as 87.3. With no medal set the text says "none".
  contest.judged = 873;
  auto combo = plankrun::scores::make_record(M::combo, 0, 2, "ABC", 9000, kNow);
  combo.tricks = 7;
  EXPECT_EQ(result_text(speed), "1:02.08 (score 300)");
  EXPECT_EQ(result_text(untimed), "- (score 300)");
  EXPECT_EQ(result_text(contest), "87.3 none (best heat 4100)");
  EXPECT_EQ(result_text(combo), "9000 (7 tricks)");
  recorder.session(contest, false);
  EXPECT_EQ(log.back(), "scores: recorded competition Foundry Row 87.3 none (best heat 4100) 'ABC'");
  EXPECT_TRUE(kept.empty() == false);

  // The path is the temporary directory itself, which cannot be opened for appending, so the write
  // has to fail.
  Recorder broken(dir.path(), [this](const std::string& line) { log.push_back(line); },
                  [this](const plankrun::scores::Record& record) { kept.push_back(record); }, false);
  // The contest above already reached the listener; clearing it lets the last check prove that a
  // failed write is not passed on.
  kept.clear();
  broken.write(combo);
  EXPECT_EQ(log.back(), "scores: cannot write the score file (cannot open the file for appending)");
  EXPECT_TRUE(kept.empty());
}

TEST_F(RecorderTest, RecordedRunsGiveTheLaunchersBests) {
  Recorder recorder = make();
  // The best score stands in the middle, so taking the first or the last run of the level would
  // fail.
  for (const std::int64_t score : {12000, 30000, 18000}) {
    RunEnd e = end();
    e.score = score;
    // A run end uses the flag up, so it is set again for each run.
    recorder.played = true;
    recorder.run_end(e, kNow);
  }
  auto contest = plankrun::scores::make_record(plankrun::scores::Mode::competition, 7, 2, "ABC", 4100, kNow);
  contest.judged = 873;
  contest.medal = "gold";
  recorder.session(contest, false);
  const plankrun::scores::File file = plankrun::scores::load(dir / "highscores.tsv");
  ASSERT_EQ(file.records.size(), 4u);
  // Three runs on level 4 shrink to one entry, and the contest on level 7 must stay off this
  // board.
  const auto runs = plankrun::scores::best_per_level(file.records, plankrun::scores::Board::run);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].score, 30000);
  EXPECT_EQ(runs[0].level, 4);
  const auto contests = plankrun::scores::best_per_level(file.records, plankrun::scores::Board::competition);
  ASSERT_EQ(contests.size(), 1u);
  EXPECT_EQ(contests[0].medal, "gold");
  EXPECT_EQ(contests[0].judged, 873);
}

}  // namespace
}  // namespace plankrun::kitdll::scores
