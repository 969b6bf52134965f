#pragma once
// What the game process does once the game library is attached: the
// expected-results check, the dump arming, the video library, the command
// list and the test script, and the exit code that follows from them.

#include <string>

#include "spike/game_library.h"
#include "spike/guest_arena.h"

namespace plankrun::spike {

inline constexpr int kExitChecksFailed = 1;
inline constexpr int kExitScriptSetup = 6;
inline constexpr int kExitScriptFailed = 7;
inline constexpr int kExitVideo = 8;
inline constexpr int kExitDumpMisused = 9;

struct RunInputs {
  std::string session_image;  // argument 3: a path, or "-"
  std::string expected_list;  // argument 4
};

// Runs the modes in their fixed order; the process's exit code.
int run_modes(const RunInputs& inputs, const GameLibrary& library, GuestArena& arena);

}  // namespace plankrun::spike
