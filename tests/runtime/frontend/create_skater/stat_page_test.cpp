// The stat page and its point budget window through their natives at their
// retail addresses: where the sliders and the closing item stand, the budget
// texts for a new custom skater's placed points and for a built-in
// character's purchase, leaving with and without a confirmation box, and the
// sliders re-based on another stat set.

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/runtime/frontend/create_skater/create_pages_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Addresses of the page's routines. method() takes one of them, then the object, then the
// routine's stack words.
constexpr std::uint32_t kConstruct = 0x4B5BB0, kPoll = 0x4B6180, kDraw = 0x4B6490, kUpdate = 0x4B64E0,
                        kResetSliders = 0x4B6C00, kDelete = 0x4B6060;
// These belong to the budget window, so they are called with window() as the object and not with
// kPage.
constexpr std::uint32_t kChanged = 0x4B7290, kPointsText = 0x4B7320, kAdjust = 0x4B71C0;
// The page is constructed at this fixed address, so the tests read its fields straight from kPage
// plus an offset.
constexpr std::uint32_t kPage = 0x20100000;

// Lays the stats, points and stat sets that the page reads. What a test changes before build()
// becomes part of the baseline; what it changes afterwards counts as placed or bought points.
class StatPage : public CreatePagesArena {
 protected:
  StatPage() {
    lay_stat_page_texts();
    // Stat set 0 adds nothing, stat set 1 one to each stat, set 2 one to stat 0 only.
    put_u32(0x539E10, 0x20060000);
    put_u32(0x539E14, 0x20060010);
    put_u32(0x539E18, 0x20060020);
    // Only sets 1 and 2 are written here. The amounts are signed bytes, one for each of the ten
    // stats.
    for (std::uint32_t i = 0; i < 10; ++i) {
      a.put<std::int8_t>(0x20060010 + i, 1);
      a.put<std::int8_t>(0x20060020 + i, i == 0 ? 1 : 0);
    }
    set_stats(kBuiltIn, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3});
    set_stats(kCustom, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    // The starting balance of the built-in character. The budget text reports how far it has
    // fallen since build(), so 900 left reads as 100 spent.
    a.put<std::int32_t>(career(kBuiltIn) + 8, 1000);
  }
  // Forgets the calls made during construction, so that sounds(), args_of() and call_names()
  // report only what the test does next.
  void build() {
    method(kConstruct, kPage, 0, 0);
    forget();
  }
  std::uint32_t window() const { return u32(kPage + 1564); }
  // Entries 0 to 9 are the sliders and 10 is the closing item. The pointers lead 24 bytes into a
  // slider, so the tests step back 24 to reach its shown value at 4 and its floor at 8.
  std::uint32_t item(std::uint32_t k) const { return u32(kPage + 1172 + 4 * k); }
  std::string budget_text() { return a.memory.cstring(method(kPointsText, window()), 256); }
  // Marks the custom skater as new with the byte at 34 and grants five free points with the byte
  // at 33. The tests call it before build().
  void new_custom_skater() {
    choose(kCustom);
    a.put<std::uint8_t>(kCustomRecord + 34, 1);
    a.put<std::int8_t>(kCustomRecord + 33, 5);
  }
  // Writes the stat in the career record directly, as a stand-alone change: the balance is not
  // charged and no range is checked.
  void add_to_stat(std::uint32_t character, std::uint32_t i, int by) {
    const std::uint32_t at = career(character) + 56 + i;
    a.put<std::int8_t>(at, static_cast<std::int8_t>(a.get<std::int8_t>(at) + by));
  }
};

TEST_F(StatPage, TheWrappersCompareNamesFormatAndSetColumns) {
  auto& pages = kits->screens_kit.skater_windows;
  struct Case {
    const char* a;
    const char* b;
    std::uint32_t count;
    bool equal;
  };
  // A count of 3 compares only "Mir" and "MIR", while a count of 0 still compares whole names,
  // since "Mira" and "Mirage" differ. The bracket and the brace are 0x20 apart, just like the two
  // cases of a letter, so a fold that merely masked that bit would wrongly match them.
  const Case cases[] = {
      {"Mira", "MIRA", 0xFFFFFFFF, true}, {"Mira", "MIRO", 0xFFFFFFFF, false}, {"Mira", "MIRO", 3, true},
      {"Mira", "Mirage", 0, false},       {"Mi[a", "MI{A", 0, false},          {"", "", 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pages.names_equal(text(c.a), text(c.b), c.count), c.equal) << c.a << " / " << c.b;
  }
  // Address 0 stands for no name at all: it differs from a real name and equals only another 0.
  EXPECT_FALSE(pages.names_equal(0, text("x"), 0));
  EXPECT_TRUE(pages.names_equal(0, 0, 0));
  // A doubled percent sign is no escape here. The first one is copied, the second starts a %s that
  // takes "a", and the unknown %x is copied as it stands.
  EXPECT_EQ(pages.format("%d%%s %x", {"a"}, {7}), "7%a %x");
  EXPECT_THROW(pages.format("%d", {}, {}), std::out_of_range);

  const std::uint32_t other = 0x20110000;
  put_u32(other, 0x518E54);  // a plain menu text item takes the service
  pages.set_column_at(other, "VALUE", 1, 160, 0x20120000);
  ASSERT_EQ(args_of("item_set_column"), (std::vector<Words>{{other, 1, 160, 0x20120000}}));
  EXPECT_EQ(a.host.seen.back().text, "VALUE");
}

TEST_F(StatPage, TheSlidersStandThirteenApartAndTheClosingItemAt190) {
  build();
  ASSERT_NE(window(), 0u);
  EXPECT_EQ(u32(window()), 0x51975Cu);
  for (std::uint32_t i = 0; i < 10; ++i) {
    ASSERT_NE(item(i), 0u);
    EXPECT_EQ(a.i32(item(i) + 8), static_cast<std::int32_t>(i)) << "the stat index is the id";
    // The last slider stands at 47 + 13 * 9 = 164, so the closing item at 190 is two steps further
    // down.
    EXPECT_EQ(a.i32(item(i) + 32), static_cast<std::int32_t>(47 + 13 * i));
    EXPECT_EQ(a.i32(item(i) - 24 + 4), 3) << "the slider shows the stat";
  }
  ASSERT_NE(item(10), 0u);
  // An id of -1 is the 0xFFFFFFFF that other tests pass to list_highlight to land on the closing
  // item.
  EXPECT_EQ(a.i32(item(10) + 8), -1);
  EXPECT_EQ(a.i32(item(10) + 32), 190);
  EXPECT_EQ(a.i32(item(10) + 28), a.i32(item(0) + 28) + 60);
  EXPECT_EQ(item(11), 0u);
}

TEST_F(StatPage, TheBudgetTextCountsTheNewSkatersPlacedAndRemainingPoints) {
  new_custom_skater();
  struct Case {
    int placed;
    const char* text;
  };
  // The rows cover the singular on either side of the comma, the wording for nothing placed, and
  // the remaining part being dropped once all five points are used.
  const Case cases[] = {
      {0, "No points placed, 5 points left"},
      {1, "1 point placed, 4 points left"},
      {4, "4 points placed, 1 point left"},
      {5, "5 points placed"},
  };
  for (const Case& c : cases) {
    // Puts the stats back to 2 before the page is rebuilt, so that the points of the previous case
    // do not carry over.
    set_stats(kCustom, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    build();
    // Each point goes to a different stat, so four placed points raise stats 0 to 3 and the text
    // has to add up over the stats.
    for (int i = 0; i < c.placed; ++i) add_to_stat(kCustom, static_cast<std::uint32_t>(i), 1);
    EXPECT_EQ(budget_text(), c.text);
    EXPECT_EQ(method(kChanged, window()), c.placed != 0 ? 1u : 0u);
  }
}

TEST_F(StatPage, TheBudgetTextOfABuiltInCharacterTellsThePointsSpentAndBought) {
  build();
  add_to_stat(kBuiltIn, 2, 1);
  a.put<std::int32_t>(career(kBuiltIn) + 8, 900);
  EXPECT_EQ(budget_text(), "100 spent on 1 point");
  // The first purchase stays in place and both are measured from build(): 1000 - 750 = 250 points
  // for stats 2 and 5.
  add_to_stat(kBuiltIn, 5, 1);
  a.put<std::int32_t>(career(kBuiltIn) + 8, 750);
  EXPECT_EQ(budget_text(), "250 spent on 2 points");
}

TEST_F(StatPage, ALongBudgetTextIsCutToItsBuffer) {
  // With nothing bought the window shows this text word, so a long one is enough to overrun the
  // 128 bytes at 204.
  text_word(0x52E808, std::string(200, 'x'));
  build();
  EXPECT_EQ(budget_text(), std::string(127, 'x'));
  EXPECT_EQ(a.get<std::uint8_t>(window() + 204 + 127), 0);
}

TEST_F(StatPage, AnUnchangedPageIsLeftWithoutABox) {
  build();
  press_confirm();
  direction(0xFFFFFFFF);
  // Poll looks at the highlighted item, so the closing item must be highlighted for the confirm
  // press to leave the page. Poll then answers 1; back answers 2, and 0 means the page stays.
  kits->screens_kit.menu_toolkit.list_highlight(u32(kPage + 1168), 0xFFFFFFFF);
  EXPECT_EQ(method(kPoll, kPage), 1u) << "confirm on the closing item";
  // The word at 1568 holds the open confirmation box, or 0 when there is none.
  EXPECT_EQ(u32(kPage + 1568), 0u);
  press_back();
  EXPECT_EQ(method(kPoll, kPage), 2u);
  EXPECT_EQ(sounds(), (Words{145, 147}));
}

TEST_F(StatPage, AConfirmedBackButtonBoxAppliesTheChangesAndLeavesBack) {
  build();
  add_to_stat(kBuiltIn, 4, 1);  // one point bought on the slider
  press_back();
  EXPECT_EQ(method(kPoll, kPage), 0u);
  // Kept now because the next poll clears the page's pointer, and the delete is checked against
  // this address.
  const std::uint32_t box = u32(kPage + 1568);
  ASSERT_NE(box, 0u);
  EXPECT_EQ(u32(box), 0x518784u);
  // The page remembers at 1572 which answer to give once the box is confirmed: 2 for back, 1 for
  // the closing item.
  EXPECT_EQ(u32(kPage + 1572), 2u);
  // The text says 0 spent because add_to_stat raised the stat without lowering the balance.
  EXPECT_EQ(a.memory.cstring(box + 20, 128), "0 spent on 1 point");

  forget();
  // The box opens on the entry that declines, so a confirm press without this move would only
  // close it.
  direction(3);  // onto the entry that confirms
  press_confirm();
  EXPECT_EQ(method(kPoll, kPage), 2u);
  EXPECT_EQ(u32(kPage + 1568), 0u);
  EXPECT_EQ(args_of("virtual_delete"), (std::vector<Words>{{box, 1}}));
  EXPECT_EQ(a.i32(item(4) - 24 + 8), 4) << "the bought point is the slider's new floor";
  EXPECT_EQ(a.i32(item(4) - 24 + 4), 4);
}

TEST_F(StatPage, ABackPressInTheConfirmingFrameReplacesTheBoxWithoutLeakingIt) {
  build();
  add_to_stat(kBuiltIn, 0, 1);
  kits->screens_kit.menu_toolkit.list_highlight(u32(kPage + 1168), 0xFFFFFFFF);
  // Both presses wait for the same poll. Confirm on the closing item opens one box, then back
  // opens a second while the first is still up, which is reported by an assertion.
  press_confirm();
  press_back();
  EXPECT_EQ(method(kPoll, kPage), 0u);
  EXPECT_EQ(assertions(), Words{0x539D1C});
  // This is the confirmation box's constructor, whose first argument is the box, so the recorded
  // calls give both addresses in order of creation.
  const auto boxes = args_of("engine_00425fa0");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(args_of("virtual_delete"), (std::vector<Words>{{boxes[0].at(0), 1}})) << "the first box is freed";
  EXPECT_EQ(u32(kPage + 1568), boxes[1].at(0));
  // The answer of the later press is the one kept: 2 for back, not the 1 that the closing item had
  // stored.
  EXPECT_EQ(u32(kPage + 1572), 2u);
}

TEST_F(StatPage, ADeclinedBoxClosesAndThePageStays) {
  build();
  add_to_stat(kBuiltIn, 0, 1);
  press_back();
  method(kPoll, kPage);
  ASSERT_NE(u32(kPage + 1568), 0u);
  // No direction is given, so the highlight stays on the declining entry.
  direction(0xFFFFFFFF);
  press_confirm();
  EXPECT_EQ(method(kPoll, kPage), 0u);
  EXPECT_EQ(u32(kPage + 1568), 0u);
  EXPECT_EQ(a.i32(item(0) - 24 + 8), 3) << "the floor stays where it was";
}

TEST_F(StatPage, ANewCustomSkaterAlwaysConfirmsTheClosingItemAndNeverAsksOnBack) {
  new_custom_skater();
  build();
  // No point has been placed yet. For a new custom skater the closing item asks all the same,
  // unlike the unchanged built-in page.
  kits->screens_kit.menu_toolkit.list_highlight(u32(kPage + 1168), 0xFFFFFFFF);
  press_back();
  EXPECT_EQ(method(kPoll, kPage), 2u);
  EXPECT_EQ(a.get<std::uint8_t>(kCustomRecord + 34), 1) << "the flag stays set";

  press_confirm();
  EXPECT_EQ(method(kPoll, kPage), 0u);
  ASSERT_NE(u32(kPage + 1568), 0u);
  EXPECT_EQ(u32(kPage + 1572), 1u);
  direction(3);
  press_confirm();
  EXPECT_EQ(method(kPoll, kPage), 1u);
  EXPECT_EQ(a.get<std::uint8_t>(kCustomRecord + 34), 0) << "confirmed: the free points are spent";
}

TEST_F(StatPage, ABuiltInCharacterLeavingLeavesTheCustomSkatersFlagAlone) {
  // The flag is set on the custom record while the built-in character is the chosen one, so
  // clearing it without looking at the character would show up here.
  a.put<std::uint8_t>(kCustomRecord + 34, 1);
  build();
  kits->screens_kit.menu_toolkit.list_highlight(u32(kPage + 1168), 0xFFFFFFFF);
  press_confirm();
  EXPECT_EQ(method(kPoll, kPage), 1u);
  EXPECT_EQ(a.get<std::uint8_t>(kCustomRecord + 34), 1);
}

TEST_F(StatPage, ResettingTheSlidersMovesTheStatsToTheNewSetAndShowsThePlacedPoints) {
  new_custom_skater();
  set_stats(kCustom, {9, 2, 2, 2, 2, 2, 2, 2, 2, 2});
  build();
  a.put<std::int8_t>(kCustomRecord + 36, 1);   // from stat set 2 to stat set 1
  a.put<std::int32_t>(kCustomRecord + 44, 3);  // three points placed on stat 0
  a.put<std::int32_t>(kCustomRecord + 48, 1);
  // The argument is the old set, whose amounts are taken off before the new ones are added. Stat 0
  // goes 9 - 1 + 1 = 9 and the others go 2 - 0 + 1 = 3.
  method(kResetSliders, kPage, 2);
  EXPECT_EQ(stats(kCustom), (std::vector<int>{9, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
  EXPECT_EQ(a.i32(item(0) - 24 + 8), 9);
  EXPECT_EQ(a.i32(item(0) - 24 + 4), 10) << "9 + 3 shows 10 at most";
  EXPECT_EQ(a.i32(item(1) - 24 + 8), 3);
  EXPECT_EQ(a.i32(item(1) - 24 + 4), 4);
  EXPECT_TRUE(assertions().empty());
}

TEST_F(StatPage, AdjustingTheBudgetMovesStatsAndBaselineTogether) {
  build();
  // Selects stat set 1 for the character. Adjusting from set 0 then gives 3 - 0 + 1 = 4 for each
  // stat.
  a.put<std::int8_t>(0x53A506 + 368 * kBuiltIn, 1);
  method(kAdjust, window(), 0);
  EXPECT_EQ(stats(kBuiltIn), (std::vector<int>{4, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
  // The baseline rose by the same amounts, so a change of stat set does not count as a purchase.
  EXPECT_EQ(method(kChanged, window()), 0u);
}

TEST_F(StatPage, APageWhoseBlocksCouldNotBeHadWritesNothingNearZero) {
  // Allocations of these sizes fail in turn. A write through a null block plus a field offset
  // would land near address zero, in the range that guard_low watches.
  for (const std::uint32_t refused : {332u, 380u, 848u}) {
    refused_ = {refused};
    guard_low();
    // Raised before build(), so it belongs to the baseline and back leaves without a box.
    add_to_stat(kBuiltIn, 0, 1);
    build();
    method(kUpdate, kPage);
    method(kDraw, kPage, 0, 0);
    press_back();
    EXPECT_EQ(method(kPoll, kPage), 2u) << "refused " << refused;
    if (refused == 380) {
      EXPECT_EQ(item(0) | item(10), 0u) << "no items without their properties";
    }
    EXPECT_TRUE(low_untouched()) << "refused " << refused;
  }
}

TEST_F(StatPage, UpdateAndDrawSkipAHiddenPageAndDeleteFreesIt) {
  build();
  // A nonzero word at 20 hides the page, and then neither routine makes a call.
  put_u32(kPage + 20, 1);
  method(kUpdate, kPage);
  method(kDraw, kPage, 0, 0);
  EXPECT_TRUE(call_names().empty());
  put_u32(kPage + 20, 0);
  press(trigger(kPad1, 10));
  method(kUpdate, kPage);
  EXPECT_EQ(sounds(), Words{144});
  EXPECT_EQ(count("vcall_004b70b0"), 1) << "the budget window refreshed";
  forget();
  EXPECT_EQ(method(kDelete, kPage, 1), kPage);
  EXPECT_EQ(args_of("operator_delete").back(), Words{kPage});
  const auto fonts = args_of("font_destroy");
  // Guards the step back from end() below. Other fonts may be destroyed earlier, so only the last
  // three are compared.
  ASSERT_GE(fonts.size(), 3u);
  EXPECT_EQ(std::vector<Words>(fonts.end() - 3, fonts.end()),
            (std::vector<Words>{{kPage + 836}, {kPage + 504}, {kPage + 172}}))
      << "the box, number and label fonts, in that order";
}

}  // namespace
}  // namespace plankrun::testing
