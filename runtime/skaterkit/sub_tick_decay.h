#pragma once
// A per-frame decay stepped by sub-ticks: at the high frame rates a decay
// that keeps a fixed share of a value each retail frame keeps that share
// raised to the sub-tick's length (the frame step, 256 to a retail frame), so
// that the sub-ticks of one retail frame together take off what the frame
// takes off at 30 frames a second. Shared by the skater's turn decay and its
// coasting damping.

#include <cstdint>

#include "runtime/mathkit/x87.h"
#include "runtime/options/frame_pacing.h"

namespace plankrun::runtime::skaterkit {

// True when the decay is stepped by the sub-tick's length: the kits step per
// frame at the high rate and the frame step `dt` is a part of a retail frame
// (1..255). Otherwise the caller takes off its whole per-frame amount.
inline bool decays_by_sub_tick(std::int32_t dt) {
  return runtime::framepacing::pacing().fine_steps && dt >= 1 && dt <= 255;
}

// What a decay keeping `kept` of `value` a retail frame takes off in a
// sub-tick of `dt` 256ths of a frame: trunc(value x (1 - kept^(dt/256))),
// each step rounded to double precision.
inline std::int32_t sub_tick_decay(std::int32_t value, mathkit::x87::Extended kept, std::int32_t dt) {
  namespace x87 = mathkit::x87;
  const x87::Extended kept_now = x87::round_double(x87::fpow(kept, static_cast<x87::Extended>(dt) / 256));
  return x87::truncate(x87::round_double(static_cast<x87::Extended>(value) * x87::round_double(1.0L - kept_now)));
}

}  // namespace plankrun::runtime::skaterkit
