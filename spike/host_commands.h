#pragma once
// The host check and restore commands of the command list. Both reach the
// game only through calls by retail address, guest memory and guest heap
// blocks; a block the heap cannot give throws GuestHeapFull.

#include "spike/game_library.h"
#include "spike/guest_arena.h"

namespace plankrun::spike {

// Checks the host layer's answers to the retail platform calls, one line per
// check and a failure count. Relies on "re/config/zlib.yml" (beginning with
// "# Pinned") and a "re/config" folder holding four "*.yml" files, relative to
// the current folder, and writes one setting into the host's settings file.
void run_host_check(const GameLibrary& library, GuestArena& arena);

// Reloads the fonts and mouse cursors that the retail globals name.
void run_restore(const GameLibrary& library, GuestArena& arena);

}  // namespace plankrun::spike
