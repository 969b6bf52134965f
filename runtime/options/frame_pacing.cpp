#include "runtime/options/frame_pacing.h"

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

}  // namespace plankrun::runtime::framepacing
