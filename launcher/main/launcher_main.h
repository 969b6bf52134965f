#pragma once
// The launcher program: the console texture mode, or the window with its
// interface, from start-up to the shutdown save.

#include <functional>

namespace bowlside2 {

class App;

// Runs the launcher for this command line and returns the process exit code:
// 0 after a normal quit, 1 when SDL, the window or the renderer cannot be
// made, or the code of the console texture mode. `install` fills the App's
// frame hooks before the first frame.
int run_launcher(int argc, char** argv, const std::function<void(App&)>& install = {});

}  // namespace bowlside2
