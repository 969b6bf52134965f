#pragma once
// The typed view of a park polygon record (GenPoly) as the polygon merge test
// reads it: the smallest and the largest z of its measured box. Each accessor
// is one checked 2-byte read at the record's address plus the field's offset.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::guest {

class RuntimeGenPolygonView {
 public:
  RuntimeGenPolygonView(const flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  // The box's smallest z (+4); its reader compares it as a signed value.
  std::uint16_t field_4() const { return read_scalar<std::uint16_t>(*memory, address + 0x4); }
  // The box's largest z (+10).
  std::uint16_t field_a() const { return read_scalar<std::uint16_t>(*memory, address + 0xA); }

 private:
  const flat_memory::RetailMemory* memory;
  std::uint32_t address;
};

}  // namespace plankrun::runtime::guest
