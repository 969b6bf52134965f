/*
 * Turns the text of the statistics file back into visits. load fetches the bytes, and parse_text
 * hands each line, chosen by its first field, to a VisitList. That list adds or replaces visits
 * and attaches trick and record lines to the visit with the same number, so a visit line has to
 * come before the lines that belong to it. Visits and the counts of unusable lines gather in one
 * File, which the VisitList changes through a reference.
 */
#include "shared/stats/reader.h"

#include <map>
#include <vector>

#include "shared/scores/record.h"
#include "shared/scores/record_lines.h"
#include "shared/stats/line_format.h"

namespace plankrun::stats {

namespace {

using scores::detail::count_one;
using scores::detail::number;

// Keeps the step to milliseconds in range: the largest product is 10^14, far below the 64-bit
// limit.
constexpr std::int64_t kMostSeconds = 100'000'000'000;
constexpr std::size_t kVisitFields = 10;
// Fields 0 to 9 are required, so a line of exactly ten fields is valid and simply has no counters.
constexpr std::size_t kFirstCounter = 10;

// A number of the field that is 0 or more.
std::optional<std::int64_t> count_of(std::string_view field) {
  const auto value = number(field);
  if (!value || *value < 0) return std::nullopt;
  return value;
}

// The counters of a visit line: "key=value" fields with a non-empty key and a
// value by the integer rule; others are ignored and the last of a key wins.
void read_counters(std::span<const std::string_view> fields, std::map<std::string, std::int64_t>& counters) {
  for (const std::string_view field : fields) {
    const std::size_t equals = field.find('=');
    // No "=" or an empty key drops just this field; the visit stays valid and nothing is added to
    // the skipped count.
    if (equals == std::string_view::npos || equals == 0) continue;
    const auto value = number(field.substr(equals + 1));
    if (!value) continue;
    counters[std::string(field.substr(0, equals))] = *value;
  }
}

// Parsing state of one text: the visits and where each number stands.
class VisitList {
 public:
  explicit VisitList(File& file) : file_(file) {}

  void visit_line(std::span<const std::string_view> fields) {
    auto visit = parse_visit_line(fields);
    if (!visit) {
      count_one(file_.skipped);
      return;
    }
    const auto known = positions_.find(visit->number);
    if (known != positions_.end()) {
      // Overwriting the whole visit also clears its tricks and records. The lines that follow fill
      // it afresh, so a visit appended twice is not counted double.
      file_.visits[known->second] = std::move(*visit);
      return;
    }
    // The size before push_back is the index the new visit will get, so this has to come first.
    positions_.emplace(visit->number, file_.visits.size());
    file_.visits.push_back(std::move(*visit));
  }

  void trick_line(std::span<const std::string_view> fields) {
    // The length test guards the fixed indexes below: a short line leaves visit null, and the
    // later checks stop at that before touching fields[2] or fields[3].
    Visit* visit = fields.size() >= 4 ? find(fields[1]) : nullptr;
    const auto count = visit ? count_of(fields[3]) : std::nullopt;
    // A line of four fields counts as 0 switch landings, but a fifth field that is present and
    // unusable rejects the whole line.
    const auto switch_count = fields.size() >= 5 ? count_of(fields[4]) : std::optional<std::int64_t>(0);
    if (!visit || fields[2].empty() || !count || !switch_count) {
      count_one(file_.skipped);
      return;
    }
    visit->tricks.push_back(Trick{std::string(fields[2]), *count, *switch_count});
  }

  void record_line(std::span<const std::string_view> fields) {
    Visit* visit = fields.size() >= 4 ? find(fields[1]) : nullptr;
    // Uses number, not count_of, because a record's value may be negative.
    const auto value = visit ? number(fields[3]) : std::nullopt;
    if (!visit || fields[2].empty() || !value) {
      count_one(file_.skipped);
      return;
    }
    const std::string_view text = fields.size() >= 5 ? fields[4] : std::string_view();
    visit->records.push_back(Record{std::string(fields[2]), *value, std::string(text)});
  }

 private:
  // The pointer is good only until the next visit line, since push_back may move the visits. Null
  // means a malformed number or a visit not read yet.
  Visit* find(std::string_view number_field) {
    const auto value = number(number_field);
    if (!value) return nullptr;
    const auto known = positions_.find(*value);
    return known == positions_.end() ? nullptr : &file_.visits[known->second];
  }

  File& file_;
  // Visit number to index in file_.visits. Indexes survive growth of the vector, and they stay
  // right because visits are not removed or reordered here.
  std::map<std::int64_t, std::size_t> positions_;
};

}  // namespace

namespace detail {

std::optional<std::int64_t> seconds_to_millis(std::string_view text) {
  const std::size_t dot = text.find('.');
  // Without a dot, substr runs to the end and the whole text is the number.
  const auto whole = number(text.substr(0, dot));
  if (!whole || *whole < 0 || *whole > kMostSeconds) return std::nullopt;
  std::int64_t millis = *whole * 1000;
  if (dot == std::string_view::npos) return millis;
  const std::string_view fraction = text.substr(dot + 1);
  if (fraction.empty() || fraction.size() > 3) return std::nullopt;
  // The weight falls from 100 to 10 to 1, so the digits count by place: "75.05" gives 75000 + 0 *
  // 100 + 5 * 10 = 75050.
  std::int64_t weight = 100;
  for (const char c : fraction) {
    if (c < '0' || c > '9') return std::nullopt;
    millis += (c - '0') * weight;
    weight /= 10;
  }
  return millis;
}

}  // namespace detail

std::optional<Visit> parse_visit_line(std::span<const std::string_view> fields) {
  // The length is tested first because the fixed indexes and the subspan below need at least ten
  // fields.
  if (fields.size() < kVisitFields || fields[0] != kVisitKind) return std::nullopt;
  const auto visit_number = count_of(fields[1]);
  const auto level = number(fields[4]);
  const auto millis = detail::seconds_to_millis(fields[9]);
  // The level's range check also protects the lookup in kLevelNames further down.
  if (!visit_number || !level || *level < 0 || *level >= static_cast<std::int64_t>(scores::kLevelCount) ||
      !millis || fields[3].empty()) {
    return std::nullopt;
  }

  Visit visit;
  visit.number = *visit_number;
  visit.date = std::string(fields[2]);
  visit.mode = std::string(fields[3]);
  visit.level = *level;
  visit.level_name = std::string(fields[5].empty() ? scores::kLevelNames[static_cast<std::size_t>(*level)] : fields[5]);
  const auto skater = number(fields[6]);
  // An unusable skater does not reject the line: whatever is not a number from 0 to 999, including
  // the writer's -1, becomes kNoSkater.
  visit.skater = skater && *skater >= 0 && *skater <= 999 ? static_cast<std::uint32_t>(*skater) : kNoSkater;
  visit.skater_name = std::string(fields[7].empty() ? scores::skater_name_of(visit.skater) : fields[7]);
  visit.cheats = fields[8] == "1";
  visit.millis = *millis;
  read_counters(fields.subspan(kFirstCounter), visit.counters);
  return visit;
}

File parse_text(std::string_view text) {
  File file;
  VisitList visits(file);
  for (const std::string_view line : scores::detail::data_lines(text)) {
    const std::vector<std::string_view> fields = scores::detail::split_tabs(line);
    if (fields[0] == kVisitKind) {
      visits.visit_line(fields);
    } else if (fields[0] == kTrickKind) {
      visits.trick_line(fields);
    } else if (fields[0] == kRecordKind) {
      visits.record_line(fields);
    } else {
      count_one(file.other_kinds);
    }
  }
  return file;
}

File load(const std::filesystem::path& path) {
  const auto bytes = scores::detail::read_whole_file(path);
  if (!bytes) {
    File file;
    // Lets a caller tell a file that could not be opened from one that holds no visits.
    file.missing = true;
    return file;
  }
  return parse_text(*bytes);
}

}  // namespace plankrun::stats
