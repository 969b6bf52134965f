// The retail heap's memory moves: ascending loops of one guest access per
// word or byte, so that overlapping ranges come out as the retail loops left
// them.

#include "runtime/bridge/guest_scalar.h"
#include "runtime/heap/heap_kit.h"

namespace plankrun::runtime::heap {

namespace {

// Copies and swaps guest memory with one access per item at rising addresses, which decides what
// overlapping ranges end up holding. The two copy routines share this template for a single word
// or byte, while the swap does its own reads and writes.
template <typename T>
void move_one(flat_memory::RetailMemory& memory, std::uint32_t destination, std::uint32_t source) {
  guest::write_scalar(memory, destination, guest::read_scalar<T>(memory, source));
}

}  // namespace

std::uint32_t HeapKit::copy(std::uint32_t destination, std::uint32_t source, std::int32_t count) {
  if ((destination & 3) != 0) bridge.services.assert_failed(texts::kCopyAlign);
  if ((source & 3) != 0) bridge.services.assert_failed(texts::kCopyAlign);
  // A count of 11 moves two words and then 3 bytes, and the returned source has advanced by 11.
  for (std::int32_t words = count >> 2; words > 0; --words) {
    move_one<std::uint32_t>(bridge.memory, destination, source);
    destination += 4;
    source += 4;
  }
  for (std::int32_t bytes = count & 3; bytes > 0; --bytes) {
    move_one<std::uint8_t>(bridge.memory, destination++, source++);
  }
  return source;
}

std::uint32_t HeapKit::copy_bytes(std::uint32_t destination, std::uint32_t source, std::int32_t count) {
  if (count <= 0) return 0;
  // With destination = source + 1, each read picks up the byte just written, so the first byte
  // spreads over the range.
  for (std::int32_t i = 0; i < count; ++i) move_one<std::uint8_t>(bridge.memory, destination + i, source + i);
  return static_cast<std::uint32_t>(count);
}

void HeapKit::swap(std::uint32_t a, std::uint32_t b, std::uint32_t count) {
  if (count >= 1500000) bridge.services.assert_failed(texts::kSwapCount);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Both bytes are read before either is written, so no value is lost when the ranges overlap or
    // a equals b.
    const auto first = guest::read_scalar<std::uint8_t>(bridge.memory, a + i);
    const auto second = guest::read_scalar<std::uint8_t>(bridge.memory, b + i);
    guest::write_scalar(bridge.memory, a + i, second);
    guest::write_scalar(bridge.memory, b + i, first);
  }
}

}  // namespace plankrun::runtime::heap
