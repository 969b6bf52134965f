#pragma once
// One visit to a level as the statistics file "stats.tsv" holds it, with its
// tricks and records, and the result of reading that file.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace plankrun::stats {

// A trick landed during a visit.
struct Trick {
  std::string name;
  std::int64_t count = 0;         // landings, not negative
  std::int64_t switch_count = 0;  // those landings done switch, not negative

  bool operator==(const Trick&) const = default;
};

// A record set during a visit, such as "top_speed" or one "gap".
struct Record {
  std::string key;
  std::int64_t value = 0;  // any sign
  std::string text;        // may be empty

  bool operator==(const Record&) const = default;
};

inline constexpr std::uint32_t kNoSkater = 0xFFFFFFFF;

struct Visit {
  std::int64_t number = 0;  // the visit's identity; its lines share it
  std::string date;         // "%Y-%m-%d %H:%M:%S" as written by the game
  std::string mode;         // "free", "single", "career", ...; never empty once read
  std::int64_t level = 0;   // 0..13
  std::string level_name;
  std::uint32_t skater = kNoSkater;  // the skater slot, kNoSkater when none
  std::string skater_name;
  bool cheats = false;      // a cheat was on during the visit
  std::int64_t millis = 0;  // play time in milliseconds
  std::map<std::string, std::int64_t> counters;  // byte-wise key order
  std::vector<Trick> tricks;
  std::vector<Record> records;

  bool operator==(const Visit&) const = default;
};

// What reading the statistics file gave.
struct File {
  std::vector<Visit> visits;     // in the order each visit number first appeared
  std::int32_t skipped = 0;      // lines of a known kind that were not usable
  std::int32_t other_kinds = 0;  // lines whose first field is no known kind
  bool missing = false;          // the file could not be opened
};

}  // namespace plankrun::stats
