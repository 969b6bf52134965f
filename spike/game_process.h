#pragma once
// The game process plankrun_spike: start-up, then the run modes.

namespace plankrun::spike {

inline constexpr int kExitUsage = 64;

// The whole program; its exit code.
int run_game_process(int argc, char** argv);

}  // namespace plankrun::spike
