#pragma once
// Monotonic time and absolute-deadline sleeps.

#include <cstdint>

namespace plankrun::platform {

// Nanoseconds on a clock that never goes back; its origin is arbitrary.
std::uint64_t monotonic_ns();

// Sleeps until the monotonic clock reaches `deadline_ns`.
void sleep_until_ns(std::uint64_t deadline_ns);

// Sleeps for at least `ns` nanoseconds.
void sleep_for_ns(std::uint64_t ns);

// Gives the rest of this thread's time slice to another thread.
void yield_thread();

// Wall-clock seconds since 1970 (UTC).
std::int64_t unix_time();

}  // namespace plankrun::platform
