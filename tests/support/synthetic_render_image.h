#pragma once
// The retail data the drawing of the synthetic level's 3-D scene reads: the
// view cull's scales and bounds, the polygon builder's quad corner order and
// the skater's used-animation lists (its poses).

#include "tests/support/guest_image.h"

namespace plankrun::testing {

void synthetic_render_words(GuestImage& image);

}  // namespace plankrun::testing
