// The challenges: the speed run's clock and result, the competition's heats,
// standings and places, the career follower, and the results handed to the
// score recorder.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "kitdll/options/challenges.h"
#include "kitdll/options/competition_place.h"
#include "tests/kitdll/retail_globals_fixture.h"

namespace plankrun::testing {
namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// Level records lie 428 bytes apart, so the tests reach level n at kLevelRecord + 428 * n.
constexpr std::uint32_t kLevelRecord = 0x53C240;
constexpr std::uint32_t kStatus = 0x561BFC;
constexpr std::uint32_t kRunClock = 0x5685F4;
constexpr std::uint32_t kHeat = 0x55FF1C;

// These are globals because the callbacks in sink() capture nothing. They outlive a test, so SetUp
// has to reset them.
std::vector<kitdll::SessionResult> g_results;
bool g_recording = false;
bool g_cheat = false;
// The flags are read when a callback runs, not when the sink is built, so a test can change
// g_recording or g_cheat after make().
kitdll::ScoreSink sink() {
  return {[] { return g_recording; }, [] { return g_cheat; },
          [](const kitdll::SessionResult& result) { g_results.push_back(result); }};
}

TEST(ChallengeTexts, BestTwoOfThreeAndRunTimes) {
  // The lowest of the three is dropped: 90 + 85 is 175. With a tie for lowest, one of the two 80s
  // still counts, giving 170.
  EXPECT_EQ(kitdll::best_two_of_three(80, 90, 85), 175);
  EXPECT_EQ(kitdll::best_two_of_three(90, 80, 80), 170);
  // Sixty ticks make a second: 3725 / 60 is 62.083 seconds, shown as 1:02.08.
  EXPECT_EQ(kitdll::ticks_text(3725), "1:02.08");
  EXPECT_EQ(kitdll::ticks_text(0), "0:00.00");
  for (const std::int32_t level : {2, 5, 7, 8, 9, 10, 11, 12, -1, 13}) EXPECT_FALSE(kitdll::speed_run_level(level));
  for (const std::int32_t level : {0, 1, 3, 4, 6}) EXPECT_TRUE(kitdll::speed_run_level(level));
}

TEST(ChallengePlaces, ByCountAndByARankingThatAgreesWithTheTotals) {
  const std::array<std::int32_t, 8> totals = {900, 900, 800, 0, 0, 0, 0, 0};
  // A ranking lists seats in order of place, so good puts seat 1 first and seat 0 second. That
  // fits the totals because both have 900. The list called rising puts the 800 of seat 2 ahead of
  // both 900s, which contradicts the totals.
  const std::array<std::uint8_t, 8> good = {1, 0, 2, 3, 4, 5, 6, 7};
  const std::array<std::uint8_t, 8> rising = {2, 0, 1, 3, 4, 5, 6, 7};
  const std::array<std::uint8_t, 8> bad_byte = {0, 1, 2, 3, 4, 5, 6, 8};
  const std::array<std::uint8_t, 8> missing = {0, 1, 2, 3, 4, 5, 6, 6};
  struct Case {
    const std::array<std::uint8_t, 8>* ranking;
    std::uint64_t index;
    bool use_ranking;
    std::int32_t place;
  };
  // By count, a place is the number of strictly higher totals: both 900s get 0, seat 2 gets 2 and
  // seat 3 gets 3, while index 8 is past the end and gives -1. By ranking, the place is the seat's
  // position in the list, and -1 answers a list that disagrees with the totals, holds a byte above
  // 7, or lacks the seat.
  const std::vector<Case> cases = {{&good, 0, false, 0},   {&good, 1, false, 0},   {&good, 2, false, 2},
                                   {&good, 3, false, 3},   {&good, 8, false, -1},  {&good, 0, true, 1},
                                   {&good, 2, true, 2},    {&rising, 0, true, -1}, {&bad_byte, 0, true, -1},
                                   {&missing, 7, true, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(kitdll::scores::competition_place(totals, *c.ranking, c.index, c.use_ranking), c.place)
        << c.index << (c.use_ranking ? " by ranking" : " by count");
  }
}

class ChallengeTest : public RetailGlobalsTest {
 protected:
  void SetUp() override {
    RetailGlobalsTest::SetUp();
    g_results.clear();
    g_recording = g_cheat = false;
    poke_word(0x533F38, 1);  // career game mode
    poke_word(0x56A858, kSkater);
    // The skater is number 3, which is why the tests look at the records of character 3 and expect
    // skater 3 in the result.
    poke_word(kSkater + 0x2CC0, 3);
    poke_word(0x56C584, 3);
  }
  // Builds the challenge for a mode and a level, with the level also poked as the current one. A
  // speed_run_test of 600 lets a run finish after 600 ticks without any goal being met; -1 leaves
  // that switch off.
  kitdll::Challenge& make(std::int32_t mode, std::int32_t level, std::int64_t speed_run_test = -1) {
    options.quick_mode = mode;
    options.quick_level = level;
    poke_word(0x56A898, static_cast<std::uint32_t>(level));
    challenge = std::make_unique<kitdll::Challenge>(options, host, sink(), speed_run_test, -1);
    return *challenge;
  }
  // Sets the status and clock words first, because each_poll reads them, and returns just what
  // that poll printed. GoogleTest allows one stdout capture at a time, so this must not be called
  // between CaptureStdout and GetCapturedStdout.
  std::string poll(std::int32_t status, std::uint32_t clock = 0) {
    poke_word(kStatus, static_cast<std::uint32_t>(status));
    poke_word(kRunClock, clock);
    CaptureStdout();
    challenge->each_poll();
    return GetCapturedStdout();
  }
  // Each character's record is 260 bytes, with a 16-bit goal word per level from offset 12.
  static std::uint32_t goals_of(std::uint32_t character, std::uint32_t level) {
    return 0x568A6C + 260 * character + 12 + 2 * level;
  }

  // The challenge writes into host, so host is declared before it and is destroyed after it.
  kitdll::GameOptions options;
  runtime::HostOptions host;
  std::unique_ptr<kitdll::Challenge> challenge;
};

TEST_F(ChallengeTest, ASpeedRunIsTimedFromPlayToTheLastGoal) {
  // Goals 0 to 8 get kind 1 and goal 9 gets kind 7, the one left out of the run. Bits 0 to 8 make
  // the mask 511.
  for (std::uint32_t k = 0; k < 10; ++k) poke_word(kLevelRecord + 428 + 0x70 + 24 * k, k == 9 ? 7 : 1);
  make(2, 1, 600);
  CaptureStdout();
  challenge->prepare_level();
  EXPECT_EQ(GetCapturedStdout(), "challenge: speed run on level 1: every goal but the 100% (goal mask 511)\n");
  EXPECT_TRUE(host.speed_run);
  EXPECT_TRUE(challenge->watches(kitdll::kPrepareVideoMasksWrapper));
  EXPECT_FALSE(challenge->watches(0x4E41B0));

  // All ten goal bits and some cash are set beforehand, so the zeros below prove that the start of
  // the run cleared them.
  poke_u16(goals_of(3, 1), 0x3FF);
  poke_word(0x568A6C + 260 * 3 + 0x44 + 8, 5000);
  CaptureStdout();
  challenge->before_call(kitdll::kPrepareVideoMasksWrapper);
  EXPECT_EQ(GetCapturedStdout(), "challenge: speed run: a run starts with no goals and no cash\n");
  EXPECT_EQ(peek_u16(goals_of(3, 1)), 0);
  EXPECT_EQ(peek_word(0x568A6C + 260 * 3 + 0x44 + 8), 0u);

  EXPECT_EQ(poll(1, 900), "");  // armed: the clock waits for play
  // Status 0 counts as play. The run starts at clock 1000, and every later time in this test is
  // measured from there.
  EXPECT_EQ(poll(0, 1000), "challenge: speed run: the clock starts (level 1)\n");
  EXPECT_EQ(peek_byte(0x29DA3A4), 1);
  EXPECT_EQ(peek_word(kSkater + 0x2CC8), 1u);
  EXPECT_EQ(poll(0, 1599), "");
  // The displayed word is the elapsed ticks plus one: 1 at clock 1000, and 600 at clock 1599.
  EXPECT_EQ(peek_word(kSkater + 0x2CC8), 600u);
  poke_word(kSkater + 0x16C, 4321);
  // 1600 - 1000 is 600 ticks, which is 10 seconds and 10000 in time_ms.
  EXPECT_EQ(poll(0, 1600), "challenge: speed run: every goal in 0:10.00 (600 ticks)\n");
  ASSERT_EQ(g_results.size(), 1u);
  EXPECT_EQ(g_results[0].level, 1);
  EXPECT_EQ(g_results[0].skater, 3);
  EXPECT_EQ(g_results[0].score, 4321);
  EXPECT_EQ(g_results[0].time_ms, 10000);
  // A speed run has no judges' total, so judged stays at -1.
  EXPECT_EQ(g_results[0].judged, -1);
  EXPECT_FALSE(g_results[0].cash);
  // ASSERT stops the test here if no call was recorded, since the lines below index into the list.
  ASSERT_EQ(RetailCalls::made.size(), 1u);
  EXPECT_EQ(RetailCalls::made[0].first, 0x4736F0u);
  EXPECT_EQ(std::string(peek_text(RetailCalls::made[0].second[0])), "ALL GOALS 0:10.00");
  EXPECT_EQ(RetailCalls::made[0].second[1], 0x534F68u);
  EXPECT_EQ(poll(0, 1749), "");  // the grace ticks still show the clock
  EXPECT_EQ(peek_byte(0x29DA3A4), 1);
  // The grace lasts 150 ticks from the finish at 1600, so 1749 is its last tick and 1750 clears
  // the clock.
  EXPECT_EQ(poll(0, 1750), "challenge: speed run: the run ends\n");
  EXPECT_EQ(peek_byte(0x29DA3A4), 0);
  EXPECT_EQ(peek_word(kSkater + 0x2CC8), 0u);
  // A poll after the end must neither print nor hand over a second result.
  EXPECT_EQ(poll(0, 1800), "");
  EXPECT_EQ(g_results.size(), 1u);
}

TEST_F(ChallengeTest, ALevelWithoutGoalsIsDoneAtTheFirstPollAndTheGoalsScreenHoldsTheClock) {
  // All ten goals are of the excluded kind 7, so nothing is left to complete and the mask is 0.
  for (std::uint32_t k = 0; k < 10; ++k) poke_word(kLevelRecord + 0x70 + 24 * k, 7);
  make(2, 0);
  CaptureStdout();
  challenge->prepare_level();
  EXPECT_EQ(GetCapturedStdout(), "challenge: speed run on level 0: every goal but the 100% (goal mask 0)\n");
  challenge->before_call(kitdll::kPrepareVideoMasksWrapper);
  host.goals_screen_open = true;
  poll(0, 100);
  EXPECT_TRUE(challenge->state().screen_wait);
  EXPECT_TRUE(challenge->state().done);  // mask 0: done at once, the screen does not hold a done run
  // at() throws when no result was recorded, which fails the test instead of reading past the end.
  EXPECT_EQ(g_results.at(0).time_ms, 0);
}

TEST_F(ChallengeTest, ACompetitionCountsTheBestTwoHeatsAndPlacesThePlayer) {
  make(3, 2);
  CaptureStdout();
  challenge->prepare_level();
  EXPECT_EQ(GetCapturedStdout(),
            "challenge: competition session on level 2 (made a contest), judged as Foundry Row, the opening shot "
            "held\n");
  // The opening shot and the judge level are passed on through host, while the contest flag is the
  // first byte of the level's own record.
  EXPECT_EQ(host.judge_level, 7);
  EXPECT_TRUE(host.opening_shot_held);
  EXPECT_EQ(peek_byte(kLevelRecord + 428 * 2), 1);

  const std::vector<std::pair<std::uint8_t, std::uint32_t>> heats = {{0, 500}, {1, 900}, {2, 700}};
  for (const auto& [heat, score] : heats) {
    // The heat byte counts from 0 and the log from 1, hence the heat + 1 in the expected text.
    poke_byte(kHeat, heat);
    CaptureStdout();
    challenge->before_call(kitdll::kPrepareVideoMasksWrapper);
    EXPECT_EQ(GetCapturedStdout(), "challenge: competition: heat " + std::to_string(heat + 1) +
                                       " starts with the goals and cash hidden\n");
    EXPECT_EQ(peek_word(0x568A6C + 260 * 3 + 0x44 + 16), 0xFFFFFFFFu);
    // A poll in play comes before the heat's end, and the trick score is poked after it, so the
    // value logged must be the one read at status 19.
    poll(0);
    poke_word(kSkater + 0x16C, score);
    EXPECT_EQ(poll(19), "challenge: competition: heat " + std::to_string(heat + 1) + " trick score " +
                            std::to_string(score) + "\n");
    EXPECT_EQ(poll(20), "");  // once per heat end
  }
  poke_byte(kHeat, 3);
  // Seat records are 20 bytes apart; the player has seat 2. The three judged heats sit at offsets
  // 6, 8 and 10 as 16-bit values.
  poke_byte(0x55FE30 + 20 * 2, 1);  // the player's seat
  poke_u16(0x55FE30 + 40 + 6, 80);
  poke_u16(0x55FE30 + 40 + 8, 90);
  poke_u16(0x55FE30 + 40 + 10, 85);
  // Seat 2 comes first in the ranking, which makes the medal gold.
  const std::array<std::uint8_t, 8> ranking = {2, 0, 1, 3, 4, 5, 6, 7};
  poke(0x55FF14, ranking.data(), ranking.size());
  // The counted heats are those judged 90 and 85, so the total is 175, printed as 17.5. Their
  // trick scores are 900 and 700, and the better one becomes the score.
  EXPECT_EQ(poll(23), "challenge: competition: total 17.5, gold, best counted heat 900\n");
  ASSERT_EQ(g_results.size(), 1u);
  EXPECT_EQ(g_results[0].judged, 175);
  EXPECT_EQ(g_results[0].medal, "gold");
  EXPECT_EQ(g_results[0].score, 900);
  EXPECT_LT(g_results[0].time_ms, 0);
  // The result has been handed over, so neither another poll nor the shutdown may write it again.
  EXPECT_EQ(poll(23), "");
  CaptureStdout();
  challenge->shutdown();
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(g_results.size(), 1u);
}

TEST_F(ChallengeTest, AReadyResultWaitingForTheRankingIsWrittenAtShutdownByCount) {
  make(3, 4);
  challenge->prepare_level();
  poke_byte(kHeat, 3);
  poke_byte(0x55FE30, 1);
  poke_u16(0x55FE30 + 6, 50);
  poke_u16(0x55FE30 + 20 + 6, 90);  // a better competitor
  // The 9 is no seat number, so this ranking cannot be used and the result has to wait.
  const std::array<std::uint8_t, 8> unsettled = {0, 1, 2, 3, 4, 5, 6, 9};
  poke(0x55FF14, unsettled.data(), unsettled.size());
  g_cheat = true;
  // The cheat flag is cleared again before the result is made, so cheated can be true only if this
  // poll remembered it.
  poll(1);  // a cheat seen while playing
  g_cheat = false;
  EXPECT_EQ(poll(23), "");
  EXPECT_TRUE(challenge->state().competition.result_ready);
  CaptureStdout();
  // With no usable ranking the place comes from counting: one seat has more than the player's 50,
  // which gives silver.
  challenge->shutdown();
  EXPECT_EQ(GetCapturedStdout(), "challenge: competition: total 5.0, silver, best counted heat 0\n");
  ASSERT_EQ(g_results.size(), 1u);
  EXPECT_TRUE(g_results[0].cheated);
  EXPECT_EQ(g_results[0].medal, "silver");
}

TEST_F(ChallengeTest, TheCareersContestsAreFollowedWhileScoresAreRecorded) {
  make(0, -1);
  challenge->prepare_level();  // not a challenge
  EXPECT_FALSE(challenge->state().active);
  poke_word(0x56A898, 5);
  poke_byte(kLevelRecord + 428 * 5, 1);
  EXPECT_EQ(poll(0), "");  // not recording: nothing followed
  g_recording = true;
  // The contest is picked up as soon as recording is on, from the contest flag poked into the
  // record of level 5.
  EXPECT_EQ(poll(0), "challenge: competition: the career's contest on level 5 is followed for the score file\n");
  poke_byte(kHeat, 3);
  poke_byte(0x55FE30, 1);
  poke_u16(0x55FE30 + 6, 70);
  poke_u16(0x55FE30 + 8, 70);
  poke_u16(0x55FE30 + 10, 70);
  poke_byte(0x55FF14 + 7, 9);  // the game's ranking is not settled yet
  EXPECT_EQ(poll(23), "");
  // Leaving the level ends the wait for the ranking. The place is counted instead: 70 + 70 is 140,
  // printed as 14.0, and no seat has more. The result must carry level 5, not the 6 just entered.
  poke_word(0x56A898, 6);  // the contest is left
  EXPECT_EQ(poll(0), "challenge: competition: total 14.0, gold, best counted heat 0\n");
  ASSERT_EQ(g_results.size(), 1u);
  EXPECT_EQ(g_results[0].level, 5);
  EXPECT_EQ(challenge->followed_level(), -1);
}

}  // namespace
}  // namespace plankrun::testing
