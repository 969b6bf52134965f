#pragma once
// The PNG codec of the launcher's texture tools and the video library: reads
// the PNGs the texture tools meet (8-bit samples, not interlaced, every colour
// type) into straight RGBA, and writes
// that form back as an 8-bit RGB or RGBA PNG. Built on zlib for deflate and
// CRC-32.
//
// Every operation that can fail returns false and sets `error` to one short
// English text; none throws for bad input, and `error` is left alone on
// success. Running out of memory on a very large image is reported as "not
// enough memory for the image" by the operations that can fail, and as
// std::bad_alloc by `encode`.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bowlside2::png {

// One picture: rows top to bottom, each pixel R, G, B, A (alpha 255 is opaque).
struct Image {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  Image() = default;
  // A zero-filled (transparent black) image of the given size (neither may be
  // negative).
  Image(std::int32_t width, std::int32_t height);
  Image(const Image&) = default;
  Image& operator=(const Image&) = default;
  // Moving leaves the source with an empty buffer and a size of 0 x 0.
  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
};

// Decodes a whole PNG file held in memory into `image`. After a failure the
// image may hold a partly converted picture: treat it as unusable.
bool decode(const std::vector<std::uint8_t>& file, Image& image, std::string& error);

// The PNG file of `image`: colour type 6 (RGBA) when `alpha`, else 2 (RGB,
// alpha dropped). Cannot fail; `image.pixels` must hold width * height * 4
// bytes.
std::vector<std::uint8_t> encode(const Image& image, bool alpha);

// The PNG file of `height` rows of width * channels bytes each (3: RGB,
// 4: RGBA), top row first, every row stored with filter type None. The sizes
// must be positive; throws std::bad_alloc when memory runs out.
std::vector<std::uint8_t> encode_unfiltered(std::int32_t width, std::int32_t height, int channels,
                                            const std::uint8_t* rows);

// Reads and decodes a PNG file ("cannot open" when it cannot be opened).
bool read(const std::filesystem::path& path, Image& image, std::string& error);

// Encodes and writes through "<path>.tmp" and a rename, so that a reader never
// sees half a file.
bool write(const std::filesystem::path& path, const Image& image, bool alpha, std::string& error);

}  // namespace bowlside2::png
