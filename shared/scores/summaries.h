#pragma once
// Read-only summaries over a list of score records: best lists, the bests a
// recent play set, placings, and the thousands grouping used to print scores.
// Every function leaves the list as it is and returns new values.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shared/scores/record.h"

namespace plankrun::scores {

// The list a record competes in, decided by its mode.
enum class Board : std::int32_t {
  run = 0,            // career and single: higher score, then earlier in the file
  speedrun = 1,       // shorter time, then higher score, then earlier
  speedrun_cash = 2,  // as speedrun
  competition = 3,    // higher judges' total, then higher score, then earlier
  combo = 4,          // higher score, then earlier
};

inline constexpr std::int32_t kBoardCount = 5;

// The board of a record: 1 to 4 for the modes speedrun to combo, else 0.
Board board_of(const Record& record);

// The records of `level` on `board` in ranking order, at most `limit`.
// A board value outside 1..4 stands for the run board.
std::vector<Record> best(const std::vector<Record>& records, std::int32_t level, Board board,
                         std::uint64_t limit);

// The best record of each level 0..13 on the board, in level order; levels
// without a record are left out.
std::vector<Record> best_per_level(const std::vector<Record>& records, Board board);

// The best records of their level and board whose index is at least `since`,
// board by board and within a board in level order.
std::vector<Record> new_bests(const std::vector<Record>& records, std::uint64_t since);

// The 1-based placing of `record` among the records of its level and board,
// and how many records that are. The record is found by its index alone.
std::pair<std::int32_t, std::int32_t> placing(const std::vector<Record>& records, const Record& record);

// The value in decimal with "," between groups of three digits.
std::string thousands(std::int64_t value);

}  // namespace plankrun::scores
