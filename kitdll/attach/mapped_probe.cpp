/*
 * Decides whether a guest range is accessible from three sources in turn: the region this thread
 * last found read-write, the arena's record when g_memory lies on the arena, and otherwise the
 * system's mappings. The word readers ask mapped before they copy.
 */
#include "kitdll/attach/mapped_probe.h"

#include <cstring>

#include "kitdll/arena/guest_arena.h"
#include "kitdll/attach/library_state.h"
#include "platform/memory_query.h"

namespace plankrun::kitdll {

namespace {

// A host range [begin, end) known to be committed read-write.
struct HostRegion {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
  bool holds(std::uintptr_t first, std::uintptr_t last) const { return begin <= first && last <= end; }
};

thread_local HostRegion t_region;

// Walks the system's mappings over [begin, end).
bool mapped_by_system(std::uintptr_t begin, std::uintptr_t end, bool write) {
  std::uintptr_t at = begin;
  while (at < end) {
    const auto region = platform::mapped_region(at);
    if (!region || !region->readable || (write && !region->writable)) return false;
    // Only writable regions are remembered, because a hit in t_region answers reads and writes
    // alike.
    if (region->writable) t_region = {region->begin, region->end};
    at = region->end;
  }
  return true;
}

}  // namespace

bool mapped(std::uint32_t address, std::uint64_t size, bool write) {
  if (size == 0) return true;
  const auto begin = reinterpret_cast<std::uintptr_t>(g_memory.base) + address;
  const std::uintptr_t end = begin + size;
  // A wrapped end would make the system walk below stop at once and accept the range.
  if (end < begin) return false;
  if (t_region.holds(begin, end)) return true;
  if (g_memory.base != nullptr && g_memory.base == arena::base()) {
    // Inside the arena its own record answers.
    if (arena::committed(address, size, true)) {
      // Just the asked range is kept: after 16 bytes at 0x10000000 pass, 4 bytes at 0x10000004
      // need no arena lookup.
      t_region = {begin, end};
      return true;
    }
    return !write && arena::committed(address, size, false);
  }
  return mapped_by_system(begin, end, write);
}

std::optional<std::uint32_t> mapped_word(std::uint32_t address) {
  if (!mapped(address, 4, false)) return std::nullopt;
  std::uint32_t word;
  const auto host = reinterpret_cast<std::uintptr_t>(g_memory.base) + address;
  std::memcpy(&word, reinterpret_cast<const void*>(host), sizeof word);
  return word;
}

std::uint32_t mapped_word_or_fault(std::uint32_t address) {
  const auto word = mapped_word(address);
  if (!word) runtime::flat_memory::RetailMemory::fault("read", address, 4);
  return *word;
}

}  // namespace plankrun::kitdll
