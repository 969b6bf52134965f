#pragma once
// The typed view of the park editor's placement cursor record: the row of
// its anchor cell. Each accessor is one checked 4-byte read at the cursor's
// address plus the field's offset.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::guest {

class RuntimeLevelEditorCursorObjectView {
 public:
  RuntimeLevelEditorCursorObjectView(flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  // The anchor row: the grid row of the footprint's first cell.
  std::int32_t field_260() const { return static_cast<std::int32_t>(read_scalar<std::uint32_t>(*memory, address + 0x260)); }

 private:
  flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

}  // namespace plankrun::runtime::guest
