#include "kitdll/music/music_level.h"

namespace plankrun::kitdll {

namespace {

// Only the game thread marks and reads it. The soundtrack player, when it is
// built, also resets its announced track and pending choice here.
bool g_level_running = false;

}  // namespace

void music_level_running(bool running) { g_level_running = running; }

bool music_level_is_running() { return g_level_running; }

}  // namespace plankrun::kitdll
