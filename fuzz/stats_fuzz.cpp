// The statistics reader and its summaries: every visit it reads is written
// in the file's own line format and read back.

#include <string>

#include "fuzz/fuzz_check.h"
#include "shared/stats/lifetime_rows.h"
#include "shared/stats/line_format.h"
#include "shared/stats/reader.h"
#include "shared/stats/summaries.h"

namespace stats = plankrun::stats;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const stats::File file = stats::parse_text(plankrun::fuzz::text_of(data, size));
  const std::vector<stats::Visit>& visits = file.visits;

  stats::lifetime(visits);
  std::size_t grouped = 0;
  for (const stats::Session& session : stats::sessions(visits)) grouped += session.visit_indices.size();
  FUZZ_REQUIRE(grouped == visits.size());
  stats::last_session(visits);
  stats::best_records(visits);
  stats::gaps_found(visits);
  stats::visits_per_day(visits);
  stats::lifetime_rows(visits, stats::Units{});

  // The writer turns tabs and line breaks inside texts into blanks, so the
  // first round may change texts; from then on nothing changes.
  const auto written = [](const std::vector<stats::Visit>& list) {
    std::string text = std::string(stats::kCommentLine) + "\n";
    for (const stats::Visit& visit : list) text += stats::format_visit(visit);
    return stats::parse_text(text);
  };
  const stats::File once = written(visits);
  FUZZ_REQUIRE(once.skipped == 0 && once.visits.size() == visits.size());
  FUZZ_REQUIRE(written(once.visits).visits == once.visits);
  return 0;
}
