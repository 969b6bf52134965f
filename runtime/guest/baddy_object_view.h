#pragma once
// The typed view of a baddy record (the base of the scripted actors): one
// accessor a field, each one checked read or write at the record's address
// plus the field's offset. A field outside the mapped arena faults "read" or
// "write" with its address and width, and nothing is written.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::guest {

class RuntimeBaddyObjectView {
 public:
  RuntimeBaddyObjectView(flat_memory::RetailMemory& memory, std::uint32_t address)
      : memory(&memory), address(address) {}

  std::uint32_t vtable() const { return read_scalar<std::uint32_t>(*memory, address); }
  std::uint32_t field_c() const { return read_scalar<std::uint32_t>(*memory, address + 0x0C); }
  void set_field_16c(std::uint32_t value) const { put<std::uint8_t>(0x16C, value); }
  void set_field_172(std::uint32_t value) const { put<std::uint8_t>(0x172, value); }
  void set_field_173(std::uint32_t value) const { put<std::uint8_t>(0x173, value); }
  std::uint32_t field_174() const { return read_scalar<std::uint8_t>(*memory, address + 0x174); }
  std::uint32_t field_178() const { return read_scalar<std::uint32_t>(*memory, address + 0x178); }
  void set_field_178(std::uint32_t value) const { put<std::uint32_t>(0x178, value); }
  void set_field_17c(std::uint32_t value) const { put<std::uint32_t>(0x17C, value); }
  std::uint32_t field_1c0() const { return read_scalar<std::uint32_t>(*memory, address + 0x1C0); }
  void set_field_1c0(std::uint32_t value) const { put<std::uint32_t>(0x1C0, value); }
  std::uint32_t field_1d8() const { return read_scalar<std::uint32_t>(*memory, address + 0x1D8); }
  void set_field_1dc(std::uint32_t value) const { put<std::uint32_t>(0x1DC, value); }
  void set_field_1e0(std::uint32_t value) const { put<std::uint32_t>(0x1E0, value); }

  flat_memory::RetailMemory* memory;
  std::uint32_t address;

 private:
  // Stores the low bytes of the value.
  template <typename T>
  void put(std::uint32_t offset, std::uint32_t value) const {
    write_scalar(*memory, address + offset, static_cast<T>(value));
  }
};

}  // namespace plankrun::runtime::guest
