/*
 * Picks leaderboard entries out of a flat list of score records and ranks them. The central step
 * is a filter by level and board followed by a sort; per-level bests take the first entry of that
 * result, and new bests filter those winners by index. Placing skips the sort and counts the
 * entries ranked ahead of one record, using the same comparison, so both agree on ties.
 */
#include "shared/scores/summaries.h"

#include <algorithm>

#include "shared/scores/record_lines.h"

namespace plankrun::scores {

namespace {

bool on_board(const Record& record, Board board) {
  switch (board) {
    case Board::speedrun: return record.mode == Mode::speedrun;
    case Board::speedrun_cash: return record.mode == Mode::speedrun_cash;
    case Board::competition: return record.mode == Mode::competition;
    case Board::combo: return record.mode == Mode::combo;
    default: return record.mode == Mode::career || record.mode == Mode::single;
  }
}

// True when `a` ranks ahead of `b` on the board.
bool ranks_ahead(const Record& a, const Record& b, Board board) {
  if (board == Board::speedrun || board == Board::speedrun_cash) {
    if (a.time_ms != b.time_ms) return a.time_ms < b.time_ms;
  } else if (board == Board::competition) {
    if (a.judged != b.judged) return a.judged > b.judged;
  }
  // Reached by run and combo boards directly, and by the others only on a tie in time or judged
  // total.
  if (a.score != b.score) return a.score > b.score;
  // Distinct indexes make the order total: two runs of 5000 points rank by the lower index.
  return a.index < b.index;
}

}  // namespace

Board board_of(const Record& record) {
  switch (record.mode) {
    case Mode::speedrun: return Board::speedrun;
    case Mode::speedrun_cash: return Board::speedrun_cash;
    case Mode::competition: return Board::competition;
    case Mode::combo: return Board::combo;
    default: return Board::run;
  }
}

std::vector<Record> best(const std::vector<Record>& records, std::int32_t level, Board board,
                         std::uint64_t limit) {
  std::vector<Record> kept;
  for (const Record& record : records) {
    if (record.level == level && on_board(record, board)) kept.push_back(record);
  }
  std::stable_sort(kept.begin(), kept.end(),
                   [board](const Record& a, const Record& b) { return ranks_ahead(a, b, board); });
  // The cast cannot lose bits, as the limit is below the vector's size here.
  if (kept.size() > limit) kept.resize(static_cast<std::size_t>(limit));
  return kept;
}

std::vector<Record> best_per_level(const std::vector<Record>& records, Board board) {
  std::vector<Record> result;
  for (std::int32_t level = 0; level < static_cast<std::int32_t>(kLevelCount); ++level) {
    auto top = best(records, level, board, 1);
    if (!top.empty()) result.push_back(std::move(top.front()));
  }
  return result;
}

std::vector<Record> new_bests(const std::vector<Record>& records, std::uint64_t since) {
  std::vector<Record> result;
  for (std::int32_t board = 0; board < kBoardCount; ++board) {
    for (Record& record : best_per_level(records, static_cast<Board>(board))) {
      // The age test comes after ranking over all records. With since 10, a level whose best has
      // index 4 adds nothing, even if record 12 came second.
      if (record.index >= since) result.push_back(std::move(record));
    }
  }
  return result;
}

std::pair<std::int32_t, std::int32_t> placing(const std::vector<Record>& records, const Record& record) {
  const Board board = board_of(record);
  std::int32_t place = 1;
  std::int32_t count = 0;
  for (const Record& entry : records) {
    if (entry.level != record.level || board_of(entry) != board) continue;
    detail::count_one(count);
    // Place starts at 1 and grows per better entry: among scores 900, 700 and 500, the 700 gets
    // place 2 of 3.
    if (entry.index != record.index && ranks_ahead(entry, record, board)) detail::count_one(place);
  }
  return {place, count};
}

std::string thousands(std::int64_t value) {
  // The magnitude in unsigned arithmetic, so the most negative value is never negated.
  const std::uint64_t magnitude =
      value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  std::string text = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets them at i = 1
    // and i = 4. The i > 0 test keeps 123456 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace plankrun::scores
