#pragma once
// One block of static data: bytes that belong at a guest address.

#include <cstdint>

namespace plankrun::static_image {

// A view: it owns nothing, and the buffer it points into (an executable read
// into memory, a rebuilt section, an image file) must outlive its use.
struct Part {
  std::uint32_t address = 0;           // absolute guest address, image base included
  const std::uint8_t* data = nullptr;  // the block's first byte
  std::uint32_t size = 0;              // length in bytes
};

}  // namespace plankrun::static_image
