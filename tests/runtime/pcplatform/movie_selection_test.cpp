/*
 * Checks how a movie is chosen and then played in a window. The change routine turns a selector
 * into the current movie byte and copies fields of that movie's 36-byte record into separate
 * globals. Selector 0 takes the movie from a rotation and moves that on, while a negative selector
 * names a movie directly. The window routines look up the current movie's name address in a second
 * table, open it and step it. Host services are recorded, not run, so those tests set the answers
 * and compare the calls in order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kChange = 0x454D30;
constexpr std::uint32_t kRecords = 0x52CFA2, kCurrent = 0x561D36, kNext = 0x52D4DC, kCount = 0x561DDC;

// Starts with the rotation at movie 5 and a count of 9. A test marks the records it needs.
struct MovieSelection : KitsArena {
  MovieSelection() {
    put_u32(kNext, 5);
    put_u32(kCount, 9);
  }
  std::uint32_t record(std::uint32_t n) const { return kRecords + 36 * n; }
  // The value 96 in a record's first halfword is what makes the rotation stop at it.
  void mark(std::uint32_t n) { a.put<std::int16_t>(record(n), 96); }
  std::uint8_t current() const { return a.get<std::uint8_t>(kCurrent); }
};

TEST_F(MovieSelection, ANegativeSelectorPicksItsComplementAndLeavesTheRotation) {
  // As a signed number this is -1, whose complement is 0. 0xFFFFFFFD is -3 and gives 2.
  call(kChange, 0xFFFFFFFF);
  EXPECT_EQ(current(), 0u);
  EXPECT_EQ(u32(kNext), 5u);
  call(kChange, 0xFFFFFFFD);
  EXPECT_EQ(current(), 2u);
}

TEST_F(MovieSelection, TheRotationMovesToTheNextMarkedMovieOrBackTo2) {
  // The first call takes 5, skips the unmarked 6 and stores 7 as next. The second takes 7, finds
  // only the unmarked 8 below the count of 9 and goes back to 2.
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
  // The halfword at +4 is widened without its sign: 0xFFFE stays 0xFFFE and does not become
  // 0xFFFFFFFE.
  EXPECT_EQ(u32(0x561DB4), 0xFFFEu);
  EXPECT_EQ(u32(0x561D30), 0x11223344u);
  EXPECT_EQ(u32(0x561D2C), 0x55667788u);
  EXPECT_EQ(a.get<std::uint8_t>(0x561DB8), 0xABu);
  EXPECT_EQ(u32(0x561CF8), 0x99AABBCCu);
}

TEST_F(MovieSelection, TheMovieLockChangesNothing) {
  put_u32(0x561DC8, 1);
  a.put<std::uint8_t>(kCurrent, 4);
  // Both kinds of selector are tried. Without the lock they would set the current movie to 5 and
  // then to 0.
  call(kChange, 0);
  call(kChange, 0xFFFFFFFF);
  EXPECT_EQ(current(), 4u);
  EXPECT_EQ(u32(kNext), 5u);
}

TEST_F(MovieSelection, GetMovieNameGivesTheNameAddressOfTheMovieRecord) {
  put_u32(0x52D4A8, 0x500000);
  // This table is reached through a pointer and its records are 36 bytes too, so movie 4 has its
  // name address at 0x500090.
  put_u32(0x500000 + 36 * 4, 0x510000);
  EXPECT_EQ(call(0x4E7070, 4), 0x510000u);
}

}  // namespace
}  // namespace plankrun::testing

namespace plankrun::testing {
namespace {

TEST_F(MovieSelection, TheWindowMovieOpensTheCurrentMovieAndStepsWhileNoStreamPlays) {
  put_u32(0x52D4A8, 0x500000);
  put_u32(0x500000 + 36 * 6, 0x510000);
  a.put_text(0x510000, "window.mv");
  a.put<std::uint8_t>(kCurrent, 6);
  a.host.answers["engine_004e6590"] = 1;
  a.host.answers["engine_004e6020"] = 1;
  // Both addresses must make the same calls with the same arguments.
  for (const std::uint32_t address : {0x454E50u, 0x4E70E0u}) {
    forget_calls();
    call(address);
    EXPECT_EQ(call_names(), (std::vector<std::string>{"printf_log", "engine_004e6590", "engine_004e6020",
                                                      "engine_004f7ce0"}));
    EXPECT_EQ(args_of("engine_004e6590"), (std::vector<std::vector<std::uint32_t>>{{0x510000, 0, 0}}));
    // The second recorded call is the open, and its text is the name behind the address it was
    // given.
    EXPECT_EQ(a.host.seen[1].text, "window.mv");
  }
  forget_calls();
  a.host.answers["engine_004e6020"] = 0;
  call(0x454E50);
  EXPECT_EQ(call_names().back(), "engine_004e6da0");
  forget_calls();
  // Only the low byte of the open's answer counts: 0x100 is a failure, and nothing is called after
  // it.
  a.host.answers["engine_004e6590"] = 0x100;
  call(0x454E50);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"printf_log", "engine_004e6590"}));

  forget_calls();
  call(0x454E70);
  a.put<std::uint8_t>(0x6A6CE0, 1);
  call(0x4E71C0);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004e6e50"}));
}

}  // namespace
}  // namespace plankrun::testing
