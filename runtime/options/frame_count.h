#pragma once
// The frame count of a gameplay update and the gate time: how many whole
// retail frames a display frame stands for, and the frame speed and frame
// time summed over the display frames since the last retail frame.

#include <cstdint>

#include "runtime/options/frame_pacing.h"

namespace plankrun::runtime::framepacing {

// 1 at the retail rate; with smoothing, what `count` yields (0, 1 or more).
template <typename Count>
std::uint32_t frame_count_step(Count&& count) {
  return pacing().fine_steps ? static_cast<std::uint32_t>(count()) : 1u;
}

struct GateTime {
  std::int32_t speed_sum = 0;       // the frame speed word over the frames since the last retail frame
  std::int32_t frame_time_sum = 0;  // the frame-time word over the same frames
};

// The one gate time, both sums 0 at start.
GateTime& gate_time();

}  // namespace plankrun::runtime::framepacing
