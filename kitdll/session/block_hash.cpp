/*
 * Reduces a block of guest memory to one 32-bit value. RegionHasher::hash first zeroes the masked
 * ranges in its scratch copy, or reads the block in place when no mask touches it, and then passes
 * the words to block_hash. That picks the variant of lanes_hash with or without heap
 * normalisation, so the choice costs nothing per word.
 */
#include "kitdll/session/block_hash.h"

#include <algorithm>
#include <cstring>

namespace plankrun::kitdll {

namespace {

constexpr std::uint32_t kPrime = 0x01000193;
constexpr std::uint32_t kOffsetBase = 0x5A5A0000;

// The unsigned subtraction wraps for words below `low`, so one comparison tests both bounds. With
// heap 0x1000..0x2000, word 0x1010 becomes 0x5A5A0010, while 0x0FFF wraps to 0xFFFFFFFF and is
// returned unchanged.
inline std::uint32_t normalised(std::uint32_t word, const HeapBounds& heap) {
  const std::uint32_t offset = word - heap.low;
  return offset < heap.high - heap.low ? offset + kOffsetBase : word;
}

template <bool kNormalise>
std::uint32_t lanes_hash(std::span<const std::uint32_t> words, const HeapBounds& heap) {
  std::uint32_t lane[4] = {0x811C9DC5, 0x01000193, 0x9E3779B9, 0x85EBCA6B};
  const auto take = [&](std::uint32_t word) { return kNormalise ? normalised(word, heap) : word; };
  const std::size_t groups = words.size() / 4;
  for (std::size_t g = 0; g < groups; ++g) {
    for (std::size_t k = 0; k < 4; ++k) lane[k] = (lane[k] ^ take(words[4 * g + k])) * kPrime;
  }
  // Words left over after the last full group of four go into lane 0: of six words, words 4 and 5
  // land there.
  for (std::size_t i = groups * 4; i < words.size(); ++i) lane[0] = (lane[0] ^ take(words[i])) * kPrime;
  return lane[0] ^ (lane[1] * 0x030004B9u) ^ (lane[2] * 0x050007DFu) ^ (lane[3] * 0x07000B05u);
}

}  // namespace

std::uint32_t block_hash(std::span<const std::uint32_t> words, const HeapBounds& heap) {
  return heap.applies() ? lanes_hash<true>(words, heap) : lanes_hash<false>(words, heap);
}

std::uint32_t RegionHasher::hash(std::uint32_t start, const std::byte* data, std::uint32_t bytes,
                                 const HeapBounds& heap) {
  const HeapBounds bounds = normalise_ ? heap : HeapBounds{};
  // 64-bit ends keep a mask or block that reaches the top of the 32-bit address space from
  // wrapping to a small address.
  const std::uint64_t end = std::uint64_t{start} + bytes;
  bool copied = false;
  auto* copy = reinterpret_cast<std::byte*>(scratch_.data());
  for (const SessionMask& mask : masks_) {
    const std::uint64_t from = std::max<std::uint64_t>(mask.address, start);
    const std::uint64_t to = std::min<std::uint64_t>(std::uint64_t{mask.address} + mask.bytes, end);
    if (from >= to) continue;
    if (!copied) {
      // `bytes` must not exceed kTraceBlockBytes, the size of scratch_. The copy is made once, at
      // the first mask that overlaps, so later masks add to it.
      std::memcpy(copy, data, bytes);
      copied = true;
    }
    std::memset(copy + (from - start), 0, static_cast<std::size_t>(to - from));
  }
  // One to three bytes after the last whole word are not hashed.
  const std::size_t count = bytes / 4;
  if (copied) return block_hash({scratch_.data(), count}, bounds);
  // Guest memory is read in place when it is word-aligned, as the traced
  // region in the arena always is.
  if (reinterpret_cast<std::uintptr_t>(data) % alignof(std::uint32_t) == 0) {
    return block_hash({reinterpret_cast<const std::uint32_t*>(data), count}, bounds);
  }
  std::memcpy(copy, data, count * 4);
  return block_hash({scratch_.data(), count}, bounds);
}

}  // namespace plankrun::kitdll
