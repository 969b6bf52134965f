/*
 * Assembles integers from single bytes, so the result depends on neither host byte order nor
 * alignment. Both reads go through one range check first.
 */
#include "shared/static_image/little_endian.h"

namespace plankrun::static_image {

bool fits(ByteView bytes, std::uint64_t offset, std::uint64_t size) {
  const std::uint64_t length = bytes.size();
  // Subtracting after the first test cannot wrap, while offset + size could. With 10 bytes, offset
  // 8 and size 4, 4 <= 2 fails.
  return offset <= length && size <= length - offset;
}

std::optional<std::uint16_t> read_u16(ByteView bytes, std::uint64_t offset) {
  if (!fits(bytes, offset, 2)) return std::nullopt;
  const std::uint8_t* p = bytes.data() + offset;
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::optional<std::uint32_t> read_u32(ByteView bytes, std::uint64_t offset) {
  if (!fits(bytes, offset, 4)) return std::nullopt;
  const std::uint8_t* p = bytes.data() + offset;
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void append_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace plankrun::static_image
