/*
 * Walks the visit list to build totals, groups and bests, keeping no state between calls.
 * last_session rests on two of the other functions: it takes the final group from sessions and
 * picks out of best_records those bests whose visit number is in that group. Bests, gaps and days
 * come out in the order of their map keys, while sessions keep the order of first appearance.
 * Visits with cheats are left out of the bests but still count in the totals, sessions, gaps and
 * days.
 */
#include "shared/stats/summaries.h"

#include <algorithm>
#include <optional>

#include "shared/scores/record.h"
#include "shared/scores/record_lines.h"
#include "shared/stats/saturating.h"

namespace plankrun::stats {

namespace {

constexpr std::string_view kGapKey = "gap";

// Adds every counter but "session" into `sums`.
void add_counters(const Visit& visit, std::map<std::string, std::int64_t>& sums) {
  for (const auto& [key, value] : visit.counters) {
    if (key == kSessionKey) continue;
    // A key met for the first time starts at 0, because operator[] value-initialises the new
    // entry.
    std::int64_t& sum = sums[key];
    sum = detail::add_saturating(sum, value);
  }
}

// The visit's non-zero "session" value, if any.
std::optional<std::int64_t> session_of(const Visit& visit) {
  const auto found = visit.counters.find(std::string(kSessionKey));
  // A stored 0 means the same as no counter: the visit belongs to no shared session.
  if (found == visit.counters.end() || found->second == 0) return std::nullopt;
  return found->second;
}

// Changes only the bytes A to Z and does not depend on the locale, so the bytes of other UTF-8
// characters stay as they are.
std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

Totals lifetime(const std::vector<Visit>& visits) {
  Totals totals;
  for (const Visit& visit : visits) {
    ++totals.visit_count;
    totals.millis = detail::add_saturating(totals.millis, visit.millis);
    if (visit.cheats) ++totals.cheat_visits;
    add_counters(visit, totals.counters);
  }
  return totals;
}

std::vector<Session> sessions(const std::vector<Visit>& visits) {
  std::vector<Session> result;
  // Session id to index in result. Visits of one session need not be neighbours: ids 5, 7, 5 give
  // the groups {0, 2} and {1}.
  std::map<std::int64_t, std::size_t> by_id;
  for (std::size_t i = 0; i < visits.size(); ++i) {
    const auto id = session_of(visits[i]);
    if (id) {
      const auto known = by_id.find(*id);
      if (known != by_id.end()) {
        result[known->second].visit_indices.push_back(i);
        continue;
      }
      by_id.emplace(*id, result.size());
    }
    // A visit without a session gets id 0 but no entry in by_id, so two such visits are not
    // joined.
    result.push_back(Session{id.value_or(0), {i}});
  }
  return result;
}

SessionSummary last_session(const std::vector<Visit>& visits) {
  SessionSummary summary;
  const std::vector<Session> all = sessions(visits);
  if (all.empty()) return summary;
  summary.found = true;

  std::vector<std::int64_t> numbers;
  // The last group is the one that began latest: with ids 5, 7, 5 it is session 7, although the
  // final visit belongs to 5.
  for (const std::uint64_t index : all.back().visit_indices) {
    const Visit& visit = visits[static_cast<std::size_t>(index)];
    ++summary.visit_count;
    summary.millis = detail::add_saturating(summary.millis, visit.millis);
    add_counters(visit, summary.counters);
    const std::string name(visit.level_name.empty() ? scores::level_name_of(visit.level) : visit.level_name);
    if (std::find(summary.levels.begin(), summary.levels.end(), name) == summary.levels.end()) {
      summary.levels.push_back(name);
    }
    numbers.push_back(visit.number);
  }

  // Bests are taken over all visits, so one appears here only if it still stands. Equalling an
  // older record is not a new best, as the earlier visit keeps it.
  for (const auto& [key, best] : best_records(visits)) {
    if (std::find(numbers.begin(), numbers.end(), best.visit) != numbers.end()) {
      summary.new_bests.emplace_back(key, best);
    }
  }
  return summary;
}

std::map<std::string, BestRecord> best_records(const std::vector<Visit>& visits) {
  std::map<std::string, BestRecord> bests;
  for (const Visit& visit : visits) {
    if (visit.cheats) continue;
    for (const Record& record : visit.records) {
      if (record.key == kGapKey) continue;
      const auto found = bests.find(record.key);
      // Using <= keeps the first holder on a tie. The first record of a key is taken whatever its
      // value, so a negative one can be the best.
      if (found != bests.end() && record.value <= found->second.value) continue;
      bests[record.key] = BestRecord{record.value, record.text,       visit.number,     visit.date,
                                     visit.level,  visit.level_name, visit.skater, visit.skater_name};
    }
  }
  return bests;
}

std::vector<GapFound> gaps_found(const std::vector<Visit>& visits) {
  std::map<std::pair<std::int64_t, std::string>, GapFound> gaps;
  for (const Visit& visit : visits) {
    for (const Record& record : visit.records) {
      if (record.key != kGapKey || record.text.empty()) continue;
      // Spellings that differ only in ASCII case share one entry per level, and the first spelling
      // is the one shown.
      const auto [entry, added] = gaps.try_emplace({visit.level, lower_ascii(record.text)});
      if (added) entry->second = GapFound{static_cast<std::int32_t>(visit.level), record.text, 0};
      // A value below 1 still lists the gap but adds nothing to its count.
      if (record.value >= 1) entry->second.count = detail::add_saturating(entry->second.count, record.value);
    }
  }
  std::vector<GapFound> result;
  for (auto& [key, gap] : gaps) result.push_back(std::move(gap));
  return result;
}

std::vector<std::pair<std::string, std::int32_t>> visits_per_day(const std::vector<Visit>& visits) {
  constexpr std::size_t kDayLength = 10;
  std::map<std::string, std::int32_t> days;
  for (const Visit& visit : visits) {
    // Ten characters cover year, month and day, so the map's text order is also date order. Visits
    // with a shorter date are left out.
    if (visit.date.size() >= kDayLength) scores::detail::count_one(days[visit.date.substr(0, kDayLength)]);
  }
  return {days.begin(), days.end()};
}

}  // namespace plankrun::stats
