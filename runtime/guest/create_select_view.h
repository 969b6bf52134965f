#pragma once
// The typed view of the custom skater select screen's own words that other
// code reads or sets by name: the next-state word, the open question and the
// two lists. Each accessor is one checked 4-byte read or write at the
// screen's address plus the field's offset.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::guest {

class RuntimeCreateScreensSelectObjectView {
 public:
  RuntimeCreateScreensSelectObjectView(flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  // The state the next per-frame update enters.
  void set_field_7b4(std::uint32_t value) const { write_scalar(*memory, address + 0x7B4, value); }
  // The open question box, 0 when none is open.
  std::uint32_t field_7b8() const { return read_scalar<std::uint32_t>(*memory, address + 0x7B8); }
  // The slot list and the card list.
  std::uint32_t field_494() const { return read_scalar<std::uint32_t>(*memory, address + 0x494); }
  std::uint32_t field_618() const { return read_scalar<std::uint32_t>(*memory, address + 0x618); }

 private:
  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

}  // namespace plankrun::runtime::guest
