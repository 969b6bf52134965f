/*
 * Maps a word that points into the guest scratch range to its host address and returns other words
 * unchanged.
 */
#include "kitdll/attach/library_state.h"
#include "kitdll/resolver/live_address.h"

namespace plankrun::kitdll {

std::uint32_t scenario_live_address(std::uint32_t word) {
  const runtime::flat_memory::RetailMemory& memory = g_memory;
  // Unsigned: a word below the range wraps to a huge offset, so the one comparison below rejects
  // both sides.
  const std::uint32_t offset = word - memory.scratch_start;
  if (offset >= memory.scratch_size) return word;
  return offset + static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(memory.scratch_host));
}

}  // namespace plankrun::kitdll
