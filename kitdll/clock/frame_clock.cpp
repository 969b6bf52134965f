/*
 * Moves the simulation on by one delivery each time the game reaches a waiting point. Both
 * sleep_tick and frame_tick go through deliver, which logs the state first, then moves the virtual
 * clock unless time is real, then takes one of three ways: the limiter, a direct sub-tick step, or
 * the retail timer callback. While the word at kTimerRecord is zero no tick is delivered, though
 * virtual time still passes. The standalone functions at the end all work on one process-wide
 * clock.
 */
#include "kitdll/clock/frame_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "kitdll/clock/clock_words.h"
#include "kitdll/input/input_polls.h"
#include "kitdll/natives/thread_state.h"
#include "kitdll/natives/x87_control.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/seams/seam_callback.h"
#include "runtime/options/frame_pacing.h"

namespace plankrun::kitdll {

namespace {

using namespace clock_words;
using runtime::framepacing::pacing;
using runtime::framepacing::sub_tick_state;

// Whole ticks drop the fraction, so 60 of them make 999960 us. Sub-ticks multiply the exact value
// first and cut afterwards: a step of 0.5 gives 8333 us.
constexpr std::uint64_t kMicrosPerTick = 16666;
constexpr double kExactMicrosPerTick = 16666.666666666668;
constexpr std::uint32_t kMostTimerTicks = 4;

// Asked anew on each call; a link that is not set means virtual time.
bool platform_realtime() {
  const auto realtime = host_links().realtime;
  return realtime != nullptr && realtime();
}

void session_on_delivery() {
  if (const auto hook = host_links().session_on_delivery) hook();
}

// The saved caller control word of this thread, set for the retail timer
// callback and given back however the callback ends.
class CallerControlWord {
 public:
  explicit CallerControlWord(std::uint16_t word) : saved_(caller_x87()) { caller_x87() = word; }
  ~CallerControlWord() { caller_x87() = saved_; }
  CallerControlWord(const CallerControlWord&) = delete;
  CallerControlWord& operator=(const CallerControlWord&) = delete;

 private:
  std::uint16_t saved_;
};

}  // namespace

std::uint64_t FrameClock::clock_micros() { return platform_realtime() ? source_.wall_micros() : clock_micros_; }

void FrameClock::advance_clock(std::uint64_t micros) {
  if (platform_realtime()) {
    source_.sleep_ms(static_cast<std::uint32_t>(std::max<std::uint64_t>(1, micros / 1000)));
  } else {
    clock_micros_ += micros;
  }
}

// Counts towards neither the frame limit nor the dump, which follow frame_tick calls.
std::uint32_t FrameClock::sleep_tick() {
  if (const auto drain = host_links().drain_messages) drain();
  return deliver("WINMAIN_Sleep");
}

std::uint32_t FrameClock::frame_tick() {
  check_frame_limit();
  const auto pump = host_links().pump_window;
  // The limiter waits inside the delivery, so here the window is pumped after that wait.
  if (platform_realtime() && pacing().fine_clock) {
    deliver("Game_FrameTick");
    if (pump != nullptr) pump();
  } else {
    if (pump != nullptr) pump();
    deliver("Game_FrameTick");
  }
  check_dump();
  return simulation_tick();
}

std::uint32_t FrameClock::deliver(const char* caller) {
  if (!log_) log_ = DeliveryLogSettings::from_environment();
  ++delivered_;
  if (log_->logs(delivered_)) {
    const std::string line =
        delivery_line(*log_, delivered_, caller, running_native(), platform_input_polls(), simulation_tick());
    std::fwrite(line.data(), 1, line.size(), stdout);
    // Flushed before time moves, so the line is out even if the delivery then faults.
    std::fflush(stdout);
  }

  const bool realtime = platform_realtime();
  const auto& pace = pacing();
  const bool sub = pace.sub_ticks;
  auto& gate = sub_tick_state();
  // Virtual time holds at the sub-tick gate once, so that the scene start
  // can take the frame before the clock moves on.
  bool gate_holds = false;
  if (!realtime && sub && gate.armed == 1 && gate.gate_passed == 0 &&
      gate.gate_time + pace.tick_step <= f64(kSimulationTime)) {
    // With gate_time 10 and tick_step 0.5 the gate holds once the simulation time reaches 10.5;
    // the mark set here lets the next delivery move on.
    gate.gate_passed = 1;
    gate_holds = true;
  }
  if (!realtime && !gate_holds) {
    clock_micros_ += sub ? static_cast<std::uint64_t>(pace.tick_step * kExactMicrosPerTick) : kMicrosPerTick;
  }
  if (realtime && pace.fine_clock) return run_limiter();

  // The virtual clock has already moved above, so waits measured on it still end.
  if (word(kTimerRecord) == 0) {
    if (realtime && !sub) source_.sleep_ms(1);
    return simulation_tick();
  }
  if (sub) {
    // A held delivery adds nothing to the time but still runs the session hook.
    advance_simulation(gate_holds ? 0.0 : pace.tick_step);
    session_on_delivery();
    return simulation_tick();
  }
  return deliver_timer_ticks(realtime);
}

// The retail timer ticks due: one in virtual time; in real time the timer
// periods that wall time has completed since the last delivery, at most 4.
std::uint32_t FrameClock::deliver_timer_ticks(bool realtime) {
  std::uint64_t count = 1;
  if (realtime) {
    // The period is in milliseconds; at least 1 keeps the division valid.
    const std::uint64_t period = std::max<std::uint32_t>(1, word(kTimerPeriod));
    const std::uint64_t due = source_.wall_micros() / (period * 1000);
    if (due <= timer_delivered_) {
      // A longer period can make the due count fall; storing the lower value lets counting go on
      // from there.
      timer_delivered_ = due;
      source_.sleep_ms(1);
      return simulation_tick();
    }
    // With 2990 periods delivered and 3000 due, 4 ticks run and the other 6 are dropped, because
    // the count then jumps to 3000.
    count = std::min<std::uint64_t>(due - timer_delivered_, kMostTimerTicks);
    timer_delivered_ = due;
  }
  const CallerControlWord caller(kInitialCallerControlWord);
  for (std::uint64_t i = 0; i < count; ++i) {
    // The words follow a multimedia timer callback: id, message, user value, two reserved. Only
    // the user value is filled.
    seam_call(kTimerCallback, {0, 0, kTimerRecord, 0, 0});
    session_on_delivery();
  }
  return simulation_tick();
}

void FrameClock::set_dump(std::string path, std::uint32_t ticks, std::uint32_t address, std::uint32_t bytes) {
  dump_ = Dump{std::move(path), ticks, address, bytes, 0};
}

FrameClock& frame_clock() {
  static FrameClock clock(platform_clock_source());
  return clock;
}

std::uint64_t standalone_clock_micros() { return frame_clock().clock_micros(); }

void standalone_advance_clock(std::uint64_t micros) { frame_clock().advance_clock(micros); }

std::uint32_t standalone_sleep_tick() { return frame_clock().sleep_tick(); }

void connect_frame_clock() {
  HostLinks links = host_links();
  links.frame_tick = [] { return frame_clock().frame_tick(); };
  links.clock_micros = &standalone_clock_micros;
  connect_host_links(links);
}

}  // namespace plankrun::kitdll
