/*
 * Picks the pacing values for a frame rate, holds the single instances of the shared pacing and
 * clock records, and turns frame ticks into steps of a held direction. The hold counter and the
 * clock belong to the caller of count_hold_step, which reads the step mode from pacing().
 */
#include "runtime/options/frame_pacing.h"

#include <algorithm>

namespace plankrun::runtime::framepacing {

PacingRecord pacing_for_rate(int frame_rate, bool sub_tick_option, bool carry_option) {
  PacingRecord record;
  if (frame_rate == 60) {
    record = {1, true, true, 1.0, sub_tick_option, false};
  } else if (frame_rate == 120) {
    record = {1, true, true, 0.5, true, carry_option};
  }
  return record;
}

PacingRecord& pacing() {
  static PacingRecord value;
  return value;
}

SubTickState& sub_tick_state() {
  static SubTickState value;
  return value;
}

MenuHoldClock& menu_hold_clock() {
  static MenuHoldClock value;
  return value;
}

MenuHoldClock& pad_repeat_clock() {
  static MenuHoldClock value;
  return value;
}

bool count_hold_step(MenuHoldClock& clock, std::uint32_t& hold, std::uint32_t tick) {
  std::uint32_t steps = 1;
  if (pacing().fine_steps) {
    if (hold != 0) {
      // The cap of 2 and a carry of at most 1 keep s at 3 or less, which gives one step and a
      // carry of 1.
      const std::uint32_t elapsed = std::min<std::uint32_t>(tick - clock.last_tick, 2);
      clock.last_tick = tick;
      const std::uint32_t s = elapsed + clock.carry;
      steps = s / 2;
      clock.carry = s % 2;
    } else {
      clock.last_tick = tick;
      clock.carry = 0;
    }
  }
  bool fired = false;
  for (std::uint32_t i = 0; i < steps; ++i) {
    if (hold == 0 || (static_cast<std::int32_t>(hold) >= 16 && hold % 4 == 0)) fired = true;
    ++hold;
  }
  return fired;
}

}  // namespace plankrun::runtime::framepacing
