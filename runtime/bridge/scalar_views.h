#pragma once
// The scalar accessors of retail fields and globals. The "global" members take
// the fixed address of a retail global, the "_at" members a computed address;
// both behave alike. Reads fault "read", writes "write", with the width.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::core::views {

using flat_memory::RetailMemory;

// Reads: bytes and halves zero-extended.
inline std::uint32_t byte_at(const RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::uint8_t>(memory, address);
}
inline std::uint32_t half_at(const RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::uint16_t>(memory, address);
}
inline std::uint32_t word_at(const RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::uint32_t>(memory, address);
}
inline std::int32_t int_at(const RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::int32_t>(memory, address);
}
// A signed half, sign-extended.
inline std::int32_t short_at(const RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::int16_t>(memory, address);
}
inline std::uint32_t global_byte(const RetailMemory& memory, std::uint32_t address) { return byte_at(memory, address); }
inline std::uint32_t global_half(const RetailMemory& memory, std::uint32_t address) { return half_at(memory, address); }
inline std::uint32_t global_word(const RetailMemory& memory, std::uint32_t address) { return word_at(memory, address); }
inline std::int32_t global_int(const RetailMemory& memory, std::uint32_t address) { return int_at(memory, address); }

// Writes: the low 8, 16 or 32 bits of the value.
inline void set_byte_at(RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  guest::write_scalar(memory, address, static_cast<std::uint8_t>(value));
}
inline void set_half_at(RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  guest::write_scalar(memory, address, static_cast<std::uint16_t>(value));
}
inline void set_word_at(RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  guest::write_scalar(memory, address, value);
}
inline void set_global_byte(RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  set_byte_at(memory, address, value);
}
inline void set_global_half(RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  set_half_at(memory, address, value);
}
inline void set_global_word(RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  set_word_at(memory, address, value);
}

// A signed byte, sign-extended.
inline std::int32_t sbyte_at(const RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<std::int8_t>(memory, address);
}

}  // namespace plankrun::runtime::core::views
