// The two name hashes, the four relocation types, the module loader's list,
// files and entry call, and the module destructor's assertion.

#include <gtest/gtest.h>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/core/core_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kText = 0x20000000;
constexpr std::uint32_t kList = 0x20000100;
constexpr std::uint32_t kModuleList = 0x56B89C;

// The columns are the text, relocation_hash and file_name_hash. "ABC" takes the value of "abc"
// only in the last one, so folding goes to lower case; text without capitals hashes alike in both.
TEST(NameHashes, RetailValuesWithAndWithoutCaseFolding) {
  const std::tuple<const char*, std::uint32_t, std::uint32_t> cases[] = {
      {"", 0xFFFFFFFF, 0xFFFFFFFF},
      {"a", 0x7D3BFBF0, 0x7D3BFBF0},
      {"abc", 0xC982A9EE, 0xC982A9EE},
      {"ABC", 0x2509D02E, 0xC982A9EE},
  };
  CoreArena a;
  for (const auto& [text, exact, folded] : cases) {
    a.put_text(kText, text);
    EXPECT_EQ(a.core.relocation_hash(kText), exact) << text;
    EXPECT_EQ(a.core.file_name_hash(kText), folded) << text;
  }
  // Only 'A'..'Z' fold: '@' and '[' keep their own hash.
  a.put_text(kText, "@[");
  const std::uint32_t exact = a.core.relocation_hash(kText);
  EXPECT_EQ(a.core.file_name_hash(kText), exact);
}

// An entry keeps its type in the low two bits and the offset from the base in the rest, so 0x43 is
// type 3 at offset 0x40. Only type 1 is followed by a second word, which supplies the full offset
// that a 16-bit field cannot hold.
TEST(Relocations, TheFourTypes) {
  struct Case {
    std::uint32_t base;
    Words entries;  // without the end word
    std::uint32_t before, after;
  };
  // Type 1 rounds: 0x8000 + 0x10000 + 0x8000 is 0x20000, high half 2, while 0x7FFF stops at
  // 0x1FFFF, high half 1. Type 2 drops its carry: 0xEDCC + 0x1234 leaves 0 and the upper half
  // untouched. Type 3 adds the base divided by 4 within the low 26 bits: 0x10 + 0x4000 is 0x4010,
  // and the top six bits stay as they were.
  const Case cases[] = {
      {0x10000, {0x40}, 0x00001234, 0x00011234},                     // type 0: the whole word
      {0x10000, {0x41, 0x8000}, 0xABCD7777, 0xABCD0002},             // type 1: the high half of offset + base + 0x8000
      {0x10000, {0x41, 0x7FFF}, 0xABCD7777, 0xABCD0001},
      {0x10000, {0x42}, 0xABCDF000, 0xABCDF000},                     // type 2: the low half of W + B
      {0x80010000, {0x42}, 0x1234FFFF, 0x1234FFFF},
      {0x1234, {0x42}, 0x0000EDCC, 0x00000000},
      {0x80010000, {0x43}, 0x0C000010, 0x0C004010},                  // type 3: 26-bit word targets
      {0x10000, {0x43}, 0xFFFFFFFF, 0xFC003FFF},
      {0xFFFFFFFC, {0x40}, 0x00000008, 0x00000004},                  // additions wrap
  };
  for (const Case& c : cases) {
    CoreArena a;
    // Every case patches offset 0x40. For the base 0xFFFFFFFC the address itself wraps, to 0x3C.
    const std::uint32_t target = c.base + 0x40;
    a.put(target, c.before);
    std::uint32_t at = kList;
    for (std::uint32_t w : c.entries) a.put(at, w), at += 4;
    // The end word also has both type bits set, so it has to be recognised before an entry is
    // split into type and offset.
    a.put<std::uint32_t>(at, 0xFFFFFFFF);
    a.core.apply_relocations(kList, c.base);
    EXPECT_EQ(a.get<std::uint32_t>(target), c.after) << std::hex << c.base << " " << c.entries[0];
  }
}

TEST(Relocations, EntriesInSequenceAndTheEmptyList) {
  CoreArena a;
  const std::uint32_t base = 0x20010000;
  a.put_i32s(base, {1, 0x00AA0000, 3});
  // Type 1 takes two words; the list ends at 0xFFFFFFFF.
  a.put_i32s(kList, {0x0, 0x5, 0x10, 0x8, -1, 0x8});
  // The list reads as type 0 at offset 0, type 1 at offset 4 with 0x10 as its second word, type 0
  // at offset 8, then the end. Taking 0x10 for an entry would patch offset 0x10 and leave the high
  // half wrong.
  a.core.apply_relocations(kList, base);
  EXPECT_EQ(a.get<std::uint32_t>(base), base + 1);
  EXPECT_EQ(a.get<std::uint32_t>(base + 4), 0x00AA2001u);  // (0x10 + base + 0x8000) >> 16
  EXPECT_EQ(a.get<std::uint32_t>(base + 8), base + 3);      // the entry after the end is not applied twice

  CoreArena empty;
  empty.put_i32s(base, {1});
  empty.put_i32s(kList, {-1});
  empty.core.apply_relocations(kList, base);
  EXPECT_EQ(empty.get<std::uint32_t>(base), 1u);
}

// Supplies the name "skate", an image whose first word is 0x10 and a list with one type 0 entry
// for that word. Under replay a call without a scripted answer gives 0, which is how the failure
// tests withhold a record or a file.
class ModuleLoad : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kRecord = 0x20002000;
  static constexpr std::uint32_t kImage = 0x20003000;
  static constexpr std::uint32_t kRelocations = 0x20004000;

  void SetUp() override {
    a.replay();
    a.put_text(kText, "skate");
    a.put_i32s(kImage, {0x10});
    a.put_i32s(kRelocations, {0x0, -1});
  }
  CoreArena a;
};

// The order matters: the record is allocated, both files are loaded, the image is relocated, the
// relocation list is freed, and only then is the image entered at its own first address with the
// record as argument.
TEST_F(ModuleLoad, LinksLoadsRelocatesAndEnters) {
  const std::uint32_t old_head = 0x20005000;
  a.put<std::uint32_t>(kModuleList, old_head);
  // In a record, the name hash is at +8, the next link at +44 and the previous link at +48. The
  // hash 0x1111 does not match "skate", so the loader goes on to add a record.
  a.put_i32s(old_head + 8, {0x1111});
  a.put_i32s(old_head + 44, {0, 0});
  a.script("alloc", {static_cast<std::int32_t>(kRecord)});
  a.script("engine_00448dd0", {static_cast<std::int32_t>(kImage), static_cast<std::int32_t>(kRelocations)});
  a.core.load_module_pair(kText, 7);

  // Both loads log the same address because both file names are built in one scratch text. The
  // record's 52 bytes end just after the link at +48.
  EXPECT_EQ(a.logged(), (LoggedCalls{
                         {"alloc", {52, 0, 1, 0}},
                         {"engine_00448dd0", {0x7FF008C0, 7}},
                         {"engine_00448dd0", {0x7FF008C0, 7}},
                         {"mem_delete", {kRelocations}},
                         {"engine_20003000", {kRecord}},
                     }));
  EXPECT_EQ(a.bytes(0x7FF008C0, 10), std::string("skate.rel\0", 10));  // the last file name laid there
  EXPECT_EQ(a.get<std::uint32_t>(kModuleList), kRecord);
  EXPECT_EQ(a.i32s(kRecord, 3), (std::vector<int>{0x4AC060, static_cast<int>(kImage),
                                                  static_cast<int>(a.core.relocation_hash(kText))}));
  // The new record goes in front: its next link is the old head, its previous link is 0, and the
  // old head points back to it.
  EXPECT_EQ(a.get<std::uint32_t>(kRecord + 44), old_head);
  EXPECT_EQ(a.get<std::uint32_t>(kRecord + 48), 0u);
  EXPECT_EQ(a.get<std::uint32_t>(old_head + 48), kRecord);
  EXPECT_EQ(a.get<std::uint32_t>(kImage), kImage + 0x10);  // relocated for where it landed

  // The same name again: nothing happens.
  a.services.calls.clear();
  // The first load left its hash in the list, and finding it there ends the call before anything
  // is allocated or loaded.
  a.core.load_module_pair(kText, 7);
  EXPECT_TRUE(a.services.calls.empty());
}

TEST_F(ModuleLoad, FailuresStopTheGameNamingTheRequest) {
  // No record from the heap.
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { a.core.load_module_pair(kText, 0); }),
            "RelocatableModule_LoadPair: the retail heap could not supply the record of module skate");
  // No image, then no relocation list.
  a.put<std::uint32_t>(kModuleList, 0);
  a.script("alloc", {static_cast<std::int32_t>(kRecord)});
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { a.core.load_module_pair(kText, 0); }),
            "RelocatableModule_LoadPair: FileIO_OpenLoad could not load skate.bin");
  // With the list emptied again, no record from the previous attempt can make "skate" count as
  // loaded and end the call early.
  a.put<std::uint32_t>(kModuleList, 0);
  a.script("alloc", {static_cast<std::int32_t>(kRecord)});
  // One answer for two loads: the image arrives and the relocation list gets 0.
  a.script("engine_00448dd0", {static_cast<std::int32_t>(kImage)});
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { a.core.load_module_pair(kText, 0); }),
            "RelocatableModule_LoadPair: FileIO_OpenLoad could not load skate.rel");
}

TEST_F(ModuleLoad, ANameTooLongForTheScratchTextIsRefusedBeforeAnyCall) {
  // 828 bytes and ".bin" fill the scratch text up to the line query record.
  a.put_text(kText, std::string(828, 'm'));
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { a.core.load_module_pair(kText, 0); }),
            "RelocatableModule_LoadPair: the module name at 0x20000000 is longer than 827 bytes");
  EXPECT_TRUE(a.services.calls.empty());
  // The scratch text holds 832 bytes: 827 for the name, 4 for the extension and 1 for the closing
  // zero. One more byte of name would push that zero out of it.
  a.put_text(kText, std::string(827, 'm'));
  a.script("alloc", {static_cast<std::int32_t>(kRecord)});
  a.script("engine_00448dd0", {static_cast<std::int32_t>(kImage), static_cast<std::int32_t>(kRelocations)});
  a.core.load_module_pair(kText, 0);
  EXPECT_EQ(a.bytes(0x7FF008C0 + 827, 5), std::string(".rel\0", 5));
}

TEST_F(ModuleLoad, ALoopedListStopsAndTheDestructorAsserts) {
  const std::uint32_t looped = 0x20005000;
  a.put<std::uint32_t>(kModuleList, looped);
  // The record's next link is itself and its hash does not match, so only the step limit can end
  // the walk.
  a.put_i32s(looped + 44, {static_cast<int>(looped)});
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { a.core.load_module_pair(kText, 0); }),
            "endless loop in RelocatableModule_LoadPair: the module list did not end within 1048576 steps");

  a.services.calls.clear();
  a.core.module_destroy();
  ASSERT_EQ(a.services.calls.size(), 1u);
  EXPECT_EQ(a.services.calls[0].name, "assert");
  EXPECT_EQ(a.services.calls[0].args, (Words{0x537828}));
}

}  // namespace
}  // namespace plankrun::testing
