/*
 * Turns visit summaries into finished strings for display, leaving the wording of times, distances
 * and counter values to the stats and scores helpers. Tricks and bails go through one lookup that
 * reads an absent counter as zero. The distance is looked up directly instead, so that a missing
 * measurement shows as a dash and not as a distance of zero. Nothing is kept between calls.
 */
#include "launcher/pages/stats_text.h"

#include "shared/scores/summaries.h"

namespace bowlside2 {

namespace stats = plankrun::stats;

namespace {

std::int64_t counter(const std::map<std::string, std::int64_t>& counters, const char* key) {
  const auto found = counters.find(key);
  return found == counters.end() ? 0 : found->second;
}

}  // namespace

std::array<BigNumber, 4> big_numbers_of(const stats::Totals& totals, stats::Units units) {
  const auto distance = totals.counters.find("dist");
  return {{
      {stats::duration_text(totals.millis), "Time skating"},
      {distance == totals.counters.end() ? std::string("-") : stats::distance_text(distance->second, units), "Distance"},
      {plankrun::scores::thousands(counter(totals.counters, "tricks")), "Tricks landed"},
      {plankrun::scores::thousands(counter(totals.counters, "bails")), "Bails"},
  }};
}

std::string session_summary_line(const stats::SessionSummary& session) {
  return stats::duration_text(session.millis) + " skating, " + std::to_string(session.visit_count) +
         (session.visit_count == 1 ? " visit" : " visits") + ", " +
         plankrun::scores::thousands(counter(session.counters, "tricks")) + " tricks landed, " +
         plankrun::scores::thousands(counter(session.counters, "bails")) + " bails";
}

std::string played_levels_line(const stats::SessionSummary& session) {
  std::string text = "Played: ";
  // The separator goes before each level but the first: levels A and B give "Played: A, B", and an
  // empty list leaves the bare prefix.
  for (std::size_t i = 0; i < session.levels.size(); ++i) text += (i > 0 ? ", " : "") + session.levels[i];
  return text;
}

std::string new_record_line(const std::string& key, const stats::BestRecord& record, stats::Units units) {
  std::string text = "New record  " + stats::key_label(key) + ": " + stats::counter_text(key, record.value, units);
  if (!record.text.empty()) text += " (" + record.text + ")";
  return text;
}

}  // namespace bowlside2
