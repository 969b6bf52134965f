#pragma once
// Bounded little-endian reads of a TRICKS.BIN image. A read that leaves the
// image throws TrickDatabaseFault "TRICKS.BIN read at 0x.. leaves the image".

#include <cstdint>
#include <span>
#include <string>

namespace plankrun::runtime {

using TrickImage = std::span<const std::uint8_t>;

namespace trick_reads {

std::uint8_t image_u8(TrickImage image, std::uint64_t offset);
std::uint16_t image_u16(TrickImage image, std::uint64_t offset);

// "0x" and the lower-case hexadecimal digits: 0 gives "0x0".
std::string hex(std::uint64_t value);

}  // namespace trick_reads
}  // namespace plankrun::runtime
