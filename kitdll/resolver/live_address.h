#pragma once
// The address mapping that the call hooks receive: a call word that points
// into the scratch window of the guest memory comes back as the live guest
// address it stands for; every other word comes back unchanged.

#include <cstdint>

#include "runtime/bridge/retail_memory.h"

namespace plankrun::kitdll {

extern runtime::flat_memory::RetailMemory g_memory;  // the library's guest memory

using LiveAddressMap = std::uint32_t (*)(std::uint32_t word);

// The scratch-window translation of the library's guest memory; inline, as
// it runs on every word of every call by retail address.
inline std::uint32_t scenario_live_address(std::uint32_t word) {
  const runtime::flat_memory::RetailMemory& memory = g_memory;
  const std::uint32_t offset = word - memory.scratch_start;
  if (offset >= memory.scratch_size) return word;
  return offset + static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(memory.scratch_host));
}

}  // namespace plankrun::kitdll
