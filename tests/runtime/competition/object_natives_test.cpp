// The retail competition object through its natives: construction, the
// set-up's draws in order, the judges' marquee step, and the end logic's two
// fade phases and the statuses it hands back.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/competition/competition_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Ints = std::vector<int>;
using Names = std::vector<std::string>;

constexpr std::uint32_t kConstructGlobal = 0x4195B0, kDestroy = 0x41AE30, kDelete = 0x41ADD0, kInit = 0x419600,
                        kInitIfActive = 0x4195E0, kDestroyMedals = 0x419F10, kWinLose = 0x41A040,
                        kEndGame = 0x41A610, kResetMarquee = 0x41B540;
// The win-lose and end-game natives take these two addresses as arguments: a nonzero word at
// kButtons confirms, and the next status comes back through kStatus. When a native leaves the
// status alone, the value put there before the call stays, and several cases rely on that.
constexpr std::uint32_t kStatus = 0x561BFC, kButtons = 0x7FF00600;
constexpr std::uint32_t kMedal = 0x64000000, kSecondMedal = 0x64001000;
constexpr std::uint32_t kSlots = 0x56C584;  // player slot 0: character, custom, costume words

// Seeds the tables the set-up reads so that one human, with character 3 and costume 1, meets seven
// computers. The computers then receive characters 0, 1, 2, 4, 5, 6 and 7, and this fixes the
// costume bounds that the draw test expects.
class Object : public CompetitionArena {
 protected:
  Object() {
    put_u32(0x518638, 0);  // participant 0: human player 0, the others computers
    for (std::uint32_t k = 1; k < 8; ++k) put_u32(0x518638 + 4 * k, 0xFFFFFFFF);
    // Character c offers c % 3 + 1 costumes.
    for (std::uint32_t c = 0; c < 20; ++c) {
      // Each nonzero word, eight bytes apart in the character's 368-byte record, makes one costume
      // available. For character 5, 5 % 3 is 2, so n runs from 0 to 2 and three costumes are
      // offered.
      for (std::uint32_t n = 0; n <= c % 3; ++n) put_u32(0x53A3B8 + 368 * c + 8 * n, 0x61000000);
    }
    // The loop gave character 3 a single costume, since 3 % 3 is 0. This second word makes index
    // 1, the costume put in the player's slot below, one that the record offers.
    put_u32(0x53A3B8 + 368 * 3 + 8, 0x61000000);  // the human's character 3 offers two
    put_u32(kSlots, 3);
    put_u32(kSlots + 8, 1);
    put_u32(0x56E31C, 4242);
    put_u32(kSkater + 0x2CC0, 3);
  }
  Ints bytes_of(std::uint32_t field) const {
    Ints out;
    for (std::uint32_t k = 0; k < 8; ++k) out.push_back(u8(participant(k) + field));
    return out;
  }
};

TEST_F(Object, TheSetUpDrawsCostumesThenTheHeatOrderThenTheJudgesWithRedraws) {
  // These three values are leftovers of an earlier competition. The set-up has to clear them, and
  // the nonzero start makes the zero checks at the end of the test mean something.
  put_u32(kObject + 168, 5);
  put_u8(kObject + 361, 1);
  put_u16(heat_score(4, 2), 99);
  // The scripted generator does not cut a draw to its bound: character 6 asks with bound 1 and
  // still gets 2, which shows up as the costume byte of participant 6.
  std::deque<std::int32_t> draws = {0, 1, 2, 0, 1, 2, 0};  // the computers' costumes
  for (std::int32_t r : {0, 0, 0, 0, 0, 0, 0}) draws.push_back(r);  // heat order: each takes the first free
  // A judge takes two draws of 8 and then two of 10. The first of 8 must differ from the first
  // picks of earlier judges, and the second likewise from their second picks. Judge 0 takes 2, 2,
  // 3, 4; judge 1 draws 2 again, redraws 5, then takes 1, 0, 9. One judge may hold the same
  // participant in both picks, as judge 0 does.
  for (std::int32_t r : {2, 2, 3, 4, 2, 5, 1, 0, 9, 1, 1, 2, 6, 1, 1, 0, 0, 2, 2, 7, 3, 5, 5}) draws.push_back(r);
  rands(draws);
  call_member(kInit, kObject);

  EXPECT_EQ(bytes_of(6), (Ints{3, 0, 1, 2, 4, 5, 6, 7}));  // characters: the free ones in order
  EXPECT_EQ(bytes_of(7), (Ints{1, 0, 1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(bytes_of(4), (Ints{1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(bytes_of(5), (Ints{0, 255, 255, 255, 255, 255, 255, 255}));
  EXPECT_EQ(bytes_of(9), (Ints{0, 255, 255, 255, 255, 255, 255, 255}));
  // The seven zero draws give place 0 to participant 7 and place 6 to participant 1, while the
  // human keeps 255 and takes no draw.
  EXPECT_EQ(bytes_of(8), (Ints{255, 6, 5, 4, 3, 2, 1, 0}));
  const Words bounds = rand_bounds();
  // The first seven bounds are the costume counts of characters 0, 1, 2, 4, 5, 6 and 7; the next
  // seven shrink from 7 to 1 as the free places run out.
  EXPECT_EQ(Words(bounds.begin(), bounds.begin() + 14), (Words{1, 2, 3, 2, 3, 1, 2, 7, 6, 5, 4, 3, 2, 1}));
  // Without redraws the judges would need 20 bounds. The three extra 8s are the redraws: one for
  // judge 1 and two for judge 2, whose second pick meets 1 and 2 before it finds 6.
  EXPECT_EQ(Words(bounds.begin() + 14, bounds.end()),
            (Words{8, 8, 10, 10, 8, 8, 8, 10, 10, 8, 8, 8, 8, 10, 10, 8, 8, 10, 10, 8, 8, 10, 10}));
  Ints judges;
  for (std::uint32_t j = 0; j < 5; ++j) {
    for (std::uint32_t f = 4; f < 8; ++f) judges.push_back(u8(judge(j) + f));
  }
  EXPECT_EQ(judges, (Ints{2, 3, 2, 4, 5, 0, 1, 9, 1, 1, 6, 1, 0, 2, 0, 2, 7, 5, 3, 5}));

  EXPECT_EQ(a.i16s(0x525774, 5), (Ints{975, 920, 870, 820, 520}));
  // The length is passed explicitly because the expected bytes start with a zero, which would
  // otherwise end the string at once.
  EXPECT_EQ(a.bytes(kObject + 236, 8), std::string("\0\1\2\3\4\5\6\7", 8));
  EXPECT_EQ(u16(heat_score(4, 2)), 0);
  EXPECT_EQ(u8(kObject + 164), 1);
  EXPECT_EQ(u32(kObject + 168), 0u);
  EXPECT_EQ(u8(kObject + 361), 0);
  EXPECT_EQ(u32(0x568A2C), 3u);
  EXPECT_EQ(u32(kSlots), 3u);
  EXPECT_EQ(u32(kSlots + 8), 1u);
  EXPECT_EQ(args_of("engine_004c9320"), (std::vector<Words>{{4242}}));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(Object, AGeneratorThatRepeatsATakenParticipantStopsTheSetUpWithAClearFault) {
  rands({});  // every draw 0: the second judge can never find a new favourite
  try {
    // Judge 0 takes participant 0, and the generator then offers judge 1 nothing else. The redraw
    // loop has to give up with an exception, as a loop without a limit would hang the test run.
    kits->screens_kit.goal_screens.comp_init(kObject);
    ADD_FAILURE() << "the set-up did not stop";
  } catch (const runtime::RetailFailure& e) {
    EXPECT_NE(std::string(e.what()).find("endless loop in Competition_Init"), std::string::npos) << e.what();
  }
}

TEST_F(Object, TheSetUpRunsOnlyInAReplayOrACareerCompetition) {
  // Each judge's favourite and disliked participant drawn once: 0..4.
  std::deque<std::int32_t> draws(14, 0);
  // With j as both picks of judge j, no redraw happens. The 14 zeros and these 20 values cover one
  // set-up exactly, so the first call below must not use up any of them.
  for (std::int32_t j = 0; j < 5; ++j) {
    for (std::int32_t r : {j, j, 0, 0}) draws.push_back(r);
  }
  rands(draws);
  call_member(kInitIfActive, kObject);
  EXPECT_TRUE(args_of("engine_004c9320").empty());
  // The career route needs all of this together: the level number, the competition byte in that
  // level's record, and mode 1.
  put_u32(0x561C90, 4);
  put_u8(level_record(4), 1);
  put_u32(0x533F38, 1);
  call_member(kInitIfActive, kObject);
  EXPECT_EQ(args_of("engine_004c9320").size(), 1u);
}

TEST_F(Object, TheMarqueeJudgesTheRunOnlyOnItsFirstStep) {
  thresholds(1, 10000, 5000, 2000);
  no_bias();
  run(2000, 0);
  put_u32(kSkater + 8, 58);
  put_u8(kObject + 182, 1);
  rands({});
  call_member(kResetMarquee, kObject);
  EXPECT_EQ(u16(heat_score(0, 0)), 820);
  EXPECT_EQ(u8(kObject + 182), 0);
  // The argument is the word at 0x56E31C plus the one at the skater's offset 8, here 4242 + 58 =
  // 4300. The set-up passes the first word alone.
  EXPECT_EQ(args_of("engine_004c9320"), (std::vector<Words>{{4242 + 58}}));
  EXPECT_EQ(u32(kObject + 168), 1u);
  forget_calls();
  put_u8(kObject + 182, 1);
  // The step counter at offset 168 is now 1, so the judging is skipped: the flag at 182 stays set
  // and no engine call is made, but the counter still moves on to 2.
  call_member(kResetMarquee, kObject);
  EXPECT_TRUE(call_names().empty());
  EXPECT_EQ(u8(kObject + 182), 1);
  EXPECT_EQ(u32(kObject + 168), 2u);
}

TEST_F(Object, DestroyingTheMedalsDeletesEachAndRecordsTheLevel) {
  replay();
  put_u32(0x56A898, 4);
  put_u32(0x56A41C + 12, 0x1);
  call_member(kDestroyMedals, kObject);
  // Level 4 adds bit 4 to the word and bit 0 survives: 0x1 | 0x10 = 0x11. The level is recorded
  // even though there was no medal to delete.
  EXPECT_EQ(u32(0x56A41C + 12), 0x11u);
  EXPECT_TRUE(call_names().empty());

  put_u32(kObject + 264, kMedal);
  put_u32(kObject + 272, kSecondMedal);
  call_member(kDestroyMedals, kObject);
  // The three medal pointers lie at 264, 268 and 272. The middle one is null here and is passed
  // over, and the others are zeroed afterwards so that a second call cannot delete them again.
  EXPECT_EQ(args_of("virtual_delete"), (std::vector<Words>{{kMedal, 1}, {kSecondMedal, 1}}));
  EXPECT_EQ(u32(kObject + 264), 0u);
  EXPECT_EQ(u32(kObject + 272), 0u);
}

TEST_F(Object, AfterAHeatTheConfirmedMedalsEitherCloseWithAFlashOrLeave) {
  put_u32(kButtons, 0);
  call_member(kWinLose, kObject, kStatus, kButtons);
  EXPECT_TRUE(call_names().empty());
  put_u32(kButtons, 1);
  put_u32(kObject + 264, kMedal);
  put_u32(kMedal + 252, 39);  // the medal still showing
  call_member(kWinLose, kObject, kStatus, kButtons);
  EXPECT_TRUE(call_names().empty());

  // Not every gold: the unlock check, then leave.
  put_u32(kMedal + 252, 40);
  // The confirm button counts once the medal's word at 252 has reached 40; at 39 the same press
  // did nothing.
  call_member(kWinLose, kObject, kStatus, kButtons);
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x5257F4}}));
  EXPECT_EQ(u32(0x525780), 2u);
  EXPECT_EQ(args_of("engine_00452a80"), (std::vector<Words>{{7}}));
  EXPECT_EQ(u32(kStatus), 7u);
  EXPECT_EQ(u32(kObject + 264), 0u);
  EXPECT_EQ(args_of("engine_0044b770").size(), 1u);

  // Every gold: the front-end words and the closing flash.
  for (std::uint32_t level : {3u, 7u, 11u}) {
    put_u8(level_record(level), 1);
    // Bit 10 is the gold bit in the goal words of character 3. The three levels carrying the
    // competition byte must all have it before the closing flash is chosen.
    put_u16(0x568A78 + 260 * 3 + 2 * level, 1 << 10);
  }
  put_u32(kStatus, 36);
  forget_calls();
  call_member(kWinLose, kObject, kStatus, kButtons);
  EXPECT_EQ(args_of("printf_log"), (std::vector<Words>{{0x525804}}));
  EXPECT_EQ(u8(0x561BF0), 1);
  EXPECT_EQ(u32(0x561B9C), 7u);
  EXPECT_EQ(u32(0x561CDC), 1u);
  EXPECT_EQ(u32(0x561CA0), 1u);
  EXPECT_EQ(u32(0x525780), 1u);
  EXPECT_EQ(u8(kObject + 361), 1);
  EXPECT_EQ(args_of("engine_004498a0"), (std::vector<Words>{{32, 0}}));
  // The status is still the 36 put in before the call: this call starts the flash and raises the
  // flag at 361, and later calls decide where to go.
  EXPECT_EQ(u32(kStatus), 36u);
}

TEST_F(Object, TheClosingFadeStepsUntilIdleThenHandsBackTheEndingStatus) {
  struct Case {
    std::uint32_t ending, character, costume, unlocks;
    std::uint32_t status;
    std::int32_t movie;
    std::vector<std::uint32_t> assertions;
  };
  put_u32(0x53A520 + 368 * 5, 12);  // character 5's movie
  for (const Case& c : std::vector<Case>{{1, 0, 2, 0, 48, -35, {}},
                                         {1, 5, 2, 0, 48, 12, {}},
                                         {2, 5, 0, 1, 36, 0, {}},
                                         {2, 5, 0, 0, 7, 0, {}},
                                         {3, 5, 0, 0, 7, 0, {0x525814}}}) {
    put_u32(kStatus, 36);
    // The movie word keeps its value between cases, so it is cleared here. Endings 2 and 3 expect
    // 0, which shows that they do not write it.
    put_u32(0x56A94C, 0);
    put_u32(0x525780, c.ending);
    put_u32(kSlots, c.character);
    put_u32(kSlots + 8, c.costume);
    put_u8(kObject + 361, 1);
    a.host.answers["engine_00452a80"] = c.unlocks;
    a.host.answers["engine_00449800"] = 0;
    forget_calls();
    // While engine_00449800 answers 0 the fade is still running: the call steps it, asks once and
    // returns with the flag at 361 set. The answer 1 ends the fade, and the ending word then
    // selects the status.
    call_member(kWinLose, kObject, kStatus, kButtons);
    EXPECT_EQ(call_names(), (Names{"engine_004498f0", "engine_00449800"}));
    EXPECT_EQ(u8(kObject + 361), 1);
    a.host.answers["engine_00449800"] = 1;
    call_member(kWinLose, kObject, kStatus, kButtons);
    EXPECT_EQ(u8(kObject + 361), 0);
    EXPECT_EQ(u32(kStatus), c.status) << c.ending << " " << c.character;
    EXPECT_EQ(a.i32(0x56A94C), c.movie);
    EXPECT_EQ(assertions(), c.assertions);
    EXPECT_EQ(args_of("engine_00489670"), (std::vector<Words>{{0x56AFF8}, {0x56B164}}));
    EXPECT_EQ(args_of("engine_00489850"), (std::vector<Words>{{0, 0}, {0, 1}}));
    // Cases with another status are not checked here, because the word would still hold the 7 left
    // by the first two.
    if (c.status == 48) {
      EXPECT_EQ(u32(0x534110), 7u);
    }
  }
  EXPECT_EQ(u8(0x568A6D), 0x40);
}

TEST_F(Object, TheEndOfTheCompetitionCountsItsResultsAndLeavesByTheMedals) {
  put_u32(kButtons, 0);
  call_member(kEndGame, kObject, kStatus, kButtons);
  // The counter at 176 grows by 4 on each call, whichever branch is taken, so the five calls of
  // this test end at 20.
  EXPECT_EQ(u32(kObject + 176), 4u);
  EXPECT_EQ(call_names(), (Names{"engine_0042f370"}));

  // No medal: status 14 at the first confirm.
  put_u32(kButtons, 1);
  call_member(kEndGame, kObject, kStatus, kButtons);
  EXPECT_EQ(u32(kStatus), 14u);
  EXPECT_EQ(u32(kObject + 176), 8u);

  // A medal, not all of them: leave through the unlock check.
  put_u32(kObject + 264, kMedal);
  put_u32(kMedal + 252, 40);
  call_member(kEndGame, kObject, kStatus, kButtons);
  EXPECT_EQ(u32(kStatus), 7u);
  EXPECT_EQ(u32(kObject + 264), 0u);

  // All medals: the closing flash, then the ending movie of the competition.
  for (std::uint32_t level : {3u, 7u, 11u}) {
    put_u8(level_record(level), 1);
    // Bit 12 is enough here, whereas the check after a heat asks for bit 10 on each of the three
    // levels.
    put_u16(0x568A78 + 260 * 3 + 2 * level, 1 << 12);
  }
  put_u32(kObject + 264, kMedal);
  put_u32(kStatus, 23);
  call_member(kEndGame, kObject, kStatus, kButtons);
  EXPECT_EQ(u8(kObject + 361), 1);
  EXPECT_EQ(u32(kStatus), 23u);
  a.host.answers["engine_00449800"] = 1;
  call_member(kEndGame, kObject, kStatus, kButtons);
  EXPECT_EQ(u8(kObject + 361), 0);
  EXPECT_EQ(u32(kStatus), 48u);
  EXPECT_EQ(a.i32(0x56A94C), -17);
  EXPECT_EQ(u32(0x534110), 36u);
  EXPECT_EQ(u32(kObject + 176), 20u);
}

TEST_F(Object, ConstructionBindsTheElementRoutinesAndDestructionLeavesTheBaseWord) {
  put_u32(kObject + 268, 77);
  EXPECT_EQ(call(kConstructGlobal), kObject);
  EXPECT_EQ(u32(kObject), 0x518738u);
  EXPECT_EQ(u32(kObject + 268), 0u);
  // Eight elements of 20 bytes start at offset 4 and end just before 164; five of 8 bytes start at
  // 184. Each pair of addresses is the element's constructor and destructor.
  EXPECT_EQ(args_of("engine_00500400"), (std::vector<Words>{{kObject + 4, 20, 8, 0x41ADF0, 0x41AE00},
                                                           {kObject + 184, 8, 5, 0x41AE10, 0x41AE20}}));
  struct Element {
    std::uint32_t address;
    std::uint32_t word;
  };
  for (const Element& e : std::vector<Element>{{0x41ADF0, 0x51873C}, {0x41AE10, 0x518740}, {0x41AE00, 0x5184B4},
                                               {0x41AE20, 0x5184B4}}) {
    EXPECT_EQ(call_member(e.address, participant(2)), participant(2));
    EXPECT_EQ(u32(participant(2)), e.word) << std::hex << e.address;
  }
  EXPECT_EQ(call_member(kDestroy, kObject), kObject);
  EXPECT_EQ(u32(kObject), 0x5184B4u);
  // Destruction walks the arrays in the opposite order to construction, the one at 184 first, and
  // passes the destructor alone.
  EXPECT_EQ(args_of("engine_0050030c"),
            (std::vector<Words>{{kObject + 184, 8, 5, 0x41AE20}, {kObject + 4, 20, 8, 0x41AE00}}));
  forget_calls();
  // The last argument is the delete flag: with 0 the object is torn down but its memory is kept,
  // with 1 operator_delete receives the address too.
  call_member(kDelete, kObject, 0);
  call_member(0x41AEA0, participant(1), 0);
  EXPECT_TRUE(args_of("operator_delete").empty());
  call_member(kDelete, 0x65000000, 1);
  call_member(0x41AEA0, participant(1), 1);
  call_member(0x41AEC0, judge(1), 1);
  EXPECT_EQ(u32(judge(1)), 0x5184B4u);
  EXPECT_EQ(args_of("operator_delete"), (std::vector<Words>{{0x65000000}, {participant(1)}, {judge(1)}}));
}

}  // namespace
}  // namespace plankrun::testing
