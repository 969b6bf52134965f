/*
 * Turns the list of score records into the rows and texts the High Scores page shows, drawing
 * nothing and keeping no state: each function works from its arguments alone. The tab and
 * speed-run kind give a board, and that board then decides which records count, how they rank and
 * which message stands in when there are none. Ranking within one level and placings come from the
 * shared scores functions; ranks_before only orders the best rows of different levels against each
 * other.
 */
#include "launcher/pages/scores_rules.h"

#include <algorithm>

#include "launcher/pages/home_rules.h"

namespace bowlside2 {

namespace scores = plankrun::scores;
using scores::Board;
using scores::Record;

namespace {

// The board order of the all-levels view, the order `scores::best` ranks a level's rows in.
bool ranks_before(Board board, const Record& a, const Record& b) {
  // Each rule decides only when its values differ; a tie falls through to the score and then to
  // the lower index. Two speed runs of 61000 and 62500 ms put the 61000 first, whatever their
  // scores.
  if ((board == Board::speedrun || board == Board::speedrun_cash) && a.time_ms != b.time_ms) return a.time_ms < b.time_ms;
  if (board == Board::competition && a.judged != b.judged) return a.judged > b.judged;
  if (a.score != b.score) return a.score > b.score;
  return a.index < b.index;
}

std::string_view kind_of(scores::Mode mode) {
  switch (mode) {
    case scores::Mode::speedrun: return "Speed run";
    case scores::Mode::speedrun_cash: return "100% speed run";
    case scores::Mode::competition: return "Competition";
    case scores::Mode::combo: return "Combo";
    default: return "Run";
  }
}

}  // namespace

Board board_of_tab(std::int32_t tab, std::int32_t speed_kind) {
  switch (tab) {
    case 1: return speed_kind == 1 ? Board::speedrun_cash : Board::speedrun;
    case 2: return Board::competition;
    case 3: return Board::combo;
    default: return Board::run;
  }
}

std::vector<Record> board_rows(const std::vector<Record>& records, Board board, std::int32_t level) {
  // Level 0 is a real level, so only negative numbers mean all levels.
  if (level >= 0) return scores::best(records, level, board, 20);
  std::vector<Record> rows = scores::best_per_level(records, board);
  std::stable_sort(rows.begin(), rows.end(), [board](const Record& a, const Record& b) { return ranks_before(board, a, b); });
  // The cut comes after the sort, so it drops the lowest-ranked rows.
  if (rows.size() > 20) rows.resize(20);
  return rows;
}

bool board_has_records(const std::vector<Record>& records, Board board) {
  return std::any_of(records.begin(), records.end(), [board](const Record& r) { return scores::board_of(r) == board; });
}

std::string_view empty_board_message(Board board) {
  switch (board) {
    case Board::speedrun:
    case Board::speedrun_cash: return "No speed runs yet. Start a Goals Speed Run from the Quick Start page.";
    case Board::competition:
      return "No competitions yet. Finish a career contest, or start a Competition from the Quick Start page.";
    case Board::combo:
      return "No combos yet. Land one in any mode, free skate too: a visit's biggest is kept when you leave the level.";
    default: return "No scores yet. Finish a single session or a career level to set one.";
  }
}

std::int32_t level_filter_count(const std::vector<Record>& records, std::int32_t board_level) {
  // Level 13 is entry 14, so the list needs 15 entries to hold it. Counting the current filter too
  // keeps a chosen entry from vanishing when no record is on it.
  const bool custom = board_level == 13 ||
                      std::any_of(records.begin(), records.end(), [](const Record& r) { return r.level == 13; });
  return custom ? 15 : 14;
}

std::string session_line(const std::vector<Record>& records, const Record& record) {
  std::string value = run_value(record);
  // The trick count is added only for combos that have one; a negative count is left out.
  if (record.mode == scores::Mode::combo && record.tricks >= 0)
    value += " (" + std::to_string(record.tricks) + (record.tricks == 1 ? " trick)" : " tricks)");
  const auto [place, count] = scores::placing(records, record);
  return std::string(kind_of(record.mode)) + ": " + value + " on " + record.level_name + "  -  #" +
         std::to_string(place) + " of " + std::to_string(count) + "  -  " + record.initials + ", " + record.skater_name;
}

std::vector<Record> session_records(const std::vector<Record>& records, std::uint64_t since) {
  std::vector<Record> session;
  // Walks the list backwards, so newest first relies on records being stored in the order they
  // were made.
  for (auto it = records.rbegin(); it != records.rend(); ++it)
    if (it->index >= since) session.push_back(*it);
  return session;
}

std::string medal_text(std::string_view medal) {
  // The empty check also guards the access to the first character below.
  if (medal.empty() || medal == "none") return "-";
  std::string text(medal);
  if (text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

std::string unreadable_note(std::int32_t count) {
  if (count < 1) return {};
  return std::to_string(count) + " unreadable line" + (count == 1 ? "" : "s") + " skipped";
}

}  // namespace bowlside2
