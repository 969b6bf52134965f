// The part palettes on a custom skater object laid by the test, by retail
// address.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitdll/kits/kits.h"
#include "tests/runtime/create/create_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::vector<std::uint32_t>>;
// Builds a custom skater object in guest memory and runs the part-palette natives on it. A slot
// has a table of remembered HSV colours, a palette handle and a colour shift. Binding a material
// fills the handle and table; averaging the table gives the slot's present hue; a requested colour
// is stored as its distance from that average; the refresh then applies the shift and stores the
// palette. A texture name can override the average through a table of bitmap hues.
constexpr std::uint32_t kSkater = 0x00640000;
constexpr std::uint32_t kTables = 0x00650000;  // slot p's HSV table at + 0x1000 p
constexpr std::uint32_t kNames = 0x00660000;
constexpr std::uint32_t kOut = 0x00670000;
constexpr std::uint32_t kHandle = 0x00671000, kSecondHandle = 0x00672000, kMaterial = 0x00673000;
constexpr std::int32_t kDegree = 0x100000;

std::uint32_t table_of(std::uint32_t slot) { return kTables + 0x1000 * slot; }
// Rows are 16 bytes apart; the tests read the first three words: hue in whole degrees, then
// saturation and value factors, for which 128 is neutral.
std::uint32_t shift_of(std::uint32_t slot) { return kSkater + 356 + 16 * slot; }

class CreatePaletteTest : public CreateArena {
 protected:
  CreatePaletteTest() {
    for (std::uint32_t p = 0; p < 9; ++p) put_u32(kSkater + 140 + 4 * p, table_of(p));
    // The bitmap hue table: two names, then an empty one.
    a.put_text(kNames, "Face_Red.bmp");
    a.put_text(kNames + 32, "blue.bmp");
    a.put_text(kNames + 64, "");
    // Each pair is a name's address and its hue in degrees. The pair with the empty name ends the
    // list.
    a.put_i32s(0x525E10, {static_cast<int>(kNames), 10, static_cast<int>(kNames + 32), 200,
                          static_cast<int>(kNames + 64), 0});
  }
  // Entries [from, to) of slot p's table with that hue (whole degrees), full saturation and value.
  void hues(std::uint32_t slot, int from, int to, int degrees) {
    for (int i = from; i < to; ++i) a.put_i32s(table_of(slot) + 16 * i, {degrees * kDegree, 0x100000, 0xFF000, 0});
  }
  std::vector<int> shift(std::uint32_t slot) const { return a.i32s(shift_of(slot), 3); }
  // Names are 16 bytes apart, so one with its terminator must fit in that.
  void texture_name(std::uint32_t slot, const std::string& name) { a.put_text(kSkater + 648 + 16 * slot, name); }
};

TEST_F(CreatePaletteTest, NativesSitAtTheirRetailAddresses) {
  expect_native_rows({{0x4226E0, "Bitmap_HueLookup", 1, 4},
                      {0x422790, "CreatePart_AverageHsv", 2, 5},
                      {0x422A80, "CreatePart_SetHueShift", 2, 5},
                      {0x422C10, "CreatePart_ApplyColourPreset", 2, 2},
                      {0x4214F0, "CreatePart_UpdateTextureAnimation", 2, 2},
                      {0x422460, "CreatePart_SetPaletteHandle", 2, 2}});
}

TEST_F(CreatePaletteTest, BitmapHuesAreFoundInAnyLetterCase) {
  a.put_text(kOut + 64, "FACE_red.BMP");
  put_u32(kOut, 0xFFFF);
  EXPECT_EQ(call(0x4226E0, kOut + 64, kOut, kOut + 4, kOut + 8), 1u);
  EXPECT_EQ(u32(kOut), 10u);
  // The whole name must match: without the extension nothing is found, the result is 0 and the hue
  // output is 0.
  a.put_text(kOut + 64, "face_red");
  EXPECT_EQ(call(0x4226E0, kOut + 64, kOut + 16, kOut + 4, kOut + 8), 0u);
  EXPECT_EQ(u32(kOut + 16), 0u);
  EXPECT_TRUE(assertions().empty());
  a.put_text(kOut + 64, "BLUE.bmp");
  // A null output is reported, yet the lookup still succeeds and the hue is still written.
  EXPECT_EQ(call(0x4226E0, kOut + 64, kOut, 0, kOut + 8), 1u);
  EXPECT_EQ(u32(kOut), 200u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x55FE10}));
}

TEST_F(CreatePaletteTest, AverageTakesRedsAroundZero) {
  // Hues of 340 count as -20 here; a plain mean of 20 and 340 would land at 215, far from red.
  hues(1, 0, 100, 20);
  hues(1, 100, 256, 340);
  method(0x422790, kSkater, 1, kOut, kOut + 4, kOut + 8, 0);
  EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{356, 255, 254}));  // (100 x 20 - 156 x 20) / 256 = -4, plus 360
  // Without the straddle the plain average stays; slot 2 with the half flag averages 128 entries.
  hues(2, 0, 128, 100);
  hues(2, 128, 256, 300);
  put_u32(0x561CB4, kManager);  // an empty table: no set declares a hue
  // With the flag set only the first half is read, where the hue is 100 throughout.
  method(0x422790, kSkater, 2, kOut, kOut + 4, kOut + 8, 1);
  EXPECT_EQ(u32(kOut), 100u);
  method(0x422790, kSkater, 2, kOut, kOut + 4, kOut + 8, 0);
  // 129 entries of 100 and 127 of 300 add up to 51000, and 51000 / 256 is 199; a plain mean would
  // be 200.
  EXPECT_EQ(u32(kOut), 199u);  // entry numbers from 1: the first entry twice, the last never
  EXPECT_TRUE(assertions().empty());
}

TEST_F(CreatePaletteTest, ASetsTextureMayDeclareTheHue) {
  hues(6, 0, 256, 50);
  // Palette slot 6 takes its set from group 4 of the custom record that this word selects, hence
  // the 128 + 100 + 16 below.
  put_u32(kSkater + 644, 1);  // custom slot 1
  put_u32(0x56A488 + 128 + 100 + 16, 0);  // group 4's set: id 0
  runtime::create::TextureSets::Record r;
  // The set's first texture is "Blue.bmp", which matches "blue.bmp" in the bitmap table, so the
  // declared 200 replaces the average of 50.
  r.put32(48, kits->texture_sets.find_named(kDatabase, "Blue.bmp"));
  r.put8(64, 1);
  kits->texture_sets.commit_record(kManager, r);
  put_u32(0x56A87C, kManager);
  EXPECT_EQ(kits->create_palette.average(kSkater, 6, 0).hue, 200);
  // A set id that is not in the table keeps the average hue; no manager at all asserts.
  put_u32(0x56A488 + 128 + 100 + 16, 5);
  EXPECT_EQ(kits->create_palette.average(kSkater, 6, 0).hue, 50);
  EXPECT_TRUE(assertions().empty());
  put_u32(0x56A87C, 0);
  EXPECT_EQ(kits->create_palette.average(kSkater, 6, 0).hue, 50);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x55FE10}));
}

TEST_F(CreatePaletteTest, ASetWithoutItsEntryKeepsTheAverageAndReadsNoName) {
  hues(6, 0, 256, 50);
  put_u32(kSkater + 644, 1);
  put_u32(0x56A488 + 128 + 100 + 16, 0);
  runtime::create::TextureSets::Record r;
  r.put8(64, 1);
  kits->texture_sets.commit_record(kManager, r);
  put_u32(0x56A87C, kManager);
  // A name read through entry 0 or 0xFFFFFFF8 would lie in the refused first page.
  a.refuse(0, 0x1000);
  // The first texture word of the first record in the table. The name lies 8 bytes into an entry,
  // so entry 0 would be read at 8 and entry 0xFFFFFFF8 would wrap to 0.
  const std::uint32_t first_entry = kManager + 4 + 48;
  for (const std::uint32_t entry : {0u, 0xFFFFFFF8u}) {
    forget_calls();
    put_u32(first_entry, entry);
    EXPECT_EQ(kits->create_palette.average(kSkater, 6, 0).hue, 50) << std::hex << entry;
    EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x55FE10})) << std::hex << entry;
  }
}

TEST_F(CreatePaletteTest, ShiftsAndPresets) {
  hues(1, 0, 256, 30);
  hues(2, 0, 256, 30);
  // The shift is the wanted hue minus the average: 100 - 30 = 70. Saturation and value are stored
  // as given.
  method(0x422A80, kSkater, 1, 100, 90, 110, 0);
  EXPECT_EQ(shift(1), (std::vector<int>{70, 90, 110}));
  // A hue of -1 means no colour, so the neutral shift is stored and the 5 and 6 are ignored.
  method(0x422A80, kSkater, 1, 0xFFFFFFFF, 5, 6, 0);
  EXPECT_EQ(shift(1), (std::vector<int>{0, 128, 128}));

  a.put_i32s(0x525C00 + 12 * 3, {40, 100, 140});
  // Slot 1 reads the first of these bytes and slot 2 the second, which is 0.
  a.memory.write(kSkater + 792, std::vector<std::uint8_t>{3, 0, 3, 3});
  for (std::uint32_t p : {1u, 2u, 4u}) put_u32(kSkater + 320 + 4 * p, kHandle);
  // The nines show whether a slot's shift was rewritten or left alone.
  a.put_i32s(shift_of(2), {9, 9, 9});
  a.put_i32s(shift_of(4), {9, 9, 9});
  method(0x422C10, kSkater, 1, 1);
  // Preset 3 has hue 40 and the average is 30, leaving 10.
  EXPECT_EQ(shift(1), (std::vector<int>{10, 100, 140}));
  method(0x422C10, kSkater, 2, 1);  // colour byte 0: no preset, the shift cleared
  EXPECT_EQ(shift(2), (std::vector<int>{0, 128, 128}));
  method(0x422C10, kSkater, 4, 0);  // no preset for slot 4
  EXPECT_EQ(shift(4), (std::vector<int>{9, 9, 9}));
  method(0x422C10, kSkater, 3, 0);  // slot 3 has no palette
  EXPECT_EQ(shift(3), (std::vector<int>{0, 0, 0}));
}

TEST_F(CreatePaletteTest, RefreshFoldsTheHueAndRewritesThePalettes) {
  put_u32(kSkater + 320 + 4 * 1, kHandle);
  put_u32(kSkater + 320 + 4 * 2, kHandle);
  put_u32(kSkater + 500, kSecondHandle);
  a.put<std::uint8_t>(kHandle + 3, 1);
  a.put<std::uint8_t>(kSecondHandle + 3, 1);
  struct Case {
    std::uint32_t slot;
    std::string name;
    std::int32_t hue, folded;
    std::size_t stores;
  };
  // The first two cases differ only in the texture name: with shirt_01.bmp nothing is folded or
  // stored. Folding keeps the sign, so -400 becomes -40, and 725 loses two turns. Slot 2 stores
  // twice because it also has a second palette.
  for (const Case& c : {Case{1, "shirt_01.bmp", 400, 400, 0}, Case{1, "shirt_00.bmp", 400, 40, 1},
                        Case{1, "shirt_00.bmp", -400, -40, 1}, Case{2, "board_00.bmp", 725, 5, 2}}) {
    forget_calls();
    texture_name(c.slot, c.name);
    a.put_i32s(shift_of(c.slot), {c.hue, 128, 128});
    method(0x4214F0, kSkater, c.slot, 0);
    EXPECT_EQ(shift(c.slot)[0], c.folded) << c.name << " " << c.hue;
    EXPECT_EQ(args_of("palette_store").size(), c.stores) << c.name;
  }
  // The log is cleared at the start of each case, so this sees only the stores of the last one.
  EXPECT_EQ(args_of("palette_store"), (Words{{kHandle, 0x7FF0E000}, {kSecondHandle, 0x7FF0E000}}));
  forget_calls();
  // Slot 9 is past the nine slots 0 to 8 and is reported.
  method(0x4214F0, kSkater, 9, 0);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5263EC}));
}

TEST_F(CreatePaletteTest, BindingASlotRemembersItsPalette) {
  // The palette handle is taken from + 28 of the material that the host finds.
  put_u32(kMaterial + 28, kHandle);
  a.put<std::uint8_t>(kHandle + 3, 1);
  a.host.answers["find_material"] = kMaterial;
  method(0x422460, kSkater, 2, 0xABCD);
  EXPECT_EQ(u32(kSkater + 320 + 8), kHandle);
  EXPECT_EQ(args_of("find_material"), (Words{{0xABCD}}));
  EXPECT_EQ(args_of("palette_read"), (Words{{kHandle, 0x7FF0E000}}));
  EXPECT_EQ(u32(kSkater + 500), 0u);  // no second material

  forget_calls();
  // A nonzero word here names a second material for slot 2; its handle goes to + 500.
  put_u32(kSkater + 504, 0x1234);
  method(0x422460, kSkater, 2, 0xABCD);
  EXPECT_EQ(args_of("find_material"), (Words{{0xABCD}, {0x1234}}));
  EXPECT_EQ(args_of("palette_read").size(), 1u);  // the second palette is not remembered
  EXPECT_EQ(u32(kSkater + 500), kHandle);

  forget_calls();
  // Material 0 unbinds the slot, though the host would still answer with a material.
  method(0x422460, kSkater, 2, 0);
  EXPECT_EQ(u32(kSkater + 320 + 8), 0u);
  a.host.answers["find_material"] = 0;
  forget_calls();
  // A material that cannot be found is reported and no palette is read.
  method(0x422460, kSkater, 1, 0x99);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x526410, 0x5264FC}));
  EXPECT_TRUE(args_of("palette_read").empty());
}

}  // namespace
}  // namespace plankrun::testing
