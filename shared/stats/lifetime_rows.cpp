#include "shared/stats/lifetime_rows.h"

#include <array>
#include <limits>
#include <optional>
#include <set>
#include <string_view>

#include "shared/scores/summaries.h"
#include "shared/stats/summaries.h"

namespace plankrun::stats {

namespace {

// The counters shown first, in this order.
constexpr std::array<std::string_view, 15> kFirst = {
    "dist",  "grind_dist",   "air_ms",  "grind_ms", "manual_ms", "wall_ms", "lip_ms", "tricks",
    "bails", "lines_landed", "perfect", "sloppy",   "switch",    "gaps",    "cash"};

// The share of trick lines that ended in a bail, in whole percent rounded
// half up, over the visits that count lines; nothing when there are none.
// Counters come from a file a person may edit, so the sums are kept in 128
// bits, where no count of 64-bit values in memory can overflow.
std::optional<std::int64_t> bailed_line_percent(const std::vector<Visit>& visits) {
  __extension__ using Wide = __int128;
  Wide lines = 0;
  Wide bails = 0;
  for (const Visit& visit : visits) {
    const auto landed = visit.counters.find("lines_landed");
    if (landed == visit.counters.end()) continue;
    lines += landed->second;
    const auto bailed = visit.counters.find("bails");
    if (bailed != visit.counters.end()) bails += bailed->second;
  }
  const Wide all = lines + bails;
  if (all <= 0) return std::nullopt;
  const Wide percent = (bails * 100 + all / 2) / all;
  const Wide low = std::numeric_limits<std::int64_t>::min();
  const Wide high = std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(percent < low ? low : percent > high ? high : percent);
}

}  // namespace

std::vector<Row> lifetime_rows(const std::vector<Visit>& visits, Units units) {
  const Totals totals = lifetime(visits);
  std::vector<Row> rows;
  rows.push_back({"Time skating", duration_text(totals.millis)});
  rows.push_back({"Visits to levels", scores::thousands(totals.visit_count)});
  rows.push_back({"Sessions played", scores::thousands(static_cast<std::int64_t>(sessions(visits).size()))});
  rows.push_back({"Days played", scores::thousands(static_cast<std::int64_t>(visits_per_day(visits).size()))});

  std::set<std::string_view> shown;
  for (const std::string_view key : kFirst) {
    const auto found = totals.counters.find(std::string(key));
    if (found != totals.counters.end()) {
      rows.push_back({key_label(key), counter_text(key, found->second, units)});
      shown.insert(key);
    }
    if (key == "lines_landed") {
      if (const auto percent = bailed_line_percent(visits)) {
        rows.push_back({"Trick lines that ended in a bail", std::to_string(*percent) + " %"});
      }
    } else if (key == "gaps") {
      const std::size_t gaps = gaps_found(visits).size();
      if (gaps > 0) rows.push_back({"Different gaps found", scores::thousands(static_cast<std::int64_t>(gaps))});
    }
  }

  for (const auto& [key, value] : totals.counters) {
    if (shown.contains(key) || key == kSessionKey) continue;
    rows.push_back({key_label(key), counter_text(key, value, units)});
  }
  return rows;
}

}  // namespace plankrun::stats
