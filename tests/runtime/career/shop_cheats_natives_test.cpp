// Level opening, the cleared career, stat points, bought tricks, cheats and
// character unlocks, through their natives.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/runtime/career/career_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kBuyPoint = 0x4155A0, kSellPoint = 0x4156F0, kPointCost = 0x415820,
                        kOpenCareerMode = 0x415910, kLevelOpen = 0x4159D0, kHighestOpen = 0x415A90,
                        kLevelNeeds = 0x415AE0, kIsTrickPurchased = 0x416070, kBuyTrick = 0x416140,
                        kGameCleared = 0x416740, kClearGame = 0x416790;
constexpr std::uint32_t kGetCheat = 0x416980, kSetCheat = 0x416A00, kToggleCheat = 0x416C90, kNewCheat = 0x416CD0,
                        kCheatName = 0x416E30, kUnlockCheat = 0x4168B0, kCharacterIsUnlocked = 0x416FB0,
                        kModeUsesNet = 0x4DE150;
constexpr std::uint32_t kAllOpen = 0x56A8E4;

// Each cheat is a four-byte record: byte 0 says it is unlocked, byte 1 holds the character
// recorded at the unlock, byte 2 holds its current state.
std::uint32_t cheat(std::uint32_t i) { return 0x56A374 + 4 * i; }

using Career = CareerArena;

TEST_F(Career, LevelsOpenInOrderOnCashOrMedalsAndTheLastThreeOnGoldMedals) {
  // Level j asks for 1000 * j, so 6500 reaches level 6 (6000) but not level 7 (7000). Level 10
  // would ask for 10000, so its opening below can only come from the goal word 0x0400.
  for (std::uint32_t j = 0; j <= 13; ++j) put_u32(level_record(j) + 0x34, 1000 * j);
  put_u32(record(3) + 4, 6500);
  set_goal_word(3, 2, 0x0400);
  struct Case {
    std::int32_t level;
    bool open;
  };
  for (const Case& c : std::vector<Case>{
           {-1, true}, {0, true}, {6, true}, {7, false}, {9, false}, {10, true}, {11, false}, {14, false}}) {
    EXPECT_EQ(call(kOpenCareerMode, c.level, record(3)), c.open ? 1u : 0u) << c.level;
  }
  // Level 7's own requirement met while level 3's is not: still closed.
  put_u32(level_record(3) + 0x34, 9000);
  EXPECT_EQ(call(kOpenCareerMode, 7, record(3)), 0u);
  // Back to the value the loop gave it, so that the highest-level queries below see the plain
  // 1000-a-level ladder again.
  put_u32(level_record(3) + 0x34, 3000);
  // With second argument 0 the answer stops at the last level the cash reaches; with 1 it also
  // counts level 10, which the goal word opened.
  EXPECT_EQ(call(kHighestOpen, 1, 0), 6u);
  EXPECT_EQ(call(kHighestOpen, 1, 1), 10u);
  EXPECT_EQ(call(kLevelNeeds, 8), 8000u);
  // A non-zero word at +0x38 takes the place of the amount at +0x34 and comes back negated, so the
  // sign tells the two kinds of requirement apart.
  put_u32(level_record(8) + 0x38, 2);
  EXPECT_EQ(call(kLevelNeeds, 8), static_cast<std::uint32_t>(-2));
  // Outside the career modes levels 0..3 are open; in modes 2..4 any career opens them.
  put_u32(record(3) + 4, 0);
  // Record 3 now has no cash, so level 1 is open in mode 5 without meeting its 500. In mode 2 it
  // stays closed until some career holds 500, and record 11 serves as well as the current one.
  put_u32(level_record(1) + 0x34, 500);
  EXPECT_EQ(call(kLevelOpen, 1, 5), 1u);
  EXPECT_EQ(call(kLevelOpen, 1, 2), 0u);
  put_u32(record(11) + 4, 500);
  EXPECT_EQ(call(kLevelOpen, 1, 2), 1u);
  // The override word needs no cash, but it still stops at level 12, although the loop above also
  // filled a record for level 13.
  put_u32(kAllOpen, 1);
  EXPECT_EQ(call(kHighestOpen, 1, 0), 12u);
}

TEST_F(Career, AClearedCareerNeedsItsCompetitionLevelsCleared) {
  EXPECT_EQ(call(kClearGame, 3), 0u);
  EXPECT_EQ(call(kGameCleared, 3), 0u);  // levels 2, 5 and 7 are not competition levels here
  // The same clearing call has to be made again once these levels are marked; the earlier one
  // leaves career 3 uncleared.
  for (std::uint32_t level : {2u, 5u, 7u}) competition(level);
  call(kClearGame, 3);
  EXPECT_EQ(call(kGameCleared, 3), 1u);
  // The two kinds of level get masks with no common bit: level 2, a competition level, gets bits
  // 10, 11, 12 and 15 (0x9C00), and level 0 gets bits 0 to 9 (0x03FF).
  EXPECT_EQ(goal_word(3, 2), 0x9C00);
  EXPECT_EQ(goal_word(3, 0), 0x03FF);
  EXPECT_EQ(u32(record(3) + 4), 900000u);
  EXPECT_EQ(u32(record(3) + 8), 500000u);
  EXPECT_EQ(u8(record(3) + 1), 0);
  // The byte at +1 depends on which career is cleared: it stays 0 for career 3 and becomes 0x40
  // for career 0.
  call(kClearGame, 0);
  EXPECT_EQ(u8(record(0) + 1), 0x40);
}

TEST_F(Career, APointBoughtAndSoldLeavesTheCashAsItWas) {
  put_u32(flags(5), 0x2);  // the first custom character sets the base
  // Ten stats of 6 stand against ten base values of 5, ten points above the base in all, and the
  // next point then costs 300.
  for (std::uint32_t i = 0; i < 10; ++i) {
    put_u8(0x53A4FC + 368 * 5 + i, 5);
    put_u8(record(3) + 56 + i, 6);
  }
  const std::uint32_t price = call(kPointCost);
  EXPECT_EQ(price, 300u);
  // Exactly the price: cash equal to the cost is enough, and the purchase leaves 0.
  put_u32(record(3) + 8, 300);
  EXPECT_EQ(call(kBuyPoint, 2, price), 1u);
  EXPECT_EQ(u32(record(3) + 8), 0u);
  EXPECT_EQ(u8(record(3) + 58), 7);
  EXPECT_EQ(call(kBuyPoint, 2, price), 0u);  // no cash left
  // The stats now total 61 instead of 60, yet the refund must match the 300 paid. A refund above
  // the price would let repeated trades create cash.
  EXPECT_EQ(call(kSellPoint, 2), 1u);
  EXPECT_EQ(u32(record(3) + 8), 300u);
  // Stat 3 sits at the ceiling of 10. The price of 0 rules out lack of cash as the reason for the
  // refusal. Stat 4 below shows the floor: at 0 there is nothing to sell.
  put_u8(record(3) + 59, 10);
  EXPECT_EQ(call(kBuyPoint, 3, 0), 0u);
  put_u8(record(3) + 60, 0);
  EXPECT_EQ(call(kSellPoint, 4), 0u);
}

TEST_F(Career, AFlaggedCustomSkaterTradesItsFreePoints) {
  put_u32(flags(4), 0x2);
  put_u32(flags(5), 0x2);
  as_character(5);  // custom slot 1
  // Custom slots are 128 bytes apart. Characters 4 and 5 both carry flag 0x2, so character 5 is
  // the second and uses slot 1.
  const std::uint32_t custom = 0x56A488 + 128;
  // With byte +34 set, trades go through the free points in byte +33, and the word at +44 counts
  // the points bought with them. The price is ignored: 99999 is accepted while a point is free,
  // and 0 is refused when none is left.
  put_u8(custom + 34, 1);
  put_u8(custom + 33, 1);
  EXPECT_EQ(call(kBuyPoint, 0, 99999), 1u);
  EXPECT_EQ(u8(custom + 33), 0);
  EXPECT_EQ(u32(custom + 44), 1u);
  EXPECT_EQ(call(kBuyPoint, 0, 0), 0u);
  // Five free points is the most the slot holds, so a sale is refused at 5. From 4 it succeeds,
  // refills to 5 and takes the count at +44 back to 0.
  put_u8(custom + 33, 5);
  EXPECT_EQ(call(kSellPoint, 0), 0u);
  put_u8(custom + 33, 4);
  EXPECT_EQ(call(kSellPoint, 0), 1u);
  EXPECT_EQ(u8(custom + 33), 5);
  EXPECT_EQ(u32(custom + 44), 0u);
}

TEST_F(Career, ATrickIsBoughtWithSpendingCashEvenWhenItWasBoughtBefore) {
  put_u32(record(3) + 8, 250);
  // Both purchases are charged: 250 - 100 - 100 = 50. The 50 left cannot pay 100 for trick 40.
  EXPECT_EQ(call(kBuyTrick, record(3), 37, 100), 1u);
  EXPECT_EQ(call(kBuyTrick, record(3), 37, 100), 1u);
  EXPECT_EQ(u32(record(3) + 8), 50u);
  EXPECT_EQ(call(kBuyTrick, record(3), 40, 100), 0u);
  EXPECT_EQ(call(kIsTrickPurchased, record(3), 37), 1u);
  // Trick 37 is bit 5 of the second word (37 = 32 + 5), hence the + 4 into the mask at +172.
  EXPECT_EQ(u32(record(3) + 172 + 4), 1u << 5);
  // A bit past the 128 is refused after its assertion and writes nothing.
  EXPECT_EQ(call(kBuyTrick, record(3), 128, 10), 1u);
  // Four words hold tricks 0 to 127; bit 128 would land here, in the word just after them.
  EXPECT_EQ(u32(record(3) + 172 + 16), 0u);
  EXPECT_EQ(call(kIsTrickPurchased, record(3), 200), 0u);
  EXPECT_EQ(assertions(), (Words{0x525330, 0x52531C}));
}

TEST_F(Career, SwitchingACheatToItsStateDoesNothingAndTheSizeCheatsExcludeEachOther) {
  put_u32(0x56A85C, kSecondSkater);
  put_u32(kSecondSkater + 0x2CC0, 6);
  put_u32(flags(6), 0x100);  // spared by the wide cheat
  put_u8(cheat(15) + 2, 1);
  call(kSetCheat, 15, 1, 1);
  EXPECT_TRUE(call_names().empty());

  call(kSetCheat, 11, 1, 1);
  EXPECT_EQ(args_of("cheat_effect"), (std::vector<Words>{{kSkater, 0xFFFFFF88, 0, 2}, {kSecondSkater, 0xFFFFFF88, 0, 2}}));
  forget_calls();
  // Switching cheat 4 on first takes cheat 11 off both skaters (third word 1), then applies its
  // own effect (third word 0) to the main skater alone, because character 6 carries flag 0x100.
  call(kSetCheat, 4, 1, 1);
  EXPECT_EQ(u8(cheat(11) + 2), 0);
  EXPECT_EQ(u32(0x56A890), 1u);
  EXPECT_EQ(args_of("cheat_effect"), (std::vector<Words>{{kSkater, 0xFFFFFF88, 1, 2},
                                                         {kSecondSkater, 0xFFFFFF88, 1, 2},
                                                         {kSkater, 0xFFFFFF88, 0, 1}}));
  EXPECT_EQ(a.i16s(kSkater + 0x28, 3), (std::vector<int>{2900, 2900, 2900}));
  EXPECT_EQ(a.i16s(kSecondSkater + 0x28, 3), (std::vector<int>{0, 0, 0}));
  forget_calls();
  // A last argument of 0 changes the states without running effects: cheat 4 still goes off, but
  // no skater is touched.
  call(kSetCheat, 11, 1, 0);
  EXPECT_EQ(u8(cheat(4) + 2), 0);
  EXPECT_EQ(u32(0x56A890), 0u);
  EXPECT_TRUE(args_of("cheat_effect").empty());

  call(kToggleCheat, 16, 0);
  EXPECT_EQ(u32(0x56A88C), 1u);
  call(kToggleCheat, 16, 0);
  EXPECT_EQ(u32(0x56A88C), 0u);
}

TEST_F(Career, NetworkModesAndModeSevenSeeTheFixedCheatValues) {
  put_u8(cheat(8) + 2, 3);
  put_u8(cheat(5) + 2, 1);
  EXPECT_EQ(call(kGetCheat, 8), 3u);
  EXPECT_EQ(call(kGetCheat, 5), 1u);
  put_u32(0x533F38, 7);
  EXPECT_EQ(call(kGetCheat, 8), 100u);
  EXPECT_EQ(call(kGetCheat, 5), 0u);
  // Mode 1 alone would not fix the values; the host's answer of 1 to the network query does, with
  // the same 100 and 0 as mode 7.
  put_u32(0x533F38, 1);
  a.host.answers["pack_new_free"] = 1;
  EXPECT_EQ(call(kGetCheat, 8), 100u);
  EXPECT_EQ(call(kGetCheat, 5), 0u);
  // The query's own routine: the front-end modes 5, 8 and 9 are network modes.
  for (std::uint32_t mode = 0; mode <= 10; ++mode) {
    put_u32(0x561C74, mode);
    EXPECT_EQ(call(kModeUsesNet), mode == 5 || mode == 8 || mode == 9 ? 1u : 0u) << mode;
  }
}

TEST_F(Career, TheNextCheatFollowsTheUnlockingCharacter) {
  struct Case {
    std::uint32_t character, flags;
    std::uint32_t cheat;
  };
  // Flags 0x40, 0x80 and 0x100 lead to cheats 14, 15 and 16, flag 0x2 to cheat 1, and character 0
  // to cheat 0. A character with no such flag gets the first cheat from 2 up that is not yet
  // unlocked.
  for (const Case& c : std::vector<Case>{{7, 0x40, 14}, {7, 0x80, 15}, {7, 0x100, 16}, {0, 0, 0}, {7, 0x2, 1}, {7, 0, 2}}) {
    put_u32(0x55FE0C, c.character);
    put_u32(flags(c.character), c.flags);
    EXPECT_EQ(call(kNewCheat), c.cheat) << c.character << " " << c.flags;
  }
  EXPECT_TRUE(assertions().empty());
  // Character 7 has no flags after the last row, so the search runs. With 2 to 16 all taken it
  // ends on 16 and raises an assertion.
  for (std::uint32_t i = 2; i <= 16; ++i) put_u8(cheat(i), 1);
  EXPECT_EQ(call(kNewCheat), 16u);
  EXPECT_EQ(assertions(), (Words{0x55FE10}));
}

TEST_F(Career, CheatsUnlockCharactersAndRecordTheFirstOfACustomRun) {
  for (std::uint32_t c : {8u, 9u, 10u}) put_u32(flags(c), 0x2);
  put_u32(flags(12), 0x100 | 0x8 | 0x10);
  // Character 10 does the unlocking, but 8 is recorded, the first of the run 8, 9, 10 that shares
  // flag 0x2. Character 12 is unlocked as well and loses bits 0x8 and 0x10, keeping 0x100.
  call(kUnlockCheat, 1, 10);
  EXPECT_EQ(u8(cheat(1)), 1);
  EXPECT_EQ(u8(cheat(1) + 1), 8);
  EXPECT_EQ(u32(unlocked(12)), 1u);
  EXPECT_EQ(u32(flags(12)), 0x100u);
  EXPECT_EQ(call(kCharacterIsUnlocked, 0x100), 1u);
  EXPECT_EQ(call(kCharacterIsUnlocked, 0), 0u);
  EXPECT_EQ(assertions(), (Words{0x55FE10}));
  put_u32(0x52E3B0, 0x12345678);
  EXPECT_EQ(call(kCheatName, 8), 0x12345678u);
  // 17 is past the last cheat, 16, so a fixed string address comes back instead of a table entry.
  EXPECT_EQ(call(kCheatName, 17), 0x5253ECu);
}

}  // namespace
}  // namespace plankrun::testing
