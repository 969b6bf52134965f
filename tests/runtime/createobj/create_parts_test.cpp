// Body parts and groups: part groups by name, texture rows, the part map and
// the palette buffers, through the natives at their retail addresses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/createobj/custom_model_arena.h"

namespace plankrun::testing {
namespace {

using custom_model::Model;

// Checks body parts and their groups on guest memory that the fixture fills by hand. A test lays
// out names, flags and table rows, calls a native at its fixed address through call or method,
// then reads back guest words and the recorded assertion texts. The skater points at a part
// database and that database names definition region 3, so the part-map tests must run lay_region
// before the native. A lookup that finds nothing is expected to answer -1.
constexpr std::uint32_t kGroupIndex = 0x41F3D0, kFindBodyGroup = 0x41FE50, kClassifyPart = 0x421040;
constexpr std::uint32_t kBuildPartMap = 0x421250, kFreePalettes = 0x420860, kCheckedRegion = 0x4203C0;
constexpr std::uint32_t kRegionRecord = 0x4214D0;

class PartsTest : public CustomModelArena {
 protected:
  PartsTest() {
    // The four part-group lists, each ending with 0.
    std::uint32_t at = 0x525DB0;
    // An empty string becomes a 0 word that closes one list, so these eight words make Torso group
    // 0, arm 1, torso 2 and leg 3. The two spellings of torso sit in different groups, so a
    // comparison that ignored case would give a wrong index.
    for (const char* name : {"Torso", "", "arm", "", "torso", "", "leg", ""}) {
      put_u32(at, *name == 0 ? 0 : build.text(name));
      at += 4;
    }
    // The names of part slots 0..3.
    put_text(0x525F70, "slotA");
    // The addresses do not rise with the slot number, so the slot order cannot be read from memory
    // order.
    put_text(0x525FD0, "slotB");
    put_text(0x525FC8, "slotC");
    put_text(0x525FD8, "slotD");
    skater = build.reserve(model::skater::kSize);
    db = build.reserve(model::database::kSize);
    put_u32(skater + model::skater::kPartDatabase, db);
    put_u32(db + model::database::kDefinitionRegion, 3);
  }
  // Definition region 3 with one model a name; hidden names start with "!".
  void lay_region(const std::vector<std::string>& names) {
    std::vector<std::uint32_t> models;
    for (std::uint32_t i = 0; i < names.size(); ++i) {
      // Flag 0x20 keeps a model out of the part map; the mark is cut off before the name is
      // stored.
      const bool hidden = names[i][0] == '!';
      models.push_back(build.model(Model{static_cast<std::uint8_t>(hidden ? 0x20 : 0), {}, {}, {}}));
      // The value 100 + i identifies part i, so the part-order checks can tell which part landed
      // in a slot.
      build.part(db, i, hidden ? names[i].substr(1) : names[i], 0, 0, static_cast<std::int32_t>(100 + i));
    }
    build.region(3, "vw2def0", models);
  }
  std::uint32_t skater = 0, db = 0;
};

TEST_F(PartsTest, GroupsCompareNamesExactly) {
  struct Case {
    const char* name;
    std::int32_t group;
  };
  for (const Case& c : {Case{"Torso", 0}, Case{"torso", 2}, Case{"leg", 3}, Case{"foot", -1}}) {
    // Without this, the assertion of one case would still be in the list of the next.
    forget_calls();
    EXPECT_EQ(static_cast<std::int32_t>(call(kGroupIndex, build.text(c.name))), c.group) << c.name;
    EXPECT_EQ(assertions(), c.group == -1 ? std::vector<std::uint32_t>{0x526038} : std::vector<std::uint32_t>{})
        << c.name;
  }
}

TEST_F(PartsTest, TextureRowsByGroup) {
  put_text(model::texture_row(db, 0, 1), "red");
  put_text(model::texture_row(db, 1, 1), "blue");
  // This is the row count of group 1, set to match the two rows above; group 0 keeps its count of
  // 0.
  put_u32(db + model::database::kGroupTextureCount + 4, 2);
  EXPECT_EQ(static_cast<std::int32_t>(method(kFindBodyGroup, db, build.text("blue"), 1u)), 1);
  EXPECT_EQ(static_cast<std::int32_t>(method(kFindBodyGroup, db, build.text("green"), 1u)), -1);
  // A group without rows, and no group at all.
  EXPECT_EQ(static_cast<std::int32_t>(method(kFindBodyGroup, db, build.text("red"), 0u)), -1);
  EXPECT_EQ(static_cast<std::int32_t>(method(kFindBodyGroup, db, build.text("red"), 4u)), -1);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x526204}));
}

TEST_F(PartsTest, PartMapPutsNamedPartsInTheirSlotsAndTheRestFromFour) {
  lay_region({"other1", "slotC", "!x", "other2", "slotA", "other3"});
  const std::uint32_t map = 0x7FF03000;
  method(kBuildPartMap, skater, map);
  // Unnamed parts are numbered from 4 in model order: other1 gets 4, other2 gets 5 and other3 gets
  // 6, while slotC and slotA go to 2 and 0. The hidden part gets -1 and uses up no number.
  const std::vector<std::int32_t> slots = {4, 2, -1, 5, 0, 6};
  for (std::uint32_t i = 0; i < slots.size(); ++i) {
    // A map entry is two words, the model index and then its slot.
    EXPECT_EQ(u32(map + 8 * i), i);
    EXPECT_EQ(static_cast<std::int32_t>(u32(map + 8 * i + 4)), slots[i]) << i;
    if (slots[i] >= 0) {
      EXPECT_EQ(u32(skater + model::skater::kPartOrder + 4 * slots[i]), 100 + i);
    }
  }
  EXPECT_TRUE(assertions().empty());
}

TEST_F(PartsTest, PartsPastTheNineteenSlotsStayOutOfTheMap) {
  std::vector<std::string> names;
  for (int i = 0; i < 17; ++i) names.push_back("part" + std::to_string(i));
  lay_region(names);
  // The part order holds 19 words, so this is the word that slot 19 would overwrite if the bound
  // were not kept.
  const std::uint32_t order_after = skater + model::skater::kPartOrder + 4 * 19;
  put_u32(order_after, 0xABCD);
  method(kBuildPartMap, skater, 0x7FF03000u);
  EXPECT_EQ(u32(0x7FF03000 + 8 * 14 + 4), 18u);
  EXPECT_EQ(u32(0x7FF03000 + 8 * 15 + 4), 0xFFFFFFFFu);
  EXPECT_EQ(u32(0x7FF03000 + 8 * 16 + 4), 0xFFFFFFFFu);
  EXPECT_EQ(u32(order_after), 0xABCDu);  // the word after the part order is untouched
  // Numbering from 4 gives part 14 the last slot, 18; parts 15 and 16 would need 19 and 20, and
  // one assertion is expected for each.
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x526388, 0x526388}));
}

TEST_F(PartsTest, ClassifyTakesTheCounterOnlyForUnnamedParts) {
  lay_region({"slotD", "free"});
  // The counter lives in guest memory because the native takes its address, returns the old value
  // and stores the next one.
  const std::uint32_t counter = build.reserve(4);
  put_u32(counter, 7);
  EXPECT_EQ(method(kClassifyPart, skater, 0u, counter), 3u);
  EXPECT_EQ(u32(counter), 7u);
  EXPECT_EQ(method(kClassifyPart, skater, 1u, counter), 7u);
  EXPECT_EQ(u32(counter), 8u);
}

TEST_F(PartsTest, FreePalettesReleasesTheBufferOnce) {
  for (std::uint32_t buffer : {0x20000000u, 0u}) {
    forget_calls();
    put_u32(skater + model::skater::kTextureBuffer, buffer);
    // The nine pointers get values of their own, so freeing them one by one would show up in the
    // mem_delete list; the buffer alone may be freed, and they are cleared even when it is 0.
    for (std::uint32_t i = 0; i < 9; ++i) put_u32(skater + model::skater::kHsvTables + 4 * i, 0x1000 * (i + 1));
    method(kFreePalettes, skater);
    EXPECT_EQ(args_of("mem_delete"),
              buffer == 0 ? std::vector<std::vector<std::uint32_t>>{} : std::vector<std::vector<std::uint32_t>>{{buffer}});
    EXPECT_EQ(u32(skater + model::skater::kTextureBuffer), 0u);
    for (std::uint32_t i = 0; i < 9; ++i) EXPECT_EQ(u32(skater + model::skater::kHsvTables + 4 * i), 0u);
  }
}

TEST_F(PartsTest, RegionAccessors) {
  put_u32(skater + model::skater::kRegion, 5);
  EXPECT_EQ(method(kCheckedRegion, skater), 5u);
  // Records are 68 bytes apart, so region 5 lies at 0x56D428 + 340 = 0x56D57C.
  EXPECT_EQ(method(kRegionRecord, skater), 0x56D428u + 68 * 5);
  put_u32(skater + model::skater::kRegion, 0xFFFFFFFF);
  // The unset region is reported but still returned unchanged, so a caller must be ready for -1.
  EXPECT_EQ(method(kCheckedRegion, skater), 0xFFFFFFFFu);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x526274}));
}

}  // namespace
}  // namespace plankrun::testing
