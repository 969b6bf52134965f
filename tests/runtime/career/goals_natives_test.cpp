// Goals, medals, the level-complete rule, money and level pickups and the run
// start, through their natives.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/career/career_arena.h"

namespace plankrun::testing {
namespace {

using Strings = std::vector<std::string>;
using Words = std::vector<std::uint32_t>;

// Exercises goals, medals, money and pickups for character 3, reading results back from that
// character's 260-byte career record. Goals and medals are bits in a 16-bit word per level, and
// money pickups are bits in two 32-bit words per level. Giving a goal or a pickup can complete the
// level, which then gives the type 7 goal too. The number of money pickups on the level therefore
// steers most tests: a count with no matching bits holds the completion rule back.
constexpr std::uint32_t kGot = 0x414030, kCheckScore = 0x414280, kGiveGoal = 0x4142E0, kCheckClear = 0x4145E0,
                        kGiveMedal = 0x414670, kCountGold = 0x4164B0, kCountMedals = 0x416530;
constexpr std::uint32_t kMoneyNumber = 0x414FA0, kGotMoney = 0x415060, kGiveMoney = 0x415180,
                        kLevelPickup = 0x4152F0, kCountThings = 0x415380;
constexpr std::uint32_t kJustGot = 0x55FD7C, kMoneyPickups = 0x55FE08;
constexpr std::uint32_t kOther = 9;  // a goal type the rules do not test

class Goals : public CareerArena {
 protected:
  Goals() {
    // Goal 9 has type 7, the one given when the other nine goals and the money are complete. The
    // reward of 500 is what the payment checks add up.
    on_level(1);
    goal_types(1, {kOther, kOther, kOther, kOther, kOther, kOther, kOther, kOther, kOther, 7}, 500);
  }
};

TEST_F(Goals, AGoalPaysItsRewardEachTimeItIsGivenAndTheTotalCountsOrdinaryLevelsOnly) {
  put_u32(kMoneyPickups, 5);  // money still to collect: the level is not complete
  // Two goals on level 0 plus the one given below make the total of 3 in the record's first byte.
  set_goal_word(3, 0, 0x0003);
  competition(4);
  set_goal_word(3, 4, 0x0007);  // goal bits on a competition level are not counted
  put_u32(record(3) + 4, 1000);
  put_u32(record(3) + 8, 100);

  call(kGiveGoal, 3);
  EXPECT_EQ(goal_word(3, 1), 0x0008);
  EXPECT_EQ(u32(kJustGot), 0x8u);
  EXPECT_EQ(u8(record(3)), 3);
  EXPECT_EQ(u32(record(3) + 4), 1500u);
  EXPECT_EQ(u32(record(3) + 8), 600u);
  EXPECT_EQ(u32(kSkater + 0x31E4), 1u);
  EXPECT_EQ(args_of("sfx"), (std::vector<Words>{{380, 0x2000, 0}}));
  EXPECT_EQ(messages(), (Strings{"goal 3"}));
  EXPECT_TRUE(assertions().empty());

  // Giving the goal again raises an assertion but still pays another 500, to both money fields;
  // the goal total stays at 3.
  call(kGiveGoal, 3);
  EXPECT_EQ(assertions(), (Words{0x525094}));
  EXPECT_EQ(u32(record(3) + 4), 2000u);
  EXPECT_EQ(u32(record(3) + 8), 1100u);
  EXPECT_EQ(u8(record(3)), 3);
}

TEST_F(Goals, AGoalPastTheTenOrALevelPastTheThirteenWritesNothing) {
  struct Case {
    std::uint32_t level, goal;
    Words assertions;
  };
  for (const Case& c : std::vector<Case>{{1, 10, {0x525058}}, {13, 2, {0x5250B4}}}) {
    on_level(c.level);
    forget_calls();
    // Taken before the call so that a stray write anywhere in the record shows up, not just one in
    // the goal word.
    const std::string before = a.bytes(record(3), 260);
    call(kGiveGoal, c.goal);
    EXPECT_EQ(assertions(), c.assertions) << c.level;
    EXPECT_EQ(a.bytes(record(3), 260), before) << c.level;
    EXPECT_EQ(u32(kJustGot), 0u);
    EXPECT_TRUE(args_of("sfx").empty());
  }
  forget_calls();
  call(kGiveMedal, 13, 10);
  EXPECT_EQ(assertions(), (Words{0x5250B4}));
  // Level 13's goal word would be at 12 + 2 * 13 = 38, past the thirteen words of levels 0..12.
  EXPECT_EQ(u16(record(3) + 38), 0);
}

TEST_F(Goals, TheLastGoalComesFromWhicheverOfGoalAndMoneyCompletesThePair) {
  for (bool money_last : {false, true}) {
    SCOPED_TRACE(money_last ? "money last" : "goal last");
    forget_calls();
    const std::vector<std::uint32_t> pickups = nodes({{5, 24}});
    // The counting routine does not run here, so the pickup's ordinal byte is set by hand.
    put_u8(pickups[0] + 3, 0);
    put_u32(kMoneyPickups, 1);
    put_u32(0x52E2E8, text("all the cash"));
    // Bits 0..8 are the nine ordinary goals: 0x01FF has them all and 0x00FF lacks goal 8.
    // Whichever half arrives last, goal 9 adds 0x0200 and the word becomes 0x03FF.
    set_goal_word(3, 1, money_last ? 0x01FF : 0x00FF);
    put_u32(record(3) + 68 + 8, money_last ? 0 : 1);
    if (money_last) {
      call(kGiveMoney, 0, 250);
    } else {
      call(kGiveGoal, 8);
    }
    EXPECT_EQ(goal_word(3, 1), 0x03FF);
    EXPECT_EQ(messages().back(), "goal 9");
    EXPECT_TRUE(assertions().empty());
    // With the tenth goal got the rule gives nothing again.
    call(kCheckClear);
    EXPECT_TRUE(assertions().empty());
  }
}

TEST_F(Goals, ACompetitionLevelIsClearedOnceItsMoneyIsTakenAndMedalsCountOncePerLevel) {
  competition(1);
  put_u32(kMoneyPickups, 0);
  // With no money to collect, a competition level gets its cleared bit 0x8000 without a single
  // goal.
  call(kCheckClear);
  EXPECT_EQ(goal_word(3, 1), 0x8000);

  // The second argument is a bit number: 10 and 11 add 0x0400 and 0x0800 to 0x8000, giving 0x8C00.
  // Two medals on one level still count as one.
  call(kGiveMedal, 1, 10);
  call(kGiveMedal, 1, 11);
  EXPECT_EQ(goal_word(3, 1), 0x8C00);
  EXPECT_EQ(u8(record(3) + 3), 1);
  EXPECT_EQ(call(kCountGold, record(3)), 1u);
  EXPECT_EQ(call(kCountMedals, record(3)), 1u);
  EXPECT_TRUE(assertions().empty());
  call(kCountMedals, 0);
  EXPECT_EQ(assertions(), (Words{0x52506C}));
}

TEST_F(Goals, AScoreGoalIsGivenFromItsThreshold) {
  put_u32(kMoneyPickups, 5);
  put_u32(goal_record(1, 2), 0);
  put_u32(goal_record(1, 2) + 4, 10000);
  struct Case {
    std::int32_t score;
    bool given;
  };
  for (const Case& c : std::vector<Case>{{9999, false}, {10000, true}, {-5, false}}) {
    // Cleared for each case, or the goal given at 10000 would still be got when -5 is tried. Read
    // as unsigned, -5 would be a huge score, so the comparison must be signed.
    set_goal_word(3, 1, 0);
    put_u32(kSkater + 0x16C, static_cast<std::uint32_t>(c.score));
    call(kCheckScore);
    EXPECT_EQ(call(kGot, 2), c.given ? 1u : 0u) << c.score;
  }
}

TEST_F(Goals, MoneyPickupsAreNumberedInNodeOrderAndLevelPickupsCounted) {
  const std::vector<std::uint32_t> n =
      nodes({{5, 24}, {5, 26}, {5, 30}, {5, 33}, {3, 24}, {5, 25}, {5, 33}});
  call(kCountThings);
  // Kinds 24, 26 and 25 are money and the two of kind 33 are level pickups; kind 30 is in neither
  // count, and the type 3 node is passed over.
  EXPECT_EQ(u32(kMoneyPickups), 3u);
  EXPECT_EQ(u32(0x55FAF0), 2u);
  // The ordinal is stored in the byte after the kind, so this 16-bit read gives ordinal * 256 +
  // kind: the third money node reads 2 * 256 + 25.
  EXPECT_EQ(u16(n[0] + 2), 24);
  EXPECT_EQ(u16(n[1] + 2), 1 * 256 + 26);
  EXPECT_EQ(u16(n[5] + 2), 2 * 256 + 25);
  EXPECT_EQ(u8(n[4] + 3), 0);  // not an item node
  EXPECT_EQ(call(kMoneyNumber, 5), 2u);
  EXPECT_TRUE(assertions().empty());
  // Index 7 is one past the seven nodes.
  call(kMoneyNumber, 7);
  EXPECT_EQ(assertions().front(), 0x525284u);
}

TEST_F(Goals, ATakenPickupIsPaidAndKeptButNotWhileAReplayPlays) {
  nodes({{5, 24}, {5, 25}});
  call(kCountThings);
  call(kGiveMoney, 1, 50);
  // Node 1 has ordinal 1, so its bit is 0x2 in the first of level 1's money words, at 68 + 8 * 1.
  EXPECT_EQ(u32(record(3) + 68 + 8), 0x2u);
  EXPECT_EQ(u32(record(3) + 4), 50u);
  EXPECT_EQ(u32(record(3) + 8), 50u);
  EXPECT_EQ(call(kGotMoney, 1), 1u);
  EXPECT_EQ(call(kGotMoney, 0), 0u);

  a.host.answers["video_playing"] = 1;
  // While a replay plays, pickups are looked up in this word instead of the record, and taking one
  // neither pays nor marks anything.
  put_u32(0x568608, 0x1);
  call(kGiveMoney, 0, 250);
  EXPECT_EQ(u32(record(3) + 68 + 8), 0x2u);
  EXPECT_EQ(u32(record(3) + 4), 50u);
  EXPECT_EQ(call(kGotMoney, 0), 1u);  // the replay's words
  EXPECT_EQ(call(kGotMoney, 1), 0u);
}

TEST_F(Goals, MoneyPastTheLevelsSixtyFourOrPastTheThirteenLevelsIsNotWritten) {
  const std::vector<std::uint32_t> n = nodes({{5, 24}});
  // Ordinal 70 is 64 + 6 and would be bit 6 of a third word, which is already level 2's first at
  // 68 + 16. The pickup is paid all the same, but stays not got.
  put_u8(n[0] + 3, 70);  // an ordinal past the level's two money words
  call(kGiveMoney, 0, 100);
  EXPECT_EQ(u32(record(3) + 68 + 16), 0u);  // level 2's first word
  EXPECT_EQ(call(kGotMoney, 0), 0u);
  put_u8(n[0] + 3, 1);
  // 68 + 8 * 13 = 172, the offset checked below.
  on_level(13);  // level 13's money words would be the purchased-trick bits
  call(kGiveMoney, 0, 100);
  EXPECT_EQ(u32(record(3) + 172), 0u);
  EXPECT_EQ(call(kGotMoney, 0), 0u);
  EXPECT_EQ(u32(record(3) + 4), 100u);  // only the first pickup was paid
}

TEST_F(Goals, LevelPickupsShowTheirProgressUntilTheLastGivesItsGoal) {
  put_u32(goal_record(1, 4), 3);
  put_u32(goal_record(1, 4) + 8, text("Pickups"));
  put_u32(kMoneyPickups, 5);
  put_u32(0x55FAF0, 3);
  call(kLevelPickup);
  call(kLevelPickup);
  call(kLevelPickup);
  EXPECT_EQ(messages(), (Strings{"1 of 3 Pickups", "2 of 3 Pickups", "goal 4"}));
  // The third pickup gives the goal instead of a progress text, so the text buffer is prepared
  // just twice.
  EXPECT_EQ(args_of("message_prepare"), (std::vector<Words>{{0x55FD34}, {0x55FD34}}));
  EXPECT_EQ(goal_word(3, 1), 0x0010);
}

TEST_F(Goals, AProgressTextIsCutToItsBuffer) {
  put_u32(goal_record(1, 4), 3);
  put_u32(goal_record(1, 4) + 8, text(std::string(60, 'n')));
  put_u32(0x55FAF0, 3);
  put_u32(0x55FD54, 0x5A5A5A5A);  // the next buffer
  call(kLevelPickup);
  // The buffer runs from 0x55FD34 to 0x55FD54, 32 bytes: 7 for "1 of 3 ", 24 of the 60 letters and
  // the closing zero.
  EXPECT_EQ(guest_text(0x55FD34), "1 of 3 " + std::string(24, 'n'));
  EXPECT_EQ(u32(0x55FD54), 0x5A5A5A5Au);
}

}  // namespace
}  // namespace plankrun::testing
