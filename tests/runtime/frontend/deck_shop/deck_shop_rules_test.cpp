// The deck shop's rules through their natives at their retail addresses:
// ownership, prices (a custom skater's nine free decks, bits past 19 not
// counted), buying with the price taken first, what the shop character can
// afford (signed), the colour rule, the deck stats with the truck stat, the
// owned count with its assertion, the short name, and the zeroed blocks.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/runtime/frontend/deck_shop/deck_shop_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

// Checks the shop's rule functions by running them at their addresses on memory that each test has
// prepared. A test writes career words, character records or player bytes, uses call() with plain
// integers, then compares the returned word, the changed memory and the log of calls the code
// made. The rules build on each other: buying and affording both depend on the price, and the
// price depends on the owned mask. The log and the memory carry over between calls within a test,
// so cases rewrite the state they need.
constexpr std::uint32_t kColoursMatch = 0x444510, kDeckPrice = 0x444810, kBuyDeck = 0x444880, kOwnsDeck = 0x4448C0,
                        kIsCurrent = 0x4448F0, kCanAfford = 0x444900, kAllocZeroed = 0x444940, kFree = 0x444970,
                        kDeckStat = 0x445810, kCountOwned = 0x4458B0, kShortName = 0x4468A0;

// A row's last value matches the number of arguments the tests pass, not counting the object. The
// value before it is 2 for routines run through method() with an object and 0 for those run
// through call(). For example StatDots_Construct has 2 and 4: an object and four arguments.
TEST(DeckShopRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x444510, "Equip_ColoursMatch", 0, 2},        {0x444550, "EquipSelect_NoOp", 0, 0},
      {0x444560, "EquipSelect_InitCallbacks", 0, 1}, {0x444580, "EquipSelect_ExitCallback", 0, 0},
      {0x444590, "EquipSelect_ScreenCall", 0, 2},    {0x4445B0, "EquipSelect_Run", 0, 2},
      {0x444810, "Equip_DeckPrice", 0, 2},           {0x444880, "Equip_BuyDeck", 0, 2},
      {0x4448C0, "Equip_OwnsDeck", 0, 2},            {0x4448F0, "Equip_IsCurrentCharacter", 0, 1},
      {0x444900, "Equip_CanAfford", 0, 2},           {0x444940, "Equip_AllocZeroed", 0, 1},
      {0x444970, "Equip_Free", 0, 1},                {0x444980, "EquipWindow_Construct", 2, 0},
      {0x444FF0, "EquipWindow_ScalarDelete", 2, 1},  {0x445010, "EquipWindow_Destroy", 2, 0},
      {0x4450A0, "EquipWindow_Draw", 2, 0},          {0x4450E0, "EquipWindow_Update", 2, 0},
      {0x445540, "EquipWindow_Slot4", 0, 0},         {0x445550, "EquipWindow_Step", 2, 1},
      {0x4455C0, "StatDots_Construct", 2, 4},        {0x4456A0, "StatDots_ScalarDelete", 2, 1},
      {0x4456C0, "StatDots_Destroy", 2, 0},          {0x445740, "StatDots_Draw", 2, 2},
      {0x445780, "StatDots_Update", 2, 0},           {0x445810, "Equip_DeckStat", 0, 3},
      {0x4458B0, "Equip_CountOwnedDecks", 0, 0},     {0x445920, "CashWindow_Construct", 2, 4},
      {0x445CF0, "CashWindow_ScalarDelete", 2, 1},   {0x445D10, "CashWindow_Destroy", 2, 0},
      {0x445D80, "CashWindow_Update", 2, 0},         {0x445E70, "CashWindow_SetVisible", 2, 1},
      {0x445EA0, "EquipView_Construct", 2, 4},       {0x4460A0, "EquipView_ScalarDelete", 2, 1},
      {0x4460C0, "EquipView_Destroy", 2, 0},         {0x446150, "EquipView_Update", 2, 0},
      {0x446180, "EquipView_Draw", 2, 2},            {0x446420, "EquipView_Move", 2, 1},
      {0x446440, "EquipView_SetPage", 2, 1},         {0x446470, "EquipView_ClearFlag", 2, 2},
      {0x446490, "NameWindow_Construct", 2, 4},      {0x446650, "NameWindow_ScalarDelete", 2, 1},
      {0x446670, "NameWindow_Destroy", 2, 0},        {0x4466D0, "NameWindow_Update", 2, 2},
      {0x4468A0, "Equip_CharacterShortName", 0, 2},  {0x4468E0, "RackBase_Init", 2, 0},
      {0x446900, "RackBase_Slot2", 2, 2},            {0x446910, "RackBase_Slot3", 2, 1},
      {0x446920, "RackBase_ScalarDelete", 2, 1},     {0x446940, "RackBase_Destroy", 2, 0},
      {0x446950, "RackBase_SetActive", 2, 1},        {0x446990, "RackBase_Step", 2, 0},
      {0x4469F0, "DeckRack_Construct", 2, 0},        {0x446C20, "DeckRack_ScalarDelete", 2, 1},
      {0x446C40, "DeckRack_Destroy", 2, 0},          {0x446D80, "DeckRack_BuildSets", 2, 0},
      {0x446FB0, "DeckRack_Update", 2, 0},           {0x447340, "DeckRack_Draw", 2, 2},
      {0x447440, "DeckRack_Move", 2, 1},             {0x4474B0, "DeckRack_Turn", 2, 1},
      {0x447730, "DeckRack_Scroll", 2, 1},           {0x447A90, "DeckRack_ClearFlag", 2, 2},
      {0x447AE0, "DeckItem_Construct", 2, 3},        {0x447B70, "DeckItem_FreeThunk", 2, 0},
      {0x447B80, "DeckItem_SetData", 2, 1},          {0x447BE0, "DeckItem_Free", 2, 0},
      {0x447C00, "DeckItem_SetWanted", 2, 2},        {0x447C20, "DeckItem_Update", 2, 0},
      {0x447CF0, "DeckItem_PriorityLessEqual", 2, 1}, {0x447D10, "DeckSpool_Construct", 2, 1},
      {0x447D30, "DeckSpool_Reset", 2, 0},           {0x447D70, "DeckSpool_ClearQueue", 2, 0},
      {0x447E00, "DeckSpool_Insert", 2, 1},          {0x447E80, "DeckSpool_Begin", 2, 0},
      {0x447F40, "DeckSpool_StartNext", 2, 0},       {0x448110, "DeckSpool_Poll", 2, 0},
      {0x4481C0, "DeckSpool_Verify", 2, 1},          {0x448230, "TruckRack_Construct", 2, 0},
      {0x448480, "TruckRack_ScalarDelete", 2, 1},    {0x4484A0, "TruckRack_Destroy", 2, 0},
      {0x448540, "TruckRack_Update", 2, 0},          {0x448740, "TruckRack_Draw", 2, 2},
      {0x448790, "TruckRack_Move", 2, 1},
  });
}

class DeckShopRules : public DeckShopArena {};

// The expected prices are 250 for each counted deck, with nine taken off first for a custom
// skater. Three owned gives 3 * 250 = 750; a custom skater with twelve pays (12 - 9) * 250 = 750.
// A deck already owned costs 0 whatever the count.
TEST_F(DeckShopRules, PricesFollowTheOwnedDecksOfTheSet) {
  struct Case {
    const char* what;
    bool custom;
    // A mask with bit n set when deck n is owned. 0xFFF00001 holds deck 0 and bits 20 to 31, so it
    // counts as one deck and gives 250.
    std::uint32_t owned;
    std::int32_t deck;
    std::int32_t price;
  };
  const Case cases[] = {
      {"an owned deck is free", false, 0b0111, 1, 0},
      {"three owned: 750", false, 0b0111, 5, 750},
      {"bits past 19 are not counted", false, 0xFFF00001, 3, 250},
      {"none owned: free", false, 0, 0, 0},
      {"custom skater owning nine: free", true, 0x1FF, 12, 0},
      {"custom skater owning ten: 250", true, 0x3FF, 12, 250},
      {"custom skater owning twelve: 750", true, 0xFFF, 15, 750},
      {"an owned deck of a custom skater", true, 0x3FF, 2, 0},
  };
  for (const Case& c : cases) {
    // Character records are 368 bytes apart, and the value 2 in this word makes character 4 a
    // custom skater. It is written for both kinds so that one case does not leave its setting to
    // the next.
    put_u32(0x53A514 + 368 * 4, c.custom ? 2 : 0);
    set_career(4, 0, c.owned);
    EXPECT_EQ(static_cast<std::int32_t>(call(kDeckPrice, 4, c.deck)), c.price) << c.what;
    EXPECT_EQ(call(kOwnsDeck, 4, c.deck), (c.owned >> c.deck) & 1) << c.what;
  }
}

TEST_F(DeckShopRules, BuyingSpendsThePriceTakenBeforeTheDeckIsOwned) {
  // Two owned decks make the price 500, leaving 1000 - 500. If the bit for deck 4 were set before
  // the price was worked out, the deck would count as owned, cost 0 and leave the balance at 1000.
  set_career(6, 1000, 0b11);
  call(kBuyDeck, 6, 4);
  EXPECT_EQ(a.i32(career(6) + 8), 500);
  EXPECT_EQ(u32(career(6) + 52), 0b10011u);
  // Buying is not checked against the cash: the balance may go negative.
  set_career(6, 100, 0b1);
  call(kBuyDeck, 6, 2);
  EXPECT_EQ(a.i32(career(6) + 8), -150);
}

TEST_F(DeckShopRules, OnlyTheShopCharacterCanAffordItsOwnDecksComparedSigned) {
  struct Case {
    const char* what;
    std::int32_t set;
    std::int32_t points;
    std::uint32_t answer;
  };
  // The shop character owns two decks, so deck 5 costs 500. The balance -1 tells signed from
  // unsigned: read as unsigned it would be 0xFFFFFFFF and pass.
  const Case cases[] = {
      {"cash equal to the price", 2, 500, 1},   {"one short", 2, 499, 0},
      {"a negative balance", 2, -1, 0},         {"another set, even when free", 7, 100000, 0},
  };
  open_shop(2, true, 2, 0);
  // Set 7 owns nothing, so its price is 0. The refusal therefore comes from the set not being the
  // shop character's, not from the cost.
  set_career(7, 0, 0);
  for (const Case& c : cases) {
    set_career(2, c.points, 0b11);
    EXPECT_EQ(call(kCanAfford, c.set, 5), c.answer) << c.what;
  }
  EXPECT_EQ(call(kIsCurrent, 2), 1u);
  EXPECT_EQ(call(kIsCurrent, 7), 0u);
}

TEST_F(DeckShopRules, ColoursMatchWhenEitherIsNoneOrTheyCross) {
  struct Case {
    std::int32_t a, b;
    std::uint32_t match;
  };
  // Two colours cross when the hex digits of one are those of the other swapped, as 0x23 and 0x32
  // are. The negative cases show that the whole signed value counts: -0x10 ends in the byte 0xF0,
  // which would cross with 0x0F if the higher bits were dropped.
  const Case cases[] = {{0x23, 0x32, 1}, {0x23, 0x23, 0}, {0, 0x45, 1}, {0x45, 0, 1}, {-0x10, 0x0F, 0}, {-0x0F, -0x0F, 0},
                        {0x1F, 0xF1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(call(kColoursMatch, c.a, c.b), c.match) << std::hex << c.a << " " << c.b;
  }
}

TEST_F(DeckShopRules, DeckStatsComeFromTheEntryAndStatThreeFromTheTruck) {
  // Selects the second player, so the truck stat must read the byte at + 1 and not the first
  // player's.
  put_u32(0x561C7C, 1);
  a.put<std::uint8_t>(0x56A2E0 + 1, 0xFF);  // the second player's truck byte, -1
  EXPECT_EQ(call(kDeckStat, 0, 3, 2), 20u);
  EXPECT_EQ(call(kDeckStat, 1, 3, 2), 21u);
  EXPECT_EQ(call(kDeckStat, 2, 3, 2), 22u);
  EXPECT_EQ(call(kDeckStat, 4, 3, 2), 24u);
  // The byte 0xFF has to be read as -1. Both truck results fit twice the signed byte plus one: 2 *
  // -1 + 1 = -1 here, and 2 * 2 + 1 = 5 below.
  EXPECT_EQ(static_cast<std::int32_t>(call(kDeckStat, 3, 9, 5)), -1);
  a.put<std::uint8_t>(0x56A2E1, 2);
  // The stats read above did look up entries; clearing the log leaves only what stat 3 asks for.
  forget_calls();
  EXPECT_EQ(call(kDeckStat, 3, 9, 5), 5u);
  EXPECT_TRUE(args_of(engine(0x4547F0)).empty()) << "stat 3 asks for no entry";
}

TEST_F(DeckShopRules, TheOwnedCountAssertsWhenTheShopCharacterOwnsNone) {
  open_shop(5, true, 5, 0);
  // Three of the low bits are set and the upper twelve are ignored, giving 3. With the upper bits
  // alone the count is 0, and the call still returns after reporting the assertion.
  set_career(5, 0, 0xFFF00000 | 0b1011);
  EXPECT_EQ(call(kCountOwned), 3u);
  EXPECT_TRUE(assertions().empty());
  set_career(5, 0, 0xFFF00000);
  EXPECT_EQ(call(kCountOwned), 0u);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52B73C}));
}

TEST_F(DeckShopRules, TheShortNameStopsAtASpaceButNotAtAZero) {
  struct Case {
    std::string name;
    std::string written;  // the ten bytes after the call, from a destination of '#'
  };
  // The lengths are given because the strings hold zero bytes, where a plain literal would be cut.
  // A space ends the copy and becomes a zero, while a zero in the name is copied and the copy goes
  // on: "Ab", 0, "cd" and then the space. Ten letters without a space fill the destination and get
  // no terminator.
  const Case cases[] = {
      {std::string("Ann Bee"), std::string("Ann\0######", 10)},
      {std::string("Longername"), std::string("Longername")},
      {std::string("Ab\0cd efgh", 10), std::string("Ab\0cd\0####", 10)},
  };
  const std::uint32_t destination = 0x20300000;
  for (const Case& c : cases) {
    // Twelve marker bytes, two more than the limit, so both an early stop and a write past the
    // tenth byte show.
    for (std::uint32_t i = 0; i < 12; ++i) a.put<std::uint8_t>(destination + i, '#');
    for (std::uint32_t i = 0; i < c.name.size(); ++i) a.put<std::uint8_t>(0x53A3D8 + 368 * 3 + i, c.name[i]);
    call(kShortName, 3, destination);
    EXPECT_EQ(a.bytes(destination, 10), c.written) << c.name;
    EXPECT_EQ(a.get<std::uint8_t>(destination + 10), '#') << "at most ten bytes";
  }
}

TEST_F(DeckShopRules, ZeroedBlocksAreClearedAndAMissingBlockIsNot) {
  // Ten bytes round up to three words, so twelve bytes are cleared. The fourth word keeps the
  // heap's fill pattern, which proves the clearing stops there.
  const std::uint32_t block = call(kAllocZeroed, 10);
  EXPECT_EQ(args_of("alloc").back(), (std::vector<std::uint32_t>{10, 0, 1, 0}));
  EXPECT_EQ(a.i32s(block, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(u32(block + 12), 0xCDCDCDCDu) << "(10 + 3) / 4 words";
  refuse_ = [](const SeenCall& call) { return call.name == "alloc"; };
  // A marker at address 0, since clearing 64 bytes through a refused block would start by
  // overwriting it.
  put_u32(0, 0x11111111);
  EXPECT_EQ(call(kAllocZeroed, 64), 0u);
  EXPECT_EQ(u32(0), 0x11111111u) << "nothing is written through a 0 block";
  call(kFree, block);
  EXPECT_EQ(args_of("mem_delete").back(), (std::vector<std::uint32_t>{block}));
}

}  // namespace
}  // namespace plankrun::testing
