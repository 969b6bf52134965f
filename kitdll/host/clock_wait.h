#pragma once
// The "clock_wait" service of the screens with a frame loop of their own: it
// answers once the next front-end frame is due, with the frame tick.

#include <cstdint>

namespace plankrun::kitdll {

// Runs the frame clock's tick seam, keeping each tick in the tick word, until
// the tick word reaches the frame stamp + 2 (unsigned); answers the tick word.
std::uint32_t clock_wait();

}  // namespace plankrun::kitdll
