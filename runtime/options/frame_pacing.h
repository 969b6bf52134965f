#pragma once
// Frame pacing: the process-wide record that says how the game's 60-a-second
// clock maps onto displayed frames at 30, 60 or 120 frames a second, and the
// sub-tick state shared by the scene start, the animation clock and the host's
// frame clock. The game options fill the pacing record once; everyone else
// only reads it. Until then it holds the 30-frames-a-second values.

#include <cstddef>
#include <cstdint>

namespace plankrun::runtime::framepacing {

struct PacingRecord {
  std::int32_t frame_ticks = 2;  // +0  whole 60 Hz ticks a frame spans
  bool fine_clock = false;       // +4  the host clock delivers at the high rate (the limiter in real time)
  bool fine_steps = false;       // +5  kits step per frame at the high rate
  double tick_step = 2.0;        // +8  60 Hz ticks the game clock advances per frame
  bool sub_ticks = false;        // +16 sub-ticks between frames
  bool carry = false;            // +17 fractional carries between sub-ticks (skater physics)
};
static_assert(offsetof(PacingRecord, fine_steps) == 5 && offsetof(PacingRecord, tick_step) == 8 &&
              offsetof(PacingRecord, sub_ticks) == 16 && offsetof(PacingRecord, carry) == 17);

// The values for a frame rate of 30, 60 or 120 (any other rate gives 30's).
// `sub_tick_option` decides the sub-ticks at 60 (they are always on at 120),
// `carry_option` the carry at 120 (always off below).
PacingRecord pacing_for_rate(int frame_rate, bool sub_tick_option, bool carry_option);

// The one pacing record.
PacingRecord& pacing();

struct SubTickState {
  std::uint8_t armed = 0;           // 1 while a scene start has set the gate
  double gate_time = 0;             // ticks: the simulation time of the last scene start
  std::uint8_t have_previous = 0;   // 1 once a previous play time is known
  double previous_play_time = 0;    // ticks
  double history[3] = {};           // ticks: the lengths of the last three measured frames
  std::uint32_t history_index = 0;  // next history slot, 0..2
  std::uint8_t gate_passed = 0;     // 1 once the frame clock has held at the gate
};

// The one sub-tick state, zero at start.
SubTickState& sub_tick_state();

// The clock of a held menu direction at the high frame rates: one step of the
// hold counter per two ticks of the frame tick.
struct MenuHoldClock {
  std::uint32_t last_tick = 0;  // the frame tick of the last counted step
  std::uint32_t carry = 0;      // a half step carried to the next update
};

// The one menu hold clock, zero at start; shared by every menu.
MenuHoldClock& menu_hold_clock();

// The clock of the pads' vertical repeat, of the same form, zero at start.
MenuHoldClock& pad_repeat_clock();

// One update of a held direction's step counter `hold` at frame tick `tick`:
// true when the hold steps now (its first step, then every fourth from the
// sixteenth). At 30 frames a second every update counts one step; at the
// high rates `clock` counts one step per two ticks, never more than one an
// update.
bool count_hold_step(MenuHoldClock& clock, std::uint32_t& hold, std::uint32_t tick);

}  // namespace plankrun::runtime::framepacing
