#pragma once
// The boot: takes the place of the retail executable's C runtime start-up and
// of the retail WinMain. It runs the static initializers natively, gives the
// guest an empty command line, replays the start-up steps the retail WinMain
// performs before the game's own main program (platform set-up, options,
// input devices, drawing device, primitive dispatch, pixel format, simulation
// timer) and calls the retail main at 0x46A770. Every retail function is
// reached by its retail address through the resolver's call-back, so each
// step lands on a native, a seam or a session override.

#include <cstdint>

namespace plankrun::kitdll {

// Runs the boot and returns the retail main's result. Faults of any step
// pass on; a full guest heap for the command line is the MemoryFault "boot:
// no room for the command line".
std::uint32_t standalone_boot();

// True once a boot has started (it stays set for the rest of the process).
bool standalone_booting();

// Connects the boot flag to the seams, keeping the other links.
void connect_boot();

namespace boot {

// The replayed start-up steps, from the command line to the call of the
// retail main, whose result is returned.
std::uint32_t run_startup_steps();

}  // namespace boot
}  // namespace plankrun::kitdll
