// Skater models and animation files, through the natives at their retail
// addresses and by name: per-player copies, the model questions, and the
// compaction of an animation file to the animations the game uses.

#include <gtest/gtest.h>

#include "tests/runtime/psx/psx_arena.h"

namespace plankrun::testing {
namespace {

namespace rf = runtime::psx::region_field;

class Models : public PsxArena {
 protected:
  static constexpr std::uint32_t kName = 0x7FF00000;

  // A model file with one marked model, one texture and one palette of each
  // kind, and one relocated word (the first item's word at +4).
  static std::vector<std::uint8_t> model_file() {
    PsxFileSpec spec;
    spec.items = {{.word4 = 0x900}};
    spec.models = {{.flags = 0x08, .half26 = 0xFFFF}};
    spec.model_checksums = {0xC0DE};
    spec.textures = {0x100};
    spec.palettes16 = {0x200};
    spec.palettes256 = {0x300};
    spec.relocations = {8};  // file +16: the first item's +4
    spec.chunks = {{.type = 0x73424752, .data = {1, 2, 3, 4, 5, 6, 7, 8}}, {.type = 7 + 100, .data = {9, 9}}};
    return build_psx_file(spec);
  }
};

TEST_F(Models, TwoPlayersGetCopiesWhoseChecksumsDifferByFive) {
  files["skater.psx"] = model_file();
  a.put_text(kName, "skater");
  const std::uint32_t first = call(0x4B43E0, kName, 0);
  const std::uint32_t second = call(0x4B43E0, kName, 1);
  ASSERT_NE(first, second);
  EXPECT_EQ(region_name(first), "0kater");
  EXPECT_EQ(region_name(second), "1kater");
  const std::uint32_t zero = call(0x4B2030, 0x100);
  const std::uint32_t five = call(0x4B2030, 0x105);
  ASSERT_NE(zero, 0u);
  ASSERT_NE(five, 0u);
  EXPECT_EQ(args_of(engine_name(runtime::psx::kPaletteCreate))[2][0], 0x200u + 5);  // the second copy's palette moved too
  const std::uint32_t base = region_word(second, rf::kFileBase);
  EXPECT_EQ(u32(base + 16), 0x905u);  // the relocated word

  // Stripped: the RGBs chunk, the end word, the marked checksum, the texture table.
  const std::uint32_t chunks = base + u32(base + 4);
  EXPECT_EQ(u32(chunks), 0x73424752u);
  EXPECT_EQ(region_word(second, rf::kRgbs), chunks + 8);
  EXPECT_EQ(u32(chunks + 16), 0xFFFFFFFFu);
  EXPECT_EQ(region_word(second, rf::kTrailing), chunks + 20);
  EXPECT_EQ(u32(chunks + 20), 0xC0DEu);
  EXPECT_EQ(u32(chunks + 24), 1u);
  EXPECT_EQ(u32(chunks + 28), five);
  EXPECT_EQ(region_word(second, rf::kHierarchy), 0u);
  EXPECT_EQ(region_word(second, rf::kAnimation), 0u);

  // A name that a region holds is answered without a load.
  forget_calls();
  a.put_text(kName, "1kater");
  EXPECT_EQ(call(0x4B43E0, kName, 1), second);
  EXPECT_TRUE(args_of(engine_name(runtime::psx::kFileOpenLoad)).empty());
}

// A file that marks fewer models than it has keeps every model's checksum in
// front of its texture table, where the model questions and the release of
// its materials look for them.
TEST_F(Models, AFileWithUnmarkedModelsKeepsEveryChecksumBeforeItsTextures) {
  PsxFileSpec spec;
  spec.models = {{.flags = 0x08, .half26 = 0xFFFF}, {.flags = 0x08}, {.flags = 0x08}};
  spec.model_checksums = {0xC1, 0xC2, 0xC3};
  spec.textures = {0x100, 0x101};
  spec.chunks = {{.type = 0x73424752, .data = {1, 2, 3, 4}}, {.type = 0x52454948, .data = {5, 6, 7, 8}}};
  files["skater.psx"] = build_psx_file(spec);
  a.put_text(kName, "skater");
  const std::uint32_t region = call(0x4B43E0, kName, 0);
  ASSERT_LT(region, 20u);
  EXPECT_EQ(a.get<std::uint16_t>(runtime::psx::region_record(region) + rf::kMarkedModels), 1u);
  const std::uint32_t materials[] = {call(0x4B2030, 0x100), call(0x4B2030, 0x101)};
  const std::uint32_t trailing = region_word(region, rf::kTrailing);
  std::vector<std::uint32_t> kept;
  for (std::uint32_t i = 0; i < 6; ++i) kept.push_back(u32(trailing + 4 * i));
  EXPECT_EQ(kept, (std::vector<std::uint32_t>{0xC1, 0xC2, 0xC3, 2, materials[0], materials[1]}));

  const std::uint32_t object = 0x800000;
  a.put<std::uint8_t>(object + 31, static_cast<std::uint8_t>(region));
  a.put<std::uint16_t>(object + 26, 2);
  EXPECT_EQ(call(0x4B1F40, object), 0xC3u);
  EXPECT_EQ(call(0x4B1DE0, 0xC3, region), 2u);

  for (const std::uint32_t material : materials) EXPECT_EQ(usage(material), 1);
  call_named("PSX_DecrementMaterialUsage", region);
  for (const std::uint32_t material : materials) EXPECT_EQ(usage(material), 0);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{});
}

TEST_F(Models, AFileThatFailsToLoadTakesNoRegion) {
  a.put_text(kName, "missing");
  EXPECT_EQ(call(0x4B43E0, kName, 0), 0xFFFFFFFFu);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x55FE10}));
  EXPECT_EQ(call(0x4B46A0, kName, 0), 0xFFFFFFFFu);
  for (std::uint32_t r = 0; r < 20; ++r) EXPECT_EQ(region_name(r), "") << r;
}

TEST_F(Models, ModelQuestionsAboutAPlacedObject) {
  PsxFileSpec spec;
  spec.models = {{.flags = 0x08}, {.flags = 0x08}};
  spec.model_checksums = {0xAAA, 0xBBB};
  PsxFileLayout layout;
  const std::uint32_t base = parse_layout(4, spec, layout);
  const std::uint32_t object = 0x800000;
  a.put<std::uint8_t>(object + 31, 4);
  a.put<std::uint16_t>(object + 26, 1);
  EXPECT_EQ(call_named("PSX_GetModelPointer", object), base + layout.models[1]);
  EXPECT_EQ(call(0x4B1F40, object), 0xBBBu);
  EXPECT_EQ(call(0x4B1DE0, 0xBBB, 4), 1u);
  EXPECT_EQ(call(0x4B1DE0, 0xCCC, 4), 0u);  // absent: the first model's index
  EXPECT_EQ(call(0x4B1DE0, 0xBBB, 20), 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x537D28, 0x537D88}));
}

TEST_F(Models, ThePlayersModelSlotCountsCustomSkaters) {
  a.put<std::uint8_t>(runtime::psx::kCharacterFlags + 368 * 3, 2);
  a.host.answers["custom_slot_index"] = 4;
  EXPECT_EQ(call(0x4B50A0, 2, 0), 10u);
  EXPECT_EQ(call(0x4B50A0, 2, 3), 10u + 1 + 4);
  EXPECT_EQ(args_of("custom_slot_index"), (std::vector<std::vector<std::uint32_t>>{{3}}));
}

TEST_F(Models, NamesCompareWithoutRegardToLetterCase) {
  struct Case {
    const char* a;
    const char* b;
    std::uint32_t limit;
    bool equal;
  };
  const Case cases[] = {{"Skater", "sKATER", 0, true}, {"skater", "skate", 0, false}, {"skater", "skate", 5, true},
                        {"abc", "abd", 0xFFFFFFFF, false}};
  for (const Case& c : cases) {
    a.put_text(0x7FF00000, c.a);
    a.put_text(0x7FF00100, c.b);
    EXPECT_EQ(kits->psx_spool.names_equal(0x7FF00000, 0x7FF00100, c.limit), c.equal) << c.a << " " << c.b;
  }
  EXPECT_FALSE(kits->psx_spool.names_equal(0x7FF00000, 0, 0));
  EXPECT_TRUE(kits->psx_spool.names_equal(0, 0, 0));
}

class Animations : public PsxArena {
 protected:
  static constexpr std::uint32_t kName = 0x7FF00000;
  static constexpr std::uint32_t kLists = 0x533F2C;

  // An animation file of three animations of 8, 12 and 4 bytes, then a
  // hierarchy of 8 bytes.
  static std::vector<std::uint8_t> animation_file() {
    std::vector<std::uint8_t> data;
    const auto word = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    word(3);
    word(28), word(0xA0);
    word(36), word(0xA1);
    word(48), word(0xA2);
    for (std::uint8_t b = 1; b <= 24; ++b) data.push_back(b);
    PsxFileSpec spec;
    spec.chunks = {{.type = 42, .data = data}, {.type = 0x52454948, .data = {0x51, 0x52, 0x53, 0x54, 0x61, 0x62, 0x63, 0x64}}};
    return build_psx_file(spec);
  }
  void lists(std::vector<std::uint16_t> words) {
    for (std::size_t i = 0; i < words.size(); ++i) a.put<std::uint16_t>(kLists + 2 * static_cast<std::uint32_t>(i), words[i]);
  }
};

TEST_F(Animations, AFileWithNothingUsedKeepsOnlyItsEntriesAndHierarchy) {
  files["anims.psx"] = animation_file();
  lists({0xFFFF, 0xFFFF});
  a.put_text(kName, "anims");
  const std::uint32_t region = call(0x4B46A0, kName, 0);
  const std::uint32_t base = region_word(region, rf::kFileBase);
  EXPECT_EQ(region_byte(region, rf::kState), 2u);
  EXPECT_EQ(u32(base + 12), 42u);
  EXPECT_EQ(u32(base + 20), 3u);
  EXPECT_EQ(region_word(region, rf::kAnimation), base + 20);
  for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(u32(base + 24 + 4 * i), 0u) << i;
  EXPECT_EQ(region_word(region, rf::kHierarchy), base + 24 + 24);
  EXPECT_EQ(u32(base + 48), 0x54535251u);
  EXPECT_EQ(u32(base + 52), 0x64636261u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(Animations, UsedAnimationsAreCompactedInEntryOrder) {
  files["anims.psx"] = animation_file();
  lists({2, 600, 0x8001, 0xFFFF, 0, 0xFFFF});
  a.put_text(kName, "anims");
  const std::uint32_t region = call(0x4B46A0, kName, 0);
  const std::uint32_t base = region_word(region, rf::kFileBase);
  EXPECT_EQ(u32(base + 24), 28u);  // kept: from B+20, after the entries
  EXPECT_EQ(u32(base + 28), 0xA0u);
  EXPECT_EQ(u32(base + 32), 0u);
  EXPECT_EQ(u32(base + 40), 28u + 8);
  EXPECT_EQ(a.bytes(base + 48, 8), std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8));
  EXPECT_EQ(a.get<std::uint8_t>(base + 56), 21u);  // the third animation's data (and the hierarchy's header)
  EXPECT_EQ(region_word(region, rf::kHierarchy), base + 56 + 12);
  EXPECT_EQ(u32(base + 68), 0x54535251u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5381F8}));  // 600; 0x8001 passes silently
}

}  // namespace
}  // namespace plankrun::testing
