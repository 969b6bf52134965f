#pragma once
// The three header words an image load reads from a bitmap file image: the
// width and height (16-bit words at 18 and 22) and the bit depth (at 28).

#include <cstddef>
#include <cstdint>
#include <optional>

namespace plankrun::runtime::renderkit {

struct BmpHeader {
  std::uint16_t width;
  std::uint16_t height;
  std::uint16_t depth;
};

// The bytes a file image needs for its header words to be read.
inline constexpr std::size_t kBmpHeaderBytes = 30;

// The header words of `size` bytes at `bytes`; nothing when the file image
// is too short to hold them.
std::optional<BmpHeader> read_bmp_header(const std::uint8_t* bytes, std::size_t size);

}  // namespace plankrun::runtime::renderkit
