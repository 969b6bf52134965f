// The deck shop's racks through their natives at their retail addresses: the
// slide base in and out with its re-activation, the deck sets, turning and
// scrolling with their eased steps and wraps, the remembered deck of a set,
// the purchase markers, the direction sounds, the load order of the deck
// graphic spooler with its kept boards and its read in flight, the board or
// placeholder on a face, and the truck rack's swing, spins and moves.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/runtime/frontend/deck_shop/deck_shop_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// The natives are called at their fixed addresses, grouped by class. The slide base comes first,
// and its three natives also work on a bare rack with no decks, which is how the slide test runs
// it.
constexpr std::uint32_t kRackInit = 0x4468E0, kSetActive = 0x446950, kRackStep = 0x446990;
constexpr std::uint32_t kDeckConstruct = 0x4469F0, kDeckDelete = 0x446C20, kDeckUpdate = 0x446FB0, kDeckDraw = 0x447340,
                        kDeckMove = 0x447440, kClearFlag = 0x447A90;
constexpr std::uint32_t kItemConstruct = 0x447AE0, kItemSetData = 0x447B80, kItemSetWanted = 0x447C00,
                        kItemUpdate = 0x447C20;
constexpr std::uint32_t kSpoolConstruct = 0x447D10, kSpoolInsert = 0x447E00, kSpoolBegin = 0x447E80,
                        kSpoolPoll = 0x448110;
constexpr std::uint32_t kTruckConstruct = 0x448230, kTruckUpdate = 0x448540, kTruckDraw = 0x448740,
                        kTruckMove = 0x448790;

// The rack lies at a fixed address outside the arena's bump heap, so no allocation can overlap it
// and a test can tell the rack's own block from everything it allocates.
constexpr std::uint32_t kRack = 0x20400000;
// While this word is nonzero the spooler's current read counts as unfinished. A test sets it to
// hold a read in flight and clears it to let the next update complete the read.
constexpr std::uint32_t kPendingRead = 0x5615D0;

// Reads the rack by raw offset. The sets start at 444 and take 92 bytes each: the character at 0,
// the deck count at 4, and from 12 twenty item pointers. Fourteen sets fill the space up to 1732,
// where the number of sets is kept, so fourteen is the most a rack can hold.
class DeckRacks : public DeckShopArena {
 protected:
  // The slide state: 0 sliding in, 1 in place, 2 sliding out, 3 hidden.
  std::int32_t state() const { return a.i32(kRack + 8); }
  std::int32_t position() const { return a.i32(kRack + 12); }
  std::int32_t field(std::uint32_t offset) const { return a.i32(kRack + offset); }
  // A deck rack on a zeroed block, for the shop character, its highlighted owner and deck.
  void build_deck_rack(std::uint32_t character, std::uint32_t owner, std::int32_t deck, bool buying = true) {
    // The shop's words must be laid before the constructor runs, because it takes the sets, the
    // current set and the starting deck from them.
    open_shop(character, buying, owner, deck);
    // The rack does not come from the zero-filling heap here, so its 1760 bytes are cleared by
    // hand. Otherwise a second build in the same test would see the fields of the first.
    for (std::uint32_t i = 0; i < 1760; i += 4) put_u32(kRack + i, 0);
    method(kDeckConstruct, kRack);
  }
  std::uint32_t set_character(std::uint32_t set) const { return u32(kRack + 444 + 92 * set); }
  std::uint32_t item(std::uint32_t set, std::uint32_t deck) const {
    // The result is a guest pointer to the item, and it is 0 where the heap refused the item's
    // block.
    return u32(kRack + 444 + 92 * set + 12 + 4 * deck);
  }
  void updates(int n) {
    for (int i = 0; i < n; ++i) method(kDeckUpdate, kRack);
  }
  // The board names opened for reading, in order (the placeholder is not a board).
  std::vector<std::string> reads() const {
    std::vector<std::string> names;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == engine(0x449030) && call.text != "placeholder") names.push_back(call.text);
    }
    return names;
  }
};

TEST_F(DeckRacks, TheSlideTakesElevenStepsEachWayAndReactivationSlidesStraightBackIn) {
  method(kRackInit, kRack);
  EXPECT_EQ(u32(kRack), 0x5189B4u);
  EXPECT_EQ(state(), 3);
  EXPECT_EQ(position(), 600);
  method(kRackStep, kRack);
  EXPECT_EQ(position(), 600) << "a hidden rack does not move";

  method(kSetActive, kRack, 1);
  // Each step moves 55, so ten steps bring 600 down to 50. The eleventh would pass 0 and lands on
  // it instead, and only then does the state become 1.
  for (int i = 1; i <= 10; ++i) method(kRackStep, kRack);
  EXPECT_EQ(position(), 50);
  EXPECT_EQ(state(), 0);
  method(kRackStep, kRack);
  EXPECT_EQ(position(), 0);
  EXPECT_EQ(state(), 1);

  method(kSetActive, kRack, 0);
  EXPECT_EQ(state(), 2);
  // The rack enters from 600 and leaves towards -600, so it crosses the screen in one direction.
  // Once out, its position goes back to 600, ready for the next entry.
  EXPECT_EQ(field(16), -600);
  for (int i = 0; i < 5; ++i) method(kRackStep, kRack);
  method(kSetActive, kRack, 1);
  EXPECT_EQ(state(), 2) << "re-activated while sliding out: the slide-out finishes first";
  // Five steps were made before the re-activation, and these six complete the eleven. The rack
  // then starts again from 600 in state 0 without stopping in state 3.
  for (int i = 0; i < 6; ++i) method(kRackStep, kRack);
  EXPECT_EQ(state(), 0);
  EXPECT_EQ(position(), 600);

  // Deactivated while sliding in: the move becomes a slide-out the same way.
  method(kRackStep, kRack);
  method(kSetActive, kRack, 0);
  EXPECT_EQ(state(), 2);
  // One step in left the rack at 545, so it has 1145 to go to reach -600. At 55 a step that takes
  // 21 steps, not the usual eleven.
  for (int i = 0; i < 21; ++i) method(kRackStep, kRack);
  EXPECT_EQ(state(), 3);
  EXPECT_EQ(position(), 600);
}

TEST_F(DeckRacks, DeckSetsGroupTheCharactersSharingTheBoardLetters) {
  // The current set is the index of the owner's set within the list, or 0 when the owner has none.
  // The single flag is 1 only when the rack holds one set.
  struct Case {
    const char* what;
    std::vector<std::uint32_t> sharing;  // characters given the shop character's letters
    bool custom;
    std::uint32_t owner;
    std::vector<std::uint32_t> sets;  // the sets' characters, in order
    std::int32_t current;
    std::uint8_t single;
  };
  std::vector<std::uint32_t> fifteen;
  // Sixteen characters, 0 to 15, share the letters here, two more than the rack has sets for. The
  // shop character 5 is among them.
  for (std::uint32_t c = 0; c < 16; ++c) fifteen.push_back(c);
  std::vector<std::uint32_t> first14(fifteen.begin(), fifteen.begin() + 14);
  std::vector<std::uint32_t> custom_sets{17};
  // The custom skater's own set takes slot 0, so characters 0 to 12 move up by one, and owner 4 is
  // found at set 5.
  for (std::uint32_t c = 0; c < 13; ++c) custom_sets.push_back(c);
  const Case cases[] = {
      {"three share", {3, 9}, false, 9, {3, 5, 9}, 2, 0},
      {"alone: one set", {}, false, 5, {5}, 0, 1},
      {"an owner in no set keeps set 0", {12}, false, 7, {5, 12}, 0, 0},
      {"more than fourteen: the first fourteen", fifteen, false, 5, first14, 5, 0},
      {"a custom skater: its own twenty, then characters 0..12", {}, true, 4, custom_sets, 5, 0},
  };
  for (const Case& c : cases) {
    // Every character gets letters that do not match the shop character's, so that no group from
    // the case before survives. The custom skater's case also shows that its thirteen other sets
    // do not depend on matching letters.
    for (std::uint32_t k = 0; k < 20; ++k) set_letters(k, "zz");
    const std::uint32_t character = c.custom ? 17 : 5;
    if (c.custom) make_custom(17);
    set_letters(character, "ab");
    for (const std::uint32_t k : c.sharing) set_letters(k, "ab");
    build_deck_rack(character, c.owner, 0);
    ASSERT_EQ(field(1732), static_cast<std::int32_t>(c.sets.size())) << c.what;
    for (std::uint32_t j = 0; j < c.sets.size(); ++j) EXPECT_EQ(set_character(j), c.sets[j]) << c.what << " set " << j;
    EXPECT_EQ(field(1740), c.current) << c.what;
    // Sets lie 2000 apart on the scroll, so the starting target is the current set's index times
    // 2000; set 5 starts at 10000.
    EXPECT_EQ(field(1744), c.current * 2000) << c.what;
    EXPECT_EQ(a.get<std::uint8_t>(kRack + 4), c.single) << c.what;
    EXPECT_EQ(field(444 + 4), c.custom ? 20 : 8) << c.what;
    EXPECT_EQ(args_of("printf_log").back(), (Words{0x52B7F4})) << c.what;
    // Takes back the word written by make_custom, so that character 17 counts as an ordinary
    // skater again.
    put_u32(0x53A514 + 368 * 17, 0);
  }
}

TEST_F(DeckRacks, TurningEasesFaceByFaceAndWrapsTheShortWay) {
  set_letters(5, "ab");
  build_deck_rack(5, 5, 0);
  updates(1);  // the refresh
  method(kDeckMove, kRack, 0);
  EXPECT_EQ(sounds(), (Words{151}));
  EXPECT_EQ(field(48), 819);
  // Twelve steps of 64 make 768. A thirteenth would give 832, past the target of 819, so the angle
  // takes the target exactly.
  updates(12);
  EXPECT_EQ(field(52), 768) << "64 a frame inside 1024, then the snap";
  updates(1);
  EXPECT_EQ(field(52), 819);
  EXPECT_EQ(field(44), 1) << "the front face followed the angle";
  EXPECT_EQ(u32(0x561CC8), 1u);

  // Back past face 0: the target goes below 0 and both angles wrap by a turn.
  method(kDeckMove, kRack, 2);
  method(kDeckMove, kRack, 2);
  // Two turns back from face 1 pass face 0 and reach face 4, so the target is 3276 - 4096 = -820.
  // Keeping it negative makes the angle ease down through 0 instead of climbing over three faces.
  // Once there, both angles gain 4096 and read 3276 again.
  EXPECT_EQ(field(48), 4 * 819 - 4096) << "face 4's angle less a turn";
  updates(40);
  EXPECT_EQ(field(52), 4 * 819);
  EXPECT_EQ(field(48), 4 * 819);
  EXPECT_EQ(field(44), 4);
  EXPECT_EQ(u32(0x561CC8), 7u) << "deck 1 less two wraps to the set's last";
  EXPECT_EQ(sounds(), (Words{151, 151, 151}));
}

TEST_F(DeckRacks, ScrollingChangesSetsAndEachSetRemembersItsDeck) {
  set_letters(5, "ab");
  set_letters(9, "ab");
  // Deck 5 is highlighted at the start so that coming back to this set can be told from the deck 0
  // of a set not yet visited.
  build_deck_rack(5, 5, 5);
  updates(1);
  EXPECT_EQ(field(1756), 5);
  method(kDeckMove, kRack, 3);
  EXPECT_EQ(sounds(), (Words{144}));
  updates(20);
  EXPECT_EQ(field(1748), 2000);
  EXPECT_EQ(field(1740), 1);
  EXPECT_EQ(u32(0x561CC4), 9u);
  EXPECT_EQ(u32(0x561CC8), 0u) << "a set never visited highlights deck 0";
  method(kDeckMove, kRack, 1);
  updates(20);
  EXPECT_EQ(field(1740), 0);
  EXPECT_EQ(u32(0x561CC8), 5u) << "deck 5 again";

  // Code 1 on the first set targets the last, through the ring.
  method(kDeckMove, kRack, 1);
  // The target set is already the last one while the scroll heads for -2000, one set back. On
  // arrival two sets of 2000 are added, and -2000 becomes 2000.
  EXPECT_EQ(field(1736), 1);
  updates(20);
  EXPECT_EQ(field(1740), 1);
  EXPECT_EQ(field(1748), 2000) << "the scroll wrapped by two sets";

  // A pending turn snaps to the front face when the set changes.
  method(kDeckMove, kRack, 0);
  // A turn of one face needs thirteen updates, so after three the angle is still on its way when
  // the set changes.
  updates(3);
  method(kDeckMove, kRack, 3);
  EXPECT_EQ(field(52), field(48));
  EXPECT_EQ(field(48), 819 * field(44));
}

TEST_F(DeckRacks, OneSetMakesVerticalMovesSilent) {
  set_letters(5, "ab");
  build_deck_rack(5, 5, 0);
  updates(1);
  const std::int32_t target = field(1744);
  method(kDeckMove, kRack, 1);
  method(kDeckMove, kRack, 3);
  // Code 7 is no direction at all, and it too must leave the scroll target alone and play nothing.
  method(kDeckMove, kRack, 7);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(field(1744), target);
}

TEST_F(DeckRacks, TheMarkerShowsWhatCanBeBoughtOnceTheRackIsSettled) {
  struct Case {
    const char* what;
    bool buying;
    std::uint32_t owner;  // the highlighted set's character
    std::uint32_t owned;  // its owned decks
    std::int32_t points;  // the shop character's
    int marker;           // -1: none
  };
  // Deck 1 is highlighted in every case, so bit 1 of the owned word decides: 0b01 lacks the deck
  // and 0b11 has it. The deck costs 250, which makes 250 and 249 the two sides of the limit.
  // Marker 1 means it can be bought, 2 that cash is short, and 0 that it is not for sale here,
  // whatever the cash.
  const Case cases[] = {
      {"buying, own deck, cash enough", true, 5, 0b01, 250, 1},
      {"buying, own deck, too little cash", true, 5, 0b01, 249, 2},
      {"buying, own deck owned", true, 5, 0b11, 0, -1},
      {"buying, another character's deck", true, 9, 0b01, 100000, 0},
      {"not buying, unowned", false, 5, 0b01, 100000, 0},
      {"not buying, owned", false, 9, 0b10, 0, -1},
  };
  set_letters(5, "ab");
  set_letters(9, "ab");
  for (const Case& c : cases) {
    // Points go to character 5, who pays, while the owned word goes to the character whose set is
    // highlighted. The two differ when character 9's deck is looked at.
    set_career(5, c.points, c.owner == 5 ? c.owned : 0b1);
    set_career(9, 0, c.owner == 9 ? c.owned : 0);
    build_deck_rack(5, c.owner, 1, c.buying);
    method(kSetActive, kRack, 1);
    // Eleven updates are just what the slide needs to reach its place; the marker is not drawn
    // before that.
    updates(11);
    forget_calls();
    method(kDeckDraw, kRack, 7, 9);
    std::vector<Words> expected;
    if (c.marker >= 0) expected.push_back({u32(kRack + 24 + 4 * static_cast<std::uint32_t>(c.marker)), 7, 9, 0});
    EXPECT_EQ(args_of("sprite_draw"), expected) << c.what;
    EXPECT_EQ(args_of(engine(0x45F530)), (std::vector<Words>{{kRack + 64}})) << c.what;
  }
  // Not in place: no marker.
  build_deck_rack(5, 5, 1);
  updates(1);
  forget_calls();
  method(kDeckDraw, kRack, 7, 9);
  EXPECT_TRUE(args_of("sprite_draw").empty());
}

TEST_F(DeckRacks, BoardsLoadNearestFirstAndEqualOnesInOrder) {
  set_letters(3, "ab");
  set_letters(5, "ab");
  set_career(3, 0, 0xFF);
  set_career(5, 0, 0xFF);
  build_deck_rack(3, 3, 3);
  updates(40);
  // Distance runs round the ring of eight decks. From deck 3, decks 2 and 4 are one away, 0 and 6
  // three away, and 7 alone is four away. The other set counts from its own deck 0, so its decks 1
  // and 7 are equals; that deck 0 comes after the near set's decks two away and before those three
  // away. Equal boards keep their deck order.
  const std::vector<std::string> expected = {"brdab3.3", "brdab3.2", "brdab3.4", "brdab3.1", "brdab3.5", "brdab5.0",
                                             "brdab3.0", "brdab3.6", "brdab5.1", "brdab5.7", "brdab3.7", "brdab5.2",
                                             "brdab5.6", "brdab5.3", "brdab5.5", "brdab5.4"};
  EXPECT_EQ(reads(), expected);
  // Every read became its item's image, and a shown owned board went on its face.
  EXPECT_EQ(a.get<std::uint8_t>(item(0, 3) + 24), 1);
  EXPECT_EQ(u32(item(0, 3) + 4) != 0, true);
  bool board_put = false;
  // The call that puts an image on a face takes the model, the image and a texture name. The pair
  // looked for is the item's own image with the item's own name, so a placeholder does not count.
  for (const auto& args : args_of(engine(0x457E10))) {
    if (args.at(1) == u32(item(0, 3) + 4) && args.at(2) == item(0, 3) + 8) board_put = true;
  }
  EXPECT_TRUE(board_put);
  EXPECT_EQ(a.i32(u32(kRack + 1752) + 20), 0) << "idle once every board is read";
}

TEST_F(DeckRacks, AReadInFlightIsNeverRestartedByAReAim) {
  set_letters(3, "ab");
  set_career(3, 0, 0xFF);
  build_deck_rack(3, 3, 0);
  put_u32(kPendingRead, 1);
  updates(1);
  ASSERT_EQ(reads(), (std::vector<std::string>{"brdab3.0"}));
  method(kDeckMove, kRack, 0);
  // Thirteen updates finish the turn to deck 1, so the front deck has changed and the loads have
  // been queued anew while the first read is still held.
  updates(13);
  EXPECT_EQ(reads().size(), 1u) << "the re-aim queued the loads again but kept the read";
  put_u32(kPendingRead, 0);
  updates(1);
  EXPECT_EQ(a.get<std::uint8_t>(item(0, 0) + 24), 1) << "the finished read went to its item";
  // Deck 0 now has its image, so the queue passes over it and goes on with deck 1, the deck the
  // rack is aimed at.
  EXPECT_EQ(reads().at(1), "brdab3.1") << "then the nearest board of the new aim";
}

TEST_F(DeckRacks, OnlyTheNearestBoardsKeepTheirImages) {
  const std::uint32_t spool = 0x20500000, items = 0x20510000;
  // The second argument is how many boards may keep an image. Three loaded items against a limit
  // of two leave exactly one to be dropped.
  method(kSpoolConstruct, spool, 2);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t it = items + 64 * i;
    a.put_text(0x20520000 + 32 * i, "b" + std::to_string(i));
    method(kItemConstruct, it, 0x20520000 + 32 * i, 0x20530000, 0);
    method(kItemSetData, it, 0x20540000 + 0x100 * i);
    // The first byte of an item is its distance, which orders the queue. The items get 0, 1 and 2,
    // so the last one is the farthest.
    a.put<std::uint8_t>(it, static_cast<std::uint8_t>(i));
    method(kSpoolInsert, spool, it);
  }
  forget_calls();
  method(kSpoolBegin, spool);
  // Only the third item's image is freed, and its pointer is cleared so that nothing can put the
  // freed image on a face later.
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{0x20540200}}));
  EXPECT_EQ(u32(items + 128 + 4), 0u);
  EXPECT_EQ(u32(spool + 12), u32(u32(u32(spool + 4) + 4) + 4)) << "the end mark is the third node";
  EXPECT_TRUE(reads().empty()) << "every kept board was loaded already";
  EXPECT_EQ(a.i32(spool + 20), 0);
  // An idle spooler answers 1 to a poll.
  EXPECT_EQ(method(kSpoolPoll, spool), 1u);
  // The debug check finds a queued item holding the image.
  method(0x4481C0, spool, 0x20540100);
  EXPECT_EQ(assertions(), (Words{0x52B9A0}));
}

TEST_F(DeckRacks, ARackWhoseBlocksTheHeapCannotGiveSkipsThem) {
  set_letters(5, "ab");
  set_letters(9, "ab");
  // No items, no spooler, no marker sprites, no placeholder.
  refuse_ = [](const SeenCall& call) {
    // The 92-byte blocks are the marker sprites. Other calls to operator_new still succeed, so
    // only the parts named above are absent.
    return (call.name == "alloc" && call.args.at(0) != 1760) || (call.name == "operator_new" && call.args.at(0) == 92);
  };
  build_deck_rack(5, 5, 0);
  EXPECT_EQ(item(0, 0), 0u);
  EXPECT_EQ(u32(kRack + 1752), 0u);
  EXPECT_EQ(u32(kRack + 24), 0u);
  // From here the rack goes through its whole life with null items, spooler and sprites: sliding
  // in, turning, scrolling, drawing, clearing a flag and being deleted. Each native has to test
  // these pointers before it uses them.
  method(kSetActive, kRack, 1);
  updates(12);
  method(kDeckMove, kRack, 0);
  method(kDeckMove, kRack, 3);
  updates(25);
  method(kDeckDraw, kRack, 0, 0);
  method(kClearFlag, kRack, 5, 1);
  method(kDeckDelete, kRack, 1);
  EXPECT_TRUE(args_of("sprite_draw").empty());
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{kRack}})) << "only the rack itself was a block";
  EXPECT_TRUE(assertions().empty());
}

// A file the open cannot open (size -1) is never taken as a size: the heap is
// asked for nothing and the log says why. Without its placeholder the rack's
// items are made without one; a board that cannot be opened finishes its read
// without a buffer, keeps no image, and the boards after it still load.
TEST_F(DeckRacks, AFileTheOpenCannotOpenIsNeverAllocated) {
  struct Case {
    const char* unopened;
    std::string logged;
    Words assertions;
    std::function<void()> check;
  };
  // One set of eight decks is built, so a missing placeholder raises its assertion eight times,
  // once for each item made without it. A board that fails raises its two assertions once.
  const Case cases[] = {
      {"placeholder",
       "kits: the deck rack placeholder \"placeholder\" could not be opened; a board not owned or not loaded shows "
       "no placeholder\n",
       Words(8, 0x52B89C),
       [&] {
         EXPECT_EQ(u32(kRack + 36), 0u);
         EXPECT_EQ(reads().size(), 8u) << "the boards load all the same";
       }},
      {"brdab3.0", "kits: the board picture \"brdab3.0\" could not be opened; the board keeps the placeholder\n",
       Words{0x52B948, 0x52B98C},
       [&] {
         EXPECT_NE(u32(kRack + 36), 0u);
         EXPECT_EQ(a.get<std::uint8_t>(item(0, 0) + 24), 0) << "not loaded";
         EXPECT_EQ(u32(item(0, 0) + 4), 0u) << "no image";
         EXPECT_EQ(u32(u32(kRack + 1752) + 16), 0u) << "no read buffer held";
         // The failed board counts too, because the open was tried; the other seven follow it.
         EXPECT_EQ(reads().size(), 8u);
         for (std::uint32_t deck = 1; deck < 8; ++deck) EXPECT_EQ(a.get<std::uint8_t>(item(0, deck) + 24), 1) << deck;
       }},
  };
  set_letters(3, "ab");
  set_career(3, 0, 0xFF);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unopened);
    forget_calls();
    on_call = [&](const SeenCall& call, int) {
      // This hook runs after the arena's own answer and before the caller gets it, so it can
      // choose the size by file name: -1 for the file under test, 64 for all others.
      if (call.name == engine(0x449030)) a.host.answers[call.name] = call.text == c.unopened ? 0xFFFFFFFF : 64;
    };
    ::testing::internal::CaptureStderr();
    build_deck_rack(3, 3, 0);
    updates(20);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.logged);
    // A size of -1 taken as unsigned would ask the heap for 0xFFFFFFFF bytes.
    for (const Words& args : args_of("alloc")) EXPECT_NE(args.at(0), 0xFFFFFFFFu);
    EXPECT_EQ(assertions(), c.assertions);
    c.check();
  }
}

TEST_F(DeckRacks, AnItemPutsItsBoardOrThePlaceholderOnItsFace) {
  struct Case {
    const char* what;
    bool image, not_owned, shown, board_on_face, wanted, drop;
    int put;  // 1 board, 0 placeholder, -1 nothing
    std::uint8_t shown_after;
  };
  // A wanted item gets its board only if it is owned and has its image, and the placeholder
  // otherwise. An item already shown is touched only when its face no longer matches: the image
  // arrived, or it was dropped. Hiding puts nothing and only clears the shown flag.
  const Case cases[] = {
      {"wanted, owned with image", true, false, false, false, true, false, 1, 1},
      {"wanted, not owned", true, true, false, false, true, false, 0, 1},
      {"wanted, no image yet", false, false, false, false, true, false, 0, 1},
      {"shown, image arrived", true, false, true, false, false, false, 1, 1},
      {"shown, image dropped", false, false, true, true, false, false, 0, 1},
      {"shown, an unowned board stays the placeholder", true, true, true, false, false, false, -1, 1},
      {"shown, hidden now", true, false, true, true, false, true, -1, 0},
      {"neither", true, false, false, false, false, false, -1, 0},
  };
  const std::uint32_t it = 0x20500000;
  a.put_text(0x20520000, "b0");
  for (const Case& c : cases) {
    method(kItemConstruct, it, 0x20520000, 0x20530000, c.not_owned ? 1 : 0);
    put_u32(it + 4, c.image ? 0x20540000 : 0);
    a.put<std::uint8_t>(it + 28, c.shown);
    a.put<std::uint8_t>(it + 29, c.board_on_face);
    // Byte 29 tells whether the face holds the board rather than the placeholder. Without it an
    // update could not tell an image that has just arrived from one already put there.
    method(kItemSetWanted, it, c.wanted ? 1 : 0, 0x77);
    // The hide request in byte 27 is written directly, so that each case sets exactly the value it
    // lists.
    if (!c.wanted) a.put<std::uint8_t>(it + 27, c.drop);
    forget_calls();
    method(kItemUpdate, it);
    std::vector<Words> expected;
    if (c.put == 1) expected.push_back({0x77, 0x20540000, it + 8});
    if (c.put == 0) expected.push_back({0x77, 0x20530000, 0x52B7AC});
    EXPECT_EQ(args_of(engine(0x457E10)), expected) << c.what;
    EXPECT_EQ(a.get<std::uint8_t>(it + 28), c.shown_after) << c.what;
    // Bytes 26 and 27 are the show and hide requests. One update uses both up, so the next does
    // not act on them again.
    EXPECT_EQ(a.get<std::uint8_t>(it + 26) + a.get<std::uint8_t>(it + 27), 0) << c.what;
  }
  // A long name is cut to the 16-byte field.
  a.put_text(0x20520000, "a_board_name_of_twenty");
  // The name field runs from 8 to 23 and the flags start at 24. The bytes after the field are
  // filled first so that the end of the name must come from the constructor: fifteen characters
  // and a zero.
  put_u32(it + 24, 0xABABABAB);
  method(kItemConstruct, it, 0x20520000, 0x20530000, 0);
  EXPECT_EQ(text_at(it + 8), "a_board_name_of");
  EXPECT_EQ(a.get<std::uint8_t>(it + 25), 0);
}

TEST_F(DeckRacks, ABoughtDeckShowsItsBoardAndTheTearDownGivesEverythingBack) {
  set_letters(5, "ab");
  set_letters(9, "ab");
  set_career(5, 0, 0b1);
  build_deck_rack(5, 5, 0);
  // Byte 25 marks a deck its character does not own. Only deck 0 is owned here, so deck 2 starts
  // out marked.
  EXPECT_EQ(a.get<std::uint8_t>(item(0, 2) + 25), 1);
  method(kClearFlag, kRack, 5, 2);
  EXPECT_EQ(a.get<std::uint8_t>(item(0, 2) + 25), 0);
  EXPECT_EQ(a.get<std::uint8_t>(item(1, 2) + 25), 1) << "only the sets of that character";
  method(kClearFlag, kRack, 5, 40);  // past the item slots: nothing is written

  // No update has run, so no board image or read buffer exists, and the frees counted below are
  // the rack's own blocks alone.
  forget_calls();
  method(kDeckDelete, kRack, 1);
  // 16 items, the placeholder and the spooler, then the rack itself.
  EXPECT_EQ(args_of("mem_delete").size(), 16u + 1 + 1 + 1);
  EXPECT_EQ(args_of("mem_delete").back(), (Words{kRack}));
  EXPECT_EQ(args_of(engine(0x4B32F0)), (std::vector<Words>{{0, 1, 0}}));
  // Five elements of 76 bytes are torn down from offset 64. They end at 444, where the sets begin.
  EXPECT_EQ(args_of(engine(0x50030C)), (std::vector<Words>{{kRack + 64, 76, 5, 0x47FE20}}));
  // The block now carries the slide base's table, which shows that the base's tear-down ran after
  // the deck rack's own.
  EXPECT_EQ(u32(kRack), 0x5189B4u);
}

// ---- The truck rack

class TruckRacks : public DeckRacks {
 protected:
  // The rack takes its first truck from the word at 0x561CCC, so that word must be written before
  // the constructor runs.
  void build(std::int32_t truck) {
    open_shop(4, true, 4, 0);
    a.put<std::int32_t>(0x561CCC, truck);
    for (std::uint32_t i = 0; i < 760; i += 4) put_u32(kRack + i, 0);
    method(kTruckConstruct, kRack);
  }
  std::int32_t chosen() const { return field(352); }
  std::int32_t animation() const { return field(360); }
  // Updates until the animation is back at rest; their number.
  int until_idle() {
    int n = 0;
    do {
      method(kTruckUpdate, kRack);
      ++n;
    } while (animation() != 0 && n < 1000);
    return n;
  }
};

TEST_F(TruckRacks, AChangeSettlesMovesOutSpinsAndComesBack) {
  struct Case {
    const char* what;
    std::int32_t start;
    std::vector<std::uint32_t> codes;
    std::int32_t chosen;
    int spin_updates;  // in state 3
  };
  // Code 0 steps to the next of three trucks and code 2 to the one before, so code 2 on truck 0
  // gives truck 2. The spin takes 26 updates a turn. With no net change it still passes through
  // state 3, for a single update.
  const Case cases[] = {
      {"0 to 2 the short way round: two turns", 0, {2}, 2, 52},
      {"0 to 1: one turn", 0, {0}, 1, 26},
      {"there and back before the settle ends", 0, {0, 2}, 0, 1},
  };
  for (const Case& c : cases) {
    build(c.start);
    // 2047 is the widest swing before the wrap and so the longest settle: 2047, 1023, 511 and on
    // down to 1 and 0.
    a.put<std::int32_t>(kRack + 368, 2047);
    forget_calls();
    for (const std::uint32_t code : c.codes) method(kTruckMove, kRack, code);
    EXPECT_EQ(chosen(), c.chosen) << c.what;
    EXPECT_EQ(sounds(), Words(c.codes.size(), 287)) << c.what;
    int settle = 0, out = 0, spin = 0, back = 0;
    for (int n = 0; n < 1000; ++n) {
      // The state is read before the update, so each update is counted for the state it started
      // in, including the one that leaves that state.
      const std::int32_t before = animation();
      method(kTruckUpdate, kRack);
      if (before == 1) ++settle;
      if (before == 2) ++out;
      if (before == 3) ++spin;
      if (before == 4) ++back;
      if (animation() == 0) break;
    }
    EXPECT_EQ(settle, 11) << c.what << ": 2047 halves to 0 in 11";
    EXPECT_EQ(out, 6) << c.what;
    EXPECT_EQ(spin, c.spin_updates) << c.what;
    EXPECT_EQ(back, 6) << c.what;
    EXPECT_EQ(field(356), c.chosen) << c.what;
    // The rack is back at its resting offset of -75 after moving out and returning.
    EXPECT_EQ(field(364), -75) << c.what;
    EXPECT_EQ(a.get<std::uint8_t>(0x56A2E0), c.chosen) << c.what;
    EXPECT_EQ(a.get<std::uint8_t>(0x55FB3A), c.chosen) << c.what;
    // The choice is also kept for each character; offset 4 is the shop character that build sets.
    EXPECT_EQ(a.get<std::uint8_t>(0x55FB22 + 4), c.chosen) << c.what;
  }
}

TEST_F(TruckRacks, IdleSwingWrapsAndOnlyCodesZeroAndTwoAct) {
  build(1);
  a.put<std::int32_t>(kRack + 368, 2040);
  method(kTruckUpdate, kRack);
  // The idle swing grows by 16 an update: 2040 becomes 2056, passes 2047 and wraps by a turn of
  // 4096 to -2040.
  EXPECT_EQ(field(368), 2056 - 4096);
  a.put<std::int32_t>(kRack + 368, -1);
  method(kTruckMove, kRack, 1);
  method(kTruckMove, kRack, 3);
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(animation(), 0);
  method(kTruckMove, kRack, 0);
  EXPECT_EQ(animation(), 1);
  method(kTruckUpdate, kRack);
  EXPECT_EQ(animation(), 2) << "a swing of -1 counts as settled";
  EXPECT_EQ(chosen(), 2);
  // Drawn in place only: the chosen truck's name below the model.
  forget_calls();
  // The rack was never activated and is still hidden, so this draw must write no name.
  method(kTruckDraw, kRack, 10, 20);
  EXPECT_TRUE(args_of("font_draw").empty());
  put_u32(kRack + 8, 1);
  method(kTruckDraw, kRack, 10, 20);
  ASSERT_EQ(args_of("font_draw").size(), 1u);
  // The name goes 48 below the given y, 20 + 48 = 68, and its text is the third entry of the truck
  // names, for truck 2.
  EXPECT_EQ(args_of("font_draw")[0], (Words{kRack + 20, 10, 68, u32(0x561CD0 + 8), 0}));
  EXPECT_EQ(a.host.seen.back().name, engine(0x45F530));
  EXPECT_EQ(a.get<std::uint8_t>(kRack + 4), 1);
}

}  // namespace
}  // namespace plankrun::testing
