// Gaps: activeness and ordinals, the got-gap words, completed gaps left
// pending and their awards, through their natives.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/career/career_arena.h"

namespace plankrun::testing {
namespace {

using Strings = std::vector<std::string>;
using Words = std::vector<std::uint32_t>;

// Drives the guest gap routines by address over hand-laid gap tables and checks the guest words
// they leave behind. Completing a gap in career mode sets its bit in the level's got-gap words and
// parks its record in a skater field, 0x3028 for kind 1 or 0x3024 for kind 2. A separate award
// call then turns the parked gap into progress text or a goal. The award tests run the counting
// routine first, since its totals supply the "of 3" in those texts. A gap's bit is its ordinal
// among the level's active gaps, so table order matters.
constexpr std::uint32_t kGapActive = 0x414770, kGapNumber = 0x4149D0, kAnyoneGotGap = 0x414B10,
                        kGiveGap = 0x414B50, kAwardGoalGap = 0x414BD0, kCompleteGap = 0x414C50,
                        kAwardTrickGap = 0x414D90, kGotAllGaps = 0x415590, kCountThings = 0x415380;
constexpr std::uint32_t kOther = 9;
constexpr std::uint32_t kGotGapWords = 0x56A23C;

class Gaps : public CareerArena {
 protected:
  Gaps() {
    on_level(2);
    gap_range(2, 100, 199);
    // Goals 4 and 5 get the types that goal gaps and trick gaps complete, so their bits in the
    // goal word are 0x0010 and 0x0020.
    goal_types(2, {kOther, kOther, kOther, kOther, 2, 5, kOther, kOther, kOther, kOther});
    // The text at offset 8 of a goal record is the noun of its progress message, as in "1 of 3
    // Gaps".
    put_u32(goal_record(2, 4) + 8, text("Gaps"));
    put_u32(0x55FE08, 5);  // money left: no level-complete rule
    nodes({});
  }
};

TEST_F(Gaps, AGapBelongsToALevelByItsNumbersRemainderWhoseSignFollowsTheNumber) {
  struct Case {
    std::int16_t number;
    std::int32_t low, high;
    bool active;
  };
  // The number is reduced modulo 10000 with its sign kept: 10150 gives 150, inside 100..199, while
  // -10150 gives -150, which fits only a negative range. Both ends of the range belong to it, as
  // -150 in -150..-150 shows.
  for (const Case& c : std::vector<Case>{{150, 100, 199, true},
                                         {10150, 100, 199, true},
                                         {-10150, 100, 199, false},
                                         {-10150, -200, -100, true},
                                         {-150, -150, -150, true},
                                         {250, 100, 199, false}}) {
    const std::vector<std::uint32_t> g = gaps({{1, c.number}});
    gap_range(2, c.low, c.high);
    EXPECT_EQ(call(kGapActive, g[0]), c.active ? 1u : 0u) << c.number << " in " << c.low << ".." << c.high;
  }
}

TEST_F(Gaps, OrdinalsCountActiveGapsAndTheGotWordAnswersTheBitInPlace) {
  const std::vector<std::uint32_t> g =
      gaps({{1, 101}, {2, 102}, {0, 900}, {1, 103}, {2, 104}, {0, 105}, {1, 106}, {2, 107}});
  // Gap 900 lies outside 100..199 and is skipped, so g[6] follows five active gaps and has ordinal
  // 5. Its bit is 1 << 5 = 32, and the query returns that bit unshifted, not 1.
  EXPECT_EQ(call(kGapNumber, g[6]), 5u);
  EXPECT_EQ(call(kGapNumber, g[2]), 0u);
  EXPECT_EQ(assertions(), (Words{0x525138}));  // an inactive gap is never found
  put_u32(0x533F38, 2);                        // a mode that records gaps and nothing more
  call(kCompleteGap, g[6]);
  EXPECT_EQ(call(kAnyoneGotGap, g[6]), 32u);
  // A level owns three 32-bit words, 12 bytes, so level 2 starts at offset 24.
  EXPECT_EQ(u32(kGotGapWords + 24), 32u);
  EXPECT_EQ(u32(kSkater + 0x3028), 0u);
  put_u32(0x533F38, 4);  // a mode that records nothing
  call(kCompleteGap, g[7]);
  EXPECT_EQ(call(kAnyoneGotGap, g[7]), 0u);
}

TEST_F(Gaps, AnOrdinalPastTheLevelsThreeWordsIsNeverWritten) {
  // 98 active gaps of the level.
  put_u32(0x56DD58, kGapTable);
  // The records are written by hand because the gaps helper takes a fixed list. Numbers 100..197
  // all fall in the level's range, so a record's index equals its ordinal.
  for (std::uint32_t i = 0; i < 98; ++i) {
    a.put<std::int16_t>(kGapTable + 44 * i + 2, 0);
    a.put<std::int16_t>(kGapTable + 44 * i + 4, static_cast<std::int16_t>(100 + i));
  }
  a.put<std::int16_t>(kGapTable + 44 * 98 + 4, -1);
  put_u32(kGotGapWords + 36, 0x5A5A5A5A);  // level 3's first word
  call(kGiveGap, kGapTable + 44 * 95);
  call(kGiveGap, kGapTable + 44 * 96);
  call(kGiveGap, kGapTable + 44 * 97);
  // Three words hold ordinals 0..95. Ordinal 95 is bit 31 of the third word, at 24 + 8 = 32;
  // ordinal 96 would land in level 3's first word at 36, where the marker must survive.
  EXPECT_EQ(u32(kGotGapWords + 32), 0x80000000u);
  EXPECT_EQ(u32(kGotGapWords + 36), 0x5A5A5A5Au);
  EXPECT_EQ(call(kAnyoneGotGap, kGapTable + 44 * 96), 0u);
  call(kCountThings);
  EXPECT_EQ(assertions(), (Words{0x525298}));
}

TEST_F(Gaps, TwoGoalGapsInOneSequenceAwardTheFirstAtOnceAndTheLastGivesTheGoal) {
  const std::vector<std::uint32_t> g = gaps({{1, 101}, {1, 102}, {1, 103}, {2, 104}});
  call(kCountThings);
  EXPECT_EQ(u32(0x55FDD8), 3u);
  call(kCompleteGap, g[0]);
  EXPECT_EQ(u32(kSkater + 0x3028), g[0]);
  EXPECT_TRUE(messages().empty());
  // Only one goal gap can be pending, so completing g[1] first awards g[0] and then takes its
  // place.
  call(kCompleteGap, g[1]);
  EXPECT_EQ(messages(), (Strings{"1 of 3 Gaps"}));
  EXPECT_EQ(u32(kSkater + 0x3028), g[1]);
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x525190}, {0x525190}}));
  // The landing awards the pending gap; the third gives the goal-gap goal.
  call(kAwardGoalGap, u32(kSkater + 0x3028));
  // Emptied by hand so that completing g[2] finds nothing pending and awards nothing itself.
  put_u32(kSkater + 0x3028, 0);
  call(kCompleteGap, g[2]);
  call(kAwardGoalGap, u32(kSkater + 0x3028));
  EXPECT_EQ(messages(), (Strings{"1 of 3 Gaps", "2 of 3 Gaps", "goal 4"}));
  EXPECT_EQ(goal_word(3, 2), 0x0010);
  EXPECT_TRUE(assertions().empty());
  // Gaps completed in career mode are got for everyone.
  EXPECT_EQ(u32(kGotGapWords + 24), 0x7u);
}

TEST_F(Gaps, ATrickGapIsCreditedOncePerRunAndOnlyToAnOpenGoal) {
  const std::vector<std::uint32_t> g = gaps({{2, 101}, {2, 102}, {1, 103}});
  call(kCountThings);
  call(kCompleteGap, g[0]);
  call(kCompleteGap, g[1]);  // replaces the first, which is not credited
  EXPECT_EQ(u32(kSkater + 0x3024), g[1]);
  call(kAwardTrickGap, g[1]);
  EXPECT_EQ(messages(), (Strings{"1 of 2 Trick Gaps"}));
  // The refused repeat must not advance the count, or g[0] below would not be the second of two.
  call(kAwardTrickGap, g[1]);
  EXPECT_EQ(assertions(), (Words{0x525218, 0x5251C0}));
  forget_calls();
  call(kAwardTrickGap, g[2]);
  EXPECT_EQ(assertions(), (Words{0x525244, 0x5251C0}));
  forget_calls();
  call(kAwardTrickGap, g[0]);
  EXPECT_EQ(goal_word(3, 2), 0x0020);
  EXPECT_EQ(messages(), (Strings{"goal 5"}));
}

TEST_F(Gaps, TheGameCountsNonNegativeGapsOutsideLevelsEightAndNine) {
  gap_range(8, 800, 899);
  gap_range(9, 900, 999);
  // Counted are 101, 10300 (as 300) and 20400 (as 400). 850 and 950 fall in the ranges of levels 8
  // and 9, and -5 is negative. Only 101 is active on level 2, hence the 1 in the second total.
  gaps({{1, 101}, {2, 850}, {0, 950}, {0, -5}, {0, 10300}, {1, 20400}});
  call(kCountThings);
  EXPECT_EQ(u32(0x55FDD4), 3u);
  EXPECT_EQ(u32(0x55FDDC), 1u);
  // Two bits against a total of three; one more bit in a counted level's word makes the set
  // complete.
  put_u32(kGotGapWords, 0x3);
  EXPECT_EQ(call(kGotAllGaps), 0u);
  put_u32(kGotGapWords + 4 * 23, 0x1);  // level 7's last word
  EXPECT_EQ(call(kGotAllGaps), 1u);
  put_u32(kGotGapWords + 4 * 23, 0);
  put_u32(kGotGapWords + 4 * 24, 0x1);  // level 8 is not counted
  EXPECT_EQ(call(kGotAllGaps), 0u);
}

}  // namespace
}  // namespace plankrun::testing
