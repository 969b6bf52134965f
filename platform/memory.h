#pragma once
// Address-space reservation and commitment for the guest arena, with the
// arena's own record of what it committed (so a probe needs no system call).

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

namespace plankrun::platform {

std::size_t page_size();

// Reserves `size` bytes of inaccessible address space. With `at` set, the
// reservation must start exactly there; otherwise the system chooses. Null on
// failure.
std::byte* reserve(std::size_t size, void* at = nullptr);

// Reserves `size` bytes at an address that is a multiple of `alignment`
// (a power of two). Null on failure.
std::byte* reserve_aligned(std::size_t size, std::size_t alignment);

// Makes [address, address + size) readable and writable. False on failure.
bool commit(void* address, std::size_t size);

// Returns a reservation to the system.
void release(void* address, std::size_t size);

// The ranges committed inside one reservation, merged, each read-write.
// Safe to use from several threads.
class CommittedRanges {
 public:
  void add(std::uintptr_t begin, std::uintptr_t end);
  // True when every byte of [begin, end) is committed; an empty range is.
  bool contains(std::uintptr_t begin, std::uintptr_t end) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::map<std::uintptr_t, std::uintptr_t> ranges_;  // begin -> end, disjoint, not touching
};

}  // namespace plankrun::platform
