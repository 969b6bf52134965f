// The colour model: conversions, presets, saved colours and palettes, by
// retail address with and without a service host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitdll/kits/kits.h"
#include "runtime/create/create_color.h"
#include "tests/support/kits_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using runtime::create::CreateColor;
using runtime::create::Hsv;
using runtime::create::RgbResult;

// Checks colour conversion at two levels: directly through the model's static functions, and
// through natives called by address, which take guest pointers and report bad input as recorded
// assertions. Hue is fixed point with 20 fraction bits, so a full turn is 0x16800000; saturation
// 0x100000 is full, and value is a byte shifted left by 12. The palette tests lay a table of HSV
// entries, run the native, then decode the 16-bit colours it handed to the palette service. A test
// that needs no host calls replay() first, and the service data is then found in another place.
constexpr std::int32_t kDegree = 0x100000;
constexpr std::uint32_t kOut = 0x00600000;
constexpr std::uint32_t kTable = 0x00610000;
constexpr std::uint32_t kHandle = 0x00620000;
constexpr std::uint32_t kScratch = 0x7FF0E000;

class CreateColorTest : public KitsArena {
 protected:
  // Entries are 16 bytes apart. The fourth word carries the colour's top bit: 0x8000 there comes
  // back as bit 15 of the stored 16-bit colour.
  void set_entry(std::uint32_t i, std::int32_t hue, std::int32_t saturation, std::int32_t value, std::uint32_t flags) {
    a.put_i32s(kTable + 16 * i, {hue, saturation, value, static_cast<int>(flags)});
  }
  // The 16-bit colours of the last palette store's text.
  std::vector<std::uint16_t> stored() const {
    // With a host the calls are recorded by the host, without one by the services object, so the
    // right log must be picked. Later stores overwrite earlier ones, and with no store at all the
    // result is empty.
    std::string text;
    if (a.services.host != nullptr) {
      for (const SeenCall& c : a.host.seen) {
        if (c.name == "palette_store") text = c.text;
      }
    } else {
      for (const auto& c : a.services.calls) {
        if (c.name == "palette_store") text = c.text;
      }
    }
    std::vector<std::uint16_t> out;
    // Low byte first: 0xE1, 0x83 gives 0x83E1. The casts to unsigned keep bytes from 0x80 up from
    // spreading their sign into the high byte.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
      out.push_back(static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[i]) |
                                               static_cast<std::uint8_t>(text[i + 1]) << 8));
    }
    return out;
  }
};

TEST_F(CreateColorTest, NativesSitAtTheirRetailAddresses) {
  // The last number of a row matches the count of arguments the tests pass to that native.
  expect_native_rows({{0x423CD0, "Color_RgbToHsv", 0, 6},
                      {0x423EA0, "Color_HsvToRgb", 0, 6},
                      {0x41F0C0, "Color_PresetHsv", 0, 4},
                      {0x424280, "Palette_SavedColour", 0, 5},
                      {0x424330, "Palette_ShiftHsv", 0, 6},
                      {0x4241A0, "Create_RememberPalette", 0, 2}});
}

TEST(CreateColorModel, RgbToHsv) {
  struct Case {
    std::uint8_t r, g, b;
    Hsv hsv;
  };
  // Pure blue is 240 degrees, 0xF000000. In the last case green is largest, so the hue is 60 * (2
  // + 64/128) = 150 degrees. The divisions truncate: (1 << 20) / 255 is the 4112 of the red case.
  for (const Case& c : {Case{0, 0, 0, {0, 0, 0}}, Case{255, 255, 255, {0, 0, 0xFF000}},
                        Case{0, 0, 255, {0xF000000, 0x100000, 0xFF000}},
                        // The red branch with a difference of -1: the negative hue wraps to just under 360.
                        Case{255, 0, 1, {0x16800000 - 60 * 4112, 0x100000, 0xFF000}},
                        Case{0, 128, 64, {60 * (0x200000 + (64 << 20) / 128), (128 << 20) / 128, 128 << 12}}}) {
    EXPECT_EQ(CreateColor::to_hsv(c.r, c.g, c.b), c.hsv) << int(c.r) << " " << int(c.g) << " " << int(c.b);
  }
}

TEST(CreateColorModel, HsvToRgb) {
  struct Case {
    std::int32_t hue, saturation, value;
    RgbResult rgb;
  };
  // Halfway between red and yellow, green is 255 / 2, cut to 127.
  const RgbResult orange{255, 127, 0, 1, 1, 1};
  // The last three fields are status flags. The first is 0 when the hue is still negative after
  // one turn is added (-400 becomes -40); the other two are 0 when no colour comes out. Folding
  // 1080 degrees by two turns leaves 360, which is already out of range. Zero or negative
  // saturation gives grey, so the hue no longer decides the colour.
  for (const Case& c : {Case{0, 0x100000, 0xFF000, {255, 0, 0, 1, 1, 1}},
                        Case{120 * kDegree, 0x100000, 0xFF000, {0, 255, 0, 1, 1, 1}},
                        Case{30 * kDegree, 0x100000, 0xFF000, orange},
                        Case{750 * kDegree, 0x100000, 0xFF000, orange},   // folded by two turns
                        Case{-330 * kDegree, 0x100000, 0xFF000, orange},  // one turn added
                        Case{390 * kDegree, 0x100000, 0x7FFFFFF, orange},  // a value past 0xFFFFF reads as 255
                        Case{-400 * kDegree, 0, 0x80000, {128, 128, 128, 0, 1, 1}},  // grey whatever the hue
                        Case{5 * kDegree, -7, 0x100000, {255, 255, 255, 1, 1, 1}},
                        Case{-400 * kDegree, 0x80000, 0x80000, {0, 0, 0, 0, 0, 0}},
                        Case{1080 * kDegree, 0x80000, 0x80000, {0, 0, 0, 1, 0, 0}}}) {
    EXPECT_EQ(CreateColor::to_rgb(c.hue, c.saturation, c.value), c.rgb) << c.hue << " " << c.saturation;
  }
}

TEST_F(CreateColorTest, ConversionNativesAssertAndWriteInOrder) {
  call(0x423CD0, 0x1FF, 0x100, 0x201, kOut, kOut + 4, kOut + 8);  // low bytes: 255, 0, 1
  EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{0x16800000 - 60 * 4112, 0x100000, 0xFF000}));
  EXPECT_TRUE(assertions().empty());
  // Three null outputs give three different assertions, in this fixed order.
  call(0x423CD0, 1, 2, 3, 0, 0, 0);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x525718, 0x525708, 0x5256F8}));

  forget_calls();
  call(0x423EA0, 120 * kDegree, 0x100000, 0xFF000, kOut, kOut + 1, kOut + 2);
  EXPECT_EQ(a.bytes(kOut, 3), std::string("\x00\xFF\x00", 3));
  // The filler tells an untouched output from one written as 0.
  a.memory.write(kOut, std::vector<std::uint8_t>{9, 9, 9});
  call(0x423EA0, static_cast<std::uint32_t>(-400 * kDegree), 0x80000, 0x80000, kOut, kOut + 1, kOut + 2);
  EXPECT_EQ(a.bytes(kOut, 3), "\x09\x09\x09");  // nothing written
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5266C4, 0x5266AC}));
  forget_calls();
  // Only the first and third outputs are null, so just those two are reported.
  call(0x423EA0, 0, 0, 0, 0, kOut, 0);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5266F8, 0x5266D8}));
}

TEST_F(CreateColorTest, PresetsAndSavedColours) {
  // Preset rows are 12 bytes: hue, saturation, value. Number 0 stands for no preset and yields -1
  // in all three outputs.
  a.put_i32s(0x525C00 + 12 * 3, {40, 100, 140});
  call(0x41F0C0, 3, kOut, kOut + 4, kOut + 8);
  EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{40, 100, 140}));
  call(0x41F0C0, 0, kOut, kOut + 4, kOut + 8);
  EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{-1, -1, -1}));

  // The hue loses its fraction; the other two are scaled by 255 / 0x100000. So 0xFF000 reads as
  // 254, not 255, 0x80000 as 127 and 0x1000 as 0.
  set_entry(0, 200 * kDegree + 5, 0x100000, 0xFF000, 0);
  set_entry(1, -kDegree, 0x80000, 0x1000, 0);
  // Entry numbers start at 1, and lower ones read the first entry too.
  for (const std::int32_t first : {0, 1, -5}) {
    call(0x424280, static_cast<std::uint32_t>(first), kTable, kOut, kOut + 4, kOut + 8);
    EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{200, 255, 254})) << first;
  }
  call(0x424280, 2, kTable, kOut, kOut + 4, kOut + 8);
  EXPECT_EQ(a.i32s(kOut, 3), (std::vector<int>{-1, 127, 0}));
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(kits->create_color.saved_colour(1, 0), (Hsv{0, 0, 0}));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x526708}));
}

TEST_F(CreateColorTest, ShiftPaletteWithAHost) {
  a.put<std::uint8_t>(kHandle + 3, 0);  // 256 colours
  for (std::uint32_t i = 0; i < 256; ++i) set_entry(i, 0, 0x100000, 0xFF000, i == 1 ? 0x8000 : 0);
  set_entry(2, 0, 0, 0, 0);       // black
  set_entry(3, 0, 0, 0, 0x8000);  // black, semi-transparent
  // 128 is the neutral factor for saturation and value, so only the hue moves, by 120 degrees, and
  // only for the first 3 entries.
  call(0x424330, kHandle, kTable, 120, 128, 128, 3);
  const std::vector<std::uint16_t> colours = stored();
  ASSERT_EQ(colours.size(), 256u);
  // Red sits in the low five bits and green in the next five: 31 << 5 is 0x3E0, plus the forced
  // red 1.
  EXPECT_EQ(colours[0], 0x3E1);   // red turned green; red raised to 1
  EXPECT_EQ(colours[1], 0x83E1);  // the flag bit kept
  EXPECT_EQ(colours[2], 0x0001);  // black: red is never 0
  EXPECT_EQ(colours[3], 0x8001);
  EXPECT_EQ(colours[4], 0x001F);  // past the count: converted unchanged
  EXPECT_EQ(args_of("palette_store"), (std::vector<std::vector<std::uint32_t>>{{kHandle, kScratch}}));
  // The store call passes this buffer, so the second colour must be at + 2.
  EXPECT_EQ(a.get<std::uint16_t>(kScratch + 2), 0x83E1);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(CreateColorTest, ShiftPaletteWithoutAHost) {
  replay();
  a.put<std::uint8_t>(kHandle + 3, 1);  // 16 colours: a count of 128 shifts all of them
  for (std::uint32_t i = 0; i < 16; ++i) set_entry(i, 0, 0x100000, 0xFF000, 0);
  call(0x424330, kHandle, kTable, 120, 128, 128, 128);
  EXPECT_EQ(stored(), std::vector<std::uint16_t>(16, 0x3E1));
  EXPECT_EQ(args_of("palette_store"), (std::vector<std::vector<std::uint32_t>>{{kHandle}}));
  // Half the value and no saturation: grey 127.
  call(0x424330, kHandle, kTable, 0, 0, 64, 16);
  // 0xFF000 * 64 / 128 is 0x7F800, whose byte is 127; five bits keep 127 >> 3 = 15.
  EXPECT_EQ(stored(), std::vector<std::uint16_t>(16, (15 << 10) | (15 << 5) | 15));
  // A hue pushed below a turn under 0 asserts and gives black.
  call(0x424330, kHandle, kTable, -400, 128, 128, 1);
  EXPECT_EQ(stored()[0], 0x0001);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5266C4, 0x5266AC}));
  // The log was not cleared, so the two null pointers bring the total from 2 to 4.
  call(0x424330, 0, 0, 0, 128, 128, 1);
  EXPECT_EQ(assertions().size(), 4u);
}

TEST_F(CreateColorTest, RememberPalette) {
  a.put<std::uint8_t>(kHandle + 3, 1);
  // Plays the palette read by writing 16 colours to the buffer named in the second argument: red
  // with the top bit set, then greens.
  a.host.during = [this](const SeenCall& c) {
    if (c.name != "palette_read") return;
    for (std::uint32_t i = 0; i < 16; ++i) a.put<std::uint16_t>(c.args.at(1) + 2 * i, i == 0 ? 0x801F : 0x03E0);
  };
  call(0x4241A0, kHandle, kTable);
  EXPECT_EQ(args_of("palette_read"), (std::vector<std::vector<std::uint32_t>>{{kHandle, kScratch}}));
  // Five-bit 31 widens to 31 << 3 = 248, not 255, and the top bit moves to the flags word.
  EXPECT_EQ(a.i32s(kTable, 4), (std::vector<int>{0, 0x100000, 248 << 12, 0x8000}));
  EXPECT_EQ(a.i32s(kTable + 16, 4), (std::vector<int>{120 * kDegree, 0x100000, 248 << 12, 0}));

  replay();
  // Each scripted word holds two colours: 0x001F (red) in the low half, 0x7C00 (blue) in the high
  // half.
  a.services.scripted["palette_read"] = {0x7C00001F, 0x00000000};
  a.put<std::uint8_t>(kHandle + 3, 0);
  call(0x4241A0, kHandle, kTable);
  EXPECT_EQ(a.i32s(kTable, 4), (std::vector<int>{0, 0x100000, 248 << 12, 0}));  // the lower half first
  EXPECT_EQ(a.i32s(kTable + 16, 4), (std::vector<int>{240 * kDegree, 0x100000, 248 << 12, 0}));
  EXPECT_EQ(a.i32s(kTable + 32, 4), (std::vector<int>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace plankrun::testing
