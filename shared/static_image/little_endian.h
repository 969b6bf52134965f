#pragma once
// Bounds-checked little-endian reads from a byte buffer, and the matching
// append. A read that does not lie wholly inside the buffer gives no value;
// offsets are 64-bit so that no sum taken from a file can wrap.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace plankrun::static_image {

using ByteView = std::span<const std::uint8_t>;

// True when `size` bytes from `offset` lie inside `bytes` (no wrap-around).
bool fits(ByteView bytes, std::uint64_t offset, std::uint64_t size);

std::optional<std::uint16_t> read_u16(ByteView bytes, std::uint64_t offset);
std::optional<std::uint32_t> read_u32(ByteView bytes, std::uint64_t offset);

void append_u32(std::vector<std::uint8_t>& out, std::uint32_t value);

}  // namespace plankrun::static_image
