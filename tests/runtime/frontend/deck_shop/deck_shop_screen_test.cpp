// The deck shop's screen, windows and view through their natives at their
// retail addresses: a whole visit that buys a deck and then chooses it, the
// first-frame back, the quit combination, the signed start bytes and a
// window the heap cannot give; the equip window's page toggle, refusals,
// buy dialog and logos; the cash, stat and name windows; the shop view's
// frame, blink, viewport and drawing order; and the virtual-call table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/frontend/deck_shop/deck_shop_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Runs the shop from its outermost call down to single windows, with engine calls logged and
// answered by the arena. The visit tests press buttons by writing pad bytes from a hook, then
// check the result, the sounds, the saved choice and the order of logged calls. The window and
// view tests construct one object at a fixed address, change its fields or the shop's globals, run
// one update or draw and read the fields back. Construction comes first, because the later calls
// follow pointers it stores, and the log is cleared where only the next call matters.
constexpr std::uint32_t kInitCallbacks = 0x444560, kScreenCall = 0x444590;
constexpr std::uint32_t kWindowConstruct = 0x444980, kWindowStep = 0x445550, kWindowUpdate = 0x4450E0;
constexpr std::uint32_t kCashConstruct = 0x445920, kCashUpdate = 0x445D80, kCashVisible = 0x445E70;
constexpr std::uint32_t kNameConstruct = 0x446490, kNameUpdate = 0x4466D0;
constexpr std::uint32_t kDotsConstruct = 0x4455C0, kDotsUpdate = 0x445780;
constexpr std::uint32_t kViewConstruct = 0x445EA0, kViewDraw = 0x446180, kViewMove = 0x446420;

constexpr std::uint32_t kArguments = 0x7FF00400, kResult = 0x7FF004F8;
// Objects under test are built here, at an address of the test's own choosing, so their fields can
// be read at fixed offsets.
constexpr std::uint32_t kObject = 0x20600000, kResultOut = 0x20610000;
// One byte per button; writing 1 is a press as the shop sees it.
constexpr std::uint32_t kBack = 0x56AFF9, kPage = 0x56B019, kAccept = 0x56B029, kNext = 0x56B089;
constexpr std::uint32_t kSky = 0x56114C;

class DeckShopScreen : public DeckShopArena {
 protected:
  // The opening state shared by the tests: character 3 with 1000 in cash, owning only deck 0, with
  // deck 0 and truck 1 selected. The next deck therefore costs 250. The sky word is nonzero so
  // that clearing and restoring it can be told apart.
  DeckShopScreen() {
    put_u32(0x56C584, 3);  // player slot 0 holds character 3
    put_u32(0x56A888, 0);
    a.put<std::uint8_t>(0x56A688, 3);
    a.put<std::uint8_t>(0x56A2DC, 0);
    a.put<std::uint8_t>(0x56A2E0, 1);
    set_career(3, 1000, 0b1);
    put_u32(kSky, 0x123456);
  }
  // The two argument words are the mode and 0. The same block is passed twice, so the first word
  // can hold the result afterwards instead of the mode; set it again for another visit.
  std::int32_t visit(std::uint32_t mode) {
    put_u32(kArguments, mode);
    put_u32(kArguments + 4, 0);
    return static_cast<std::int32_t>(call(kScreenCall, kArguments, kArguments));
  }
  // The pad triggers pressed on frame n (counted by the input update).
  void press_on(std::map<int, std::uint32_t> frames) {
    // The map is captured by value because the hook outlives this function. It replaces any
    // earlier hook, and it allows one button for a given frame.
    on_call = [this, frames](const SeenCall& call, int n) {
      if (call.name != engine(0x489A10)) return;
      if (const auto found = frames.find(n); found != frames.end()) a.put<std::uint8_t>(found->second, 1);
    };
  }
  // Finds the first logged call at or after an index, or -1. An empty argument list matches any
  // arguments, so it cannot ask for a call made with none.
  int position_of(const std::string& name, const Words& args, int from = 0) const {
    for (int i = from; i < static_cast<int>(a.host.seen.size()); ++i) {
      if (a.host.seen[i].name == name && (args.empty() || a.host.seen[i].args == args)) return i;
    }
    return -1;
  }
  std::uint32_t window() const { return args_of("operator_new").empty() ? 0 : first_block_of(1012); }
  // Works out a block's address by replaying the logged requests from the start of the heap, each
  // rounded up to 16 bytes: a request for 1012 moves the next block on by 1024. This holds only
  // while the log reaches back to the first allocation, so do not clear the log before using it.
  // It finds the first block of that size, or returns 0.
  std::uint32_t first_block_of(std::uint32_t size) const {
    std::uint32_t block = kHeap;
    for (const SeenCall& call : a.host.seen) {
      if (call.name != "operator_new" && call.name != "alloc" && call.name != "crt_new") continue;
      if (call.args.at(0) == size) return block;
      block += (call.args.at(0) + 15) & ~15u;
    }
    return 0;
  }
};

TEST_F(DeckShopScreen, TheCallbackRecordNamesTheExitCallbackAndTheScreenCall) {
  // The filler shows that only the first and fourth words are written and the two between are left
  // alone.
  for (std::uint32_t i = 0; i < 4; ++i) put_u32(kObject + 4 * i, 0xEEEEEEEE);
  call(kInitCallbacks, kObject);
  EXPECT_EQ(a.i32s(kObject, 4),
            (std::vector<int>{0x444580, static_cast<int>(0xEEEEEEEE), static_cast<int>(0xEEEEEEEE), 0x444590}));
}

TEST_F(DeckShopScreen, AVisitBuysADeckAndThenChoosesIt) {
  std::vector<std::uint32_t> sky_at_update;
  // Next turns to deck 1, the accept on frame 20 opens the buy dialog, and the accept on frame 23
  // chooses the deck once it is owned.
  press_on({{2, kNext}, {20, kAccept}, {23, kAccept}});
  const auto pressing = on_call;
  // Wraps the pressing hook instead of replacing it, so the buttons still work. The dialog's first
  // poll is answered 1 for yes and later polls 0; the sky is sampled in the middle of the visit
  // because it is restored by the end.
  on_call = [&, pressing](const SeenCall& call, int n) {
    pressing(call, n);
    if (call.name == engine(0x42FC70)) sky_at_update.push_back(u32(kSky));
    if (call.name == engine(0x426310)) a.host.answers[call.name] = n == 1 ? 1 : 0;
  };

  EXPECT_EQ(visit(1), 1);
  EXPECT_EQ(a.i32(kResult), 1);
  // 151 is the turn; the three 145s are the dialog opening, the yes and the final choice.
  EXPECT_EQ(sounds(), (Words{151, 145, 145, 145}));
  // The purchase: 250 for the second deck, from the shop character's balance.
  EXPECT_EQ(a.i32(career(3) + 8), 750);
  EXPECT_EQ(u32(career(3) + 52), 0b11u);
  // The choice: the live selection bytes and their career copies.
  EXPECT_EQ(a.get<std::uint8_t>(0x55FAF8), 3);
  EXPECT_EQ(a.get<std::uint8_t>(0x55FB36), 1);
  // This byte began as 0, so 1 proves the choice was written back. The truck byte checked below
  // began as 1 and must come out unchanged.
  EXPECT_EQ(a.get<std::uint8_t>(0x56A2DC), 1);
  EXPECT_EQ(a.get<std::uint8_t>(0x55FAFA + 3), 1);
  EXPECT_EQ(a.get<std::uint8_t>(0x55FB38), 3);
  EXPECT_EQ(a.get<std::uint8_t>(0x56A688), 3);
  EXPECT_EQ(a.get<std::uint8_t>(0x55FB0E + 3), 3);
  EXPECT_EQ(a.get<std::uint8_t>(0x56A2E0), 1) << "the truck rack kept the opening truck";
  // The sky is cleared for the shop and given back.
  EXPECT_EQ(sky_at_update, (Words{0}));
  EXPECT_EQ(u32(kSky), 0x123456u);

  const std::uint32_t shop = window();
  // The later checks add offsets to this address, so a 0 would make them meaningless; stop here
  // instead.
  ASSERT_NE(shop, 0u);
  const std::vector<Words> dialogs = args_of(engine(0x425FA0));
  ASSERT_EQ(dialogs.size(), 1u);
  // The dialog gets its own 1064-byte block and borrows the window's font B at + 532, so the
  // window must outlive it.
  EXPECT_EQ(dialogs[0], (Words{first_block_of(1064), shop + 532, kArguments, 256, 120}));
  EXPECT_EQ(a.host.seen[position_of(engine(0x425FA0), {})].text, "Buy for 250?");

  // The visit's milestones, in order.
  const std::vector<std::pair<std::string, Words>> milestones = {
      {"printf_log", {0x52B6BC}},
      {engine(0x42FC70), {}},
      {"font_load", {0x52544C}},
      {"font_load", {0x526ACC}},
      {"font_load", {0x527960}},
      {"operator_new", {1012}},
      {engine(0x489670), {0x56AFF8}},
      {engine(0x489670), {0x56B164}},
      {engine(0x4A9330), {0, 0x52B6AC}},
      {engine(0x4A9330), {0, 0x52B6A0}},
      {engine(0x4C8F30), {}},
      {vcall(0x4450E0), {shop}},
      {engine(0x425FA0), {}},
      {engine(0x426310), {first_block_of(1064), 0xFFFFFFFF, 0}},
      {vcall(0), {first_block_of(1064), 1}},
      {engine(0x4304B0), {}},
      {vcall(0x444FF0), {shop, 1}},
      {"font_unload", {0x526ACC}},
      {"font_unload", {0x52544C}},
      {"font_unload", {0x527960}},
  };
  int at = 0;
  // Each search starts just after the previous match. Other calls may come between, but a
  // milestone that is out of order is not found and the test stops there. The fonts are not
  // unloaded in the order they were loaded.
  for (const auto& [name, args] : milestones) {
    const int found = position_of(name, args, at);
    ASSERT_GE(found, at) << name;
    at = found + 1;
  }
  EXPECT_EQ(position_of("font_load", {}, at), -1);
  EXPECT_FALSE(args_of("dialog_v1").empty()) << "the dialog is drawn while it is up";
  // The window's own parts go with it: the background sprite, then its fonts B and A.
  const std::uint32_t sprite = first_block_of(28);
  EXPECT_EQ(args_of(engine(0x4D78C0)), (std::vector<Words>{{sprite}}));
  EXPECT_EQ(args_of("crt_delete"), (std::vector<Words>{{sprite}}));
  const int font_b = position_of("font_destroy", {shop + 532});
  ASSERT_GE(font_b, 0);
  EXPECT_GT(position_of("font_destroy", {shop + 200}, font_b), font_b);
  // The accept on frame 23 is handled by the 23rd update, and the next step ends the visit before
  // another update runs.
  EXPECT_EQ(count(vcall(0x4450E0)), 23) << "the frame of the last step is not updated";
}

TEST_F(DeckShopScreen, BackOnTheFirstFrameEndsTheVisitWithNothingDrawn) {
  // The button is down before the visit starts, so the first step sees it and ends the visit
  // before the first update.
  a.put<std::uint8_t>(kBack, 1);
  EXPECT_EQ(visit(0), -1);
  EXPECT_EQ(a.i32(kArguments), -1) << "the result word";
  EXPECT_EQ(sounds(), (Words{147}));
  EXPECT_EQ(count(vcall(0x4450E0)), 0);
  EXPECT_EQ(count(engine(0x4D7990)), 0);
  EXPECT_EQ(a.get<std::uint8_t>(0x561C64), 0) << "mode 0 does not buy";
}

TEST_F(DeckShopScreen, TheQuitCombinationEndsTheVisitWithOne) {
  // 0x101 has a bit set above the low byte, so a comparison of the whole word with 1 would not see
  // the combination. Unlike back, it lets one update run first.
  a.host.answers[engine(0x452D30)] = 0x101;
  EXPECT_EQ(visit(1), 1);
  EXPECT_EQ(count(vcall(0x4450E0)), 1);
  EXPECT_EQ(a.get<std::uint8_t>(0x561C64), 1);
}

TEST_F(DeckShopScreen, TheStartBytesAreSignExtended) {
  a.put<std::uint8_t>(0x56A2DC, 0xFF);
  a.put<std::uint8_t>(0x56A2E0, 0xFE);
  std::vector<std::uint32_t> at_start;
  on_call = [&](const SeenCall& call, int) {
    // Read while the visit is running, since the words for character, deck and truck could change
    // later. 0xFF must arrive as -1 and 0xFE as -2, not as 255 and 254.
    if (call.name == engine(0x4C8F30)) at_start = {u32(0x561CC4), u32(0x561CC8), u32(0x561CCC)};
  };
  a.host.answers[engine(0x452D30)] = 1;
  visit(1);
  EXPECT_EQ(at_start, (Words{3, 0xFFFFFFFF, 0xFFFFFFFE}));
}

TEST_F(DeckShopScreen, AWindowTheHeapCannotGiveIsTheRunsError) {
  refuse_ = [](const SeenCall& call) { return call.name == "operator_new" && call.args.at(0) == 1012; };
  // Calls the kit directly so the typed failure reaches the test. The fonts were loaded and the
  // sky cleared before the window was requested, so both must be undone on this path too.
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->screens_kit.equip_select.run(1, 0); }),
            "operator new gave no block for the equip window in EquipSelect_Run");
  EXPECT_EQ(args_of("font_unload").size(), 3u);
  EXPECT_EQ(u32(kSky), 0x123456u);
}

// ---- The equip window

class EquipWindow : public DeckShopScreen {
 protected:
  // Clears the whole window before constructing it, so a field the constructor leaves alone reads
  // 0 and not a value from an earlier build. By default the highlighted deck is one that character
  // 3 does not own and can buy for 250.
  std::uint32_t build(bool buying, std::uint32_t owner = 3, std::int32_t deck = 1) {
    open_shop(3, buying, owner, deck);
    for (std::uint32_t i = 0; i < 1012; i += 4) put_u32(kObject + i, 0);
    method(kWindowConstruct, kObject);
    return kObject;
  }
  std::uint32_t field(std::uint32_t offset) const { return u32(kObject + offset); }
};

TEST_F(EquipWindow, ThePageToggleMovesThePromptsTheCashAndTheRacks) {
  build(true);
  const std::uint32_t cash = field(184), view = field(176);
  EXPECT_EQ(a.i32(cash + 8), 75);
  a.put<std::uint8_t>(kPage, 1);
  method(kWindowUpdate, kObject);
  EXPECT_EQ(field(172), 1u);
  // The drawing area is 240 high, so a prompt at 280 is below it and one at 220 is in view. The
  // cash window leaves to the left in the same way, from 75 to -180.
  EXPECT_EQ(a.i32(field(872) + 12), 280);
  EXPECT_EQ(a.i32(field(876) + 12), 280);
  EXPECT_EQ(a.i32(field(888) + 12), 220);
  EXPECT_EQ(a.i32(cash + 8), -180);
  EXPECT_EQ(u32(view + 40), 1u);
  EXPECT_EQ(a.i32(u32(view + 44) + 8), 2) << "the deck rack slides out";

  // On the truck page the accept button turns back instead of choosing.
  a.put<std::uint8_t>(kAccept, 1);
  method(kWindowUpdate, kObject);
  EXPECT_EQ(field(172), 0u);
  EXPECT_EQ(a.i32(field(872) + 12), 220);
  EXPECT_EQ(a.i32(field(888) + 12), 280);
  EXPECT_EQ(a.i32(cash + 8), 75);
  // No choice was recorded: the press was used up by turning the page, which is also why no sound
  // was played.
  EXPECT_EQ(a.get<std::uint8_t>(kObject + 192), 0);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(EquipWindow, ChoosingOrBuyingIsRefusedWhereItCannotBeDone) {
  struct Case {
    const char* what;
    bool buying;
    std::uint32_t owner;
    bool refuse_dialog;
    std::uint32_t sound;
    std::uint32_t dialog_open;
  };
  // Deck 1 is unowned in all four cases, so accept means buying. It takes buying mode, the shop
  // character's own deck and a block for the dialog; failing any of these plays 146 and leaves the
  // flag and the pointer at 0.
  const Case cases[] = {
      {"not buying", false, 3, false, 146, 0},
      {"another character's deck", true, 7, false, 146, 0},
      {"no block for the dialog", true, 3, true, 146, 0},
      {"the dialog opens", true, 3, false, 145, 1},
  };
  for (const Case& c : cases) {
    set_career(7, 0, 0b1);
    build(c.buying, c.owner, 1);
    // Set after the build so that it concerns only the accept press. It holds a reference to this
    // case and is taken off at the end of the round, before that case goes out of scope.
    refuse_ = [&c](const SeenCall& call) { return c.refuse_dialog && call.args.at(0) == 1064; };
    forget_calls();
    a.put<std::uint8_t>(kAccept, 1);
    method(kWindowUpdate, kObject);
    EXPECT_EQ(sounds(), (Words{c.sound})) << c.what;
    EXPECT_EQ(field(188), c.dialog_open) << c.what;
    EXPECT_EQ(field(196) != 0, c.dialog_open == 1) << c.what;
    // The frame that opens the dialog does not poll it, so the press that opened it cannot also
    // answer it.
    EXPECT_EQ(args_of(engine(0x426310)).size(), 0u) << c.what;
    refuse_ = nullptr;
  }
}

TEST_F(EquipWindow, TheDialogTakesTheBackButtonAndMovesStillWork) {
  build(true);
  // A dialog is put up by hand: the open flag and a pointer are all that the window checks. While
  // it is up, back gives the result 1, and the visit goes on.
  put_u32(kObject + 188, 1);
  put_u32(kObject + 196, 0x20700000);
  a.put<std::uint8_t>(kBack, 1);
  EXPECT_EQ(method(kWindowStep, kObject, kResultOut), 0u);
  EXPECT_EQ(u32(kResultOut), 1u);
  EXPECT_EQ(a.get<std::uint8_t>(kBack), 1) << "left for the dialog's own poll";

  // The answer 2 is no. In the same update the dialog closes with sound 147 and the next button
  // still turns the rack with 151, in that order.
  a.host.answers[engine(0x426310)] = 2;
  a.put<std::uint8_t>(kNext, 1);
  forget_calls();
  method(kWindowUpdate, kObject);
  EXPECT_EQ(args_of("dialog_v2"), (std::vector<Words>{{0x20700000}}));
  EXPECT_EQ(sounds(), (Words{147, 151}));
  EXPECT_EQ(field(188), 0u);
  EXPECT_EQ(field(196), 0u);
  EXPECT_EQ(u32(career(3) + 52), 0b1u) << "no is no purchase";
}

TEST_F(EquipWindow, OnlyTheHighlightedOwnersLogoComesIn) {
  // The value 0x20 in this character's word leaves its logo slot empty, so code that walks the
  // logos has to accept a 0 pointer. It is set before the build, which decides which logos exist.
  put_u32(0x53A514 + 368 * 6, 0x20);
  build(true, 5, 0);
  EXPECT_EQ(field(892 + 4 * 6), 0u);
  ASSERT_NE(field(892 + 4 * 5), 0u);
  EXPECT_EQ(a.i32(field(892 + 4 * 5) + 8), 800) << "every logo starts off the screen";
  method(kWindowUpdate, kObject);
  // The highlighted owner's logo is moved to 462, inside the 512-wide drawing area, while the
  // others stay at 800, to the right of it.
  EXPECT_EQ(a.i32(field(892 + 4 * 5) + 8), 462);
  EXPECT_EQ(a.i32(field(892 + 4 * 4) + 8), 800);
}

// ---- Cash, stat and name windows

TEST_F(DeckShopScreen, TheCashWindowShowsTheBalanceAndThePriceWhenTheyChange) {
  // Three decks owned make the price of deck 4 three times 250, which is the 750 expected in the
  // second counter.
  set_career(3, 1000, 0b111);
  open_shop(3, true, 3, 4);
  method(kCashConstruct, kObject, 75, 164, -180, 164);
  EXPECT_EQ(a.i32(kObject + 32), -180);
  forget_calls();
  method(kCashUpdate, kObject);
  const std::uint32_t c0 = u32(kObject + 864), c1 = u32(kObject + 868);
  EXPECT_EQ(args_of(engine(0x4A1540)), (std::vector<Words>{{c0, 1000}, {c1, 750}}));
  forget_calls();
  method(kCashUpdate, kObject);
  EXPECT_TRUE(args_of(engine(0x4A1540)).empty()) << "nothing changed";
  // Only the highlighted owner changes, yet both counters are written again. A deck that is not
  // the shop character's has no price, shown as -1.
  put_u32(0x561CC4, 9);
  method(kCashUpdate, kObject);
  EXPECT_EQ(args_of(engine(0x4A1540)), (std::vector<Words>{{c0, 1000}, {c1, 0xFFFFFFFF}}));

  method(kCashVisible, kObject, 0);
  EXPECT_EQ(a.i32(kObject + 8), -180);
  // Only the low byte of the argument is used: 0x101 counts as visible and is stored as 1.
  method(kCashVisible, kObject, 0x101);
  EXPECT_EQ(a.i32(kObject + 8), 75);
  EXPECT_EQ(a.get<std::uint8_t>(kObject + 852), 1);
}

TEST_F(DeckShopScreen, TheGaugesShowTheStatsNowAndAfterTheNextPurchase) {
  struct Case {
    const char* what;
    std::uint32_t owner;
    std::int32_t deck;
    std::vector<int> next;  // each gauge's value after the update
  };
  // Entry e's stats 0..2 are e, e + 1 and e + 2; three decks owned: now is
  // entry 2's, the next purchase entry 3's.
  for (std::uint32_t e = 0; e < 8; ++e) {
    for (std::uint32_t s = 0; s < 3; ++s) put_u32(entry_of(3, e) + 12 + 4 * s, e + s);
  }
  // Deck 5 is highlighted, yet the first case expects entry 3's values: the gauges follow how many
  // decks are owned, not which one is shown. The balance is 0, so being able to pay plays no part.
  // Where nothing can be bought, the second value equals the first.
  const Case cases[] = {
      {"an unowned deck of the shop character", 3, 5, {3, 4, 5}},
      {"an owned deck", 3, 1, {2, 3, 4}},
      {"another character's deck", 8, 5, {2, 3, 4}},
  };
  set_career(3, 0, 0b111);
  for (const Case& c : cases) {
    open_shop(3, true, c.owner, c.deck);
    for (std::uint32_t i = 0; i < 72; i += 4) put_u32(kObject + i, 0);
    method(kDotsConstruct, kObject, 146, 46, -1, -1);
    method(kDotsUpdate, kObject);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::uint32_t gauge = u32(kObject + 40 + 4 * i);
      ASSERT_NE(gauge, 0u);
      // A gauge holds the present stat at + 8 and the stat after a purchase at + 4.
      EXPECT_EQ(a.i32(gauge + 8), 2 + static_cast<int>(i)) << c.what;
      EXPECT_EQ(a.i32(gauge + 4), c.next[i]) << c.what;
    }
  }
  EXPECT_EQ(a.i32(kObject + 60), -1);
}

TEST_F(DeckShopScreen, TheNameWindowSlidesOutChangesAndComesBack) {
  open_shop(3, true, 3, 2);
  set_career(3, 0, 0b1);
  set_career(8, 0, 0b10);
  for (std::uint32_t i = 0; i < 540; i += 4) put_u32(kObject + i, 0);
  const char name[] = "Charlie Three";
  for (std::uint32_t i = 0; i < sizeof name; ++i) a.put<std::uint8_t>(0x53A3D8 + 368 * 8 + i, name[i]);
  method(kNameConstruct, kObject, 61, 36, -1, -1);
  const std::uint32_t text = u32(kObject + 172);
  ASSERT_NE(text, 0u);
  const auto shown = [&] { return text_at(u32(text + 40)); };
  // The byte at + 28 says whether the text is at rest. The test sets it by hand because nothing
  // here moves the text between updates.
  a.put<std::uint8_t>(text + 28, 0);  // still moving

  method(kNameUpdate, kObject, 3, 2);
  EXPECT_EQ(a.i32(kObject + 532), 3) << "the text is still moving in";
  EXPECT_LT(a.i32(text + 8), -10);
  a.put<std::uint8_t>(text + 28, 1);  // at rest
  // A change takes two updates once the text is at rest: the first takes the state at + 532 from 3
  // to 0, the second puts the new words in and sets it to 1.
  method(kNameUpdate, kObject, 3, 2);
  EXPECT_EQ(a.i32(kObject + 532), 0);
  method(kNameUpdate, kObject, 3, 2);
  EXPECT_EQ(a.i32(kObject + 532), 1);
  EXPECT_EQ(shown(), "deck 3.2") << "buying: the shop character's unowned deck by name";
  EXPECT_EQ(a.i32(text + 8), 0);

  struct Case {
    const char* what;
    bool buying;
    std::uint32_t set;
    std::int32_t deck;
    std::string text;
  };
  // Each case differs from the one before in set or deck, so the window sees a new deck every
  // time. "Charlie only" uses the first word of "Charlie Three", since the short name ends at the
  // space.
  const Case cases[] = {
      {"not buying, unowned own deck", false, 3, 4, "Locked"},
      {"not buying, owned own deck", false, 3, 0, "deck 3.0"},
      {"another character's owned deck", true, 8, 1, "deck 8.1"},
      {"another character's unowned deck", true, 8, 3, "Charlie only"},
  };
  for (const Case& c : cases) {
    a.put<std::uint8_t>(0x561C64, c.buying ? 1 : 0);
    // Puts the text at rest again so the case skips the waiting state and needs just two updates.
    a.put<std::uint8_t>(text + 28, 1);
    method(kNameUpdate, kObject, c.set, c.deck);  // at rest: straight to the change
    method(kNameUpdate, kObject, c.set, c.deck);
    EXPECT_EQ(a.i32(kObject + 532), 1) << c.what;
    EXPECT_EQ(shown(), c.text) << c.what;
  }
}

// ---- The shop view

class ShopView : public DeckShopScreen {
 protected:
  // Characters 3 and 8 share their board letters: two sets, so four arrows.
  void build() {
    // Must come before the view is constructed, because the sets are made from the letters.
    set_letters(8, "dd");
    open_shop(3, true, 3, 0);
    for (std::uint32_t i = 0; i < 80; i += 4) put_u32(kObject + i, 0);
    method(kViewConstruct, kObject, 370, 112, -1, -1);
  }
  std::vector<Words> drawn() const { return args_of("sprite_draw"); }
};

TEST_F(ShopView, TheFrameBlinksItsArrowsAndScalesTheViewportByTruncation) {
  build();
  const std::uint32_t left = u32(kObject + 60), right = u32(kObject + 64), top = u32(kObject + 68),
                      bottom = u32(kObject + 72);
  EXPECT_EQ(a.get<std::uint8_t>(left + 10), 1);
  forget_calls();
  method(kViewDraw, kObject, 0, 0);
  // The arrows stand around the view's centre at 370, 112: left and right are 95 to either side,
  // giving 275 and 465, and the bottom one is 98 below, giving 210.
  EXPECT_EQ(drawn(),
            (std::vector<Words>{{left, 275, 112, 0}, {right, 465, 112, 0}, {top, 370, 20, 0}, {bottom, 370, 210, 0}}));
  EXPECT_EQ(a.i32(kObject + 76), 39);
  EXPECT_EQ(a.i16s(0x20190000, 4), (std::vector<int>{1237, 606, 612, 66}));

  struct Case {
    std::int32_t counter;
    std::uint8_t single;
    std::size_t images;
  };
  // The arrows show at 11 and above and are hidden from 10 down to 1. A counter of 0 starts the
  // cycle again and shows them, as the first draw did when it left 39. With the deck rack's byte
  // at + 4 set, two arrows are drawn instead of four.
  const Case cases[] = {{11, 0, 4}, {10, 0, 0}, {1, 0, 0}, {0, 0, 4}, {20, 1, 2}};
  for (const Case& c : cases) {
    a.put<std::int32_t>(kObject + 76, c.counter);
    a.put<std::uint8_t>(u32(kObject + 44) + 4, c.single);
    forget_calls();
    method(kViewDraw, kObject, 0, 0);
    EXPECT_EQ(drawn().size(), c.images) << "counter " << c.counter;
  }
}

TEST_F(ShopView, TheDrawingAreasFollowThePcDrawingFlag) {
  build();
  // The inner area is centred on the view: 370 - 95 = 275 and 112 - 98 = 14, with sizes 190 and
  // 196. The full area is the whole 512 by 240.
  const Words inner{275, 14, 190, 196, 1}, full{0, 0, 512, 240, 0};
  for (const std::uint32_t pc : {1u, 0u}) {
    put_u32(0x29DA3A0, pc);
    forget_calls();
    method(kViewDraw, kObject, 0, 0);
    std::vector<std::string> order;
    for (const SeenCall& call : a.host.seen) {
      // Any other rectangle is recorded as "?", so an unexpected area fails the comparison instead
      // of being skipped.
      if (call.name == "fill_rect") order.push_back(call.args == inner ? "inner" : call.args == full ? "full" : "?");
      if (call.name == vcall(0x447340)) order.push_back("deck rack");
      if (call.name == vcall(0x448740)) order.push_back("truck rack");
    }
    // The flag swaps the two areas around the racks. The racks keep their own order, deck before
    // truck, either way.
    const std::vector<std::string> expected =
        pc != 0 ? std::vector<std::string>{"inner", "deck rack", "truck rack", "full"}
                : std::vector<std::string>{"full", "deck rack", "truck rack", "inner"};
    EXPECT_EQ(order, expected) << "PC drawing " << pc;
  }
  EXPECT_EQ(count(engine(0x4ACF20)), 0) << "no outline while the view is shown";
  // With this word set the outline appears; its first line runs from 245 to 495, that is 125 to
  // each side of the centre.
  put_u32(kObject + 20, 1);
  method(kViewDraw, kObject, 0, 0);
  EXPECT_EQ(args_of(engine(0x4ACF20)).at(0), (Words{245, 22, 495, 22, 0xA000}));
}

TEST_F(ShopView, MovesGoToTheRackOfThePageAndAPagePastTheTwoFaults) {
  build();
  forget_calls();
  method(kViewMove, kObject, 0);
  EXPECT_EQ(args_of(vcall(0x447440)), (std::vector<Words>{{u32(kObject + 44), 0}}));
  // The page at + 40 is the index of the rack that gets the move: 0 takes the pointer at + 44 and
  // 1 the one at + 48. There are two racks, so 2 must fault and not read the word after them.
  put_u32(kObject + 40, 1);
  method(kViewMove, kObject, 2);
  EXPECT_EQ(args_of(vcall(0x448790)), (std::vector<Words>{{u32(kObject + 48), 2}}));
  put_u32(kObject + 40, 2);
  EXPECT_EQ(fault_text<runtime::MemoryFault>([&] { kits->screens_kit.equip_select.view_move(kObject, 0); }),
            "view index 2 is outside RuntimeEquipView.racks[2]");
}

// ---- The virtual-call table

TEST_F(DeckShopScreen, TheDispatchTableRunsTheSlotsOfTheShopsClasses) {
  auto& shop = kits->screens_kit.equip_select;
  struct Case {
    std::uint32_t vtable;
    std::uint32_t slot;
    bool handled;
  };
  // Whether a slot is handled depends on the class: slot 3 runs for 0x5189B4 but not for 0x518914.
  // An unknown table gives false and does not fault, so the caller can try something else.
  const Case cases[] = {
      {0x5196A8, 1, true},  {0x5196A8, 2, false}, {0x5196C8, 5, true}, {0x518914, 4, true},
      {0x518914, 3, false}, {0x5189B4, 2, true},  {0x5189B4, 3, true}, {0x5189B4, 5, false},
      {0x5189C4, 3, true},  {0x5189D8, 7, false}, {0x518994, 6, true}, {0x12345678, 1, false},
  };
  for (const Case& c : cases) {
    // The slots really run and may change the object, so it is cleared and given its table again
    // for each case.
    for (std::uint32_t i = 0; i < 760; i += 4) put_u32(kObject + i, 0);
    put_u32(kObject, c.vtable);
    put_u32(kObject + 8, 5);  // home x of an element
    EXPECT_EQ(shop.dispatch(kObject, c.slot, {0, 0}), c.handled) << std::hex << c.vtable << " slot " << c.slot;
  }
  // A rack's move through its name: the deck rack turns.
  for (std::uint32_t i = 0; i < 1760; i += 4) put_u32(kObject + i, 0);
  put_u32(kObject, 0x5189C4);
  forget_calls();
  // The name is resolved through the table stored in the object, so the deck rack's table has to
  // be in place first. A name the class does not handle returns false, like an unhandled slot.
  EXPECT_TRUE(shop.dispatch_named("rack_v3", kObject, {2}));
  EXPECT_EQ(sounds(), (Words{151}));
  EXPECT_EQ(a.i32(kObject + 40), 4);
  EXPECT_FALSE(shop.dispatch_named("element_hook", kObject, {}));
  // An element snapped to its home.
  put_u32(kObject, 0x5196A8);
  put_u32(kObject + 8, 33);
  EXPECT_TRUE(shop.dispatch_named("element_snap_x", kObject, {}));
  // Snapping copies the home x at + 8 into the current x at + 32 in one go, with no steps between.
  EXPECT_EQ(a.i32(kObject + 32), 33);
}

}  // namespace
}  // namespace plankrun::testing
