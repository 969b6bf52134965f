// The shell's 8-bit bitmaps through their natives at their retail addresses:
// the palette's 15-bit colours and key index, the top-down padded rows, the
// 16-bit uploads (tall and not), the semi-transparent palette row, the file
// load's scripted fill, and the refusals of other depths, oversized
// palettes, short files and failed allocations.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/shell/shell_arena.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

// Lays BMP files built in the test into guest memory, runs the bitmap routines on them, and checks
// the converted pixels, the rectangles and colours sent to the upload service, and which buffers
// are released. A load turns the palette into 16-bit colours, uploads it as one row and leaves
// 8-bit pixels in a new buffer; the two uploads expand the pixels to colours themselves and
// release both image and buffer. The file tests go through the same decode, but first fill the
// image from scripted words, so their answers must be queued in the order the routine asks for
// them.
constexpr std::uint32_t kLoad = 0x4AFD40, kLoadFile = 0x4AFFE0, kUpload = 0x4B0320, kUploadTall = 0x4B0060;
constexpr std::uint32_t kSemi = 0x4B0580;
constexpr std::uint32_t kImage = 0x20010000, kBuffer = 0x20020000, kName = 0x20030000;
constexpr std::uint32_t kOuts = 0x20040000;  // pixels, width, height, palette id
constexpr std::uint32_t kNot8BitLoad = 0x537B40, kNot8BitUpload = 0x537B6C;
constexpr std::uint32_t kNoFile = 0x52D9A8, kNoBuffer = 0x52D958;

using Bytes = std::vector<int>;
using Colours = std::vector<std::uint16_t>;

TEST(ShellBitmapRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({{0x4AFD40, "Load8BitBMP2", 0, 5},
                      {0x4AFFE0, "Load8BitBMP2_File", 0, 5},
                      {0x4B0320, "Bmp8_Upload", 0, 1},
                      {0x4B0060, "Bmp8_UploadTall", 0, 1},
                      {0x4B0580, "Clut_SetSemiTransparent", 0, 2}});
}

// Ten colours: the key colour at 5 and 9, white at 1, near-black at 2 and
// pure blue 8 at 3.
const std::vector<Rgb> kColours = {{10, 20, 30}, {255, 255, 255}, {7, 7, 7}, {0, 0, 8}, {0, 0, 0},
                                   {255, 0, 255}, {1, 2, 3}, {8, 8, 8}, {64, 0, 64}, {128, 0, 200}};

class ShellBitmaps : public ShellArena {
 protected:
  // The palette row is the first row plus the answer of engine_0048a590: 480 + 3 gives 483. In
  // live mode alloc answers kBuffer to every request, so a test can look for the pixels there.
  ShellBitmaps() {
    put_u32(0x56B6FC, 0x140);  // palette x
    put_u32(0x56B2EC, 480);    // first palette row
    a.host.answers["engine_0048a590"] = 3;
    a.host.answers["alloc"] = kBuffer;
  }
  void lay(const std::string& file) { a.memory.write(kImage, std::vector<std::uint8_t>(file.begin(), file.end())); }
  std::uint32_t load(std::uint32_t image = kImage) { return call(kLoad, image, kOuts, kOuts + 4, kOuts + 8, kOuts + 12); }
  Bytes bytes_at(std::uint32_t address, std::size_t count) const {
    Bytes out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<int>(u8(address + static_cast<std::uint32_t>(i))));
    return out;
  }
  Colours colours_at(std::uint32_t address, std::size_t count) const {
    Colours out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(a.get<std::uint16_t>(address + 2 * static_cast<std::uint32_t>(i)));
    return out;
  }
  // Reads colours stored low byte first. The casts to unsigned keep a byte such as 0xFF from
  // spreading its sign over the other half.
  static Colours colours_of(const std::string& text, std::size_t from, std::size_t count) {
    Colours out;
    for (std::size_t i = 0; i < count; ++i) {
      out.push_back(static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[from + 2 * i]) |
                                               static_cast<std::uint8_t>(text[from + 2 * i + 1]) << 8));
    }
    return out;
  }
};

TEST_F(ShellBitmaps, ALoadConvertsThePaletteAndLaysTheRowsTopDown) {
  lay(bmp_8(3, 2, kColours, 10, {0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(load(), 1u);
  EXPECT_EQ(u32(kOuts), kBuffer);
  EXPECT_EQ(u32(kOuts + 4), 4u) << "a 3-pixel row is padded to 4";
  EXPECT_EQ(u32(kOuts + 8), 2u);
  // The palette id packs the row above six bits of x in units of 16: row 483, and 0x140 / 16 =
  // 0x14.
  EXPECT_EQ(a.get<std::uint16_t>(kOuts + 12), (483u << 6) | 0x14u);
  EXPECT_EQ(bytes_at(kBuffer, 8), (Bytes{0, 1, 2, 9, 3, 4, 5, 9})) << "padding holds the last key index";
  EXPECT_EQ(args_of("alloc"), (std::vector<Words>{{8, 1, 1, 0}}));
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{kImage}}));

  const std::vector<SeenCall>& seen = a.host.seen;
  const auto upload = std::find_if(seen.begin(), seen.end(), [](const SeenCall& c) { return c.name == "engine_004e8770"; });
  ASSERT_NE(upload, seen.end());
  EXPECT_EQ(upload->args, (Words{0x7FF00400, 0x7FF00400}));
  // An 8-byte rectangle followed by 256 two-byte colours, 8 + 512.
  ASSERT_EQ(upload->text.size(), 520u);
  // The rectangle is four 16-bit values, low byte first: x 0x140, y 0x1E3 (483), width 256, height
  // 1.
  EXPECT_EQ(upload->text.substr(0, 8), std::string("\x40\x01\xE3\x01\x00\x01\x01\x00", 8));
  const std::uint16_t first = (30 >> 3) << 10 | (20 >> 3) << 5 | (10 >> 3);
  // Each channel keeps its top five bits, blue highest. A colour that would come out as 0 becomes
  // 0x8000, so that black and (7, 7, 7) stay apart from the key's 0. (128, 0, 200) counts as key
  // too, while (64, 0, 64) does not and gives 0x2008. Entry 10 lies past the ten colours used and
  // is 0.
  EXPECT_EQ(colours_of(upload->text, 8, 11),
            (Colours{first, 0x7FFF, 0x8000, 0x0400, 0x8000, 0, 0x8000, 0x0421, 0x2008, 0, 0}));
  EXPECT_EQ(std::next(upload)->name, "engine_004e8740");
}

TEST_F(ShellBitmaps, ColoursUsedSetWhereThePixelsStart) {
  // A count of 0 in a BMP header stands for the full 256 colours, so the pixels start at 54 + 1024
  // there and at 54 + 64 for 16. A wrong start would not find the four 7s.
  for (const std::uint32_t used : {0u, 16u}) {
    a.host.seen.clear();
    std::vector<Rgb> colours(used == 0 ? 256 : used, Rgb{50, 50, 50});
    colours[used == 0 ? 200 : 12] = {255, 0, 128};
    lay(bmp_8(4, 1, colours, used, {7, 7, 7, 7}));
    EXPECT_EQ(load(), 1u);
    EXPECT_EQ(bytes_at(kBuffer, 4), (Bytes{7, 7, 7, 7})) << used;
    // Call 0 asks for the palette row; call 1 is the palette upload.
    const std::string text = a.host.seen.at(1).text;
    EXPECT_EQ(colours_of(text, 8, 256)[used == 0 ? 200 : 12], 0) << used;
    // 50 >> 3 is 6 in all three channels, which packs to 0x18C6. With 16 colours, entry 16 is the
    // first unused one and must be 0.
    EXPECT_EQ(colours_of(text, 8, 256)[used == 0 ? 255 : 16], used == 0 ? 0x18C6 : 0) << used;
  }
}

TEST_F(ShellBitmaps, OtherDepthsAndOversizedPalettesAreRefused) {
  std::string wide = bmp_8(2, 2, kColours, 10, {1, 1, 1, 1});
  // The colours-used field of the header, low byte first. The depth stays 8, so this file is
  // refused for its palette size alone.
  wide[46] = 0x2C;  // 300 colours
  wide[47] = 0x01;
  for (const std::string& file : {bmp_24(2, 2, Rgb{1, 2, 3}), wide}) {
    forget_calls();
    // A stale value, so that the 0 below proves the refusal clears the pixels address.
    put_u32(kOuts, 0xDEAD);
    lay(file);
    EXPECT_EQ(load(), 0u);
    EXPECT_EQ(u32(kOuts), 0u);
    EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{kNot8BitLoad}}));
    EXPECT_TRUE(args_of("mem_delete").empty()) << "the image stays allocated";
    EXPECT_TRUE(args_of("alloc").empty());
    call(kUpload, kImage);
    // The load's line is already in the log, so only the last entry belongs to the upload.
    EXPECT_EQ(args_of("printf_log").back(), (Words{kNot8BitUpload}));
    EXPECT_TRUE(args_of("alloc").empty());
  }
}

TEST_F(ShellBitmaps, AFailedAllocationWritesNothing) {
  a.host.answers["alloc"] = 0;
  lay(bmp_8(3, 2, kColours, 10, {0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(load(), 0u);
  EXPECT_EQ(u32(kOuts), 0u);
  EXPECT_TRUE(args_of("mem_delete").empty());
  forget_calls();
  // Both routines must stop at the failed request: no transfer follows, and the upload does not
  // release the image.
  call(kUpload, kImage);
  call(kSemi, 0, 480);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"alloc", "alloc"}));
}

TEST_F(ShellBitmaps, AnUploadExpandsEveryIndexToItsColour) {
  std::vector<Rgb> colours(256);
  // Green is 8 in every entry, so none becomes the key. Red is the index itself, so index 200
  // gives 2 << 10 | 1 << 5 | 25 = 0x0839.
  for (int i = 0; i < 256; ++i) colours[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), 8, 16};
  lay(bmp_8(3, 2, colours, 0, {128, 200, 255, 0, 9, 130}));
  call(kUpload, kImage);
  const auto colour = [](int i) { return static_cast<std::uint16_t>(2 << 10 | 1 << 5 | (i >> 3)); };
  // Top row, its pad (index 0 in a palette without a key), then the bottom row.
  EXPECT_EQ(colours_at(kBuffer, 8), (Colours{colour(128), colour(200), colour(255), colour(0), colour(0), colour(9),
                                              colour(130), colour(0)}));
  // Rows padded to 4 pixels, 2 rows, 2 bytes a pixel.
  EXPECT_EQ(args_of("alloc"), (std::vector<Words>{{16, 1, 1, 0}}));
  // The image is released before the upload, the pixel buffer only after the upload and the
  // engine_004e8740 call behind it.
  EXPECT_EQ(call_names(), (std::vector<std::string>{"alloc", "mem_delete", "engine_004e8770", "engine_004e8740",
                                                    "mem_delete"}));
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{kImage}, {kBuffer}}));
  EXPECT_EQ(args_of("engine_004e8770").at(0), (Words{0x7FF00400, kBuffer}));
  EXPECT_EQ(texts_of("engine_004e8770").at(0), std::string("\0\0\0\0\x04\0\x02\0", 8));
}

TEST_F(ShellBitmaps, ATallUploadWritesEverySourceRowTwice) {
  lay(bmp_8(4, 2, kColours, 10, {1, 1, 1, 1, 0, 0, 0, 0}));
  call(kUploadTall, kImage);
  // Twice the plain size: 4 pixels x 2 rows x 2 bytes is 16, and each row is stored twice.
  EXPECT_EQ(args_of("alloc"), (std::vector<Words>{{32, 1, 1, 0}}));
  const std::uint16_t first = (30 >> 3) << 10 | (20 >> 3) << 5 | (10 >> 3);
  EXPECT_EQ(colours_at(kBuffer, 16), (Colours{0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, first,
                                               first, first, first, first, first, first, first}));
  EXPECT_EQ(call_names(), (std::vector<std::string>{"alloc", "mem_delete", "engine_004e8740", "engine_004e8770",
                                                    "engine_004e8740", "engine_004e8960", "mem_delete"}));
  // The rectangle's height is the doubled 4, not the 2 rows of the file.
  EXPECT_EQ(texts_of("engine_004e8770").at(0), std::string("\0\0\0\0\x04\0\x04\0", 8));
}

TEST_F(ShellBitmaps, ScriptedPaletteReadsAreMadeSemiTransparent) {
  replay();
  script("alloc", {static_cast<std::int32_t>(kBuffer)});
  std::vector<std::int32_t> words(128, 0);
  // Each word carries two colours, the low half first, so 128 words make up the row of 256.
  words[0] = 0x00011234;  // colours 0x1234 and 0x0001
  words[1] = 0x7FFF0000;  // colours 0 and 0x7FFF
  words[127] = static_cast<std::int32_t>(0x80000000u);  // 0 and an already set bit
  script("engine_004e8750", words);
  call(kSemi, 16, 481);
  // Bit 0x8000 is set on every colour except 0, which stays 0: 0x1234 becomes 0x9234, 0x7FFF
  // becomes 0xFFFF.
  EXPECT_EQ(colours_at(kBuffer, 4), (Colours{0x9234, 0x8001, 0, 0xFFFF}));
  // Byte 508 is where the last word lies, so this shows the pass reaches the end of the row.
  EXPECT_EQ(colours_at(kBuffer + 508, 2), (Colours{0, 0x8000}));
  // x 16, y 481, 256 x 1. The row is read from and written back to the same rectangle.
  const std::string rectangle("\x10\0\xE1\x01\0\x01\x01\0", 8);
  EXPECT_EQ(texts_of("engine_004e8750").at(0), rectangle);
  const std::string text = texts_of("engine_004e8770").at(0);
  ASSERT_EQ(text.size(), 520u);
  EXPECT_EQ(text.substr(0, 8), rectangle);
  EXPECT_EQ(colours_of(text, 8, 2), (Colours{0x9234, 0x8001}));
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{kBuffer}}));
}

class ShellBitmapFiles : public ShellBitmaps {
 protected:
  // A scripted file load of `file`: its size, the file buffer and the pixel
  // buffer, and the file's words as the load's answers.
  std::uint32_t load_file(const std::string& file, std::int32_t size) {
    replay();
    put_text(kName, "bitmaps\\title.bmp");
    script("engine_00449030", {size});
    // The order matters: the first request is for the file, the second for the decoded pixels.
    script("alloc", {static_cast<std::int32_t>(kImage), static_cast<std::int32_t>(kBuffer)});
    std::string padded = file;
    // Rounds up to whole words, as 102 bytes to 104. The 0x5A filler must not land in guest
    // memory.
    padded.resize((file.size() + 3) & ~std::size_t{3}, '\x5A');
    for (std::size_t i = 0; i < padded.size(); i += 4) {
      std::uint32_t word = 0;
      // Built from the highest byte down, so the first byte of the file ends up in the low 8 bits.
      for (int b = 3; b >= 0; --b) word = word << 8 | static_cast<std::uint8_t>(padded[i + static_cast<std::size_t>(b)]);
      script("engine_00449230", {static_cast<std::int32_t>(word)});
    }
    script("engine_0048a590", {2});
    put_u32(kImage + static_cast<std::uint32_t>(size), 0x77777777);  // just past the file buffer
    return call(kLoadFile, kName, kOuts, kOuts + 4, kOuts + 8, kOuts + 12);
  }
};

TEST_F(ShellBitmapFiles, AFileIsFilledFromTheLoadsWordsAndDecoded) {
  const std::string file = bmp_8(3, 2, kColours, 10, {0, 1, 2, 3, 4, 5});
  // 54 header bytes, 40 of palette and 8 of pixels make 102. With a whole number of words there
  // would be no filler, and the check past the end would show nothing.
  ASSERT_EQ(file.size() % 4, 2u);
  EXPECT_EQ(load_file(file, static_cast<std::int32_t>(file.size())), 1u);
  EXPECT_EQ(texts_of("engine_00449030").at(0), "bitmaps\\title.bmp");
  EXPECT_EQ(u32(kImage + static_cast<std::uint32_t>(file.size())), 0x77777777u) << "nothing written past the file";
  EXPECT_EQ(u32(kOuts), kBuffer);
  EXPECT_EQ(bytes_at(kBuffer, 8), (Bytes{0, 1, 2, 9, 3, 4, 5, 9}));
  EXPECT_EQ(a.get<std::uint16_t>(kOuts + 12), (482u << 6) | 0x14u);
  // A single engine_00449230 call takes all 26 words. The palette is uploaded before the pixel
  // buffer is requested, and the file buffer is released last.
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_00449030", "alloc", "engine_00449230", "engine_00449660",
                                                    "engine_0048a590", "engine_004e8770", "engine_004e8740", "alloc",
                                                    "mem_delete"}));

  // Another depth: the file is read, so 1, and the decode's 0 shows in pixels out.
  forget_calls();
  // The size is 54 header bytes plus two rows of 6 bytes, each padded to 8.
  EXPECT_EQ(load_file(bmp_24(2, 2, Rgb{1, 2, 3}), 70), 1u);
  EXPECT_EQ(u32(kOuts), 0u);
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{kNot8BitLoad}}));
}

TEST_F(ShellBitmapFiles, MissingShortAndUnbufferedFilesAreRefused) {
  const std::string file = bmp_8(3, 2, kColours, 10, {0, 1, 2, 3, 4, 5});
  struct Case {
    const char* what;
    std::string bytes;
    std::int32_t size;
    bool buffered;
    std::uint32_t line;
  };
  // The whole file is 102 bytes: 98 lacks the last 4-byte row, 29 ends inside the 54-byte header,
  // and 60 ends inside the palette, which runs to byte 94.
  const std::vector<Case> cases = {
      {"missing", "", -1, true, kNoFile},
      {"empty", "", 0, true, kNoFile},
      {"one row short", file.substr(0, file.size() - 4), static_cast<std::int32_t>(file.size() - 4), true, kNoFile},
      {"header cut", file.substr(0, 29), 29, true, kNoFile},
      {"palette cut", file.substr(0, 60), 60, true, kNoFile},
      {"no buffer", file, static_cast<std::int32_t>(file.size()), false, kNoBuffer},
  };
  for (const Case& c : cases) {
    // A refused load can leave answers queued, such as the second alloc, and script appends to
    // them. Without the clear the next case would be given these first.
    a.services.scripted.clear();
    forget_calls();
    put_u32(kOuts, 0xDEAD);
    // load_file queues a good file buffer, so this case scripts its own failed request.
    if (!c.buffered) {
      replay();
      script("engine_00449030", {c.size});
      script("alloc", {0});
      EXPECT_EQ(call(kLoadFile, kName, kOuts, kOuts + 4, kOuts + 8, kOuts + 12), 0u) << c.what;
    } else {
      EXPECT_EQ(load_file(c.bytes, c.size), 0u) << c.what;
    }
    EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{c.line}})) << c.what;
    EXPECT_TRUE(args_of("engine_004e8770").empty()) << c.what;
    // These cases got a file buffer but too few bytes to decode: the buffer must be released, and
    // the stale pixels address cleared.
    if (c.size > 0 && c.buffered) {
      EXPECT_EQ(u32(kOuts), 0u) << c.what;
      EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{kImage}})) << c.what;
    }
  }
}

}  // namespace
}  // namespace plankrun::testing
