/*
 * Feeds the PNG decoder files built in memory and checks the RGBA pixels, the size or the exact
 * error text that come back. The good files cover the colour types, the row filters and unusual
 * chunk layouts; the bad ones break one rule at a time or two at once, which pins the order of the
 * decoder's checks. Small helpers put a file together from a signature, chunks and deflated rows,
 * so that a test can replace a single piece. The decoding itself goes through decode_file, which
 * presets the error text so that a needless write to it shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/texture/png.h"
#include "tests/shared/texture/png_fixtures.h"
#include "tests/support/png_builder.h"

namespace bowlside2::png {
namespace {

using plankrun::testing::append_be32;
using plankrun::testing::build_png;
using plankrun::testing::png_chunk;
using plankrun::testing::png_ihdr;
using plankrun::testing::png_signature;
using plankrun::testing::zlib_deflate;
using test::bytes;
using test::decode_file;
using test::pixels;

// One 2 x 2 picture of four greys with four alphas, stored in every colour
// type; grey and RGB keep no alpha, even with a tRNS chunk.
struct ColourCase {
  const char* name;
  // The type number as IHDR stores it. It fixes the bytes a pixel takes in the rows: 1 for types 0
  // and 3, 2 for type 4, 3 for type 2 and 4 for type 6.
  std::uint8_t colour_type;
  // The rows before deflating, each led by its filter byte, here 0 for no filter.
  std::string rows;
  std::string chunks;
  // True where the decoder must give alpha 0xFF to every pixel.
  bool opaque;
};

TEST(PngDecode, EveryColourTypeGivesTheSamePicture) {
  // Entries 0 to 3 are black, white, 0x80 and 0x33. The picture's order is black, 0x80, white,
  // 0x33, so the palette rows hold the indices 0, 2 and 1, 3.
  const std::string palette = bytes({0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x80, 0x80, 0x80, 0x33, 0x33, 0x33});
  const ColourCase cases[] = {
      {"grey", 0, bytes({0, 0x00, 0x80, 0, 0xFF, 0x33}), png_chunk("tRNS", bytes({0, 0})), true},
      {"RGB", 2, bytes({0, 0x00, 0x00, 0x00, 0x80, 0x80, 0x80, 0, 0xFF, 0xFF, 0xFF, 0x33, 0x33, 0x33}),
       png_chunk("tRNS", bytes({0, 0, 0, 0, 0, 0})), true},
      // The tRNS chunk is one entry shorter than the palette: entry 3 is opaque.
      {"palette", 3, bytes({0, 0, 2, 0, 1, 3}),
       png_chunk("PLTE", palette) + png_chunk("tRNS", bytes({0x10, 0xFE, 0x80})), false},
      {"grey with alpha", 4, bytes({0, 0x00, 0x10, 0x80, 0x80, 0, 0xFF, 0xFE, 0x33, 0xFF}), "", false},
      {"RGBA", 6,
       bytes({0, 0x00, 0x00, 0x00, 0x10, 0x80, 0x80, 0x80, 0x80, 0, 0xFF, 0xFF, 0xFF, 0xFE, 0x33, 0x33, 0x33, 0xFF}),
       "", false},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    const test::Decoded decoded = decode_file(build_png(png_ihdr(2, 2, c.colour_type), c.rows, c.chunks));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    // Success must leave the caller's error text as it was.
    EXPECT_EQ(decoded.error, "(untouched)");
    EXPECT_EQ(decoded.image.width, 2);
    EXPECT_EQ(decoded.image.height, 2);
    // The tRNS chunks of the grey and RGB cases name black as the transparent colour, yet the
    // black pixel is expected at 0xFF. The fourth pixel is opaque in every case, so its alpha is
    // written out below.
    const int a0 = c.opaque ? 0xFF : 0x10, a1 = c.opaque ? 0xFF : 0x80, a2 = c.opaque ? 0xFF : 0xFE;
    EXPECT_EQ(decoded.image.pixels, pixels({0x00, 0x00, 0x00, a0, 0x80, 0x80, 0x80, a1,  //
                                            0xFF, 0xFF, 0xFF, a2, 0x33, 0x33, 0x33, 0xFF}));
  }
}

// Three rows of three grey-with-alpha pixels (2 bytes a pixel), every row
// stored with the same filter. The Average rows hold sums above 255; the Paeth
// rows take each of the three predictors.
TEST(PngDecode, EveryFilterTypeReconstructsTheRows) {
  // The index is the filter type: None, Sub, Up, Average, Paeth. For Sub, the second grey of row
  // one is 250 - 200 = 50 and its alpha is 60 - 100 = -40, stored as 216. For Average, the second
  // grey of row two has 210 to its left and 250 above: (210 + 250) / 2 = 230, and 90 - 230 = -140
  // is stored as 116. A decoder that kept the sum in 8 bits would halve 204 instead and get a
  // wrong pixel.
  const std::vector<std::string> filtered[] = {
      {bytes({200, 100, 250, 60, 30, 240}), bytes({210, 120, 90, 255, 40, 10}), bytes({5, 250, 140, 0, 35, 20})},
      {bytes({200, 100, 50, 216, 36, 180}), bytes({210, 120, 136, 135, 206, 11}), bytes({5, 250, 135, 6, 151, 20})},
      {bytes({200, 100, 250, 60, 30, 240}), bytes({10, 20, 96, 195, 10, 26}), bytes({51, 130, 50, 1, 251, 10})},
      {bytes({200, 100, 150, 10, 161, 210}), bytes({110, 70, 116, 165, 236, 19}), bytes({156, 190, 93, 4, 201, 15})},
      {bytes({200, 100, 50, 216, 36, 180}), bytes({10, 20, 96, 195, 10, 11}), bytes({51, 130, 135, 1, 201, 20})},
  };
  // The unfiltered picture, with each grey spread over red, green and blue. In the last Paeth row
  // the greys are predicted in turn from above (210), from the left (5) and from the upper left
  // (90).
  const std::vector<std::uint8_t> expected = pixels({
      200, 200, 200, 100, 250, 250, 250, 60,  30, 30, 30, 240,  //
      210, 210, 210, 120, 90,  90,  90,  255, 40, 40, 40, 10,   //
      5,   5,   5,   250, 140, 140, 140, 0,   35, 35, 35, 20,
  });
  for (int filter = 0; filter < 5; ++filter) {
    SCOPED_TRACE(filter);
    std::string rows;
    for (const std::string& row : filtered[filter]) rows += static_cast<char>(filter) + row;
    const test::Decoded decoded = decode_file(build_png(png_ihdr(3, 3, 4), rows));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.image.pixels, expected);
  }
}

// Pieces of small grey files of one pixel, 0x7F.
const std::string kIhdr = png_ihdr(1, 1, 0);
// A filter byte of 0, then the one grey pixel.
const std::string kRow = bytes({0, 0x7F});

std::string head() { return png_signature() + png_chunk("IHDR", kIhdr); }
// Deflates rows into one whole IDAT chunk. The rows are not checked against the header, so a test
// can pass too few or too many bytes.
std::string idat(const std::string& rows = kRow) { return png_chunk("IDAT", zlib_deflate(rows)); }
std::string iend() { return png_chunk("IEND", ""); }

// A chunk whose length field says `length` but which holds only a full IHDR.
std::string lying_chunk(std::uint32_t length) {
  // The chunk really takes 25 bytes: 4 of length, 4 of type, 13 of data and 4 of CRC. The CRC of 0
  // does not matter, because the length has to be refused before the CRC is looked at.
  std::string chunk;
  append_be32(chunk, length);
  chunk += "IHDR" + kIhdr;
  append_be32(chunk, 0);
  return chunk;
}

struct AcceptedCase {
  const char* name;
  std::string file;
  std::vector<std::uint8_t> pixels;
};

TEST(PngDecode, ChunkLayoutsThatDecode) {
  const std::string stream = zlib_deflate(kRow);
  // The cut falls inside the zlib stream, so neither IDAT inflates alone. The text needs its
  // explicit length of 3, or the string would end at the NUL.
  const std::string split = png_chunk("IDAT", stream.substr(0, 3)) + png_chunk("tEXt", std::string("k\0v", 3)) +
                            png_chunk("IDAT", stream.substr(3));
  std::string methods_set = kIhdr;
  // Bytes 10 and 11 of IHDR are the compression and filter methods; the PNG standard defines only
  // 0 for both.
  methods_set[10] = 1;
  methods_set[11] = 1;
  const std::vector<std::uint8_t> grey = pixels({0x7F, 0x7F, 0x7F, 0xFF});
  // A chunk needs at least 12 bytes for length, type and CRC, so 11 stray bytes cannot be one and
  // are passed over. The tEXt chunk after IEND carries a CRC of 0 to show that reading has stopped
  // by then. head().substr(8) drops the signature and leaves a bare IHDR chunk. In the palette
  // case the second PLTE has 7 bytes, two whole entries and one byte over, and index 1 gives 7, 8,
  // 9.
  const AcceptedCase cases[] = {
      {"no IEND, the last chunk ends the file", head() + idat(), grey},
      {"no IEND, 11 stray bytes after the last chunk", head() + idat() + std::string(11, '\x01'), grey},
      {"anything after IEND is not looked at", head() + idat() + iend() + png_chunk("tEXt", "x", 0) + "junk", grey},
      {"IDATs are joined across other chunks", head() + split + iend(), grey},
      {"compression and filter methods are not examined",
       png_signature() + png_chunk("IHDR", methods_set) + idat() + iend(), grey},
      {"a later IHDR overrides the first",
       png_signature() + png_chunk("IHDR", png_ihdr(2, 2, 6)) + head().substr(8) + idat() + iend(), grey},
      {"a later PLTE replaces the first; a partial last entry is allowed",
       png_signature() + png_chunk("IHDR", png_ihdr(1, 1, 3)) + png_chunk("PLTE", bytes({1, 2, 3, 4, 5, 6})) +
           png_chunk("PLTE", bytes({9, 9, 9, 7, 8, 9, 5})) + idat(bytes({0, 1})) + iend(),
       pixels({7, 8, 9, 0xFF})},
  };
  for (const AcceptedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const test::Decoded decoded = decode_file(c.file);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.image.width, 1);
    EXPECT_EQ(decoded.image.height, 1);
    EXPECT_EQ(decoded.image.pixels, c.pixels);
  }
}

struct RejectedCase {
  const char* name;
  std::string file;
  const char* error;
};

// Builds a complete file around any IHDR; the header decides the colour type, so the palette and
// unknown types pass through here too.
std::string grey_file(const std::string& ihdr, const std::string& rows = kRow) {
  return png_signature() + png_chunk("IHDR", ihdr) + idat(rows) + iend();
}

TEST(PngDecode, MalformedFilesFailWithTheirReason) {
  const std::string sig = png_signature();
  // Ends before PLTE and IDAT, so each case can add its own.
  const std::string palette_head = sig + png_chunk("IHDR", png_ihdr(1, 1, 3));
  // Cases with two faults fix which one is reported: colour type before size, size before bit
  // depth, bit depth before palette. A length of 0xFFFFFFF4 plus the 12 bytes of framing is 0 in
  // 32 bits, so a sum done in that width would let it pass. Twelve zero bytes form a chunk of
  // length 0 whose CRC does not match, where eleven are ignored. A PLTE of 5 bytes has one whole
  // entry, so index 1 is already out of range.
  const RejectedCase cases[] = {
      {"empty", "", "not a PNG file"},
      {"seven signature bytes", sig.substr(0, 7), "not a PNG file"},
      {"wrong signature", bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0B}) + head().substr(8) + idat() + iend(),
       "not a PNG file"},
      {"19 bytes", sig + std::string(11, '\0'), "no IHDR or an unknown colour type"},
      {"length one past the end", sig + lying_chunk(14), "a chunk runs past the end of the file"},
      {"length that wraps to 0 with its framing", sig + lying_chunk(0xFFFFFFF4),
       "a chunk runs past the end of the file"},
      {"largest length", sig + lying_chunk(0xFFFFFFFF), "a chunk runs past the end of the file"},
      {"bad CRC of IHDR", sig + png_chunk("IHDR", kIhdr, 0) + idat() + iend(), "bad CRC"},
      {"bad CRC of an ignored text chunk", build_png(kIhdr, kRow, png_chunk("tEXt", std::string("k\0v", 3), 1)),
       "bad CRC"},
      {"12 stray bytes are read as a chunk", head() + idat() + std::string(12, '\0'), "bad CRC"},
      {"no IHDR", sig + idat() + iend(), "no IHDR or an unknown colour type"},
      {"IHDR of 14 bytes is skipped", sig + png_chunk("IHDR", kIhdr + '\0') + idat() + iend(),
       "no IHDR or an unknown colour type"},
      {"colour type 1", grey_file(png_ihdr(1, 1, 1)), "no IHDR or an unknown colour type"},
      {"colour type 5", grey_file(png_ihdr(1, 1, 5)), "no IHDR or an unknown colour type"},
      {"colour type 7", grey_file(png_ihdr(1, 1, 7)), "no IHDR or an unknown colour type"},
      {"colour type before size", grey_file(png_ihdr(0, 1, 7)), "no IHDR or an unknown colour type"},
      {"width 0", grey_file(png_ihdr(0, 1, 0)), "size out of range"},
      {"height 0", grey_file(png_ihdr(1, 0, 0)), "size out of range"},
      {"width 16385", grey_file(png_ihdr(16385, 1, 0)), "size out of range"},
      {"height 16385", grey_file(png_ihdr(1, 16385, 0)), "size out of range"},
      {"width with the top bit set", grey_file(png_ihdr(0x80000001, 1, 0)), "size out of range"},
      {"size before bit depth", grey_file(png_ihdr(0, 1, 0, 16)), "size out of range"},
      {"16-bit", grey_file(png_ihdr(1, 1, 0, 16)), "only 8-bit, not interlaced PNGs are read"},
      {"4-bit", grey_file(png_ihdr(1, 1, 0, 4)), "only 8-bit, not interlaced PNGs are read"},
      {"interlaced", grey_file(png_ihdr(1, 1, 0, 8, 1)), "only 8-bit, not interlaced PNGs are read"},
      {"bit depth before palette", grey_file(png_ihdr(1, 1, 3, 16)), "only 8-bit, not interlaced PNGs are read"},
      {"palette without PLTE", grey_file(png_ihdr(1, 1, 3), bytes({0, 0})), "palette image without PLTE"},
      {"empty PLTE", palette_head + png_chunk("PLTE", "") + idat(bytes({0, 0})) + iend(), "palette image without PLTE"},
      {"no IDAT", head() + iend(), "the image data does not inflate to its size"},
      {"stream too short", head() + idat(bytes({0})) + iend(), "the image data does not inflate to its size"},
      {"stream too long", head() + idat(bytes({0, 0x7F, 0})) + iend(), "the image data does not inflate to its size"},
      {"not a zlib stream", head() + png_chunk("IDAT", "not zlib") + iend(),
       "the image data does not inflate to its size"},
      {"cut zlib stream", head() + png_chunk("IDAT", zlib_deflate(kRow).substr(0, 6)) + iend(),
       "the image data does not inflate to its size"},
      {"row filter 5", head() + idat(bytes({5, 0x7F})) + iend(), "unknown row filter"},
      {"index past a two-entry palette",
       palette_head + png_chunk("PLTE", bytes({1, 2, 3, 4, 5, 6})) + idat(bytes({0, 2})) + iend(),
       "palette index out of range"},
      {"index of a partial palette entry",
       palette_head + png_chunk("PLTE", bytes({1, 2, 3, 4, 5})) + idat(bytes({0, 1})) + iend(),
       "palette index out of range"},
  };
  for (const RejectedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const test::Decoded decoded = decode_file(c.file);
    EXPECT_FALSE(decoded.ok);
    EXPECT_EQ(decoded.error, c.error);
  }
}

// Every cut of a file fails until the IDAT is whole; the cuts inside IEND are
// the stray bytes that a file without IEND may end with.
TEST(PngDecode, CutFilesFailUntilTheImageDataIsWhole) {
  // Filter byte 0 and three pixels of 2 bytes, matching a width of 3 in colour type 4.
  const std::string row = '\0' + std::string(6, '\x5A');
  const std::string file = build_png(png_ihdr(3, 3, 4), row + row + row);
  // IEND holds no data, so it takes just its 12 bytes of framing.
  const std::size_t idat_end = file.size() - 12;
  for (std::size_t size = 0; size < file.size(); ++size) {
    SCOPED_TRACE(size);
    const test::Decoded decoded = decode_file(file.substr(0, size));
    // From idat_end on, a cut leaves 0 to 11 bytes of IEND, too few for a chunk, and the picture
    // still decodes.
    EXPECT_EQ(decoded.ok, size >= idat_end) << decoded.error;
  }
}

}  // namespace
}  // namespace bowlside2::png
