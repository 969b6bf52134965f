#pragma once
// The typed view of the start-up card check window's own words: its check
// state, its text box, its check result and its failure countdown. Each
// accessor is one checked 4-byte read or write at the window's address plus
// the field's offset.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::guest {

class RuntimeMainmenuScreensCardObjectView {
 public:
  RuntimeMainmenuScreensCardObjectView(flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  // The check state: 4 at construction, 9 while loading, 11 after a failed load.
  void set_field_d4c(std::uint32_t value) const { write_scalar(*memory, address + 0xD4C, value); }
  // The text box, 0 when its allocation failed.
  std::uint32_t field_d50() const { return read_scalar<std::uint32_t>(*memory, address + 0xD50); }
  // The check result: 0 while the check runs, 1 when it is over.
  void set_field_d54(std::uint32_t value) const { write_scalar(*memory, address + 0xD54, value); }
  // The failure countdown: frames the error text stays up.
  void set_field_d5c(std::int32_t value) const {
    write_scalar(*memory, address + 0xD5C, static_cast<std::uint32_t>(value));
  }

 private:
  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

}  // namespace plankrun::runtime::guest
