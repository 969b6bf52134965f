#pragma once
// A retail vector of three signed 32-bit ints in guest memory, and the maths
// kits' component access to it.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::guest {

class RuntimeIntVector3View {
 public:
  RuntimeIntVector3View(flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  std::int32_t x() const { return read_scalar<std::int32_t>(*memory, address + 0); }  // +0x0
  std::int32_t y() const { return read_scalar<std::int32_t>(*memory, address + 4); }  // +0x4
  std::int32_t z() const { return read_scalar<std::int32_t>(*memory, address + 8); }  // +0x8

  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

}  // namespace plankrun::runtime::guest

namespace plankrun::runtime::mathkit::views {

namespace detail {
// Index 0 is x, 1 is y, any other index is z (no index check).
inline std::uint32_t component_offset(std::uint32_t index) { return index == 0 ? 0 : index == 1 ? 4 : 8; }
}  // namespace detail

inline std::int32_t component(const guest::RuntimeIntVector3View& view, std::uint32_t index) {
  return guest::read_scalar<std::int32_t>(*view.memory, view.address + detail::component_offset(index));
}

inline void set_component(const guest::RuntimeIntVector3View& view, std::uint32_t index, std::int32_t value) {
  guest::write_scalar(*view.memory, view.address + detail::component_offset(index), value);
}

}  // namespace plankrun::runtime::mathkit::views
