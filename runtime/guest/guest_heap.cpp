/*
 * Hands out blocks by first fit among released blocks, then by raising the top of the range.
 * allocate goes through take_free and take_top; release goes through give_back, which undoes
 * either. live_blocks is keyed by user address and free_blocks by block start, 16 bytes lower, so
 * keys of the two maps must not be mixed. Between calls no two free blocks touch and none ends at
 * the top, because give_back merges at once. The committed end does not fall when the top does.
 */
#include "runtime/guest/guest_heap.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "runtime/guest/hex_text.h"

namespace plankrun::runtime::guest {

namespace {

// One past the last 32-bit address, so ends are compared in 64 bits, where they cannot wrap.
constexpr std::uint64_t kAddressSpaceEnd = std::uint64_t{1} << 32;

// With step 16, 17 becomes 32; the 64-bit sum lets 0xFFFFFFFF round up to 2^32 instead of wrapping
// to 0.
constexpr std::uint64_t round_up(std::uint64_t value, std::uint64_t step) {
  return (value + step - 1) / step * step;
}

}  // namespace

// The committed_end initialiser tests the member through this->commit, since the parameter of the
// same name has already been moved from. This relies on commit being declared before
// committed_end.
GuestHeap::GuestHeap(std::uint32_t base, std::uint32_t size, CommitFunction commit)
    : base(base),
      size(size),
      commit(std::move(commit)),
      top(base),
      committed_end(this->commit ? std::uint64_t{base} : std::uint64_t{base} + size),
      high_water(base) {
  // Base 0 is refused because a start of 0 means "nothing found" in take_free and take_top.
  if (base % kAlignment != 0 || base == 0 || size % kAlignment != 0 ||
      std::uint64_t{base} + size > kAddressSpaceEnd) {
    throw std::invalid_argument("guest heap: range " + hex(base) + " +" + hex(size) +
                                " is not an aligned range of guest memory above 0");
  }
}

std::uint32_t GuestHeap::allocate(std::uint32_t n) {
  // A request for 20 bytes takes 32 + 16 = 48; a request for 0 takes 32.
  const std::uint64_t wanted = round_up(std::max<std::uint64_t>(n, 1), kAlignment) + kHeader;
  if (wanted > size) return 0;
  auto length = static_cast<std::uint32_t>(wanted);

  // take_free may raise length, and the raised value is what gets recorded, so release later
  // returns the whole block.
  std::uint32_t start = take_free(length);
  if (start == 0) start = take_top(length);
  if (start == 0) return 0;

  const std::uint32_t address = start + kHeader;
  live_blocks.emplace(address, length);
  allocations += 1;
  bytes_in_use += length - kHeader;
  return address;
}

std::uint32_t GuestHeap::take_free(std::uint32_t& length) {
  for (auto it = free_blocks.begin(); it != free_blocks.end(); ++it) {
    // Copies the pair, because start and block_length are still needed after the erase.
    const auto [start, block_length] = *it;
    if (block_length < length) continue;
    free_blocks.erase(it);
    // For a length of 48, a free block of 80 leaves 32 bytes in the map, while one of 64 is handed
    // out whole.
    if (block_length - length < kMinimumSplit) {
      length = block_length;
    } else {
      free_blocks.emplace(start + length, block_length - length);
    }
    return start;
  }
  return 0;
}

std::uint32_t GuestHeap::take_top(std::uint32_t length) {
  const std::uint64_t range_end = std::uint64_t{base} + size;
  const std::uint64_t end = top + length;
  if (end > range_end) return 0;
  // Without a commit function committed_end is already the range end, so the empty function is not
  // called. Otherwise a shortfall of 48 bytes asks for 1 MiB, or for what is left of the range.
  // Nothing has changed yet if the owner refuses.
  if (end > committed_end) {
    const std::uint64_t step = std::min(round_up(end - committed_end, kCommitStep),
                                        range_end - committed_end);
    if (!commit(static_cast<std::uint32_t>(committed_end), static_cast<std::uint32_t>(step))) {
      return 0;
    }
    committed_end += step;
  }
  const auto start = static_cast<std::uint32_t>(top);
  top = end;
  // A range that ends at 2^32 has its top there once full; the u32 field then wraps.
  high_water = static_cast<std::uint32_t>(std::max<std::uint64_t>(high_water, end));
  return start;
}

void GuestHeap::release(std::uint32_t address) {
  if (address == 0) return;
  const auto it = live_blocks.find(address);
  if (it == live_blocks.end()) {
    throw std::invalid_argument("guest heap: free of " + hex(address) +
                                ", which is not a live block");
  }
  const std::uint32_t length = it->second;
  live_blocks.erase(it);
  frees += 1;
  bytes_in_use -= length - kHeader;
  give_back(address - kHeader, length);
}

void GuestHeap::give_back(std::uint32_t start, std::uint32_t length) {
  // Kept in 64 bits: an end of 2^32 would become key 0 in the lookup below.
  std::uint64_t end = std::uint64_t{start} + length;

  // The block after: it starts exactly where this one ends.
  if (end < kAddressSpaceEnd) {
    const auto after = free_blocks.find(static_cast<std::uint32_t>(end));
    if (after != free_blocks.end()) {
      end += after->second;
      free_blocks.erase(after);
    }
  }
  // The block before: the free block with the highest start below, when it ends here.
  const auto next = free_blocks.lower_bound(start);
  if (next != free_blocks.begin()) {
    const auto before = std::prev(next);
    if (std::uint64_t{before->first} + before->second == start) {
      start = before->first;
      free_blocks.erase(before);
    }
  }

  // A block touching the top lowers it instead of entering the map; start may already be that of
  // the merged block before.
  if (end == top) {
    top = start;
    return;
  }
  free_blocks.emplace(start, static_cast<std::uint32_t>(end - start));
}

std::uint32_t GuestHeap::size_of(std::uint32_t address) const {
  const auto it = live_blocks.find(address);
  return it == live_blocks.end() ? 0 : it->second - kHeader;
}

GuestHeap::Stats GuestHeap::stats() const {
  return Stats{
      .allocations = allocations,
      .frees = frees,
      .live_blocks = static_cast<std::uint32_t>(live_blocks.size()),
      .bytes_in_use = bytes_in_use,
      .top = static_cast<std::uint32_t>(top),
      .high_water = high_water,
      .committed_end = static_cast<std::uint32_t>(committed_end),
      .free_blocks = static_cast<std::uint32_t>(free_blocks.size()),
  };
}

}  // namespace plankrun::runtime::guest
