// The skater world object, called by retail address: construction (cleared
// and preset words, run end time, pad, lighting, ground light), teardown, the
// board mask, the orientation reset and the name table.

#include <gtest/gtest.h>

#include "tests/runtime/worldkit/world_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

// Builds and tears down a skater in arena memory and drives its small routines and its name table
// by address. Construction enters the skater in a global list and count, and the count decides
// which pad it reads, so tests that construct repeatedly must mind or reset it. Teardown undoes
// the entry, stops live voices and frees the light blocks. The name table lives in the same
// record: a count at +0x3214, then 100 entries of 8 bytes from +0x3218, found by hash.
constexpr std::uint32_t kConstruct = 0x46C720;
constexpr std::uint32_t kDestruct = 0x46CCA0;
constexpr std::uint32_t kScalarDelete = 0x46CBE0;
constexpr std::uint32_t kDestroyPanel = 0x46CC00;
constexpr std::uint32_t kBoardOff = 0x46C5F0;
constexpr std::uint32_t kBoardOn = 0x46C630;
constexpr std::uint32_t kResetRows = 0x46C670;
constexpr std::uint32_t kHash = 0x46CDF0;
constexpr std::uint32_t kFind = 0x46CE20;
constexpr std::uint32_t kAdd = 0x46CE70;
constexpr std::uint32_t kRelease = 0x46CF20;
constexpr std::uint32_t kCount = 0x46CFE0;
constexpr std::uint32_t kReset = 0x46CE60;

constexpr std::uint32_t kSkater = 0x300000;
constexpr std::uint32_t kCamera = 0x320000;
constexpr std::uint32_t kDirectionBlock = 0x330000;
constexpr std::uint32_t kColourBlock = 0x330100;
constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kPlayerCount = 0x533F3C;
constexpr std::uint32_t kLevel = 0x56A898;
constexpr std::uint32_t kLevelTable = 0x53C240;
constexpr std::uint32_t kTimeLimit = 0x5685FC;
constexpr std::uint32_t kSkaterCount = 0x56A95C;
constexpr std::uint32_t kSkaterList = 0x56A960;
constexpr std::uint32_t kCustomPark = 0x5614C4;
constexpr std::uint32_t kCheatWord = 0x56A86C;
constexpr std::uint32_t kCheat4 = 0x56A890;

// A one-player game on level 2. The level's lighting record and the custom park's hold different
// numbers, so a test can tell which one was copied.
class SkaterObject : public WorldArena {
 protected:
  SkaterObject() {
    put_u32(kPlayerCount, 1);
    put_u32(kLevel, 2);
    // The level's lighting record: its 13 words 0x100 + i.
    for (std::uint32_t i = 0; i < 13; ++i) put_u32(0x53DB80 + 52 * 2 + 4 * i, 0x100 + i);
    for (std::uint32_t i = 0; i < 13; ++i) put_u32(0x53DB10 + 4 * i, 0x900 + i);
    std::vector<std::uint32_t> blocks{kDirectionBlock, kColourBlock};
    // Runs while a call is being made and sets the answer for that same allocation: the direction
    // block first, then the colour block. The list lives in the lambda and is not refilled, so
    // later allocations in a test keep getting the colour block.
    a.host.during = [this, blocks](const SeenCall& call) mutable {
      if (call.name == "alloc" && !blocks.empty()) {
        a.host.answers["alloc"] = blocks.front();
        blocks.erase(blocks.begin());
      }
    };
  }

  void construct() { EXPECT_EQ(call_this(kConstruct, kSkater), kSkater); }
  std::int32_t s32(std::uint32_t offset) const { return a.get<std::int32_t>(kSkater + offset); }
  int s16(std::uint32_t offset) const { return a.i16(kSkater + offset); }
};

TEST_F(SkaterObject, RowsCarryTheirRetailShape) {
  // As the calls below show, 2 marks routines that take the skater through call_this, 0 the plain
  // hash function, and the last value counts the arguments besides the object.
  expect_native_rows({{0x46C720, "Skater_Construct", 2, 0},
                      {0x46CCA0, "Skater_Destruct", 2, 0},
                      {0x46CBE0, "Skater_ScalarDelete", 2, 1},
                      {0x46CC00, "Skater_DestroyPanelMembers", 2, 0},
                      {0x46C5F0, "CBrolk__BoardOff", 2, 0},
                      {0x46C630, "CBrolk__BoardOn", 2, 0},
                      {0x46C670, "Skater_ResetOrientationRows", 2, 0},
                      {0x46CDF0, "Skater_NameHash", 0, 2},
                      {0x46CE20, "Skater_NameFind", 2, 2},
                      {0x46CE70, "Skater_NameAdd", 2, 2},
                      {0x46CF20, "Skater_NameRelease", 2, 2},
                      {0x46CFE0, "Skater_NameCount", 2, 2},
                      {0x46CE60, "Skater_NameReset", 2, 0}});
}

TEST_F(SkaterObject, ConstructionClearsPresetsAndListsTheSkater) {
  // Filled with a nonzero pattern first, so that the zeros found later can only come from the
  // construction.
  for (std::uint32_t offset : {0x2DA8u, 0x2E20u, 0x2EBCu, 0x3120u, 0x3164u, 0x2C68u, 0x3214u, 0x2F2Cu, 0x30B8u}) {
    put_u32(kSkater + offset, 0x11111111);
  }
  a.put<std::uint16_t>(kSkater + 0x3172, 0x2222);
  put_u32(kSkater + 0x2CD0, 0);
  put_u32(kCamera + 0x504, 0);
  put_u32(0x55FA38, kCamera);
  construct();

  for (std::uint32_t offset : {0x2DA8u, 0x2E20u, 0x2EBCu, 0x3120u, 0x3164u, 0x2C68u, 0x3214u, 0x2F2Cu, 0x30B8u}) {
    EXPECT_EQ(u32(kSkater + offset), 0u) << std::hex << offset;
  }
  EXPECT_EQ(u16(kSkater + 0x3172), 0u);
  EXPECT_EQ(u32(kSkater), kSkaterClassTable);
  // 0xFFFFFFFF means no voice in +0x3090 and +0x3094, which the teardown relies on to leave unused
  // voices alone.
  for (std::uint32_t offset : {0x308Cu, 0x3090u, 0x3094u, 0x3098u, 0x2EC8u}) {
    EXPECT_EQ(u32(kSkater + offset), 0xFFFFFFFFu) << std::hex << offset;
  }
  EXPECT_EQ(s16(0x29F4), 100);
  EXPECT_EQ(u32(kSkater + 0x108), 0x10000u);
  EXPECT_EQ(u32(kSkater + 0x2DC8), 0x2E9B6u);
  EXPECT_EQ(u32(kSkater + 0xD8) & 1, 1u);
  EXPECT_EQ(u8(kSkater + 5) & 2, 2u);
  EXPECT_EQ(a.i16s(kSkater + 0x28, 3), (std::vector<int>{4096, 4096, 4096}));
  EXPECT_EQ(a.i16s(kSkater + 0x3128, 3), (std::vector<int>{0, -4096, 0}));
  EXPECT_EQ((std::vector<std::uint32_t>{u8(kSkater + 0x7C), u8(kSkater + 0x7D), u8(kSkater + 0x7E)}),
            (std::vector<std::uint32_t>{5, 1, 5}));
  EXPECT_EQ(u32(kSkaterList), kSkater);
  EXPECT_EQ(u32(kSkaterCount), 1u);
  EXPECT_EQ(u32(kSkater + 0x2CCC), 0x56AFF8u);
  EXPECT_EQ(u32(kCamera + 0x504), 1u);
  // The level's lighting record is copied and put in use.
  EXPECT_EQ(u32(kSkater + 0x31E0), 0x53DB80u + 104);
  EXPECT_EQ(u32(kSkater + 0x31AC), 0x100u);
  // The last of the 13 words, at +0x31AC + 48, shows that the whole record was copied.
  EXPECT_EQ(u32(kSkater + 0x31DC), 0x10Cu);
  // The object's lighting pointer leads to the skater's own copy, which can be scaled without
  // touching the level's record.
  EXPECT_EQ(u32(kSkater + 0x40), kSkater + 0x31AC);
  // The panel and the dust record are built in place, in that order.
  const auto panel = args_of(engine_call(0x48D990));
  ASSERT_EQ(panel.size(), 1u);
  EXPECT_EQ(panel[0], (std::vector<std::uint32_t>{kSkater + 0x168, kSkater}));
  EXPECT_EQ(args_of(engine_call(0x431190)), (std::vector<std::vector<std::uint32_t>>{{kSkater + 0x2C14}}));
  EXPECT_TRUE(assertions().empty());
}

// Mode 1 takes 3630 (60 x 60 + 30) on a competition level and 7230 (120 x 60 + 30) elsewhere. Mode
// 0 gets 7230 even with the competition byte set, and mode 7 gets 630. Modes 5 and 9 use the time
// limit word unchanged.
TEST_F(SkaterObject, RunEndTimeFollowsGameModeAndLevel) {
  struct Case {
    std::uint32_t mode, competition, limit;
    std::int32_t end;
  };
  for (const Case& c : {Case{1, 1, 99, 3630}, Case{1, 0, 99, 7230}, Case{7, 1, 99, 630}, Case{8, 0, 0, 0},
                        Case{5, 0, 1234, 1234}, Case{9, 1, 77, 77}, Case{0, 1, 99, 7230}}) {
    put_u32(kGameMode, c.mode);
    // The competition byte starts the level's 428-byte record; the 2 is the level the fixture
    // chose.
    a.put<std::uint8_t>(kLevelTable + 428 * 2, static_cast<std::uint8_t>(c.competition));
    put_u32(kTimeLimit, c.limit);
    // Each construction adds a skater to the count. Without the reset the third case would already
    // count as a third skater and be reported.
    put_u32(kSkaterCount, 0);
    construct();
    EXPECT_EQ(s32(0x2CC8), c.end) << "mode " << c.mode << " competition " << c.competition;
  }
}

// The pad follows from the number of skaters already listed; the second pad's record lies 0x16C
// after the first. A third skater is reported but still counted, so the count reaches 3.
TEST_F(SkaterObject, SecondSkaterReadsSecondPadAndAThirdIsReported) {
  construct();
  EXPECT_EQ(u32(kSkater + 0x2CCC), 0x56AFF8u);
  construct();
  EXPECT_EQ(u32(kSkater + 0x2CCC), 0x56B164u);
  EXPECT_TRUE(assertions().empty());
  construct();
  EXPECT_EQ(u32(kSkaterCount), 3u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5347D8}));
}

TEST_F(SkaterObject, CustomParkLightingAndCheatScale) {
  a.put<std::uint8_t>(kCustomPark, 1);
  put_u32(kCheat4, 1);
  construct();
  EXPECT_EQ(u32(kSkater + 0x31E0), 0x53DB10u);
  EXPECT_EQ(u32(kSkater + 0x31AC), 0x900u);
  // The cheat lowers the scale from 4096 to 0xB54 = 2900, about 0.71 of full size, on all three
  // axes.
  EXPECT_EQ(a.i16s(kSkater + 0x28, 3), (std::vector<int>{0xB54, 0xB54, 0xB54}));
}

TEST_F(SkaterObject, GroundLightBlocksOnlyInOnePlayerGamesWithoutTheCheatWord) {
  struct Case {
    std::uint32_t players, cheat;
    bool light;
  };
  // The case with light must come first: the fixture hands out the direction block once, and a
  // later construction would get the colour block for both.
  for (const Case& c : {Case{1, 0, true}, Case{2, 0, false}, Case{1, 1, false}}) {
    put_u32(kPlayerCount, c.players);
    put_u32(kCheatWord, c.cheat);
    // Words left by the previous case would look like a result of this one, so they are cleared
    // before each construction.
    for (std::uint32_t offset : {0xDCu, 0xE0u, 0xE4u}) put_u32(kSkater + offset, 0);
    a.put<std::uint16_t>(kSkater + 0x6A, 0);
    forget_calls();
    construct();
    EXPECT_EQ(u8(kSkater + 0xDC), c.light ? 1u : 0u);
    EXPECT_EQ(args_of("alloc").size(), c.light ? 2u : 0u);
    if (c.light) {
      // The first allocation is for the direction and the second for the colour, which matches the
      // order in which the fixture gives out its blocks.
      EXPECT_EQ(args_of("alloc"), (std::vector<std::vector<std::uint32_t>>{{32, 0, 1, 0}, {16, 0, 1, 0}}));
      EXPECT_EQ(u32(kSkater + 0xE0), kDirectionBlock);
      EXPECT_EQ(u32(kSkater + 0xE4), kColourBlock);
      EXPECT_EQ(a.i16s(kDirectionBlock, 3), (std::vector<int>{0, -4096, 0}));
      // Only the three colour bytes are compared; the fourth byte is left open.
      EXPECT_EQ(u32(kColourBlock) & 0xFFFFFF, 0x808080u);
    } else {
      EXPECT_EQ(u32(kSkater + 0xE0), 0u);
      EXPECT_NE(u16(kSkater + 0x6A) & 0x08, 0u) << "the sprite is wanted instead";
    }
  }
}

TEST_F(SkaterObject, DestructionStopsOnlyLiveVoicesAndTearsDownInOrder) {
  construct();
  // One voice without a sound and one live voice with handle 7: the single stop call must be for
  // 7, and its word goes back to 0xFFFFFFFF so that a second teardown finds nothing to stop.
  put_u32(kSkater + 0x3090, 0xFFFFFFFF);
  put_u32(kSkater + 0x3094, 7);
  forget_calls();
  EXPECT_EQ(call_this(kScalarDelete, kSkater, 1u), kSkater);
  EXPECT_EQ(args_of(engine_call(0x4AD9F0)), (std::vector<std::vector<std::uint32_t>>{{7}}));
  EXPECT_EQ(u32(kSkater + 0x3094), 0xFFFFFFFFu);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<std::vector<std::uint32_t>>{{kDirectionBlock}, {kColourBlock}}));
  EXPECT_EQ(u32(kSkaterCount), 0u);
  EXPECT_EQ(u32(kSkaterList), 0u);
  std::vector<std::vector<std::uint32_t>> teardown;
  // Three different routines are gathered in one list, since separate lists for each name would
  // lose the order between them. The panel's members go from the highest offset down to +0x164.
  for (const SeenCall& call : a.host.seen) {
    if (call.name == engine_call(0x4B9770) || call.name == engine_call(0x4BA060) ||
        call.name == engine_call(0x44A060)) {
      teardown.push_back(call.args);
    }
  }
  const std::uint32_t panel = kSkater + 0x168;
  EXPECT_EQ(teardown, (std::vector<std::vector<std::uint32_t>>{
                          {panel + 0x68C}, {panel + 0x66C}, {panel + 0x548}, {panel + 0x3FC}, {panel + 0x2B0},
                          {panel + 0x164}}));
  EXPECT_EQ(args_of(engine_call(0x47FD60)), (std::vector<std::vector<std::uint32_t>>{{kSkater}}));

  // Without the delete bit the storage stays, and no voice is stopped twice.
  forget_calls();
  // The first teardown brought the count to 0, so it is put back to 1 before another skater is
  // taken off.
  put_u32(kSkaterCount, 1);
  call_this(kDestruct, kSkater);
  EXPECT_TRUE(args_of(engine_call(0x4AD9F0)).empty());
  EXPECT_TRUE(args_of(engine_call(0x47FD60)).empty());
  forget_calls();
  // The panel's teardown works from the panel's own address and needs no skater around it.
  call_this(kDestroyPanel, 0x350000);
  EXPECT_EQ(args_of(engine_call(0x44A060)).back(), (std::vector<std::uint32_t>{0x350000 + 0x164}));
}

TEST_F(SkaterObject, BoardOnRestoresOnlyTheBoardBits) {
  put_u32(kSkater + 0x2CD0, 3);
  // The three words are bit numbers. 3, 33 modulo 32 = 1 and 31 give the mask 0x8000000A, which
  // joins the 0x100 already there.
  put_u32(kSkater + 0x2CD4, 33);  // taken modulo 32
  put_u32(kSkater + 0x2CD8, 31);
  put_u32(kSkater + 0x148, 0x100);
  call_this(kBoardOff, kSkater);
  EXPECT_EQ(u32(kSkater + 0x148), 0x8000010Au);
  // A bit set while the board is off must survive. Had the routine put back a saved word, 0x10
  // would be lost; clearing just the three board bits leaves 0x110.
  put_u32(kSkater + 0x148, u32(kSkater + 0x148) | 0x10);
  call_this(kBoardOn, kSkater);
  EXPECT_EQ(u32(kSkater + 0x148), 0x110u);
}

TEST_F(SkaterObject, OrientationRowsResetToTheUpsideDownIdentity) {
  a.put_i16s(kSkater + 0x2E58, {1, 2, 3, 4, 5, 6, 7, 8, 9});
  // The nine 16-bit words end at +0x2E6A, so this word lies behind them and must keep its value.
  // It is still within the 32 bytes copied to +0x2E38.
  put_u32(kSkater + 0x2E6C, 0x1234);
  put_u32(kSkater + 0x3130, 9);
  call_this(kResetRows, kSkater);
  EXPECT_EQ(a.i16s(kSkater + 0x2E58, 9), (std::vector<int>{-4096, 0, 0, 0, -4096, 0, 0, 0, -4096}));
  EXPECT_EQ(u32(kSkater + 0x2E6C), 0x1234u);
  EXPECT_EQ(a.bytes(kSkater + 0x2E38, 32), a.bytes(kSkater + 0x2E58, 32));
  EXPECT_EQ(args_of(engine_call(0x49C7D0)), (std::vector<std::vector<std::uint32_t>>{{kSkater}}));
  EXPECT_EQ(u32(kSkater + 0x3130), 0u);
  EXPECT_EQ(a.i32s(kSkater + 0x3134, 3), (std::vector<int>{0, -4096, 0}));
  EXPECT_EQ(a.i16s(kSkater + 0x80, 3), (std::vector<int>{0, -4096, 0}));
}

// Adding returns the name's use count, finding returns its entry or -1, and counting returns the
// uses. Seeds count by their low bit, so a name must be looked up with a seed of the same parity
// as it was added with.
class SkaterNames : public WorldArena {
 protected:
  SkaterNames() {
    a.put_text(kAlpha, "alpha");
    a.put_text(kBeta, "beta");
  }
  std::uint32_t add(std::uint32_t text, std::uint32_t seed = 0) { return call_this(kAdd, kSkater, text, seed); }
  std::int32_t find(std::uint32_t text, std::uint32_t seed = 0) {
    return static_cast<std::int32_t>(call_this(kFind, kSkater, text, seed));
  }
  std::uint32_t count(std::uint32_t text) { return call_this(kCount, kSkater, text, 0u); }
  static constexpr std::uint32_t kAlpha = 0x310000;
  static constexpr std::uint32_t kBeta = 0x310010;
};

TEST_F(SkaterNames, HashRotatesAndTakesOnlyTheSeedsLowBit) {
  a.put_text(0x310020, "");
  a.put_text(0x310030, "ab");
  // h = ((seed & 1) rotl 1) ^ 'a', then rotl 1 ^ 'b'.
  const std::uint32_t from0 = ((0u << 1 ^ 'a') << 1) ^ 'b';
  // For "ab" the seed bit ends up two places higher: seed 0 gives 160 and seed 1 gives 164. An
  // empty text returns the seed bit itself, so seed 3 gives 1 and seed 2 gives 0.
  const std::uint32_t from1 = ((1u << 1 ^ 'a') << 1) ^ 'b';
  struct Case {
    std::uint32_t text, seed, hash;
  };
  for (const Case& c : {Case{0x310030, 0, from0}, Case{0x310030, 2, from0}, Case{0x310030, 1, from1},
                        Case{0x310030, 3, from1}, Case{0x310020, 3, 1}, Case{0x310020, 2, 0}}) {
    EXPECT_EQ(call(kHash, c.text, c.seed), c.hash) << c.seed;
  }
  a.put_text(0x310040, "\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80"
                       "\x80\x80\x80\x80\x80\x80\x80\x80\x80\x80");
  std::uint32_t wrapped = 0;
  // 33 bytes are enough for bit 7 to pass the top and come back at the bottom, which tells a
  // rotation from a shift. The value 0x80 also shows that characters are taken as unsigned.
  for (int i = 0; i < 33; ++i) wrapped = (wrapped << 1 | wrapped >> 31) ^ 0x80;
  EXPECT_EQ(call(kHash, 0x310040u, 0u), wrapped);
}

TEST_F(SkaterNames, AddCountReleaseAndReset) {
  EXPECT_EQ(find(kAlpha), -1);
  EXPECT_EQ(add(kAlpha), 1u);
  EXPECT_EQ(add(kAlpha, 2), 2u);  // seed 2 hashes as seed 0
  EXPECT_EQ(add(kBeta), 1u);
  EXPECT_EQ(count(kAlpha), 2u);
  EXPECT_EQ(find(kBeta), 1);
  EXPECT_EQ(a.get<std::int32_t>(kSkater + 0x3214), 2);

  call_this(kRelease, kSkater, kBeta, 0u);
  // A released name keeps its entry with a count of 0. That is why the next release still finds
  // it, reports it and takes the 16-bit count below 0 to 0xFFFF.
  EXPECT_EQ(count(kBeta), 0u);
  EXPECT_TRUE(assertions().empty());
  call_this(kRelease, kSkater, kBeta, 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x534820}));
  EXPECT_EQ(count(kBeta), 0xFFFFu);
  a.put_text(0x310050, "gamma");
  call_this(kRelease, kSkater, 0x310050u, 0u);
  // A name that was never added gets a different report from one released too often.
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x534820, 0x53483C}));

  call_this(kReset, kSkater);
  // The reset sets the number of entries to 0, and that alone hides the old names from the search.
  EXPECT_EQ(find(kAlpha), -1);
  EXPECT_EQ(count(kAlpha), 0u);
  EXPECT_NE(u32(kSkater + 0x3218), 0u) << "the entries keep their contents";
}

TEST_F(SkaterNames, TheHundredAndFirstNameReusesEntryZero) {
  for (std::uint32_t i = 0; i < 100; ++i) {
    // A single character hashes to its own code with seed 0, so the codes 1 to 100 fill the 100
    // entries without a clash.
    a.put_text(0x311000 + 16 * i, std::string(1, static_cast<char>(i + 1)));  // hash i + 1: all distinct
    EXPECT_EQ(add(0x311000 + 16 * i), 1u);
  }
  EXPECT_EQ(a.get<std::int32_t>(kSkater + 0x3214), 100);
  EXPECT_TRUE(assertions().empty());
  // With the table full, the new name is reported and takes entry 0 with a fresh count of 1. The
  // number of entries stays 100, and the name that was in entry 0 can no longer be found.
  EXPECT_EQ(add(kAlpha), 1u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x534808}));
  EXPECT_EQ(a.get<std::int32_t>(kSkater + 0x3214), 100);
  EXPECT_EQ(find(kAlpha), 0);
  EXPECT_EQ(find(0x311000), -1);
  // +0x3538 is +0x3218 + 8 x 100, the first word behind the last entry.
  EXPECT_EQ(u32(kSkater + 0x3538), 0u) << "nothing is written past the record";
}

TEST_F(SkaterNames, ACorruptCountNeverReachesOutsideTheTable) {
  // A negative count takes entry 0 instead of writing in front of the table.
  put_u32(kSkater + 0x3214, static_cast<std::uint32_t>(-5));
  // Entry -5 would start 40 bytes in front of the table; the marker there shows that nothing was
  // written to it.
  put_u32(kSkater + 0x3218 - 40, 0x77777777);
  EXPECT_EQ(add(kAlpha), 1u);
  EXPECT_EQ(find(kAlpha), 0);
  // Taking entry 0 also repairs the count, which goes from -5 to 1.
  EXPECT_EQ(a.get<std::int32_t>(kSkater + 0x3214), 1);
  EXPECT_EQ(u32(kSkater + 0x3218 - 40), 0x77777777u);
  // A count above 100 searches only the 100 entries of the record.
  put_u32(kSkater + 0x3214, 150);
  const std::uint32_t beta_hash = call(kHash, kBeta, 0u);
  // Entry 120 lies behind the table but below the false count of 150, so a search that trusted the
  // count would find beta there.
  put_u32(kSkater + 0x3218 + 8 * 120, beta_hash);
  EXPECT_EQ(find(kBeta), -1);
}

}  // namespace
}  // namespace plankrun::testing
