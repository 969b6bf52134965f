// Texture checksums and the application of textures and body groups, through
// the natives at their retail addresses on a definition region made by the
// builder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/createobj/custom_model_arena.h"

namespace plankrun::testing {
namespace {

using custom_model::Face;
using custom_model::Material;
using custom_model::Model;
using Calls = std::vector<std::vector<std::uint32_t>>;
namespace skater = model::skater;

// Runs the texture natives against a skater and a definition region laid out by hand in the arena,
// then compares returned checksums, stored names, assertion addresses and recorded calls.
// Materials come first: material() appends to the table that lay_parts() hands out as the answer
// of 0x4B20F0, and the faces carry the addresses it returns. The collecting and selecting tests
// read that region directly. The ApplyTest cases add slot names to it and follow a texture from
// its name to the load call, the spooler or the stored name.
constexpr std::uint32_t kCollect = 0x41F900, kSelect = 0x421910, kFindOwn = 0x421BA0, kSlotChecksum = 0x422020;
constexpr std::uint32_t kApplyTexture = 0x4221A0, kApplyBodyGroup = 0x4208A0;
constexpr std::uint32_t kList = 0x30000000, kCount = 0x30000100;

class TextureTest : public CustomModelArena {
 protected:
  TextureTest() {
    k = build.reserve(skater::kSize);
    db = build.reserve(model::database::kSize);
    put_u32(k + skater::kPartDatabase, db);
    put_u32(db + model::database::kDefinitionRegion, 3);
  }
  // The default 15 by 15 describes a 16 by 16 texture, since right and bottom are the last texel's
  // coordinates. Call this before lay_parts(), which hands over the table as it then stands.
  std::uint32_t material(std::uint32_t checksum, std::uint8_t right = 15, std::uint8_t bottom = 15,
                         std::uint32_t variant = 0) {
    const std::uint32_t m = build.material(Material{checksum, 0, 0, right, bottom, variant});
    table.push_back(m);
    materials[checksum] = m;
    return m;
  }
  // The definition region: one model a part {name, faces' materials}; hidden names start with "!".
  void lay_parts(const std::vector<std::pair<std::string, std::vector<Face>>>& parts) {
    std::vector<std::uint32_t> models;
    for (std::uint32_t i = 0; i < parts.size(); ++i) {
      // The marker is stripped before the name is stored, so a hidden part can share its name with
      // a visible one and differ by the model's 0x20 flag.
      const bool hidden = parts[i].first[0] == '!';
      models.push_back(build.model(Model{static_cast<std::uint8_t>(hidden ? 0x20 : 0), {}, {}, parts[i].second}));
      build.part(db, i, hidden ? parts[i].first.substr(1) : parts[i].first, 0, 0);
    }
    // The id 3 has to equal the one the constructor stored at kDefinitionRegion.
    region = build.region(3, "vw2def0", models, 0x40000000);
    put_u32(db + model::database::kPartCount, static_cast<std::uint32_t>(parts.size()));
    answer(0x4B20F0, build.material_table(static_cast<std::uint32_t>(parts.size()), table));
  }
  std::vector<std::uint32_t> list() const {
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < u32(kCount); ++i) out.push_back(u32(kList + 4 * i));
    return out;
  }
  std::uint32_t k = 0, db = 0, region = 0;
  std::vector<std::uint32_t> table;
};

TEST_F(TextureTest, AModelsChecksumsAreCollectedOnceWithVariantMatching) {
  // The third face points at the variant 5 material but carries 6, the variant of the second 0xB2
  // entry, and still yields 0xB2. The repeated 0xA1 face adds nothing, and the stray material
  // raises the assertion instead of entering the list.
  const std::uint32_t a1 = material(0xA1), b5 = material(0xB2, 15, 15, 5);
  material(0xB2, 15, 15, 6);
  const std::uint32_t stray = build.material(Material{0xC3});  // not in the file's table
  lay_parts({{"body", {Face{a1}, Face{a1}, Face{b5, 32, 0x20, 6}, Face{stray}}}});
  method(kCollect, db, region, u32(u32(region + 20)), kList, kCount);
  EXPECT_EQ(list(), (std::vector<std::uint32_t>{0xA1, 0xB2}));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5260D4}));
}

TEST_F(TextureTest, AFullListStoresNoMore) {
  const std::uint32_t a1 = material(0xA1);
  lay_parts({{"body", {Face{a1}}}});
  // The list holds 32 checksums, indices 0 to 31. The marker word at index 32 would be overwritten
  // if the native stored before testing the count.
  put_u32(kCount, 32);
  put_u32(kList + 4 * 32, 0x5A5A);
  method(kCollect, db, region, u32(u32(region + 20)), kList, kCount);
  EXPECT_EQ(u32(kCount), 32u);
  EXPECT_EQ(u32(kList + 4 * 32), 0x5A5Au);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x526104}));
}

TEST_F(TextureTest, LargestAndSmallestTexturesByTexelArea) {
  // kSlotChecksum is given no part name, so the text has to stand at the address the native reads
  // it from.
  put_text(0x525FD8, "head");
  // Areas are 16 x 16 = 256 for 0x11 and 0x44, and 2 x 2 = 4 for 0x33. For 0x22 the width 255 + 1
  // wraps to 0 in a byte, which makes it the smallest. The hidden part (101 x 101) and "Head" (201
  // x 201) are larger than 0x11, yet neither supplies the answer.
  const std::uint32_t big = material(0x11), wide = material(0x22, 255, 3), small = material(0x33, 1, 1);
  const std::uint32_t tie = material(0x44), hidden = material(0x55, 100, 100), other = material(0x66, 200, 200);
  lay_parts({{"head", {Face{big}, Face{wide}, Face{small}, Face{tie}}}, {"!head", {Face{hidden}}}, {"Head", {Face{other}}}});
  EXPECT_EQ(method(kSelect, k, 0x525FD8u, 1u), 0x11u);  // the 256-wide one has area 0; the tie keeps the first
  EXPECT_EQ(method(kSelect, k, 0x525FD8u, 0u), 0x22u);
  EXPECT_EQ(method(kSlotChecksum, k, 0u, 0u), 0x11u);
  EXPECT_EQ(method(kSlotChecksum, k, 1u, 0u), 0x22u);
  EXPECT_EQ(method(kSlotChecksum, k, 9u, 0u), 0u);
}

TEST_F(TextureTest, ThePartsOwnTextureIsTheOneNoNeighbourUses) {
  put_text(0x525FC8, "torso");
  put_text(0x525F94, "arms");
  put_text(0x525F84, "hands");
  const std::uint32_t skin = material(0x51), shirt = material(0x52), zero = material(0), sleeve = material(0x53);
  const std::uint32_t glove = material(0x54);
  lay_parts({{"torso", {Face{skin}, Face{zero}, Face{shirt}}},
             {"arms", {Face{skin}, Face{sleeve}, Face{glove}}},
             {"hands", {Face{glove}}}});
  // Of the torso's 0x51, 0 and 0x52, the arms also use 0x51, which leaves 0x52 as the one
  // candidate.
  EXPECT_EQ(method(kFindOwn, k, 0x525FC8u, 0x525F94u, 0u), 0x52u);  // 0 is never a candidate
  EXPECT_TRUE(assertions().empty());
  // 0x54 is also on the arms, so comparing with that neighbour would have left no candidate.
  EXPECT_EQ(method(kFindOwn, k, 0x525F84u, 0x525F94u, 0u), 0x54u);  // a single texture, neighbours unread
  // Slot 3 excludes the second neighbour's textures only with its flag.
  EXPECT_EQ(method(kSlotChecksum, k, 3u, 1u), 0x53u);
  EXPECT_TRUE(assertions().empty());
  // With the hands not consulted, 0x53 and 0x54 both remain after the torso's 0x51 is removed.
  EXPECT_EQ(method(kSlotChecksum, k, 3u, 0u), 0x54u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x526438}));  // two candidates: the last wins
}

// Adds a "skin" part with the single material 0x5C and gives the nine texture slots the name
// "dflt", which differs from each name applied below, so a first apply does not count as already
// loaded.
class ApplyTest : public TextureTest {
 protected:
  ApplyTest() {
    put_text(0x525F70, "skin");
    put_text(0x5264D8, "none");
    const std::uint32_t second = material(0x5C);
    lay_parts({{"skin", {Face{second}}}});
    for (std::uint32_t i = 0; i < 9; ++i) put_text(k + skater::kTextureNames + 16 * i, "dflt");
    // The part stitcher's virtual table: a restitch deletes its stitcher through it.
    put_u32(0x518778, 0x424A60);
  }
  // Applies to material 0xE1. The closing 4 and 1 are the values the spooler test finds in its
  // entry at offsets 36 and 32.
  void apply(const std::string& name, std::uint32_t variant, std::uint32_t slot) {
    method(kApplyTexture, k, 0xE1u, build.text(name), variant, slot, 4u, 1u);
  }
};

// The digit written is the variant plus one: variant 2 turns "abcdefg5" into "abcdefg3". A 0 in
// that place marks a name without variants and is kept.
TEST_F(ApplyTest, TheEighthCharacterTakesTheVariantUnlessItIsZero) {
  struct Case {
    const char* name;
    const char* loaded;
  };
  for (const Case& c : {Case{"abcdefg5.bmp", "abcdefg3.bmp"}, Case{"abcdefg0.bmp", "abcdefg0.bmp"}}) {
    forget_calls();
    apply(c.name, 2, 5);
    ASSERT_EQ(count_of(engine(0x4674D0)), 1u) << c.name;
    EXPECT_EQ(a.host.seen[0].text.empty(), false);
    EXPECT_EQ(text_at(k + skater::kTextureNames + 16 * 5), c.loaded);
    EXPECT_EQ(args_of(engine(0x4674D0)), (Calls{{0xE1, 0x7FF01900}}));
    EXPECT_EQ(args_of(engine(0x422460)), (Calls{{k, 5, 0xE1}}));
    EXPECT_EQ(args_of(engine(0x422C10)), (Calls{{k, 5, 1}}));
    EXPECT_EQ(args_of(engine(0x4214F0)), (Calls{{k, 5, 1}}));
  }
}

TEST_F(ApplyTest, ATextureIsLoadedOnceUntilTheNamesAreReset) {
  apply("shirt001.bmp", 0, 4);
  apply("shirt001.bmp", 0, 4);
  EXPECT_EQ(count_of(engine(0x4674D0)), 1u);
  // The stored slot name is what suppresses a repeated load, so overwriting it is enough to make
  // the same texture load again.
  put_text(k + skater::kTextureNames + 16 * 4, "dflt");
  apply("shirt001.bmp", 0, 4);
  EXPECT_EQ(count_of(engine(0x4674D0)), 2u);
}

TEST_F(ApplyTest, SlotTwoLoadsIntoBothItsMaterials) {
  apply("torso001.bmp", 0, 2);
  EXPECT_EQ(args_of(engine(0x4674D0)), (Calls{{0xE1, 0x7FF01900}, {0x5C, 0x7FF01900}}));
  // The caller passes just 0xE1; 0x5C is found through the fixture's "skin" part and remembered in
  // the skater.
  EXPECT_EQ(u32(k + skater::kSecondMaterial), 0x5Cu);
}

TEST_F(ApplyTest, ASpooledSkaterQueuesTheLoadAndKeepsItsName) {
  put_u32(k + skater::kUseSpooler, 1);
  call(0x423B10);  // the texture spooler, constructed empty
  apply("shoes001.bmp", 0, 6);
  EXPECT_EQ(count_of(engine(0x4674D0)), 0u);
  // The name stays as it was because the texture has only been queued, not loaded.
  EXPECT_EQ(text_at(k + skater::kTextureNames + 16 * 6), "dflt");
  const std::uint32_t entry = 0x5601D0 + 8;
  EXPECT_EQ(u32(entry), 0xE1u);
  EXPECT_EQ(text_at(entry + 4), "shoes001.bmp");
  EXPECT_EQ(u32(entry + 24), 6u);
  EXPECT_EQ(u32(entry + 32), 1u);
  EXPECT_EQ(u32(entry + 36), 4u);
  EXPECT_EQ(u32(entry + 40), k);
}

TEST_F(ApplyTest, AnAttachedBitmapRecordsItsNameOnlyForTheNineSlots) {
  put_u32(k + skater::kColours, 0x01020304);
  const std::uint32_t name = build.text("bitmap_of_a_long_name.bmp");
  // Names take 16 bytes, so slot 8 keeps 15 characters and a terminator. A name for slot 9 would
  // land at offset 144, on the colours, so it is skipped while the bitmap is still attached.
  for (std::uint32_t slot : {8u, 9u}) method(0x422B30, k, 0x7000u, 0xE1u, slot, name, 0u, 0u);
  EXPECT_EQ(text_at(k + skater::kTextureNames + 16 * 8), "bitmap_of_a_lon");
  EXPECT_EQ(u32(k + skater::kColours), 0x01020304u);  // the field after the names
  EXPECT_EQ(args_of(engine(0x457E10)), (Calls{{0xE1, 0x7000, name}, {0xE1, 0x7000, name}}));
}

TEST_F(ApplyTest, PreviewGroupsApplyGroupFiveOnlyWithTheGroupFourSetsVariant) {
  put_u32(0x56A87C, 0x5500);
  const std::uint32_t entry = build.reserve(32);
  put_text(entry + 8, "plain001.bmp");
  const std::uint32_t set = build.reserve(68);
  for (std::uint32_t i = 0; i < 4; ++i) put_u32(set + 48 + 4 * i, entry);
  // Each set lookup gets this same set, whatever the group, so its variant byte at offset 65 alone
  // decides the outcome.
  answer(0x41DC30, set);
  for (const std::uint8_t variant : {0, 1}) {
    forget_calls();
    a.put<std::uint8_t>(set + 65, variant);
    put_u32(k + skater::kPaletteHandles + 4 * 7, 0x77);
    // Without this reset the second pass would find "plain001.bmp" already in the slots and skip
    // the loads.
    for (std::uint32_t i = 0; i < 9; ++i) put_text(k + skater::kTextureNames + 16 * i, "dflt");
    method(0x422D80, k, 1u, 2u, 3u, 0u);
    bool slot7 = false;
    // Argument 1 of this call is the slot, as in the {k, 5, 0xE1} expected earlier.
    for (const auto& args : args_of(engine(0x422460))) slot7 = slot7 || args.at(1) == 7;
    EXPECT_EQ(slot7, variant != 0);
    EXPECT_EQ(u32(k + skater::kPaletteHandles + 4 * 7), variant != 0 ? 0x77u : 0u);
    EXPECT_EQ(u32(k + skater::kPreviewVariant), variant != 0 ? 0u : 1u);
  }
}

TEST_F(ApplyTest, BodyGroupsTwoAndThreeOnlyVisitTheTextureFolder) {
  put_u32(0x56A87C, 0x5500);
  answer(0x41DC30, build.reserve(68));
  answer(0x4496F0, build.text("previous"));
  put_text(0x526330, "skaters");
  for (std::uint32_t group : {2u, 3u}) {
    forget_calls();
    method(kApplyBodyGroup, k, group, 9u, 0u);
    // The full list shows that the folder is saved, entered and restored around the set lookup,
    // with no texture load between.
    EXPECT_EQ(call_names(),
              (std::vector<std::string>{engine(0x4496F0), engine(0x449700), engine(0x41DC30), engine(0x449700)}));
    EXPECT_EQ(args_of(engine(0x449700)), (Calls{{0x526330}, {0x7FF01C00}}));
    EXPECT_EQ(a.host.seen.back().text, "previous");
  }
}

}  // namespace
}  // namespace plankrun::testing
