#pragma once
// The cloud layer: a dome of 19 rings by 120 sectors whose points carry a
// colour and an opacity from a drifting noise pattern, lit by the sun.

#include <vector>

#include "runtime/atmosphere/lighting_records.h"
#include "runtime/atmosphere/sky_view.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::runtime::atmosphere {

// Appends the cloud triangles for the game clock (seconds) and the wind;
// nothing without coverage, for an empty view or where every point is clear.
void build_clouds(const Clouds& clouds, const SkyView& view, double seconds, float wind,
                  std::vector<PnHalVertex>& vertices);

}  // namespace plankrun::runtime::atmosphere
