#pragma once
// The two fields of a power-up object that other kits read and set: the word
// at +0xD8 and the byte at +0xD3.

#include <cstdint>

#include "runtime/bridge/scalar_views.h"

namespace plankrun::runtime::guest {

class RuntimePowerupObjectView {
 public:
  RuntimePowerupObjectView(flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  std::uint32_t field_d8() const { return core::views::word_at(*memory, address + 0xD8); }
  void set_field_d8(std::uint32_t value) const { core::views::set_word_at(*memory, address + 0xD8, value); }
  void set_field_d3(std::uint32_t value) const { core::views::set_byte_at(*memory, address + 0xD3, value); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

}  // namespace plankrun::runtime::guest
