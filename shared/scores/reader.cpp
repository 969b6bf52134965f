/*
 * Reads the scores file into records. load fetches the bytes, parse_text walks the data lines
 * while keeping the current column layout, and parse_line turns one line into a record under that
 * layout. A rejected line only raises the skipped count, and reading goes on with the next one.
 * Records own copies of their texts, so they outlive the bytes they were read from.
 */
#include "shared/scores/reader.h"

#include <limits>

namespace plankrun::scores {

namespace {

// A number of the field when it lies in [low, high].
std::optional<std::int64_t> number_in(std::string_view field, std::int64_t low, std::int64_t high) {
  const auto value = detail::number(field);
  if (!value || *value < low || *value > high) return std::nullopt;
  return value;
}

// detail::number yields at most 18 digits, so with this as the upper bound only the lower one can
// reject a value.
constexpr std::int64_t kNoLimit = std::numeric_limits<std::int64_t>::max();

}  // namespace

std::optional<Record> parse_line(std::string_view line, const Columns& columns) {
  // data_lines has already dropped one carriage return; this covers a line passed in directly.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const auto fields = detail::split_tabs(line);
  const auto cell = [&](Columns::Column column) { return detail::field_at(fields, columns[column]); };

  Record record;
  // Read first because the mode decides which of the later fields are required.
  const auto mode = mode_from_word(cell(Columns::mode));
  if (!mode) return std::nullopt;
  record.mode = *mode;

  if (record.mode == Mode::speedrun || record.mode == Mode::speedrun_cash) {
    const auto time = number_in(cell(Columns::time_ms), 0, kNoLimit);
    if (!time) return std::nullopt;
    record.time_ms = *time;
  }
  if (record.mode == Mode::competition) {
    const auto judged = number_in(cell(Columns::judged), 0, 100000);
    if (!judged) return std::nullopt;
    record.judged = static_cast<std::int32_t>(*judged);
    record.medal = std::string(cell(Columns::medal));
  }
  if (record.mode == Mode::combo) {
    // Unlike a speed run's time or a competition's total, a bad trick count does not reject the
    // line.
    const auto tricks = number_in(cell(Columns::tricks), 0, 99999);
    record.tricks = tricks ? static_cast<std::int32_t>(*tricks) : -1;
  }

  // This check also keeps the kLevelNames lookup below within its bounds.
  const auto level = number_in(cell(Columns::level), 0, static_cast<std::int64_t>(kLevelCount) - 1);
  if (!level) return std::nullopt;
  record.level = static_cast<std::int32_t>(*level);
  const auto score = number_in(cell(Columns::score), 0, kNoLimit);
  if (!score) return std::nullopt;
  record.score = *score;

  record.date = std::string(cell(Columns::date));
  const std::string_view level_name = cell(Columns::level_name);
  record.level_name = std::string(level_name.empty() ? kLevelNames[static_cast<std::size_t>(record.level)] : level_name);
  const auto skater = number_in(cell(Columns::skater), 0, 999);
  record.skater = skater ? static_cast<std::int32_t>(*skater) : -1;
  const std::string_view skater_name = cell(Columns::skater_name);
  record.skater_name = std::string(skater_name.empty() ? skater_name_of(record.skater) : skater_name);
  record.initials = std::string(cell(Columns::initials));
  return record;
}

File parse_text(std::string_view text) {
  File file;
  Columns columns = Columns::file_order();
  for (const std::string_view line : detail::data_lines(text)) {
    // Headers are tried first, and a new one replaces the whole layout. After the header "mode",
    // "level", "score", the line "single", "3", "500" gives level 3 named "Glass Tower", score 500
    // and skater -1 named "Unknown skater".
    if (const auto header = Columns::from_line(line)) {
      columns = *header;
      continue;
    }
    auto record = parse_line(line, columns);
    if (!record) {
      detail::count_one(file.skipped);
      continue;
    }
    // Taken before the push, so the first accepted record gets 0 and skipped lines leave no gap.
    record->index = file.records.size();
    file.records.push_back(std::move(*record));
  }
  return file;
}

File load(const std::filesystem::path& path) {
  const auto bytes = detail::read_whole_file(path);
  // Nothing also comes back for a directory or a failed read, so missing covers those as well.
  if (!bytes) {
    File file;
    file.missing = true;
    return file;
  }
  return parse_text(*bytes);
}

}  // namespace plankrun::scores
