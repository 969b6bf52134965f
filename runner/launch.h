#pragma once
// The start of a run: the game process and library are found beside the
// runner, the environment defaults filled in, the run folder, the notes
// entry and the heartbeat made, two pad buttons bound once, and the game
// process started with its output going to run.txt in the run folder.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/shared_memory.h"
#include "runner/environment_defaults.h"
#include "runner/run_environment.h"
#include "runner/run_logs.h"
#include "runner/tick.h"

namespace plankrun::runner {

// The game process and the game library, as they lie in the runner's folder.
inline constexpr const char* kGameProcessName = "plankrun_spike";
inline constexpr const char* kGameLibraryName = "plankrun_standalone.so";

// A started game process and what the runner keeps for it until the end.
struct Launch {
  RunStart start;
  platform::ChildProcess child;
  platform::SharedMemory heartbeat;  // not valid when the run has none
  platform::FileHandle run_output;   // run.txt; not valid when it could not be made
};

// The game process's arguments after its own path: the static image, the
// game library, "-" for no session image, and the empty expected-results list.
std::vector<std::string> game_arguments(const layout::Layout& layout, const std::filesystem::path& own_folder);

// Starts the game. `environment` receives the defaults and is what the game
// process gets. Throws RunnerFailure when the game process or library is
// missing (exit code 2) or the game process cannot be started (exit code 1).
Launch launch_game(const GamePaths& paths, bool movies, RunEnvironment& environment, const TickSource& tick);

}  // namespace plankrun::runner
