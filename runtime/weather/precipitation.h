#pragma once
// Rain and snow as screen triangles: every particle is a pure function of
// its index and the clock, on a lattice fixed in the world that wraps round
// a box centred on the camera; particles under the cover are hidden.

#include <cstdint>
#include <vector>

#include "runtime/weather/cover.h"
#include "runtime/weather/precipitation_input.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::runtime::weather {

struct PrecipitationBox {
  float half_width;
  float top;  // above the camera
  float height;
  std::int32_t count;
};

PrecipitationBox box_for(const Precipitation& precipitation);

// Appends the particles' triangles; the cover is used when given and valid.
void build_precipitation(const Precipitation& precipitation, const Camera& camera, const Cover* cover,
                         std::vector<PnHalVertex>& vertices);

}  // namespace plankrun::runtime::weather
