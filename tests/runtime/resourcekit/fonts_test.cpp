// Fonts: the font file's size checks, the font object and glyph table built
// from it (the render-kit and front-end calls answered by the recording
// host), the slot table, the unload, and the font object's own routines.

#include <gtest/gtest.h>

#include <string>

#include "tests/runtime/resourcekit/resource_arena.h"
#include "tests/support/pre_builder.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kSlotWords = 0x56161C;
constexpr std::uint32_t kSlotNames = 0x56163C;
constexpr std::uint32_t kImageCall = 0x456D10;

class Fonts : public ::testing::Test {
 protected:
  Fonts() {
    a.host.answers["engine_0048a490"] = 5;  // GetFree16Slot
    a.put<std::uint32_t>(0x56B4F4, 480);    // the palette rows' base
    a.put<std::uint32_t>(0x56B6F8, 0x3F0);  // the palette x position
    a.route("engine_00456d10", [](const Words& w) { return w[0]; });  // the image constructed in place
    a.route("engine_004d98d0", [](const Words& w) { return w[0] ^ 0x1000; });
  }
  std::uint32_t load(const std::string& name, const std::string& bytes) {
    a.files[name] = bytes;
    return a.kit.font_load(a.text(name));
  }
  std::vector<SeenCall> calls(const std::string& name) const {
    std::vector<SeenCall> out;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == name) out.push_back(call);
    }
    return out;
  }
  std::string slot_name(std::uint32_t slot) const { return a.bytes(kSlotNames + 16 * slot, 16).c_str(); }

  ResourceArena a;
};

TEST_F(Fonts, FontFilesOfFortyBytesOrLessAreReported) {
  struct Case {
    std::string bytes;
    bool present;
    Words reports;
    bool built;
  } cases[] = {
      {std::string(41, '\0'), true, {}, true},
      {std::string(40, '\0'), true, {0x52BDDC}, true},
      {"", true, {0x52BDDC, 0x52BDCC}, false},
      {"", false, {0x52BB0C, 0x52BDDC}, false},
  };
  for (const Case& c : cases) {
    a.host.seen.clear();
    a.files.clear();
    if (c.present) a.files["font.fnt"] = c.bytes;
    for (std::uint32_t slot = 0; slot < 8; ++slot) a.put<std::uint32_t>(kSlotWords + 4 * slot, 0);
    const std::uint32_t made = a.kit.font_load(a.text("font.fnt"));
    EXPECT_EQ(a.asserts(), c.reports) << c.bytes.size();
    EXPECT_EQ(made != 0, c.built) << c.bytes.size();
  }
}

TEST_F(Fonts, TheFontObjectHoldsItsDefaultsTheGlyphTableAndTheClut) {
  const std::string file = font_file({{2, 3, 1, 7}, {1, 3, 2, 4}});
  const std::uint32_t made = load("big.fnt", file);
  ASSERT_NE(made, 0u);
  EXPECT_EQ(a.word(made), 0x5189F4u);
  EXPECT_EQ(a.i32s(made + 4, 12), (std::vector<int>{0, 0, 4, 4, 128, 128, 128, 0x100, 4, 4, 0, 4096}));
  EXPECT_EQ(a.word(made + 56), 2u);
  EXPECT_EQ(a.word(made + 60), ((5u + 480u) << 6) | ((0x3F0u >> 4) & 0x3F));
  EXPECT_EQ(a.word(made + 64), 0u);
  EXPECT_EQ(a.args_of("engine_0044abb0", 0), Words{made});
  EXPECT_EQ(a.args_of("engine_0044abb0", 1), Words{0});
  EXPECT_EQ(a.word(kSlotWords), made);
  EXPECT_EQ(slot_name(0), "big.fnt");

  // The glyph table: one entry per glyph and the substitute; each image is
  // made from the glyph's pixels, which start on multiples of 4 bytes.
  const std::uint32_t table = a.word(made + 52);
  const auto images = calls("engine_00456d10");
  ASSERT_EQ(images.size(), 3u);
  const std::uint32_t pixels = images[0].args[1];
  const std::uint32_t clut = a.word(made + 60) & 0xFFFF;
  EXPECT_EQ(images[0].args, (Words{images[0].args[0], pixels, 7, 3, 0, 0, 4, clut}));
  EXPECT_EQ(images[1].args[1], pixels + 12) << "2 * 3 units";
  EXPECT_EQ(images[2].args[2], 7u);
  EXPECT_EQ(images[2].args[3], 3u);
  for (std::uint32_t k = 0; k < 3; ++k) {
    const std::uint32_t image = a.word(table + 8 * k);
    EXPECT_EQ(image, images[k].args[0]) << k;
    EXPECT_EQ(a.get<std::uint8_t>(image + 5), 1) << k;
    EXPECT_EQ(a.get<std::uint8_t>(image + 10), 0) << k;
  }
  EXPECT_EQ(a.bytes(table + 4, 3), "\x07\x03\x01");
  EXPECT_EQ(a.bytes(table + 12, 3), "\x04\x03\x02");
  EXPECT_EQ(a.bytes(table + 20, 3), "\x07\x03\x01") << "the substitute has glyph 0's measures";

  // The palette is copied out and converted; the texture records see it.
  const auto palette_call = calls("engine_004da780");
  ASSERT_EQ(palette_call.size(), 1u);
  EXPECT_EQ(palette_call[0].args[1], 16u);
  const auto textures = calls("engine_004d98d0");
  ASSERT_EQ(textures.size(), 3u);
  EXPECT_EQ(textures[0].args, (Words{pixels, 7, 3, palette_call[0].args[0], 16, 0}));
  EXPECT_EQ(a.word(0x562010), textures[2].args[0] ^ 0x1000);

  // The file's buffer, the substitute's pixels and the palette are freed.
  EXPECT_EQ(a.count("engine_0046f4d0"), 3u);
}

TEST_F(Fonts, AnOddPixelCountIsPaddedAndTheSubstituteIsAllTwelves) {
  // Glyph 0: 1 unit by 3 rows, 3 units, padded to 8 bytes.
  const std::uint32_t made = load("odd.fnt", font_file({{1, 3, 0, 4}, {2, 1, 0, 8}}));
  ASSERT_NE(made, 0u);
  const auto images = calls("engine_00456d10");
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[1].args[1], images[0].args[1] + 8);
  // The substitute's pixels: 2 * h * r = 6 bytes of 0x12, taken before they are freed.
  const std::uint32_t blank = images[2].args[1];
  const auto allocations = calls("engine_0046f490");
  EXPECT_EQ(allocations[3].args[0], 6u);
  EXPECT_EQ(a.bytes(blank, 6), std::string(6, '\x12'));
  EXPECT_EQ(a.args_of("engine_0046f4d0", 0)[0], blank);
}

TEST_F(Fonts, AFontWithoutGlyphsBuildsOnlyTheSubstituteFromThePaletteBytes) {
  const std::uint32_t made = load("none.fnt", font_file({}) + std::string(8, '\0'));
  ASSERT_NE(made, 0u);
  const auto images = calls("engine_00456d10");
  ASSERT_EQ(images.size(), 1u);
  // Where glyph 0's record would be lie the palette bytes 0xA0, 0xA1, ...:
  // width at +16 (0xAC), height at +8 (0xA4), top at +12 (0xA8), row length at +4.
  const std::uint32_t table = a.word(made + 52);
  EXPECT_EQ(a.bytes(table + 4, 3), "\xAC\xA4\xA8");
  EXPECT_EQ(images[0].args[2], 0xACu);
  EXPECT_EQ(images[0].args[3], 0xA4u);
  EXPECT_EQ(calls("engine_0046f490")[3].args[0], 2u * 0xA4u * 0xA3A2A1A0u);
}

TEST_F(Fonts, AnImageThatCannotBeMadeLeavesZeroAndNoFlags) {
  a.route("engine_00466b70", [](const Words& w) { return w[0] == 92 ? 0u : 0x38000000u; });
  const std::uint32_t made = load("lean.fnt", font_file({{1, 2, 0, 4}}));
  ASSERT_EQ(made, 0x38000000u);
  EXPECT_EQ(a.word(a.word(made + 52)), 0u);
  EXPECT_EQ(a.count("engine_00456d10"), 0u);
}

TEST_F(Fonts, ANinthFontIsRefusedAndFindAndUnloadUseTheLowerSlot) {
  const std::string file = font_file({{1, 2, 0, 4}});
  for (int i = 0; i < 8; ++i) load(i < 2 ? "twice.fnt" : "f" + std::to_string(i), file);
  a.put<std::uint32_t>(kSlotNames + 128, 0x5A5A5A5Au);
  a.host.seen.clear();
  EXPECT_EQ(load("nine.fnt", file), 0u);
  EXPECT_EQ(a.asserts(), Words{0x52BDF4});
  EXPECT_EQ(a.count("engine_004e75b0"), 0u) << "no file is read for a refused font";
  EXPECT_EQ(a.word(kSlotNames + 128), 0x5A5A5A5Au);

  const std::uint32_t first = a.word(kSlotWords);
  EXPECT_EQ(a.kit.font_find(a.text("twice.fnt")), first);
  a.put<std::uint32_t>(0x6C00, 0x4D0000);  // a virtual table for the deleting destructor
  a.put<std::uint32_t>(first, 0x6C00);
  a.kit.font_unload(a.text("twice.fnt"));
  EXPECT_EQ(a.args_of("engine_0044ad30", 0), Words{first});
  EXPECT_EQ(a.args_of("vcall_004d0000", 0), Words{first});
  EXPECT_EQ(a.args_of("vcall_004d0000", 1), Words{1});
  EXPECT_EQ(a.word(kSlotWords), 0u);
  EXPECT_EQ(slot_name(0), "twice.fnt") << "the name stays";
  EXPECT_NE(a.word(kSlotWords + 4), 0u);

  // An unloaded name finds 0 without a report; a name never loaded reports.
  a.host.seen.clear();
  a.put<std::uint32_t>(kSlotWords + 4, 0);
  EXPECT_EQ(a.kit.font_find(a.text("twice.fnt")), 0u);
  EXPECT_TRUE(a.asserts().empty());
  a.kit.font_unload(a.text("twice.fnt"));
  EXPECT_EQ(a.count("engine_0044ad30"), 0u) << "an empty slot frees nothing";
  EXPECT_EQ(a.kit.font_find(a.text("never.fnt")), 0u);
  a.kit.font_unload(a.text("never.fnt"));
  EXPECT_EQ(a.asserts(), (Words{0x52BE08, 0x52BE08}));
}

TEST_F(Fonts, LongFontNamesAreCutToTheirSlotField) {
  load("a-font-with-a-long-name.fnt", font_file({{1, 2, 0, 4}}));
  EXPECT_EQ(slot_name(0), "a-font-with-a-l");
  EXPECT_EQ(slot_name(1), "");
}

TEST_F(Fonts, TheFontObjectsConstructorAndDeletingDestructor) {
  const std::uint32_t object = 0x32000000;
  EXPECT_EQ(a.loader.font_construct(object), object);
  EXPECT_EQ(a.word(object), 0x5189F4u);
  EXPECT_EQ(a.word(object + 60), 0xFFFFFFFFu);
  for (std::uint32_t flags : {0u, 1u}) {
    a.host.seen.clear();
    EXPECT_EQ(a.loader.font_scalar_delete(object, flags), object);
    EXPECT_EQ(a.word(object), 0x5184B4u);
    EXPECT_EQ(a.args_of("engine_00466bb0", 0), flags != 0 ? Words{object} : Words{});
  }
}

TEST_F(Fonts, TheTestScreenRunsAFramePerTickUntilTheHostAsksToQuit) {
  a.files["test.fnt"] = font_file({{1, 2, 0, 4}});
  a.put_text(0x525458, "test.fnt");
  a.route("engine_0044ada0", [this](const Words& w) { return a.kit.font_load(w[0]); });
  a.route("engine_0044b0a0", [this](const Words& w) { return a.kit.font_unload(w[0]), 0u; });
  int frames = 0;
  a.route("engine_00466c00", [&frames](const Words&) { return ++frames == 3 ? 1u : 0u; });
  a.route("engine_004f7ce0", [](const Words&) { return 1u; });  // every tick also shrinks and grows
  a.loader.font_test_loop();
  EXPECT_EQ(frames, 3);
  const std::uint32_t shown = a.word(kSlotWords);
  EXPECT_EQ(shown, 0u) << "the font is unloaded at the end";
  const auto draws = a.args_of("engine_004b0800", 1);
  EXPECT_EQ(draws, (Words{0, 256, 0})) << "the draw area alternates between the two buffers";
  EXPECT_EQ(a.count("engine_004b0600"), 3u);
}

}  // namespace
}  // namespace plankrun::testing
