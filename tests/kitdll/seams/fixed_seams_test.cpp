// The dispatcher, the allocation seams with the zone block, array
// construction, the control word and the seams that lean on other parts.

#include <gtest/gtest.h>

#include "kitdll/arena/guest_arena.h"
#include "kitdll/seams/fixed_seams.h"
#include "kitdll/seams/host_links.h"
#include "runtime/bridge/faults.h"
#include "tests/kitdll/seam_fixture.h"

namespace plankrun::kitdll {
namespace {

using runtime::MemoryFault;
using runtime::ServiceFault;
using testing::fault_of;
using testing::RetailCalls;
using testing::seam;

// Covers the dispatcher and the seams for allocation, array construction, clock and control word,
// with fakes for the parts they lean on. The fixture connects these fakes through the host links
// before each test, so a test may disconnect them without affecting the next. The fakes' poll
// count and boot flag are static and the fixture does not reset them: the dispatch test expects
// the count to start at 0, and the zone test expects the flag to start false. Seam results and
// recorded calls show which path was taken.
struct Neighbours {
  static inline int polls = 0;
  static inline bool booted = false;
  static std::uint32_t poll() { return 0x100 + static_cast<std::uint32_t>(++polls); }
  static bool booting() { return booted; }
  static std::uint64_t clock() { return 123456789; }
};

class FixedSeams : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::test_arena();
    RetailCalls::made.clear();
    set_seam_call(&RetailCalls::record);
    HostLinks links;
    links.poll_controllers = &Neighbours::poll;
    links.booting = &Neighbours::booting;
    links.clock_micros = &Neighbours::clock;
    connect_host_links(links);
  }
};

TEST_F(FixedSeams, DispatchRunsTheSharedHandlerAndLeavesUnknownAddressesAlone) {
  // Two addresses lead to one handler, so the second answer continues the first one's count:
  // 0x101, then 0x102.
  EXPECT_EQ(seam(0x489CC0), 0x101u);
  EXPECT_EQ(seam(0x4E4A90), 0x102u);
  EXPECT_EQ(Neighbours::polls, 2);

  // The odd start value shows that a failed dispatch leaves the result untouched.
  std::uint32_t result = 0xDEADBEEF;
  EXPECT_FALSE(call_seam(0x4E4A91, {}, "", result));
  EXPECT_EQ(result, 0xDEADBEEFu);

  for (std::uint32_t address : {0x4CF850u, 0x502CCBu, 0x500260u, 0x5013F9u, 0x50E02Eu, 0x4EC4C0u}) {
    EXPECT_TRUE(seam_implemented(address)) << std::hex << address;
  }
  EXPECT_FALSE(seam_implemented(0x4E4A91));
  EXPECT_EQ(fixed_seams().size(), 16u);
}

TEST_F(FixedSeams, SeamsOfUnconnectedPartsSayWhatIsMissing) {
  connect_host_links({});
  EXPECT_EQ(fault_of<ServiceFault>([] { seam(0x4F7CE0); }), "Game_FrameTick: the frame clock is not connected");
  EXPECT_EQ(fault_of<ServiceFault>([] { seam(0x4E4C10, {1, 2}); }),
            "PCInput_SetCursorPos: the platform input is not connected");
  EXPECT_EQ(seam(0x4E4C10, {1}), 0u);  // too few words: nothing to move
  EXPECT_EQ(seam(0x4EC6B0, {1}), 0u);
}

// 123456789 microseconds divided by 1000, with the rest dropped.
TEST_F(FixedSeams, ClockAnswersMilliseconds) { EXPECT_EQ(seam(0x502CCB), 123456u); }

TEST_F(FixedSeams, ControlWordTakesTheMaskedBits) {
  // Only bits set in the second word, the mask, are replaced: 0x9001F without 0x30000 is 0x8001F,
  // and adding 0x20000 gives 0xA001F. The word persists between calls, so these steps depend on
  // their order. The precision follows the masked field: 0x10000 answers 2, 0x20000 answers 0 and
  // 0 answers 3.
  EXPECT_EQ(standalone_control_word(), 0x9001Fu);
  EXPECT_EQ(standalone_precision(), 2u);
  EXPECT_EQ(seam(0x5015A6, {0x20000, 0x30000}), 0xA001Fu);
  EXPECT_EQ(standalone_precision(), 0u);
  EXPECT_EQ(seam(0x5015A6, {0x00000}), 0xA001Fu);  // one word only reads
  EXPECT_EQ(seam(0x5015A6, {0x00000, 0x30000}), 0x8001Fu);
  EXPECT_EQ(standalone_precision(), 3u);
}

TEST_F(FixedSeams, TheZoneRequestGetsItsFixedBlockOnceAfterTheBoot) {
  constexpr std::uint32_t kZone = 6144000;
  // Before the boot flag is set, even a request of exactly the zone's size comes from the heap.
  const std::uint32_t before_boot = seam(0x5002FE, {kZone});
  EXPECT_GE(before_boot, arena::kHeapBase);
  EXPECT_TRUE(arena::heap_owns(before_boot));

  Neighbours::booted = true;
  EXPECT_EQ(standalone_zone_block(), 0x4F00020u);
  // The fixed block is handed out through one allocation address and the next request arrives
  // through another, yet it falls back to the heap: both share the "already given" state.
  EXPECT_EQ(seam(0x501BB4, {kZone}), 0x4F00020u);
  const std::uint32_t second = seam(0x5002FE, {kZone});
  EXPECT_TRUE(arena::heap_owns(second));

  EXPECT_EQ(seam(0x501B6C, {0x4F00020}), 0u);  // ignored, no fault
  EXPECT_EQ(seam(0x5002F3, {second}), 0u);
  EXPECT_FALSE(arena::heap_owns(second));
  EXPECT_EQ(seam(0x5002F3), 0u);  // releases 0, which the heap ignores
  EXPECT_EQ(fault_of<MemoryFault>([] { seam(0x501B6C, {0x10000004}); }),
            "guest heap: free of 10000004, which is not a live block");
}

TEST_F(FixedSeams, AllocationWithoutWordsTakesOneByteAndAFullHeapIsAFault) {
  const std::uint32_t block = seam(0x501BB4);
  EXPECT_TRUE(arena::heap_owns(block));
  // The largest 32-bit size can never fit, and the seam raises a fault instead of answering 0.
  EXPECT_EQ(fault_of<ServiceFault>([] { seam(0x5002FE, {0xFFFFFFFF}); }),
            "the guest heap cannot hold a block of 4294967295 bytes");
}

TEST_F(FixedSeams, VectorConstructionCallsTheConstructorFirstToLast) {
  // Elements are 0x10 apart and visited upwards, the reverse of array destruction.
  EXPECT_EQ(seam(0x500400, {0x1000, 0x10, 3, 0x401000}), 0u);
  using Call = std::pair<std::uint32_t, std::vector<std::uint32_t>>;
  EXPECT_EQ(RetailCalls::made,
            (std::vector<Call>{{0x401000, {0x1000}}, {0x401000, {0x1010}}, {0x401000, {0x1020}}}));

  RetailCalls::made.clear();
  seam(0x500400, {0x1000, 0x10, 3, 0});
  seam(0x500400, {0x1000, 0x10, 3});
  EXPECT_TRUE(RetailCalls::made.empty());

  // Without a call-back the constructor cannot be reached, so the first element already faults.
  set_seam_call(nullptr);
  EXPECT_EQ(fault_of<ServiceFault>([] { seam(0x500400, {0x1000, 0x10, 1, 0x401000}); }),
            "a seam called retail address 00401000, but no resolver is connected");
}

}  // namespace
}  // namespace plankrun::kitdll
