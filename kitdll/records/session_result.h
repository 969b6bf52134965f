#pragma once
// A finished speed run or competition as the challenges hand it to the score
// recorder.

#include <cstdint>
#include <string>

namespace plankrun::kitdll {

struct SessionResult {
  std::int32_t level = 0;
  std::int32_t skater = 0;     // character index
  std::int64_t score = 0;      // run score; the best counted heat for a competition
  std::int64_t time_ms = -1;   // speed-run time; negative for a competition
  std::int32_t judged = -1;    // competition total in tenths of a point
  std::string medal;           // "gold", "silver", "bronze", "none"; empty when none
  bool cash = false;           // the speed run also needed the cash goal
  bool cheated = false;        // a cheat was on at some time during the challenge
};

}  // namespace plankrun::kitdll
