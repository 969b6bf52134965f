/*
 * Checks how convert turns the bytes of a 24-bit bitmap into a texture key, RGBA pixels and a
 * transparency flag. The expected keys come from texels worked out by hand and passed through
 * pn_hal_texture_key, so a wrong colour reduction shows up as a different key. The refusal tests
 * damage a good bitmap in one respect at a time and expect false.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/texture/true_colour/true_colour.h"
#include "shared/hal/pn_hal.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/byte_fields.h"

namespace bowlside2::true_colour {
namespace {

using plankrun::testing::bmp_24;
using plankrun::testing::put_u32;
using plankrun::testing::Rgb;
using plankrun::testing::to_bytes;

// Lays the texels out low byte first with no padding between rows, so 0xFC1F goes in as 1F FC and
// a 2 by 2 picture is 8 bytes.
std::uint64_t key_of(int width, int height, const std::vector<std::uint16_t>& texels) {
  std::vector<std::uint8_t> bytes;
  for (std::uint16_t t : texels) {
    bytes.push_back(static_cast<std::uint8_t>(t & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(t >> 8));
  }
  return pn_hal_texture_key(width, height, PN_TEXTURE_ARGB1555, bytes.data(), bytes.size());
}

// Green 1 becomes 0 in five bits, yet {248, 1, 248} must stay opaque with texel 0xFC1F: judging
// the colour key after the reduction would lose that pixel.
TEST(TrueColourBitmap, ColourKeyAndFullColourPixelsTopDown) {
  // Top row: the colour key and a green of 1; bottom row: red 247 and a grey.
  const std::string file = bmp_24(2, 2, std::vector<Rgb>{{248, 0, 248}, {248, 1, 248}, {247, 0, 255}, {200, 201, 202}});
  std::uint64_t key = 0;
  png::Image image;
  bool transparent = false;
  ASSERT_TRUE(convert(to_bytes(file), key, image, transparent));
  EXPECT_TRUE(transparent);
  ASSERT_EQ(image.width, 2);
  ASSERT_EQ(image.height, 2);
  EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 248, 1, 248, 255, 247, 0, 255, 255, 200, 201, 202, 255}));
  // 0x8000 + (R >> 3 << 10) + (G >> 3 << 5) + (B >> 3); the key itself 0.
  EXPECT_EQ(key, key_of(2, 2, {0x0000, 0xFC1F, 0xF81F, 0x8000 + (25 << 10) + (25 << 5) + 25}));
}

TEST(TrueColourBitmap, OpaqueBitmapHasNoTransparency) {
  std::uint64_t key = 0;
  png::Image image;
  // Starts as true so that convert has to write false itself.
  bool transparent = true;
  ASSERT_TRUE(convert(to_bytes(bmp_24(3, 1, Rgb{248, 0, 247})), key, image, transparent));
  EXPECT_FALSE(transparent);
  // Blue 247 >> 3 is 30, just short of the colour key's 31, which gives 0x8000 + 0x7C00 + 0x1E =
  // 0xFC1E.
  EXPECT_EQ(key, key_of(3, 1, {0xFC1E, 0xFC1E, 0xFC1E}));
}

TEST(TrueColourBitmap, LargestSideConverts) {
  std::uint64_t key = 0;
  png::Image image;
  bool transparent = false;
  EXPECT_TRUE(convert(to_bytes(bmp_24(256, 256, Rgb{1, 2, 3})), key, image, transparent));
  EXPECT_EQ(image.width, 256);
}

TEST(TrueColourBitmap, EveryOtherFormIsRefusedWithTheOutputsUntouched) {
  const std::string good = bmp_24(2, 2, Rgb{1, 2, 3});
  // Overwrites four bytes in a copy of the good file. The bits-per-pixel field has only two, so
  // that case also writes zeros into the start of the compression field.
  const auto with = [&](std::size_t offset, std::uint32_t value) {
    std::string file = good;
    put_u32(file, offset, value);
    return file;
  };
  // The good file is 54 header bytes and two rows of 6 bytes padded to 8, so the byte cut from its
  // last row is padding. The wrapping offset plus 16 row bytes comes to 8 in 32 bits, which would
  // seem to lie inside the file.
  const struct {
    const char* what;
    std::string file;
  } cases[] = {
      {"257 wide", bmp_24(257, 1, Rgb{1, 2, 3})},
      {"257 high", bmp_24(1, 257, Rgb{1, 2, 3})},
      {"zero width", with(plankrun::testing::kBmpWidth, 0)},
      {"top-down (negative height)", with(plankrun::testing::kBmpHeight, static_cast<std::uint32_t>(-2))},
      {"32 bits a pixel", with(plankrun::testing::kBmpBitsPerPixel, 32 | (0u << 16))},
      {"run-length compressed", with(plankrun::testing::kBmpCompression, 1)},
      {"short information header", with(plankrun::testing::kBmpInfoSize, 39)},
      {"wrong signature", "BX" + good.substr(2)},
      {"shorter than the headers", good.substr(0, 53)},
      {"last row cut short", good.substr(0, good.size() - 1)},
      {"rows past the end of the file", with(plankrun::testing::kBmpPixelOffset, 55)},
      {"offset that wraps in 32 bits", with(plankrun::testing::kBmpPixelOffset, 0xFFFFFFF8u)},
      {"empty file", ""},
  };
  for (const auto& c : cases) {
    // Values convert would not leave by resetting its outputs, so a write before the refusal is
    // noticed.
    std::uint64_t key = 7;
    png::Image image(1, 1);
    bool transparent = true;
    EXPECT_FALSE(convert(to_bytes(c.file), key, image, transparent)) << c.what;
    EXPECT_EQ(key, 7u) << c.what;
    EXPECT_EQ(image.width, 1) << c.what;
    EXPECT_TRUE(transparent) << c.what;
  }
}

TEST(TrueColourBitmap, EveryTruncationIsRefused) {
  const std::string file = bmp_24(3, 2, Rgb{9, 8, 7});  // rows of 12 bytes, 78 bytes in all
  for (std::size_t size = 0; size < file.size(); ++size) {
    std::uint64_t key = 0;
    png::Image image;
    bool transparent = false;
    EXPECT_FALSE(convert(to_bytes(file.substr(0, size)), key, image, transparent)) << size;
  }
}

}  // namespace
}  // namespace bowlside2::true_colour
