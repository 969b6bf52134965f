/*
 * Rounds monotonic nanoseconds down to whole milliseconds: 1999999 gives 1.
 */
#include "runner/tick.h"

#include "platform/clock.h"

namespace plankrun::runner {

std::uint64_t system_tick_ms() { return platform::monotonic_ns() / 1'000'000u; }

}  // namespace plankrun::runner
