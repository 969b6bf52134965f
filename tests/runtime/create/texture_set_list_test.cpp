// The texture-set list file read into the table, with the built-in rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitdll/kits/kits.h"
#include "tests/runtime/create/create_arena.h"
#include "tests/support/texture_set_list_builder.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kLoad = 0x41DEA0;
using Words = std::vector<std::vector<std::uint32_t>>;

class TextureSetListTest : public CreateArena {
 protected:
  TextureSetListTest() {
    kits->texture_sets.builtin_rows = {{{"slick", "Ann", "ann_2.bmp", ""},
                                        {"caphelmet", "Bea", "bea_2.bmp", "helmet_0.bmp"},
                                        {"afrowhite", "Cy", "dee_2.bmp", ""}}};
  }
  void load(const TextureSetList& list) { load_bytes(build_texture_set_list(list)); }
  void load_bytes(const std::vector<std::uint8_t>& bytes) {
    lay_list(bytes);
    method(kLoad, kManager, kListName);
  }
  std::int32_t root(std::int32_t i) const { return i32(record_at(i) + 4); }
  std::string set_name(std::int32_t i) const { return text_at(record_at(i) + 8); }
  std::string label(std::int32_t i) const { return text_at(record_at(i) + 24); }
  int byte(std::int32_t i, std::uint32_t offset) const { return u8(record_at(i) + offset); }
  // texture count, variant flag, hidden, group
  std::vector<int> bytes_of(std::int32_t i) const { return {byte(i, 64), byte(i, 65), byte(i, 66), byte(i, 67)}; }
};

TEST_F(TextureSetListTest, AnEmptyListGivesTheThreeBuiltInRows) {
  a.put<std::int32_t>(kRecordCount, 7);  // emptied first
  load_bytes(std::vector<std::uint8_t>(6, 0));
  ASSERT_EQ(i32(kRecordCount), 3);
  EXPECT_EQ(args_of("file_open"), (Words{{kListName, 1}}));
  EXPECT_EQ(a.host.seen.front().text, "cretex.lst");
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(i32(record_at(i)), i);
    EXPECT_EQ(root(i), -1);
  }
  EXPECT_EQ(set_name(1), "caphelmet");
  EXPECT_EQ(label(1), "Bea");
  EXPECT_EQ(texture_of(1, 0), "bea_2.bmp");
  EXPECT_EQ(texture_of(1, 1), "helmet_0.bmp");
  EXPECT_EQ(bytes_of(1), (std::vector<int>{2, 1, 1, 0}));
  EXPECT_EQ(bytes_of(2), (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(texture_of(2, 0), "dee_2.bmp");
  EXPECT_EQ(args_of("mem_delete"), (Words{{kListFile}}));
  EXPECT_EQ(args_of("printf_log"), (Words{{0x525A78}, {0x525A78}, {0x525A78}, {0x525A64}}));
  EXPECT_TRUE(assertions().empty());
  // Found by id but never reached by a step (hidden).
  EXPECT_EQ(method(0x41DC30, kManager, 2), record_at(2));
  EXPECT_EQ(static_cast<std::int32_t>(method(0x41DDB0, kManager, -1, 0, 1)), 0);
}

TEST_F(TextureSetListTest, FaceRunsFollowTheSelectorCharacter) {
  TextureSetList list;
  list.faces = {{"one", "face_a_1.bmp", "", "One", 0},
                {"two", "face_b_1.bmp", "face_b_0.bmp", "Two", 0},   // same selector '1': one run
                {"three", "face_c_2.bmp", "", "Three", 1},          // selector 2: a new run, the anchor
                {"four", "face_d_2.bmp", "face_d", "Four", 0},     // a short second name asserts
                {"five", "face_e_3.bmp", "", "Five", 0}};
  load(list);
  ASSERT_EQ(i32(kRecordCount), 8);
  EXPECT_EQ((std::vector<int>{root(0), root(1), root(2), root(3), root(4)}), (std::vector<int>{-1, 0, -1, 2, -1}));
  EXPECT_EQ(bytes_of(0), (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(bytes_of(1), (std::vector<int>{2, 1, 0, 0}));
  EXPECT_EQ(bytes_of(2), (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(texture_of(1, 1), "face_b_0.bmp");
  EXPECT_EQ(texture_of(3, 1), "face_d");
  EXPECT_EQ(label(2), "Three");
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x525B20}));
  // The built-in rows hang under the last run of selector 2.
  EXPECT_EQ((std::vector<int>{root(5), root(6), root(7)}), (std::vector<int>{2, 2, 2}));
}

TEST_F(TextureSetListTest, BodiesHeadsAndPlainSections) {
  TextureSetList list;
  list.bodies = {{"shirt", 1, "Shirt_1.bmp", "arms_1.bmp", "", "x", "Shirt"},  // continues: its own id
                 {"coat", 0, "coat_1.bmp", "arms_1.bmp", "hood_1.bmp", "x", "Coat"},
                 {"coat2", 1, "coat_2.bmp", "arms_1.bmp", "", "x", "Coat 2"}};
  list.flags = {{"Cap", 5}, {"beanie", 3}, {"beanie", 4}};
  list.heads = {{"cap", "cap.bmp", "Cap"}, {"beanie", "beanie.bmp", "Beanie"}, {"Beanie", "b2.bmp", "Capital"}};
  list.fifth = {{"legs.bmp", "Legs"}};
  list.sixth = {{"shoes.bmp", "Shoes"}};
  load(list);
  ASSERT_EQ(i32(kRecordCount), 11);
  EXPECT_EQ((std::vector<int>{root(0), root(1), root(2)}), (std::vector<int>{0, -1, 1}));
  EXPECT_EQ(bytes_of(0), (std::vector<int>{3, 0, 0, 1}));
  EXPECT_EQ(bytes_of(1), (std::vector<int>{4, 1, 0, 1}));
  EXPECT_EQ(texture_of(0, 2), "handopn1.bmp");
  EXPECT_EQ(texture_of(1, 2), "hood_1.bmp");
  EXPECT_EQ(texture_of(1, 3), "handopn1.bmp");
  EXPECT_EQ(texture_of(0, 0), "shirt_1.bmp");
  EXPECT_EQ(u8(u32(record_at(0) + 48) + 24), 1);  // a continuing set's first texture is shared
  EXPECT_EQ(u8(u32(record_at(1) + 48) + 24), 0);
  // The flag list is lower-cased in the file; exact names only, the last one wins.
  // The flag list starts four bytes before the end of a list of only the bodies (four empty sections).
  TextureSetList bodies_only;
  bodies_only.bodies = list.bodies;
  const auto flags_at = static_cast<std::uint32_t>(build_texture_set_list(bodies_only).size() - 4);
  EXPECT_EQ(text_at(kListFile + flags_at), "cap");
  EXPECT_EQ((std::vector<int>{byte(3, 65), byte(4, 65), byte(5, 65)}), (std::vector<int>{5, 4, 0}));
  EXPECT_EQ(bytes_of(4), (std::vector<int>{1, 4, 0, 4}));
  EXPECT_EQ(root(4), -1);
  EXPECT_EQ(set_name(6), "DUMMY");
  EXPECT_EQ(label(6), "Legs");
  EXPECT_EQ(bytes_of(6), (std::vector<int>{1, 0, 0, 5}));
  EXPECT_EQ(bytes_of(7), (std::vector<int>{1, 0, 0, 6}));
  EXPECT_EQ(texture_of(7, 0), "shoes.bmp");
  EXPECT_TRUE(assertions().empty());
}

TEST_F(TextureSetListTest, AListCutShortStillGetsTheBuiltInRows) {
  TextureSetList list;
  list.faces = {{"one", "face_a_1.bmp", "", "One", 0}, {"two", "face_b_1.bmp", "", "Two", 0}};
  std::vector<std::uint8_t> bytes = build_texture_set_list(list);
  bytes.resize(bytes.size() - 12);  // the second entry's empty text has no NUL left
  load_bytes(bytes);
  ASSERT_EQ(i32(kRecordCount), 4);  // the first entry and the three rows
  EXPECT_EQ(set_name(0), "one");
  EXPECT_EQ(set_name(1), "slick");
  EXPECT_EQ(args_of("mem_delete"), (Words{{kListFile}}));

  // A list without its file: the assertion, then the rows alone.
  forget_calls();
  a.host.answers["file_open"] = 0;
  method(kLoad, kManager, kListName);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x525B78}));
  EXPECT_EQ(i32(kRecordCount), 3);
  EXPECT_TRUE(args_of("mem_delete").empty());
}

TEST_F(TextureSetListTest, AListOfMoreSetsThanTheTableHoldsFillsItAndNoMore) {
  TextureSetList list;
  list.fifth.assign(386, {"t.bmp", "L"});
  const std::uint32_t beyond = u32(kDatabase);  // the first word after the records
  load(list);
  EXPECT_EQ(i32(kRecordCount), 384);
  EXPECT_EQ(u32(kDatabase), beyond);
  // Two set records past the table (each asserted twice), then the three built-in rows.
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x525B60, 0x5259AC, 0x525B60, 0x5259AC, 0x5259AC, 0x5259AC,
                                                      0x5259AC}));
  EXPECT_EQ(i32(kEntryCount), 5);  // t.bmp and the built-in rows' four textures
}

TEST_F(TextureSetListTest, ALongSetNameIsCopiedAsACString) {
  TextureSetList list;
  list.heads = {{"abcdefghijklmnopqrstu", "cap.bmp", "L"}};  // 21 characters
  load(list);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x55FE10}));
  EXPECT_EQ(set_name(0), "abcdefghijklmnopL");  // the label overwrites the overflow from +24 on
  EXPECT_EQ(texture_of(0, 0), "cap.bmp");
  // A name that runs on into the texture slots leaves those past the count 0.
  forget_calls();
  list.heads = {{std::string(59, 'n'), "cap.bmp", "L"}};
  load(list);
  EXPECT_EQ(a.bytes(record_at(0) + 24, 2), std::string("L\0", 2));
  EXPECT_EQ(texture_of(0, 0), "cap.bmp");
  EXPECT_EQ(a.i32s(record_at(0) + 52, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(bytes_of(0), (std::vector<int>{1, 0, 0, 4}));
}

TEST_F(TextureSetListTest, ReplayTakesTheFileAndItsSizeFromTheScript) {
  replay();
  const std::vector<std::uint8_t> bytes = build_texture_set_list({});
  a.memory.write(kListFile, bytes.data(), bytes.size());
  a.put_text(kListName, "cretex.lst");
  a.services.scripted["file_open"] = {static_cast<std::int32_t>(kListFile)};
  a.services.scripted["engine_0046f510"] = {static_cast<std::int32_t>(bytes.size())};
  std::int32_t block = 0x00700000;
  for (int i = 0; i < 4; ++i, block += 32) a.services.scripted["alloc"].push_back(block);
  method(kLoad, kManager, kListName);
  EXPECT_EQ(i32(kRecordCount), 3);
  EXPECT_EQ(texture_of(1, 1), "helmet_0.bmp");
  EXPECT_EQ(call_names().front(), "file_open");
}

}  // namespace
}  // namespace plankrun::testing
