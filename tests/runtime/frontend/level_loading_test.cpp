// The level load and its two helpers through their natives, in scripted
// replay: the fixed order and seed, the custom-skater players first, one
// player in mode 10, the two early stops, the custom park's layout, the
// extra resource, a full heap for the HUD images, the scripted word counts,
// one player's skater of each kind and the animation region sharing.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/front_loop_arena.h"

namespace plankrun::testing {
namespace {

using Names = std::vector<std::string>;
using WordLists = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kLoadGame = 0x4524A0, kLoadPlayer = 0x4521C0, kShare = 0x452390;
constexpr std::uint32_t kSelectSlot = 0x4B18A0, kResourceSlot = 0x4B0C60, kSlotRecord = 0x4B1430;
constexpr std::uint32_t kApplyHeader = 0x469400, kQueue = 0x4B37A0, kSkaterObjects = 0x4691E0;
constexpr std::uint32_t kLoadTriggers = 0x4C5130, kFindRestart = 0x4C4C50, kGoals = 0x45DB40;
constexpr std::uint32_t kRand = 0x4C9320, kSprites = 0x48AD50, kSelectChecked = 0x4B18D0;
constexpr std::uint32_t kImage = 0x457420, kCustomCreate = 0x423800, kLoadDefinition = 0x42F950;
constexpr std::uint32_t kLoadModel = 0x4B43E0, kCustomSlotIndex = 0x4B1810, kRegionOf = 0x4203C0;
constexpr std::uint32_t kPlayers = 0x533F3C, kGameMode = 0x533F38, kLevelIndex = 0x56A898;
constexpr std::uint32_t kFlags = 0x53A514, kPhase = 0x56DB40, kButtonSeen = 0x5618C8;
constexpr std::uint32_t kRegions = 0x56A848, kCustomSkaters = 0x568648, kSM = 0x56C580;

class LevelLoading : public FrontLoopArena {
 protected:
  LevelLoading() {
    replay();
    put_u8(kFlags + 368 * 4, 0x02);  // character 4 is a custom skater
    put_u8(kFlags + 368 * 6, 0x01);  // character 6 takes the flagged bank
  }
  std::vector<std::uint32_t> players_loaded() const {
    std::vector<std::uint32_t> out;
    for (const auto& words : args_of(engine(kResourceSlot))) out.push_back(words.at(1));
    return out;
  }
};

TEST_F(LevelLoading, PlayersLoadCustomSkatersFirstAndModeTenLoadsOne) {
  put_u32(kPlayers, 2);
  put_u32(kGameMode, 2);
  // Player 1 built-in (3), player 2 a custom-skater character (4), in both passes.
  script(engine(kSelectSlot), {3, 4, 3, 4, 3, 4});
  call(kLoadGame);
  EXPECT_EQ(players_loaded(), (std::vector<std::uint32_t>{1, 0}));
  EXPECT_EQ(args_of(engine(kRand)), (WordLists{{0x12A6CC58}}));
  EXPECT_EQ(args_of(engine(kSelectSlot)), (WordLists{{0}, {1}, {0}, {1}, {0}, {1}}));
  EXPECT_EQ(u8(kPhase), 0u);
  EXPECT_EQ(args_of(engine(0x4AD020)).front(), (std::vector<std::uint32_t>{0x52CA98}));  // two-player bank
  // Scripted, the sprites are loaded without their argument word.
  EXPECT_EQ(args_of(engine(kSprites)), (WordLists{{}}));
  // The skater objects, logos and restart, then the goals screen.
  EXPECT_EQ(calls_among({kSkaterObjects, 0x432330, 0x4C4E30, 0x489610, kGoals}),
            (Names{engine(kSkaterObjects), engine(0x432330), engine(0x4C4E30), engine(0x489610), engine(kGoals)}));

  forget_calls();
  put_u32(kGameMode, 10);
  call(kLoadGame);
  EXPECT_EQ(players_loaded(), (std::vector<std::uint32_t>{0}));
}

TEST_F(LevelLoading, AReplayThatRestartsAndAPressedButtonStopTheLoad) {
  script(engine(kApplyHeader), {1});
  call(kLoadGame);
  EXPECT_EQ(call_names(), (Names{engine(0x4302C0), engine(0x45D830), engine(0x4DFE50), engine(kApplyHeader)}));
  EXPECT_EQ(u8(kPhase), 1u);

  forget_calls();
  put_u32(kButtonSeen, 1);
  call(kLoadGame);
  EXPECT_EQ(call_names().back(), engine(0x448F40));  // the unused flag is the last step before
  EXPECT_TRUE(args_of(engine(kSkaterObjects)).empty());
  EXPECT_EQ(u8(kPhase), 0u);
}

TEST_F(LevelLoading, TheLevelsLayoutExtraResourceAndBank) {
  // A level with its trigger file and the extra resource.
  put_u32(kLevelIndex, 2);
  put_u32(0x53C244 + 428 * 2, 0x600000);
  put_text(0x600000, "trg_level");
  put_u8(0x53C240 + 428 * 2, 1);
  script(engine(0x4B0C30), {6});
  call(kLoadGame);
  EXPECT_EQ(u32(0x52DD14), 0x600000u);
  EXPECT_EQ(texts_of(engine(kLoadTriggers)), (Names{"trg_level"}));
  EXPECT_EQ(args_of(engine(kQueue)).size(), 3u);
  EXPECT_EQ(args_of(engine(kQueue)).back(), (std::vector<std::uint32_t>{0x52CA08, 0, 0, 1}));
  EXPECT_EQ(args_of(engine(0x4AD020)).front(), (std::vector<std::uint32_t>{0x52CA7C}));

  // A custom park loads no trigger file and finds its restart by the fixed name.
  forget_calls();
  put_u8(0x53C240 + 428 * 2, 0);
  put_u8(kCustomPark, 1);
  call(kLoadGame);
  EXPECT_TRUE(args_of(engine(kLoadTriggers)).empty());
  EXPECT_EQ(args_of(engine(kFindRestart)), (WordLists{{0x52CA00}}));
  EXPECT_EQ(args_of(engine(0x432860)), (WordLists{{1, 0}}));
  EXPECT_EQ(args_of(engine(kQueue)).size(), 2u);
  EXPECT_EQ(args_of(engine(0x4AD020)).front(), (std::vector<std::uint32_t>{0x52CA64}));
  EXPECT_EQ(args_of(engine(0x42FC70)).size(), 1u);  // the park's sky
}

TEST_F(LevelLoading, HudImagesOfAFullHeapStayZeroAndTouchNothing) {
  put_u8(5, 0xAA);
  put_u8(10, 0xBB);
  script("operator_new", {0x610000, 0, 0x620000});
  script(engine(kImage), {0x611000, 0x621000});
  call(kLoadGame);
  EXPECT_EQ(u32(0x56B73C), 0x611000u);
  EXPECT_EQ(u32(0x56B710), 0u);
  EXPECT_EQ(u32(0x56B70C), 0x621000u);
  EXPECT_EQ(u8(0x611000 + 5), 1u);
  EXPECT_EQ(u8(0x621000 + 10), 1u);
  EXPECT_EQ(u8(5), 0xAAu);
  EXPECT_EQ(u8(10), 0xBBu);
  EXPECT_EQ(args_of(engine(kImage)).front(), (std::vector<std::uint32_t>{0x610000, 0x52C9E0, 1, 64, 64}));
  EXPECT_EQ(args_of(engine(0x457120)), (WordLists{{0x611000}, {0}, {0x621000}}));
}

TEST_F(LevelLoading, OnePlayersSkaterOfEachKind) {
  // A slot with a custom record of its own: the records swapped around it.
  script(engine(kResourceSlot), {2});
  script(engine(kSlotRecord), {1});
  script(engine(0x4B1980), {7, 8});
  script(engine(0x4B50A0), {9});
  script("operator_new", {0x630000});
  script(engine(0x42F880), {0x631000});
  script(engine(kCustomCreate), {0x632000});
  script(engine(kRegionOf), {11});
  call(kLoadPlayer, 1);
  EXPECT_EQ(args_of(engine(0x4B14A0)), (WordLists{{kSM, 1}, {kSM, 1}}));
  EXPECT_EQ(args_of(engine(kSelectChecked)), (WordLists{{7}}));  // scripted: one word
  EXPECT_EQ(args_of(engine(0x4B50A0)), (WordLists{{1, 8}}));
  EXPECT_EQ(args_of(engine(kLoadDefinition)), (WordLists{{0x631000, 1, 0, 9}}));
  EXPECT_EQ(args_of("virtual_delete").size(), 1u);
  EXPECT_EQ(args_of(engine(kCustomCreate)), (WordLists{{1, 9, 0, 0, 0}}));
  EXPECT_EQ(u32(kCustomSkaters + 4), 0x632000u);
  EXPECT_EQ(u32(kRegions + 4), 11u);

  // A custom-skater character whose definition cannot be allocated.
  forget_calls();
  script(engine(kResourceSlot), {4});
  script(engine(0x4B50A0), {5});
  script(engine(kCustomSlotIndex), {2, 3});
  script(engine(kCustomCreate), {0x633000});
  call(kLoadPlayer, 0);
  EXPECT_EQ(args_of(engine(kLoadDefinition)), (WordLists{{0, 2, 0, 5}}));
  EXPECT_TRUE(args_of("virtual_delete").empty());
  EXPECT_EQ(args_of(engine(kCustomCreate)), (WordLists{{3, 5, 0, 0, 0}}));
  EXPECT_EQ(u32(kCustomSkaters), 0x633000u);

  // A built-in character: its model file.
  forget_calls();
  script(engine(kResourceSlot), {3});
  script(engine(0x4B0CD0), {1});
  script(engine(0x4B1700), {0x640000});
  script(engine(kLoadModel), {12});
  call(kLoadPlayer, 1);
  EXPECT_EQ(args_of(engine(0x4B1700)), (WordLists{{3, 1}}));
  EXPECT_EQ(args_of(engine(kLoadModel)), (WordLists{{0x640000, 1}}));
  EXPECT_EQ(u32(kRegions + 4), 12u);
}

TEST_F(LevelLoading, AnAnimationRegionIsSharedBothWays) {
  constexpr std::uint32_t kRecords = 0x56D428;
  const auto rec = [](std::uint32_t i) { return kRecords + 68 * i; };
  for (std::uint32_t flag : {0u, 1u}) {
    for (std::uint32_t off : {20u, 24u, 28u, 32u}) {
      put_u32(rec(2) + off, 0x200 + off);
      put_u32(rec(5) + off, 0x500 + off);
    }
    call(kShare, 2, 5, flag);
    EXPECT_EQ(u32(rec(2) + 32), 0x520u);
    EXPECT_EQ(u32(rec(2) + 28), 0x51Cu);
    EXPECT_EQ(u32(rec(5) + 20), 0x214u);  // from the destination to the source
    EXPECT_EQ(u32(rec(2) + 20), 0x214u);
    EXPECT_EQ(u32(rec(2) + 24), flag != 0 ? 0x518u : 0x218u);
    EXPECT_EQ(u32(rec(5) + 24), 0x518u);
  }
  EXPECT_TRUE(assertions().empty());
  // No destination region: asserted, and the work goes on.
  call(kShare, 0xFFFFFFFF, 5, 0);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52C9A4}));
}

}  // namespace
}  // namespace plankrun::testing
