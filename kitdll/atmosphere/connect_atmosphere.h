#pragma once
// Connects the atmosphere state to the host links: the game options read
// PN_ATMOSPHERE into it, and the platform input's hour and weather hotkeys
// read and change it.

namespace plankrun::kitdll {

void connect_atmosphere();

}  // namespace plankrun::kitdll
