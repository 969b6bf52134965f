// The bit lists: allocation and its byte count, linking, death and the three
// passes, through the natives at their retail addresses.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/bitkit/bit_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

// Drives doubly linked lists of bits in guest memory and checks the words and host calls that
// result. Inside a bit, the word at offset 4 links back and the one at 8 links onward, byte 55
// marks it dead and byte 58 marks it owned. The constructors used here push a bit onto its class's
// list. A dead bit stays linked and allocated until the remove pass, while the delete pass leaves
// an owned bit to its owner. The host's record of calls gives the order of moves and frees.
constexpr std::uint32_t kNew = 0x403D30;
constexpr std::uint32_t kAttach = 0x403DF0;
constexpr std::uint32_t kDeleteFrom = 0x403E10;
constexpr std::uint32_t kDie = 0x403E40;
constexpr std::uint32_t kMoveAll = 0x407270;
constexpr std::uint32_t kRemoveDead = 0x403BD0;
constexpr std::uint32_t kDeleteAll = 0x403760;
constexpr std::uint32_t kPixelConstruct = 0x405FB0;
constexpr std::uint32_t kNonRenderedConstruct = 0x404020;
constexpr std::uint32_t kFlatConstruct = 0x405EC0;
constexpr std::uint32_t kHead = 0x55F710;

using BitLists = BitArena;

TEST_F(BitLists, NewCountsRoundedBytesAndClearsOnlyTheAskedWords) {
  struct Case {
    std::uint32_t size, added, cleared;
    std::vector<std::uint32_t> asserted;
  };
  // The count grows by the size rounded up to whole words plus 4: 5 bytes become 8, so 12 are
  // added and 8 / 4 = 2 words are cleared. Size 0 still adds the 4, and 512 is served in full
  // although it also raises an assertion.
  const Case cases[] = {{0, 4, 0, {}}, {5, 12, 2, {}}, {512, 516, 128, {0x52474C}}};
  for (const Case& c : cases) {
    forget_calls();
    // The 160 filled words reach past the largest case's 128 cleared ones, so the first word after
    // the cleared part can be checked for its old value.
    for (std::uint32_t i = 0; i < 160; ++i) put_u32(kHeapBase + 0x1000 * c.size + 4 * i, 0xFFFFFFFF);
    const std::uint32_t bytes_before = u32(kBitBytes);
    // Each case takes a fresh stretch of the bump heap, prefilled above.
    a.host.answers.clear();
    const std::uint32_t block = [&] {
      const std::uint32_t filled = kHeapBase + 0x1000 * c.size;
      // This handler replaces the fixture's bump heap, so the block lands exactly on the prefilled
      // stretch.
      a.host.during = [&](const SeenCall& seen) {
        if (seen.name == "alloc") a.host.answers["alloc"] = filled;
      };
      return call(kNew, c.size);
    }();
    EXPECT_EQ(block, kHeapBase + 0x1000 * c.size);
    EXPECT_EQ(u32(kBitBytes) - bytes_before, c.added) << c.size;
    // The heap is asked for the unrounded size; the rounding shows only in the byte count and the
    // clearing.
    EXPECT_EQ(args_of("alloc"), (std::vector<std::vector<std::uint32_t>>{{c.size, 0, 1, 0}}));
    for (std::uint32_t i = 0; i < c.cleared; ++i) EXPECT_EQ(u32(block + 4 * i), 0u) << c.size << " word " << i;
    EXPECT_EQ(u32(block + 4 * c.cleared), 0xFFFFFFFFu) << c.size;
    EXPECT_EQ(assertions(), c.asserted) << c.size;
  }
}

TEST_F(BitLists, NewWithoutRoomAnswersZeroAndCountsNothing) {
  heap_full = true;
  put_u32(kBitBytes, 100);
  EXPECT_EQ(call(kNew, 60), 0u);
  EXPECT_EQ(u32(kBitBytes), 100u);
  EXPECT_EQ(u32(0), 0u);
}

TEST_F(BitLists, DeleteTakesTheHeapsSizeOfTheBlock) {
  const std::uint32_t block = call(kNew, 5);
  EXPECT_EQ(u32(kBitBytes), 12u);
  // Delete takes off the heap's size plus 4, not what New added: 12 - (16 + 4) = -8, which wraps
  // to 0xFFFFFFF8. The fixture's own size of 8 would have brought the count back to zero.
  block_sizes[block] = 16;  // the heap rounds blocks its own way
  call(0x403DC0, block);
  EXPECT_EQ(u32(kBitBytes), 0xFFFFFFF8u);
  EXPECT_EQ(freed(), std::vector<std::uint32_t>{block});
}

TEST_F(BitLists, AttachPushesAtTheFrontAndDeleteFromJoinsTheNeighbours) {
  const std::uint32_t first = 0x710000, second = 0x710100, third = 0x710200;
  // Junk in both links shows that attaching overwrites them, so a fresh bit needs no cleared links
  // beforehand.
  put_u32(first + 4, 0xDEAD);
  put_u32(first + 8, 0xBEEF);
  this_call(kAttach, first, kHead);
  EXPECT_EQ(u32(kHead), first);
  EXPECT_EQ(u32(first + 4), 0u);
  EXPECT_EQ(u32(first + 8), 0u);

  this_call(kAttach, second, kHead);
  EXPECT_EQ(list(kHead), (std::vector<std::uint32_t>{second, first}));
  EXPECT_EQ(u32(first + 4), second);

  this_call(kAttach, third, kHead);
  this_call(kDeleteFrom, second, kHead);  // a middle bit
  EXPECT_EQ(list(kHead), (std::vector<std::uint32_t>{third, first}));
  EXPECT_EQ(u32(first + 4), third);
  // Unlinking rewrites the neighbours and, for the first bit, the head word. The removed bit still
  // points into the list, so its links say nothing about whether it is attached.
  EXPECT_EQ(u32(second + 8), first);  // its own links are left

  this_call(kDeleteFrom, third, kHead);  // the head
  EXPECT_EQ(list(kHead), std::vector<std::uint32_t>{first});
  EXPECT_EQ(u32(first + 4), 0u);
}

TEST_F(BitLists, DieMarksTheBitAndReportsAnOwnedOne) {
  const std::uint32_t bit = 0x710000;
  this_call(kDie, bit);
  // Marking twice is harmless: the byte stays 1 and no assertion is raised while the bit is
  // unowned.
  this_call(kDie, bit);
  EXPECT_EQ(u8(bit + 55), 1u);
  EXPECT_TRUE(assertions().empty());
  put_u8(bit + 58, 1);
  this_call(kDie, bit);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x524760});
}

TEST_F(BitLists, ADeadBitIsNotMovedAndGoesInTheNextRemovePass) {
  const std::uint32_t alive = make(60, kPixelConstruct);
  // Bits are pushed at the front, so the dead one is the list's head and its removal must also
  // rewrite the head word.
  const std::uint32_t dead = make(60, kPixelConstruct);
  put_u32(alive + 28, 8);
  put_u32(dead + 28, 8);
  this_call(kDie, dead);
  call(kMoveAll);
  EXPECT_EQ(i32(alive + 16), 8);
  EXPECT_EQ(i32(dead + 16), 0);
  // Dying and being skipped by the move pass free nothing, so the bit's memory stays valid until
  // the remove pass.
  EXPECT_TRUE(freed().empty());

  call(kRemoveDead);
  EXPECT_EQ(freed(), std::vector<std::uint32_t>{dead});
  EXPECT_EQ(list(kPixelList), std::vector<std::uint32_t>{alive});
  EXPECT_EQ(u32(kBitCount), 1u);
}

TEST_F(BitLists, MovePassWalksTheListsInItsOrder) {
  // The bits are made in the reverse of the expected order, so the result can only come from the
  // order in which the pass visits the lists.
  const std::uint32_t special = make(60, 0x403FC0);
  const std::uint32_t flat = make(100, kFlatConstruct);
  const std::uint32_t pixel = make(60, kPixelConstruct);
  forget_calls();
  call(kMoveAll);
  std::vector<std::uint32_t> moved;
  // All three classes share one Move native, so a single service name collects every move, with
  // the bit as first argument.
  for (const auto& args : args_of("vcall_00403f90")) moved.push_back(args.at(0));
  EXPECT_EQ(moved, (std::vector<std::uint32_t>{pixel, flat, special}));
}

// An owner of the first list deletes the pixel it owns, as ribbons do.
TEST_F(BitLists, DeleteAllEndsOwnersBeforeTheirOwnedBits) {
  const std::uint32_t owner = make(60, kNonRenderedConstruct);
  const std::uint32_t owned = make(60, kPixelConstruct);
  const std::uint32_t flat = make(100, kFlatConstruct);
  put_u8(owned + 58, 1);
  constexpr std::uint32_t kOwnerVtable = 0x5190F0, kOwnerDelete = 0x4F0000;
  // Only the ScalarDelete slot, the first word of this vtable, is filled. The delete pass calls
  // through it, and the handler below catches that address because no native answers there.
  put_u32(kOwnerVtable, kOwnerDelete);
  put_u32(owner, kOwnerVtable);
  // The fixture's handler is kept by value, since the member is about to be overwritten and the
  // other calls must still reach it.
  auto serve = a.host.during;
  a.host.during = [&, serve](const SeenCall& seen) {
    if (seen.name != runtime::pcplatform::vcall_service_name(kOwnerDelete)) return serve(seen);
    // The owned pixel must go before its owner is freed. The call record grows during these nested
    // calls, so nothing here reads `seen` after them.
    this_call(0x405FD0, owned, 1);
    this_call(0x404040, owner, 1);
  };
  forget_calls();
  call(kDeleteAll);
  // The owner's list is emptied before the pixel list, so the owned pixel is already gone when the
  // pass gets there and no leftover is reported.
  EXPECT_EQ(freed(), (std::vector<std::uint32_t>{owned, owner, flat}));
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(u32(kBitCount), 0u);
}

TEST_F(BitLists, DeleteAllReportsEachListLeftAndACountLeft) {
  const std::uint32_t owned = make(60, kPixelConstruct);
  put_u8(owned + 58, 1);
  put_u32(kSpecialList, 0x720000);  // a bit of a class without a ScalarDelete would stop here
  put_u32(0x720000, 0x5183D8);
  // This bit is written straight into the list without a constructor, so the bit count holds only
  // the pixel.
  put_u8(0x720000 + 58, 1);
  call(kDeleteAll);
  // One assertion comes from each of the two lists left with an owned bit, and the last from the
  // bit count, still 1.
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52468C, 0x524528, 0x524510}));
  EXPECT_TRUE(freed().empty());
}

TEST_F(BitLists, DeleteAllOfEmptyListsCallsNothingAndChecksTheCount) {
  call(kDeleteAll);
  EXPECT_TRUE(call_names().empty());
  put_u32(kBitCount, 3);
  call(kDeleteAll);
  EXPECT_EQ(assertions(), std::vector<std::uint32_t>{0x524510});
}

TEST_F(BitLists, AListThatLoopsBackStopsEveryPassWithAClearLine) {
  const std::uint32_t bit = 0x710000;
  put_u32(bit, 0x5183D8);
  put_u32(bit + 8, bit);
  put_u8(bit + 58, 1);  // never deleted, never dead: only the walk would go on
  auto& kit = kits->bit_kit;
  const std::string tail = ": the bit list did not end within 1048576 steps";
  // Marked dead, the bit is stepped over by the move pass without a virtual call, so only the step
  // limit can end the walk.
  put_u8(bit + 55, 1);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit.move_list(bit); }), "endless loop in MoveList" + tail);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit.delete_bit_list(bit); }),
            "endless loop in DeleteBitList" + tail);
  // The mark must be cleared here, or the remove pass would take the bit out instead of walking
  // past it.
  put_u8(bit + 55, 0);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit.remove_dead_list(bit); }),
            "endless loop in RemoveDeadBits" + tail);
}

TEST_F(BitLists, InitForgetsTheListsAndLooksUpTheResources) {
  put_u32(kBitBytes, 77);
  put_u32(kBitCount, 5);
  put_u32(kPixelList, 0x710000);
  put_u32(kSpecialList, 0x710000);
  for (std::uint32_t i = 0; i < 4; ++i) put_u32(0x5244D0 + 4 * i, 0x530000 + i);
  a.host.answers[runtime::pcplatform::engine_service_name(0x4B3680)] = 0x800000;
  a.host.answers[runtime::pcplatform::engine_service_name(0x4B2030)] = 0x810000;
  call(0x403680);
  // Init drops the heads and the bit count without freeing anything, and the byte count survives
  // it.
  EXPECT_EQ(u32(kBitBytes), 77u);
  EXPECT_EQ(u32(kBitCount), 0u);
  EXPECT_EQ(u32(kPixelList), 0u);
  EXPECT_EQ(u32(kSpecialList), 0u);
  EXPECT_EQ(u32(0x55F6D4), 0xE1000620u);
  // The first four lookups take the words stored in the table at 0x5244D0, the fifth the address
  // 0x5244F0 itself.
  EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(0x4B3680)),
            (std::vector<std::vector<std::uint32_t>>{{0x530000}, {0x530001}, {0x530002}, {0x530003}, {0x5244F0}}));
  EXPECT_EQ(args_of(runtime::pcplatform::engine_service_name(0x4B2030)),
            (std::vector<std::vector<std::uint32_t>>{{0x2A3B2550}}));
  EXPECT_EQ(u32(0x55F6FC), 0x800000u);
  EXPECT_EQ(u32(0x561C18), 0x800000u);
  EXPECT_EQ(u32(0x55F730), 0x810000u);
}

}  // namespace
}  // namespace plankrun::testing
