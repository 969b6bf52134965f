/*
 * Exercises the basic system services: address space, library loading, environment variables and
 * the clock. Memory goes through reserve, commit and release in that order, and a page is written
 * only after its commit. CommittedRanges is tested on bare numbers, with no memory behind them.
 * The environment test sets a variable of the test process itself and leaves it set.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/library.h"
#include "platform/memory.h"

namespace plankrun::platform {
namespace {

TEST(CommittedRanges, MergesTouchingAndOverlappingRanges) {
  CommittedRanges r;
  r.add(0x1000, 0x2000);
  r.add(0x3000, 0x4000);
  EXPECT_TRUE(r.contains(0x1000, 0x2000));
  EXPECT_FALSE(r.contains(0x1800, 0x3800)) << "the gap 0x2000..0x3000 is not committed";
  r.add(0x2000, 0x3000);  // touches both neighbours
  EXPECT_TRUE(r.contains(0x1000, 0x4000));
  // Ranges are half-open: these two each reach one byte outside 0x1000..0x4000, at 0x0fff and at
  // 0x4000.
  EXPECT_FALSE(r.contains(0x0fff, 0x1001));
  EXPECT_FALSE(r.contains(0x3fff, 0x4001));
  r.add(0x0800, 0x5000);  // swallows everything
  EXPECT_TRUE(r.contains(0x0800, 0x5000));
  EXPECT_TRUE(r.contains(0x9000, 0x9000)) << "an empty range is always contained";
  r.clear();
  EXPECT_FALSE(r.contains(0x1000, 0x1001));
}

TEST(Memory, ReserveAlignedThenCommitAndWrite) {
  const std::size_t size = 1u << 24;
  // 16 MiB aligned to 4 GiB, so the low 32 bits of the base are zero.
  const std::size_t alignment = std::size_t{1} << 32;
  std::byte* base = reserve_aligned(size, alignment);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(base) % alignment, 0u);
  ASSERT_TRUE(commit(base + page_size(), page_size()));
  std::memset(base + page_size(), 0xAB, page_size());
  EXPECT_EQ(base[page_size() + 17], std::byte{0xAB});
  release(base, size);
}

TEST(Memory, ReserveAtAnOccupiedAddressFails) {
  std::byte* first = reserve(1u << 20);
  ASSERT_NE(first, nullptr);
  // The wanted address is binding: when it is taken, the call gives null and not a range
  // elsewhere.
  EXPECT_EQ(reserve(1u << 20, first), nullptr);
  release(first, 1u << 20);
}

TEST(Library, MissingLibraryReportsWhy) {
  std::string error;
  Library lib = Library::open("/nonexistent/plankrun_nothing.so", &error);
  EXPECT_FALSE(lib.loaded());
  EXPECT_NE(error.find("plankrun_nothing.so"), std::string::npos) << error;
  EXPECT_EQ(lib.symbol("anything"), nullptr);
}

TEST(Environment, SetGetAndFallback) {
  set_env("PLANKRUN_PLATFORM_TEST", "value 1");
  EXPECT_EQ(get_env("PLANKRUN_PLATFORM_TEST"), "value 1");
  EXPECT_EQ(get_env("PLANKRUN_PLATFORM_TEST_UNSET"), std::nullopt);
  EXPECT_EQ(get_env_or("PLANKRUN_PLATFORM_TEST_UNSET", "dflt"), "dflt");
  bool seen = false;
  for (const auto& [name, value] : environment()) seen |= name == "PLANKRUN_PLATFORM_TEST" && value == "value 1";
  EXPECT_TRUE(seen);
}

TEST(Clock, AbsoluteDeadlineSleepReachesItsDeadline) {
  const std::uint64_t start = monotonic_ns();
  // The argument is a point on the monotonic clock, here 2 ms after start, not a duration.
  sleep_until_ns(start + 2'000'000);
  EXPECT_GE(monotonic_ns(), start + 2'000'000);
}

}  // namespace
}  // namespace plankrun::platform
