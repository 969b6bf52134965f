// The arena's translation, commit record and readable-text scan.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "platform/memory.h"
#include "runtime/bridge/faults.h"
#include "tests/kitdll/arena_fixture.h"

namespace plankrun::kitdll::arena {
namespace {

using runtime::MemoryFault;
using testing::commit_guest;
using testing::test_arena;

// Set by a test whose process must stay a while after everything exit
// destroys: the wait is registered before any static object of the program
// is made, so it runs after every one of them is destroyed.
std::atomic<bool> g_wait_at_exit{false};
[[gnu::constructor(101)]] void register_exit_wait() {
  std::atexit([] {
    if (g_wait_at_exit.load()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  });
}

std::string fault_text(auto&& call) {
  try {
    call();
  } catch (const MemoryFault& fault) {
    return fault.what();
  }
  return "no fault";
}

// The commit record outlives the process's exit-time destructors: a thread
// that asks it while the process ends (the music thread reading its guest
// bytes) never reads a record already freed. Freed memory is filled with a
// pattern here (the allocator's perturbation, without its per-thread cache),
// so a freed record would send the lookup to a wild address.
TEST(GuestArenaDeathTest, TheCommitRecordStaysWhileTheProcessExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ::setenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0", 1);
  ::setenv("MALLOC_PERTURB_", "165", 1);
  EXPECT_EXIT(
      {
        g_wait_at_exit.store(true);
        commit_guest(0x5000000, 0x3000);
        commit_guest(0x5010000, 0x1000);
        static std::atomic<bool> asked{false};
        std::thread([] {
          for (;;) {
            if (!committed(0x5001000, 4, false)) std::_Exit(3);
            asked.store(true);
          }
        }).detach();
        while (!asked.load()) std::this_thread::yield();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  ::unsetenv("GLIBC_TUNABLES");
  ::unsetenv("MALLOC_PERTURB_");
}

TEST(GuestArena, AttachOfZeroIsRefusedAndKeepsTheBase) {
  std::byte* const before = test_arena();
  EXPECT_EQ(fault_text([] { attach(0); }),
            "guest arena: the 64-bit program passed no arena (PnKitHost::arena_base)");
  EXPECT_EQ(base(), before);
}

TEST(GuestArena, GuestAddressesCoverExactlyTheThirtyTwoBitSpace) {
  std::byte* const host = test_arena();
  EXPECT_EQ(guest(host), 0u);
  EXPECT_EQ(guest(host + 0xFFFFFFFFu), 0xFFFFFFFFu);

  char expected[160];
  std::snprintf(expected, sizeof expected,
                "guest arena: host pointer %08llx is not in guest memory (arena at %08llx)",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(host + (std::uint64_t{1} << 32))),
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(host)));
  EXPECT_EQ(fault_text([&] { guest(host + (std::uint64_t{1} << 32)); }), expected);
  EXPECT_NE(fault_text([] { guest(nullptr); }).find("host pointer 00000000 is not in guest memory"),
            std::string::npos);
}

TEST(GuestArena, CommittedFollowsTheRecordAndTheSystem) {
  commit_guest(0x00500000, 0x2000);
  EXPECT_TRUE(committed(0x00500000, 0x2000, true));
  EXPECT_TRUE(committed(0x00500FFC, 8, false));
  EXPECT_FALSE(committed(0x00501FFC, 8, false));  // runs past the commit
  EXPECT_FALSE(committed(0x004FFFFF, 2, false));
  EXPECT_TRUE(committed(0x12345678, 0, true));    // empty range
  EXPECT_EQ(host_range(0x00501FFC, 8, true), nullptr);
  EXPECT_EQ(host_range(0x00500010, 8, true), test_arena() + 0x00500010);

  // Memory another module committed without the arena is confirmed by the system.
  ASSERT_TRUE(platform::commit(test_arena() + 0x00600000, 0x1000));
  EXPECT_TRUE(committed(0x00600000, 0x1000, true));
  EXPECT_FALSE(committed(0x00600000, 0x1001, false));

  // Nothing past the reservation, even when the guest arithmetic allows it.
  EXPECT_FALSE(commit(0xFFFFF000, 0x20000));
  EXPECT_FALSE(committed(0xFFFFFFFF, 0x10002, false));
  EXPECT_FALSE(committed(0x00500010, ~std::uint64_t{0} - 7, false));  // a size whose end wraps
}

TEST(GuestArena, ReadableTextScansAtMostSixtyFourKilobytes) {
  commit_guest(0x00700000, 0x30000);
  std::byte* const host = test_arena();

  std::memset(host + 0x00700000, 'a', 0x10000);
  host[0x00700000 + 0xFFFF] = std::byte{0};
  EXPECT_EQ(readable_text(0x00700000), reinterpret_cast<const char*>(host + 0x00700000));

  std::memset(host + 0x00710000, 'b', 0x10001);
  host[0x00710000 + 0x10000] = std::byte{0};  // one byte too far
  EXPECT_EQ(readable_text(0x00710000), nullptr);

  // A text that runs into the uncommitted page after the commit.
  std::memset(host + 0x0072FFF0, 'c', 0x10);
  EXPECT_EQ(readable_text(0x0072FFF0), nullptr);
  EXPECT_EQ(read_text(0x0072FFF0, 100), std::nullopt);

  std::memcpy(host + 0x00720000, "abcdef", 7);
  EXPECT_EQ(read_text(0x00720000, 100), "abcdef");
  EXPECT_EQ(read_text(0x00720000, 3), "abc");
}

TEST(GuestArena, ReadableTextAtTheTopOfTheGuestSpaceChecksTheTail) {
  // Guest page 0 is committed too, so that a scan that wrapped to guest
  // address 0 would wrongly find its pages there.
  commit_guest(0x00000000, 0x1000);
  commit_guest(0xFFFFE000, 0x2000);
  std::byte* const host = test_arena();
  std::memset(host + 0xFFFFE000, 'x', 0x2000);

  // The text runs past 0xFFFFFFFF into the tail, which is not committed.
  EXPECT_EQ(readable_text(0xFFFFF000), nullptr);

  // With the tail's first page committed, a terminator there ends the text.
  commit_guest(0xFFFFF000, 0x2000);
  std::byte* const tail = host + (std::uint64_t{1} << 32);
  std::memset(tail, 'x', 0x10);
  tail[0x10] = std::byte{0};
  EXPECT_EQ(readable_text(0xFFFFF000), reinterpret_cast<const char*>(host + 0xFFFFF000));
  EXPECT_EQ(read_text(0xFFFFFFF0, 100), std::string(0x20, 'x'));
}

TEST(GuestArena, CheckedAccessRefusesUncommittedMemory) {
  commit_guest(0x00800000, 0x1000);
  store_word(0x00800FFC, 0xA1B2C3D4);
  EXPECT_EQ(read_word(0x00800FFC), 0xA1B2C3D4u);
  EXPECT_EQ(read_word(0x00800FFE), std::nullopt);
  EXPECT_EQ(fault_text([] { store_word(0x00800FFE, 1); }),
            "guest arena: write of 4 bytes at 00800ffe is outside committed guest memory");
  EXPECT_EQ(fault_text([] { load_word(0x00900000); }),
            "guest arena: read of 4 bytes at 00900000 is outside committed guest memory");
  EXPECT_EQ(testing::peek_word(0x00800FFC), 0xA1B2C3D4u);  // the refused write left it
}

}  // namespace
}  // namespace plankrun::kitdll::arena
