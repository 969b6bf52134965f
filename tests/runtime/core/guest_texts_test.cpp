// Guest texts, byte fills, the replayed file read, the head buffer and the
// class allocation with its class-memory count.

#include <gtest/gtest.h>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/core/core_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Call = runtime::RetailServices::Call;

// kA and kB are 0x100 bytes apart, more than any text used here, so writing one never touches the
// other.
constexpr std::uint32_t kA = 0x20000000;
constexpr std::uint32_t kB = 0x20000100;
constexpr std::uint32_t kBlock = 0x20001000;

// The loaded head's address and its size in bytes, followed by the class-memory count and the
// heap's own in-use word, which class_delete works from.
constexpr std::uint32_t kHeadBuffer = 0x5615D8;
constexpr std::uint32_t kHeadSize = 0x56152C;
constexpr std::uint32_t kClassMemory = 0x56A920;
constexpr std::uint32_t kHeapInUse = 0x56A970;

// Drops the arguments so that a test can compare the order of the calls alone.
std::vector<std::string> names(const std::vector<Call>& calls) {
  std::vector<std::string> out;
  for (const Call& call : calls) out.push_back(call.name);
  return out;
}

// The result is exactly -1, 0 or 1. The \xE9 cases need unsigned bytes: 233 is above 'z' (122),
// but as a signed char it would be negative and sort below. A text that is a prefix of the other
// is smaller, as its NUL meets a letter.
TEST(CompareStrings, UnsignedBytesUpToTheFirstNul) {
  const std::tuple<const char*, const char*, int> cases[] = {
      {"abc", "abd", -1}, {"abd", "abc", 1},  {"", "", 0},       {"ab", "abc", -1},
      {"abc", "ab", 1},   {"\xE9", "z", 1},   {"z", "\xE9", -1}, {"same", "same", 0},
  };
  CoreArena a;
  for (const auto& [left, right, result] : cases) {
    a.put_text(kA, left);
    a.put_text(kB, right);
    EXPECT_EQ(a.core.compare_strings(kA, kB), result) << left << " / " << right;
  }
}

TEST(CopyAndFill, TextWithItsNulAndByteRuns) {
  CoreArena a;
  a.put_text(kA, "module");
  a.put_text(kB, "XXXXXXXXXX");
  a.core.copy_string(kB, kA);
  // Six letters and the NUL replace seven of the ten X, so three remain. The explicit length keeps
  // the expected string from ending at its inner NUL.
  EXPECT_EQ(a.bytes(kB, 10), std::string("module\0XXX", 10));

  a.core.fill_bytes(kB, 3, 0x1AB);  // only the low byte
  EXPECT_EQ(a.bytes(kB, 4), "\xAB\xAB\xAB" "u");
  // A length of zero must write nothing, so the first byte stays 0xAB.
  a.core.fill_bytes(kB, 0, 0x55);
  EXPECT_EQ(a.bytes(kB, 1), "\xAB");

  // A text without its NUL inside the mapped regions faults on the first byte past them.
  a.refuse(kA + 6, kA + 0x100);
  a.put_text(kA, "abcdef");
  a.put(kA + 6, 'g');
  // A text compared with itself never differs, so the comparison runs through six equal bytes and
  // faults reading the seventh, at kA + 6, where the refused range starts.
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { a.core.compare_strings(kA, kA); }),
            "retail memory read of 1 bytes at 0x20000006 is outside every region");
}

TEST(TakeFilled, ReplayLaysTheScriptedValuesLeastSignificantByteFirst) {
  CoreArena a;
  a.replay();
  // Each value supplies four bytes, low byte first. Five bytes use all of the first value and only
  // 0x05 of the second, whose other bytes are dropped. The third value stays queued, and a length
  // of zero takes none.
  a.script("svc", {0x04030201, 0x08070605, 0x0C0B0A09});
  a.put_text(kA, "zzzzzzzz");
  a.core.take_filled(kA, 5, "svc");  // two values, five bytes
  EXPECT_EQ(a.bytes(kA, 8), "\x01\x02\x03\x04\x05zzz");
  EXPECT_EQ(a.services.scripted["svc"].size(), 1u);
  a.core.take_filled(kA, 0, "svc");
  EXPECT_EQ(a.services.scripted["svc"].size(), 1u);

  // Live mode: the host has written the destination already.
  CoreArena live;
  // Nothing is scripted here, so the text would change if live mode tried to fill it.
  live.put_text(kA, "zzzz");
  live.core.take_filled(kA, 4, "svc");
  EXPECT_EQ(live.bytes(kA, 4), "zzzz");
}

// The scripted values provide the file contents, 3 * 2 = 6 bytes: 0x64636261 gives "abcd" and the
// low half of the next gives "ef". In replay the result is the full count asked for, 2.
TEST(ReadResource, CallsTheRetailReadAndFillsInReplay) {
  CoreArena a;
  a.replay();
  a.script("engine_00502358", {0x64636261, 0x00006665});
  EXPECT_EQ(a.core.read_resource(kA, 3, 2, 0x7F000010), 2u);
  EXPECT_EQ(a.bytes(kA, 6), "abcdef");
  ASSERT_EQ(a.services.calls.size(), 1u);
  EXPECT_EQ(a.services.calls[0].args, (Words{kA, 3, 2, 0x7F000010}));

  // Live mode: the count the host's read delivered.
  CoreArena live;
  // A short read must be passed on: the host answers 1 although 2 were asked for.
  live.host.answers["engine_00502358"] = 1;
  EXPECT_EQ(live.core.read_resource(kA, 3, 2, 0x7F000010), 1u);
}

TEST(HeadBuffer, WholeGranulesAllocatedOnceAndReleasedOnce) {
  // Sizes round up to multiples of 2048: 1 becomes 2048, 2048 stays, 2049 becomes 4096. A size of
  // 0 stays 0 but still makes the allocation call.
  const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{1, 2048}, {2048, 2048}, {2049, 4096}, {0, 0}};
  for (const auto& [head, allocated] : sizes) {
    CoreArena a;
    a.replay();
    a.put<std::uint32_t>(kHeadSize, head);
    a.script("alloc", {static_cast<std::int32_t>(kBlock)});
    EXPECT_EQ(a.core.load_head(), kBlock);
    EXPECT_EQ(a.get<std::uint32_t>(kHeadBuffer), kBlock);
    // The second load returns the address kept in the head buffer word instead of allocating
    // again.
    EXPECT_EQ(a.core.load_head(), kBlock);  // no second allocation
    ASSERT_EQ(a.services.calls.size(), 1u) << head;
    EXPECT_EQ(a.services.calls[0].name, "alloc");
    EXPECT_EQ(a.services.calls[0].args, (Words{allocated, 1, 1, 0})) << head;

    // The first unload frees the block and zeroes the word; the second finds zero and must not
    // free the block twice.
    a.core.unload_head();
    a.core.unload_head();
    EXPECT_EQ(names(a.services.calls), (std::vector<std::string>{"alloc", "mem_delete"}));
    EXPECT_EQ(a.services.calls[1].args, (Words{kBlock}));
    EXPECT_EQ(a.get<std::uint32_t>(kHeadBuffer), 0u);
  }
}

TEST(ClassAllocation, ZeroedWordsAndTheCount) {
  struct Case {
    std::uint32_t size;
    std::uint32_t cleared_words;
    std::uint32_t counted;
  };
  // Clearing works in whole words, and the count adds four bytes to that. A size of 5 clears 2
  // words and counts 2 * 4 + 4 = 12; a size of 0 clears nothing but still counts 4.
  const Case cases[] = {{0, 0, 4}, {5, 2, 12}, {8, 2, 12}, {9, 3, 16}};
  for (const Case& c : cases) {
    CoreArena a;
    a.replay();
    // Filling the block with ones shows both that the needed words are cleared and that the words
    // after them are left alone.
    for (std::uint32_t i = 0; i < 4; ++i) a.put<std::uint32_t>(kBlock + 4 * i, 0xFFFFFFFF);
    a.put<std::uint32_t>(kClassMemory, 100);
    a.script("alloc", {static_cast<std::int32_t>(kBlock)});
    EXPECT_EQ(a.core.class_new(c.size), kBlock);
    for (std::uint32_t i = 0; i < 4; ++i) {
      EXPECT_EQ(a.get<std::uint32_t>(kBlock + 4 * i), i < c.cleared_words ? 0u : 0xFFFFFFFFu) << c.size << " word " << i;
    }
    EXPECT_EQ(a.get<std::uint32_t>(kClassMemory), 100 + c.counted) << c.size;
    // The heap is asked for the size as given; the rounding affects only the clearing and the
    // count.
    EXPECT_EQ(a.services.calls[0].args, (Words{c.size, 0, 1, 0}));
  }
}

// The amount is the drop in the heap's in-use word across the call, not a size passed in: 500 -
// 476 = 24, so the class count goes from 1000 to 976.
TEST(ClassAllocation, DeleteTakesOffWhatTheHeapGaveBack) {
  // Replay: the scripted "mem_delete" value stands for the heap word afterwards.
  CoreArena a;
  a.replay();
  a.put<std::uint32_t>(kClassMemory, 1000);
  a.put<std::uint32_t>(kHeapInUse, 500);
  a.script("mem_delete", {476});
  a.core.class_delete(kBlock);
  EXPECT_EQ(a.get<std::uint32_t>(kClassMemory), 976u);
  EXPECT_EQ(a.get<std::uint32_t>(kHeapInUse), 476u);
  EXPECT_EQ(a.services.calls[0].args, (Words{kBlock}));

  // Live: the heap itself lowers its word during the call.
  CoreArena live;
  live.put<std::uint32_t>(kClassMemory, 1000);
  live.put<std::uint32_t>(kHeapInUse, 500);
  // The word falls by 32 inside the call, so class_delete must read it both before and after to
  // reach 1000 - 32 = 968.
  live.host.during = [&](const SeenCall& call) {
    if (call.name == "mem_delete") live.put<std::uint32_t>(kHeapInUse, 468);
  };
  live.core.class_delete(kBlock);
  EXPECT_EQ(live.get<std::uint32_t>(kClassMemory), 968u);
}

TEST(ClassAllocation, AHeapThatCannotSupplyTheBlockStopsTheGame) {
  CoreArena a;
  a.replay();  // "alloc" answers 0
  a.put<std::uint32_t>(kClassMemory, 100);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { a.core.class_new(24); }),
            "CClass_OpNew: the retail heap could not supply a block of 24 bytes");
  // The count is unchanged, so it may be raised only once the heap has supplied the block.
  EXPECT_EQ(a.get<std::uint32_t>(kClassMemory), 100u);
}

}  // namespace
}  // namespace plankrun::testing
