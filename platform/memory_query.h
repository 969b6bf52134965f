#pragma once
// What the operating system says about a piece of this process's address
// space: the mapping that contains an address and whether it may be read or
// written. Used to check a host-side copy before it touches guest memory that
// another module committed.

#include <cstdint>
#include <optional>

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

}  // namespace plankrun::platform
