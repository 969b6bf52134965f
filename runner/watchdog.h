#pragma once
// The hang watchdog: waits for the game process in short slices and watches
// the heartbeat that the game's video library raises on every event pump.
// When the count has not moved for longer than the hang time, it writes
// watchdog.txt and hang.dmp into the run folder, once per run. It never
// stops the game: a hung game is left for the user to close.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/process.h"
#include "runner/tick.h"

namespace plankrun::runner {

// The watch's pace. The game's runs use the defaults; tests shorten them.
struct WatchTiming {
  std::uint32_t poll_ms = 1000;        // one wait on the child
  std::uint64_t hang_after_ms = 60000; // a report needs more than this without a change
};

struct WatchResult {
  std::uint32_t exit_code = 0;  // 0 when it cannot be read
  bool hang_reported = false;
};

// The line of watchdog.txt: the game pumped no events for 60 s,
// `elapsed_seconds` after it started, at pump count `pump_count` (printed as
// a signed 32-bit number).
std::string watchdog_report(std::uint64_t elapsed_seconds, std::uint32_t pump_count);

// Watches `child` until it ends. `heartbeat` is the mapped heartbeat, or null
// when the run has none (then there is no hang detection). `start_tick_ms` is
// the run's start on `tick`.
WatchResult watch_child(platform::ChildProcess& child, const void* heartbeat, const std::filesystem::path& run_folder,
                        std::uint64_t start_tick_ms, const TickSource& tick, const WatchTiming& timing = {});

}  // namespace plankrun::runner
