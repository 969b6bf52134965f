/*
 * Gives the packet handlers one-line reads and writes of guest memory by 32-bit address, all
 * passing through get() and put() to the bridge's scalar accessors.
 */
#pragma once
// The draw kit's short forms of the guest accessors.

#include <cstdint>

#include "runtime/bridge/guest_scalar.h"

namespace plankrun::runtime::drawkit {

using flat_memory::RetailMemory;

template <typename T>
T get(const RetailMemory& memory, std::uint32_t address) {
  return guest::read_scalar<T>(memory, address);
}
template <typename T>
void put(RetailMemory& memory, std::uint32_t address, T value) {
  guest::write_scalar<T>(memory, address, value);
}
inline std::uint32_t word(const RetailMemory& memory, std::uint32_t address) {
  return get<std::uint32_t>(memory, address);
}
inline void set_word(RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  put<std::uint32_t>(memory, address, value);
}
// Widened to 32 bits unsigned, so callers can shift and mask it directly: 0xFF reads as 255, not
// -1.
inline std::uint32_t byte(const RetailMemory& memory, std::uint32_t address) {
  return get<std::uint8_t>(memory, address);
}
// Keeps only the low eight bits of the value: 0x1FF is stored as 0xFF.
inline void set_byte(RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  put<std::uint8_t>(memory, address, static_cast<std::uint8_t>(value));
}
// Writes the word only when it differs (the retail cached render states).
inline void set_cached(RetailMemory& memory, std::uint32_t address, std::uint32_t value) {
  if (word(memory, address) != value) set_word(memory, address, value);
}

}  // namespace plankrun::runtime::drawkit
