#pragma once
// The front end's two calls into the score recorder: the end of a run and
// the accepted initials entry. Both are null until the recorder installs
// them; the front end calls them only when they are set.

#include <cstdint>

namespace plankrun::runtime::scorehooks {

// What the front end knows at the end of a run.
struct RunEnd {
  std::int32_t mode = 0;   // game mode word: 1 career, 3 single session
  std::int32_t level = 0;  // level index
  std::int32_t table = 0;  // high-score table: 13 for the custom park, else the level
  std::int32_t place = -1; // row the run took in that table, -1 when it did not place
  std::uint32_t score = 0; // the first player's score
  std::int32_t skater = 0; // the first player's character index
};

struct Hooks {
  void (*run_end)(const RunEnd& end) = nullptr;
  void (*entry_accepted)(std::uint32_t table, std::int32_t row) = nullptr;
};

Hooks& hooks();

}  // namespace plankrun::runtime::scorehooks
