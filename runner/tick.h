#pragma once
// The runner's millisecond tick: how long a run has lasted and how long the
// game has gone without pumping events. Handed to the stages as a value, so
// that a test can run them on a clock of its own.

#include <cstdint>
#include <functional>

namespace plankrun::runner {

using TickSource = std::function<std::uint64_t()>;

// Milliseconds on the system's monotonic clock.
std::uint64_t system_tick_ms();

}  // namespace plankrun::runner
