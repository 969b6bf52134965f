#pragma once
// The launcher program: the console texture mode, or the window with its
// interface, from start-up to the shutdown save.

namespace bowlside2 {

// Runs the launcher for this command line and returns the process exit code:
// 0 after a normal quit, 1 when SDL, the window or the renderer cannot be
// made, or the code of the console texture mode.
int run_launcher(int argc, char** argv);

}  // namespace bowlside2
