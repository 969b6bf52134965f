#pragma once
// The end of a run: the run is classified, its folder renamed for the
// outcome, build.txt, result.txt and the sessions line written (and in debug
// mode notes.txt and crashes.txt), old run folders pruned, and a crash
// reported on standard error.

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/local_time.h"
#include "runner/run_environment.h"
#include "runner/tick.h"
#include "shared/layout/layout.h"

namespace plankrun::runner {

// What the launch knows about the run.
struct RunStart {
  layout::Layout layout;
  std::filesystem::path own_folder;    // the runner's own folder
  std::filesystem::path game_process;  // the program that was started
  std::filesystem::path game_library;  // the library it was given
  std::string run_stamp;               // names the run folder Layout::runs()/<run_stamp>
  platform::LocalTime start_time;
  std::uint64_t start_tick_ms = 0;
  bool debug_mode = false;

  std::filesystem::path run_folder() const { return layout.runs() / run_stamp; }
};

// How the game process ended.
struct RunEnd {
  std::uint32_t exit_code = 0;
  bool hang_reported = false;
};

// The line of Logs/sessions.txt (and result.txt): six fields joined by " | ".
std::string sessions_line(const std::string& start_time, const std::string& outcome,
                          unsigned long long played_seconds, const std::string& folder_name,
                          const std::string& build_stamp, const std::string& reason_field);

// Writes every log of the ended run (each best-effort), prunes the run
// folders and, after a crash, writes "plankrun: " and the error message to
// `errors`. Returns the game process's exit code unchanged.
std::uint32_t finish_run(const RunStart& start, const RunEnd& end, const RunEnvironment& environment,
                         const TickSource& tick, std::ostream& errors);

}  // namespace plankrun::runner
