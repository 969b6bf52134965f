#pragma once
// Signed field access in guest memory for the maths kits: 16-bit fields read
// sign-extended and written as the low 16 bits of a value, 32-bit fields as
// they are. Every access goes through RetailMemory and faults "read" or
// "write" with its width.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::mathkit::fields {

using flat_memory::RetailMemory;

inline std::int32_t i16_at(const RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::int16_t>(memory, address);
}
inline std::uint32_t u16_at(const RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::uint16_t>(memory, address);
}
inline std::uint32_t u32_at(const RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::uint32_t>(memory, address);
}
inline std::int32_t i32_at(const RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::int32_t>(memory, address);
}
inline void set_i16_at(RetailMemory& memory, std::uint32_t address, std::int32_t value) {
  guest::write_scalar(memory, address, static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}
inline void set_i32_at(RetailMemory& memory, std::uint32_t address, std::int32_t value) {
  guest::write_scalar(memory, address, value);
}

}  // namespace plankrun::runtime::mathkit::fields
