// The end-of-round event by retail address: the network and music calls,
// the versus rounds counted once (wins, losses, streaks, bests, ties and the
// tag round) and the run end started on the first event only.

#include <gtest/gtest.h>

#include <array>

#include "tests/runtime/worldkit/world_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kEvent = 0x466C10;
constexpr std::uint32_t kGameMode = 0x533F38, kOne = 0x380000, kTwo = 0x3A0000;
constexpr std::uint32_t kLevelEvent = 0x56DB64, kTagResult = 0x6A3D48, kCounted = 0x6A3D49;
constexpr std::uint32_t kRunEnd = 0x568658;

// Player 1's and player 2's won, lost, streak and best words.
struct Record {
  std::int32_t won, lost, streak, best;
  bool operator==(const Record&) const = default;
};
constexpr std::array<std::array<std::uint32_t, 4>, 2> kWords{
    {{0x56B7DC, 0x56B79C, 0x56B7B0, 0x56B7A4}, {0x56B7E0, 0x56B798, 0x56B7B4, 0x56B7A0}}};

class LevelEvent : public WorldArena {
 protected:
  LevelEvent() {
    put_u32(0x56A858, kOne);
    put_u32(0x56A85C, kTwo);
  }
  void put_record(std::uint32_t p, Record r) {
    const std::array<std::int32_t, 4> values{r.won, r.lost, r.streak, r.best};
    for (std::uint32_t i = 0; i < 4; ++i) a.put<std::int32_t>(kWords[p][i], values[i]);
  }
  Record record(std::uint32_t p) const {
    return {a.i32(kWords[p][0]), a.i32(kWords[p][1]), a.i32(kWords[p][2]), a.i32(kWords[p][3])};
  }
  void new_round(std::uint32_t mode, std::int32_t s1, std::int32_t s2) {
    put_u32(kGameMode, mode);
    a.put<std::int32_t>(kOne + 0x2CDC, s1);
    a.put<std::int32_t>(kTwo + 0x2CDC, s2);
    a.put<std::uint8_t>(kCounted, 0);
    put_u32(kRunEnd, 0);
  }
};

TEST_F(LevelEvent, RowAnswersAtItsAddress) {
  expect_native_rows({{kEvent, "LevelEvent_InitializeAndDispatch", 0, 0}});
}

TEST_F(LevelEvent, TheClaimingModeCountsTheBetterScoreOnceWithStreaksAndBests) {
  struct Round {
    std::int32_t s1, s2;
    Record one, two;  // after the round
  };
  put_record(0, {0, 3, -3, 900});
  put_record(1, {3, 0, 3, 100});
  for (const Round& r : {
           Round{500, 200, {1, 3, 1, 900}, {3, 1, -1, 200}},      // a win after a losing streak of -3
           Round{1000, 50, {2, 3, 2, 1000}, {3, 2, -2, 200}},     // a best only when greater
           Round{900, 900, {2, 3, 2, 1000}, {3, 2, -2, 200}},     // a tie counts nothing
           Round{901, 900, {3, 3, 3, 1000}, {3, 3, -3, 900}},     // the third win in a row
           Round{100, 1000, {3, 4, -1, 1000}, {4, 3, 1, 1000}},   // the other wins
       }) {
    new_round(8, r.s1, r.s2);
    call(kEvent);
    EXPECT_EQ(record(0), r.one) << r.s1 << " to " << r.s2;
    EXPECT_EQ(record(1), r.two) << r.s1 << " to " << r.s2;
    EXPECT_EQ(u8(kCounted), 1u);
    EXPECT_EQ(u32(kRunEnd), 1u) << "the run ends, also on a tie";
  }
}

TEST_F(LevelEvent, APlayerWithoutASkaterScoresNothing) {
  // Guest 0 holds a round score and a second-skater word, as a skater read
  // at 0 would.
  a.put<std::int32_t>(0x2CDC, 5000);
  put_u32(0x3144, 77);
  for (const std::uint32_t missing : {0u, 1u}) {
    SCOPED_TRACE(missing);
    put_record(0, {});
    put_record(1, {});
    new_round(8, 300, 300);
    put_u32(missing == 0 ? 0x56A858 : 0x56A85C, 0);
    call(kEvent);
    // The other player wins 300 to 0.
    EXPECT_EQ(record(missing), (Record{0, 1, -1, 0}));
    EXPECT_EQ(record(1 - missing), (Record{1, 0, 1, 300}));
    EXPECT_EQ(u32(0x3144), 77u);
    put_u32(0x56A858, kOne);
    put_u32(0x56A85C, kTwo);
  }
}

TEST_F(LevelEvent, TheTagRoundCountsOnlyOnceTheRunHasEnded) {
  struct Case {
    std::uint32_t level_event, result;
    Record one, two;
  };
  for (const Case& c : {Case{1, 1, {0, 0, 0, 0}, {0, 0, 0, 0}}, Case{2, 1, {0, 1, -1, 0}, {1, 0, 1, 0}},
                        Case{2, 0, {1, 0, 1, 0}, {0, 1, -1, 0}}}) {
    put_record(0, {});
    put_record(1, {});
    new_round(9, 0, 0);
    put_u32(kLevelEvent, c.level_event);
    a.put<std::uint8_t>(kTagResult, static_cast<std::uint8_t>(c.result));
    call(kEvent);
    EXPECT_EQ(record(0), c.one) << c.level_event << " " << c.result;
    EXPECT_EQ(record(1), c.two) << c.level_event << " " << c.result;
  }
  put_record(0, {});
  new_round(1, 100, 0);
  call(kEvent);
  EXPECT_EQ(record(0), (Record{})) << "other modes count nothing";
}

TEST_F(LevelEvent, TheFirstEventEndsTheRunAndASecondMakesOnlyItsTwoCalls) {
  new_round(8, 300, 100);
  put_u32(kTwo + 0x3144, 77);
  call(kEvent);
  EXPECT_EQ(call_names(), (std::vector<std::string>{engine_call(0x4DEE50), engine_call(0x4AB9C0)}));
  EXPECT_EQ(u32(kRunEnd), 1u);
  EXPECT_EQ(u32(0x568818), 80u);
  EXPECT_EQ(u32(0x568610), 64u);
  EXPECT_EQ(u32(kTwo + 0x3144), 0u);
  const Record one = record(0), two = record(1);

  forget_calls();
  put_u32(0x568818, 12);
  put_u32(kTwo + 0x3144, 5);
  a.put<std::int32_t>(kOne + 0x2CDC, 5000);
  call(kEvent);
  EXPECT_EQ(call_names(), (std::vector<std::string>{engine_call(0x4DEE50), engine_call(0x4AB9C0)}));
  EXPECT_EQ(record(0), one);
  EXPECT_EQ(record(1), two);
  EXPECT_EQ(u32(0x568818), 12u);
  EXPECT_EQ(u32(kTwo + 0x3144), 5u);
}

}  // namespace
}  // namespace plankrun::testing
