/*
 * Checks the rankings built from a list of records, and the grouping of digits in large numbers.
 * The Records helper builds a list in file order with matching indexes, and indexes reduces a
 * result to those numbers so that order and selection can be compared together. best, placing,
 * best_per_level and new_bests are tested on the same lists, as they must agree on who belongs to
 * a board and who comes first. Ties go to the record that is earlier in the file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "shared/scores/summaries.h"

namespace plankrun::scores {
namespace {

// A list of records whose indexes follow their positions.
class Records {
 public:
  // Returning the object allows chained calls. The index is taken before the record is added, so
  // it equals the record's position in the list.
  Records& add(Mode mode, std::int32_t level, std::int64_t score, std::int64_t time_ms = -1,
               std::int32_t judged = -1) {
    Record record;
    record.mode = mode;
    record.level = level;
    record.score = score;
    record.time_ms = time_ms;
    record.judged = judged;
    record.index = list.size();
    list.push_back(record);
    return *this;
  }
  std::vector<Record> list;
};

std::vector<std::uint64_t> indexes(const std::vector<Record>& records) {
  std::vector<std::uint64_t> out;
  for (const Record& record : records) out.push_back(record.index);
  return out;
}

using Indexes = std::vector<std::uint64_t>;

TEST(ScoreBoards, RankEachBoardByItsOwnOrder) {
  Records r;
  r.add(Mode::career, 1, 500)                  // 0
      .add(Mode::single, 1, 700)               // 1: single and career share a board
      .add(Mode::career, 1, 500)               // 2: ties with 0, later in the file
      .add(Mode::combo, 1, 9000)               // 3: never on the run board
      .add(Mode::speedrun, 1, 10, 5000)        // 4
      .add(Mode::speedrun, 1, 20, 5000)        // 5: same time, higher score
      .add(Mode::speedrun, 1, 20, 5000)        // 6: same time and score, later
      .add(Mode::speedrun, 1, 1, 4000)         // 7: fastest
      .add(Mode::speedrun_cash, 1, 1, 1)       // 8: another board
      .add(Mode::competition, 1, 10, -1, 900)  // 9: higher judges' total beats any score
      .add(Mode::competition, 1, 99999, -1, 800)
      .add(Mode::career, 2, 100000);           // 11: another level

  // 700 leads, then the two scores of 500 in file order. The combo record 3 and record 11 from
  // level 2 are left out in spite of their higher scores.
  EXPECT_EQ(indexes(best(r.list, 1, Board::run, 20)), (Indexes{1, 0, 2}));
  // A board value outside the enum is treated as the run board.
  EXPECT_EQ(indexes(best(r.list, 1, static_cast<Board>(7), 20)), (Indexes{1, 0, 2}));
  // Speed runs sort by shorter time, then higher score, then file order. Record 7 has 4000 ms,
  // records 5 and 6 share 5000 ms and 20 points, and record 4 has the same time with 10 points.
  EXPECT_EQ(indexes(best(r.list, 1, Board::speedrun, 20)), (Indexes{7, 5, 6, 4}));
  EXPECT_EQ(indexes(best(r.list, 1, Board::speedrun_cash, 20)), (Indexes{8}));
  EXPECT_EQ(indexes(best(r.list, 1, Board::competition, 20)), (Indexes{9, 10}));
  EXPECT_EQ(indexes(best(r.list, 1, Board::combo, 20)), (Indexes{3}));
  // The last argument limits the length, so the cut comes after the ranking, and 0 gives an empty
  // list.
  EXPECT_EQ(indexes(best(r.list, 1, Board::speedrun, 2)), (Indexes{7, 5}));
  EXPECT_TRUE(best(r.list, 1, Board::run, 0).empty());
  EXPECT_TRUE(best(r.list, 3, Board::run, 20).empty());

  // The pair holds the place and the number of records on the same board and level. Record 2 ties
  // with record 0 but stands later, so it is third of 3.
  EXPECT_EQ(placing(r.list, r.list[2]), (std::pair<std::int32_t, std::int32_t>{3, 3}));
  EXPECT_EQ(placing(r.list, r.list[0]), (std::pair<std::int32_t, std::int32_t>{2, 3}));
  EXPECT_EQ(placing(r.list, r.list[6]), (std::pair<std::int32_t, std::int32_t>{3, 4}));
  // The judges' total of 900 beats 800 although the other record has 99999 points.
  EXPECT_EQ(placing(r.list, r.list[9]), (std::pair<std::int32_t, std::int32_t>{1, 2}));
  EXPECT_EQ(placing(r.list, r.list[11]), (std::pair<std::int32_t, std::int32_t>{1, 1}));
}

TEST(ScoreBoards, EqualCareerScoresRankInFileOrder) {
  Records r;
  r.add(Mode::career, 4, 300).add(Mode::career, 4, 300);
  EXPECT_EQ(indexes(best(r.list, 4, Board::run, 20)), (Indexes{0, 1}));
  // The place agrees with the order of best: the later of two equal scores is second, not a shared
  // first.
  EXPECT_EQ(placing(r.list, r.list[1]), (std::pair<std::int32_t, std::int32_t>{2, 2}));
  EXPECT_EQ(placing(r.list, r.list[0]), (std::pair<std::int32_t, std::int32_t>{1, 2}));
}

TEST(ScoreBoards, BestsPerLevelAndTheBestsARecentPlaySet) {
  Records r;
  r.add(Mode::career, 7, 50)          // 0
      .add(Mode::career, 2, 10)       // 1
      .add(Mode::combo, 0, 5)         // 2
      .add(Mode::career, 7, 80)       // 3: new best of level 7
      .add(Mode::career, 2, 5)        // 4: new, not a best
      .add(Mode::speedrun, 13, 1, 3)  // 5: new best on board 1
      .add(Mode::combo, 3, 1);        // 6: new best on board 4

  // The result runs by level and not by score: level 2 with record 1 comes before level 7 with
  // record 3.
  EXPECT_EQ(indexes(best_per_level(r.list, Board::run)), (Indexes{1, 3}));
  EXPECT_EQ(indexes(best_per_level(r.list, Board::combo)), (Indexes{2, 6}));
  // The second argument is the index where the recent records begin. Record 3 beats 50 with 80,
  // record 4 fails with 5 against 10, and records 5 and 6 are the first of their boards.
  EXPECT_EQ(indexes(new_bests(r.list, 3)), (Indexes{3, 5, 6}));
  // With the whole list as recent, the result runs by board and then by level. Record 0 is absent
  // because record 3 has beaten it, and combo record 2 follows speed run 5 because of its board.
  EXPECT_EQ(indexes(new_bests(r.list, 0)), (Indexes{1, 3, 5, 2, 6}));
  // A start at the end of the list leaves no recent records, so nothing can be new.
  EXPECT_TRUE(new_bests(r.list, r.list.size()).empty());
}

TEST(ScoreBoards, EmptyListGivesEmptyResults) {
  const std::vector<Record> none;
  Record record;
  EXPECT_TRUE(best(none, 0, Board::run, 20).empty());
  EXPECT_TRUE(best_per_level(none, Board::run).empty());
  EXPECT_TRUE(new_bests(none, 0).empty());
  // Nobody is ahead, so the place is 1, while the count is 0 because the record itself is not in
  // the list.
  EXPECT_EQ(placing(none, record), (std::pair<std::int32_t, std::int32_t>{1, 0}));
}

TEST(ScoreThousands, GroupsDigitsInThrees) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  // The smallest 64-bit value has no positive counterpart, so negating it would overflow. The sign
  // does not count as a digit: -999 gets no comma.
  const std::vector<Case> cases = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {-1234, "-1,234"},
      {-999, "-999"},
      {100000, "100,000"},
      {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
      {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) EXPECT_EQ(thousands(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace plankrun::scores
