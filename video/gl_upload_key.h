#pragma once
// The texture key of one full upload, hashed at most once for the lamp test
// and the texture-pack lookup of the same texture_update.

#include <cstddef>
#include <cstdint>

#include "shared/hal/pn_hal.h"

namespace plankrun::video::glr {

class UploadKey {
 public:
  // `bytes`: width x height x bytes a texel of the tightly packed upload.
  UploadKey(std::int32_t width, std::int32_t height, std::uint32_t format, const void* pixels, std::size_t bytes)
      : width_(width), height_(height), format_(format), pixels_(pixels), bytes_(bytes) {}

  std::uint64_t get() {
    if (!known_) {
      value_ = pn_hal_texture_key(width_, height_, format_, pixels_, bytes_);
      known_ = true;
    }
    return value_;
  }

 private:
  std::int32_t width_, height_;
  std::uint32_t format_;
  const void* pixels_;
  std::size_t bytes_;
  bool known_ = false;
  std::uint64_t value_ = 0;
};

}  // namespace plankrun::video::glr
