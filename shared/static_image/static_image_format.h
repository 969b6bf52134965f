#pragma once
// The static image file: a 24-byte header ("PNSD", version, image base, time
// stamp, size of image, block count), a table of {guest address, length} per
// block, then every block's bytes in table order. All integers are unsigned
// 32-bit little-endian; there is no padding, alignment or checksum.

#include <array>
#include <cstdint>

namespace plankrun::static_image {

// One array object, so that its first and last byte always belong to the same
// object (a view over a literal may see a separate copy of it at each use).
inline constexpr std::array<char, 4> kMagic = {'P', 'N', 'S', 'D'};
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::uint64_t kHeaderSize = 24;
inline constexpr std::uint64_t kBlockRecordSize = 8;

}  // namespace plankrun::static_image
