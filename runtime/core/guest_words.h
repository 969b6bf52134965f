#pragma once
// Scalar access to retail globals and record fields for the engine core's
// routines: each read or write is one checked guest access of its width.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::core {

class GuestWords {
 public:
  explicit GuestWords(flat_memory::RetailMemory& memory) : memory_(memory) {}

  std::uint32_t u32(std::uint32_t address) const { return guest::read_scalar<std::uint32_t>(memory_, address); }
  std::int32_t i32(std::uint32_t address) const { return guest::read_scalar<std::int32_t>(memory_, address); }
  std::uint16_t u16(std::uint32_t address) const { return guest::read_scalar<std::uint16_t>(memory_, address); }
  std::int16_t i16(std::uint32_t address) const { return guest::read_scalar<std::int16_t>(memory_, address); }
  std::uint8_t u8(std::uint32_t address) const { return guest::read_scalar<std::uint8_t>(memory_, address); }

  void set_u32(std::uint32_t address, std::uint32_t value) { guest::write_scalar(memory_, address, value); }
  void set_u16(std::uint32_t address, std::uint16_t value) { guest::write_scalar(memory_, address, value); }
  void set_i16(std::uint32_t address, std::int16_t value) { guest::write_scalar(memory_, address, value); }
  void set_u8(std::uint32_t address, std::uint8_t value) { guest::write_scalar(memory_, address, value); }

 private:
  flat_memory::RetailMemory& memory_;
};

}  // namespace plankrun::runtime::core
