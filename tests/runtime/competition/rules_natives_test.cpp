// The competition rules through their natives: the heat order, the judges'
// scale and penalties, the computers' scores, the step to the next human, the
// ranking, the medal checks and the tag game's stat penalty.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/options/host_options.h"
#include "tests/runtime/competition/competition_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Ints = std::vector<int>;

constexpr std::uint32_t kAllMedals = 0x419460, kAllGolds = 0x419500, kHeatOrder = 0x419880, kJudge = 0x419910,
                        kAiScore = 0x419CC0, kMedalDone = 0x419F90, kNextHuman = 0x419FB0, kSort = 0x41AEE0,
                        kTagStat = 0x4B8410;

class Rules : public CompetitionArena {};

// Places are handed out from 6 down to 0, each draw indexing the computers still without one. The
// first draw, 3, picks participant 4 out of 1 to 7 for place 6; then 0 picks participant 1 for
// place 5, and 4 picks participant 7 out of 2, 3, 5, 6, 7. The human keeps 255.
TEST_F(Rules, TheSevenComputersTakeThePlacesZeroToSixOnceEachInTheDrawnOrder) {
  human(0);
  put_u8(kObject + 164, 1);
  rands({3, 0, 4, 1, 2, 0, 0});
  call(kHeatOrder);
  EXPECT_EQ(rand_bounds(), (Words{7, 6, 5, 4, 3, 2, 1}));
  std::vector<int> places;
  for (std::uint32_t k = 0; k < 8; ++k) places.push_back(u8(participant(k) + 8));
  EXPECT_EQ(places, (Ints{255, 5, 1, 3, 6, 0, 2, 4}));
}

class Judging : public CompetitionArena {
 protected:
  Judging() {
    thresholds(1, 10000, 5000, 2000);
    no_bias();
  }
};

// Between two points the scale is linear: 3500 lies halfway from 2000 to 5000, so it gives 845,
// halfway from 820 to 870.
TEST_F(Judging, TheScaleRunsThroughItsPointsAndClampsAbove) {
  struct Case {
    std::uint32_t score;
    int points;
  };
  // 300 at 0 + 1, P3 at T3, P2 at T2, P1 at T1, P0 at 2 x T1, 999 from 5 x T1.
  for (const Case& c : std::vector<Case>{{1, 300}, {2000, 820}, {3500, 845}, {5000, 870}, {10000, 920},
                                         {20000, 975}, {50000, 999}, {60000, 999}}) {
    run(c.score, 0);
    rands({});
    forget_calls();
    call(kJudge, 0);
    EXPECT_EQ(judge_points(), Ints(5, c.points)) << c.score;
    EXPECT_EQ(u16(heat_score(0, 0)), c.points) << c.score;
    // A bail draw for every judge, even without bails, then the spread.
    EXPECT_EQ(rand_bounds(), (Words{10, 8, 10, 8, 10, 8, 10, 8, 10, 8})) << c.score;
  }
}

TEST_F(Judging, ANothingRunScoresNothingWhateverTheDraws) {
  run(0, 3);
  // The arguments are the judge, the participant favoured and by how much, then the one disliked
  // and by how much. This favour of 9 must not lift the zero run.
  bias(0, 0, 9, 7, 0);
  rands({});
  call(kJudge, 0);
  EXPECT_EQ(judge_points(), Ints(5, 0));
  EXPECT_EQ(u16(heat_score(0, 0)), 0);
  // The scale gives 300 before the zero run is cleared, so the spread is drawn.
  EXPECT_EQ(rand_bounds(), (Words{10, 8, 10, 8, 10, 8, 10, 8, 10, 8}));
}

TEST_F(Judging, TheMiddleThreeJudgesMakeTheHeatScoreOfTheCurrentHeat) {
  // 300 points less a bail penalty of 24 x 10 gives 60, raised by each
  // judge's favour for participant 2.
  run(1, 24);
  put_u8(kObject + 244, 1);
  bias(0, 2, 20, 7, 0);
  bias(1, 2, 15, 7, 0);
  bias(2, 2, 30, 7, 0);
  bias(4, 2, 10, 7, 0);
  rands({});
  call(kJudge, 2);
  // Judge 3 has no favour and stays at 60. Dropping the 90 and the 60 leaves (80 + 75 + 70) / 3 =
  // 75.
  EXPECT_EQ(judge_points(), (Ints{80, 75, 90, 60, 70}));
  EXPECT_EQ(u8(kObject + 234), 2);  // highest
  EXPECT_EQ(u8(kObject + 235), 3);  // lowest
  EXPECT_EQ(u16(heat_score(2, 1)), 75);
  EXPECT_EQ(u16(heat_score(2, 0)), 0);
}

// With five equal scores judge 0 counts as lowest and judge 1 as highest, so two different judges
// drop out and three are left to average.
TEST_F(Judging, EqualJudgesDropTheFirstTwoAndTieBreaksKeepTheFirst) {
  run(2000, 0);
  rands({});
  call(kJudge, 0);
  EXPECT_EQ(u8(kObject + 235), 0);
  EXPECT_EQ(u8(kObject + 234), 1);
  EXPECT_EQ(u16(heat_score(0, 0)), 820);

  // Lowest at judges 1 and 3: the first; highest at 0 and 4: the first.
  rands({0, 0, 0, 5, 0, 0, 0, 5, 0, 0});
  // Draws alternate bail and spread for each judge, so the two 5s are the spreads of judges 1 and
  // 3 and take 820 down to 815. The favour of 9 lifts judges 0 and 4 to 829.
  bias(0, 0, 9, 7, 0);
  bias(4, 0, 9, 7, 0);
  call(kJudge, 0);
  EXPECT_EQ(judge_points(), (Ints{829, 815, 820, 815, 829}));
  EXPECT_EQ(u8(kObject + 235), 1);
  EXPECT_EQ(u8(kObject + 234), 0);
  // Judges 2, 3 and 4 remain: 2464 / 3 is 821 in whole numbers.
  EXPECT_EQ(u16(heat_score(0, 0)), (820 + 815 + 829) / 3);
}

TEST_F(Judging, BailsCostUpToTheCapAndTheHardLevelDrawsItsOwnPenalty) {
  struct Case {
    std::uint32_t level;
    std::uint16_t bails;
    std::int32_t draw;
    int points;
    Words bounds;
  };
  thresholds(2, 10000, 5000, 2000);
  // At level 1 a bail costs 10 plus the draw: 2 x (10 + 9) = 38. At level 2 the draw is out of 3,
  // and a draw of 2 makes two bails cost 14. At both levels the total stops at 300.
  for (const Case& c : std::vector<Case>{{1, 30, 0, 975 - 300, {10, 8}},
                                         {1, 2, 9, 975 - 38, {10, 8}},
                                         {2, 2, 2, 975 - 14, {3, 8}},
                                         {2, 200, 0, 975 - 300, {3, 8}}}) {
    put_u32(0x56A898, c.level);
    run(20000, c.bails);
    rands({c.draw, 0, c.draw, 0, c.draw, 0, c.draw, 0, c.draw, 0});
    forget_calls();
    call(kJudge, 0);
    EXPECT_EQ(judge_points(), Ints(5, c.points)) << c.level << " " << c.bails;
    const Words bounds = rand_bounds();
    EXPECT_EQ(Words(bounds.begin(), bounds.begin() + 2), c.bounds);
  }
  // A penalty at or above the points leaves nothing and no spread is drawn.
  put_u32(0x56A898, 1);
  run(1, 30);
  rands({});
  forget_calls();
  call(kJudge, 0);
  EXPECT_EQ(judge_points(), Ints(5, 0));
  EXPECT_EQ(rand_bounds(), (Words{10, 10, 10, 10, 10}));
}

TEST_F(Judging, ADislikeLowersOnlyPointsAboveItsPenaltyAndTheOptionsOrReplayChooseTheThresholds) {
  run(2000, 0);
  bias(0, 7, 0, 0, 9);
  rands({});
  call(kJudge, 0);
  EXPECT_EQ(judge_points(), (Ints{811, 820, 820, 820, 820}));

  // A competition challenge judges by another level's thresholds.
  no_bias();
  // The run of 2000 is now halfway to T3, so it gives 300 + (820 - 300) / 2 = 560.
  thresholds(4, 20000, 8000, 4000);
  runtime::host_options().judge_level = 4;
  rands({});
  call(kJudge, 0);
  // The options outlive this call, so the override is taken off before the replay step and before
  // other tests judge.
  runtime::host_options().judge_level = -1;
  EXPECT_EQ(judge_points(), Ints(5, 560));

  // A replay takes the retail replay record.
  put_u8(0x560080, 1);
  put_u32(0x56007C, 2);
  put_u32(0x5185D8 + 64, 1000);
  put_u32(0x5185D8 + 68, 500);
  put_u32(0x5185D8 + 72, 200);
  rands({});
  call(kJudge, 0);
  EXPECT_EQ(judge_points(), Ints(5, 975));
}

TEST_F(Judging, AScaleThatWouldDivideByZeroStopsTheGame) {
  struct Case {
    std::uint32_t t1, t3, score;
  };
  // The first case has T1 at 0. The second has T3 at 0 with a score in the lowest stretch, whose
  // slope divides by T3.
  for (const Case& c : std::vector<Case>{{0, 0, 5}, {100, 0, 0}}) {
    thresholds(1, c.t1, 0, c.t3);
    run(c.score, 0);
    rands({});
    try {
      // The kit is called directly, so the exception reaches the catch below without passing
      // through a native call.
      kits->competition.judge_score(0);
      ADD_FAILURE() << "no fault for " << c.t1 << " " << c.score;
    } catch (const std::domain_error& e) {
      EXPECT_EQ(std::string(e.what()), "retail divides by zero here");
    }
  }
}

TEST_F(Rules, AComputerScoresByItsPlaceLessASpreadWithTheJudgesBias) {
  struct Case {
    std::uint8_t place;
    std::deque<std::int32_t> draws;
    int score;
    Words bounds;
  };
  no_bias();
  // Places 0, 1 and 2 start from 920, 870 and 820, the human scale's points at T1, T2 and T3, and
  // lose a draw out of 15: 820 - 14 = 806. Place 5 first draws its base out of 300: 520 + 299 - 3
  // = 816.
  for (const Case& c : std::vector<Case>{{0, {4}, 916, {15}},
                                         {1, {0}, 870, {15}},
                                         {2, {14}, 806, {15}},
                                         {5, {299, 3}, 816, {300, 15}}}) {
    put_u8(participant(3) + 8, c.place);
    rands(c.draws);
    call(kAiScore, 3);
    EXPECT_EQ(u16(heat_score(3, 0)), c.score) << int(c.place);
    EXPECT_EQ(rand_bounds(), c.bounds);
  }
  // Favoured by two judges, disliked by one; then a human is left alone.
  put_u8(kObject + 244, 2);
  put_u8(participant(3) + 8, 0);
  bias(1, 3, 6, 7, 0);
  // Judge 3 both favours and dislikes participant 3, so its 2 and its 9 both count. The biases go
  // straight onto the one heat score and are not averaged.
  bias(3, 3, 2, 3, 9);
  rands({0});
  call(kAiScore, 3);
  EXPECT_EQ(u16(heat_score(3, 2)), 920 + 6 + 2 - 9);
  human(4);
  put_u16(heat_score(4, 2), 123);
  rands({});
  call(kAiScore, 4);
  EXPECT_EQ(u16(heat_score(4, 2)), 123);
  EXPECT_TRUE(rand_bounds().empty());
}

TEST_F(Rules, TheNextHumanClearsTheRunsCountersAndWrapsPastTheLast) {
  struct Case {
    std::vector<std::uint32_t> humans;
    std::uint8_t current;
    bool found;
    int next;
    int changed;
  };
  // Found means that a later human exists. From 5 the step wraps to 0 and answers no, though the
  // current player still changes; a lone human stays, and so does the changed byte.
  for (const Case& c : std::vector<Case>{{{0}, 0, false, 0, 0}, {{0, 5}, 0, true, 5, 1}, {{0, 5}, 5, false, 0, 1},
                                         {{0, 7}, 3, true, 7, 1}}) {
    for (std::uint32_t k = 0; k < 8; ++k) put_u8(participant(k) + 4, 0);
    for (std::uint32_t k : c.humans) human(k);
    put_u8(kObject + 245, c.current);
    put_u8(0x560081, 0);
    // Non-zero fillers show that the counters are cleared even when no other human is found.
    for (std::uint32_t at : {168u, 172u, 176u}) put_u32(kObject + at, 9);
    for (std::uint32_t at : {180u, 182u, 183u}) put_u8(kObject + at, 1);
    EXPECT_EQ(call(kNextHuman, 0x55FE28u) & 0xFF, c.found ? 1u : 0u) << int(c.current);
    EXPECT_EQ(u8(kObject + 245), c.next);
    EXPECT_EQ(u8(kObject + 246), c.current);
    EXPECT_EQ(u8(0x560081), c.changed);
    for (std::uint32_t at : {168u, 172u, 176u}) EXPECT_EQ(u32(kObject + at), 0u);
    for (std::uint32_t at : {180u, 182u, 183u}) EXPECT_EQ(u8(kObject + at), 0);
  }
}

TEST_F(Rules, TheRankingSwapsEachUnorderedPairBestFirst) {
  struct Case {
    std::vector<std::uint16_t> totals;
    Ints ranking;
  };
  // A position is swapped with a later one only when the later total is greater, so equal totals
  // stay put. A swap can still carry an entry past its equals: the 9 trades places with
  // participant 0, which leaves 1 ahead of 0 though both have 5.
  for (const Case& c : std::vector<Case>{{{5, 5, 9}, {2, 1, 0, 3, 4, 5, 6, 7}},
                                         {{1, 2, 3, 4, 5, 6, 7, 8}, {7, 6, 5, 4, 3, 2, 1, 0}},
                                         {{900, 0, 0, 0, 0, 0, 0, 901}, {7, 0, 2, 3, 4, 5, 6, 1}}}) {
    for (std::uint32_t k = 0; k < 8; ++k) {
      put_u8(kObject + 236 + k, static_cast<std::uint8_t>(k));
      put_u16(participant(k) + 16, k < c.totals.size() ? c.totals[k] : 0);
    }
    call(kSort);
    Ints ranking;
    for (std::uint32_t k = 0; k < 8; ++k) ranking.push_back(u8(kObject + 236 + k));
    EXPECT_EQ(ranking, c.ranking);
  }
}

TEST_F(Rules, TheMedalChecksCountTheCompetitionLevelsOfTheCurrentCharacter) {
  put_u32(kSkater + 0x2CC0, 4);
  auto goal_word = [](std::uint32_t level) { return 0x568A78 + 260 * 4 + 2 * level; };
  for (std::uint32_t level : {3u, 7u, 11u}) put_u8(level_record(level), 1);
  // Bits 10 and 12 both pass as medals, but bit 12 does not pass as gold. The extra bit 0 at level
  // 11 makes no difference.
  put_u16(goal_word(3), 1 << 10);
  put_u16(goal_word(7), 1 << 12);
  put_u16(goal_word(11), (1 << 10) | 1);
  put_u16(goal_word(2), 1 << 10);  // not a competition level
  EXPECT_EQ(call(kAllMedals) & 0xFF, 1u);
  EXPECT_EQ(call(kAllGolds) & 0xFF, 0u);
  put_u16(goal_word(7), 1 << 10);
  EXPECT_EQ(call(kAllGolds) & 0xFF, 1u);
  EXPECT_TRUE(assertions().empty());

  // Level 2 already holds a gold, so the 0 comes from there being four competition levels instead
  // of three, which also raises the assertion.
  put_u8(level_record(2), 1);
  EXPECT_EQ(call(kAllGolds) & 0xFF, 0u);
  EXPECT_EQ(assertions(), (Words{0x525784}));
}

TEST_F(Rules, TheMedalDisplayIsDoneWithoutAMedalOrAfterFortyFrames) {
  EXPECT_EQ(call(kMedalDone) & 0xFF, 1u);
  put_u32(kObject + 264, 0x64000000);
  put_u32(0x64000000 + 252, 39);
  EXPECT_EQ(call(kMedalDone) & 0xFF, 0u);
  put_u32(0x64000000 + 252, 40);
  EXPECT_EQ(call(kMedalDone) & 0xFF, 1u);
}

TEST_F(Rules, TheTagPenaltyGrowsWithTheChasersCountedScore) {
  struct Case {
    std::int32_t chaser_score;
    std::uint32_t skater;
    std::int32_t kind, value, result;
  };
  put_u32(0x533F38, 9);
  put_u32(0x56DB5C, kSecondSkater);
  // The penalty is the chaser's score / 100, capped at 120 and doubled for kind 3; the chaser pays
  // none, and a negative score costs nothing. Kind 1 stops at 0, while kind 3 may go below: 30 - 2
  // x 50 = -70. With 90000 the cap gives 200 - 2 x 120 = -40.
  for (const Case& c : std::vector<Case>{{5000, kSecondSkater, 1, 40, 40},
                                         {5000, kSkater, 1, 60, 10},
                                         {5000, kSkater, 1, 30, 0},
                                         {5000, kSkater, 3, 30, -70},
                                         {-400, kSkater, 3, 30, 30},
                                         {12099, kSkater, 1, 200, 80},
                                         {90000, kSkater, 3, 200, -40}}) {
    put_u32(kSecondSkater + 0x16C, static_cast<std::uint32_t>(c.chaser_score));
    EXPECT_EQ(static_cast<std::int32_t>(call(kTagStat, c.skater, c.kind, c.value)), c.result) << c.chaser_score;
  }
  EXPECT_TRUE(assertions().empty());
  // Outside mode 9 the assertion is noted but the sum is still done: 60 - 50 = 10.
  put_u32(0x533F38, 1);
  put_u32(kSecondSkater + 0x16C, 5000);
  EXPECT_EQ(static_cast<std::int32_t>(call(kTagStat, kSkater, 1, 60)), 10);
  EXPECT_EQ(assertions(), (Words{0x540A74}));
}

}  // namespace
}  // namespace plankrun::testing
