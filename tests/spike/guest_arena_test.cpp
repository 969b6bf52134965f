// The game process's arena: checked access, the reservation's bounds, and
// memory committed by someone else in the process (as the game library does).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/memory.h"
#include "spike/crash_report.h"
#include "spike/expected_results.h"
#include "spike/guest_arena.h"
#include "spike/guest_layout.h"
#include "spike/guest_setup.h"
#include "spike/process_arena.h"
#include "tests/support/temp_dir.h"

namespace plankrun::spike {
namespace {

TEST(GuestArena, ChecksEveryAccessAgainstCommittedMemory) {
  GuestArena arena;
  ASSERT_TRUE(arena.reserve(nullptr));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(arena.base()) % kArenaAlignment, 0u);
  ASSERT_TRUE(arena.commit(0x10000, 0x1000));
  EXPECT_TRUE(arena.committed_here(0x10000, 0x1000));
  EXPECT_FALSE(arena.committed_here(0x10000, 0x1001));

  EXPECT_TRUE(arena.write_u32(0x10FFC, 0xA1B2C3D4));
  EXPECT_EQ(arena.read_u32(0x10FFC), 0xA1B2C3D4u);
  EXPECT_FALSE(arena.write_u32(0x10FFE, 1)) << "runs into a page that is not committed";
  EXPECT_EQ(arena.read_u32(0x10FFC), 0xA1B2C3D4u) << "a refused write changes nothing";
  EXPECT_EQ(arena.read_u32(0x10FFE), std::nullopt);
  EXPECT_EQ(arena.read_u8(0xFFFF), std::nullopt);

  // The game library commits its own pages; the arena finds them readable.
  ASSERT_TRUE(platform::commit(arena.base() + 0x7FF00000, 0x10000));
  EXPECT_FALSE(arena.committed_here(0x7FF00000, 4));
  EXPECT_TRUE(arena.write_u32(0x7FF0FFFC, 0x5C7A7C40));
  EXPECT_EQ(arena.read_u32(0x7FF0FFFC), 0x5C7A7C40u);
  EXPECT_FALSE(arena.write_u32(0x7FF0FFFE, 1));

  // The last page of guest space, and past the reservation.
  ASSERT_TRUE(arena.commit(0xFFFFF000, 0x2000));
  EXPECT_TRUE(arena.write_u32(0xFFFFFFFE, 0x01020304)) << "the reservation reaches past 2^32";
  EXPECT_FALSE(arena.commit(kArenaReservation - 0x1000, 0x2000)) << "outside the reservation";
  EXPECT_FALSE(arena.read(kArenaReservation, nullptr, 1));

  EXPECT_EQ(arena.read_text(0x7FF0FFFC, 16), std::nullopt) << "no NUL before the end of the committed pages";
  arena.write(0x10000, "text", 5);
  EXPECT_EQ(arena.read_text(0x10000, 16), "text");
  EXPECT_EQ(arena.read_text(0x10000, 4), std::nullopt) << "no NUL within the limit";
}

TEST(GameProcessValues, HeapRegionRecordsStopAtTheFirstThatDoesNotFit) {
  const std::vector<std::uint8_t> file = {0x00, 0x10, 0x00, 0x00, 2, 0, 0, 0, 0xAA, 0xBB,
                                          0x00, 0x20, 0x00, 0x00, 0, 0, 0, 0,
                                          0x00, 0x30, 0x00, 0x00, 3, 0, 0, 0, 0xCC, 0xDD};
  const std::vector<HeapRegion> regions = read_heap_regions(file);
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[0].address, 0x1000u);
  EXPECT_EQ(regions[0].size, 2u);
  EXPECT_EQ(regions[0].bytes[1], 0xBB);
  EXPECT_EQ(regions[1].address, 0x2000u);
  EXPECT_EQ(regions[1].size, 0u);
  EXPECT_TRUE(read_heap_regions({1, 2, 3, 4, 5, 6, 7}).empty());
}

TEST(GameProcessValues, ExpectedValuesAndHangSeconds) {
  struct Value {
    const char* token;
    std::uint32_t value;
  };
  for (const Value& v : std::vector<Value>{{"12345601", 0x12345601}, {"0x1F", 0x1F}, {"0XfFz9", 0xFF},
                                           {"0x", 0}, {"zz", 0}, {"123456789", 0x23456789}}) {
    EXPECT_EQ(parse_expected_value(v.token), v.value) << v.token;
  }
  EXPECT_EQ(hang_seconds("12"), 12u);
  EXPECT_EQ(hang_seconds("0"), 0u);
  EXPECT_EQ(hang_seconds("4294967295"), 4294967295u);
  EXPECT_EQ(hang_seconds("0004294967295"), 4294967295u);
  // Too large for the timer, negative, or not a number: refused.
  for (const char* refused : {"4294967296", "18446744073709551616", "99999999999999999999999", "-1", "-0", "+5",
                              "7s", " 7", "abc", ""}) {
    EXPECT_EQ(hang_seconds(refused), std::nullopt) << refused;
  }
}

// A game library file whose tables cannot be read is said in one line, and
// the report goes on naming callers by the library's exports.
TEST(GameProcessValues, AGameLibraryFileThatCannotBeReadIsSaid) {
  const testing::TempDir dir;
  const std::string path = (dir / "plankrun_standalone.so").string();
  testing::write_file(path, std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(30, '\0'));
  ::testing::internal::CaptureStderr();
  read_library_symbols(path);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "symbols: " + path + ": cut short in its header (37 bytes); the callers are named by its exports only\n");
}

// The game process's arena outlives main: a thread that still reads guest
// memory while the process exits (as the music thread polls its stop flag)
// never finds it unmapped.
TEST(GuestArenaDeathTest, TheProcessArenaStaysMappedWhileTheProcessExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // Registered before the arena exists, so it runs after anything the
        // arena leaves for exit: the reader then has its time to run.
        std::atexit([] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
        GuestArena& arena = process_arena();
        if (!arena.reserve(nullptr) || !arena.commit(0x54B000, 0x1000)) std::_Exit(3);
        static std::atomic<bool> reading{false};
        const volatile std::byte* flag = arena.host(0x54B0A8);
        std::thread([flag] {
          for (;;) {
            static_cast<void>(*flag);
            reading.store(true);
          }
        }).detach();
        while (!reading.load()) std::this_thread::yield();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace plankrun::spike
