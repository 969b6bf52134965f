// The retail heap through its natives at their retail addresses: block lists
// and headers in guest memory, the counters, the low-memory flag, the buffer
// forms, the memory moves and every assertion with its text address.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/heap/heap_kit.h"
#include "tests/support/kits_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

namespace heap = runtime::heap;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kInit = 0x46E8C0, kAddToFreeList = 0x46E7F0, kNewX = 0x46E9C0, kNewTop = 0x46EE40,
                        kDeleteX = 0x46F000, kShrinkX = 0x46F0E0, kBlockSizeX = 0x46F250, kGetFree = 0x46F2C0,
                        kCopy = 0x46F2E0, kCopyBytes = 0x46F3B0, kSwap = 0x46F3E0, kAllocBuffer = 0x46F490,
                        kDelete = 0x46F4D0, kShrink = 0x46F4E0, kBlockSize = 0x46F510;
// Heap 0 gets the first 16 bytes of the zone and heap 1 the rest, so most tests watch heap 1.
constexpr std::uint32_t kZone = 0x20000000;
constexpr std::uint32_t kHeap1 = kZone + 16;
constexpr std::uint32_t kHeap1Size = heap::kZoneSize - 16;  // 6,143,984

// Lays two heaps out in guest memory and reads their bookkeeping straight from it. A block has an
// 8-byte header, then its data. The first header word holds the size shifted left by 4 with a tag
// in the low four bits, and in a free block the word at +4 links to the next free one. A used
// block of 16 bytes therefore starts with (16 << 4) | 1 = 0x101.
class HeapNatives : public KitsArena {
 protected:
  // The zone's two heaps as Init_ResetMemory(16) lays them, then Mem_Init.
  void zone_heaps() { heaps(kZone, kZone + 16, kZone + heap::kZoneSize); }
  // Heap 0 = [zone, heap1_start), heap 1 = [heap1_start, heap1_end), then Mem_Init.
  void heaps(std::uint32_t zone, std::uint32_t heap1_start, std::uint32_t heap1_end) {
    // The bounds of heap n are at kStart + 8n and kEnd + 8n. Both pairs must be in place before
    // Mem_Init, which builds the free blocks from them.
    put_u32(heap::kStart, zone);
    put_u32(heap::kEnd, heap1_start);
    put_u32(heap::kStart + 8, heap1_start);
    put_u32(heap::kEnd + 8, heap1_end);
    call(kInit);
    // Mem_Init writes log lines; dropping them lets a test see just the calls it causes itself.
    forget_calls();
  }
  // Heap 1 as one free block of `size` bytes at kHeap1.
  void one_block(std::uint32_t size) { heaps(kZone, kHeap1, kHeap1 + size + 8); }

  // Shifting by 4 removes the tag bits. The size covers the data and not the 8-byte header.
  std::uint32_t size_at(std::uint32_t block) const { return u32(block) >> 4; }
  // Per-heap words lie 4 bytes apart, so + 4 selects heap 1 here and in used().
  std::uint32_t head() const { return u32(heap::kFreeHead + 4); }
  std::uint32_t used() const { return u32(heap::kUsed + 4); }
  // The free list of heap 1 as (block, size) pairs.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> free_list() const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> blocks;
    // The walk follows the links at +4 until 0. The limit of 100 ends it if a damaged list loops
    // back on itself.
    for (std::uint32_t b = head(); b != 0 && blocks.size() < 100; b = u32(b + 4)) blocks.emplace_back(b, size_at(b));
    return blocks;
  }
  // The heap's words from the free heads to the allocation count.
  Words heap_words() const {
    Words words;
    // The end is inclusive, so the allocation count is the last word. Tests rely on this when they
    // adjust back().
    for (std::uint32_t at = heap::kFreeHead; at <= heap::kAllocCount; at += 4) words.push_back(u32(at));
    return words;
  }
  // Calls made when a request that is to be reported cannot be satisfied.
  std::vector<std::vector<std::uint32_t>> bangs() const { return args_of("engine_004e8730"); }
};

using Pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

TEST(HeapRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  // The last number of a row is the count of argument words, as in the four passed to Mem_NewX
  // below. Three of these routines are not called elsewhere in these tests, so the row is all that
  // is checked for them.
  expect_native_rows({
      {0x46E7F0, "AddToFreeList", 0, 2},       {0x46E8C0, "Mem_Init", 0, 0},
      {0x46E9C0, "Mem_NewX", 0, 4},            {0x46EE40, "Mem_NewTop", 0, 1},
      {0x46F000, "Mem_DeleteX", 0, 1},         {0x46F0E0, "Mem_ShrinkX", 0, 2},
      {0x46F250, "Mem_GetBlockSizeX", 0, 1},   {0x46F2C0, "Mem_GetFree", 0, 1},
      {0x46F2E0, "Mem_Copy", 0, 3},            {0x46F3B0, "Mem_CopyBytes", 0, 3},
      {0x46F3E0, "Mem_Swap", 0, 3},            {0x46F460, "Mem_SuperDebugUsage", 0, 0},
      {0x46F470, "Mem_NoCheck", 0, 1},         {0x46F480, "SuperMem_CheckForLeaks", 0, 0},
      {0x46F490, "FileIO_AllocLoadedBuffer", 0, 4}, {0x46F4D0, "Mem_Delete", 0, 1},
      {0x46F4E0, "Mem_Shrink", 0, 2},          {0x46F510, "Mem_GetBlockSize", 0, 1},
  });
}

TEST_F(HeapNatives, InitMakesEachHeapOneFreeBlock) {
  // The flag and the count get odd values first, so the checks below can tell that Mem_Init leaves
  // both alone.
  put_u32(heap::kLowFlag, 7);
  put_u32(heap::kAllocCount, 9);
  put_u32(kHeap1, 0xABCDEF05);  // the old low bits of the header word stay
  put_u32(heap::kStart, kZone);
  put_u32(heap::kEnd, kZone + 16);
  put_u32(heap::kStart + 8, kZone + 16);
  put_u32(heap::kEnd + 8, kZone + heap::kZoneSize);
  call(kInit);
  // The free block is the heap's 6143984 bytes less its own 8-byte header.
  EXPECT_EQ(free_list(), (Pairs{{kHeap1, 6143976}}));
  EXPECT_EQ(u32(kHeap1) & 0xF, 5u);
  EXPECT_EQ(u32(heap::kFreeHead), kZone);
  EXPECT_EQ(size_at(kZone), 8u);
  // Mem_GetFree counts the header along with the data, so it answers the full heap size.
  EXPECT_EQ(call(kGetFree, 1), kHeap1Size);
  EXPECT_EQ(call(kGetFree, 0), 16u);
  EXPECT_EQ(u32(heap::kLowThreshold), 6021104u);
  EXPECT_EQ(u32(heap::kLowFlag), 7u);
  EXPECT_EQ(u32(heap::kAllocCount), 9u);
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x534980}, {0x53492C}, {0x53492C}, {0x52A848}}));
  EXPECT_TRUE(assertions().empty());

  // A heap whose start + 8 is not below its end is reported; Mem_Init goes on.
  for (std::uint32_t heap1_end : {kZone + 24, kZone + 25}) {
    put_u32(heap::kEnd + 8, heap1_end);
    forget_calls();
    call(kInit);
    // An end 8 past the start leaves room for a header and nothing else and is reported; one byte
    // more is accepted.
    EXPECT_EQ(assertions(), heap1_end == kZone + 24 ? Words{0x534944} : Words{}) << heap1_end - kZone;
  }
}

TEST_F(HeapNatives, FirstFitSplitsOnlyWhenMoreThanEightBytesRemain) {
  struct Case {
    std::uint32_t block_size;
    std::uint32_t request;
    Pairs free_after;
    std::uint32_t given_size;
  };
  // Splitting costs 8 bytes for the new header. In the second row 28 - 16 - 8 leaves 4, so a free
  // block of 4 starts at 8 + 16 = 24. In the first row nothing would be left for data, so the
  // whole 24 bytes are handed out.
  const Case cases[] = {
      {24, 16, {}, 24},                  // exactly rsize + 8: handed out whole
      {28, 16, {{kHeap1 + 24, 4}}, 16},  // rsize + 12: a remainder of size 4
      {24, 13, {}, 24},                  // 13 rounds to 16
      {100, 1, {{kHeap1 + 12, 88}}, 4},  // 1 rounds to 4
  };
  for (const Case& c : cases) {
    one_block(c.block_size);
    // The answer is the data address, 8 past the header.
    EXPECT_EQ(call(kNewX, c.request, 1, 0, 0), kHeap1 + 8) << c.block_size << " " << c.request;
    EXPECT_EQ(free_list(), c.free_after) << c.block_size << " " << c.request;
    EXPECT_EQ(size_at(kHeap1), c.given_size);
    EXPECT_EQ(u32(kHeap1) & 0xF, 1u);
    // Used bytes include the header and follow the size really given, not the size asked for: 24 +
    // 8 = 32 in the first row.
    EXPECT_EQ(used(), c.given_size + 8);
  }
}

TEST_F(HeapNatives, AllocationsAreFilledOverTheirRoundedSize) {
  one_block(100);
  call(kNewX, 5, 1, 0, 0);
  // 5 rounds up to 8, so two words are filled.
  EXPECT_EQ(u32(kHeap1 + 8), heap::kFillWord);
  EXPECT_EQ(u32(kHeap1 + 12), heap::kFillWord);
  // The next header follows at 8 + 8 = 16 and leaves 100 - 8 - 8 = 84 free bytes.
  EXPECT_EQ(size_at(kHeap1 + 16), 84u);  // the remainder's header, not filled
}

TEST_F(HeapNatives, NewTopCutsFromTheTopSoSuccessiveBlocksDescend) {
  zone_heaps();
  const std::uint32_t end = kZone + heap::kZoneSize;
  // Each block takes 24 bytes with its header, so the data addresses lie 16, 40 and 64 below the
  // end.
  EXPECT_EQ(call(kNewTop, 16), end - 16);
  EXPECT_EQ(call(kNewTop, 16), end - 40);
  EXPECT_EQ(call(kNewX, 16, 0, 0, 0), end - 64);  // heap 0 asks for the top of heap 1
  EXPECT_EQ(u32(end - 24), (16u << 4) | 1);
  // The free block keeps its place at the bottom and just shrinks by 24 for each request.
  EXPECT_EQ(free_list(), (Pairs{{kHeap1, 6143976 - 3 * 24}}));
  EXPECT_EQ(used(), 72u);
  // A request for heap 0 is passed on to the top allocation; counting it in both places would give
  // 4.
  EXPECT_EQ(u32(heap::kAllocCount), 3u);  // the heap-0 request counted once
}

TEST_F(HeapNatives, FirstFitTakesTheLowerBlockAndNewTopTheUpperAndFreesMerge) {
  // With its own header the block covers 96 bytes, which is four times 16 + 8. The fourth request
  // finds exactly 16 left and takes the rest whole.
  one_block(88);  // exactly four blocks of 16
  Words data;
  for (int i = 0; i < 4; ++i) data.push_back(call(kNewX, 16, 1, 1, 0));
  EXPECT_EQ(data, (Words{kHeap1 + 8, kHeap1 + 32, kHeap1 + 56, kHeap1 + 80}));
  EXPECT_TRUE(free_list().empty());
  call(kDeleteX, data[0]);
  call(kDeleteX, data[2]);
  // The two freed blocks do not touch, because the one between them is still in use, so both stay
  // on the list.
  EXPECT_EQ(free_list(), (Pairs{{kHeap1, 16}, {kHeap1 + 48, 16}}));
  EXPECT_EQ(used(), 48u);

  // Freeing the block between two free neighbours leaves one block at the lower.
  call(kDeleteX, data[1]);
  // Joining three blocks also reclaims two headers: 3 * 16 + 2 * 8 = 64.
  EXPECT_EQ(free_list(), (Pairs{{kHeap1, 64}}));
  EXPECT_EQ(used(), 24u);
  call(kDeleteX, data[3]);
  EXPECT_EQ(free_list(), (Pairs{{kHeap1, 88}}));

  // Refilling the empty heap gives the same four addresses again, so the values kept in data stay
  // valid.
  for (int i = 0; i < 4; ++i) call(kNewX, 16, 1, 1, 0);
  call(kDeleteX, data[0]);
  call(kDeleteX, data[2]);
  // Both holes fit 16 bytes. The top form takes the higher one and the ordinary form the lower
  // one, though the calls come in that order.
  EXPECT_EQ(call(kNewTop, 16), data[2]);
  EXPECT_EQ(call(kNewX, 16, 1, 1, 0), data[0]);
  EXPECT_TRUE(free_list().empty());
  EXPECT_TRUE(assertions().empty());
  EXPECT_TRUE(bangs().empty());
}

TEST_F(HeapNatives, AFailedRequestChangesOnlyTheCountAndReportsByItsRules) {
  struct Case {
    std::uint32_t address;
    Words words;
    bool reported;
  };
  // The third argument of Mem_NewX decides whether a failure is reported; the first two rows
  // differ in nothing else.
  const Case cases[] = {
      {kNewX, {200, 1, 1, 0}, true},
      {kNewX, {200, 1, 0, 0}, false},
      {kNewTop, {200}, true},
      {kNewX, {200, 0, 0, 0}, true},  // heap 0 is Mem_NewTop, which always reports
  };
  for (const Case& c : cases) {
    one_block(100);
    forget_calls();
    Words before = heap_words();
    const std::uint32_t result = c.words.size() == 1 ? call(c.address, c.words[0])
                                                     : call(c.address, c.words[0], c.words[1], c.words[2], c.words[3]);
    EXPECT_EQ(result, 0u);
    // A failed request still counts as a request, so the count is the one word allowed to change.
    before.back() += 1;
    EXPECT_EQ(heap_words(), before);
    const std::vector<Words> reported{{0x534920, 0x80, 0, 0}};
    EXPECT_EQ(bangs(), c.reported ? reported : std::vector<Words>{});
  }

  // A heap whose free list is empty satisfies nothing.
  one_block(16);
  // Takes the block whole, which leaves heap 1 without a free list.
  call(kNewX, 16, 1, 0, 0);
  EXPECT_EQ(head(), 0u);
  forget_calls();
  EXPECT_EQ(call(kNewX, 4, 1, 1, 0), 0u);
  EXPECT_EQ(call(kNewTop, 4), 0u);
  EXPECT_EQ(bangs().size(), 2u);
}

TEST_F(HeapNatives, TheRequestCountKeepsThirtyOneBits) {
  one_block(100);
  // One more request would make 0x80000000, but the top bit is dropped and the count starts again
  // at 0.
  put_u32(heap::kAllocCount, 0x7FFFFFFF);
  call(kNewX, 4, 1, 0, 0);
  EXPECT_EQ(u32(heap::kAllocCount), 0u);
  call(kNewTop, 4);
  EXPECT_EQ(u32(heap::kAllocCount), 1u);
}

TEST_F(HeapNatives, TheLowFlagFollowsHeapOnesUsedBytesAroundTheThreshold) {
  zone_heaps();
  // 6021092 + 8 = 6021100 stays below the threshold of 6021104 that Mem_Init set; the next block
  // adds 12 and passes it.
  const std::uint32_t big = call(kNewX, 6021092, 1, 1, 0);  // used 6,021,100
  EXPECT_EQ(u32(heap::kLowFlag), 0u);
  const std::uint32_t small = call(kNewX, 4, 1, 1, 0);  // used 6,021,112
  EXPECT_EQ(u32(heap::kLowFlag), 1u);
  call(kDeleteX, small);
  EXPECT_EQ(u32(heap::kLowFlag), 0u);
  // Must be freed first, or the next request, nearly as large, would find no room.
  call(kDeleteX, big);

  // 6021096 + 8 meets the threshold exactly, and the flag is set, so equality already counts as
  // low.
  const std::uint32_t exact = call(kNewTop, 6021096);  // used exactly 6,021,104
  EXPECT_EQ(used(), 6021104u);
  EXPECT_EQ(u32(heap::kLowFlag), 1u);
  // Giving back 96 bytes brings the used count to 6021008, so shrinking clears the flag just as
  // freeing does.
  call(kShrinkX, exact, 6021000);
  EXPECT_EQ(u32(heap::kLowFlag), 0u);
}

TEST_F(HeapNatives, ZeroAndHugeSizesAreReportedAndTheRequestGoesOn) {
  one_block(100);
  // A size of 0 raises an assertion but still yields a block, made of a header alone, which is why
  // 8 bytes count as used.
  EXPECT_EQ(call(kNewX, 0, 1, 0, 0), kHeap1 + 8);
  EXPECT_EQ(size_at(kHeap1), 0u);
  EXPECT_EQ(used(), 8u);
  // 0x0FFFFFFD rounds up to 0x10000000, which no longer fits the 28 size bits of a header.
  EXPECT_EQ(call(kNewX, 0x0FFFFFFD, 1, 0, 0), 0u);
  EXPECT_EQ(call(kNewTop, 0x10000000), 0u);
  EXPECT_EQ(assertions(), (Words{0x534AD0, 0x534AB4, 0x534AB4}));
}

TEST_F(HeapNatives, BufferFormsOwnFourBytesMoreThanTheDataAddress) {
  one_block(100);
  // A buffer starts 4 bytes before the data address, inside the header at the word that holds the
  // link when the block is free. Even a request for 0 gets a block of size 4.
  const std::uint32_t buffer = call(kAllocBuffer, 0, 1, 0, 0);
  EXPECT_EQ(buffer, kHeap1 + 4);
  EXPECT_EQ(size_at(kHeap1), 4u);
  // The buffer form counts those 4 extra bytes, 4 + 4 = 8, while the plain form on the data
  // address answers 4.
  EXPECT_EQ(call(kBlockSize, buffer), 8u);
  EXPECT_EQ(call(kBlockSizeX, buffer + 4), 4u);
  const std::uint32_t second = call(kAllocBuffer, 20, 1, 0, 0);
  // 20 bytes are the 4 borrowed from the header plus 16 of data.
  EXPECT_EQ(size_at(second - 4), 16u);
  // 12 buffer bytes mean 8 of data, and the 8 that would come free could hold a header and nothing
  // more.
  call(kShrink, second, 12);  // within 8 bytes of 20: nothing changes
  EXPECT_EQ(size_at(second - 4), 16u);
  call(kDelete, buffer);
  call(kDelete, second);
  EXPECT_EQ(free_list(), (Pairs{{kHeap1, 100}}));
  EXPECT_EQ(used(), 0u);
  // Subtracting 4 from a failed answer would turn 0 into 0xFFFFFFFC, which a caller would take for
  // an address.
  EXPECT_EQ(call(kAllocBuffer, 200, 1, 0, 0), 0u);  // a failure stays 0

  // A fixed-address buffer request asks for its data at at + 16.
  const std::uint32_t at = kHeap1 + 40;
  // The data goes to at + 16, and the buffer begins 4 bytes before it.
  EXPECT_EQ(call(kAllocBuffer, 12, 1, 0, at), at + 12);
}

TEST_F(HeapNatives, ShrinkFreesTheTailAndKeepsTheHeadersLowBits) {
  one_block(200);
  // After this the free block behind it holds 200 - 64 - 8 = 128 bytes.
  const std::uint32_t data = call(kNewX, 64, 1, 0, 0);
  call(kShrinkX, data, 16);
  EXPECT_EQ(size_at(kHeap1), 16u);
  // The cut-off tail has 64 - 16 - 8 = 40 bytes. Joining the free block behind it adds that
  // block's 8-byte header and 128 bytes, 176 in all.
  EXPECT_EQ(free_list(), (Pairs{{data + 16, 40 + 8 + 128}}));  // merged with the block after it
  EXPECT_EQ(used(), 24u);
  call(kShrinkX, data, 12);  // within 8 bytes: nothing changes
  EXPECT_EQ(size_at(kHeap1), 16u);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(HeapNatives, MisuseRaisesItsAssertionText) {
  one_block(200);
  // The block holds 32 bytes: 40 is too large, 30 is no multiple of 4, and 41 is both, so it
  // raises two texts in that order.
  const std::uint32_t data = call(kNewX, 32, 1, 0, 0);
  struct Case {
    const char* what;
    std::function<void()> run;
    Words texts;
  };
  const Case cases[] = {
      {"delete of 0", [&] { call(kDeleteX, 0); }, {0x534B10}},
      {"shrink beyond the block", [&] { call(kShrinkX, data, 40); }, {0x534B84}},
      {"shrink to an odd size", [&] { call(kShrinkX, data, 30); }, {0x534B64}},
      {"both shrink checks", [&] { call(kShrinkX, data, 41); }, {0x534B84, 0x534B64}},
      {"copy from and to odd addresses", [&] { call(kCopy, data + 1, data + 2, 0); }, {0x534BD8, 0x534BD8}},
  };
  for (const Case& c : cases) {
    forget_calls();
    const Words before = heap_words();
    c.run();
    EXPECT_EQ(assertions(), c.texts) << c.what;
    // Each misuse is reported and then given up, so free heads, used bytes and the count stay as
    // they were.
    EXPECT_EQ(heap_words(), before) << c.what;
  }

  // A header whose tag is neither 0 nor 1, or with bits 1-3 set.
  put_u32(data - 8, (32u << 4) | 0x5);
  forget_calls();
  const Words before = heap_words();
  call(kDeleteX, data);
  call(kShrinkX, data, 16);
  // Unlike the delete and the shrink, which do nothing after the report, the size query reports
  // and still answers.
  EXPECT_EQ(call(kBlockSizeX, data), 32u);
  EXPECT_EQ(assertions(), (Words{0x534AEC, 0x534B30, 0x534BAC}));
  EXPECT_EQ(heap_words(), before);
  EXPECT_EQ(size_at(data - 8), 32u);
}

TEST_F(HeapNatives, FixedAddressRequestsSplitTheirBlockInThree) {
  one_block(200);
  const std::uint32_t at = kHeap1 + 64;
  // The header goes at at - 8, so the lower part keeps 64 - 8 - 8 = 48 bytes.
  EXPECT_EQ(call(kNewX, 20, 1, 0, at), at);
  // The upper header starts at at + 20. Its size is 200 less the 48 below, the 20 given and two
  // headers, which is 116.
  EXPECT_EQ(free_list(), (Pairs{{kHeap1, 48}, {at + 20, 200 - 84}}));
  EXPECT_EQ(u32(at - 8), (20u << 4) | 1);
  EXPECT_EQ(used(), 28u);
  EXPECT_EQ(u32(at), heap::kFillWord);
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x534A60}, {0x534A3C}, {0x534A24}, {0x534A08},
                                                       {0x5349EC}, {0x5349CC}, {0x5349B0}}));
  EXPECT_TRUE(assertions().empty());

  // A block that does not reach past at + rsize is handed out whole.
  one_block(40);
  forget_calls();
  // The answer is the block's own data address, 8 bytes below the one asked for, because 16 + 32 =
  // 48 is just the end of the block. A caller cannot take the result for granted.
  EXPECT_EQ(call(kNewX, 32, 1, 0, kHeap1 + 16), kHeap1 + 8);
  EXPECT_EQ(assertions(), (Words{0x534990}));
  EXPECT_EQ(used(), 48u);
  EXPECT_EQ(head(), 0u);
  EXPECT_EQ(size_at(kHeap1 + 48), 0u);  // the fill stayed inside the block
}

TEST_F(HeapNatives, FixedAddressRequestsWithoutARoomyBlockAreRefused) {
  // An empty free list, or an `at` less than 16 bytes above the chosen block.
  one_block(16);
  // Uses up heap 1, so the fixed-address request meets an empty free list.
  call(kNewX, 16, 1, 0, 0);
  forget_calls();
  Words before = heap_words();
  EXPECT_EQ(call(kNewX, 8, 1, 0, kHeap1 + 64), 0u);
  before.back() += 1;
  EXPECT_EQ(heap_words(), before);
  EXPECT_EQ(assertions(), (Words{0x534990}));

  one_block(200);
  // A request for 8 bytes at + 8 would put its tail header at + 16. Clearing that word makes a
  // stray write visible.
  put_u32(kHeap1 + 16, 0);
  forget_calls();
  before = heap_words();
  const std::uint32_t header = u32(kHeap1);
  // This address is the data start of the free block, 8 above its header, so no lower block could
  // be split off.
  EXPECT_EQ(call(kNewX, 8, 1, 0, kHeap1 + 8), 0u);
  before.back() += 1;
  EXPECT_EQ(heap_words(), before);
  EXPECT_EQ(u32(kHeap1), header);
  EXPECT_EQ(u32(kHeap1 + 16), 0u);  // no tail header written
  EXPECT_EQ(assertions(), (Words{0x534990}));
}

TEST_F(HeapNatives, HeapNumbersBeyondTheTwoHeapsAnswerZero) {
  one_block(100);
  forget_calls();
  Words before = heap_words();
  EXPECT_EQ(call(kNewX, 16, 2, 1, 0), 0u);
  EXPECT_EQ(call(kNewX, 16, 0xFFFFFFFF, 1, 0), 0u);
  // Both refused requests are counted, and neither is reported although the third argument asks
  // for it.
  before.back() += 2;
  EXPECT_EQ(heap_words(), before);
  EXPECT_EQ(call(kGetFree, 2), 0u);
  EXPECT_EQ(call(kGetFree, 0xFF), 0u);     // -1 as a signed byte
  EXPECT_EQ(call(kGetFree, 0x101), 100u + 8);  // the low byte is heap 1
  EXPECT_TRUE(bangs().empty());
}

TEST_F(HeapNatives, AddToFreeListKeepsAddressOrder) {
  one_block(16);
  call(kNewX, 16, 1, 0, 0);  // the heap is full; blocks are laid by hand
  // These blocks lie outside heap 1, which works because the list just follows its links. The gaps
  // of 0x100 are wider than the 24 bytes each block takes, so they do not merge.
  const std::uint32_t blocks[] = {0x21000000, 0x21000100, 0x21000200};
  for (std::uint32_t b : blocks) put_u32(b, 16u << 4);
  // The order 2, 0, 1 covers insertion into an empty list, before the head and between two blocks.
  call(kAddToFreeList, blocks[2], 1);
  call(kAddToFreeList, blocks[0], 1);
  call(kAddToFreeList, blocks[1], 1);
  EXPECT_EQ(free_list(), (Pairs{{blocks[0], 16}, {blocks[1], 16}, {blocks[2], 16}}));
  // blocks[0] ends at 8 + 16 = 0x18. Absorbing the new block adds its header and its 8 bytes,
  // giving 32.
  put_u32(0x21000018, 8u << 4);  // begins where blocks[0] ends: blocks[0] absorbs it
  call(kAddToFreeList, 0x21000018, 1);
  EXPECT_EQ(free_list(), (Pairs{{blocks[0], 16 + 8 + 8}, {blocks[1], 16}, {blocks[2], 16}}));
}

TEST_F(HeapNatives, CopyMovesWordsThenBytesInAscendingOrder) {
  constexpr std::uint32_t kSource = 0x22000000, kDest = 0x22000100;
  a.put_text(kSource, "abcdefghij");
  // Six bytes go as one word and two single bytes. The answer is the address just past the source,
  // not the destination.
  EXPECT_EQ(call(kCopy, kDest, kSource, 6), kSource + 6);
  EXPECT_EQ(a.bytes(kDest, 7), std::string("abcdef\0", 7));
  EXPECT_EQ(call(kCopy, kDest + 16, kSource, 0), kSource);
  EXPECT_EQ(u32(kDest + 16), 0u);

  // Overlapping ranges: each word is read after the one before it was written.
  EXPECT_EQ(call(kCopy, kSource + 4, kSource, 8), kSource + 8);
  // The second word read is the copy just written, so abcd repeats. A copy that allowed for
  // overlap would give abcdabcdefgh.
  EXPECT_EQ(a.bytes(kSource, 12), "abcdabcdabcd");

  EXPECT_EQ(call(kCopyBytes, kDest, kSource + 1, 3), 3u);
  // Just three bytes are written; the last d is left over from the first copy. The odd source
  // address raises no assertion in this form.
  EXPECT_EQ(a.bytes(kDest, 4), "bcdd");
  EXPECT_EQ(call(kCopyBytes, kDest, kSource, 0), 0u);
  // The count is taken as signed, so -1 copies nothing instead of four gigabytes.
  EXPECT_EQ(call(kCopyBytes, kDest, kSource, static_cast<std::uint32_t>(-1)), 0u);
  EXPECT_EQ(a.bytes(kDest, 4), "bcdd");
  EXPECT_TRUE(assertions().empty());
}

TEST_F(HeapNatives, SwapOfOneAndAHalfMillionBytesIsReportedAndRuns) {
  constexpr std::uint32_t kA = 0x23000000, kB = 0x24000000, kCount = 1500000;
  // Markers on the first and last byte of a range and one past the end show a count that is off by
  // one in either direction.
  a.put<std::uint8_t>(kA, 1);
  a.put<std::uint8_t>(kA + kCount - 1, 2);
  a.put<std::uint8_t>(kB, 3);
  a.put<std::uint8_t>(kB + kCount, 4);
  call(kSwap, kA, kB, kCount);
  EXPECT_EQ(a.get<std::uint8_t>(kA), 3);
  EXPECT_EQ(a.get<std::uint8_t>(kB), 1);
  EXPECT_EQ(a.get<std::uint8_t>(kB + kCount - 1), 2);
  EXPECT_EQ(a.get<std::uint8_t>(kB + kCount), 4);  // one past the count stays
  EXPECT_EQ(assertions(), (Words{0x534BEC}));
  forget_calls();
  // One byte fewer raises no assertion, so 1500000 is the smallest count reported.
  call(kSwap, kA, kB, kCount - 1);
  EXPECT_TRUE(assertions().empty());
}

}  // namespace
}  // namespace plankrun::testing
