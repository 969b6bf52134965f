// What a replay carries besides the skater, by retail address: the shared
// sound queue, splats and trick objects recorded only while the first stream
// records, the car slots, the stream stop, and their playing back.

#include "tests/runtime/videokit/replay_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Every test starts with the first record in state 1, an empty stream at kStream with all 32 bits
// of its current word free, and the event words reset. The reset calls come last in the
// constructor.
class ReplayEvents : public ReplayFixture {
 protected:
  ReplayEvents() {
    open_stream();
    put_u32(kFirst, 1);  // recording
    call(0x4CB320);
    call(0x4CB420);
    call(0x4CB4B0);
  }
  std::uint32_t pending() { return call(0x4CB360); }
};

TEST_F(ReplayEvents, OnlyTheFirstStreamsRecordingTakesEvents) {
  struct Case {
    std::uint32_t first_state, other_state, paused;
    bool recorded;
  };
  // Only state 1 in the first record with no pause queues a sound; a recording in the other record
  // doesn't count, as {0, 1, 0} shows. The resets at the head of the loop keep one case's events
  // out of the next.
  for (const Case& c : {Case{1, 0, 0, true}, Case{0, 1, 0, false}, Case{2, 1, 0, false}, Case{1, 1, 1, false}}) {
    call(0x4CB320);
    call(0x4CB420);
    put_u32(kFirst, c.first_state);
    put_u32(kOther, c.other_state);
    put_u32(0x561C04, c.paused);
    call(0x4CB3F0, 40, 0, 0);
    call(0x4CB3C0, 41);
    EXPECT_EQ(pending(), c.recorded ? 1u : 0u) << c.first_state << c.other_state << c.paused;
    call(0x4CB430, kSkater, 2);
    // A pause holds back sounds but not splats: {1, 1, 1} ends with nothing pending, yet the splat
    // word holds 2. 0xFFFFFFFF means no splat.
    EXPECT_EQ(u32(0x56E440), c.recorded || c.paused ? 2u : 0xFFFFFFFFu);
  }
}

TEST_F(ReplayEvents, TheSoundRingHoldsTwentyNineAndTheThirtiethEmptiesIt) {
  for (std::uint32_t i = 0; i < 29; ++i) call(0x4CB3F0, i, 0, 0);
  // The result is a yes or no, not a count: 29 queued sounds still give 1.
  EXPECT_EQ(pending(), 1u);
  call(0x4CB3F0, 29, 0, 0);
  EXPECT_EQ(pending(), 0u);
  EXPECT_EQ(u32(0x56E438), 0u);
  // A frame then carries no sound: its sound field is one 0 bit.
  call(0x4CB330, 1, 300);
  call(0x4CB380, 0x7FF01000, 0x7FF01004);
  // The pair 1, 300 comes out first, so none of the thirty earlier sounds is left in front of it.
  EXPECT_EQ(u32(0x7FF01000), 1u);
  EXPECT_EQ(u32(0x7FF01004), 300u);
  EXPECT_EQ(pending(), 0u);
}

TEST_F(ReplayEvents, SplatsAndTrickObjectsGoToTheirPlayersWords) {
  call(0x4CB430, kSkater, 1);
  call(0x4CB430, kSkater, 3);  // the later one of a frame wins
  call(0x4CB430, kOtherSkater, 0);
  EXPECT_EQ(u32(0x56E440), 3u);
  EXPECT_EQ(u32(0x56E43C), 0u);
  // Splat 4 raises an assertion but is stored all the same, unlike trick player 3 below, which
  // changes neither word.
  call(0x4CB430, kSkater, 4);
  EXPECT_EQ(assertions(), (Words{0x548238}));
  EXPECT_EQ(u32(0x56E440), 4u);

  // Players count from 1 here: 1 writes 0x56E430 and 2 writes 0x56E434.
  call(0x4CB4C0, 1, 17);
  call(0x4CB4C0, 2, 600);
  EXPECT_EQ(u32(0x56E430), 17u);
  EXPECT_EQ(u32(0x56E434), 600u);
  forget_calls();
  call(0x4CB4C0, 3, 5);
  EXPECT_EQ(assertions(), (Words{0x548268}));
  EXPECT_EQ(u32(0x56E430), 17u);
  EXPECT_EQ(u32(0x56E434), 600u);
}

TEST_F(ReplayEvents, CarSlotsZeroToSevenAreKeptInTheFirstRecord) {
  // The angles arrive packed: 0x00020001 holds 1 in its low half and 2 in its high half, and only
  // the low half of 0xAAAA0003 is kept.
  call(0x4CDE80, kSkater, 7, 0x1000, 0xFFFFF000, 0x123000, 0x00020001, 0xAAAA0003);
  EXPECT_EQ(a.i32s(kFirst + 196 + 16 * 7, 3), (std::vector<int>{0x1000, -0x1000, 0x123000}));
  EXPECT_EQ(a.i16s(kFirst + 324 + 8 * 7, 3), (std::vector<int>{1, 2, 3}));
  call(0x4CDEF0, kSkater, 7, 0x7FF01000, 0x7FF01010);
  EXPECT_EQ(a.i32s(0x7FF01000, 3), (std::vector<int>{0x1000, -0x1000, 0x123000}));
  EXPECT_EQ(a.i16s(0x7FF01010, 3), (std::vector<int>{1, 2, 3}));

  for (const std::uint32_t car : {8u, 0xFFFFFFFFu}) {
    forget_calls();
    put_u32(0x7FF01000, 99);
    call(0x4CDE80, kSkater, car, 1, 2, 3, 4, 5);
    call(0x4CDEF0, kSkater, car, 0x7FF01000, 0x7FF01010);
    EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x548514}, {0x54853C}})) << car;
    EXPECT_EQ(u32(0x7FF01000), 99u);
    EXPECT_EQ(u32(kFirst + 196 + 16 * 7), 0x1000u);
    // Slot -1 would put its position at 196 - 16 = 180, so this word shows that the index is also
    // refused from below.
    EXPECT_EQ(u32(kFirst + 180), 0u);
  }
}

TEST_F(ReplayEvents, StoppingAStreamStoresARecordingsLastWordOnly) {
  put_u32(kRequest, 3);
  // Three bits leave the word partly filled, so the stop must store it and move the pointer on by
  // 4.
  write(5, 3);
  call(0x4CBF30, kSkater);
  EXPECT_EQ(word(0), 5u);
  EXPECT_EQ(pointer(), kStream + 4);
  EXPECT_EQ(u32(kFirst), 0u);
  EXPECT_EQ(u32(kRequest), 0u);
  // Recording with nothing pending, and playing: no word is stored.
  for (const std::uint32_t state : {1u, 2u}) {
    put_u32(kFirst, state);
    // The 7 looks like a partly filled word, so only the playing state can prevent a store.
    put_u32(kFirst + 28, state == 1 ? 32 : 7);
    call(0x4CBF30, kSkater);
    EXPECT_EQ(pointer(), kStream + 4);
    EXPECT_EQ(u32(kFirst), 0u);
  }
  // A null skater stops nothing: the record stays in state 1.
  put_u32(kFirst, 1);
  call(0x4CBF30, 0);
  EXPECT_EQ(u32(kFirst), 1u);
}

}  // namespace
}  // namespace plankrun::testing
