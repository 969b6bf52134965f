/*
 * Reads and sleeps on CLOCK_MONOTONIC as one nanosecond count, turning relative sleeps into
 * absolute deadlines; only unix_time reads the wall clock.
 */
#include "platform/clock.h"

#include <sched.h>
#include <time.h>

#include <cerrno>

namespace plankrun::platform {

namespace {
constexpr std::uint64_t kNsPerSecond = 1'000'000'000ull;

timespec to_timespec(std::uint64_t ns) {
  timespec ts{};
  // 1,500,000,000 ns splits into 1 s and 500,000,000 ns; the remainder keeps tv_nsec under a
  // second, as clock_nanosleep requires.
  ts.tv_sec = static_cast<time_t>(ns / kNsPerSecond);
  ts.tv_nsec = static_cast<long>(ns % kNsPerSecond);
  return ts;
}
}  // namespace

std::uint64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * kNsPerSecond + static_cast<std::uint64_t>(ts.tv_nsec);
}

void sleep_until_ns(std::uint64_t deadline_ns) {
  const timespec ts = to_timespec(deadline_ns);
  // A signal can end the sleep early; the deadline is absolute, so retrying with the same value
  // does not lengthen the wait.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

void sleep_for_ns(std::uint64_t ns) { sleep_until_ns(monotonic_ns() + ns); }

void yield_thread() { sched_yield(); }

std::int64_t unix_time() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec);
}

}  // namespace plankrun::platform
