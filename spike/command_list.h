#pragma once
// The command list of PN_SPIKE_CALL: host check, restore, boot, peeks and
// pokes of guest words, and calls by retail address.

#include <optional>
#include <string_view>

#include "spike/game_library.h"
#include "spike/guest_arena.h"

namespace plankrun::spike {

struct CommandListOutcome {
  bool booted = false;
  std::optional<int> exit_code;  // set: the process ends with it
};

// Runs the commands from left to right, printing their lines to standard
// output. A command that cannot be read stops the list with a line on
// standard error.
CommandListOutcome run_command_list(std::string_view list, const GameLibrary& library, GuestArena& arena);

}  // namespace plankrun::spike
