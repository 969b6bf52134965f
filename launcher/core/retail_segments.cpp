/*
 * Guest addresses are resolved by a linear scan of the added segments, with one range test
 * guarding each index into their bytes. Text is gathered through the single-byte lookup, while a
 * word needs one segment for itself. Segments only view their bytes, so the buffer must outlive
 * the lookups.
 */
#include "launcher/core/retail_segments.h"

namespace bowlside2 {

namespace {

// True when `size` bytes from `address` lie inside the segment.
bool maps(const Segment& segment, std::uint64_t address, std::uint64_t size) {
  // The sums are 64-bit and cannot wrap: 4 bytes at 0xFFFFFFFE end at 0x100000002.
  return segment.start <= address && address + size <= segment.start + std::uint64_t{segment.bytes.size()};
}

}  // namespace

void RetailSegments::add(std::uint32_t start, std::span<const std::uint8_t> bytes) {
  segments_.push_back(Segment{start, bytes});
}

std::optional<std::uint8_t> RetailSegments::byte(std::uint32_t address) const {
  for (const Segment& segment : segments_) {
    if (maps(segment, address, 1)) return segment.bytes[address - segment.start];
  }
  return std::nullopt;
}

std::optional<std::uint32_t> RetailSegments::word(std::uint32_t address) const {
  for (const Segment& segment : segments_) {
    if (!maps(segment, address, 4)) continue;
    const std::uint8_t* at = segment.bytes.data() + (address - segment.start);
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
  }
  return std::nullopt;
}

std::optional<std::string> RetailSegments::text(std::uint32_t address, std::size_t max_length) const {
  std::string out;
  // With `max_length` 3, three characters and a NUL pass; a fourth character ends the loop without
  // a result.
  for (std::uint64_t at = address; out.size() <= max_length; ++at) {
    if (at > 0xFFFFFFFFu) return std::nullopt;
    const auto value = byte(static_cast<std::uint32_t>(at));
    if (!value) return std::nullopt;
    if (*value == 0) return out;
    out += static_cast<char>(*value);
  }
  return std::nullopt;
}

}  // namespace bowlside2
