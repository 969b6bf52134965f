/*
 * Builds the tab-separated lines that store a visit with its tricks and records. format_visit
 * joins the visit line with one line per trick and record, and each line is put together field by
 * field in a LineBuilder. Free text goes through clean_text and keys through clean_key first,
 * because a tab or line feed inside a value would shift the fields or split the line. Trick and
 * record lines repeat the visit's number, the only link back to their visit.
 */
#include "shared/stats/line_format.h"

#include <cstdio>

#include "shared/scores/record_lines.h"

namespace plankrun::stats {

namespace {

using scores::detail::clean_text;

// Collects tab-separated fields into one line.
class LineBuilder {
 public:
  explicit LineBuilder(std::string_view kind) : line_(kind) {}
  LineBuilder& add(std::string_view field) {
    line_ += '\t';
    line_ += field;
    return *this;
  }
  LineBuilder& add(std::int64_t value) { return add(std::to_string(value)); }
  std::string take() { return std::move(line_); }

 private:
  std::string line_;
};

}  // namespace

std::string format_visit_line(const Visit& visit) {
  LineBuilder line(kVisitKind);
  line.add(visit.number).add(clean_text(visit.date)).add(clean_text(visit.mode)).add(visit.level);
  line.add(clean_text(visit.level_name));
  // kNoSkater would print as 4294967295, so it gets -1, which the reader turns back into
  // kNoSkater.
  line.add(visit.skater == kNoSkater ? std::int64_t{-1} : std::int64_t{visit.skater});
  line.add(clean_text(visit.skater_name)).add(visit.cheats ? "1" : "0");
  line.add(detail::millis_to_seconds(visit.millis));
  for (const auto& [key, value] : visit.counters) line.add(detail::clean_key(key) + "=" + std::to_string(value));
  return line.take();
}

std::string format_trick_line(std::int64_t number, const Trick& trick) {
  return LineBuilder(kTrickKind).add(number).add(clean_text(trick.name)).add(trick.count).add(trick.switch_count).take();
}

std::string format_record_line(std::int64_t number, const Record& record) {
  LineBuilder line(kRecordKind);
  line.add(number).add(detail::clean_key(record.key)).add(record.value);
  // The text is the last field, so leaving it out shifts nothing; the reader takes a missing fifth
  // field as empty text.
  if (!record.text.empty()) line.add(clean_text(record.text));
  return line.take();
}

std::string format_visit(const Visit& visit) {
  std::string block = format_visit_line(visit) + "\n";
  for (const Trick& trick : visit.tricks) block += format_trick_line(visit.number, trick) + "\n";
  for (const Record& record : visit.records) block += format_record_line(visit.number, record) + "\n";
  return block;
}

namespace detail {

std::string millis_to_seconds(std::int64_t millis) {
  if (millis < 0) millis = 0;
  char fraction[8];
  // The remainder is 0 to 999, so %03d keeps leading zeros: 75005 gives "75" and ".005".
  std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(millis % 1000));
  return std::to_string(millis / 1000) + fraction;
}

std::string clean_key(std::string_view key) {
  std::string out = clean_text(key);
  // The reader cuts a counter at its first "=", so one inside the key would move the cut.
  for (char& c : out) {
    if (c == '=') c = '_';
  }
  return out.empty() ? "_" : out;
}

}  // namespace detail

}  // namespace plankrun::stats
