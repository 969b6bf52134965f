#pragma once
// One little-endian scalar at a guest address, read or written through
// RetailMemory's resolution (inline in direct mode).

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::guest {

static_assert(std::endian::native == std::endian::little, "guest data is little-endian like this host");

template <typename T>
T read_scalar(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  static_assert(std::is_trivially_copyable_v<T>);
  T value;
  std::memcpy(&value, memory.resolve(address, sizeof(T), false), sizeof(T));
  return value;
}

template <typename T>
void write_scalar(flat_memory::RetailMemory& memory, std::uint32_t address, T value) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::memcpy(memory.resolve(address, sizeof(T), true), &value, sizeof(T));
}

}  // namespace plankrun::runtime::guest
