#pragma once
// Builds bitmap files: the 14-byte file header, a 40-byte information header,
// a colour table for palettised depths and bottom-up rows padded to four
// bytes. Fields can then be bent with put_u32 (byte_fields.h).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace plankrun::testing {

using Rgb = std::array<std::uint8_t, 3>;

// Offsets of the header fields a test may change.
inline constexpr std::size_t kBmpPixelOffset = 10;
inline constexpr std::size_t kBmpInfoSize = 14;
inline constexpr std::size_t kBmpWidth = 18;
inline constexpr std::size_t kBmpHeight = 22;
inline constexpr std::size_t kBmpBitsPerPixel = 28;  // a u16 followed by the compression's u32 at 30
inline constexpr std::size_t kBmpCompression = 30;

// A 24-bit bitmap of `width` x `height`; `pixels` gives R, G, B for each pixel,
// rows top to bottom (stored bottom-up as the format wants).
std::string bmp_24(int width, int height, const std::vector<Rgb>& pixels);

// The same with every pixel `colour`.
std::string bmp_24(int width, int height, Rgb colour);

// An 8-bit palettised bitmap: `colours` as R, G, B (the colours-used word is
// `colours_used`), `indices` one byte per pixel, rows top to bottom.
std::string bmp_8(int width, int height, const std::vector<Rgb>& colours, std::uint32_t colours_used,
                  const std::vector<std::uint8_t>& indices);

// A 4-bit palettised bitmap: up to 16 `colours`, `indices` one per pixel
// (low nibble), rows top to bottom, two pixels a byte, high nibble first.
std::string bmp_4(int width, int height, const std::vector<Rgb>& colours, const std::vector<std::uint8_t>& indices);

}  // namespace plankrun::testing
