#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kChange = 0x454D30;
constexpr std::uint32_t kRecords = 0x52CFA2, kCurrent = 0x561D36, kNext = 0x52D4DC, kCount = 0x561DDC;

struct MovieSelection : KitsArena {
  MovieSelection() {
    put_u32(kNext, 5);
    put_u32(kCount, 9);
  }
  std::uint32_t record(std::uint32_t n) const { return kRecords + 36 * n; }
  void mark(std::uint32_t n) { a.put<std::int16_t>(record(n), 96); }
  std::uint8_t current() const { return a.get<std::uint8_t>(kCurrent); }
};

TEST_F(MovieSelection, ANegativeSelectorPicksItsComplementAndLeavesTheRotation) {
  call(kChange, 0xFFFFFFFF);
  EXPECT_EQ(current(), 0u);
  EXPECT_EQ(u32(kNext), 5u);
  call(kChange, 0xFFFFFFFD);
  EXPECT_EQ(current(), 2u);
}

TEST_F(MovieSelection, TheRotationMovesToTheNextMarkedMovieOrBackTo2) {
  mark(5);
  mark(7);
  call(kChange, 0);
  EXPECT_EQ(current(), 5u);
  EXPECT_EQ(u32(kNext), 7u);
  call(kChange, 0);
  EXPECT_EQ(current(), 7u);
  EXPECT_EQ(u32(kNext), 2u);  // no mark left before the count
}

TEST_F(MovieSelection, TheChosenRecordsFieldsAreCopied) {
  const std::uint32_t r = record(3);
  a.put<std::int16_t>(r, -7);
  a.put<std::int16_t>(r + 2, 300);
  a.put<std::uint16_t>(r + 4, 0xFFFE);
  put_u32(r + 6, 0x11223344);
  put_u32(r + 10, 0x55667788);
  a.put<std::uint8_t>(r + 14, 0xAB);
  put_u32(r + 22, 0x99AABBCC);
  call(kChange, ~3u);
  EXPECT_EQ(a.get<std::int16_t>(0x561D34), -7);
  EXPECT_EQ(a.get<std::int16_t>(0x561DC0), 300);
  EXPECT_EQ(u32(0x561DB4), 0xFFFEu);
  EXPECT_EQ(u32(0x561D30), 0x11223344u);
  EXPECT_EQ(u32(0x561D2C), 0x55667788u);
  EXPECT_EQ(a.get<std::uint8_t>(0x561DB8), 0xABu);
  EXPECT_EQ(u32(0x561CF8), 0x99AABBCCu);
}

TEST_F(MovieSelection, TheMovieLockChangesNothing) {
  put_u32(0x561DC8, 1);
  a.put<std::uint8_t>(kCurrent, 4);
  call(kChange, 0);
  call(kChange, 0xFFFFFFFF);
  EXPECT_EQ(current(), 4u);
  EXPECT_EQ(u32(kNext), 5u);
}

TEST_F(MovieSelection, GetMovieNameGivesTheNameAddressOfTheMovieRecord) {
  put_u32(0x52D4A8, 0x500000);
  put_u32(0x500000 + 36 * 4, 0x510000);
  EXPECT_EQ(call(0x4E7070, 4), 0x510000u);
}

}  // namespace
}  // namespace plankrun::testing
