#pragma once
// The lights of the sky of an outdoor level: the twilight glow around the
// sun, the sun disc and halo, the moon with its phase, the stars and now and
// then a shooting star, as screen triangles drawn additively.

#include <array>
#include <vector>

#include "runtime/atmosphere/atmosphere_state.h"
#include "runtime/atmosphere/sky_view.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::runtime::atmosphere {

struct Star {
  std::array<float, 3> direction;  // in the star sphere's own frame, y up
  float brightness;
  std::array<float, 3> colour;
};

inline constexpr std::size_t kStarCount = 1500;

// The star list, made once for the life of the process.
const std::array<Star, kStarCount>& stars();

// Appends the sky's triangles for the game clock (seconds) and the wall
// clock (unix seconds, for the moon's phase); nothing unless the feature is
// on, an hour is set and the level is outdoors.
void build_sky(const State& state, std::int32_t level, const SkyView& view, double seconds, double unix_time,
               std::vector<PnHalVertex>& vertices);

}  // namespace plankrun::runtime::atmosphere
