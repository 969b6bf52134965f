#pragma once
// The probe of the checked mode: whether a guest range of the library's
// guest memory may be read (or written), answered from the arena's record of
// committed memory or, for memory outside the arena (a live host), from the
// system. The last read-write region that passed is remembered per thread.

#include <cstdint>
#include <optional>

namespace plankrun::kitdll {

// True when [address, address + size) of g_memory is committed memory that
// may be read, and written when `write`. An empty range is accepted.
bool mapped(std::uint32_t address, std::uint64_t size, bool write);

// The guest word at the address when `mapped` accepts a read of it.
std::optional<std::uint32_t> mapped_word(std::uint32_t address);

// The guest word at the address; MemoryFault for a 4-byte read when it is
// not mapped.
std::uint32_t mapped_word_or_fault(std::uint32_t address);

}  // namespace plankrun::kitdll
