#pragma once
// One gameplay skater record's fields by offset (guest::skater names them),
// for the skater kit's routines: checked reads and writes of 8, 16 and 32
// bits through RetailMemory. Signed readers sign-extend; writers store the
// low bytes of the value.

#include <cstdint>
#include <type_traits>

#include "runtime/bridge/guest_scalar.h"
#include "runtime/guest/gameplay_skater_record.h"

namespace plankrun::runtime::skaterkit {

class SkaterFields {
 public:
  SkaterFields(flat_memory::RetailMemory& memory, std::uint32_t skater) : memory(memory), skater(skater) {}

  std::uint32_t at(std::uint32_t offset) const { return skater + offset; }

  std::uint32_t u8(std::uint32_t offset) const { return read<std::uint8_t>(offset); }
  std::int32_t i8(std::uint32_t offset) const { return read<std::int8_t>(offset); }
  std::uint32_t u16(std::uint32_t offset) const { return read<std::uint16_t>(offset); }
  std::int32_t i16(std::uint32_t offset) const { return read<std::int16_t>(offset); }
  std::uint32_t u32(std::uint32_t offset) const { return read<std::uint32_t>(offset); }
  std::int32_t i32(std::uint32_t offset) const { return read<std::int32_t>(offset); }

  void set8(std::uint32_t offset, std::uint32_t value) const { write(offset, static_cast<std::uint8_t>(value)); }
  void set16(std::uint32_t offset, std::uint32_t value) const { write(offset, static_cast<std::uint16_t>(value)); }
  void set32(std::uint32_t offset, std::uint32_t value) const { write(offset, value); }
  void set32(std::uint32_t offset, std::int32_t value) const { write(offset, static_cast<std::uint32_t>(value)); }

  flat_memory::RetailMemory& memory;
  std::uint32_t skater;

 private:
  template <typename T>
  std::conditional_t<std::is_signed_v<T>, std::int32_t, std::uint32_t> read(std::uint32_t offset) const {
    return guest::read_scalar<T>(memory, skater + offset);
  }
  template <typename T>
  void write(std::uint32_t offset, T value) const {
    guest::write_scalar(memory, skater + offset, value);
  }
};

}  // namespace plankrun::runtime::skaterkit
