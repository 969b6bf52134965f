// The statistics reader and its summaries: every visit it reads is written
// in the file's own line format and read back the same.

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

  std::string written = std::string(stats::kCommentLine) + "\n";
  for (const stats::Visit& visit : visits) written += stats::format_visit(visit);
  const stats::File again = stats::parse_text(written);
  FUZZ_REQUIRE(again.visits == visits);
  return 0;
}
