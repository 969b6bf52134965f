#pragma once
// The custom soundtrack's view of the retail level loop: the resolver marks
// when the loop is entered and when it is left (also by an exception).

namespace plankrun::kitdll {

// Marks whether the retail level loop is running.
void music_level_running(bool running);

// Whether the level loop is running, as last marked (false at start).
bool music_level_is_running();

}  // namespace plankrun::kitdll
