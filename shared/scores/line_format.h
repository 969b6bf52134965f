#pragma once
// The line format of the scores file: its comment line, its column names and
// header line, the mode words and how one record becomes one line. The game's
// writer and the launcher's reader both take the format from here.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shared/scores/record.h"

namespace plankrun::scores {

inline constexpr std::string_view kCommentLine = "# Bowlside2 scores v1";

// The 12 columns in file order.
inline constexpr std::size_t kColumnCount = 12;
inline constexpr std::array<std::string_view, kColumnCount> kColumns = {
    "date",  "mode",    "level",  "level_name", "skater", "skater_name",
    "initials", "score", "time_ms", "judged",     "medal",  "tricks"};

// Where each column stands in a line: one position per entry of `kColumns`,
// -1 when the lines lack the column.
struct Columns {
  enum Column : std::size_t {
    date, mode, level, level_name, skater, skater_name, initials, score, time_ms, judged, medal, tricks
  };
  std::array<std::int32_t, kColumnCount> position{};

  // The file order, for lines before any header line.
  static Columns file_order();

  // The columns a header line names, or nothing when the line does not name
  // at least "mode", "level" and "score". Fields are the tab-separated parts;
  // a later field with the same name wins.
  static std::optional<Columns> from_line(std::string_view line);

  std::int32_t operator[](Column column) const { return position[column]; }
};

// The word of a mode in the file; a value outside 0..5 is written "single".
std::string_view mode_word(Mode mode);

// The mode a word names exactly (case-sensitive), or nothing.
std::optional<Mode> mode_from_word(std::string_view word);

// The comment line and the column header line, each ending in a line feed.
std::string header_text();

// The record as one line without its line feed: the first 8 columns for
// career and single runs, 11 for speed runs and competitions, all 12 for
// combos. Negative times, judges' totals and trick counts are written as
// empty fields; tabs and line breaks in texts become spaces.
std::string format_line(const Record& record);

// A judges' total in tenths of a point as text: "-" when negative, else the
// whole points, "." and the tenths digit (873 gives "87.3").
std::string judged_text(std::int32_t judged);

}  // namespace plankrun::scores
