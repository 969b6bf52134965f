#pragma once
// The M3dKit's write of a whole i16 triple through a short-vector view.

#include <cstdint>

#include "runtime/mathkit/short_vector_view.h"

namespace plankrun::runtime::m3d::views {

// Writes the low 16 bits of x, y and z at +0, +2, +4, in that order; a fault
// leaves the components before it written.
inline void set_vector3(const guest::RuntimeShortVector3View& view, std::int32_t x, std::int32_t y, std::int32_t z) {
  mathkit::fields::set_i16_at(*view.memory, view.address + 0, x);
  mathkit::fields::set_i16_at(*view.memory, view.address + 2, y);
  mathkit::fields::set_i16_at(*view.memory, view.address + 4, z);
}

}  // namespace plankrun::runtime::m3d::views
