#pragma once
// The typed view of the appearance page's own words that other code sets by
// name: the variant index of the body-group-0 texture. Each accessor is one
// checked 4-byte read or write at the page's address plus the field's offset.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::guest {

class RuntimeSkaterWindowsAppearanceObjectView {
 public:
  RuntimeSkaterWindowsAppearanceObjectView(flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  // The variant index, 0..2: which of the three variant textures the body
  // groups take.
  std::int32_t field_b0() const { return read_scalar<std::int32_t>(*memory, address + 0xB0); }
  void set_field_b0(std::int32_t value) const {
    write_scalar(*memory, address + 0xB0, static_cast<std::uint32_t>(value));
  }

 private:
  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

}  // namespace plankrun::runtime::guest
