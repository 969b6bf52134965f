/*
 * Exercises an allocator that hands out addresses inside a given 32-bit range and keeps its
 * bookkeeping visible through a stats snapshot. Blocks are cut from a rising top or taken from
 * earlier frees, and memory is requested from an owner callback as the top climbs. Most
 * expectations are exact addresses, which follow from a 16-byte header plus the request rounded up
 * to 16, so the order of allocations and releases in each test matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "runtime/guest/guest_heap.h"

namespace plankrun::runtime::guest {
namespace {

constexpr std::uint32_t kBase = 0x10000000;

using CommitCall = std::pair<std::uint32_t, std::uint32_t>;

// An owner that records every commit request and answers with `accept`.
struct Owner {
  // The request is recorded before the answer is given, so refused ones show up here too.
  std::vector<CommitCall> calls;
  bool accept = true;
  // The callback holds a pointer to this Owner. Tests declare the Owner before the heap so that it
  // is destroyed after it.
  GuestHeap::CommitFunction function() {
    return [this](std::uint32_t address, std::uint32_t length) {
      calls.emplace_back(address, length);
      return accept;
    };
  }
};

// Comparing field by field names the counter that differs when a check fails.
void expect_same_stats(const GuestHeap::Stats& a, const GuestHeap::Stats& b) {
  EXPECT_EQ(a.allocations, b.allocations);
  EXPECT_EQ(a.frees, b.frees);
  EXPECT_EQ(a.live_blocks, b.live_blocks);
  EXPECT_EQ(a.bytes_in_use, b.bytes_in_use);
  EXPECT_EQ(a.top, b.top);
  EXPECT_EQ(a.high_water, b.high_water);
  EXPECT_EQ(a.committed_end, b.committed_end);
  EXPECT_EQ(a.free_blocks, b.free_blocks);
}

// An exception of another type is not caught and fails the test. The fallback text matches no
// expected message, so a missing throw fails as well.
std::string message_of(auto&& action) {
  try {
    action();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "(no invalid_argument thrown)";
}

TEST(GuestHeap, RejectsRangesThatAreNotAlignedOrLeaveTheAddressSpace) {
  struct Case {
    std::uint32_t base, size;
    const char* message;
  };
  // In turn: a base that is no multiple of 16, a base of 0, a size that is no multiple of 16, and
  // an end at 0x100000010, past 2^32.
  const Case cases[] = {
      {0x10000008, 0x1000, "guest heap: range 10000008 +00001000 is not an aligned range of guest memory above 0"},
      {0, 0x1000, "guest heap: range 00000000 +00001000 is not an aligned range of guest memory above 0"},
      {kBase, 0x1001, "guest heap: range 10000000 +00001001 is not an aligned range of guest memory above 0"},
      {0xFFFFF000, 0x1010, "guest heap: range fffff000 +00001010 is not an aligned range of guest memory above 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_of([&] { GuestHeap(c.base, c.size, nullptr); }), c.message);
  }
  // A range may end exactly at 2^32.
  GuestHeap last(0xFFFFF000, 0x1000, nullptr);
  // 0xFF0 plus the 16-byte header is the whole 0x1000, so even a request for 0 bytes then finds no
  // room.
  EXPECT_EQ(last.allocate(0xFF0), 0xFFFFF010u);
  EXPECT_EQ(last.allocate(0), 0u);
}

TEST(GuestHeap, BlockLengthsRoundRequestsUpAndAddTheHeader) {
  GuestHeap heap(kBase, 0x10000, nullptr);
  const std::uint32_t requests[] = {0, 1, 16, 17};
  // Requests of 0, 1 and 16 each take a block of 32 and 17 takes 48, so the top ends at 3 * 0x20 +
  // 0x30 = 0x90.
  const std::uint32_t addresses[] = {kBase + 0x10, kBase + 0x30, kBase + 0x50, kBase + 0x70};
  const std::uint32_t usable[] = {16, 16, 16, 32};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(heap.allocate(requests[i]), addresses[i]) << "request " << requests[i];
    EXPECT_EQ(heap.size_of(addresses[i]), usable[i]) << "request " << requests[i];
  }
  // This is where the second block's header starts; its user address is 16 bytes higher.
  EXPECT_EQ(heap.size_of(kBase + 0x20), 0u) << "not a user address";
  const auto s = heap.stats();
  EXPECT_EQ(s.allocations, 4u);
  EXPECT_EQ(s.live_blocks, 4u);
  // Headers are not counted: 16 + 16 + 16 + 32 = 80.
  EXPECT_EQ(s.bytes_in_use, 80u);
  EXPECT_EQ(s.top, kBase + 0x90);
  EXPECT_EQ(s.high_water, kBase + 0x90);
  EXPECT_EQ(s.committed_end, kBase + 0x10000) << "no commit function: the whole range counts as committed";
}

TEST(GuestHeap, RequestsLargerThanTheRangeAnswerZeroWithoutWrapping) {
  GuestHeap whole(0x10, 0xFFFFFFF0, nullptr);
  // Rounding 0xFFFFFFF8 up to 16 gives 2^32. In 32 bits that would wrap to 0, and a tiny block
  // would be handed out for a huge request.
  EXPECT_EQ(whole.allocate(0xFFFFFFF8), 0u) << "the length is computed in 64 bits";
  EXPECT_EQ(whole.allocate(0xFFFFFFE0), 0x20u) << "16 + 0xFFFFFFE0 is exactly the range";
  EXPECT_EQ(whole.allocate(0), 0u);
  EXPECT_EQ(whole.stats().allocations, 1u);

  GuestHeap small(kBase, 0x100, nullptr);
  // 0xF1 rounds up to 0x100, and with its header no longer fits the range of 0x100; 0xF0 fits
  // exactly.
  EXPECT_EQ(small.allocate(0xF1), 0u);
  EXPECT_EQ(small.allocate(0xF0), kBase + 0x10);
  EXPECT_EQ(small.allocate(0), 0u) << "full";
}

TEST(GuestHeap, CommitsInOneMebibyteStepsUpToTheRangeEnd) {
  Owner owner;
  GuestHeap heap(kBase, 0x208000, owner.function());
  // Nothing is committed until an allocation needs it.
  EXPECT_EQ(heap.stats().committed_end, kBase);
  EXPECT_EQ(heap.allocate(100), kBase + 0x10);
  EXPECT_EQ(owner.calls, (std::vector<CommitCall>{{kBase, 0x100000}}));
  // The first block took 0x80. This one takes 0xFFF70 + 0x10 = 0xFFF80, which reaches 0x100000
  // without passing it, so no second commit is made.
  EXPECT_EQ(heap.allocate(0xFFF70), kBase + 0x90) << "ends exactly at the committed end";
  EXPECT_EQ(owner.calls.size(), 1u);
  EXPECT_EQ(heap.allocate(0x100000), kBase + 0x100010) << "needs two steps, gets the 0x108000 left";
  EXPECT_EQ(owner.calls, (std::vector<CommitCall>{{kBase, 0x100000}, {kBase + 0x100000, 0x108000}}));
  EXPECT_EQ(heap.stats().committed_end, kBase + 0x208000);
  // The top is at 0x200010, and a block of 0x8010 would end at 0x208020. The next request ends at
  // 0x207FF0 and fits.
  EXPECT_EQ(heap.allocate(0x8000), 0u) << "would end past the range";
  EXPECT_EQ(heap.allocate(0x7FD0), kBase + 0x200020);
  EXPECT_EQ(owner.calls.size(), 2u);
}

TEST(GuestHeap, RefusedCommitAnswersZeroAndChangesNothing) {
  Owner owner;
  GuestHeap heap(kBase, 0x60000000, owner.function());
  EXPECT_EQ(heap.allocate(0x100000), kBase + 0x10);  // block 0x100010: two steps
  EXPECT_EQ(owner.calls, (std::vector<CommitCall>{{kBase, 0x200000}}));
  const auto before = heap.stats();
  owner.accept = false;
  EXPECT_EQ(heap.allocate(0x300000), 0u);
  // The block would end at 0x400020, which is 0x200020 past the committed end, so three steps are
  // asked for.
  EXPECT_EQ(owner.calls.back(), (CommitCall{kBase + 0x200000, 0x300000}));
  expect_same_stats(heap.stats(), before);
  owner.accept = true;
  // The retry lands where the refused request would have gone, which shows that the top had not
  // moved.
  EXPECT_EQ(heap.allocate(0x300000), kBase + 0x100020);
  EXPECT_EQ(heap.stats().committed_end, kBase + 0x500000);
}

TEST(GuestHeap, FreeingTheLastBlockReturnsItToTheTop) {
  GuestHeap heap(kBase, 0x10000, nullptr);
  heap.allocate(32);
  const std::uint32_t last = heap.allocate(32);
  heap.release(last);
  auto s = heap.stats();
  EXPECT_EQ(s.top, kBase + 0x30);
  EXPECT_EQ(s.high_water, kBase + 0x60) << "the high water mark stays";
  EXPECT_EQ(s.free_blocks, 0u);
  EXPECT_EQ(s.frees, 1u);
  EXPECT_EQ(s.bytes_in_use, 32u);
  // 20 rounds up to 32, so the block has the same 48 bytes as the released one and starts at the
  // lowered top.
  EXPECT_EQ(heap.allocate(20), last);
  EXPECT_EQ(heap.size_of(last), 32u);
}

TEST(GuestHeap, FreeBlocksAreUsedWholeOrSplitByTheirRest) {
  GuestHeap heap(kBase, 0x10000, nullptr);
  const std::uint32_t a = heap.allocate(48);  // block of 64
  heap.allocate(16);                          // keeps a off the top
  heap.release(a);

  // 17 needs a block of 48 out of 64. The remaining 16 bytes could hold a header but no data, so
  // they go with the block and size_of answers 48.
  EXPECT_EQ(heap.allocate(17), a) << "a rest of 16 is too small to keep";
  EXPECT_EQ(heap.size_of(a), 48u);
  EXPECT_EQ(heap.stats().free_blocks, 0u);
  EXPECT_EQ(heap.stats().bytes_in_use, 48u + 16u);
  heap.release(a);

  // 16 needs a block of 32, which leaves 32, just enough for a header and the smallest data part.
  EXPECT_EQ(heap.allocate(16), a) << "a rest of 32 is split off";
  EXPECT_EQ(heap.size_of(a), 16u);
  EXPECT_EQ(heap.stats().free_blocks, 1u);
  EXPECT_EQ(heap.allocate(1), a + 32) << "the rest serves the next request";
  EXPECT_EQ(heap.stats().free_blocks, 0u);
}

TEST(GuestHeap, FirstFitTakesTheLowestFreeBlockThatHolds) {
  GuestHeap heap(kBase, 0x10000, nullptr);
  const std::uint32_t small = heap.allocate(16);  // block 32
  // The small live blocks in between keep the released ones from merging with each other or with
  // the top.
  heap.allocate(16);
  const std::uint32_t middle = heap.allocate(64);  // block 80
  heap.allocate(16);
  const std::uint32_t large = heap.allocate(64);
  heap.allocate(16);
  heap.release(small);
  // Released before middle on purpose: a list kept in release order would offer large first.
  heap.release(large);
  heap.release(middle);
  // Taking 64 of the 80 bytes would leave 16, too few for a block of their own.
  EXPECT_EQ(heap.allocate(40), middle) << "block of 64: too big for the first, first fit for the second";
  EXPECT_EQ(heap.size_of(middle), 64u) << "a rest of 16 goes with it";
  EXPECT_EQ(heap.stats().free_blocks, 2u);
}

TEST(GuestHeap, NeighbouringFreeBlocksMergeInAnyOrder) {
  // Blocks 0, 1 and 2 lie in address order. Releasing 1 last makes it join free neighbours on both
  // sides at once.
  const int orders[][3] = {{0, 2, 1}, {2, 1, 0}, {1, 0, 2}, {0, 1, 2}};
  for (const auto& order : orders) {
    for (bool guarded : {true, false}) {
      SCOPED_TRACE(testing::Message() << "order " << order[0] << order[1] << order[2]
                                      << (guarded ? " below a live block" : " at the top"));
      GuestHeap heap(kBase, 0x10000, nullptr);
      const std::uint32_t blocks[] = {heap.allocate(16), heap.allocate(32), heap.allocate(48)};
      // A live block above keeps the merged space on the free list. Without it the space goes back
      // to the top and no free block remains.
      if (guarded) heap.allocate(16);
      for (int i : order) heap.release(blocks[i]);
      const auto s = heap.stats();
      EXPECT_EQ(s.free_blocks, guarded ? 1u : 0u);
      EXPECT_EQ(s.top, guarded ? kBase + 0xB0 : kBase);
      // The three blocks take 32 + 48 + 64 = 144 bytes, exactly what a request for 128 needs, so
      // it fits here if all three were joined.
      EXPECT_EQ(heap.allocate(128), kBase + 0x10) << "one block of 144 again";
      EXPECT_EQ(heap.stats().free_blocks, 0u);
    }
  }
}

TEST(GuestHeap, ReleaseRefusesAddressesThatAreNotLiveBlocks) {
  GuestHeap heap(kBase, 0x10000, nullptr);
  const std::uint32_t a = heap.allocate(32);
  heap.allocate(32);
  heap.release(0);
  EXPECT_EQ(heap.stats().frees, 0u) << "address 0 does nothing";
  heap.release(a);
  EXPECT_EQ(message_of([&] { heap.release(a); }),
            "guest heap: free of 10000010, which is not a live block");
  // The second block's data starts at 0x40 from the base, so 0x48 points into live memory without
  // being a user address.
  EXPECT_EQ(message_of([&] { heap.release(kBase + 0x48); }),
            "guest heap: free of 10000048, which is not a live block")
      << "an address inside a live block";
  EXPECT_EQ(message_of([&] { heap.release(0x0BADF00D); }),
            "guest heap: free of 0badf00d, which is not a live block");
  // The refused releases changed no counter: the one accepted free is all that shows.
  const auto s = heap.stats();
  EXPECT_EQ(s.frees, 1u);
  EXPECT_EQ(s.live_blocks, 1u);
  EXPECT_EQ(s.free_blocks, 1u);
}

}  // namespace
}  // namespace plankrun::runtime::guest
