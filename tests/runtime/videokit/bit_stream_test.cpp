// The replay bit stream by retail address: widths of signed values, the
// packing of values across words and its flush, reading back, and a stream
// read past its area (as a replay file's frame count can ask for).

#include <stdexcept>
#include <string>

#include "tests/runtime/videokit/replay_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

class BitStream : public ReplayFixture {
 protected:
  BitStream() { open_stream(); }
};

TEST_F(BitStream, BitsNeededIsTheSmallestTwosComplementWidthOfAtLeastTwo) {
  struct Case {
    std::int32_t value;
    std::uint32_t bits;
  };
  for (const Case& c : {Case{0, 2}, Case{1, 2}, Case{-1, 2}, Case{-2, 2}, Case{2, 3}, Case{3, 3}, Case{-3, 3},
                        Case{-4, 3}, Case{4, 4}, Case{-5, 4}, Case{8, 5}, Case{-9, 5}, Case{2047, 12},
                        Case{-2048, 12}, Case{0x3FFFFFFF, 31}, Case{-0x40000000, 31}}) {
    EXPECT_EQ(call(0x4CCC40, static_cast<std::uint32_t>(c.value)), c.bits) << c.value;
  }
  for (const std::int32_t endless : {0x40000000, -0x40000001, 0x7FFFFFFF}) {
    try {
      kits->video_kit.bits_needed(endless);
      ADD_FAILURE() << endless << " did not throw";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "Replay_BitsNeeded: the retail loop never ends for " + std::to_string(endless));
    }
  }
}

TEST_F(BitStream, ValuesArePackedLowestBitFirstAcrossWords) {
  write(5, 3);
  write(0x2AAAAAAA, 30);
  EXPECT_EQ(word(0), 0x55555555u);
  EXPECT_EQ(pointer(), kStream + 4);
  flush();
  EXPECT_EQ(word(1), 0x00000001u);
  rewind_for_reading();
  EXPECT_EQ(read(3), 5u);
  EXPECT_EQ(read(30), 0x2AAAAAAAu);

  open_stream(kFirst, kBuffer + 0x10000);
  write(1, 1);
  write(0, 1);
  write(3, 2);
  flush();
  EXPECT_EQ(u32(kStream + 0x10000), 0x0000000Du);
}

TEST_F(BitStream, AnUnmaskedValueSurvivesOnlyInAFlushedPartialWord) {
  write(0xFFFFFFFF, 3);
  flush();
  EXPECT_EQ(word(0), 0xFFFFFFFFu);
  write(0xFFFFFFFF, 3);
  write(0, 3);
  flush();
  EXPECT_EQ(word(1), 0x00000007u);
}

TEST_F(BitStream, AWordIsStoredTheMomentItIsFullAndAnEmptyFlushStoresNothing) {
  write(0x1234, 16);
  write(0xABCD, 16);
  EXPECT_EQ(word(0), 0xABCD1234u);
  EXPECT_EQ(u32(kFirst + 28), 32u);
  flush();
  EXPECT_EQ(pointer(), kStream + 4);
  EXPECT_EQ(word(1), 0u);

  // No bits: not even the accumulator changes.
  write(3, 2);
  const std::uint32_t accumulator = u32(kFirst + 24);
  write(0xFFFFFFFF, 0);
  EXPECT_EQ(u32(kFirst + 24), accumulator);
  EXPECT_EQ(u32(kFirst + 28), 30u);
}

TEST_F(BitStream, ReadsTakeTheWidthsTheWriterUsedSignedOrNot) {
  write(static_cast<std::uint32_t>(-3), 3);
  write(static_cast<std::uint32_t>(-3), 3);
  write(1, 1);
  write(0xFFFFF, 20);
  write(0xABCDE, 20);
  flush();
  rewind_for_reading();
  EXPECT_EQ(read(3), 5u);
  EXPECT_EQ(read_signed(3), -3);
  EXPECT_EQ(flag(), 1u);
  EXPECT_EQ(read(20), 0xFFFFFu);
  // 5 bits of this read come from the first word, 15 from the second.
  EXPECT_EQ(read(20), 0xABCDEu);
  EXPECT_EQ(pointer(), kStream + 8);

  rewind_for_reading();
  EXPECT_EQ(read(32), word(0));
  EXPECT_EQ(u32(kFirst + 28), 0u);
  EXPECT_EQ(read_signed(32), static_cast<std::int32_t>(word(1)));
}

TEST_F(BitStream, CountsOutOfRangeAreReportedAndTheCallGoesOn) {
  write(1, 33);
  EXPECT_EQ(assertions(), (Words{0x548478}));
  forget_calls();
  rewind_for_reading();
  EXPECT_EQ(read(0), 0u);
  EXPECT_EQ(pointer(), kStream + 4);  // the empty accumulator was loaded, as the next read would
  read_signed(33);
  EXPECT_EQ(assertions(), (Words{0x54848C, 0x54848C, 0x54848C}));  // read, then signed and its read
}

TEST_F(BitStream, ReadingPastTheStreamAreaGivesNoBitsAndEndsThePlayback) {
  const std::uint32_t end = kStream + 0x7B800;
  put_u32(end, 0xFFFFFFFF);  // the next buffer's bytes must not be read
  struct Case {
    std::uint32_t pointer;
    std::uint32_t free;
    std::int32_t count;
    std::uint32_t value;
  };
  // The last word still reads; a load at the end, or a stopped stream's
  // pointer, gives nothing.
  put_u32(end - 4, 0x80000001);
  for (const Case& c : {Case{end - 4, 0, 32, 0x80000001}, Case{end, 0, 1, 0}, Case{end, 0, 32, 0},
                        Case{0xDEADBEEF, 0, 8, 0}, Case{kStream - 4, 0, 4, 0}}) {
    put_u32(kFirst + 20, c.pointer);
    put_u32(kFirst + 28, c.free);
    put_u32(kFirst + 36, 77);
    EXPECT_EQ(read(c.count), c.value) << std::hex << c.pointer;
    const bool loaded = c.value != 0;
    EXPECT_EQ(pointer(), loaded ? c.pointer + 4 : c.pointer);
    EXPECT_EQ(u32(kFirst + 36), loaded ? 77u : 0u);
  }
  // A read whose second half lies past the end, and a flag.
  put_u32(kFirst + 20, end - 4);
  put_u32(kFirst + 28, 0);
  put_u32(kFirst + 36, 5);
  read(16);
  EXPECT_EQ(read(32), 0x8000u);
  EXPECT_EQ(u32(kFirst + 36), 0u);
  put_u32(kFirst + 36, 5);
  put_u32(kFirst + 28, 0);
  EXPECT_EQ(flag(), 0u);
  EXPECT_EQ(pointer(), end);
  EXPECT_EQ(u32(kFirst + 36), 0u);
}

}  // namespace
}  // namespace plankrun::testing
