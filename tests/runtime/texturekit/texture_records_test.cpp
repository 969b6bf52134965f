// Texture records reached by retail address: allocation and destruction in
// the texture list, uploads sized by the device limits, true-colour and
// indexed texels, grey textures and the failure texts.

#include <gtest/gtest.h>

#include "runtime/bridge/faults.h"
#include "runtime/texturekit/texture_kit.h"
#include "tests/runtime/texturekit/texture_fixture.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

// Calls the texture routines by retail address over guest memory, with a real surface store behind
// them. Most tests build a record, set its words, run the upload at 0x4D8F10 and read texels from
// the surface whose id the upload leaves in the record's first word. The record keeps its pixel
// address at +8, flags at +16, picture and surface sizes as 16-bit values from +20, palette at +32
// and list links at +36 and +40. An upload fills a staging surface and blits it to the texture, so
// heap contents, surface counts and versions show how far it went.
class TextureRecords : public TextureArena {};

TEST_F(TextureRecords, EveryRoutineAnswersAtItsRetailAddress) {
  // The last two numbers count register words and stack words: D3DSprite_Create takes 2 and 3,
  // five words in all.
  expect_native_rows({
      {0x4D74A0, "D3DSprite_Create", 2, 3},
      {0x4D78C0, "D3DSprite_Destroy", 2, 0},
      {0x4D8B50, "D3DTex_DestroyRecord", 0, 1},
      {0x4D8DF0, "D3DTex_OpenImage", 0, 2},
      {0x4D8F10, "D3DTex_UploadTexture", 0, 4},
      {0x4D9880, "D3DTex_AllocRecord", 0, 0},
      {0x4D9950, "D3DTex_LoadIndexedBitmap", 0, 4},
      {0x4D9F40, "D3DTex_RecordField20", 0, 1},
      {0x4D9F50, "D3DTex_GrayTexture", 0, 1},
      {0x4DA260, "D3DTex_CountUsedPaletteEntries", 0, 1},
  });
  const std::uint32_t record = call(0x4D9880);
  // The field is named by its hexadecimal offset: 0x20 is byte 32, the palette word.
  put_u32(record + 32, 0x1234);
  EXPECT_EQ(call(0x4D9F40, record), 0x1234u);
}

TEST_F(TextureRecords, RecordsJoinAndLeaveTheList) {
  const std::uint32_t first = call(0x4D9880);
  const std::uint32_t second = call(0x4D9880);
  // New records join at the tail: 0x6A051C holds the head, 0x6A0520 the tail and 0x6A04D4 the
  // count.
  EXPECT_EQ(u32(0x6A051C), first);
  EXPECT_EQ(u32(0x6A0520), second);
  EXPECT_EQ(u32(0x6A04D4), 2u);
  EXPECT_EQ(u32(first + 36), second);
  EXPECT_EQ(u32(second + 40), first);

  put_u32(first + 16, 0x21);  // owns its pixels and its palette
  put_u32(first + 8, 0x5000);
  put_u32(first + 32, 0x6000);
  // Destroying answers the next record, so a caller can walk the list while taking it apart; the
  // second record becomes the head and loses its back link.
  EXPECT_EQ(call(0x4D8B50, first), second);
  EXPECT_EQ(u32(second + 40), 0u);
  // The pixels go before the record that points to them. The palette is not freed here but handed
  // to its own routine at 0x4DA4B0.
  EXPECT_EQ(freed, (std::vector<std::uint32_t>{0x5000, first}));
  EXPECT_EQ(args_of(engine(0x4DA4B0)), (std::vector<std::vector<std::uint32_t>>{{0x6000, 1}}));
  EXPECT_EQ(args_of(engine(0x4DA3E0)).size(), 1u);  // the material is detached

  EXPECT_EQ(call(0x4D8B50, second), 0u);
  EXPECT_EQ(u32(0x6A051C), 0u);
  EXPECT_EQ(u32(0x6A0520), 0u);
  EXPECT_EQ(u32(0x6A04D4), 0u);
}

TEST_F(TextureRecords, UploadsSizeTheSurfaceByTheLimits) {
  struct Case {
    int width, height;
    std::uint32_t blit_rect;
    int surface_w, surface_h, width_after, height_after;
    bool logged;
  };
  // The limits are 256 x 256 here. 100 x 60 grows to the powers of two 128 x 64, while a width of
  // 300 is over the limit, so the picture keeps its own size and the upload logs it. With
  // blit_rect set the record's picture size also becomes 128 x 64.
  const Case cases[] = {
      {100, 60, 0, 128, 64, 100, 60, false},
      {100, 60, 1, 128, 64, 128, 64, false},
      {300, 40, 0, 300, 40, 300, 40, true},
  };
  for (const Case& c : cases) {
    // Drops the calls of earlier rows, so the log count below belongs to this case alone.
    forget_calls();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width * c.height), 1);
    const std::uint32_t record = indexed_record(c.width, c.height, pixels, {0, 0x8421});
    call(0x4D8F10, record, 7, 0, c.blit_rect);
    const runtime::surfaces::Surface* surface = store.find(u32(record));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(static_cast<int>(surface->width), c.surface_w);
    EXPECT_EQ(static_cast<int>(surface->height), c.surface_h);
    EXPECT_EQ(a.i16s(record + 20, 4), (std::vector<int>{c.width_after, c.height_after, c.surface_w, c.surface_h}));
    EXPECT_EQ(args_of("printf_log").size() + args_of(engine(0x4CF850)).size(), c.logged ? 1u : 0u);
    // The staging surface is gone; only the texture stays.
    EXPECT_EQ(store.surfaces().size(), 1u);
    const std::uint32_t id = u32(record);
    EXPECT_EQ(texel(id, 0, 0), 0x8421);
    if (c.blit_rect != 0) {
      // With blit_rect the picture is copied unscaled: (99, 59) is its last texel, and what lies
      // beyond keeps the zeroes of a new surface.
      EXPECT_EQ(texel(id, 99, 59), 0x8421);
      EXPECT_EQ(texel(id, 100, 0), 0);  // outside the picture
    } else {
      EXPECT_EQ(texel(id, static_cast<std::uint32_t>(c.surface_w - 1), static_cast<std::uint32_t>(c.surface_h - 1)),
                0x8421);  // scaled over the whole surface
    }
    // Without this release the next case would find two surfaces and fail its count.
    EXPECT_EQ(store.release(id), 0u);
  }
}

TEST_F(TextureRecords, AnUploadAgainOnlyBlits) {
  const std::uint32_t record = indexed_record(4, 4, std::vector<std::uint8_t>(16, 1), {0, 0x1234});
  call(0x4D8F10, record, 7, 0, 0);
  const std::uint32_t surface = u32(record);
  // Changes colour 1 in the palette's table, whose address is at +8 of the palette. The second
  // upload must convert the texels again yet keep the same surface id.
  a.put<std::uint16_t>(u32(u32(record + 32) + 8) + 2, 0x4321);
  call(0x4D8F10, record, 7, 0, 0);
  EXPECT_EQ(u32(record), surface);
  EXPECT_EQ(texel(surface, 3, 3), 0x4321);
  EXPECT_EQ(store.surfaces().size(), 1u);
}

TEST_F(TextureRecords, TrueColourTexelsFollowTheKeyAndTheMasks) {
  const std::uint32_t record = call(0x4D9880);
  a.put_i16s(record + 20, {2, 2});
  put_u32(record + 16, 0x8);  // true colour, by image number
  put_u32(record + 12, 5);
  put_u32(record + 32, 1);
  a.put<std::uint8_t>(0x549F24, 1);
  // Top row: B255 G0 R248 (the key), B255 G1 R255; bottom row grey 128 and black.
  file = bmp_24(2, 2, {{248, 0, 255}, {255, 1, 255}, {128, 128, 128}, {0, 0, 0}});
  call(0x4D8F10, record, 7, 1, 0);
  const std::uint32_t id = u32(record);
  // R248 still matches the key and gives 0, with no alpha. In the next texel G1 misses the key
  // although it reduces to 0 in 5 bits, so it stays opaque: 0x8000 | 31 << 10 | 31 = 0xFC1F.
  EXPECT_EQ(texel(id, 0, 0), 0);
  EXPECT_EQ(texel(id, 1, 0), 0xFC1F);
  // 128 becomes 16 in 5 bits: 0x8000 | 16 << 10 | 16 << 5 | 16 = 0xC210. Black differs from a
  // keyed texel only by its alpha bit.
  EXPECT_EQ(texel(id, 0, 1), 0xC210);
  EXPECT_EQ(texel(id, 1, 1), 0x8000);
  EXPECT_EQ(u32(record + 16) & 0x10, 0u);

  // The grey flag fills every texel with mid-grey.
  const std::uint32_t grey = call(0x4D9880);
  a.put_i16s(grey + 20, {2, 2});
  // 0x80 is the grey flag, added to the true-colour 0x8; the file's own colours no longer matter.
  put_u32(grey + 16, 0x88);
  put_u32(grey + 12, 5);
  put_u32(grey + 32, 1);
  call(0x4D8F10, grey, 7, 1, 0);
  EXPECT_EQ(texel(u32(grey), 0, 0), 0xC210);
  EXPECT_EQ(texel(u32(grey), 1, 1), 0xC210);
}

TEST_F(TextureRecords, TrueColourFilesNeverWriteOutsideTheStaging) {
  struct Case {
    const char* what;
    bool has_file;
    int file_w, file_h;
  };
  const Case cases[] = {{"no file", false, 0, 0}, {"larger file", true, 6, 5}};
  for (const Case& c : cases) {
    const std::uint32_t record = call(0x4D9880);
    a.put_i16s(record + 20, {2, 2});
    put_u32(record + 16, 0x8);
    put_u32(record + 12, 5);
    put_u32(record + 32, 1);
    a.put<std::uint8_t>(0x549F24, 1);
    file = c.has_file ? bmp_24(c.file_w, c.file_h, Rgb{255, 255, 255}) : std::string();
    // Releasing a surface does not clear or reuse its block in this heap, so the staging bytes can
    // still be read after the upload has dropped the surface.
    const std::uint32_t staging_pixels = heap_next;  // the upload's first block
    call(0x4D8F10, record, 7, 1, 0);
    const std::uint32_t id = u32(record);
    ASSERT_NE(store.find(id), nullptr) << c.what;
    // A missing file is no fault: the staging stays zero and is still uploaded. From the 6 x 5
    // file only the part that fits the 2 x 2 record is used.
    EXPECT_EQ(texel(id, 1, 1), c.has_file ? 0xFFFF : 0) << c.what;
    // The staging rows are 2 texels in a pitch of 8 bytes: the padding stays 0.
    EXPECT_EQ(a.get<std::uint32_t>(staging_pixels + 4), 0u) << c.what;
    EXPECT_EQ(a.get<std::uint32_t>(staging_pixels + 12), 0u) << c.what;
  }
}

TEST_F(TextureRecords, ATrueColourFileShorterThanItsPictureEndsTheRowsAtItsEnd) {
  const std::uint32_t record = call(0x4D9880);
  a.put_i16s(record + 20, {2, 2});
  put_u32(record + 16, 0x8);
  put_u32(record + 12, 5);
  put_u32(record + 32, 1);
  a.put<std::uint8_t>(0x549F24, 1);
  // Two white rows, but a header that claims a million.
  file = bmp_24(2, 2, Rgb{255, 255, 255});
  const std::int32_t rows = 1000000;
  // Byte 22 of a bitmap file is the height in its header; the pixel data is left at two rows.
  std::memcpy(file.data() + 22, &rows, 4);
  a.host.seen.clear();
  call(0x4D8F10, record, 7, 1, 0);
  ASSERT_NE(store.find(u32(record)), nullptr);
  // Reads: the two headers, the two rows and the one that found the end.
  std::size_t reads = 0;
  for (const SeenCall& seen : a.host.seen) reads += seen.name == engine(0x4E7AD0) ? 1 : 0;
  // 2 + 2 + 1 reads: the empty read ends the loop, which would otherwise go on for the claimed
  // million rows.
  EXPECT_EQ(reads, 5u);
}

TEST_F(TextureRecords, SixteenColourRowsEndAfterTheirTexels) {
  struct Case {
    int width;
    std::vector<std::uint8_t> source;  // two rows
    std::vector<std::uint16_t> first_row;
  };
  // The low half of a byte is the left texel: 0x21 gives 1, then 2. Width 5 uses three bytes and
  // skips the 0xFF; width 1 uses only the low half of 0x32, so the 3 must not appear.
  const Case cases[] = {
      {5, {0x21, 0x43, 0x05, 0xFF, 0x11, 0x11, 0x11, 0x11}, {1, 2, 3, 4, 5}},
      {1, {0x32, 0xFF, 0x01, 0xFF}, {2}},
  };
  std::vector<std::uint16_t> colours(16);
  // Colour i is 0x8000 + i, so a texel shows the index it was made from.
  for (std::uint16_t i = 0; i < 16; ++i) colours[i] = static_cast<std::uint16_t>(0x8000 + i);
  for (const Case& c : cases) {
    // The palette's count of 16 is what makes the upload read two texels from each byte.
    const std::uint32_t record = indexed_record(c.width, 2, c.source, colours, 16);
    call(0x4D8F10, record, 7, 1, 1);
    const std::uint32_t id = u32(record);
    for (std::size_t x = 0; x < c.first_row.size(); ++x) {
      EXPECT_EQ(texel(id, static_cast<std::uint32_t>(x), 0), 0x8000 + c.first_row[x]) << c.width << " " << x;
    }
    EXPECT_EQ(texel(id, 0, 1), 0x8001) << c.width;  // the second row starts at the next source row
    // Index 0 would have given 0x8000, so a plain 0 shows that nothing was written past the row.
    EXPECT_EQ(texel(id, static_cast<std::uint32_t>(c.width), 0), 0) << c.width;
  }
}

TEST_F(TextureRecords, GreyKeepsAlphaAndAveragesTheChannels) {
  const std::uint32_t record = indexed_record(2, 1, {1, 2}, {0, 0xFFFF, 0x7C00});
  call(0x4D8F10, record, 7, 1, 1);
  call(0x4D9F50, record);
  // White does not stay at 31: each channel becomes 17, and the alpha bit is kept, 0x8000 | 17 <<
  // 10 | 17 << 5 | 17 = 0xC631.
  EXPECT_EQ(texel(u32(record), 0, 0), 0xC631);
  EXPECT_EQ(texel(u32(record), 1, 0), 0x14A5);  // red 31 alone: g = 5, no alpha
}

TEST_F(TextureRecords, FailuresNameTheFileAndTheLine) {
  runtime::texturekit::TextureKit& kit = kits->texture_kit;
  const std::uint32_t record = indexed_record(2, 2, {1, 1, 1, 1}, {0, 1});
  // The word at +12 is the format's bits per texel. The store refuses 12, and the upload turns
  // that answer into a fault naming the source file and line.
  a.put<std::uint32_t>(0x6A04D8 + 12, 12);  // a texture format the store refuses
  EXPECT_EQ(fault_text<runtime::ServiceFault>([&] { kit.upload_texture(record, 7, 1, 0); }),
            "pc\\d3dtex(1577): the surface layer answered 0x80070057");
  const std::string file(120, 'f');
  // The message is cut at 95 characters; a name of 120 fills it, so neither the line number nor
  // the code appears.
  EXPECT_EQ(fault_text<runtime::ServiceFault>([&] { kit.fail(0x80004005, 1838, file.c_str()); }), file.substr(0, 95));

  // A valid format again, so the upload gets past creating the staging surface and reaches the
  // dump switch.
  a.put<std::uint32_t>(0x6A04D8 + 12, 16);
  put_u32(0x6A0544, 1);
  EXPECT_EQ(fault_text<runtime::ServiceFault>([&] { kit.upload_texture(record, 7, 1, 0); }),
            "D3DTex_UploadTexture: the texture dump switch (0x006a0544) is set; the debug dump is not part of a "
            "standalone program");
  EXPECT_EQ(store.surfaces().size(), 1u);  // the filled staging surface stays
  // Version 2 shows one finished write to the staging surface, so the fault came after the fill
  // and before the texture was created.
  EXPECT_EQ(store.surfaces().begin()->second.version, 2u);
}

}  // namespace
}  // namespace plankrun::testing
