// The frame limiter (real time at 60 and 120 frames a second): the
// simulation time follows wall time at 60 ticks a second, at most 4.0 ticks
// a delivery, and the delivery waits for the time the next frame is due. It
// runs neither the retail timer callback nor the session hooks.
//
// The system timer resolution needs no raising on this host: the waits are
// absolute-deadline sleeps on the monotonic clock.

#include <algorithm>
#include <cmath>

#include "kitdll/clock/clock_words.h"
#include "kitdll/clock/frame_clock.h"
#include "runtime/options/frame_pacing.h"

namespace plankrun::kitdll {

namespace {

using namespace clock_words;
using runtime::framepacing::pacing;
using runtime::framepacing::sub_tick_state;

constexpr double kTicksPerSecond = 60.0;
constexpr double kMostTicks = 4.0;
constexpr std::uint64_t kTimedWaitFrom = 1501;    // us left: from here a timed sleep, below it yields
constexpr std::uint64_t kWakeEarly = 1000;        // us before the deadline a timed sleep ends
constexpr std::uint64_t kLongestTimedWait = 20000;

}  // namespace

std::uint32_t FrameClock::run_limiter() {
  const std::uint64_t now = source_.wall_micros();
  if (word(kTimerRecord) == 0) {
    source_.sleep_ms(1);
    last_micros_ = now;
    return simulation_tick();
  }

  const auto& pace = pacing();
  const auto& gate = sub_tick_state();
  const bool sub = pace.sub_ticks;
  const std::uint32_t old_tick = simulation_tick();
  advance_simulation(std::min(kMostTicks, static_cast<double>(now - last_micros_) * kTicksPerSecond / 1e6));
  const double time = f64(kSimulationTime);

  // The game is idle when the scene start has not moved for three deliveries.
  const double marker = sub ? gate.gate_time : static_cast<double>(word(kSceneTick));
  if (marker == idle_marker_) {
    ++idle_count_;
  } else {
    idle_marker_ = marker;
    idle_count_ = 1;
  }

  double due = 0;
  if (sub) {
    if (gate.armed == 1 && gate.gate_time <= time) due = gate.gate_time + pace.tick_step;
  } else {
    const double frame_end = static_cast<double>(word(kSceneTick)) + pace.frame_ticks;
    if (time < frame_end && frame_end - time <= pace.frame_ticks) due = frame_end;
  }
  if (idle_count_ >= 3 && time >= due && simulation_tick() == old_tick) due = std::floor(time) + 1;

  if (due > time) {
    const std::uint64_t deadline = now + static_cast<std::uint64_t>((due - time) * 1e6 / kTicksPerSecond);
    wait_until(deadline);
    const double play = f64(kPlayTime);
    store_times(due, play_time_runs() ? play + (due - time) : play);
    last_micros_ = deadline;
  } else {
    last_micros_ = now;
  }
  return simulation_tick();
}

// Sleeps on the timer until about 1 ms before the deadline, then yields the
// processor until it has passed. The time spent counts as limiter wait, also
// when the wait ends by an exception.
void FrameClock::wait_until(std::uint64_t deadline) {
  struct Counted {
    FrameClock& clock;
    std::uint64_t start;
    ~Counted() { clock.limiter_wait_micros_ += clock.source_.wall_micros() - start; }
  } counted{*this, source_.wall_micros()};

  for (std::uint64_t now = counted.start; now < deadline; now = source_.wall_micros()) {
    const std::uint64_t left = deadline - now;
    if (left >= kTimedWaitFrom) {
      source_.sleep_until(now + std::min(left - kWakeEarly, kLongestTimedWait));
    } else {
      source_.yield();
    }
  }
}

}  // namespace plankrun::kitdll
