#pragma once
// The tests' wait for something another thread or process does: it polls
// for what the test checks, never for a time, and its limit only stops a
// hang, since a loaded machine may be slow to get there.

#include <chrono>
#include <functional>
#include <thread>

namespace plankrun::testing {

// Long enough for a loaded machine to get anywhere a test waits for.
inline constexpr std::chrono::milliseconds kHangLimit = std::chrono::minutes(2);

// Polls `done` every few milliseconds until it holds or `limit` has passed;
// the last answer of `done`.
inline bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit = kHangLimit) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace plankrun::testing
