// The message ring and the point tables by retail address, on rings and
// tables laid in the arena.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/runtime/pcplatform/net_fixture.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;

// Exercises a ring of events and a table of key and value pairs, both laid in the arena and passed
// to the retail functions by address. Both keep a cursor in their first word, but use it
// differently: popping from the ring moves it past the event found, while taking from the table
// leaves it on the pair. Zero marks a free place in either. The helpers write places directly, so
// the tests can set up gaps and cursor positions without going through push or add.
constexpr std::uint32_t kPop = 0x4DF1D0;
constexpr std::uint32_t kRemove = 0x4DF220;
constexpr std::uint32_t kPush = 0x4DF250;
constexpr std::uint32_t kClear = 0x4DF280;
constexpr std::uint32_t kAdd = 0x4DF300;
constexpr std::uint32_t kTake = 0x4DFA00;
constexpr std::uint32_t kTableRemove = 0x4DFDA0;

constexpr std::uint32_t kRing = 0x900000;
constexpr std::uint32_t kTable = 0x901000;
constexpr std::uint32_t kOut = 0x902000;

class NetRing : public NetFixture {
 protected:
  void slot(std::uint32_t index, std::uint32_t event) { put_u32(kRing + 8 + 4 * index, event); }
  std::uint32_t slot(std::uint32_t index) const { return u32(kRing + 8 + 4 * index); }
  void pair(std::uint32_t index, std::uint32_t key, std::uint32_t value) {
    // Only the pair is written. A test that lays pairs this way must also set the count at kTable
    // + 8.
    put_u32(kTable + 0x0C + 8 * index, key);
    put_u32(kTable + 0x10 + 8 * index, value);
  }
  std::pair<std::uint32_t, std::uint32_t> pair(std::uint32_t index) const {
    return {u32(kTable + 0x0C + 8 * index), u32(kTable + 0x10 + 8 * index)};
  }
  std::uint32_t count() const { return u32(kTable + 8); }
  std::uint32_t cursor(std::uint32_t container) const { return u32(container); }
  std::pair<std::uint32_t, std::uint32_t> out() const { return {u32(kOut), u32(kOut + 4)}; }
};

TEST_F(NetRing, PushQueuesOnlyInASessionWhileNoPeerSkaterIsStepped) {
  struct Case {
    bool active, remote_update, queued;
  };
  // Pushing needs an active session and no remote update in progress, so just the last case
  // queues. The check is on the arguments handed to engine_004df170, not on the ring's contents.
  for (const Case c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
    forget_calls();
    put_byte(ns::kSessionActive, c.active ? 1 : 0);
    put_byte(ns::kRemoteUpdate, c.remote_update ? 1 : 0);
    EXPECT_EQ(call(kPush, 42u), 0u);
    EXPECT_EQ(args_of("engine_004df170"), c.queued ? (Calls{{42, ns::kMessageRing}}) : Calls{});
  }
}

TEST_F(NetRing, PopFindsTheNextEventFromTheCursorAndWraps) {
  slot(14, 7);
  slot(2, 9);
  // Slot 13 is empty, so the search steps on to slot 14 and leaves the cursor at 15.
  put_u32(kRing, 13);
  // A peek moves the cursor past the event too.
  EXPECT_EQ(call(kPop, kRing, 0u), 7u);
  EXPECT_EQ(cursor(kRing), 15u);
  EXPECT_EQ(slot(14), 7u);
  // Wrapping from 15 to 0; a take empties the slot (only the low byte counts).
  EXPECT_EQ(call(kPop, kRing, 0x201u), 9u);
  EXPECT_EQ(cursor(kRing), 3u);
  EXPECT_EQ(slot(2), 0u);
  // The low byte of 0x100 is zero, so this is a peek: the search goes from slot 3 up to 14 and the
  // event stays.
  EXPECT_EQ(call(kPop, kRing, 0x100u), 7u);
  EXPECT_EQ(slot(14), 7u);
  // An empty ring turns the cursor once.
  slot(14, 0);
  put_u32(kRing, 5);
  EXPECT_EQ(call(kPop, kRing, 1u), 0u);
  EXPECT_EQ(cursor(kRing), 5u);
}

TEST_F(NetRing, RemoveClearsTheFirstEqualSlotAndClearEmptiesAll) {
  slot(3, 5);
  slot(9, 5);
  // The cursor lies between the two equal events. Slot 3 is the one cleared, which shows that the
  // search starts at slot 0 and not at the cursor.
  put_u32(kRing, 6);
  EXPECT_EQ(call(kRemove, kRing, 5u), 0u);
  EXPECT_EQ(slot(3), 0u);
  EXPECT_EQ(slot(9), 5u);
  EXPECT_EQ(cursor(kRing), 6u);
  // The word at 0x88 is the last of the 140 bytes cleared, and the one at 0x8C is the first that
  // must survive.
  put_u32(kRing + 0x88, 0xFFFFFFFF);
  put_u32(kRing + 0x8C, 0xABCD);
  EXPECT_EQ(call(kClear, kRing), 0u);
  EXPECT_EQ(a.bytes(kRing, 140), std::string(140, '\0'));
  EXPECT_EQ(u32(kRing + 0x8C), 0xABCDu);
}

TEST_F(NetRing, AddSkipsAnEqualPairUpToTheFirstFreeOneAndLogsAFullTable) {
  EXPECT_EQ(call(kAdd, kTable, 3u, 100u), 0u);
  call(kAdd, kTable, 3u, 100u);
  // Key and value both count for equality, so the same key with another value takes a second pair.
  call(kAdd, kTable, 3u, 200u);
  EXPECT_EQ(count(), 2u);
  EXPECT_EQ(pair(0), std::make_pair(3u, 100u));
  EXPECT_EQ(pair(1), std::make_pair(3u, 200u));
  // An equal pair lying beyond a freed pair is added again.
  call(kTableRemove, kTable, 3u, 100u);
  // The search stops at the freed pair 0 before it reaches the equal pair 1, so the table now
  // holds (3, 200) twice.
  call(kAdd, kTable, 3u, 200u);
  EXPECT_EQ(pair(0), std::make_pair(3u, 200u));
  EXPECT_EQ(count(), 2u);
  EXPECT_TRUE(args_of("printf_log").empty());
  // Fourteen keys, 10 to 23, join the two pairs held and fill the table to exactly 16 without a
  // log line. The next add is logged and dropped.
  for (std::uint32_t key = 10; key < 24; ++key) call(kAdd, kTable, key, 1u);
  EXPECT_EQ(count(), 16u);
  EXPECT_TRUE(args_of("printf_log").empty());
  call(kAdd, kTable, 99u, 1u);
  EXPECT_EQ(args_of("printf_log"), (Calls{{0x54A2E8}}));
  EXPECT_EQ(count(), 16u);
}

TEST_F(NetRing, TakeKeepsTheCursorOnItsPairUntilRemoved) {
  pair(5, 8, 80);
  pair(1, 4, 40);
  put_u32(kTable + 8, 2);
  // From 3 the search passes two free pairs and stops at pair 5. The result is the number of pairs
  // still held, so it stays 2 until a take removes one.
  put_u32(kTable, 3);
  EXPECT_EQ(call(kTake, kTable, kOut, 0u), 2u);
  EXPECT_EQ(out(), std::make_pair(8u, 80u));
  EXPECT_EQ(cursor(kTable), 5u);
  // Only the low byte of the flag asks for removal, so 0x100 returns the same pair again.
  EXPECT_EQ(call(kTake, kTable, kOut, 0x100u), 2u);
  EXPECT_EQ(out(), std::make_pair(8u, 80u));
  EXPECT_EQ(call(kTake, kTable, kOut, 1u), 1u);
  EXPECT_EQ(pair(5), std::make_pair(0u, 0u));
  // The search wraps past the last pair.
  EXPECT_EQ(call(kTake, kTable, kOut, 1u), 0u);
  EXPECT_EQ(out(), std::make_pair(4u, 40u));
  EXPECT_EQ(cursor(kTable), 1u);
  // An empty table: count and cursor reset, the output zero.
  put_u32(kTable + 8, 7);
  // The count of 7 is deliberately wrong, since no pair is left. Finding nothing resets it and the
  // cursor, unlike the ring, whose cursor ends where it began.
  put_u32(kTable, 9);
  put_u32(kOut, 1);
  EXPECT_EQ(call(kTake, kTable, kOut, 0u), 0u);
  EXPECT_EQ(out(), std::make_pair(0u, 0u));
  EXPECT_EQ(count(), 0u);
  EXPECT_EQ(cursor(kTable), 0u);
}

TEST_F(NetRing, RemovingAPairThatIsNotHeldChangesNothing) {
  pair(2, 6, 60);
  put_u32(kTable + 8, 1);
  // The key matches but the value does not, so nothing is removed and the result is 0. The exact
  // pair gives 1.
  EXPECT_EQ(call(kTableRemove, kTable, 6u, 61u), 0u);
  EXPECT_EQ(count(), 1u);
  EXPECT_EQ(call(kTableRemove, kTable, 6u, 60u), 1u);
  EXPECT_EQ(count(), 0u);
  EXPECT_EQ(pair(2), std::make_pair(0u, 0u));
}

}  // namespace
}  // namespace plankrun::testing
