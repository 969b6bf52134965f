#pragma once
// The float steps the world kit rounds at the precision of the retail code
// that called the running native (`WorldKit::caller_precision`, which the
// aggregate connects to the entry thunks' record: its own maths kit is not
// among those the thunks refresh).

#include <cstdint>

#include "runtime/mathkit/x87.h"

namespace plankrun::runtime::worldkit {

// trunc(4096 x sin) or trunc(4096 x cos) of a phase of 4096 a turn, as the
// splash ring and the droplet bob compute it: the phase times the
// single-precision constants 1/4096 and 2 pi, and the result times 4096, each
// product rounded at `precision`.
inline std::int32_t turn_wave(std::uint32_t phase, bool cosine, int precision) {
  using mathkit::x87::Extended;
  using mathkit::x87::round_mode;
  constexpr float kPerTurn = 1.0f / 4096.0f;
  constexpr float kTwoPi = 6.28318530717958647692f;
  Extended angle = round_mode(static_cast<Extended>(phase) * static_cast<Extended>(kPerTurn), precision);
  angle = round_mode(angle * static_cast<Extended>(kTwoPi), precision);
  const Extended wave = cosine ? mathkit::x87::fcos(angle) : mathkit::x87::fsin(angle);
  return mathkit::x87::truncate(round_mode(wave * 4096.0L, precision));
}

}  // namespace plankrun::runtime::worldkit
