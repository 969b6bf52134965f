// Reading one 24-bit bitmap into its full-colour picture and its texture key.

#include "launcher/texture/true_colour/true_colour.h"
#include "shared/hal/pn_hal.h"

namespace bowlside2::true_colour {

namespace {

// A 14-byte file header and a 40-byte info header. Checking for this length first keeps every
// fixed offset read in convert() inside the file.
constexpr std::size_t kHeaderSize = 54;
constexpr std::int32_t kMaxSide = 256;

// Bitmap fields are little-endian. Each byte is widened before its shift, so a top byte of 128 or
// more does not reach a sign bit.
std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t u16_at(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The magenta colour key: red and blue at least 248, green exactly 0.
bool is_colour_key(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return r >= 248 && b >= 248 && g == 0; }

// Keeps the top five bits of each channel and sets the alpha bit: 255, 128, 0 gives 0x8000 +
// 0x7C00 + 0x0200 = 0xFE00. Opaque black is 0x8000, so it stays distinct from the colour key's 0.
std::uint16_t argb1555(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint16_t>(0x8000 + ((r >> 3) << 10) + ((g >> 3) << 5) + (b >> 3));
}

}  // namespace

bool convert(const std::vector<std::uint8_t>& bytes, std::uint64_t& key, png::Image& image, bool& has_transparency) {
  if (bytes.size() < kHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const std::uint64_t rows_at = u32_at(bytes, 10);
  const std::int32_t width = static_cast<std::int32_t>(u32_at(bytes, 18));
  // A top-down bitmap stores a negative height, which the range check below refuses.
  const std::int32_t height = static_cast<std::int32_t>(u32_at(bytes, 22));
  if (u32_at(bytes, 14) < 40 || width < 1 || width > kMaxSide || height < 1 || height > kMaxSide ||
      u16_at(bytes, 28) != 24 || u32_at(bytes, 30) != 0)
    return false;
  // Stored rows are padded to a multiple of four bytes: width 5 has 15 bytes of pixels and a
  // stride of 16. The 64-bit sums here cannot wrap, even with the largest row offset.
  const std::uint64_t stride = (3 * static_cast<std::uint64_t>(width) + 3) & ~std::uint64_t{3};
  if (rows_at + stride * static_cast<std::uint64_t>(height) > bytes.size()) return false;

  image = png::Image(width, height);
  has_transparency = false;
  std::vector<std::uint8_t> texels(2 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::int32_t stored = 0; stored < height; ++stored) {
    // The file's first row is the picture's bottom one: with height 4, stored row 0 goes to row 3.
    const std::size_t row = static_cast<std::size_t>(height - 1 - stored);
    const std::uint8_t* in = bytes.data() + rows_at + stride * static_cast<std::uint64_t>(stored);
    for (std::int32_t x = 0; x < width; ++x, in += 3) {
      // The file holds each pixel as blue, green, red.
      const std::uint8_t b = in[0], g = in[1], r = in[2];
      const std::size_t at = row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
      std::uint16_t value = 0;
      if (is_colour_key(r, g, b)) {
        has_transparency = true;  // the picture stays 0, 0, 0, 0 here
      } else {
        std::uint8_t* out = image.pixels.data() + 4 * at;
        out[0] = r;
        out[1] = g;
        out[2] = b;
        out[3] = 255;
        value = argb1555(r, g, b);
      }
      // Texels are laid out low byte first whatever the host's order, as the key is taken over
      // these bytes.
      texels[2 * at] = static_cast<std::uint8_t>(value & 0xFF);
      texels[2 * at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
  }
  // The key sees only the reduced texels, so bitmaps that differ just in the dropped low bits hand
  // over the same data.
  key = pn_hal_texture_key(width, height, PN_TEXTURE_ARGB1555, texels.data(), texels.size());
  return true;
}

}  // namespace bowlside2::true_colour
