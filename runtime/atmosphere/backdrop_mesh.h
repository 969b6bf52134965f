#pragma once
// The backdrop: a full-screen gradient from the horizon colour to the zenith
// colour of the lighting record, following the elevation of every part of
// the screen.

#include <vector>

#include "shared/hal/pn_hal.h"

namespace plankrun::runtime::atmosphere {

// Appends 768 triangles (a 24 x 16 grid); nothing for an empty screen, a
// record without a camera or a black sky.
void build_backdrop(const PnHalAtmosphere& record, float width, float height, std::vector<PnHalVertex>& vertices);

}  // namespace plankrun::runtime::atmosphere
