/*
 * Holds the fallback display names for levels and skater slots, with lookups that accept
 * out-of-range numbers. Including the header matters for linking: its extern declarations give
 * these const arrays external linkage.
 */
#include "shared/scores/record.h"

namespace plankrun::scores {

// Display names for records that carry no name of their own. The last level
// is always the player's own park.
const std::array<std::string_view, kLevelCount> kLevelNames = {
    "Quarry Yard",     "Old Cannery",   "Riverside Plaza", "Glass Tower",  "Salt Flats",
    "Tram Depot",      "Harbour Steps", "Foundry Row",     "Drained Lido", "Market Hall",
    "Viaduct",         "Signal Hill",   "Night Bowl",      "Custom park"};

// A name's position is its slot number, so slot 0 is "Skater 1". Too many entries would not
// compile, but too few would leave empty names at the end.
const std::array<std::string_view, kSkaterCount> kSkaterNames = {
    "Skater 1",  "Skater 2",  "Skater 3",  "Skater 4",  "Skater 5",  "Skater 6",  "Skater 7",
    "Skater 8",  "Skater 9",  "Skater 10", "Skater 11", "Skater 12", "Skater 13", "Skater 14",
    "Skater 15", "Skater 16", "Skater 17", "Skater 18", "Skater 19", "Skater 20"};

std::string_view level_name_of(std::int64_t level) {
  if (level < 0 || level >= static_cast<std::int64_t>(kLevelCount)) return "Unknown level";
  return kLevelNames[static_cast<std::size_t>(level)];
}

std::string_view skater_name_of(std::int64_t skater) {
  // The reader stores -1 for an absent skater and accepts numbers up to 999, so both -1 and 20 to
  // 999 end up here.
  if (skater < 0 || skater >= static_cast<std::int64_t>(kSkaterCount)) return "Unknown skater";
  return kSkaterNames[static_cast<std::size_t>(skater)];
}

}  // namespace plankrun::scores
