// The scores reader and its summaries: every record it reads is written in
// the file's own line format and read back.

#include <string>

#include "fuzz/fuzz_check.h"
#include "shared/scores/line_format.h"
#include "shared/scores/reader.h"
#include "shared/scores/summaries.h"

namespace scores = plankrun::scores;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const scores::File file = scores::parse_text(plankrun::fuzz::text_of(data, size));
  const std::vector<scores::Record>& records = file.records;

  for (std::int32_t board = 0; board < scores::kBoardCount; ++board) {
    const auto kind = static_cast<scores::Board>(board);
    scores::best_per_level(records, kind);
    for (std::int32_t level = 0; level < 14; ++level) scores::best(records, level, kind, 10);
  }
  scores::new_bests(records, records.size() / 2);
  for (const scores::Record& record : records) {
    const auto [place, of] = scores::placing(records, record);
    FUZZ_REQUIRE(place >= 1 && place <= of);
    scores::thousands(record.score);
  }

  // The writer turns tabs and line breaks inside texts into blanks, so the
  // first round may change texts; from then on nothing changes.
  const auto written = [](const std::vector<scores::Record>& list) {
    std::string text = scores::header_text();
    for (const scores::Record& record : list) text += scores::format_line(record) + "\n";
    return scores::parse_text(text);
  };
  // The reader takes one byte-order mark off the start of every line, so a
  // date that begins with a mark (only a hand-edited file can give one) is
  // not read back as written, and with "#" after the mark not at all.
  std::vector<scores::Record> writable;
  for (const scores::Record& record : records) {
    if (!record.date.starts_with("\xEF\xBB\xBF")) writable.push_back(record);
  }
  const scores::File once = written(writable);
  FUZZ_REQUIRE(once.skipped == 0 && once.records.size() == writable.size());
  FUZZ_REQUIRE(written(once.records).records == once.records);
  return 0;
}
