// The session trace file, its block hashes with masks and heap pointers, the
// key presses, watches and pokes after each poll, the dumps and the stop.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "kitdll/seams/host_links.h"
#include "kitdll/session/block_hash.h"
#include "kitdll/session/standalone_session.h"
#include "tests/kitdll/arena_fixture.h"
#include "tests/kitdll/environment_table.h"
#include "tests/kitdll/process_end.h"
#include "tests/support/temp_dir.h"

namespace plankrun::testing {
namespace {

using kitdll::HeapBounds;
using kitdll::kTraceBlockBytes;
using kitdll::kTracedBytes;
using kitdll::kTracedStart;
using kitdll::RegionHasher;
using kitdll::SessionMask;

// Runs the session inside the test process: use() starts a fresh session, deliver() advances it
// and reports a stop, and trace_words() reads the file it left. Each test must call use() before
// it delivers or polls.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    commit_guest(kTracedStart, kTracedBytes + 0x200);
    // The tests write into guest memory and compare with the hash of zero blocks, so the region
    // has to be cleared before each of them.
    std::memset(test_arena() + kTracedStart, 0, kTracedBytes);
    // Empty links replace those a previous test may have connected, such as the booting answer of
    // the dump test.
    kitdll::connect_host_links({});
  }

  // The log directory is set last and overrides an entry of the caller, so the session's files
  // land in this test's own directory.
  void use(Variables variables) {
    variables["PLANKRUN_LOG_DIR"] = dir.path().string();
    kitdll::reset_session({table_environment(std::move(variables)), &throw_end});
  }

  // The delivery's exit code when it stops the session, else -1.
  static int deliver() { return end_code([] { kitdll::session_on_delivery(); }); }

  std::vector<std::uint32_t> trace_words() {
    const std::string bytes = read_file(dir / "session.trace");
    // Whole words only: up to three trailing bytes would be dropped here, so a test that cares
    // about the exact length checks the byte size as well.
    std::vector<std::uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
  }

  TempDir dir;
};

TEST_F(SessionTest, TraceOfTenEveryTwoWritesFiveRecordsThenStops) {
  use({{"PLANKRUN_SESSION_TRACE", "10"}});
  poke_word(0x600000, 0x12345678);
  ::testing::internal::CaptureStdout();
  for (int delivery = 1; delivery < 10; ++delivery) {
    ASSERT_EQ(deliver(), -1) << delivery;
    // One poll after the third delivery: the record at delivery 2 still counts 0 polls, and those
    // at 4, 6, 8 and 10 count 1.
    if (delivery == 3) kitdll::session_after_poll();
  }
  EXPECT_EQ(deliver(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "session: trace 10 deliveries, every 2, 0 key events\n"
            "session: 10 deliveries, 1 polls; stopping\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "session.done"));

  const std::string bytes = read_file(dir / "session.trace");
  ASSERT_EQ(bytes.size(), 32u + 5u * 2360u);
  EXPECT_EQ(std::memcmp(bytes.data(), "PNSESS1\0", 8), 0);
  const std::vector<std::uint32_t> words = trace_words();
  // The magic fills words 0 and 1. Then follow block size, interval, block count, version, start
  // address and traced bytes, which makes the header 8 words.
  EXPECT_EQ(std::vector<std::uint32_t>(words.begin() + 2, words.begin() + 8),
            (std::vector<std::uint32_t>{65536, 2, 588, 1, 0x524000, 0x24B7E3C}));
  for (std::uint32_t record = 0; record < 5; ++record) {
    // Records start after the 8 header words and are 590 words apart: delivery, polls, then 588
    // hashes from r[2] on.
    const std::uint32_t* r = words.data() + 8 + 590 * record;
    EXPECT_EQ(r[0], 2 * (record + 1));
    EXPECT_EQ(r[1], record == 0 ? 0u : 1u);
    // (0x600000 - 0x524000) / 0x10000 is 13, so the poked word's hash is r[15]. It is compared
    // with block 0, which stayed zero.
    EXPECT_NE(r[2 + (0x600000 - kTracedStart) / kTraceBlockBytes], r[2]) << "the changed block";
    EXPECT_EQ(r[3], r[2]) << "two zero blocks";
  }
}

// An interval of 0 must not reach a division or suppress the records. It is taken as 1, and the
// header stores that 1 instead of the 0 that was set.
TEST_F(SessionTest, EveryZeroRecordsEveryDelivery) {
  use({{"PLANKRUN_SESSION_TRACE", "3"}, {"PLANKRUN_SESSION_EVERY", "0"}});
  ::testing::internal::CaptureStdout();
  deliver();
  deliver();
  EXPECT_EQ(deliver(), 0);
  ::testing::internal::GetCapturedStdout();
  const std::vector<std::uint32_t> words = trace_words();
  ASSERT_EQ(words.size(), 8u + 3u * 590u);
  EXPECT_EQ(words[3], 1u);
  // The first word of the second record is its delivery number. With an interval of 1 it is 2,
  // where the default interval would have given 4.
  EXPECT_EQ(words[8 + 590], 2u);
}

TEST_F(SessionTest, AKeyEventHoldsItsByteForItsPolls) {
  // Key 0x20 is pressed at poll 10 for 3 polls. The second event, key 0x100 from poll 0, must
  // leave the byte watched here alone, yet it still counts as one of the 2 events printed.
  use({{"PLANKRUN_SESSION_TRACE", "100"}, {"PLANKRUN_SESSION_KEYS", "10:20:3,0:100:5"}});
  ::testing::internal::CaptureStdout();
  for (std::uint32_t poll = 0; poll < 15; ++poll) {
    // Refilled before each poll so that every write of the session shows by itself. Without this
    // the 0 written at poll 13 would remain, and poll 14 could not show that the session has let
    // go of the byte.
    test_arena()[0x6A4404] = std::byte{0x55};
    kitdll::session_after_poll();
    const auto byte = static_cast<std::uint8_t>(test_arena()[0x6A4404]);
    // Polls 10, 11 and 12 write 128, poll 13 writes a single 0 for the release, and on the others
    // the byte is left to whoever filled it.
    const std::uint8_t expected = poll >= 10 && poll <= 12 ? 128 : poll == 13 ? 0 : 0x55;
    EXPECT_EQ(byte, expected) << poll;
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "session: trace 100 deliveries, every 2, 2 key events\n");
}

TEST_F(SessionTest, WatchesAndPokesSkipAddressesThatAreNotCommitted) {
  // Neither list needs a trace count. The addresses 10 and 20 are hexadecimal and not committed,
  // so they must be reported and passed over, not touched.
  use({{"PN_WATCH_WORDS", "600000,10"}, {"PN_POKE_AT_POLL", "1:600000=0x2a,1:20=1,2:600004=7"}});
  ::testing::internal::CaptureStdout();
  kitdll::session_after_poll();
  kitdll::session_after_poll();
  kitdll::session_after_poll();
  // A watch starts from deadbeef, so its first poll prints even for unchanged memory. Watches are
  // read before the pokes of the same poll: the 2a poked at poll 1 shows in the watch only at poll
  // 2. The uncommitted watch is reported once, not at each poll.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "watch poll 0: 00600000 deadbeef -> 00000000\n"
            "session: watch word 00000010 is not committed guest memory; skipped\n"
            "poke at poll 1: 00600000 = 0000002a\n"
            "session: poke at poll 1: 00000020 is not committed guest memory; skipped\n"
            "watch poll 2: 00600000 00000000 -> 0000002a\n"
            "poke at poll 2: 00600004 = 00000007\n");
  EXPECT_EQ(peek_word(0x600004), 7u);
}

// The hash of one block of the region through the hasher.
std::uint32_t block_at(RegionHasher& hasher, std::uint32_t block, const HeapBounds& heap = {}) {
  // Hashes a full-sized block straight from guest memory, so the block number must stay below the
  // shorter last block of the region.
  const std::uint32_t start = kTracedStart + block * kTraceBlockBytes;
  return hasher.hash(start, test_arena() + start, kTraceBlockBytes, heap);
}

TEST_F(SessionTest, MasksZeroTheirBytesInEveryBlockTheyTouch) {
  RegionHasher plain({}, true);
  const std::uint32_t zero = block_at(plain, 0);
  const std::uint32_t boundary = kTracedStart + kTraceBlockBytes;
  poke_word(boundary - 4, 0xAAAAAAAA);
  poke_word(boundary, 0xBBBBBBBB);
  poke_word(boundary + 8, 0xCCCCCCCC);
  EXPECT_NE(block_at(plain, 0), zero);
  EXPECT_NE(block_at(plain, 1), zero);

  // The first mask covers the last 4 bytes of block 0 and the first 4 of block 1, so it must be
  // split between them. The other two lie below and above the traced region.
  RegionHasher masked({{boundary - 4, 8}, {0x100, 0x10}, {0xF0000000, 0x100}}, true);
  EXPECT_EQ(block_at(masked, 0), zero);
  // Taken while the word at boundary + 8 is still set. That word is outside the mask, so the hash
  // must differ from zero until the next line clears it.
  const std::uint32_t with_third = block_at(masked, 1);
  poke_word(boundary + 8, 0);
  EXPECT_EQ(block_at(masked, 1), zero) << "the unmasked word still counts";
  EXPECT_NE(with_third, zero);
  EXPECT_EQ(test_arena()[boundary], std::byte{0xBB}) << "guest memory itself is not changed";

  // Masks outside the traced region change nothing.
  RegionHasher outside({{0x100, 0x10}, {0xF0000000, 0x100}}, true);
  // Block 1 still holds 0xBBBBBBBB here, so equal hashes show that real content was hashed the
  // same way, not merely that both saw zeros.
  EXPECT_EQ(block_at(outside, 1), block_at(plain, 1));
}

TEST_F(SessionTest, HeapPointersHashAsOffsetsOnlyWithKnownBounds) {
  RegionHasher hasher({}, true);
  poke_word(kTracedStart + 16, 0x10000010);
  // The word 0x10000010 lies within these bounds and is hashed as offset 0x10. Below, 0x20000010
  // in a heap at 0x20000000 gives the same offset, so a heap that moved between runs does not
  // change the hash.
  const std::uint32_t first_heap = block_at(hasher, 0, {0x10000000, 0x10100000});
  poke_word(kTracedStart + 16, 0x20000010);
  EXPECT_EQ(block_at(hasher, 0, {0x20000000, 0x20100000}), first_heap) << "the same offset in another heap";
  // Each of the next cases keeps the word 0x20000010 and takes away one condition for normalising,
  // so the raw address is hashed and the result must differ.
  EXPECT_NE(block_at(hasher, 0, {0, 0x20100000}), first_heap) << "bounds 0: nothing is normalised";
  EXPECT_NE(block_at(hasher, 0, {0x20100000, 0x20000000}), first_heap) << "empty bounds";
  RegionHasher off({}, false);
  EXPECT_NE(block_at(off, 0, {0x20000000, 0x20100000}), first_heap) << "normalisation switched off";

  // The hash reads the bounds from the retail heap words.
  use({{"PLANKRUN_SESSION_TRACE", "1"}, {"PLANKRUN_SESSION_EVERY", "1"}});
  // The pointer in block 0 is 0x20000010. It becomes offset 0x10 only if the session picks
  // 0x20000000 as the low bound. With 0x20010000 or 0x20080000 it would fall outside and be hashed
  // raw.
  poke_word(0x56A97C, 0x20080000);
  poke_word(0x56A984, 0x20000000);
  poke_word(0x56A980, 0x20010000);
  poke_word(0x56A988, 0x20100000);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(deliver(), 0);
  ::testing::internal::GetCapturedStdout();
  const std::vector<std::uint32_t> words = trace_words();
  poke_word(0x56A97C, 0);
  poke_word(0x56A984, 0);
  poke_word(0x56A980, 0);
  poke_word(0x56A988, 0);
  // words[10] is the first hash of the first record. The hasher gets its bounds as an argument, so
  // clearing the four heap words beforehand does not affect the comparison.
  EXPECT_EQ(words[8 + 2], block_at(hasher, 0, {0x20000000, 0x20100000}));
}

TEST_F(SessionTest, DumpsAtTheChosenDeliveriesWithTheHeapOnceBooted) {
  kitdll::HostLinks links;
  // The heap files checked below are written with this link answering true. It has to be connected
  // before the deliveries run.
  links.booting = [] { return true; };
  kitdll::connect_host_links(links);
  use({{"PLANKRUN_SESSION_TRACE", "10"}, {"PLANKRUN_SESSION_DUMP", "5,9"}, {"PN_ZONE_BLOCK", "0"}});
  poke_word(kTracedStart, 0xFEEDF00D);
  ::testing::internal::CaptureStdout();
  // Ends only because a trace count is set: the tenth delivery returns 0. Without a count this
  // loop would not be stopped by the session.
  while (deliver() == -1) {
  }
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("session: dumped the image at delivery 5 to " + (dir / "session_5.img").string() + "\n"),
            std::string::npos);
  for (int n = 1; n <= 10; ++n) {
    // Delivery 10 stops the session but is not in the dump list, so the stop alone must not leave
    // an image.
    const bool dumped = n == 5 || n == 9;
    EXPECT_EQ(std::filesystem::exists(dir / ("session_" + std::to_string(n) + ".img")), dumped) << n;
  }
  EXPECT_EQ(std::filesystem::file_size(dir / "session_9.img"), kTracedBytes);
  // Words are stored with the low byte first, so 0xFEEDF00D begins the image as 0d f0 ed fe.
  EXPECT_EQ(read_file(dir / "session_9.img").substr(0, 4), std::string("\x0d\xf0\xed\xfe", 4));
  const std::string heap = read_file(dir / "session_5.heap");
  ASSERT_GE(heap.size(), 8u);
  std::uint32_t header[2];
  std::memcpy(header, heap.data(), 8);
  // The heap file opens with two words. The second is the number of heap bytes that follow, so the
  // file is 8 + 0x5E0000 bytes long.
  EXPECT_EQ(header[1], 0x5E0000u);
  EXPECT_EQ(heap.size(), 8u + 0x5E0000u);

  // Deliveries are counted from 1, so a dump asked for at 0 never comes due.
  use({{"PLANKRUN_SESSION_TRACE", "2"}, {"PLANKRUN_SESSION_DUMP", "0"}});
  ::testing::internal::CaptureStdout();
  while (deliver() == -1) {
  }
  ::testing::internal::GetCapturedStdout();
  EXPECT_FALSE(std::filesystem::exists(dir / "session_0.img"));
}

TEST_F(SessionTest, StartUpMoviesAreSkippedUntilTheFrontScreenShowsWithMusic) {
  struct Case {
    Variables variables;
    // The guest address being called. Only the exact movie addresses are answered: 0x4E6591, one
    // byte past a known one, is not.
    std::uint32_t address;
    bool flag;
    bool answered;
  };
  const Case cases[] = {
      {{}, 0x4E6590, false, false},
      {{{"PLANKRUN_SESSION_SKIP_MOVIES", "1"}}, 0x4E6590, false, true},
      {{{"PLANKRUN_SESSION_SKIP_MOVIES", "1"}}, 0x4E5EC0, true, true},
      {{{"PLANKRUN_SESSION_SKIP_MOVIES", "1"}}, 0x4E6591, false, false},
      {{{"PLANKRUN_SESSION_SKIP_MOVIES", "1"}, {"PLANKRUN_PLAY_MUSIC", "1"}}, 0x4E6590, true, false},
      {{{"PLANKRUN_SESSION_SKIP_MOVIES", "1"}, {"PLANKRUN_PLAY_MUSIC", "1"}}, 0x4E6590, false, true},
  };
  for (const Case& c : cases) {
    // A fresh session for each case, because an ended skip stays ended and would carry over into
    // the next case.
    use(c.variables);
    // A marker to tell the two outcomes apart: an answered call sets the result to 0, while an
    // unanswered one must leave 0xDEAD in place.
    std::uint32_t result = 0xDEAD;
    EXPECT_EQ(kitdll::session_overrides(c.address, c.flag, result), c.answered) << std::hex << c.address;
    EXPECT_EQ(result, c.answered ? 0u : 0xDEADu);
  }
  use({{"PLANKRUN_SESSION_SKIP_MOVIES", "1"}, {"PLANKRUN_PLAY_MUSIC", "1"}});
  std::uint32_t result = 0;
  // This call is not answered itself, but with music on it ends the skip, so the movie call on the
  // next line is no longer answered either.
  EXPECT_FALSE(kitdll::session_overrides(0x44B3A0, false, result));
  EXPECT_FALSE(kitdll::session_overrides(0x4E5EC0, false, result)) << "the front screen with music ends the skip";
  use({{"PLANKRUN_SESSION_SKIP_MOVIES", "1"}});
  // Ends the skip directly, without music and without the front screen's call.
  kitdll::session_end_movie_skip();
  EXPECT_FALSE(kitdll::session_overrides(0x4E5EC0, false, result));
}

}  // namespace
}  // namespace plankrun::testing
