#include "shared/scores/writer.h"

#include <ctime>

#include "shared/scores/append_file.h"
#include "shared/scores/line_format.h"
#include "shared/scores/record_lines.h"

namespace plankrun::scores {

namespace {

// The line "date<TAB>mode..." of the column names, with its line feed.
std::string column_header_line() {
  const std::string header = header_text();
  return header.substr(header.find('\n') + 1);
}

// True when the last header line of the content lacks a column that speed
// runs, competitions or combos write; false when there is no header line.
bool last_header_lacks_run_columns(std::string_view content) {
  std::optional<Columns> last;
  for (const std::string_view line : detail::data_lines(content)) {
    if (auto columns = Columns::from_line(line)) last = columns;
  }
  if (!last) return false;
  const Columns& c = *last;
  return c[Columns::time_ms] < 0 || c[Columns::judged] < 0 || c[Columns::medal] < 0 || c[Columns::tricks] < 0;
}

}  // namespace

Record make_record(Mode mode, std::int32_t level, std::int32_t skater, std::string_view initials, std::int64_t score,
                   std::int64_t time) {
  Record record;
  const std::time_t when = static_cast<std::time_t>(time);
  std::tm local{};
  char date[32] = "";
  if (localtime_r(&when, &local) != nullptr) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &local);
  record.date = date;
  record.mode = mode;
  record.level = level;
  record.level_name = level_name_of(static_cast<std::uint32_t>(level));
  record.skater = skater;
  record.skater_name = skater_name_of(static_cast<std::uint32_t>(skater));
  record.initials = initials;
  record.score = score;
  return record;
}

bool append(const std::filesystem::path& path, const Record& record, std::string* error) {
  std::string bytes;
  if (const auto content = detail::existing_content(path)) {
    bytes = detail::line_end_needed(*content);
    const auto mode = static_cast<std::uint32_t>(record.mode);
    if (mode - 2 < 4 && last_header_lacks_run_columns(*content)) bytes += column_header_line();
  } else {
    bytes = header_text();
  }
  bytes += format_line(record);
  bytes += '\n';
  return detail::append_bytes(path, bytes, error);
}

}  // namespace plankrun::scores
