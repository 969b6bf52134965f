#pragma once
// Pure summaries over the visits of the statistics file: lifetime totals,
// play sessions, the last session, best records, gaps found and days played.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/stats/record.h"

namespace plankrun::stats {

// The counter that names the play session a visit belongs to; it is never
// summed.
inline constexpr std::string_view kSessionKey = "session";

struct Totals {
  std::int64_t visit_count = 0;
  std::int64_t millis = 0;
  std::int64_t cheat_visits = 0;
  std::map<std::string, std::int64_t> counters;  // every key but "session", summed
};

struct Session {
  std::int64_t id = 0;                       // the visits' "session" value, or 0
  std::vector<std::uint64_t> visit_indices;  // positions in the visit list, in file order
};

// The best record of one key, with the visit that holds it.
struct BestRecord {
  std::int64_t value = 0;
  std::string text;
  std::int64_t visit = 0;  // the visit's number
  std::string date;
  std::int64_t level = 0;
  std::string level_name;
  std::uint32_t skater = kNoSkater;
  std::string skater_name;
};

struct SessionSummary {
  bool found = false;  // false when there are no visits
  std::int64_t millis = 0;
  std::int32_t visit_count = 0;
  std::vector<std::string> levels;               // each name once, in the order first visited
  std::map<std::string, std::int64_t> counters;  // summed, "session" left out
  std::vector<std::pair<std::string, BestRecord>> new_bests;  // lifetime bests set in the session, key order
};

struct GapFound {
  std::int32_t level = 0;
  std::string name;  // as first written
  std::int64_t count = 0;
};

// Counts and sums over all visits; a sum that would overflow stays at the
// 64-bit limit.
Totals lifetime(const std::vector<Visit>& visits);

// The visits grouped by their non-zero "session" counter, in order of each
// session's first visit; a visit without one is a session by itself.
std::vector<Session> sessions(const std::vector<Visit>& visits);

// The last of `sessions`, summed up.
SessionSummary last_session(const std::vector<Visit>& visits);

// For every record key but "gap", the highest value of a visit without
// cheats; on a tie the record met first.
std::map<std::string, BestRecord> best_records(const std::vector<Visit>& visits);

// The distinct gaps per level, names compared ignoring ASCII case, ordered by
// level and then by the lower-cased name.
std::vector<GapFound> gaps_found(const std::vector<Visit>& visits);

// The visits of each day (the first 10 characters of the date), ascending.
std::vector<std::pair<std::string, std::int32_t>> visits_per_day(const std::vector<Visit>& visits);

}  // namespace plankrun::stats
