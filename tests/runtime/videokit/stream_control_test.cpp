// The replay streams over a level, by retail address: buffers for one or
// two players, recording and playing set-ups, stop and rewind, the start of
// a loaded replay and the animations its playback registers.

#include "tests/runtime/videokit/replay_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// The base constructor lays the skater and the tables but opens no stream, so each test here sets
// up the record fields it needs.
class StreamControl : public ReplayFixture {};

TEST_F(StreamControl, BuffersComeForTheSecondPlayerOnlyInTwoPlayerGames) {
  for (const std::uint32_t players : {1u, 2u}) {
    forget_calls();
    put_u32(0x533F3C, players);
    a.host.answers["alloc"] = kBuffer;
    // A stale pointer in the second record shows that a one-player game clears that record rather
    // than skipping it.
    put_u32(kOther + 4, 0x123);
    call(0x4CBA30);
    // One allocation of 0x80000 bytes is expected per player. The host gives both the same
    // address, so the two records end up with equal pointers here.
    EXPECT_EQ(args_of("alloc"), std::vector<Words>(players, Words{0x80000, 1, 1, 0}));
    EXPECT_EQ(u32(kFirst + 4), kBuffer);
    EXPECT_EQ(u32(kFirst + 8), kBuffer + 512);
    EXPECT_EQ(u32(kFirst + 12), kBuffer + 0x4800);
    EXPECT_EQ(u32(kOther + 4), players == 2 ? kBuffer : 0u);
    EXPECT_EQ(u32(kOther + 8), players == 2 ? kBuffer + 512 : 0u);
    EXPECT_EQ(u32(kOther + 12), players == 2 ? kBuffer + 0x4800 : 0u);
    call(0x4CBCA0);
    EXPECT_EQ(args_of("mem_delete"), std::vector<Words>(players, Words{kBuffer}));
    EXPECT_EQ(u32(kFirst + 4), 0u);
    // Release zeroes only the buffer pointer at +4. The stream address at +12 keeps its old value,
    // so it can't tell whether a buffer exists.
    EXPECT_EQ(u32(kFirst + 12), kBuffer + 0x4800);
  }
  // No heap: reported, the record left with offsets from 0.
  forget_calls();
  a.host.answers["alloc"] = 0;
  put_u32(0x533F3C, 1);
  call(0x4CBA30);
  EXPECT_EQ(assertions(), (Words{0x548308}));
  EXPECT_EQ(u32(kFirst + 8), 512u);
  EXPECT_EQ(u32(kFirst + 12), 0x4800u);
}

TEST_F(StreamControl, ARecordingSetUpClearsTheBufferAndWritesItsHeader) {
  open_stream();
  // The header address has to be laid by hand, since open_stream leaves +8 alone and the set-up
  // writes the header there.
  put_u32(kFirst + 8, kBuffer + 512);
  // This word lies far into the buffer, well past the start of the stream, so finding it zero
  // shows that the clear reaches beyond the header.
  put_u32(kBuffer + 0x10000, 0xABCDEF);
  put_u32(kFirst + 32, 55);
  put_u32(kFirst + 88, 7);
  put_u32(kFirst + 80, 3);
  put_u32(0x56E778, 1);
  put_u32(kTicks, 4321);
  a.put<std::uint16_t>(kSkater + 0xF6, 40);
  call(0x4CBCE0, kSkater, 1, 1, 0x7FFFFFFF);
  EXPECT_EQ(u32(kFirst), 1u);
  EXPECT_EQ(u32(kBuffer + 0x10000), 0u);
  EXPECT_EQ(u32(kFirst + 32), 0u);
  EXPECT_EQ(u32(kFirst + 88), 0u);
  EXPECT_EQ(u32(kFirst + 80), 0u);
  EXPECT_EQ(u32(kFirst + 28), 32u);
  EXPECT_EQ(u32(kFirst + 20), kStream);
  // These two fields start from -1 and -2 rather than 0.
  EXPECT_EQ(a.i32s(kFirst + 40, 1), (std::vector<int>{-1}));
  EXPECT_EQ(a.i32(kFirst + 72), -2);
  // The current tick is copied into both time fields, so they start out equal.
  EXPECT_EQ(u32(kFirst + 184), 4321u);
  EXPECT_EQ(u32(kFirst + 188), 4321u);
  EXPECT_EQ(u32(0x56E778), 0u);
  EXPECT_EQ(a.get<std::uint16_t>(kSkater + 0xF6), 0);
  EXPECT_EQ(args_of("engine_0046c630"), (std::vector<Words>{{kSkater}}));
  // The header went to the header address: the log line of a written header.
  EXPECT_EQ(args_of("printf_log").back(), (Words{0x548290}));

  // Without a buffer: reported, nothing cleared or written.
  forget_calls();
  put_u32(kFirst + 4, 0);
  call(0x4CBCE0, kSkater, 1, 1, 0x7FFFFFFF);
  EXPECT_EQ(assertions(), (Words{0x548314}));
  EXPECT_TRUE(args_of("printf_log").empty());
}

TEST_F(StreamControl, APlayingSetUpLeavesTheRecordingAndCountsItsFrames) {
  open_stream();
  put_u32(kFirst + 32, 500);
  put_u32(kFirst + 100, 9);
  put_u32(kStream, 0x12345678);
  struct Case {
    std::int32_t first, last;
    std::uint32_t left;
  };
  // The frames left are the smaller of the last frame and the recorded count, minus the first,
  // plus 1: 500 - 1 + 1 = 500, and 99 - 40 + 1 = 60.
  for (const Case& c : {Case{1, 0x7FFFFFFF, 500}, Case{40, 99, 60}}) {
    call(0x4CBCE0, kSkater, 2, static_cast<std::uint32_t>(c.first), static_cast<std::uint32_t>(c.last));
    EXPECT_EQ(u32(kFirst + 36), c.left);
    EXPECT_EQ(u32(kFirst + 32), 500u);
    EXPECT_EQ(u32(kFirst + 100), 9u);
    EXPECT_EQ(u32(kFirst + 28), 0u);
    // The second case reads the same word again, so each set-up must put the cursor back at the
    // start. With 0 bits left in the current word, the first read has to fetch one.
    EXPECT_EQ(read(32), 0x12345678u);  // the first read fetches the first word
  }
  EXPECT_EQ(call(0x4CDE70), 1u);
  put_u32(kFirst, 0);
  // Only the first record decides the answer: the second one in state 2 still gives 0.
  put_u32(kOther, 2);
  EXPECT_EQ(call(0x4CDE70), 0u);
}

TEST_F(StreamControl, StopAndRewindMoveOnlyTheCursor) {
  open_stream();
  put_u32(kFirst, 2);
  put_u32(kFirst + 32, 12);
  call(0x4CBFA0, kSkater);
  EXPECT_EQ(u32(kFirst), 0u);
  // A stopped stream has no usable cursor. It must be rewound, which copies the start address back
  // from +12 and refills the frames left from the frame count, before anything reads it.
  EXPECT_EQ(pointer(), 0xDEADBEEFu);
  EXPECT_EQ(u32(kFirst + 32), 12u);
  call(0x4CC020, kSkater);
  EXPECT_EQ(pointer(), kStream);
  EXPECT_EQ(u32(kFirst + 36), 12u);
  EXPECT_EQ(u32(kFirst), 0u);
  call(0x4CBC90);
  call(0x4CC020, 0);
  EXPECT_EQ(assertions(), (Words{0x54833C}));
}

TEST_F(StreamControl, ALoadedReplayStartsFromItsStreamsHeaders) {
  put_u32(kFirst + 4, kBuffer);
  put_u32(kOther + 4, kBuffer + 0x80000);
  a.put<std::int16_t>(0x56B8D4, 2);
  a.host.answers["engine_00452de0"] = 1;
  // A failed load ends the level.
  call(0x4CDC20);
  EXPECT_EQ(u32(0x56A8D0), 9u);
  EXPECT_EQ(args_of("engine_0047b7d0"), (std::vector<Words>{{0x7FF01400}}));
  EXPECT_EQ(args_of("engine_0047b400"), (std::vector<Words>{{kBuffer, kBuffer + 0x80000, 0x7FF01400}}));
  // The failed load leaves this value at 2; the successful one below turns it into -2. That makes
  // the sign a mark of whether the replay was loaded.
  EXPECT_EQ(a.get<std::int16_t>(0x56B8D4), 2);

  a.host.answers["engine_0047b400"] = 1;
  // A loaded buffer has its header at its very start, so +8 becomes kBuffer itself and not kBuffer
  // + 512 as for a recording. The offsets match those the header writer uses: +0 for the frame
  // count, +4 and +40.
  put_u32(kBuffer, 300);
  put_u32(kBuffer + 4, 0x00640001);
  a.put<std::uint16_t>(kBuffer + 50, 6);
  put_u32(kBuffer + 80, 17);
  put_u32(kBuffer + 0x80000, 280);
  put_u32(kBuffer + 0x80000 + 40, 33);
  EXPECT_EQ(call(0x4CDC20), 0u);
  EXPECT_EQ(u32(kFirst + 8), kBuffer);
  EXPECT_EQ(u32(kFirst + 32), 300u);
  EXPECT_EQ(u32(kFirst + 84), 0x00640001u);
  EXPECT_EQ(a.get<std::uint16_t>(0x56B8DA), 6);
  EXPECT_EQ(u32(0x56B8F8), 17u);
  EXPECT_EQ(u32(kOther + 32), 280u);
  EXPECT_EQ(u32(kOther + 120), 33u);
  EXPECT_EQ(a.i32(kRequest), -1);
  EXPECT_EQ(a.get<std::int16_t>(0x56B8D4), -2);

  // Its animations: one pass per player; the second finds them known.
  forget_calls();
  // The hook makes the lookup succeed from the first registration on. Only animation 0 is
  // therefore registered, while the 600 lookups go on through both passes.
  a.host.during = [&](const SeenCall& c) {
    if (c.name == "engine_00492ba0") a.host.answers["engine_00492c70"] = 1;
  };
  call(0x4CDDC0);
  EXPECT_EQ(args_of("engine_00492b60").size(), 1u);
  EXPECT_EQ(args_of("engine_00492c70").size(), 600u);
  EXPECT_EQ(args_of("engine_00492ba0"), (std::vector<Words>{{0}}));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(StreamControl, TheBodyStateClearTakesBothRecordsAtEitherAddress) {
  for (const std::uint32_t address : {0x4CB2B0u, 0x4CB2C0u}) {
    for (const std::uint32_t record : {kFirst, kOther}) {
      // The fields are filled again for each address, so the second entry point can't pass on the
      // work of the first. Field 176 is filled too, to show that the clear leaves it alone.
      for (const std::uint32_t field : {44u, 152u, 164u, 172u, 176u}) put_u32(record + field, 5);
    }
    call(address);
    for (const std::uint32_t record : {kFirst, kOther}) {
      for (const std::uint32_t field : {44u, 152u, 164u, 172u}) EXPECT_EQ(u32(record + field), 0u);
      EXPECT_EQ(u32(record + 176), 5u);
    }
  }
}

}  // namespace
}  // namespace plankrun::testing
