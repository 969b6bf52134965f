#pragma once
// The runner's play path: start the game process, watch it until it ends,
// write the run logs, and end with the game's exit code.

#include <cstdint>
#include <iostream>

#include "runner/environment_defaults.h"
#include "runner/run_environment.h"
#include "runner/tick.h"
#include "runner/watchdog.h"

namespace plankrun::runner {

struct PlayRequest {
  GamePaths paths;
  bool movies = false;  // --movies: let the start-up movies play
};

// What a play run works with. A real run takes the defaults; tests give
// their own environment, clock, watch timing and error stream.
struct PlaySetting {
  RunEnvironment environment = RunEnvironment::of_this_process();
  TickSource tick = system_tick_ms;
  WatchTiming timing;
  std::ostream* errors = &std::cerr;
};

// Runs the game once and returns its exit code. Throws RunnerFailure when it
// cannot be started.
std::uint32_t play(const PlayRequest& request, PlaySetting setting = {});

}  // namespace plankrun::runner
