#pragma once
// The typed view of the park menu's own words: its step, its result and the
// park buffer it loads into. Each accessor is one checked 4-byte read or
// write at the menu's address plus the field's offset.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::guest {

class RuntimeLevelEditorGlobalMenuObjectView {
 public:
  RuntimeLevelEditorGlobalMenuObjectView(flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  // The step of a park files menu: 0 pick to load, 1 pick to delete, 2 confirm the delete.
  void set_field_58(std::uint32_t value) const { write_scalar(*memory, address + 0x58, value); }
  // The result: 0 still running, 1 done, 2 backed out or nothing to take.
  std::uint32_t field_64() const { return read_scalar<std::uint32_t>(*memory, address + 0x64); }
  void set_field_64(std::uint32_t value) const { write_scalar(*memory, address + 0x64, value); }
  // The guest block that receives the loaded park.
  std::uint32_t field_6c() const { return read_scalar<std::uint32_t>(*memory, address + 0x6C); }

 private:
  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

}  // namespace plankrun::runtime::guest
