// The texture-set table and its texture database, by retail address.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitdll/kits/kits.h"
#include "tests/runtime/create/create_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

// kFind and kAllocate work on the texture database and are called with kDatabase. The others work
// on the set table and take kManager.
constexpr std::uint32_t kFind = 0x41D860, kAllocate = 0x41D9C0, kFindById = 0x41DC30, kFindByGroup = 0x41DC60,
                        kFindRoot = 0x41DCB0, kStep = 0x41DDB0, kCommit = 0x41EF50, kDump = 0x41F060;
constexpr std::uint32_t kName = 0x00690100, kTemplate = 0x00690200, kStaged = 0x00690300;

// The record fields these tests vary. A root of -1 makes the set a root itself; any other value
// names the set it is a variant of.
struct Set {
  std::int32_t id, root;
  std::uint8_t group, hidden = 0, textures = 1;
};

class TextureSetsTest : public CreateArena {
 protected:
  // A lookup that also adds: an unknown name gets a new entry, and the result is the entry's guest
  // address, or 0 if none could be made.
  std::uint32_t find(const std::string& name) {
    a.put_text(kName, name);
    return method(kFind, kDatabase, kName);
  }
  // Stages a 68-byte record in guest memory and commits it from there. Clearing the block first
  // keeps values of the previous set out of this one.
  void commit(const Set& s) {
    std::vector<std::uint8_t> bytes(68, 0);
    a.memory.write(kStaged, bytes);
    a.put(kStaged + 0, s.id);
    a.put(kStaged + 4, s.root);
    a.put<std::uint8_t>(kStaged + 64, s.textures);
    a.put<std::uint8_t>(kStaged + 66, s.hidden);
    a.put<std::uint8_t>(kStaged + 67, s.group);
    method(kCommit, kManager, kStaged);
  }
  // Records are appended in this order. The tests number their ids from 0 upward, so an id and its
  // table index are the same number.
  void commit_all(const std::vector<Set>& sets) {
    for (const Set& s : sets) commit(s);
  }
  // The cast makes the "not found" word 0xFFFFFFFF readable as -1.
  std::int32_t step(std::int32_t root, std::int32_t id, std::int32_t by) {
    return static_cast<std::int32_t>(method(kStep, kManager, root, id, by));
  }
};

TEST_F(TextureSetsTest, NativesSitAtTheirRetailAddresses) {
  expect_native_rows({{kFind, "TextureDatabase_Find", 2, 1},
                      {kAllocate, "TextureDatabase_Allocate", 2, 1},
                      {kFindById, "TextureSet_FindById", 2, 1},
                      {kFindByGroup, "TextureSet_FindByGroup", 2, 1},
                      {kFindRoot, "TextureSet_FindRoot", 2, 2},
                      {kStep, "TextureSet_Step", 2, 3},
                      {0x41DEA0, "TextureSetManager_LoadCretex", 2, 1},
                      {kCommit, "TextureSet_Commit", 2, 1},
                      {kDump, "TextureSet_Dump", 2, 0}});
}

TEST_F(TextureSetsTest, EntriesStaySortedWithTheirAddingOrderAndLowerCaseNames) {
  // The declarators run left to right, so "b" is added first, then "a", then "c". The slots end up
  // sorted as a, b, c, while the first word of each entry keeps the adding order: 1, 0, 2.
  const std::uint32_t b = find("b"), first_a = find("a"), c = find("c");
  EXPECT_EQ(i32(kEntryCount), 3);
  EXPECT_EQ(u32(kDatabase + 4), first_a);
  EXPECT_EQ(u32(kDatabase + 8), b);
  EXPECT_EQ(u32(kDatabase + 12), c);
  EXPECT_EQ(std::vector<int>({i32(first_a), i32(b), i32(c)}), std::vector<int>({1, 0, 2}));
  // One block of 28 bytes for each new name.
  EXPECT_EQ(args_of("alloc"), std::vector<std::vector<std::uint32_t>>(3, {28, 1, 1, 0}));

  // A query in capitals finds the stored lower-case entry; a mixed-case new name is stored lower case.
  EXPECT_EQ(find("A"), first_a);
  const std::uint32_t mixed = find("Board_0.BMP");
  EXPECT_EQ(entry_name(mixed), "board_0.bmp");
  // Three entries plus the mixed-case one: the query for "A" added nothing.
  EXPECT_EQ(i32(kEntryCount), 4);
}

TEST_F(TextureSetsTest, LongNamesAreCutToSixteenCharacters) {
  // 20 characters fill +8..+27; byte +24 ends the name, the tail stays in +25..+27.
  const std::uint32_t entry = find("abcdefghijklmnopqrst");
  EXPECT_EQ(entry_name(entry), "abcdefghijklmnop");
  EXPECT_EQ(u8(entry + 24), 0);
  // 'a' to 'p' take +8 to +23. The 17th character, 'q', landed on +24 and was replaced by the 0,
  // which leaves "rst" behind it.
  EXPECT_EQ(a.bytes(entry + 25, 3), "rst");
  // The template of the native is lower-cased in guest memory too.
  std::vector<std::uint8_t> entry_template(28, 0);
  a.memory.write(kTemplate, entry_template);
  a.put_text(kTemplate + 8, "HEAD_1.BMP");
  // Byte +24 of a template is carried into the new entry, whereas an entry made by name alone has
  // 0 there.
  a.put<std::uint8_t>(kTemplate + 24, 1);
  const std::uint32_t added = method(kAllocate, kDatabase, kTemplate);
  EXPECT_EQ(text_at(kTemplate + 8), "head_1.bmp");
  EXPECT_EQ(entry_name(added), "head_1.bmp");
  EXPECT_EQ(u8(added + 24), 1);
  EXPECT_EQ(u32(kDatabase + 4), entry);  // "abc..." sorts before "head_1.bmp"
}

TEST_F(TextureSetsTest, AFullDatabaseRefusesTheNextEntry) {
  // Starting at 1000 gives every number four digits, so the names are distinct and text order
  // equals adding order, from "t1000" to "t1255".
  for (int i = 0; i < 256; ++i) find("t" + std::to_string(1000 + i));
  EXPECT_TRUE(assertions().empty());
  const std::uint32_t last_slot = u32(kDatabase + 4 + 4 * 255);
  // "zzz" sorts behind every stored name, so its place would be slot 256, one past the last. The
  // refusal must leave both the count and slot 255 as they were.
  EXPECT_EQ(find("zzz"), 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5259AC, 0x5259AC}));
  EXPECT_EQ(i32(kEntryCount), 256);
  EXPECT_EQ(u32(kDatabase + 4 + 4 * 255), last_slot);
  // Without a block from the heap nothing is added either.
  a.put<std::int32_t>(kEntryCount, 0);
  a.host.during = nullptr;
  // A failed allocation gives the same 0 as a full database, so a caller can't tell the two apart
  // by the result.
  a.host.answers["alloc"] = 0;
  EXPECT_EQ(find("a"), 0u);
  EXPECT_EQ(i32(kEntryCount), 0);
}

TEST_F(TextureSetsTest, LookupsByIdGroupAndRoot) {
  // The group lookup returns an index and fails with -1; the id lookup returns a record address
  // and fails with 0.
  EXPECT_EQ(static_cast<std::int32_t>(method(kFindByGroup, kManager, 0)), -1);  // empty table
  EXPECT_EQ(method(kFindById, kManager, 0), 0u);
  commit_all({{0, -1, 0}, {1, 0, 0}, {2, -1, 1}, {3, -1, 4}, {4, 2, 1}});
  EXPECT_EQ(i32(kRecordCount), 5);
  EXPECT_EQ(method(kFindById, kManager, 3), record_at(3));
  EXPECT_EQ(method(kFindById, kManager, 9), 0u);
  EXPECT_EQ(static_cast<std::int32_t>(method(kFindByGroup, kManager, 4)), 3);
  EXPECT_EQ(static_cast<std::int32_t>(method(kFindByGroup, kManager, 2)), 2);  // no group 2: the first group 1
  EXPECT_EQ(static_cast<std::int32_t>(method(kFindByGroup, kManager, 6)), -1);
  // The root of the run of record 1, and a root's own index.
  EXPECT_EQ(static_cast<std::int32_t>(method(kFindRoot, kManager, -1, 1)), 0);
  EXPECT_EQ(static_cast<std::int32_t>(method(kFindRoot, kManager, -1, 2)), 2);
  // The arguments are the root, then the id. Set 4 really belongs to root 2, so with that root
  // given the answer is its own index; with -1, as for set 1 above, it is the index of the root.
  EXPECT_EQ(static_cast<std::int32_t>(method(kFindRoot, kManager, 2, 4)), 4);
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(static_cast<std::int32_t>(method(kFindRoot, kManager, 7, 1)), 1);  // no such root: its own index
  EXPECT_EQ(static_cast<std::int32_t>(method(kFindRoot, kManager, -1, 9)), -1);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x525A18, 0x525A2C, 0x525A18}));
}

TEST_F(TextureSetsTest, CommitAssertsDuplicatesAndFiveTexturesAndRefusesTheRecordAfterAFullTable) {
  commit({0, -1, 0});
  // Repeats id 0 and claims five textures, so this one commit raises both assertions. Neither
  // stops it.
  commit({0, -1, 0, 0, 5});
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x525BA0, 0x525B80}));
  EXPECT_EQ(i32(kRecordCount), 2);  // committed all the same
  forget_calls();
  // Writing the count directly makes the table look full without committing 384 sets.
  a.put<std::int32_t>(kRecordCount, 384);
  const std::uint32_t after = record_at(384);  // the count word and the database beyond
  // The word right after the record's place is the count itself, so the one after that is watched
  // for a stray write.
  const std::uint32_t before = u32(after + 4);
  // Id 500 has not been committed, so only the full-table assertion is expected.
  commit({500, -1, 0});
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5259AC}));
  EXPECT_EQ(i32(kRecordCount), 384);
  EXPECT_EQ(u32(after + 4), before);
}

TEST_F(TextureSetsTest, StepWrapsSkipsHiddenAndStaysWithoutAnother) {
  // Group 0 roots 0, 2, 4 (4 hidden), variants 1 and 3 of roots 0 and 2; a group-1 root 5.
  commit_all({{0, -1, 0}, {1, 0, 0}, {2, -1, 0}, {3, 2, 0}, {4, -1, 0, 1}, {5, -1, 1}});
  struct Case {
    std::int32_t root, id, by, expected;
  };
  // Stepping back from 0 wraps to the end of the table, then passes 5 (group 1), 4 (hidden) and 3
  // (a variant) to reach 2. From variant 1 with root 0, going forward finds no further variant of
  // that root and wraps to the root, 0.
  for (const Case& c : {Case{-1, 0, 1, 2}, Case{-1, 2, 1, 0},  // the hidden root 4 and group 1 are stepped over
                        Case{-1, 0, -1, 2}, Case{-1, 3, 1, 0},  // from a variant: the roots and its own root
                        Case{0, 0, 1, 1}, Case{0, 1, 1, 0},     // the variants of root 0 and the root itself
                        Case{-1, 5, 1, 5}, Case{-1, 5, -7, 5}}) {
    EXPECT_EQ(step(c.root, c.id, c.by), c.expected) << c.root << " " << c.id << " " << c.by;
  }
  EXPECT_TRUE(assertions().empty());
  // An id that isn't in the table gives -1 and an assertion instead of a step.
  EXPECT_EQ(step(-1, 42, 1), -1);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x525A2C}));
}

TEST_F(TextureSetsTest, AStepOfNothingFromAnIneligibleSetStopsTheGame) {
  commit_all({{0, -1, 0, 1}});
  // Moving by 0 stays on the same hidden record, so no eligible set can be reached. Calling the
  // kit directly lets the test catch the exception before the thunk turns it into the stop.
  EXPECT_THROW(kits->texture_sets.step(kManager, -1, 0, 0), runtime::RetailFailure);  // the thunk's fatal stop
}

TEST_F(TextureSetsTest, DumpLogsOneLinePerRecord) {
  commit_all({{0, -1, 0}, {1, -1, 1}});
  forget_calls();
  method(kDump, kManager);
  // One heading line, then one line for each of the two records.
  EXPECT_EQ(args_of("printf_log"), (std::vector<std::vector<std::uint32_t>>{{0x525BD4}, {0x525BC0}, {0x525BC0}}));
}

TEST(TextureSetRecord, PutStringStopsAtTheRecordsEnd) {
  runtime::create::TextureSets::Record r;
  // A record has 68 bytes, so from offset 60 only eight characters fit; "ij" is dropped and no NUL
  // is stored.
  r.put_string(60, "abcdefghij");
  EXPECT_EQ(std::string(r.bytes.begin() + 60, r.bytes.end()), "abcdefgh");
  // Offset 68 is already the end, so nothing may be written.
  r.put_string(68, "x");
  r.put_string(24, "label");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.bytes.data() + 24)), "label");
}

}  // namespace
}  // namespace plankrun::testing
