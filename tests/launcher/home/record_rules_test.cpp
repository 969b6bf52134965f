// The record pages' rules: a board's rows, the level filter, the last
// session's lines and the cells' and the Stats page's texts.

#include <gtest/gtest.h>

#include "launcher/pages/scores_rules.h"
#include "launcher/pages/stats_text.h"

namespace bowlside2::testing {
namespace {

namespace scores = plankrun::scores;
using scores::Board;
using scores::Record;

// The level name is filled in because the session lines below print it from the record.
Record run(scores::Mode mode, std::int32_t level, std::int64_t score, std::uint64_t index) {
  Record record;
  record.mode = mode;
  record.level = level;
  record.level_name = std::string(scores::level_name_of(level));
  record.score = score;
  record.index = index;
  record.initials = "ABC";
  record.skater_name = "Skater 1";
  return record;
}

TEST(ScoresBoard, RowsRankLevelsInBoardOrderAndKeepTheEarlierOfATie) {
  std::vector<Record> records = {run(scores::Mode::single, 0, 500, 0), run(scores::Mode::single, 1, 800, 1),
                                 run(scores::Mode::single, 2, 500, 2), run(scores::Mode::single, 0, 300, 3),
                                 run(scores::Mode::speedrun, 0, 10, 4)};
  // With -1 for the level, the board keeps one row for each level, its best. Record 3 is therefore
  // missing here, beaten by the 500 on level 0, and the speed run belongs to another board.
  // Filtering on level 0 brings both of its runs back.
  const std::vector<Record> all = board_rows(records, Board::run, -1);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].index, 1u);
  EXPECT_EQ(all[1].index, 0u) << "equal scores: the earlier record first";
  EXPECT_EQ(all[2].index, 2u);
  const std::vector<Record> level = board_rows(records, Board::run, 0);
  ASSERT_EQ(level.size(), 2u);
  EXPECT_EQ(level[1].index, 3u);

  // The kind counts on the speed run tab; on tab 3 the same 1 changes nothing.
  EXPECT_EQ(board_of_tab(1, 1), Board::speedrun_cash);
  EXPECT_EQ(board_of_tab(3, 1), Board::combo);
  EXPECT_TRUE(board_has_records(records, Board::speedrun));
  EXPECT_FALSE(board_has_records(records, Board::speedrun_cash)) << "the cash kind has its own board";
  EXPECT_EQ(empty_board_message(Board::speedrun_cash), empty_board_message(Board::speedrun));
}

TEST(ScoresBoard, TheCustomParkIsListedOnlyWhenNeeded) {
  std::vector<Record> records = {run(scores::Mode::single, 0, 500, 0)};
  // Level 13 is the custom park. It adds an entry when it is the current filter, so that the
  // choice remains visible, or when a record was made there.
  EXPECT_EQ(level_filter_count(records, -1), 14);
  EXPECT_EQ(level_filter_count(records, 13), 15) << "while it is the filter";
  records.push_back(run(scores::Mode::single, 13, 5, 1));
  EXPECT_EQ(level_filter_count(records, -1), 15);
}

TEST(ScoresBoard, SessionLinesNewestFirstWithPlacingsAndTrickCounts) {
  std::vector<Record> records;
  // Scores rise with the index, from 100 to 900, so the newest run is also the best and must be
  // placed #1 of 9.
  for (std::uint64_t i = 0; i < 9; ++i) records.push_back(run(scores::Mode::single, 0, 100 * (i + 1), i));
  // The second argument is the number of records from before the session: 9 - 2 leaves 7, returned
  // newest first.
  const std::vector<Record> session = session_records(records, 2);
  ASSERT_EQ(session.size(), 7u) << "the listing shows five of them and 2 earlier";
  EXPECT_EQ(session.front().index, 8u);
  EXPECT_EQ(session_line(records, session.front()),
            "Run: 900 on " + records[0].level_name + "  -  #1 of 9  -  ABC, Skater 1");
  Record combo = run(scores::Mode::combo, 1, 2500, 9);
  const struct { std::int32_t tricks; const char* value; } cases[] = {
      {1, "Combo: 2,500 (1 trick) on "}, {4, "Combo: 2,500 (4 tricks) on "}, {-1, "Combo: 2,500 on "}};
  for (const auto& c : cases) {
    combo.tricks = c.tricks;
    // The combo joins the records for the call because the line states its placing among them; it
    // is removed afterwards so that the next case again ranks a single combo.
    records.push_back(combo);
    // rfind with position 0 can match only at the start, which makes this a prefix test. A trick
    // count of -1 is unknown and drops the parentheses.
    EXPECT_EQ(session_line(records, combo).rfind(c.value, 0), 0u) << session_line(records, combo);
    records.pop_back();
  }
}

TEST(ScoresBoard, MedalsAndTheUnreadableNote) {
  EXPECT_EQ(medal_text("gold"), "Gold");
  // A medal of "none" and an empty one give the same dash, so a table cell is not left blank.
  EXPECT_EQ(medal_text("none"), "-");
  EXPECT_EQ(medal_text(""), "-");
  EXPECT_EQ(unreadable_note(0), "");
  EXPECT_EQ(unreadable_note(1), "1 unreadable line skipped");
  EXPECT_EQ(unreadable_note(3), "3 unreadable lines skipped");
}

TEST(StatsText, BigNumbersSessionLineAndRecords) {
  plankrun::stats::Totals totals;
  totals.counters = {{"tricks", 12345}};
  const auto numbers = big_numbers_of(totals, plankrun::stats::Units::metric);
  // A missing distance counter shows a dash, while the missing counter behind the last number
  // checked reads as 0.
  EXPECT_EQ(numbers[1].value, "-") << "no distance counter";
  EXPECT_EQ(numbers[2].value, "12,345");
  EXPECT_EQ(numbers[3].value, "0");
  // The two unit systems must give different texts; the exact conversion is not checked here.
  totals.counters["dist"] = 100000;
  EXPECT_NE(big_numbers_of(totals, plankrun::stats::Units::metric)[1].value,
            big_numbers_of(totals, plankrun::stats::Units::imperial)[1].value);

  plankrun::stats::SessionSummary session;
  session.found = true;
  session.visit_count = 1;
  session.levels = {"Quarry Yard", "Old Cannery"};
  session.counters = {{"bails", 2}};
  const std::string line = session_summary_line(session);
  // The search text starts after the duration, whose wording is left open. No tricks counter was
  // set, so it is counted as 0 and still printed.
  EXPECT_NE(line.find(" skating, 1 visit, 0 tricks landed, 2 bails"), std::string::npos) << line;
  session.visit_count = 2;
  EXPECT_NE(session_summary_line(session).find(", 2 visits, "), std::string::npos);
  EXPECT_EQ(played_levels_line(session), "Played: Quarry Yard, Old Cannery");

  plankrun::stats::BestRecord record;
  record.value = 7;
  // Any opening parenthesis would be an error here, so the rest of the line must not use one
  // either.
  EXPECT_EQ(new_record_line("tricks", record, plankrun::stats::Units::metric).find('('), std::string::npos)
      << "no text, no parentheses";
  record.text = "kickflip + grind";
  EXPECT_NE(new_record_line("tricks", record, plankrun::stats::Units::metric).find(" (kickflip + grind)"),
            std::string::npos);
}

}  // namespace
}  // namespace bowlside2::testing
