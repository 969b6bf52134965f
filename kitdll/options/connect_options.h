#pragma once
// Connects the game options to the host links: the display record's size for
// the boot and the resolution switch, and the free look's per-poll step.

namespace plankrun::kitdll {

void connect_game_options();

}  // namespace plankrun::kitdll
