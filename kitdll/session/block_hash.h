#pragma once
// The session trace's hash of the retail data area: one 32-bit hash a 64 KiB
// block, over four independent multiply lanes, with masked ranges zeroed and
// heap pointers made independent of where the heaps lie.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "kitdll/session/session_settings.h"

namespace plankrun::kitdll {

inline constexpr std::uint32_t kTracedStart = 0x524000;
inline constexpr std::uint32_t kTracedBytes = 0x24B7E3C;
inline constexpr std::uint32_t kTraceBlockBytes = 65536;
inline constexpr std::uint32_t kTraceBlocks = 588;

// The retail heaps' bounds: pointers into [low, high) are hashed as offsets.
struct HeapBounds {
  std::uint32_t low = 0;
  std::uint32_t high = 0;
  bool applies() const { return low != 0 && low < high; }
};

// The hash of a block's words.
std::uint32_t block_hash(std::span<const std::uint32_t> words, const HeapBounds& heap);

// Hashes the block of `bytes` bytes that starts at guest `start` (its
// contents at `data`) into `hashes` one by one, zeroing what the masks cover
// in a copy (`scratch`) first when any mask touches it.
class RegionHasher {
 public:
  RegionHasher(std::vector<SessionMask> masks, bool normalise) : masks_(std::move(masks)), normalise_(normalise) {}

  std::uint32_t hash(std::uint32_t start, const std::byte* data, std::uint32_t bytes, const HeapBounds& heap);

 private:
  std::vector<SessionMask> masks_;
  bool normalise_;
  std::vector<std::uint32_t> scratch_ = std::vector<std::uint32_t>(kTraceBlockBytes / 4);
};

}  // namespace plankrun::kitdll
