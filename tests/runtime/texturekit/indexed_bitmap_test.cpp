// Indexed bitmaps in guest memory loaded into texture records with their
// palettes, and the count of palette entries a texture uses.

#include <gtest/gtest.h>

#include <exception>

#include "runtime/bridge/faults.h"
#include "tests/runtime/texturekit/texture_fixture.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

class IndexedBitmaps : public TextureArena {
 protected:
  std::uint16_t table_entry(std::uint32_t record, std::uint32_t field, std::uint32_t index) const {
    return a.get<std::uint16_t>(a.get<std::uint32_t>(a.get<std::uint32_t>(record + 32) + field) + 2 * index);
  }
};

TEST_F(IndexedBitmaps, RowsArePaddedAndTurnedTopFirst) {
  std::vector<std::uint8_t> indices(20);
  for (std::uint8_t i = 0; i < 20; ++i) indices[i] = static_cast<std::uint8_t>(i + 1);
  const std::uint32_t bitmap = place(bmp_8(10, 2, std::vector<Rgb>(256, Rgb{1, 2, 3}), 0, indices));
  const std::uint32_t record = call(0x4D9950, bitmap, 0, 1, 0);
  EXPECT_EQ(a.i16s(record + 20, 2), (std::vector<int>{12, 2}));
  EXPECT_EQ(u32(record + 16) & 0x31, 0x31u);
  const std::uint32_t buffer = u32(record + 8);
  std::vector<int> first_row;
  for (std::uint32_t i = 0; i < 12; ++i) first_row.push_back(a.get<std::uint8_t>(buffer + i));
  EXPECT_EQ(first_row, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0}));
  EXPECT_EQ(a.get<std::uint8_t>(buffer + 12), 11);
  EXPECT_NE(store.find(u32(record)), nullptr);
  EXPECT_EQ(u32(0x6A04D4), 1u);
}

TEST_F(IndexedBitmaps, ColoursTakeBothFormsAndColoursUsedBoundsTheTables) {
  const std::vector<Rgb> colours = {{255, 0, 255}, {0, 0, 0}, {255, 255, 255}, {8, 16, 24}};
  struct Case {
    std::uint32_t used;
    std::uint32_t written;
  };
  for (const Case& c : {Case{0, 256}, Case{16, 16}, Case{300, 256}}) {
    std::vector<Rgb> table(256, Rgb{40, 40, 40});
    std::copy(colours.begin(), colours.end(), table.begin());
    const std::uint32_t bitmap = place(bmp_8(4, 1, table, c.used, {0, 1, 2, 3}));
    // The tables come from a heap that was used before: mark them.
    for (std::uint32_t i = 0; i < 0x800; ++i) a.put<std::uint8_t>(heap_next + i, 0xEE);
    const std::uint32_t record = call(0x4D9950, bitmap, 0, 1, 0);
    EXPECT_EQ(u32(u32(record + 32) + 4), 256u);
    EXPECT_EQ(u32(u32(record + 32)), 0xFFFFFFFFu);
    EXPECT_EQ(table_entry(record, 8, 0), 0);
    EXPECT_EQ(table_entry(record, 12, 0), 0);
    EXPECT_EQ(table_entry(record, 12, 1), 0x8000);
    EXPECT_EQ(table_entry(record, 8, 1), 0x8000);
    EXPECT_EQ(table_entry(record, 8, 2), 0xFFFF);
    EXPECT_EQ(table_entry(record, 12, 2), 0xFFFF);
    EXPECT_EQ(table_entry(record, 12, 3), 0x8000 | 3 << 10 | 2 << 5 | 1);  // R 8, G 16, B 24: blue high
    const std::uint16_t grey40 = 0x8000 | 5 << 10 | 5 << 5 | 5;
    EXPECT_EQ(table_entry(record, 12, c.written - 1), grey40) << c.used;
    if (c.written < 256) {
      EXPECT_EQ(table_entry(record, 12, c.written), 0xEEEE) << c.used;
    }
  }
}

TEST_F(IndexedBitmaps, AGreyRecordGetsAGreyPalette) {
  const std::uint32_t first = call(0x4D9950, place(bmp_8(4, 1, {{9, 9, 9}}, 1, {0, 0, 0, 0})), 0, 1, 0);
  put_u32(first + 16, u32(first + 16) | 0x80);
  put_u32(first + 32, 0);
  call(0x4D9950, place(bmp_8(4, 1, {{9, 9, 9}}, 1, {0, 0, 0, 0})), first, 1, 0);
  EXPECT_EQ(table_entry(first, 12, 0), 0xC210);
  EXPECT_EQ(table_entry(first, 8, 0), 0xC210);
}

TEST_F(IndexedBitmaps, AReloadRefreshesTheOldPaletteInPlace) {
  const std::uint32_t record = call(0x4D9950, place(bmp_8(4, 1, {{0, 0, 0}}, 1, {0, 0, 0, 0})), 0, 1, 0);
  const std::uint32_t old_palette = u32(record + 32);
  call(0x4D9950, place(bmp_8(4, 1, {{255, 255, 255}}, 1, {0, 0, 0, 0})), record, 1, 0);
  EXPECT_EQ(u32(record + 32), old_palette);
  EXPECT_EQ(table_entry(record, 8, 0), 0xFFFF);
  ASSERT_EQ(args_of(engine(0x4DA4B0)).size(), 1u);
  EXPECT_NE(args_of(engine(0x4DA4B0))[0][0], old_palette);
  EXPECT_EQ(texel(u32(record), 0, 0), 0xFFFF);

  // An old palette of another size keeps its colours and logs the mismatch.
  put_u32(old_palette + 4, 16);
  call(0x4D9950, place(bmp_8(4, 1, {{0, 0, 0}}, 1, {0, 0, 0, 0})), record, 1, 0);
  EXPECT_EQ(table_entry(record, 8, 0), 0xFFFF);
  EXPECT_EQ(args_of(engine(0x4CF850)).back()[0], 0x54A064u);
}

TEST_F(IndexedBitmaps, ABitmapCutShortReadsOnlyItsOwnBytes) {
  std::string bytes = bmp_8(4, 4, {{0, 0, 0}, {255, 255, 255}}, 2, std::vector<std::uint8_t>(16, 1));
  bytes.resize(bytes.size() - 8);  // the file size word still says 16 texels
  const std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
  std::memcpy(bytes.data() + 2, &size, 4);
  const std::uint32_t record = call(0x4D9950, place(bytes), 0, 1, 0);
  const std::uint32_t buffer = u32(record + 8);
  EXPECT_EQ(a.get<std::uint8_t>(buffer), 0);        // the top rows lay past the end
  EXPECT_EQ(a.get<std::uint8_t>(buffer + 12), 1);   // the bottom row was inside

  // A bitmap that ends inside its colour table reads only the colours before its end.
  std::string cut = bmp_8(4, 1, {{255, 255, 255}, {255, 255, 255}}, 2, {1, 1, 1, 1});
  cut.resize(54 + 4);
  const std::uint32_t cut_size = static_cast<std::uint32_t>(cut.size());
  std::memcpy(cut.data() + 2, &cut_size, 4);
  cut += std::string(8, '\x7F');  // guest bytes past the bitmap's end
  const std::uint32_t short_record = call(0x4D9950, place(cut), 0, 1, 0);
  EXPECT_EQ(table_entry(short_record, 12, 0), 0xFFFF);
  EXPECT_NE(table_entry(short_record, 12, 1), 0xBDEF);  // the bytes past the end are not a colour

  // A bitmap that ends inside its header reads the fields past its end as 0:
  // an empty picture, which the surface layer refuses (not the bytes past
  // its end taken for a picture too large to load).
  std::string stub = bmp_8(4, 4, {{255, 255, 255}}, 1, std::vector<std::uint8_t>(16, 1));
  stub.resize(20);
  const std::uint32_t stub_size = static_cast<std::uint32_t>(stub.size());
  std::memcpy(stub.data() + 2, &stub_size, 4);
  stub += std::string(64, '\x7F');
  const std::uint32_t stub_at = place(stub);
  EXPECT_EQ(fault_text<runtime::ServiceFault>([&] { kits->texture_kit.load_indexed_bitmap(stub_at, 0, 1, 0); }),
            "pc\\d3dtex(1577): the surface layer answered 0x80070057");
}

// A picture file that could not be loaded leaves its caller no bitmap (0):
// without a replacement file that is the same empty picture, refused by the
// surface layer, not a read of the header at guest 0.
TEST_F(IndexedBitmaps, NoBitmapIsAnEmptyPicture) {
  // Whatever lies at guest 0 is not taken for the picture.
  const std::string other = bmp_8(4, 4, {{255, 255, 255}}, 1, std::vector<std::uint8_t>(16, 1));
  a.memory.write(0, other.data(), other.size());
  EXPECT_EQ(fault_text<std::exception>([&] { kits->texture_kit.load_indexed_bitmap(0, 0, 1, 0); }),
            "pc\\d3dtex(1577): the surface layer answered 0x80070057");
}

TEST_F(IndexedBitmaps, CountsTheEntriesTheTexelsUse) {
  const std::vector<Rgb> table = {{0, 0, 0}, {1, 1, 1}, {80, 80, 80}, {200, 10, 10}};
  const std::uint32_t record = call(0x4D9950, place(bmp_8(4, 2, table, 4, std::vector<std::uint8_t>(8, 3))), 0, 1, 0);
  EXPECT_EQ(call(0x4DA260, record), 1u);
  const std::uint32_t mixed =
      call(0x4D9950, place(bmp_8(4, 1, table, 4, {0, 2, 3, 2})), 0, 1, 0);
  EXPECT_EQ(call(0x4DA260, mixed), 3u);

  // The 16-bit copy of an empty texture counts nothing.
  put_u32(0x29DA3A0, 1);
  a.put_i16s(mixed + 24, {0, 0});
  EXPECT_EQ(call(0x4DA260, mixed), 0u);
}

}  // namespace
}  // namespace plankrun::testing
