#pragma once
// The static image file: a 24-byte header ("PNSD", version, image base, time
// stamp, size of image, block count), a table of {guest address, length} per
// block, then every block's bytes in table order. All integers are unsigned
// 32-bit little-endian; there is no padding, alignment or checksum.

#include <cstdint>
#include <string_view>

namespace plankrun::static_image {

inline constexpr std::string_view kMagic = "PNSD";
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::uint64_t kHeaderSize = 24;
inline constexpr std::uint64_t kBlockRecordSize = 8;

}  // namespace plankrun::static_image
