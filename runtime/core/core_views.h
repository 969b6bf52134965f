#pragma once
// The engine core's guest views: writing a whole integer vector, the camera
// record's field that the gameplay update advances, and (from its own header)
// the gameplay skater record's view. Every access is one little-endian scalar through
// RetailMemory and faults "read" or "write" with its address and width.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/bridge/int_vector3_view.h"
#include "runtime/guest/gameplay_skater_view.h"

namespace plankrun::runtime::core::views {

// Writes x, then y, then z, each as one 32-bit write.
inline void set_vector(const guest::RuntimeIntVector3View& view, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  guest::write_scalar(*view.memory, view.address + 0, x);
  guest::write_scalar(*view.memory, view.address + 4, y);
  guest::write_scalar(*view.memory, view.address + 8, z);
}

}  // namespace plankrun::runtime::core::views

namespace plankrun::runtime::guest {

// The camera record's word that the end of a run advances.
class CCameraView {
 public:
  static constexpr std::uint32_t kField5b4 = 0x5B4;  // i32

  CCameraView(flat_memory::RetailMemory& memory, std::uint32_t address) : memory(&memory), address(address) {}

  std::int32_t field_5b4() const { return read_scalar<std::int32_t>(*memory, address + kField5b4); }
  void set_field_5b4(std::int32_t value) const { write_scalar(*memory, address + kField5b4, value); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

}  // namespace plankrun::runtime::guest
