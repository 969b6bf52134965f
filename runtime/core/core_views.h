#pragma once
// The engine core's guest views: writing a whole integer vector, and (from
// their own headers) the camera object's and the gameplay skater record's
// views. Every access is one little-endian scalar through
// RetailMemory and faults "read" or "write" with its address and width.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/int_vector3_view.h"
#include "runtime/guest/camera_view.h"
#include "runtime/guest/gameplay_skater_view.h"

namespace plankrun::runtime::core::views {

// Writes x, then y, then z, each as one 32-bit write.
inline void set_vector(const guest::RuntimeIntVector3View& view, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  guest::write_scalar(*view.memory, view.address + 0, x);
  guest::write_scalar(*view.memory, view.address + 4, y);
  guest::write_scalar(*view.memory, view.address + 8, z);
}

}  // namespace plankrun::runtime::core::views
