#pragma once
// What the operating system says about a piece of this process's address
// space: the mapping that contains an address and whether it may be read or
// written. Used to check a host-side copy before it touches guest memory that
// another module committed, and to describe what stands in the way of a
// commit in the terms of the guest arena: reserved (mapped without access),
// committed (mapped with access) or free, and what kind of mapping holds it.

#include <cstdint>
#include <optional>
#include <string>

namespace plankrun::platform {

struct MappedRegion {
  std::uintptr_t begin = 0;  // first byte of the mapping
  std::uintptr_t end = 0;    // one past its last byte
  bool readable = false;
  bool writable = false;
};

// The mapping that contains `address`, or nothing when no mapping does (or the
// system cannot be asked).
std::optional<MappedRegion> mapped_region(std::uintptr_t address);

// Region states and types, numbered as the reports print them.
inline constexpr std::uint32_t kRegionCommitted = 0x1000;
inline constexpr std::uint32_t kRegionReserved = 0x2000;
inline constexpr std::uint32_t kRegionFree = 0x10000;
inline constexpr std::uint32_t kRegionPrivate = 0x20000;   // anonymous memory
inline constexpr std::uint32_t kRegionMapped = 0x40000;    // a mapped file that is not a loaded module
inline constexpr std::uint32_t kRegionImage = 0x1000000;   // part of a loaded module

struct MemoryRegion {
  std::uintptr_t base = 0;  // the queried address rounded down to its page
  std::uintptr_t size = 0;  // from base to the end of the run of like pages
  std::uint32_t state = 0;  // kRegionCommitted, kRegionReserved or kRegionFree
  std::uint32_t type = 0;   // kRegionPrivate, kRegionMapped, kRegionImage; 0 when free
  std::string file;         // the mapped file, empty for anonymous or free memory
};

// The region holding `address`, or nothing when the system cannot tell.
std::optional<MemoryRegion> query_memory(std::uintptr_t address);

}  // namespace plankrun::platform
