// The PNG writer's bytes and its file replacement, and the expansion of the
// HAL texture formats into RGBA8 with their alpha class.
#include "video/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shared/hal/pn_hal.h"
#include "shared/texture/png.h"
#include "tests/support/temp_dir.h"
#include "video/texture_convert.h"

namespace plankrun::video {
namespace {

using hal::texture::Alpha;
using hal::texture::to_rgba8;

// Joins four bytes with the highest first, the order PNG uses for its numbers. The step through
// uint8_t prevents sign extension where char is signed: 0xAE would otherwise become 0xFFFFFFAE and
// spoil the higher bytes. The caller must make sure that at + 3 lies inside the text.
std::uint32_t be32(const std::string& bytes, std::size_t at) {
  return (std::uint32_t(std::uint8_t(bytes[at])) << 24) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

TEST(StandalonePng, WritesSignatureHeaderOneUnfilteredIdatAndEnd) {
  testing::TempDir dir;
  const std::string path = (dir / "shot.png").string();
  const std::uint8_t rgb[2 * 3 * 3] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  ASSERT_TRUE(standalone_write_png(path.c_str(), 2, 3, 3, rgb));
  const std::string file = testing::read_file(path);
  // The least a file can hold: the signature, the 25-byte header chunk, and 12 bytes of length,
  // name and checksum for each of the other two chunks. The fixed offsets below rely on this.
  ASSERT_GE(file.size(), 8u + 25u + 12u + 12u);
  EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(be32(file, 8), 13u);
  EXPECT_EQ(file.substr(12, 4), "IHDR");
  EXPECT_EQ(be32(file, 16), 2u);
  EXPECT_EQ(be32(file, 20), 3u);
  // Bit depth 8 and colour type 2 (RGB), then 0 for compression, filter method and interlacing.
  // The length is passed because the literal contains zero bytes, at which the string would
  // otherwise end.
  EXPECT_EQ(file.substr(24, 5), std::string("\x08\x02\x00\x00\x00", 5));
  // A chunk's checksum covers its name and data but not its length field: 4 + 13 = 17 bytes from
  // offset 12.
  EXPECT_EQ(be32(file, 29), crc32(0, reinterpret_cast<const Bytef*>(file.data() + 12), 17));
  const std::uint32_t idat = be32(file, 33);
  EXPECT_EQ(file.substr(37, 4), "IDAT");
  // Each row is its filter byte 0 and the row's bytes as given.
  std::vector<std::uint8_t> raw(3 * 7);
  // uncompress() reads the room available from raw_size and writes the unpacked size back, here 3
  // * (1 + 6) = 21.
  uLongf raw_size = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(file.data() + 41), idat), Z_OK);
  ASSERT_EQ(raw_size, 21u);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(raw[row * 7], 0);
    EXPECT_EQ(std::vector<std::uint8_t>(raw.begin() + row * 7 + 1, raw.begin() + row * 7 + 7),
              std::vector<std::uint8_t>(rgb + row * 6, rgb + row * 6 + 6));
  }
  // The end chunk has no data, so its checksum is a constant too.
  EXPECT_EQ(file.substr(file.size() - 12), std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12));
  // RGBA: colour type 6, and the codec reads it back.
  const std::uint8_t rgba[4] = {9, 8, 7, 6};
  ASSERT_TRUE(standalone_write_png(path.c_str(), 1, 1, 4, rgba));
  bowlside2::png::Image image;
  std::string error;
  ASSERT_TRUE(bowlside2::png::read(path, image, error)) << error;
  EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{9, 8, 7, 6}));
}

TEST(StandalonePng, RefusesBadShapesAndAFailedWriteKeepsTheOldFile) {
  testing::TempDir dir;
  const std::string path = (dir / "a.png").string();
  const std::uint8_t pixels[64] = {};
  for (const auto& [w, h, c] : {std::tuple{1, 1, 1}, {1, 1, 2}, {1, 1, 5}, {0, 1, 3}, {1, 0, 4}}) {
    EXPECT_FALSE(standalone_write_png(path.c_str(), w, h, c, pixels));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  ASSERT_TRUE(standalone_write_png(path.c_str(), 1, 1, 3, pixels));
  const std::string old = testing::read_file(path);
  // A temporary that cannot be created (a folder stands in its place).
  std::filesystem::create_directory(path + ".tmp");
  // White differs from the zero pixels already stored, so an unwanted overwrite would show in the
  // comparison.
  const std::uint8_t white[3] = {255, 255, 255};
  EXPECT_FALSE(standalone_write_png(path.c_str(), 1, 1, 3, white));
  EXPECT_EQ(testing::read_file(path), old);
  // The last write to this path needs the temporary's name free again.
  std::filesystem::remove(path + ".tmp");
  // A target that cannot be replaced (a folder): false, and no temporary is left.
  const std::string folder = (dir / "folder.png").string();
  std::filesystem::create_directory(folder);
  // An empty folder could simply be removed to make room; one with contents cannot.
  std::filesystem::create_directory(folder + "/inside");
  EXPECT_FALSE(standalone_write_png(folder.c_str(), 1, 1, 3, white));
  // This time the temporary could be created, so the writer has to remove it after the replacement
  // fails.
  EXPECT_FALSE(std::filesystem::exists(folder + ".tmp"));
  EXPECT_TRUE(standalone_write_png(path.c_str(), 1, 1, 3, white));
  EXPECT_NE(testing::read_file(path), old);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// Lays each word out low byte first, as to_rgba8() reads the 16-bit formats: 0x7C1F becomes 1F 7C.
std::vector<std::uint8_t> words16(std::initializer_list<std::uint16_t> words) {
  std::vector<std::uint8_t> out;
  for (std::uint16_t w : words) out.push_back(std::uint8_t(w)), out.push_back(std::uint8_t(w >> 8));
  return out;
}

TEST(TextureConvert, RefusesOtherFormatsEmptyPicturesAndShortBuffers) {
  const std::vector<std::uint8_t> bytes(16, 0);
  // Starting from smooth shows that a refused call still sets the class, to opaque.
  Alpha alpha = Alpha::smooth;
  for (std::uint32_t format : {0u, 5u, 6u}) {
    EXPECT_TRUE(to_rgba8(2, 2, format, bytes.data(), bytes.size(), alpha).empty());
    EXPECT_EQ(alpha, Alpha::opaque);
  }
  // Four texels need 16 bytes in this format and 8 in RGB565, so 15 and 7 are each one byte short.
  EXPECT_TRUE(to_rgba8(2, 2, PN_TEXTURE_BGRA8888, bytes.data(), 15, alpha).empty());
  EXPECT_TRUE(to_rgba8(2, 2, PN_TEXTURE_RGB565, bytes.data(), 7, alpha).empty());
  EXPECT_TRUE(to_rgba8(0, 2, PN_TEXTURE_RGB565, bytes.data(), 16, alpha).empty());
  EXPECT_TRUE(to_rgba8(-3, -3, PN_TEXTURE_RGB565, bytes.data(), 16, alpha).empty());
  EXPECT_EQ(to_rgba8(2, 2, PN_TEXTURE_RGB565, bytes.data(), 9, alpha).size(), 16u) << "extra bytes are ignored";
}

TEST(TextureConvert, ExpandsEachFormatAndClassifiesItsAlpha) {
  Alpha alpha;
  // Blue comes first in memory, so red and blue change places. The clear texel keeps its colour,
  // and alphas of just 255 and 0 make a cut-out.
  const std::vector<std::uint8_t> bgra = {10, 20, 30, 255, 1, 2, 3, 0};
  EXPECT_EQ(to_rgba8(2, 1, PN_TEXTURE_BGRA8888, bgra.data(), bgra.size(), alpha),
            (std::vector<std::uint8_t>{30, 20, 10, 255, 3, 2, 1, 0}));
  EXPECT_EQ(alpha, Alpha::cutout);
  const std::vector<std::uint8_t> half = {0, 0, 0, 255, 0, 0, 0, 128};
  to_rgba8(2, 1, PN_TEXTURE_BGRA8888, half.data(), half.size(), alpha);
  EXPECT_EQ(alpha, Alpha::smooth);
  const std::vector<std::uint8_t> solid = {0, 0, 0, 255};
  to_rgba8(1, 1, PN_TEXTURE_BGRA8888, solid.data(), solid.size(), alpha);
  EXPECT_EQ(alpha, Alpha::opaque);

  // 0x7C1F has alpha 0, red 31, green 0 and blue 31; the full five-bit value 31 widens to 255.
  auto w1555 = words16({0xFFFF, 0x7C1F});
  EXPECT_EQ(to_rgba8(2, 1, PN_TEXTURE_ARGB1555, w1555.data(), w1555.size(), alpha),
            (std::vector<std::uint8_t>{255, 255, 255, 255, 255, 0, 255, 0}));
  EXPECT_EQ(alpha, Alpha::cutout);
  w1555 = words16({0x8000});
  to_rgba8(1, 1, PN_TEXTURE_ARGB1555, w1555.data(), w1555.size(), alpha);
  EXPECT_EQ(alpha, Alpha::opaque);

  // Each nibble is multiplied by 17, so 1, 2, 3 become 17, 34, 51 and F becomes 255.
  auto w4444 = words16({0xF123, 0x0FFF});
  EXPECT_EQ(to_rgba8(2, 1, PN_TEXTURE_ARGB4444, w4444.data(), w4444.size(), alpha),
            (std::vector<std::uint8_t>{17, 34, 51, 255, 255, 255, 255, 0}));
  EXPECT_EQ(alpha, Alpha::cutout);
  // Alpha 8 becomes 8 * 17 = 136, neither clear nor opaque, hence smooth.
  w4444 = words16({0x8000});
  EXPECT_EQ(to_rgba8(1, 1, PN_TEXTURE_ARGB4444, w4444.data(), w4444.size(), alpha)[3], 136);
  EXPECT_EQ(alpha, Alpha::smooth);

  // 0x0821 holds 1 in each channel. Green has six bits against five for red and blue, so its step
  // is about half as large: 4 against 8. Alpha is filled in as 255.
  const auto w565 = words16({0xFFFF, 0x0821});
  EXPECT_EQ(to_rgba8(2, 1, PN_TEXTURE_RGB565, w565.data(), w565.size(), alpha),
            (std::vector<std::uint8_t>{255, 255, 255, 255, 8, 4, 8, 255}));
  EXPECT_EQ(alpha, Alpha::opaque);
}

}  // namespace
}  // namespace plankrun::video
