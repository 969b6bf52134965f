#pragma once
// The High Scores page's rules that need no window: the board of a tab, the
// rows of a board, the last session's lines, the level filter's length and
// the cells' texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/scores/record.h"
#include "shared/scores/summaries.h"

namespace bowlside2 {

// The board a tab shows: Scores, Speed Runs (all goals or 100%), Competitions, Combos.
plankrun::scores::Board board_of_tab(std::int32_t tab, std::int32_t speed_kind);

// The rows of a board: one level's best 20 (level 0 or more), or the best
// of every level in board order, at most 20.
std::vector<plankrun::scores::Record> board_rows(const std::vector<plankrun::scores::Record>& records,
                                                 plankrun::scores::Board board, std::int32_t level);

// Whether any record belongs to the board.
bool board_has_records(const std::vector<plankrun::scores::Record>& records, plankrun::scores::Board board);

// The message of a board without records.
std::string_view empty_board_message(plankrun::scores::Board board);

// How many entries the level filter lists: "All" and the 13 levels, and
// "Custom park" only when a record is on it or it is the filter.
std::int32_t level_filter_count(const std::vector<plankrun::scores::Record>& records, std::int32_t board_level);

// One "This session" line of a record.
std::string session_line(const std::vector<plankrun::scores::Record>& records, const plankrun::scores::Record& record);

// The last session's records, newest first.
std::vector<plankrun::scores::Record> session_records(const std::vector<plankrun::scores::Record>& records,
                                                      std::uint64_t since);

// A medal with its first letter in upper case; "-" for none.
std::string medal_text(std::string_view medal);

// "N unreadable line(s) skipped"; empty for none.
std::string unreadable_note(std::int32_t count);

}  // namespace bowlside2
