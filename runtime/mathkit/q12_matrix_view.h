#pragma once
// The Q12 matrix record (32 bytes): a 3x3 rotation of signed 16-bit Q12
// elements, row-major (element index 3r + c at +2i), two spare bytes at +18
// that no maths routine touches, and a 32-bit translation x, y, z at +20.

#include <cstdint>

#include "runtime/bridge/view_index.h"
#include "runtime/mathkit/guest_fields.h"

namespace plankrun::runtime::guest {

class RuntimeQ12MatrixView {
 public:
  static constexpr std::uint32_t kElements = 9;
  static constexpr std::uint32_t kTranslation = 20;  // i32 x, y, z
  static constexpr std::uint32_t kSize = 32;

  RuntimeQ12MatrixView(flat_memory::RetailMemory& memory, std::uint32_t address) : memory(&memory), address(address) {}

  // Element i = 3r + c, checked against 9.
  std::int32_t element(std::uint32_t index) const {
    return mathkit::fields::i16_at(*memory, element_address(index));
  }
  void set_element(std::uint32_t index, std::int32_t value) const {
    mathkit::fields::set_i16_at(*memory, element_address(index), value);
  }
  std::int32_t at(std::uint32_t row, std::uint32_t column) const { return element(3 * row + column); }
  void set_at(std::uint32_t row, std::uint32_t column, std::int32_t value) const {
    set_element(3 * row + column, value);
  }

  // Translation component 0..2 (x, y, z).
  std::int32_t translation(std::uint32_t axis) const {
    return mathkit::fields::i32_at(*memory, address + kTranslation + 4 * axis);
  }
  void set_translation(std::uint32_t axis, std::int32_t value) const {
    mathkit::fields::set_i32_at(*memory, address + kTranslation + 4 * axis, value);
  }

  std::uint32_t element_address(std::uint32_t index) const {
    return address + 2 * detail::checked_index("RuntimeQ12Matrix.elements", index, kElements);
  }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

}  // namespace plankrun::runtime::guest
