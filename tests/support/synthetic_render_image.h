#pragma once
// The retail constants the drawing of the synthetic level's 3-D scene reads:
// the view cull's scales and bounds and the polygon builder's quad corner
// order. (The skater's poses need the used-animation lists, which the level
// checks' data lays.)

#include "tests/support/guest_image.h"

namespace plankrun::testing {

void synthetic_render_words(GuestImage& image);

}  // namespace plankrun::testing
