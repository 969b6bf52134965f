#pragma once
// A heap over one fixed range of guest address space, for memory the host side
// places in the guest (test-script buffers, drawing surfaces, texts and records
// laid in by seams). All bookkeeping lives in host memory; the heap never reads
// or writes guest memory and only asks its owner to commit more of the range
// when the top grows.
//
// Block layout: a block starts on a 16-byte boundary, its first 16 bytes are a
// header the heap never touches, and the caller's memory (the user address)
// starts 16 bytes in. Block length = 16 + the request rounded up to 16 (a
// request of 0 counts as 1).
//
// Not thread-safe: the owner serialises every call.

#include <cstdint>
#include <functional>
#include <map>

namespace plankrun::runtime::guest {

class GuestHeap {
 public:
  // Makes [address, address + length) of the range usable; false = cannot.
  using CommitFunction = std::function<bool(std::uint32_t address, std::uint32_t length)>;

  struct Stats {
    std::uint64_t allocations;    // successful allocate calls
    std::uint64_t frees;          // successful release calls
    std::uint32_t live_blocks;    // blocks handed out and not released
    std::uint32_t bytes_in_use;   // sum over live blocks of (block length - 16)
    std::uint32_t top;            // first address never handed out or returned to the top
    std::uint32_t high_water;     // highest value top has reached
    std::uint32_t committed_end;  // end of the committed part of the range
    std::uint32_t free_blocks;    // free blocks below the top
  };

  // A heap over [base, base + size). Without a commit function the whole range
  // counts as committed. Throws std::invalid_argument unless base is a non-zero
  // multiple of 16, size a multiple of 16 and the range ends at or below 2^32.
  GuestHeap(std::uint32_t base, std::uint32_t size, CommitFunction commit);

  GuestHeap(const GuestHeap&) = delete;
  GuestHeap& operator=(const GuestHeap&) = delete;

  // The user address of a new block of at least n bytes, or 0 when the range
  // cannot hold it or the owner refuses to commit (the heap is then unchanged).
  std::uint32_t allocate(std::uint32_t n);

  // Gives a live block back. Address 0 does nothing; any other address that is
  // not a live block's user address throws std::invalid_argument.
  void release(std::uint32_t address);

  // The usable bytes of a live block (block length - 16), else 0.
  std::uint32_t size_of(std::uint32_t address) const;

  Stats stats() const;

 private:
  static constexpr std::uint32_t kHeader = 16;
  static constexpr std::uint32_t kAlignment = 16;
  static constexpr std::uint64_t kCommitStep = 0x100000;  // 1 MiB
  static constexpr std::uint32_t kMinimumSplit = 32;      // smallest free rest worth keeping

  // First fit from the free map: the start of the lowest free block that holds
  // length bytes, or 0 when none does. Uses the whole block when the rest would
  // be under kMinimumSplit bytes, and then raises length to the block's length.
  std::uint32_t take_free(std::uint32_t& length);
  // Growth at the top, committing first when needed: the block start, or 0.
  std::uint32_t take_top(std::uint32_t length);
  // Merges a released block with its free neighbours and returns it to the
  // free map, or to the top when it ends there.
  void give_back(std::uint32_t start, std::uint32_t length);

  std::uint32_t base;
  std::uint32_t size;
  CommitFunction commit;
  std::uint64_t top;
  std::uint64_t committed_end;
  std::uint32_t high_water;
  std::map<std::uint32_t, std::uint32_t> free_blocks;  // start -> length, by address
  std::map<std::uint32_t, std::uint32_t> live_blocks;  // user address -> block length
  std::uint64_t allocations = 0;
  std::uint64_t frees = 0;
  std::uint32_t bytes_in_use = 0;
};

}  // namespace plankrun::runtime::guest
