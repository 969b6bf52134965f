/*
 * Turns records into lines of the scores file and header lines into column positions. Writing uses
 * the fixed order of kColumns, while reading goes through a Columns value, so lines with reordered
 * or absent columns can still be understood. The mode words serve both directions and are indexed
 * by the numeric value of Mode.
 */
#include "shared/scores/line_format.h"

#include "shared/scores/record_lines.h"

namespace plankrun::scores {

namespace {

// The order must match the values of Mode, since both lookups convert between index and enum by a
// plain cast.
constexpr std::array<std::string_view, 6> kModeWords = {"career",        "single",      "speedrun",
                                                        "speedrun_cash", "competition", "combo"};

// Relies on speedrun, speedrun_cash, competition and combo having consecutive values, 2 to 5.
bool has_run_fields(Mode mode) { return mode >= Mode::speedrun && mode <= Mode::combo; }

// A number for an optional field: empty when negative.
std::string optional_number(std::int64_t value) { return value < 0 ? std::string() : std::to_string(value); }

}  // namespace

Columns Columns::file_order() {
  Columns columns;
  for (std::size_t i = 0; i < kColumnCount; ++i) columns.position[i] = static_cast<std::int32_t>(i);
  return columns;
}

std::optional<Columns> Columns::from_line(std::string_view line) {
  Columns columns;
  // Zero is a real position, so absent columns need -1. The header "mode", "level", "score" gives
  // 0, 1 and 2 for those three and leaves the other nine at -1.
  columns.position.fill(-1);
  const auto fields = detail::split_tabs(line);
  for (std::size_t field = 0; field < fields.size(); ++field) {
    for (std::size_t column = 0; column < kColumnCount; ++column) {
      if (fields[field] == kColumns[column]) columns.position[column] = static_cast<std::int32_t>(field);
    }
  }
  if (columns[mode] < 0 || columns[level] < 0 || columns[score] < 0) return std::nullopt;
  return columns;
}

std::string_view mode_word(Mode mode) {
  const auto value = static_cast<std::int32_t>(mode);
  // The range is tested on the signed value, before the cast to an index, so that a negative mode
  // also falls back to "single".
  if (value < 0 || value >= static_cast<std::int32_t>(kModeWords.size())) return kModeWords[1];
  return kModeWords[static_cast<std::size_t>(value)];
}

std::optional<Mode> mode_from_word(std::string_view word) {
  for (std::size_t i = 0; i < kModeWords.size(); ++i) {
    if (word == kModeWords[i]) return static_cast<Mode>(i);
  }
  return std::nullopt;
}

std::string header_text() {
  std::string text(kCommentLine);
  text += '\n';
  for (std::size_t i = 0; i < kColumnCount; ++i) {
    if (i > 0) text += '\t';
    text += kColumns[i];
  }
  text += '\n';
  return text;
}

std::string format_line(const Record& record) {
  std::string line = detail::clean_text(record.date);
  // The date starts the line without a tab; each later field brings its own in front. The calls
  // below must therefore keep the order of kColumns, as nothing in the line names its fields.
  const auto add = [&line](std::string_view field) {
    line += '\t';
    line += field;
  };
  add(mode_word(record.mode));
  add(std::to_string(record.level));
  add(detail::clean_text(record.level_name));
  add(std::to_string(record.skater));
  add(detail::clean_text(record.skater_name));
  add(detail::clean_text(record.initials));
  add(std::to_string(record.score));
  if (has_run_fields(record.mode)) {
    add(optional_number(record.time_ms));
    add(optional_number(record.judged));
    add(detail::clean_text(record.medal));
  }
  // Tricks is the last column, so other modes can leave it off without shifting a field.
  if (record.mode == Mode::combo) add(optional_number(record.tricks));
  return line;
}

std::string judged_text(std::int32_t judged) {
  if (judged < 0) return "-";
  // Integer arithmetic avoids rounding: 5 gives "0.5" and 1000 gives "100.0".
  return std::to_string(judged / 10) + "." + std::to_string(judged % 10);
}

}  // namespace plankrun::scores
