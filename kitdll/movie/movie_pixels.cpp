// Studio-range BT.601 colour conversion of planar 4:2:0 pictures into the
// movie table's pixel formats, through integer tables made once.

#include <algorithm>
#include <array>
#include <cstring>

#include "kitdll/movie/movie_source.h"

namespace plankrun::hal {

namespace {

// One entry per byte value, holding each plane's share of a colour, so a pixel costs only lookups,
// additions and clamps.
struct ConversionTables {
  std::array<std::int32_t, 256> luma{};
  std::array<std::int32_t, 256> red_v{};
  std::array<std::int32_t, 256> blue_u{};
  std::array<std::int32_t, 256> green_u{};
  std::array<std::int32_t, 256> green_v{};
};

ConversionTables make_tables() {
  ConversionTables t;
  for (int v = 0; v < 256; ++v) {
    // Luma of 16 and below is black. The casts drop the fraction: 235 gives 254.99 and is stored
    // as 254.
    t.luma[v] = v > 16 ? static_cast<std::int32_t>((v - 16) * 1.1643835) : 0;
    // Chroma is centred on 128, which adds nothing. Entries are signed: 255 gives 202 and 0 gives
    // -204.
    t.red_v[v] = static_cast<std::int32_t>((v - 128) * 1.5960368);
    t.blue_u[v] = static_cast<std::int32_t>((v - 128) * 2.0172448);
    t.green_u[v] = static_cast<std::int32_t>((v - 128) * 0.3917644224);
    t.green_v[v] = static_cast<std::int32_t>((v - 128) * 0.8129724224);
  }
  return t;
}

const ConversionTables& tables() {
  static const ConversionTables value = make_tables();
  return value;
}

// Sums can leave the byte range: luma 254 plus red 202 is 456 and becomes 255, and negative sums
// become 0.
std::uint32_t channel(std::int32_t value) { return static_cast<std::uint32_t>(std::clamp(value, 0, 255)); }

constexpr std::uint32_t kBgra8888 = 1;
constexpr std::uint32_t kRgb565 = 4;

}  // namespace

bool convert_to_pixels(const VideoFrame& frame, std::uint32_t format, void* pixels, int pitch, int width,
                       int height) {
  // An unsupported format is refused before any pixel is written.
  if (format != kBgra8888 && format != kRgb565) return false;
  const ConversionTables& t = tables();
  // Only the area common to picture and target is written; the rest of a larger target keeps its
  // contents.
  const int rows = std::min(frame.height, height);
  const int columns = std::min(frame.width, width);
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* luma = frame.luma + static_cast<std::ptrdiff_t>(y) * frame.luma_stride;
    // Chroma has half the resolution both ways, so rows 0 and 1 share chroma row 0, as columns 0
    // and 1 share its first sample.
    const std::uint8_t* blue = frame.blue + static_cast<std::ptrdiff_t>(y / 2) * frame.chroma_stride;
    const std::uint8_t* red = frame.red + static_cast<std::ptrdiff_t>(y / 2) * frame.chroma_stride;
    const std::uint8_t* alpha =
        frame.alpha != nullptr ? frame.alpha + static_cast<std::ptrdiff_t>(y) * frame.alpha_stride : nullptr;
    std::uint8_t* row = static_cast<std::uint8_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < columns; ++x) {
      const std::int32_t l = t.luma[luma[x]];
      const std::uint8_t u = blue[x / 2];
      const std::uint8_t v = red[x / 2];
      const std::uint32_t r = channel(l + t.red_v[v]);
      const std::uint32_t g = channel(l - t.green_u[u] - t.green_v[v]);
      const std::uint32_t b = channel(l + t.blue_u[u]);
      if (format == kBgra8888) {
        const std::uint32_t a = alpha != nullptr ? alpha[x] : 255u;
        const std::uint32_t word = (a << 24) | (r << 16) | (g << 8) | b;
        std::memcpy(row + 4 * x, &word, 4);
      } else {
        // Keeps the top 5, 6 and 5 bits: red 255, green 128, blue 0 packs to 0xFC00.
        const std::uint16_t word = static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        std::memcpy(row + 2 * x, &word, 2);
      }
    }
  }
  return true;
}

}  // namespace plankrun::hal
