#pragma once
// The host's frame clock. The retail game measured time with a multimedia
// timer; here the host owns time and delivers the retail timer ticks itself
// whenever the retail code reaches one of its two waiting points, the
// Game_FrameTick seam (once a game frame) and the WINMAIN_Sleep seam (inside
// the frame wait of the scene start).
//
// Time is virtual (fixed steps of 16666 us a tick, so runs repeat exactly)
// unless the platform says it is real. In real time at 30 frames a second the
// ticks due by wall time are delivered, at most 4 a delivery; at 60 and 120
// the limiter advances the simulation time from wall time (at most 4.0 ticks
// a delivery) and waits for the next frame's due time.
//
// Diagnostics: the delivery log (delivery_log.h); PN_SPIKE_FRAMES (decimal,
// read once) ends the process with 0 after that many Game_FrameTick calls;
// the one-time dump (set through pn_standalone_set_dump) writes guest memory
// after a chosen number of ticks and ends the process with 0.

#include <cstdint>
#include <optional>
#include <string>

#include "kitdll/clock/clock_source.h"
#include "kitdll/clock/delivery_log.h"

namespace plankrun::kitdll {

class FrameClock {
 public:
  explicit FrameClock(ClockSource& source) : source_(source) {}
  FrameClock(const FrameClock&) = delete;
  FrameClock& operator=(const FrameClock&) = delete;

  // Wall microseconds in real time, else the virtual clock.
  std::uint64_t clock_micros();
  // Real time: sleeps max(1, micros / 1000) ms; virtual time: adds micros.
  void advance_clock(std::uint64_t micros);

  // The Game_FrameTick seam's body: frame limit, window pump and delivery
  // (in that order, or delivery first in real time with the limiter), then
  // the dump; returns the simulation tick.
  std::uint32_t frame_tick();
  // The WINMAIN_Sleep seam's body: drains the platform's messages, then delivers.
  std::uint32_t sleep_tick();
  // One delivery; `caller` names the waiting point in the log. Returns the
  // simulation tick. Faults of the timer callback and the session hook pass on.
  std::uint32_t deliver(const char* caller);

  // Total microseconds the limiter has waited.
  std::uint64_t limiter_wait_micros() const { return limiter_wait_micros_; }

  // The dump request: after `ticks` calls of frame_tick, `bytes` bytes of
  // guest memory from `address` go to `path` (empty: no dump). Resets the
  // dump's tick count.
  void set_dump(std::string path, std::uint32_t ticks, std::uint32_t address, std::uint32_t bytes);

 private:
  struct Dump {
    std::string path;
    std::uint32_t ticks = 0;
    std::uint32_t address = 0;
    std::uint32_t bytes = 0;
    std::uint32_t counted = 0;
  };

  std::uint32_t run_limiter();
  void wait_until(std::uint64_t deadline);
  std::uint32_t deliver_timer_ticks(bool realtime);
  void check_frame_limit();
  void check_dump();

  ClockSource& source_;
  std::uint64_t clock_micros_ = 0;         // the virtual clock
  std::uint64_t limiter_wait_micros_ = 0;
  std::uint64_t timer_delivered_ = 0;      // timer periods delivered in real time
  std::uint64_t last_micros_ = 0;          // wall time at the end of the previous limiter delivery
  std::uint32_t delivered_ = 0;            // deliveries so far
  double idle_marker_ = 0;                 // the limiter's watch on a game that takes no ticks
  std::uint32_t idle_count_ = 0;
  std::optional<DeliveryLogSettings> log_;
  std::optional<std::uint32_t> frame_limit_;
  std::uint32_t frames_ = 0;
  Dump dump_;
};

// The process's frame clock, over the platform's clock.
FrameClock& frame_clock();

std::uint64_t standalone_clock_micros();
void standalone_advance_clock(std::uint64_t micros);
std::uint32_t standalone_sleep_tick();

// Connects the process's frame clock to the fixed seams (the Game_FrameTick
// seam and the C runtime's clock), keeping the other links.
void connect_frame_clock();

}  // namespace plankrun::kitdll
