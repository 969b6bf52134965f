#pragma once
// The writer of the static image file.

#include <cstdint>
#include <span>
#include <vector>

#include "shared/static_image/part.h"

namespace plankrun::static_image {

// The whole file for `parts`, in their order. The header always carries the
// targeted retail build's image base, time stamp and size of image, whatever
// executable the blocks came from: they mark the layout the blocks follow.
std::vector<std::uint8_t> static_image_of(std::span<const Part> parts);

}  // namespace plankrun::static_image
