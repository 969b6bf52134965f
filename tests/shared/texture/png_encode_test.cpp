/*
 * Checks the PNG encoder from three sides: the chunks it writes, the pixels that come back through
 * the decoder, and the filter it picks for each row. It also fixes what moving an Image does to
 * the source. Encoded files are split into chunks and the IDAT is inflated, so the filtered rows
 * can be compared byte by byte. The pictures are either generated with a fixed seed or small
 * enough to work out by hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "shared/texture/png.h"
#include "tests/shared/texture/png_fixtures.h"
#include "tests/support/png_builder.h"

namespace bowlside2::png {
namespace {

using plankrun::testing::png_chunks;
using plankrun::testing::png_ihdr;
using plankrun::testing::to_string;
using plankrun::testing::zlib_deflate;
using plankrun::testing::zlib_inflate;
using test::bytes;
using test::decode_file;
using test::pixels;

// The vector replaces the buffer without a check, so the caller must pass width * height * 4
// bytes.
Image image_of(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> rgba) {
  Image image(width, height);
  image.pixels = std::move(rgba);
  return image;
}

// A picture whose bytes follow no pattern a filter could exploit.
Image noise(std::int32_t width, std::int32_t height) {
  Image image(width, height);
  // A fixed seed gives the same picture on every run.
  std::uint32_t state = 12345;
  for (std::uint8_t& byte : image.pixels) {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so the byte is taken from bits
    // 16 to 23.
    byte = static_cast<std::uint8_t>(state >> 16);
  }
  return image;
}

TEST(PngImage, SizedImagesAreTransparentBlackAndMovesEmptyTheSource) {
  Image sized(3, 2);
  EXPECT_EQ(sized.width, 3);
  EXPECT_EQ(sized.height, 2);
  // 3 * 2 pixels of 4 bytes are 24 bytes.
  EXPECT_EQ(sized.pixels, std::vector<std::uint8_t>(24, 0));

  Image moved(std::move(sized));
  EXPECT_EQ(moved.width, 3);
  EXPECT_EQ(moved.height, 2);
  EXPECT_EQ(moved.pixels.size(), 24u);
  // Reading the source after the move is deliberate: its emptied state is part of what Image
  // promises.
  EXPECT_TRUE(sized.pixels.empty());

  Image assigned(1, 1);
  assigned = std::move(moved);
  EXPECT_EQ(assigned.width, 3);
  EXPECT_EQ(assigned.height, 2);
  EXPECT_EQ(assigned.pixels.size(), 24u);
  EXPECT_TRUE(moved.pixels.empty());
  // The emptied image says so in its size too, so nothing reads past its buffer.
  EXPECT_EQ(moved.width, 0);
  EXPECT_EQ(moved.height, 0);
}

TEST(PngEncode, WritesSignatureIhdrOneIdatAndIend) {
  for (const bool alpha : {true, false}) {
    SCOPED_TRACE(alpha);
    const std::string file = to_string(encode(noise(5, 3), alpha));
    // The length is given so that the whole 8-byte signature is compared.
    EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    EXPECT_EQ(file.substr(file.size() - 12), std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
    const auto chunks = png_chunks(file);
    // The checks below index the chunks, so a wrong count has to end the test here.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[0].data, png_ihdr(5, 3, alpha ? 6 : 2));
    EXPECT_EQ(chunks[1].type, "IDAT");
    // Each row has one filter byte before its pixels: 3 * (5 * 4 + 1) = 63 bytes with alpha, 3 *
    // (5 * 3 + 1) = 48 without.
    EXPECT_EQ(zlib_inflate(chunks[1].data).size(), 3u * (5u * (alpha ? 4u : 3u) + 1u));
    EXPECT_EQ(chunks[2].type, "IEND");
    for (const auto& chunk : chunks) EXPECT_TRUE(chunk.crc_ok) << chunk.type;
  }
}

TEST(PngEncode, DecodesBackToTheSamePixels) {
  const Image image = noise(7, 5);
  const test::Decoded with_alpha = decode_file(to_string(encode(image, true)));
  ASSERT_TRUE(with_alpha.ok) << with_alpha.error;
  EXPECT_EQ(with_alpha.image.width, 7);
  EXPECT_EQ(with_alpha.image.height, 5);
  EXPECT_EQ(with_alpha.image.pixels, image.pixels);

  std::vector<std::uint8_t> opaque = image.pixels;
  // Alpha is every fourth byte, starting at 3. Encoding without alpha drops it, and the decoder
  // fills in 255.
  for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  const test::Decoded without_alpha = decode_file(to_string(encode(image, false)));
  ASSERT_TRUE(without_alpha.ok) << without_alpha.error;
  EXPECT_EQ(without_alpha.image.pixels, opaque);
}

// Each row takes the filter whose bytes, read as signed, sum to the least
// magnitude; the lower filter type wins ties. The IDAT is the whole stream of
// filtered rows deflated at level 6.
struct FilterCase {
  const char* name;
  std::int32_t width;
  std::int32_t height;
  bool alpha;
  // Four bytes a pixel even where alpha is false; the encoder leaves the fourth out.
  std::vector<std::uint8_t> rgba;
  // The expected rows after filtering, each led by its filter type.
  std::string rows;
};

TEST(PngEncode, ChoosesEachRowsFilterAndDeflatesTheRows) {
  const std::string zero_row = std::string(1, '\0') + std::string(12, '\0');
  // Bytes above 127 count as negative: 0xF0 weighs 16, so None scores 16 + 16 = 32 while Sub
  // stores 0xE0 and scores 16 + 32 = 48. In the Average case 0x20 is exactly half of 0x40, which
  // leaves 64 against 96 for the other filters. In the second gradient row None scores 70, Sub, Up
  // and Average 40 each, and Paeth 20 + 10 = 30.
  const FilterCase cases[] = {
      {"all zero: every filter scores 0, None wins", 3, 3, true, std::vector<std::uint8_t>(36, 0),
       zero_row + zero_row + zero_row},
      {"one colour: Sub on the first row (ties Paeth), Up below (ties Paeth)", 3, 2, true,
       pixels({10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255, 10, 20, 30, 255}),
       bytes({1, 10, 20, 30, 255, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"0xF0 weighs 16, so None beats Sub", 2, 1, false, pixels({0x10, 0, 0, 0, 0xF0, 0, 0, 0}),
       bytes({0, 0x10, 0, 0, 0xF0, 0, 0})},
      {"Average alone is best", 2, 1, false, pixels({0x40, 0, 0, 0, 0x20, 0, 0, 0}),
       bytes({3, 0x40, 0, 0, 0, 0, 0})},
      {"a gradient: Sub above, Paeth below", 2, 2, false,
       pixels({10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40, 0, 0, 0}),
       bytes({1, 10, 0, 0, 10, 0, 0, 4, 20, 0, 0, 10, 0, 0})},
      {"zero width: rows of the filter byte alone", 0, 3, true, {}, bytes({0, 0, 0})},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto chunks = png_chunks(to_string(encode(image_of(c.width, c.height, c.rgba), c.alpha)));
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].data, png_ihdr(static_cast<std::uint32_t>(c.width), static_cast<std::uint32_t>(c.height),
                                       c.alpha ? 6 : 2));
    // Comparing the inflated rows first tells a wrong filter choice from a mere difference in
    // compression.
    EXPECT_EQ(zlib_inflate(chunks[1].data), c.rows);
    EXPECT_EQ(chunks[1].data, zlib_deflate(c.rows));
  }
}

}  // namespace
}  // namespace bowlside2::png
