#pragma once
// What the PNG decoder and encoder share: the signature, the colour and
// filter types, the chunk framing and the Paeth predictor.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace bowlside2::png::detail {

inline constexpr std::uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
// Length, type and CRC around a chunk's data.
inline constexpr std::size_t kChunkFraming = 12;

inline constexpr std::uint8_t kGrey = 0, kRgb = 2, kPalette = 3, kGreyAlpha = 4, kRgba = 6;

enum Filter : std::uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };
inline constexpr int kFilterCount = 5;

// How running out of memory on a very large image is reported.
inline constexpr char kNoMemory[] = "not enough memory for the image";

inline bool fail(std::string& error, const char* text) {
  error = text;
  return false;
}

// Appends `value` most significant byte first: every length, size and CRC of
// a written file goes through here.
template <typename Bytes>
void put_be32(Bytes& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 24));
  out.push_back(static_cast<std::uint8_t>(value >> 16));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// The predictor of the Paeth filter: whichever of left, above and above-left
// is nearest to left + above - above-left, ties in that order.
inline std::uint8_t paeth(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  if (pb <= pc) return static_cast<std::uint8_t>(b);
  return static_cast<std::uint8_t>(c);
}

}  // namespace bowlside2::png::detail
