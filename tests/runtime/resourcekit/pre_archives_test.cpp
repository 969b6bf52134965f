// The PRE archives: the entry layout and search, the manager's slots, its
// loads, unloads, registration, destruction, and archives that are cut short
// or lie about their entry count.

#include <gtest/gtest.h>

#include <string>

#include "runtime/bridge/faults.h"
#include "tests/runtime/resourcekit/resource_arena.h"
#include "tests/support/pre_builder.h"

namespace plankrun::testing {
namespace {

// Builds small archives as byte strings, puts them in guest memory and checks what the PRE manager
// and the buffer search answer. Each test starts with a fresh manager whose address was read from
// the global word, and fills its slots either by registering a buffer directly or by loading a
// host file held in the arena. Results are read back from the raw slot words and names, and from
// the calls the arena's host recorded. The order of those calls matters, since the expected lists
// compare reports and frees in sequence.
constexpr std::uint32_t kManagerWord = 0x56B834;
constexpr std::uint32_t kFreeText = 0x55FE10;
constexpr std::uint32_t kSizeOut = 0x6800;

// The manager starts with its virtual table word, then 16 buffer words at 4 to 67, then 16 names
// of 16 bytes at 68 to 323, so it is 324 bytes long. A buffer word of 0 marks a free slot.
std::uint32_t slot_word(std::uint32_t manager, std::uint32_t slot) { return manager + 4 + 4 * slot; }
std::uint32_t slot_name(std::uint32_t manager, std::uint32_t slot) { return manager + 68 + 16 * slot; }

class PreArchives : public ::testing::Test {
 protected:
  // The text put at kFreeText is what the tests later read as the name of a free slot, so it has
  // to be there before the manager is created. The record is cleared last, so that counts and
  // argument lists hold only what the test itself causes.
  PreArchives() {
    a.put_text(kFreeText, "free");
    a.put_text(0x5256DC, "%s");
    a.kit.create_manager();
    manager = a.word(kManagerWord);
    a.host.seen.clear();
  }
  std::uint32_t archive(const std::vector<PreEntry>& entries) { return a.block(pre_archive(entries)); }
  // Registers a buffer that is already in memory, so no file is opened and no block is allocated
  // through the host.
  void add(const std::string& name, std::uint32_t buffer) { a.pre.register_buffer(manager, buffer, a.text(name)); }
  std::string name_of(std::uint32_t slot) const { return std::string(a.bytes(slot_name(manager, slot), 16).c_str()); }

  ResourceArena a;
  std::uint32_t manager = 0;
};

// An archive is a count word followed by entries of a zero-ended name padded to 4 bytes, a size
// word and data padded to 4 bytes. "abc" starts at 16, its data at 16 + 4 + 4 = 24, and its 5
// bytes take 8, so "abcd" starts at 32.
TEST_F(PreArchives, EntriesTakeTheirNameFieldsAndPaddedData) {
  const std::uint32_t buffer = archive({{"", "zero"}, {"abc", "three"}, {"abcd", "four!"}, {"nil", ""}, {"end", "e"}});
  struct Case {
    const char* name;
    std::uint32_t offset;  // of the data from the buffer
    std::uint32_t size;
  } cases[] = {
      {"", 4 + 4 + 4, 4},                    // a 0-character name takes 4 bytes
      {"abc", 16 + 4 + 4, 5},                // 3 characters: 4 bytes
      {"abcd", 32 + 8 + 4, 5},               // 4 characters: 8 bytes
      {"nil", 52 + 4 + 4, 0},                // size 0: the next entry 4 bytes after its size word
      {"end", 60 + 4 + 4, 1},
  };
  for (const Case& c : cases) {
    // Two neighbouring cases both have size 5, so the destination is spoiled before each search; a
    // size left over from the case before cannot pass.
    a.put<std::uint32_t>(kSizeOut, 0xDEADBEEFu);
    EXPECT_EQ(a.kit.find_entry_in_buffer(buffer, a.text(c.name), kSizeOut), buffer + c.offset) << c.name;
    EXPECT_EQ(a.word(kSizeOut), c.size) << c.name;
  }
  a.put<std::uint32_t>(kSizeOut, 7);
  EXPECT_EQ(a.kit.find_entry_in_buffer(buffer, a.text("missing"), kSizeOut), 0u);
  EXPECT_EQ(a.word(kSizeOut), 7u) << "a miss leaves the size destination alone";
}

// The archive does hold "abc", so a search that ignored the count, or read a negative one as a
// large unsigned number, would find it.
TEST_F(PreArchives, EmptyAndNegativeCountsHoldNothing) {
  for (std::int32_t count : {0, -1, -2147483647 - 1}) {
    const std::uint32_t buffer = a.block(pre_archive_with_count(count, {{"abc", "x"}}));
    EXPECT_EQ(a.kit.find_entry_in_buffer(buffer, a.text("abc"), kSizeOut), 0u) << count;
  }
}

// Both archives hold board.bmp, with sizes 5 and 6, so the size word alone tells which slot
// answered. The data lies 4 + 12 + 4 bytes in: the count, the 10 name bytes padded to 12, and the
// size.
TEST_F(PreArchives, OnlyTheEmbeddedSearchLowerCasesAndTheLowerSlotWins) {
  const std::uint32_t first = archive({{"board.bmp", "first"}});
  const std::uint32_t second = archive({{"board.bmp", "second"}, {"deck.bmp", "deck"}});
  add("one.pre", first);
  add("two.pre", second);
  const std::uint32_t upper = a.text("BOARD.BMP");
  EXPECT_EQ(a.kit.find_entry_in_buffer(first, upper, kSizeOut), 0u);
  EXPECT_EQ(a.kit.find_embedded(manager, upper, kSizeOut), first + 4 + 12 + 4);
  EXPECT_EQ(a.word(kSizeOut), 5u);

  // Slot 0 freed: the search by archive name stops there, the entry search does not.
  a.kit.unload(manager, a.text("one.pre"));
  EXPECT_EQ(a.args_of("engine_0046f4d0", 0), Words{first});
  EXPECT_EQ(name_of(0), "free");
  EXPECT_EQ(a.pre.find(manager, a.text("two.pre")), 0u);
  EXPECT_EQ(a.kit.find_embedded(manager, upper, kSizeOut), second + 4 + 12 + 4);
  // Unloading still reaches slot 1 past the hole in slot 0, where the search by archive name gave
  // up.
  a.kit.unload(manager, a.text("two.pre"));
  EXPECT_EQ(a.word(slot_word(manager, 1)), 0u);
  EXPECT_TRUE(a.asserts().empty());
}

TEST_F(PreArchives, UnloadOfAnUnknownNameReportsAndChangesNothing) {
  add("one.pre", archive({}));
  // 324 bytes are the whole manager, so the comparison covers its virtual table word, all buffer
  // words and all names.
  const std::string before = a.bytes(manager, 324);
  a.kit.unload(manager, a.text("other.pre"));
  EXPECT_EQ(a.asserts(), Words{0x5374E8});
  EXPECT_EQ(a.bytes(manager, 324), before);
  EXPECT_EQ(a.count("engine_0046f4d0"), 0u);
}

// A duplicate name is only reported: the second buffer is stored in slot 1 under the same name.
TEST_F(PreArchives, RegisteringANameTwiceReportsAndTakesAnotherSlot) {
  add("one.pre", archive({}));
  add("one.pre", archive({}));
  EXPECT_EQ(a.asserts(), Words{0x5374BC});
  EXPECT_EQ(name_of(1), "one.pre");
  EXPECT_NE(a.word(slot_word(manager, 1)), 0u);
}

TEST_F(PreArchives, ABufferWithoutANameIsReportedAndRefused) {
  // Buffer and name are both 0. Two reports come out, and the slot must keep its 0 word and its
  // "free" name.
  a.pre.register_buffer(manager, 0, 0);
  EXPECT_EQ(a.asserts(), (Words{0x5374D8, 0x5269A0}));
  EXPECT_EQ(a.word(slot_word(manager, 0)), 0u);
  EXPECT_EQ(name_of(0), "free");
}

TEST_F(PreArchives, AFullManagerRefusesTheSeventeenthArchive) {
  for (int i = 0; i < 16; ++i) add("a" + std::to_string(i), archive({}));
  // A write to a slot 16 would put its buffer word at 4 + 64 = 68, over the name of slot 0, and
  // its name at 68 + 256 = 324. This marker and the 328 byte snapshot catch both.
  a.put<std::uint32_t>(manager + 324, 0x5A5A5A5Au);
  const std::string before = a.bytes(manager, 328);
  add("seventeen", archive({}));
  a.files["late.pre"] = pre_archive({});
  // Taken after the last archive is built, because building one also moves the allocator. From
  // here on, only the refused load could move it.
  const std::uint32_t blocks = a.next_block;
  a.kit.load(manager, a.text("late.pre"), 1);
  EXPECT_EQ(a.asserts(), (Words{0x5374A4, 0x5374A4}));
  EXPECT_EQ(a.bytes(manager, 328), before);
  EXPECT_EQ(a.next_block, blocks) << "no buffer for a refused archive";
  EXPECT_EQ(a.count("engine_004e75b0"), 0u);
}

TEST_F(PreArchives, LoadReadsTheArchiveIntoTheFirstFreeSlotAndNamesIt) {
  a.files["front.pre"] = pre_archive({{"logo.bmp", "LOGO"}});
  a.kit.load(manager, a.text("front.pre"), 1);
  const std::uint32_t buffer = a.word(slot_word(manager, 0));
  ASSERT_NE(buffer, 0u);
  // 24 bytes are the whole archive: 4 for the count, 12 for the padded name, 4 for the size and 4
  // of data.
  EXPECT_EQ(a.bytes(buffer, 24), a.files["front.pre"]);
  EXPECT_EQ(name_of(0), "front.pre");
  EXPECT_EQ(a.args_of("engine_0046f490", 1), Words{1});
  // The answer is 1 although the archive sits in slot 0, so it means found and is not a slot
  // number.
  EXPECT_EQ(a.pre.find(manager, a.text("front.pre")), 1u);
  // Its entries are served from memory from now on.
  EXPECT_EQ(a.kit.open_resource(a.text("logo.bmp")), 4u);
  // The arena has no host file logo.bmp, so the size of 4 can only come from the archive. This
  // word is 1 while the open resource is an embedded one.
  EXPECT_EQ(a.word(0x5615E0), 1u);
}

// The name is expected in the slot even though the file could not be opened, so a name other than
// "free" does not prove that a slot is in use; the buffer word does.
TEST_F(PreArchives, AMissingArchiveLeavesItsSlotFreeButNamed) {
  a.kit.load(manager, a.text("gone.pre"), 0);
  EXPECT_EQ(a.word(slot_word(manager, 0)), 0u);
  EXPECT_EQ(name_of(0), "gone.pre");
  EXPECT_EQ(a.args_of("printf_log", 0), Words{0x537488});
}

TEST_F(PreArchives, LongNamesAreCutToTheSlotField) {
  add("a-very-long-archive-name.pre", archive({}));
  // 15 characters and the ending zero fill the 16 byte field. Slot 1 must still read "free", which
  // shows that nothing ran into the next name.
  EXPECT_EQ(name_of(0), "a-very-long-arc");
  EXPECT_EQ(name_of(1), "free");
}

TEST_F(PreArchives, ASecondManagerReplacesTheGlobalAndDestroyFreesEveryBuffer) {
  const std::uint32_t one = archive({});
  const std::uint32_t two = archive({});
  add("one.pre", one);
  add("two.pre", two);
  a.kit.create_manager();
  EXPECT_EQ(a.asserts(), Words{0x537438});
  const std::uint32_t second = a.word(kManagerWord);
  EXPECT_NE(second, manager);
  EXPECT_EQ(a.word(manager), 0x5196A0u) << "the old manager is not destroyed";

  // Points the global back at the first manager, which still holds both buffers, so that the
  // destruction works on it and not on the empty second one.
  a.put<std::uint32_t>(kManagerWord, manager);
  a.pre.destroy_global();
  EXPECT_EQ(a.args_of("mem_delete", 0), (Words{one, two}));
  EXPECT_EQ(a.args_of("engine_00466bb0", 0), Words{manager});
  // The host only records the free, so the manager's memory can still be read afterwards. Its
  // first word now holds a different virtual table address.
  EXPECT_EQ(a.word(manager), 0x5184B4u);
  EXPECT_EQ(a.word(kManagerWord), 0u);
  a.pre.destroy_global();
  EXPECT_EQ(a.asserts(), (Words{0x537438, 0x53746C}));
}

TEST_F(PreArchives, AManagerOfAnotherClassIsDeletedThroughItsVirtualTable) {
  // Gives the manager a made-up virtual table at 0x6A00 whose first entry is 0x4C0000. The
  // destruction must call that entry with the manager and 1, and still clear the global.
  a.put<std::uint32_t>(manager, 0x6A00);
  a.put<std::uint32_t>(0x6A00, 0x4C0000);
  a.pre.destroy_global();
  EXPECT_EQ(a.args_of("vcall_004c0000", 0), Words{manager});
  EXPECT_EQ(a.args_of("vcall_004c0000", 1), Words{1});
  EXPECT_EQ(a.word(kManagerWord), 0u);
}

TEST_F(PreArchives, AnArchiveCutShortFaultsInsteadOfReadingPastGuestMemory) {
  // The count promises more entries than the bytes before a refused range hold.
  const std::string bytes = pre_archive_with_count(1000, {{"abc", "data"}});
  // Places the archive so that its last byte is the last one before the refused range. "abc" is
  // found without leaving it, while the search for "zzz" goes on to a second entry at 0x50000000
  // and must fault.
  const std::uint32_t buffer = 0x50000000 - static_cast<std::uint32_t>(bytes.size());
  std::memcpy(reinterpret_cast<std::byte*>(a.memory.base) + buffer, bytes.data(), bytes.size());
  a.refuse(0x50000000, 0x60000000);
  EXPECT_EQ(a.kit.find_entry_in_buffer(buffer, a.text("abc"), kSizeOut), buffer + 12);
  EXPECT_THROW(a.kit.find_entry_in_buffer(buffer, a.text("zzz"), kSizeOut), runtime::MemoryFault);

  // A size word that runs the walk past the top of the address space.
  std::string huge = pre_archive_with_count(3, {{"abc", ""}});
  // Bytes 8 to 11 are the size word of the first entry, after the count and the 4 byte name. In 32
  // bits, top + 12 + 0xFFFFFFF0 would wrap to top - 4, in front of the archive, so the walk must
  // fault instead of wrapping.
  huge.replace(8, 4, std::string("\xF0\xFF\xFF\xFF", 4));
  const std::uint32_t top = a.block(huge);
  EXPECT_THROW(a.kit.find_entry_in_buffer(top, a.text("zzz"), kSizeOut), runtime::MemoryFault);
}

// The empty manager gives four lines, and the same manager with one archive gives five: 0x537500
// is the extra line for the filled slot, just before the closing 0x53751C.
TEST_F(PreArchives, TheDumpWritesItsRetailLines) {
  a.pre.dump_global();
  add("one.pre", archive({}));
  a.pre.dump(manager);
  EXPECT_EQ(a.args_of("printf_log", 0),
            (Words{0x537564, 0x537550, 0x537534, 0x53751C, 0x537564, 0x537550, 0x537534, 0x537500, 0x53751C}));
}

}  // namespace
}  // namespace plankrun::testing
