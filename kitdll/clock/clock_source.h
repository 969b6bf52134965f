#pragma once
// Where the frame clock takes wall time and its waits from. The game uses the
// platform's monotonic clock; tests hand the clock a source of their own.

#include <cstdint>

namespace plankrun::kitdll {

class ClockSource {
 public:
  virtual ~ClockSource() = default;
  // Wall microseconds since the epoch, the source's first reading.
  virtual std::uint64_t wall_micros() = 0;
  // Sleeps for about `ms` milliseconds.
  virtual void sleep_ms(std::uint32_t ms) = 0;
  // Sleeps until the wall clock reaches `deadline` (microseconds since the epoch).
  virtual void sleep_until(std::uint64_t deadline) = 0;
  // Gives the processor to another thread.
  virtual void yield() = 0;
};

// The platform's monotonic clock with absolute-deadline sleeps; the epoch is
// taken at its first reading by any user.
ClockSource& platform_clock_source();

}  // namespace plankrun::kitdll
