// The replay set-up through its natives under scripted replay: the loaded
// header applied, the streams configured for recording, playback from the
// start and highlights, and the level values a replay reproduces.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/kits_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// The first line holds the addresses of the natives under test. In the stream records the tests
// use +4 for the buffer, +8 for the header data, +32 for the frame count, +80 for the chosen
// highlight and +84 onwards for the ten mark words.
constexpr std::uint32_t kApplyHeader = 0x469400, kConfigure = 0x469700, kMasks = 0x4695A0, kMasksWrapper = 0x469900;
constexpr std::uint32_t kStream0 = 0x56E5D8, kStream1 = 0x56E450;
constexpr std::uint32_t kBuffer0 = 0x41000000, kBuffer1 = 0x41100000;
constexpr std::uint32_t kSkater0 = 0x40000000, kSkater1 = 0x40010000;
constexpr std::uint32_t kMode = 0x56E774, kPlayers = 0x56B8D4, kLetter = 0x52BE24;

// Gives both streams a buffer but registers only skater 0. Tests that need a second skater write
// the pointer at 0x56A85C themselves.
class ReplaySetUp : public KitsArena {
 protected:
  void SetUp() override {
    replay();
    put_u32(kStream0 + 4, kBuffer0);
    put_u32(kStream1 + 4, kBuffer1);
    put_u32(0x56A858, kSkater0);
  }
  std::int16_t i16(std::uint32_t address) const { return a.get<std::int16_t>(address); }
  void put_i16(std::uint32_t address, std::int16_t value) { a.put(address, value); }
  // A loaded buffer: the frame count, then the highlight marks (ten words).
  void fill_buffer(std::uint32_t buffer, std::uint32_t base) {
    // Word 0 is the frame count and words 1 to 10 are the marks, so the values run from base to
    // base + 10 and a shifted copy shows.
    for (std::uint32_t k = 0; k < 11; ++k) put_u32(buffer + 4 * k, base + k);
  }
};

TEST_F(ReplaySetUp, AnAppliedHeaderArmsPlaybackFromTheStart) {
  a.put<std::uint8_t>(0x561990, 1);
  a.put<std::uint8_t>(kLetter, 'C');
  fill_buffer(kBuffer0, 0x100);
  fill_buffer(kBuffer1, 0x200);
  // Word 11 lies at 0x2C, where the player count and face selector go, so this fill has to come
  // before those two writes.
  for (std::uint32_t k = 11; k < 160; ++k) put_u32(kBuffer0 + 4 * k, 0xA0000000 + k);
  a.put<std::int16_t>(kBuffer0 + 0x2C, 1);            // one player
  a.put<std::int8_t>(kBuffer0 + 0x2E, -3);            // the face selector
  put_u32(kStream1 + 32, 0xDEAD);
  EXPECT_EQ(call(kApplyHeader), 0u);
  // The letter's address is four bytes into the text passed here, so the loader sees the letter
  // already advanced from C to D.
  EXPECT_EQ(args_of("engine_0047b6e0"), (std::vector<Words>{{kBuffer0, kBuffer1, 0x52BE20}}));
  EXPECT_EQ(a.get<std::uint8_t>(kLetter), 'D');
  EXPECT_EQ(u32(0x56B8A8 + 4 * 20), 0xA0000014u);  // the header's words past the marks
  // The selector byte -3 is widened with its sign. This is word 19 of the area checked above, and
  // it ends as the selector, not as the 0xA0000013 of the buffer.
  EXPECT_EQ(u32(0x56B8F4), 0xFFFFFFFDu);
  EXPECT_EQ(u32(kStream0 + 32), 0x100u);
  for (std::uint32_t k = 0; k < 10; ++k) EXPECT_EQ(u32(kStream0 + 84 + 4 * k), 0x101u + k);
  EXPECT_EQ(u32(kStream1 + 32), 0xDEADu);  // a one-player replay leaves player 1's record alone
  // Mode -1 asks for playback from the start; the configure native later turns it into 0. The
  // player count is stored negated.
  EXPECT_EQ(u32(kMode), 0xFFFFFFFFu);
  EXPECT_EQ(i16(kPlayers), -1);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(ReplaySetUp, TwoPlayerHeadersFillBothRecordsAndOddCountsAreReported) {
  for (std::int16_t players : {2, 3}) {
    forget_calls();
    a.put<std::uint8_t>(0x561990, 1);
    fill_buffer(kBuffer0, 0x100);
    fill_buffer(kBuffer1, 0x200);
    put_u32(kStream1 + 32, 0);
    a.put<std::int16_t>(kBuffer0 + 0x2C, players);
    call(kApplyHeader);
    // A count of 3 is reported, yet it is still negated and stored; only a count of exactly 2
    // fills player 1's record.
    EXPECT_EQ(u32(kStream1 + 32), players == 2 ? 0x200u : 0u);
    EXPECT_EQ(i16(kPlayers), -players);
    EXPECT_EQ(assertions(), players == 2 ? Words{} : Words{0x534288});
  }
}

TEST_F(ReplaySetUp, TheCardLetterRunsAToJAndAFailedLoadEndsTheLevel) {
  a.put<std::uint8_t>(kLetter, 'A');
  a.put<std::uint8_t>(0x561990, 1);
  // A nonzero answer from the loader means failure. The letter advances on each attempt all the
  // same, and J wraps to A on the tenth.
  a.services.scripted["engine_0047b6e0"] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::string letters;
  for (int load = 0; load < 10; ++load) {
    EXPECT_EQ(call(kApplyHeader), 0xFFFFFFFFu);
    letters.push_back(static_cast<char>(a.get<std::uint8_t>(kLetter)));
  }
  EXPECT_EQ(letters, "BCDEFGHIJA");
  EXPECT_EQ(u32(0x56A8D0), 9u);
  EXPECT_EQ(assertions(), Words(10, 0x5342A8));
  EXPECT_EQ(u32(kMode), 0u);  // nothing applied
}

TEST_F(ReplaySetUp, APlayingReplayRestartsAndNothingLoadedDoesNothing) {
  // Only the low byte of the answer counts: 0x100 means not playing, 0x201 means playing. In the
  // second case the call returns the result of the restart, 77.
  a.services.scripted["engine_00452de0"] = {0x100, 0x201};
  a.services.scripted["engine_004cdc20"] = {77};
  EXPECT_EQ(call(kApplyHeader), 0u);  // low byte 0, and the front-end byte is 0
  EXPECT_EQ(call(kApplyHeader), 77u);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_00452de0", "engine_00452de0", "engine_004cdc20"}));
}

TEST_F(ReplaySetUp, RecordingConfiguresBothStreamsForTheWholeRun) {
  put_u32(kMode, 0);
  put_u32(0x56A85C, kSkater1);
  put_u32(kStream0 + 8, 0);  // no header data: reported
  call(kConfigure);
  // The arguments are the skater, 1 for recording or 2 for playback, the first frame and the last.
  // The largest 32-bit integer as last frame leaves the run open-ended.
  EXPECT_EQ(args_of("engine_004cbce0"),
            (std::vector<Words>{{kSkater0, 1, 1, 2147483647}, {kSkater1, 1, 1, 2147483647}}));
  EXPECT_EQ(assertions(), Words{0x53436C});
  // Two stream set-ups and the assertion: missing header data is reported but does not stop the
  // configuration.
  EXPECT_EQ(call_names().size(), 3u);  // no fade reset, no time limit
}

TEST_F(ReplaySetUp, PlaybackFromTheStartAndHighlightsUsePlayerZerosMarks) {
  put_u32(0x56E320, 1000);
  put_u32(0x568658, 1);
  put_u32(kMode, 0xFFFFFFFF);
  // A highlight left over from earlier, which playback from the start has to reset to 0.
  put_u32(kStream0 + 80, 4);
  call(kConfigure);
  EXPECT_EQ(u32(kMode), 0u);
  EXPECT_EQ(u32(kStream0 + 80), 0u);
  EXPECT_EQ(args_of("engine_004cbce0"), (std::vector<Words>{{kSkater0, 2, 1, 2147483647}}));
  EXPECT_EQ(u32(0x568658), 0u);
  // The time limit is the current clock, 1000 here, plus a fixed 216030.
  EXPECT_EQ(u32(kSkater0 + 0x2CC8), 1000u + 216030u);
  EXPECT_EQ(args_of("engine_004497e0").size(), 1u);
  EXPECT_TRUE(args_of("engine_004cbc40").empty());

  forget_calls();
  put_u32(0x56A85C, kSkater1);
  put_u32(kMode, 3);
  // Highlight 3 keeps its first and last frame as signed halves at +100 and +102, inside the
  // marks. The last frame -2 therefore arrives as 0xFFFFFFFE. The 999 in player 1's record must go
  // unused, since both skaters play player 0's range.
  a.put<std::int16_t>(kStream0 + 76 + 24, 40);
  a.put<std::int16_t>(kStream0 + 78 + 24, -2);
  a.put<std::int16_t>(kStream1 + 76 + 24, 999);
  call(kConfigure);
  // Unlike -1, a highlight number stays in the mode word and is also copied to both stream
  // records.
  EXPECT_EQ(u32(kMode), 3u);
  EXPECT_EQ(u32(kStream0 + 80), 3u);
  EXPECT_EQ(u32(kStream1 + 80), 3u);
  EXPECT_EQ(args_of("engine_004cbce0"),
            (std::vector<Words>{{kSkater0, 2, 40, 0xFFFFFFFE}, {kSkater1, 2, 40, 0xFFFFFFFE}}));
  EXPECT_EQ(args_of("engine_004cbc40").size(), 1u);
  EXPECT_EQ(u32(kSkater1 + 0x2CC8), 1000u + 216030u);
}

TEST_F(ReplaySetUp, VideoMasksComeFromTheCareerOrTheReplayHeader) {
  constexpr std::uint32_t kRecord = 0x42000000, kSource = 0x43000000;
  struct Case {
    std::uint32_t mode;
    std::initializer_list<int> goals;  // Career_GotGoalType for 6, 1 and 3: the whole word counts
    std::uint8_t mask;
  };
  // The three answers become bits 0, 1 and 2: 1, 0, 0x100 gives 1 + 4 = 5, and 0, 1, 1 gives 2 + 4
  // = 6. Testing only the low byte would lose the 0x100. Mode 2 asks nothing and sets all three
  // bits.
  for (const Case& c : {Case{1, {1, 0, 0x100}, 5}, Case{1, {0, 1, 1}, 6}, Case{2, {}, 7}}) {
    forget_calls();
    a.services.scripted.clear();
    put_u32(0x533F38, c.mode);
    put_u32(0x56A898, 13);
    a.services.scripted["engine_00414650"].assign(c.goals.begin(), c.goals.end());
    // The 12 answered here is passed on to fetch the career record. Level 13 then selects the byte
    // at 0x26 + 13 and the pair of words at 0x44 + 8 x 13.
    a.services.scripted["engine_004b0c30"] = {12};
    a.services.scripted["engine_00416050"] = {static_cast<int>(kRecord)};
    a.put<std::uint8_t>(kRecord + 0x26 + 13, 0x5C);
    put_u32(kRecord + 0x44 + 8 * 13, 0x1111);
    put_u32(kRecord + 0x48 + 8 * 13, 0x2222);
    EXPECT_EQ(call(kMasksWrapper), 0u);
    EXPECT_EQ(a.get<std::uint8_t>(0x568A24), c.mask);
    EXPECT_EQ(args_of("engine_00414650").size(), c.mode == 1 ? 3u : 0u);
    EXPECT_EQ(args_of("engine_004b0c30"), (std::vector<Words>{{0x56C580}}));
    EXPECT_EQ(args_of("engine_00416050"), (std::vector<Words>{{12}}));
    EXPECT_EQ(a.get<std::uint8_t>(0x56A838), 0x5C);
    EXPECT_EQ(u32(0x568608), 0x1111u);
    EXPECT_EQ(u32(0x56860C), 0x2222u);
    EXPECT_EQ(assertions(), Words{0x525084});  // level 13 still copies its values
    EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x534344}}));
  }

  // Playing back: the values recorded in the replay's header data.
  forget_calls();
  put_u32(kMode, 2);
  // Without header data there is nothing to copy, so the call only logs a message. The second call
  // finds the data and fills the same four values that the career record filled above.
  put_u32(kStream0 + 8, 0);
  call(kMasks);
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x5342C8}}));
  put_u32(kStream0 + 8, kSource);
  a.put<std::uint8_t>(kSource + 0x38, 3);
  a.put<std::uint8_t>(kSource + 0x39, 9);
  put_u32(kSource + 0x3C, 0xAAAA);
  put_u32(kSource + 0x40, 0xBBBB);
  call(kMasks);
  EXPECT_EQ(u32(kStream0), 2u);
  EXPECT_EQ(a.get<std::uint8_t>(0x568A24), 3);
  EXPECT_EQ(a.get<std::uint8_t>(0x56A838), 9);
  EXPECT_EQ((Words{u32(0x568608), u32(0x56860C)}), (Words{0xAAAA, 0xBBBB}));
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x5342C8}, {0x534318}}));
}

}  // namespace
}  // namespace plankrun::testing
