#pragma once
// Connects the game options to the host links: the display record's size for
// the boot and the resolution switch, the free look's per-poll step, and the
// trick database for the trick set check.

namespace plankrun::kitdll {

void connect_game_options();

}  // namespace plankrun::kitdll
