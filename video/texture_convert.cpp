/*
 * Expands packed 16-bit or 32-bit pixels into four bytes each and classifies the picture's alpha
 * in the same pass. The arguments are checked before anything is allocated or read, so the pixel
 * loop needs no bounds tests. Each pixel can only raise flags, and the alpha class is worked out
 * from them once the loop has ended.
 */
#include "video/texture_convert.h"

#include <cstring>

#include "shared/hal/pn_hal.h"

namespace plankrun::hal::texture {

namespace {

// Copying the top bits into the low ones stretches 0..31 over the whole 0..255: 31 gives 248 | 7 =
// 255, where the shift alone would stop at 248.
std::uint8_t five(std::uint32_t x) { return static_cast<std::uint8_t>((x << 3) | (x >> 2)); }
std::uint8_t six(std::uint32_t x) { return static_cast<std::uint8_t>((x << 2) | (x >> 4)); }
// 17 is 0x11, so the digit is repeated: 0xA becomes 0xAA.
std::uint8_t four(std::uint32_t x) { return static_cast<std::uint8_t>(x * 17); }

// What a picture's alphas showed so far.
struct AlphaSeen {
  bool zero = false;
  bool between = false;
  // One in-between alpha outranks any number of zeros.
  Alpha result() const { return between ? Alpha::smooth : zero ? Alpha::cutout : Alpha::opaque; }
};

}  // namespace

std::vector<std::uint8_t> to_rgba8(std::int32_t width, std::int32_t height, std::uint32_t format,
                                   const void* pixels, std::size_t bytes, Alpha& alpha) {
  alpha = Alpha::opaque;
  if (format < PN_TEXTURE_BGRA8888 || format > PN_TEXTURE_RGB565 || pixels == nullptr) return {};
  const std::size_t count = static_cast<std::size_t>(width > 0 ? width : 0) * static_cast<std::size_t>(height > 0 ? height : 0);
  const std::size_t pixel_bytes = format == PN_TEXTURE_BGRA8888 ? 4 : 2;
  // Dividing the byte count avoids a product that could overflow. Four 16-bit pixels in 7 bytes
  // give 7 / 2 = 3, which is too few.
  if (count == 0 || bytes / pixel_bytes < count) return {};

  std::vector<std::uint8_t> out(count * 4);
  const auto* in = static_cast<const std::uint8_t*>(pixels);
  AlphaSeen seen;
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* o = &out[i * 4];
    if (format == PN_TEXTURE_BGRA8888) {
      const std::uint8_t* p = in + i * 4;
      o[0] = p[2], o[1] = p[1], o[2] = p[0], o[3] = p[3];
      seen.zero |= p[3] == 0;
      seen.between |= p[3] != 0 && p[3] != 255;
      continue;
    }
    std::uint16_t w;
    // Copied rather than read through a cast pointer, because the input need not be aligned for
    // 16-bit access.
    std::memcpy(&w, in + i * 2, 2);
    if (format == PN_TEXTURE_ARGB1555) {
      o[0] = five((w >> 10) & 31), o[1] = five((w >> 5) & 31), o[2] = five(w & 31);
      o[3] = (w & 0x8000) != 0 ? 255 : 0;
      seen.zero |= (w & 0x8000) == 0;
    } else if (format == PN_TEXTURE_ARGB4444) {
      const std::uint32_t a = w >> 12;
      o[0] = four((w >> 8) & 15), o[1] = four((w >> 4) & 15), o[2] = four(w & 15), o[3] = four(a);
      seen.zero |= a == 0;
      seen.between |= a != 0 && a != 15;
    } else {
      // This format stores no alpha, so neither flag is raised and the class stays opaque.
      o[0] = five(w >> 11), o[1] = six((w >> 5) & 63), o[2] = five(w & 31), o[3] = 255;
    }
  }
  alpha = seen.result();
  return out;
}

}  // namespace plankrun::hal::texture
