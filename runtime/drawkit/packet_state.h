#pragma once
// The HAL draw state of the packet handlers: the flag bits of a depth mode
// and the blend factors of a blend mode.

#include <cstdint>

#include "shared/hal/pn_hal.h"

namespace plankrun::runtime::drawkit {

// Depth mode 2 tests and writes, 1 only tests, 0 does neither.
constexpr std::uint32_t depth_bits(std::uint32_t depth_mode) {
  return depth_mode == 2 ? PN_DRAW_DEPTH_TEST | PN_DRAW_DEPTH_WRITE : depth_mode == 1 ? PN_DRAW_DEPTH_TEST : 0;
}

struct BlendFactors {
  std::uint8_t source;
  std::uint8_t destination;
};

// The source and destination factors of a retail blend mode.
constexpr BlendFactors blend_factors(std::uint32_t mode) {
  switch (mode) {
    case 1: return {PN_BLEND_SRC_ALPHA, PN_BLEND_INV_SRC_ALPHA};
    case 2: return {PN_BLEND_SRC_ALPHA, PN_BLEND_ONE};
    case 4: return {PN_BLEND_ZERO, PN_BLEND_INV_SRC_COLOR};
    case 6: return {PN_BLEND_ONE, PN_BLEND_ONE};
    default: return {PN_BLEND_ONE, PN_BLEND_ZERO};
  }
}

// A console packet's state: perspective, depth-greater-or-equal, blended,
// textured ones modulated and filtered.
constexpr PnHalDrawState console_state(std::uint32_t blend, std::uint32_t depth_mode, bool textured) {
  const BlendFactors factors = blend_factors(blend);
  PnHalDrawState state{};
  state.flags = PN_DRAW_PERSPECTIVE | PN_DRAW_DEPTH_GEQUAL | PN_DRAW_BLEND | depth_bits(depth_mode) |
                (textured ? PN_DRAW_MODULATE | PN_DRAW_LINEAR : 0u);
  state.src_blend = factors.source;
  state.dst_blend = factors.destination;
  return state;
}

}  // namespace plankrun::runtime::drawkit
