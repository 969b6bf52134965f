/*
 * Waits for a child process to end while checking that it still makes progress. watch_child polls
 * in slices and compares the heartbeat count with the last one it saw; a count that stays still
 * past the limit leads to report_hang, which writes the text and then the dump. Detection and
 * waiting share one loop, so a report delays the next wait but does not end the watch.
 */
#include "runner/watchdog.h"

#include "runner/hang_dump.h"
#include "shared/whole_file/whole_file.h"
#include "shared/heartbeat/heartbeat.h"

namespace plankrun::runner {

namespace {

using platform::ChildProcess;

// The threshold named in the report; the timing of a real run.
constexpr int kReportedHangSeconds = 60;

// The short text is written before the dump is tried, so a dump that fails still leaves the report
// behind.
void report_hang(ChildProcess& child, const std::filesystem::path& run_folder, std::uint64_t elapsed_seconds,
                 std::uint32_t pump_count) {
  files::write_whole_file(run_folder / "watchdog.txt", watchdog_report(elapsed_seconds, pump_count));
  write_hang_dump(child, run_folder / "hang.dmp");
}

}  // namespace

std::string watchdog_report(std::uint64_t elapsed_seconds, std::uint32_t pump_count) {
  return "HANG SUSPECTED: the game pumped no events for " + std::to_string(kReportedHangSeconds) + " s, " +
         std::to_string(elapsed_seconds) + " s after it started (pump count " +
         std::to_string(static_cast<std::int32_t>(pump_count)) + "). hang.dmp holds every thread's stack.\n";
}

WatchResult watch_child(ChildProcess& child, const void* heartbeat, const std::filesystem::path& run_folder,
                        std::uint64_t start_tick_ms, const TickSource& tick, const WatchTiming& timing) {
  WatchResult result;
  std::uint32_t last_count = heartbeat != nullptr ? heartbeat::read_pump_count(heartbeat) : 0;
  // The clock starts here, so a game that never pumps at all is also measured, from the start of
  // the watch.
  std::uint64_t last_change = tick();
  while (child.wait_for(timing.poll_ms) == ChildProcess::Wait::timed_out) {
    if (heartbeat == nullptr) continue;
    const std::uint32_t count = heartbeat::read_pump_count(heartbeat);
    const std::uint64_t now = tick();
    // Compared for inequality, not order, so a count that wraps from 0xFFFFFFFF to 0 still counts
    // as progress.
    if (count != last_count) {
      last_count = count;
      last_change = now;
      continue;
    }
    // The limit must be exceeded: with 60000 and a last change at tick 5000, a poll at 65000
    // reports nothing and one at 66000 does.
    if (result.hang_reported || now - last_change <= timing.hang_after_ms) continue;
    // Set before the dump, so that neither a failed dump nor a later stall
    // makes a second report.
    result.hang_reported = true;
    report_hang(child, run_folder, (now - start_tick_ms) / 1000u, last_count);
  }
  result.exit_code = child.exit_code().value_or(0);
  return result;
}

}  // namespace plankrun::runner
