#pragma once
// A three-element signed 16-bit vector in guest memory (a coprocessor register
// vector or any i16 triple): x at +0, y at +2, z at +4. The i16 counterpart of
// the int-vector view.

#include <cstdint>

#include "runtime/mathkit/guest_fields.h"

namespace plankrun::runtime::guest {

class RuntimeShortVector3View {
 public:
  RuntimeShortVector3View(flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  std::int32_t x() const { return mathkit::fields::i16_at(*memory, address + 0); }
  std::int32_t y() const { return mathkit::fields::i16_at(*memory, address + 2); }
  std::int32_t z() const { return mathkit::fields::i16_at(*memory, address + 4); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

}  // namespace plankrun::runtime::guest

namespace plankrun::runtime::mathkit::views {

namespace detail {
// Index 0 is x (+0), 1 is y (+2), any other index is z (+4); no index check.
inline std::uint32_t short_component_offset(std::uint32_t index) { return index == 0 ? 0 : index == 1 ? 2 : 4; }
}  // namespace detail

// The component sign-extended to int.
inline std::int32_t component(const guest::RuntimeShortVector3View& view, std::uint32_t index) {
  return fields::i16_at(*view.memory, view.address + detail::short_component_offset(index));
}

// Writes the low 16 bits of value into the component.
inline void set_component(const guest::RuntimeShortVector3View& view, std::uint32_t index, std::int32_t value) {
  fields::set_i16_at(*view.memory, view.address + detail::short_component_offset(index), value);
}

}  // namespace plankrun::runtime::mathkit::views
