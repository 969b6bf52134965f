// The host's guest heap and its two exports. Each case runs in its own
// process (CTest runs them one by one), so "fresh heap" means fresh.

#include <gtest/gtest.h>

#include <string>

#include "kitdll/arena/guest_arena.h"
#include "runtime/bridge/faults.h"
#include "tests/kitdll/arena_fixture.h"

// Checks the guest heap from two sides: its C exports, which answer 0 for a block that does not
// fit and report a bad free on stderr, and heap_release and HeapBlock, which throw a MemoryFault
// instead. Each case calls test_arena first, because the heap hands out addresses inside the arena
// attached there. The expected addresses are exact, so they hold for a heap that nothing has used
// yet.
extern "C" std::uint32_t pn_standalone_guest_alloc(std::uint32_t size);
extern "C" void pn_standalone_guest_free(std::uint32_t address);

namespace plankrun::kitdll::arena {
namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

TEST(GuestHeapExports, AllocOfZeroGivesTheFirstBlockAndCommitsOneMebibyte) {
  testing::test_arena();
  EXPECT_FALSE(committed(kHeapBase, 1, false));
  // The first header fills 0x10000000 to 0x1000000F. A request for 0 bytes still gets a live block
  // with an address of its own.
  EXPECT_EQ(pn_standalone_guest_alloc(0), 0x10000010u);
  EXPECT_TRUE(committed(kHeapBase, 0x100000, true));
  EXPECT_FALSE(committed(kHeapBase + 0x100000, 1, false));
  EXPECT_TRUE(heap_owns(0x10000010));
  EXPECT_EQ(pn_standalone_guest_alloc(100), 0x10000030u);  // 16-byte header + 16 rounded
}

TEST(GuestHeapExports, FreeReportsOnlyWhatIsNotALiveBlock) {
  testing::test_arena();
  const std::uint32_t block = pn_standalone_guest_alloc(64);
  ASSERT_NE(block, 0u);

  CaptureStderr();
  pn_standalone_guest_free(0);
  EXPECT_EQ(GetCapturedStderr(), "");

  CaptureStderr();
  // The block covers 64 bytes from 0x10000010 and ends before 0x10000050, so this address lies
  // beyond it.
  pn_standalone_guest_free(0x10000090);
  EXPECT_EQ(GetCapturedStderr(), "guest heap: guest heap: free of 10000090, which is not a live block\n");
  EXPECT_TRUE(heap_owns(block));

  CaptureStderr();
  pn_standalone_guest_free(block);
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_FALSE(heap_owns(block));
}

TEST(GuestHeap, ReleaseOfAStrangerIsAMemoryFault) {
  testing::test_arena();
  try {
    heap_release(0x10000020);
    FAIL() << "no fault";
  } catch (const runtime::MemoryFault& fault) {
    EXPECT_STREQ(fault.what(), "guest heap: free of 10000020, which is not a live block");
  }
}

TEST(GuestHeap, BlocksBelongToTheirScope) {
  testing::test_arena();
  std::uint32_t address = 0;
  {
    // The address is copied out of the scope, so that it can be looked up after the destructor has
    // released the block.
    HeapBlock block(0);
    address = block.address;
    EXPECT_TRUE(heap_owns(address));
  }
  EXPECT_NE(address, 0u);
  EXPECT_FALSE(heap_owns(address));

  try {
    HeapBlock huge(kHeapSize);
    FAIL() << "no fault";
  } catch (const runtime::MemoryFault& fault) {
    EXPECT_STREQ(fault.what(), "guest heap: a block of 60000000 bytes does not fit");
  }
  // The same request that threw above comes back from the export as 0.
  EXPECT_EQ(pn_standalone_guest_alloc(kHeapSize), 0u);
}

}  // namespace
}  // namespace plankrun::kitdll::arena
