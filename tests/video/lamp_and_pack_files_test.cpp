// The lamp-texture list, lamp colours, texture-pack names, folders, key
// table and PNG headers, and the cut-out class of game uploads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <unistd.h>
#include <string>
#include <vector>

#include "shared/hal/pn_hal.h"
#include "shared/texture/png.h"
#include "video/atmosphere_start.h"
#include "video/lit_texture_list.h"
#include "video/texture_pack_files.h"

namespace plankrun::video {
namespace {

// A key that is_lamp() accepts with an empty list, so the tests can show a list entry overruling
// the built-in answer.
constexpr std::uint64_t kBuiltIn = 0x16210b89d4536f52ull;

TEST(LampTextureList, ReadsSignedKeysOfSixteenDigitsOneALine) {
  // Each case pairs a list text with the entries it must give; a plus sets `lit` to true, a minus
  // to false. Digits may be in either case, blanks before the sign are skipped, and the last line
  // needs no line break. A malformed line drops out by itself: in the sixth case the line starting
  // with x is lost, but the one after it counts.
  const struct {
    const char* text;
    std::vector<lamps::Override> expected;
  } cases[] = {
      {"+00000000000000AB\n", {{0xAB, true}}},
      {"\t \r\n  -16210B89D4536F52\r\n", {{kBuiltIn, false}}},
      {"+0123456789abcdef", {{0x0123456789abcdefull, true}}},
      {"+0123456789abcde\n", {}},                       // 15 digits
      {"+0123456789abcdef0\n", {}},                     // 17 digits
      {"x+0123456789abcdef\n-00000000000000ff # lamp", {{0xff, false}}},  // text after the digits is ignored
      {"+00000000000000g1\n", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const std::vector<lamps::Override> got = lamps::parse_list(c.text);
    // The loop indexes both vectors, so a difference in size has to end the test here.
    ASSERT_EQ(got.size(), c.expected.size()) << c.text;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].key, c.expected[i].key) << c.text;
      EXPECT_EQ(got[i].lit, c.expected[i].lit) << c.text;
    }
  }
}

TEST(LampTextureList, KeepsAtMost512PairsAndTheLastPairOfAKeyDecides) {
  std::string text;
  // 100 + i runs from 100 to 699 and so has three digits throughout; with 13 zeros before it, each
  // line has a valid key of 16 digits, and no two keys are equal.
  for (int i = 0; i < 600; ++i) text += "+" + std::string(13, '0') + std::to_string(100 + i) + "\n";
  EXPECT_EQ(lamps::parse_list(text).size(), 512u);

  // Without an entry for the key the built-in set decides. A minus entry takes a built-in key out,
  // and a plus entry adds one that is not built in, such as 0x1234.
  EXPECT_TRUE(lamps::is_lamp(kBuiltIn, {}));
  EXPECT_FALSE(lamps::is_lamp(kBuiltIn, lamps::parse_list("-16210b89d4536f52\n")));
  EXPECT_TRUE(lamps::is_lamp(kBuiltIn, lamps::parse_list("-16210b89d4536f52\n+16210b89d4536f52\n")));
  EXPECT_FALSE(lamps::is_lamp(0x1234, {}));
  EXPECT_TRUE(lamps::is_lamp(0x1234, lamps::parse_list("+0000000000001234")));
  EXPECT_TRUE(lamps::built_in(0xfe9e7640ccd32ccfull));
}

TEST(LampTextureList, LampColourIsTheMeanOfTheBrightTexels) {
  // Format 1: two bright texels (one yellow, one white), one dark, one bright but mostly clear.
  const std::uint32_t texels[4] = {0xFFFFFF00u, 0xFFFFFFFFu, 0xFF202020u, 0x40FFFFFFu};
  // Yellow (1, 1, 0) and white (1, 1, 1) are averaged, so blue is (0 + 1) / 2 = 0.5. Counting the
  // mostly clear white texel too would raise blue to 2/3, and counting the dark one would pull red
  // and green below 1.
  const auto colour = lamps::lamp_colour(PN_TEXTURE_BGRA8888, texels, 2, 2);
  EXPECT_FLOAT_EQ(colour[0], 1.0f);
  EXPECT_FLOAT_EQ(colour[1], 1.0f);
  EXPECT_FLOAT_EQ(colour[2], 0.5f);
  // Format 2: the alpha bit decides; nothing bright gives the warm default.
  const std::uint16_t clear_white[1] = {0x7FFF};
  const auto fallback = lamps::lamp_colour(PN_TEXTURE_ARGB1555, clear_white, 1, 1);
  EXPECT_FLOAT_EQ(fallback[0], 1.0f);
  EXPECT_FLOAT_EQ(fallback[1], 0.8f);
  EXPECT_FLOAT_EQ(fallback[2], 0.5f);
  const std::uint16_t green565[1] = {0x07E0};  // luminance 0.587 is not bright
  // If the texel counted, green would be 1.0; 0.8 is the green of the default colour.
  EXPECT_FLOAT_EQ(lamps::lamp_colour(PN_TEXTURE_RGB565, green565, 1, 1)[1], 0.8f);
  const std::uint16_t white4444[1] = {0x8FFF};  // alpha 8/15 is at least half
  // Blue tells the outcomes apart: 1.0 from the white texel, 0.5 from the default.
  EXPECT_FLOAT_EQ(lamps::lamp_colour(PN_TEXTURE_ARGB4444, white4444, 1, 1)[2], 1.0f);
}

TEST(TexturePackFiles, OnlySixteenLowerCaseDigitsAndPngNameAPicture) {
  // Each name after the first breaks one rule: capital digits, a capital extension, 15 or 17
  // digits, a second extension, a folder in front, or a g among the digits.
  const struct {
    const char* name;
    bool listed;
  } cases[] = {{"0123456789abcdef.png", true},  {"0123456789ABCDEF.png", false}, {"0123456789abcdef.PNG", false},
               {"0123456789abcde.png", false},  {"0123456789abcdef0.png", false}, {"0123456789abcdef.png.bak", false},
               {"sub/0123456789abcdef.png", false}, {"0123456789abcdeg.png", false}};
  for (const auto& c : cases) EXPECT_EQ(pack::key_of_name(c.name).has_value(), c.listed) << c.name;
  EXPECT_EQ(*pack::key_of_name("00000000000000ff.png"), 0xFFu);
}

TEST(TexturePackFiles, FoldersComeByPositionAndTheFirstFolderOfAKeyWins) {
  // An empty part keeps its position, so the parts a, b, nothing, /d/ and e are numbers 0 to 4. An
  // empty part and a position past the end both give no value.
  const std::string text = "a|b||/d/|e";
  EXPECT_EQ(*pack::folder(text, 0), "a");
  EXPECT_EQ(*pack::folder(text, 1), "b");
  EXPECT_FALSE(pack::folder(text, 2).has_value());
  EXPECT_EQ(*pack::folder(text, 3), "/d/");
  EXPECT_EQ(*pack::folder(text, 4), "e");
  EXPECT_FALSE(pack::folder(text, 5).has_value());
  EXPECT_FALSE(pack::folder("", 0).has_value());

  // Each pair is a key and its folder position. The lowest position wins, not the earliest entry:
  // key 9 is listed with folder 2 before folder 0 and must keep 0.
  std::vector<pack::PackKey> keys = {{9, 2}, {5, 1}, {9, 0}, {5, 3}, {1, 2}};
  pack::keep_first_of_each_key(keys);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(pack::find(keys, 9)->folder, 0u);
  EXPECT_EQ(pack::find(keys, 5)->folder, 1u);
  EXPECT_EQ(pack::find(keys, 1)->folder, 2u);
  EXPECT_EQ(pack::find(keys, 4), nullptr);

  // The key is padded to 16 lower-case digits, the form key_of_name() accepts. A slash is put
  // between unless the folder already ends in a slash or backslash.
  EXPECT_EQ(pack::picture_path("/p", 0xAB), "/p/00000000000000ab.png");
  EXPECT_EQ(pack::picture_path("/p/", 1), "/p/0000000000000001.png");
  EXPECT_EQ(pack::picture_path("C:\\p\\", 1), "C:\\p\\0000000000000001.png");
}

TEST(TexturePackFiles, APicturesSizeComesFromItsHeaderAndBadHeadersAreRefused) {
  // A width of 300 is 0x012C and needs two bytes, so reading the lowest byte alone would give 44.
  // The unequal sides would also reveal a swap of width and height.
  const std::vector<std::uint8_t> file = bowlside2::png::encode(bowlside2::png::Image(300, 7), true);
  int w = 0, h = 0;
  std::string error;
  ASSERT_TRUE(pack::header_size(file.data(), file.size(), &w, &h, error)) << error;
  EXPECT_EQ(w, 300);
  EXPECT_EQ(h, 7);

  // `keep` is how many leading bytes remain before the flip. The signature (8 bytes) and the
  // header chunk (4 + 4 + 13 + 4 = 25) take 33 bytes, so 32 is one short. Byte 1 lies in the
  // signature, and byte 12 is the first letter of the chunk name IHDR, which the flip turns into a
  // small i.
  const struct {
    std::size_t keep;
    std::size_t flip;  // byte to change, or 0
    const char* error;
  } bad[] = {{0, 0, "not a PNG file"},          {5, 0, "not a PNG file"},
             {32, 0, "the PNG header is cut short"}, {file.size(), 1, "not a PNG file"},
             {file.size(), 12, "the PNG file does not start with its header"}};
  for (const auto& b : bad) {
    std::vector<std::uint8_t> broken(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(b.keep));
    if (b.flip != 0) broken[b.flip] ^= 0x20;
    error.clear();
    EXPECT_FALSE(pack::header_size(broken.data(), broken.size(), &w, &h, error));
    EXPECT_EQ(error, b.error) << b.keep << " " << b.flip;
  }
  // Bytes 16 to 19 hold the width, which becomes 0 here.
  std::vector<std::uint8_t> zero_wide = file;
  for (int i = 16; i < 20; ++i) zero_wide[static_cast<std::size_t>(i)] = 0;
  EXPECT_FALSE(pack::header_size(zero_wide.data(), zero_wide.size(), &w, &h, error));
  EXPECT_FALSE(pack::file_header_size("/nonexistent/0000000000000000.png", &w, &h, error));
  EXPECT_EQ(error, "cannot open");
}

TEST(TexturePackFiles, AnUploadIsACutOutOnlyWithBothClearAndOpaqueTexelsAndNothingBetween) {
  const std::uint32_t mixed[2] = {0x00000000u, 0xFF123456u};
  const std::uint32_t all_opaque[2] = {0xFF000000u, 0xFF123456u};
  const std::uint32_t half[2] = {0x00000000u, 0x80123456u};
  // The top bits hold the alpha: one bit here, four in the nibble arrays, where 0 is clear, F is
  // opaque and 7 lies between.
  const std::uint16_t bits[2] = {0x0000, 0x8000};
  const std::uint16_t nibbles[2] = {0x0FFF, 0xF000};
  const std::uint16_t nibble_between[2] = {0x0FFF, 0x7000};
  const std::uint16_t rgb[2] = {0, 0xFFFF};
  // The result is 1 for a cut-out and 2 for the other uploads here. RGB565 has no alpha and gives
  // 2, and so does a width of 0, even with texels that gave 1 before.
  EXPECT_EQ(pack::original_cutout(PN_TEXTURE_BGRA8888, mixed, 2, 1), 1);
  EXPECT_EQ(pack::original_cutout(PN_TEXTURE_BGRA8888, all_opaque, 2, 1), 2);
  EXPECT_EQ(pack::original_cutout(PN_TEXTURE_BGRA8888, half, 2, 1), 2);
  EXPECT_EQ(pack::original_cutout(PN_TEXTURE_ARGB1555, bits, 2, 1), 1);
  EXPECT_EQ(pack::original_cutout(PN_TEXTURE_ARGB4444, nibbles, 2, 1), 1);
  EXPECT_EQ(pack::original_cutout(PN_TEXTURE_ARGB4444, nibble_between, 2, 1), 2);
  EXPECT_EQ(pack::original_cutout(PN_TEXTURE_RGB565, rgb, 2, 1), 2);
  EXPECT_EQ(pack::original_cutout(PN_TEXTURE_BGRA8888, mixed, 0, 1), 2);
}

}  // namespace
}  // namespace plankrun::video

namespace plankrun::video {
namespace {

TEST(LampTextureList, TheListFileIsReadWholeUpToAMegabyte) {
  // The process id keeps test runs that share the temporary folder from using the same file.
  const std::string path = ::testing::TempDir() + "lamp_list_" + std::to_string(::getpid()) + ".txt";
  const auto write = [&](const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  write("+16210b89d4536f52\n");
  EXPECT_EQ(read_lamp_texture_list(path), "+16210b89d4536f52\n");
  // The file has 3 * 1,048,576 = 3,145,728 bytes, so the size below shows that a long list is cut
  // off rather than refused.
  write(std::string(3u << 20, 'x'));
  EXPECT_EQ(read_lamp_texture_list(path).size(), 1048576u) << "reading stops once more than 1,048,575 bytes are in";
  // With the file gone, the next read must report on stderr and return an empty text, the same
  // result an empty list would give.
  std::remove(path.c_str());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(read_lamp_texture_list(path), "");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
  EXPECT_EQ(read_lamp_texture_list(std::string(1024, 'a')), "") << "a name of 1024 characters is refused";
}

}  // namespace
}  // namespace plankrun::video
