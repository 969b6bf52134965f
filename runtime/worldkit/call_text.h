#pragma once
// The text of a call by address that reads a guest record: the record's
// bytes, so that a host without the guest memory sees what the callee reads.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::runtime::worldkit {

inline std::string call_text(const flat_memory::RetailMemory& memory, std::uint32_t address, std::uint32_t count) {
  const std::vector<std::uint8_t> bytes = memory.bytes(address, count);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace plankrun::runtime::worldkit
