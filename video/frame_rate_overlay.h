#pragma once
// The frame-rate overlay: the rate in small block digits on a black box at
// the top right of the picture.

#include <cstdint>
#include <vector>

#include "shared/hal/pn_hal.h"

namespace plankrun::video {

// Triangles (a list) of the box and the digits of `rate` (at most 9999) for a
// picture `picture_width` wide.
std::vector<PnHalVertex> frame_rate_overlay(std::uint32_t rate, std::int32_t picture_width);

}  // namespace plankrun::video
