#pragma once
// The host layer's handle on the guest arena: the 4 GiB + 64 KiB reservation
// that the game process owns and lends at attach. It records the base,
// converts between host pointers and guest addresses, commits pages, answers
// which guest ranges are committed, finds readable guest texts for the seams,
// and owns the one guest heap the host side allocates from.
//
// The arena keeps its own record of what it committed, so most checks need no
// system call; ranges another module committed (the game process lays the
// retail image itself) are confirmed once with the system and then recorded.

#include <cstddef>
#include <cstdint>

namespace plankrun::kitdll::arena {

// Extent of the reservation: the 32-bit guest space plus a 64 KiB tail.
inline constexpr std::uint64_t kArenaSize = (std::uint64_t{1} << 32) + 0x10000;

// The host's guest heap: guest 0x10000000 up to (not including) 0x70000000.
inline constexpr std::uint32_t kHeapBase = 0x10000000;
inline constexpr std::uint32_t kHeapSize = 0x60000000;

// Host address of guest address 0; null until attach.
std::byte* base();

// Records the arena base. 0 throws MemoryFault and keeps the previous base.
void attach(std::uint64_t host_base);

// The guest address of a host pointer inside the 32-bit guest space; any
// other pointer throws MemoryFault.
std::uint32_t guest(const void* host);

// The host pointer of a NUL-terminated guest text whose terminator lies in
// committed memory within 64 KiB of its start; null otherwise.
const char* readable_text(std::uint32_t address);

// Commits the host pages of [address, address + size) read-write; false when
// there is no arena, the range leaves the reservation or the system refuses.
bool commit(std::uint32_t address, std::uint32_t size);

// True when every byte of the guest range is committed memory of the arena
// (writable too when `write`). An empty range is committed.
bool committed(std::uint32_t address, std::uint64_t size, bool write);

// The host pointer of a committed guest range, or null (see `committed`).
std::byte* host_range(std::uint32_t address, std::uint64_t size, bool write);

// The guest heap, created on first use. 0 when it cannot hold the block.
std::uint32_t heap_allocate(std::uint32_t size);
// Releases a live block; 0 does nothing; any other address that is not a
// live block throws MemoryFault "guest heap: free of ..., which is not a live block".
void heap_release(std::uint32_t address);
// True when the address is a live block's user address.
bool heap_owns(std::uint32_t address);

// One guest heap block owned by a scope.
class HeapBlock {
 public:
  // Allocates size bytes (0 counts as 1); throws MemoryFault when they do not fit.
  explicit HeapBlock(std::uint32_t size);
  ~HeapBlock();
  HeapBlock(const HeapBlock&) = delete;
  HeapBlock& operator=(const HeapBlock&) = delete;

  std::uint32_t address;  // the block's user address
};

}  // namespace plankrun::kitdll::arena
