#pragma once
// The host's part of the view culling.

#include <cstdint>

namespace plankrun::runtime::m3d {

// True when the object is hidden only by the area test (the hiding bits hold
// no bit other than the two area bits), area drawing is on, and the
// area-hidden map holds the object with exactly these flags (bit 15 cleared).
bool hidden_only_by_area(std::uint32_t object, std::uint32_t flags, std::uint32_t hiding_bits);

}  // namespace plankrun::runtime::m3d
