// The options screen through its natives at their retail addresses, on the
// menu toolkit's real lists and items: the menu's construction (start page,
// entries, styles, set-up) and teardown, sync and apply, the page steps with
// their refusals and transitions, the update's page switch and prompts, the
// draw, and whole visits traced on the recording host.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kitdll/kits/kits_instance.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/options/host_options.h"
#include "tests/runtime/frontend/options/options_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using namespace options_fixture;

// Routines that work on an object go through method() with the object first, and free functions
// through call(). When the menu itself calls a page routine, the host records it under the name
// "engine_" plus the eight-digit address, so 0x4892A0 is found as "engine_004892a0".
constexpr std::uint32_t kScreenCall = 0x481200, kRun = 0x483EF0, kSync = 0x482770, kApply = 0x482870,
                        kCheatsAvailable = 0x482450, kDelete = 0x482460,
                        kStep = 0x482E60, kUpdate = 0x482A40, kDraw = 0x482950, kSetPrompts = 0x4826F0;
// Scratch word handed to the screen call, which writes its answer there as well as returning it.
constexpr std::uint32_t kResultWord = 0x200C0000;
// One-byte press flags. The two pads' blocks lie 0x16C bytes apart, so each second-pad address is
// the first pad's plus 0x16C: 0x56B029 + 0x16C = 0x56B195.
constexpr std::uint32_t kConfirm1 = 0x56B029, kConfirm2 = 0x56B195, kBack1 = 0x56AFF9, kBack2 = 0x56B165;

// In each row the first number is 0 for a routine reached through call() and 2 for one that takes
// an object. The last number counts the arguments after the object: the card page's constructor
// takes 8, the replay page's takes 7 because it has no mode.
TEST(OptionsScreenRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x481200, "Options_ScreenCall", 0, 2},    {0x481210, "OptionsMenu_Construct", 2, 0},
      {0x482450, "Options_CheatsAvailable", 0, 0}, {0x482460, "OptionsMenu_ScalarDelete", 2, 1},
      {0x482480, "OptionsMenu_Destroy", 2, 0},   {0x4826F0, "OptionsMenu_SetPrompts", 2, 2},
      {0x482770, "OptionsMenu_Sync", 2, 0},      {0x482870, "OptionsMenu_Apply", 2, 0},
      {0x482950, "OptionsMenu_Draw", 2, 2},      {0x482A40, "OptionsMenu_Update", 2, 0},
      {0x482E60, "OptionsMenu_Step", 2, 0},      {0x483EF0, "Options_Run", 0, 0},
      {0x4872B0, "CardPage_Construct", 2, 8},    {0x487330, "CardPage_ScalarDelete", 2, 1},
      {0x487350, "CardPage_Destroy", 2, 0},      {0x487360, "CardPage_Update", 2, 0},
      {0x487370, "CardPage_Draw", 2, 2},         {0x487390, "CardPage_Step", 2, 0},
      {0x4873B0, "ReplayPage_Construct", 2, 7},  {0x487410, "ReplayPage_ScalarDelete", 2, 1},
      {0x487430, "ReplayPage_Destroy", 2, 0},    {0x487440, "ReplayPage_Update", 2, 0},
      {0x487450, "ReplayPage_Draw", 2, 2},       {0x487470, "ReplayPage_Step", 2, 0},
      {0x486B10, "SoundLevels_Construct", 2, 7}, {0x486E80, "SoundLevels_ScalarDelete", 2, 1},
      {0x486EA0, "SoundLevels_Destroy", 2, 0},   {0x486F80, "SoundLevels_Update", 2, 0},
      {0x487130, "SoundLevels_Draw", 2, 2},      {0x4871E0, "SoundLevels_Step", 2, 0},
      {0x487280, "SoundLevels_HasSelection", 2, 0}, {0x4872A0, "SoundLevels_NoSelection", 2, 0},
      {0x4885D0, "CheatsPage_Construct", 2, 7},  {0x488D50, "CheatsPage_ScalarDelete", 2, 1},
      {0x488D70, "CheatsPage_Destroy", 2, 0},    {0x488E30, "CheatsPage_Update", 2, 0},
      {0x488E40, "CheatsPage_Draw", 2, 2},       {0x4891A0, "CheatsPage_Step", 2, 0},
      {0x489240, "CheatsPage_Refresh", 2, 0},    {0x4892A0, "CheatsPage_Store", 2, 0},
      {0x489350, "CheatsPage_Switchable", 2, 0}, {0x489390, "CheatsPage_OnBack", 2, 0},
  });
}


// The two request words are one-shot: the constructor reads one, picks the page and zeroes it.
// When both are set the first wins and the second is left for a later construction, which is why
// the last case still reads 1 in card_after.
TEST_F(OptionsScreens, TheStartPageComesFromTheRequestWords) {
  const struct {
    std::uint32_t credits, card, page, credits_after, card_after;
  } cases[] = {{0, 0, 20, 0, 0}, {2, 0, 23, 0, 0}, {0, 1, 28, 0, 0}, {1, 1, 23, 0, 1}};
  for (const auto& c : cases) {
    put_u32(0x561CDC, c.credits);
    put_u32(0x561CE0, c.card);
    construct();
    // Offset 2412 is the current page and 2416 the requested one. They start equal, so the first
    // update has no page switch to make.
    EXPECT_EQ(field(2412), c.page);
    EXPECT_EQ(field(2416), c.page);
    EXPECT_EQ(u32(0x561CDC), c.credits_after);
    EXPECT_EQ(u32(0x561CE0), c.card_after);
  }
}

// Four lists hang off the menu at 844, 848, 852 and 856. The three sub-lists start with a heading
// of id 0, and all four end with id 19.
TEST_F(OptionsScreens, TheListsHoldTheirEntriesInTableOrder) {
  construct();
  EXPECT_EQ(field(0), 0x5193C4u);
  EXPECT_EQ(ids(field(844)), (std::vector<int>{1, 2, 3, 4, 5, 17, 12, 13, 18, 19}));
  EXPECT_EQ(item(0, 9), 0u);
  EXPECT_EQ(ids(field(848)), (std::vector<int>{0, 6, 7, 19}));
  EXPECT_EQ(ids(field(852)), (std::vector<int>{0, 8, 9, 10, 19}));
  EXPECT_EQ(ids(field(856)), (std::vector<int>{0, 14, 15, 16, 19}));
  EXPECT_EQ(u32(item(1, 0)), 0x518ED4u);  // the headings
  // Offset 80 of an item is its style block. Headings take the block at 864, ordinary entries the
  // one at 860.
  EXPECT_EQ(u32(item(1, 0) + 80), field(864));
  EXPECT_EQ(u32(item(0, 0) + 80), field(860));
  // The stepper rows, made by their retail constructor over a text table.
  EXPECT_EQ(field(2420), item(1, 1));
  // The menu keeps direct pointers to these two rows so that sync and apply can reach their values
  // without searching the list.
  EXPECT_EQ(field(2424), item(1, 2));
  const auto rows = args_of("engine_004189c0");
  ASSERT_EQ(rows.size(), 2u);
  // The recorded arguments are the item, its id, its style, the text table, the number of texts
  // and one more word. Only id 7's call is checked in full.
  EXPECT_EQ(rows[1], (Words{item(1, 2), 7, field(860), 0x7FF00400, 3, 1}));
  // The table is read back after the constructor has returned. All three entries point at the same
  // text here, so this checks its length and place, not which text goes where.
  EXPECT_EQ(a.i32s(0x7FF00400, 3), (std::vector<int>{0x20300000, 0x20300000, 0x20300000}));
  // The main list's box and the others'.
  EXPECT_EQ(a.i32s(field(844) + 428, 1), std::vector<int>{1});
  // The word at 440 is 2 for the main list and 3 for the display list, and the word at 428 is 1
  // against 0, so the main list must not be given the sub-lists' settings.
  EXPECT_EQ(a.i32(field(844) + 440), 2);
  EXPECT_EQ(a.i32(field(848) + 440), 3);
  EXPECT_EQ(a.i32(field(848) + 428), 0);
  // Every list got the arrows with gap 5 and was laid out.
  for (const std::uint32_t list : {844u, 848u, 852u, 856u}) {
    EXPECT_EQ(u32(field(list) + 8), field(2404));
    EXPECT_EQ(u32(field(list) + 12), field(2408));
    EXPECT_EQ(a.i32(field(list) + 16), 5);
  }
  // The records are in call order: the sprite at 176 is constructed first, the arrow at 2404
  // second.
  EXPECT_EQ(args_of("sprite_construct")[1], (Words{field(2404), 0x527C20, 1, 0, 0}));
  EXPECT_EQ(args_of("sprite_construct")[0], (Words{field(176), 0x535CC0, 1, 64, 64}));
}

// Two independent switches: the host option turns off ids 1 and 2 together, the cheats answer
// turns off id 17 alone. Disabled entries stay in the list, so the order of ids does not change.
TEST_F(OptionsScreens, ControlsAndCheatsEntriesFollowTheirSwitches) {
  const struct {
    bool controls_off;
    std::uint32_t cheats;
    std::vector<int> enabled;  // ids 1, 2, 17
  } cases[] = {{false, 1, {1, 1, 1}}, {true, 1, {0, 0, 1}}, {false, 0, {1, 1, 0}}, {false, 0xFFFFFFFF, {1, 1, 0}}};
  for (const auto& c : cases) {
    // The option is read while the menu is being constructed, so it has to be set before
    // construct().
    runtime::host_options().controls_menu_disabled = c.controls_off;
    a.host.answers["engine_00416de0"] = c.cheats;
    construct();
    // Offset 12 of an item is its enabled byte. Item 5 of the main list is id 17, the sixth in the
    // table order.
    EXPECT_EQ((std::vector<int>{a.get<std::uint8_t>(item(0, 0) + 12), a.get<std::uint8_t>(item(0, 1) + 12),
                                a.get<std::uint8_t>(item(0, 5) + 12)}),
              c.enabled);
  }
  for (const auto& [answer, available] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
           {3, 1}, {0, 0}, {0xFFFFFFFF, 0}, {0x80000000, 0}}) {
    // The answer is compared as a signed number and reduced to 0 or 1: 3 gives 1, while 0xFFFFFFFF
    // and 0x80000000 are negative and give 0.
    a.host.answers["engine_00416de0"] = answer;
    EXPECT_EQ(call(kCheatsAvailable), available) << answer;
  }
}

TEST_F(OptionsScreens, FontsStylesAndThePreviewSetUp) {
  construct();
  // Font 1 and font 2 from their loaded fonts, then the font table.
  EXPECT_EQ(args_of("font_find"), (std::vector<Words>{{0x525458}, {0x52544C}}));
  // The two font objects are embedded in the menu at 180 and 512, not allocated apart, so their
  // fields are read at offsets from kMenu.
  EXPECT_EQ(a.i32s(kMenu + 180 + 4, 4), (std::vector<int>{1, 3, 0, 0}));
  EXPECT_EQ(a.i32(kMenu + 180 + 48), 3072);
  EXPECT_EQ(a.i32s(kMenu + 512 + 4, 3), (std::vector<int>{0, 3, 0}));
  EXPECT_EQ(a.i32(kMenu + 512 + 16), 4);  // not written: the loaded font's
  EXPECT_EQ(a.i32(kMenu + 512 + 48), 2048);
  const std::uint32_t block_a = field(860), block_b = field(864);
  EXPECT_EQ(a.i32s(block_a + 336, 2), (std::vector<int>{3072, 3072}));
  EXPECT_EQ(a.i32(block_a + 52), 3072);
  EXPECT_EQ(a.i32s(block_b + 344, 3), (std::vector<int>{145, 18, 15}));
  // The six words from offset 356 must be equal in both style blocks; they are compared with each
  // other, not with fixed numbers.
  EXPECT_EQ(a.i32s(block_b + 356, 6), a.i32s(block_a + 356, 6));
  // The view record, the camera and the model views.
  EXPECT_EQ(a.get<std::uint16_t>(kMenu + 2488), 640);
  EXPECT_EQ(a.get<std::uint16_t>(kMenu + 2490), 480);
  EXPECT_EQ(a.get<std::uint16_t>(kMenu + 2500), 1706);
  EXPECT_EQ(a.i32(0x55F7D4), -600);
  EXPECT_EQ(args_of("engine_00464710"), (std::vector<Words>{{10, 6000, 2048}}));
  const auto views = args_of("engine_00418fc0");
  // A fatal check, because views[2] is read next and would run past the end if fewer views had
  // been made.
  ASSERT_EQ(views.size(), 3u);
  // The third view shares its position record at 0x55F7C8 with the camera distance checked above:
  // 0x55F7D4 lies 12 bytes into it.
  EXPECT_EQ(views[2], (Words{field(2464), 0x535C74, 0x55F7C8, kMenu + 2488, kMenu + 2508, 0, 0, 0}));
  for (const std::uint32_t view : {2456u, 2460u, 2464u}) EXPECT_EQ(a.i32(field(view) + 40), 30);
  // The window's children: the four prompts, the cheats page, the views.
  EXPECT_EQ(a.i32(kMenu + 168), 8);
  // The cheats page is made with the menu and borrows its first font and both arrows. The sound
  // page is different: it is made only when its entry is confirmed.
  EXPECT_EQ(args_of("engine_004885d0"),
            (std::vector<Words>{{field(2468), kMenu + 180, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, field(2404), field(2408)}}));
  const auto prompts = args_of("prompt_window_construct");
  ASSERT_EQ(prompts.size(), 4u);
  // The last prompt gets both of its heights here: 220, where it stands when shown, and 260, where
  // it waits when lowered. The update test reads the same two numbers back.
  EXPECT_EQ(prompts[3], (Words{field(2484), 0x525400, 0x5252F0, kMenu + 512, 50, 220, 0xFFFFFFFF, 260}));
}

// The game keeps its two display options as zero or non-zero words, the menu as stepper values 1
// and 2. Sync and apply are the two directions of that conversion, and a change to one needs the
// matching change in the other.
TEST_F(OptionsScreens, SyncAndApplyMoveTheValuesBetweenMenuAndGame) {
  construct();
  put_u32(0x55FCC0, 0);
  put_u32(0x55FCC4, 7);
  a.put<std::uint8_t>(0x5601CC, 1);
  a.put<std::uint8_t>(0x5601CD, 1);
  highlight(844, 3);
  // The construction has already left calls in the log, so it is emptied to make the refresh found
  // below sync's own.
  forget_calls();
  method(kSync, kMenu);
  // A zero word becomes stepper value 2 and any non-zero word becomes 1: the words 0 and 7 give 2
  // and 1.
  EXPECT_EQ(a.i32(field(2420) + 16), 2);
  EXPECT_EQ(a.i32(field(2424) + 16), 1);
  EXPECT_EQ(method(kListHighlightedId, field(844)), 1u);  // entry 1 wins over entry 2
  // Both return flags are used up by one sync, including the one for entry 2 that lost, so it
  // cannot move the highlight next time.
  EXPECT_EQ(a.get<std::uint8_t>(0x5601CC) + a.get<std::uint8_t>(0x5601CD), 0);
  EXPECT_EQ(args_of("engine_00489240"), (std::vector<Words>{{field(2468)}}));

  const struct {
    std::uint32_t card;
    std::vector<int> words_after;
    std::size_t stores;
  } cases[] = {{0, {1, 0}, 1}, {1, {5, 5}, 0}};
  for (const auto& c : cases) {
    put_u32(field(2420) + 16, 1);
    put_u32(field(2424) + 16, 2);
    put_u32(0x55FCC0, 5);
    put_u32(0x55FCC4, 5);
    put_u32(0x561CE0, c.card);
    forget_calls();
    method(kApply, kMenu);
    EXPECT_EQ(a.i32s(0x55FCC0, 2), c.words_after);
    EXPECT_EQ(args_of("engine_004892a0").size(), c.stores);
    EXPECT_EQ(call_names().back(), "engine_00413c10");  // serialised in every case
  }
}

// The step's result is 0 to stay in the menu, 1 to leave by a confirmed entry and 2 to leave by
// back. Sound 145 goes with acceptance, 146 with a refusal and 147 with back.
TEST_F(OptionsScreens, TheMainPageConfirmsRefusesAndGoesBack) {
  struct Case {
    const char* what;
    std::uint32_t id;
    bool pad1, pad2, back, controls_off;
    std::uint32_t result, requested;
    Words sounds;
    bool back_left;
  };
  // Movies and saved refuse any press in which the second pad takes part, even when the first pad
  // confirms in the same frame, while sound accepts either pad. A refusal keeps the request at
  // page 20 and the result at 0.
  const Case cases[] = {
      {"key configuration", 1, true, false, false, false, 1, 20, {145}, false},
      {"sound page", 3, true, false, false, false, 0, 27, {145}, false},
      {"done", 19, true, false, false, false, 1, 20, {145}, false},
      {"confirm wins over back", 4, true, false, true, false, 0, 23, {145}, true},
      {"second pad on movies", 4, false, true, false, false, 0, 20, {146}, false},
      {"second pad on saved", 5, true, true, false, false, 0, 20, {146}, false},
      {"second pad on sound", 3, false, true, false, false, 0, 27, {145}, false},
      {"controls off", 2, true, false, false, true, 0, 20, {146}, false},
      {"back", 4, false, false, true, false, 2, 20, {147}, false},
  };
  for (const Case& c : cases) {
    runtime::host_options().controls_menu_disabled = c.controls_off;
    // A fresh menu for each case, since an accepted entry changes the requested page and may fill
    // a page slot.
    construct();
    highlight(844, c.id);
    a.put<std::uint8_t>(kConfirm1, c.pad1);
    a.put<std::uint8_t>(kConfirm2, c.pad2);
    a.put<std::uint8_t>(kBack1, c.back);
    forget_calls();
    EXPECT_EQ(method(kStep, kMenu), c.result) << c.what;
    EXPECT_EQ(requested(), c.requested) << c.what;
    EXPECT_EQ(sounds(), c.sounds) << c.what;
    // Both confirm flags are consumed even when the entry refuses, so a held-over press cannot
    // fire again next frame.
    EXPECT_EQ(a.get<std::uint8_t>(kConfirm1) + a.get<std::uint8_t>(kConfirm2), 0) << c.what;
    // Confirm is handled first and ends the step, so a back press in the same frame stays set.
    // Only the step that acts on it clears it.
    EXPECT_EQ(a.get<std::uint8_t>(kBack1), c.back_left ? 1 : 0) << c.what;
  }
  // This is the flag from which sync puts the highlight back on entry 1. It is read after the
  // whole loop, so the later constructions and steps left it set.
  EXPECT_EQ(a.get<std::uint8_t>(0x5601CC), 1);
  // The sound page was made after its request, into its slot.
  construct();
  highlight(844, 3);
  a.put<std::uint8_t>(kConfirm1, 1);
  method(kStep, kMenu);
  // Slot 2440 receives the new page, which gets the same font and arrows as the cheats page.
  EXPECT_EQ(args_of("engine_00486b10"),
            (std::vector<Words>{{field(2440), kMenu + 180, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, field(2404), field(2408)}}));
}

// The step discards the second pad's presses before it looks at the list, so pages 22, 23 and 28
// need no refusal of their own as the main page does.
TEST_F(OptionsScreens, TheSubListsActOnlyOnTheFirstPad) {
  construct();
  on_page(23);
  highlight(852, 9);
  a.put<std::uint8_t>(kConfirm1, 1);
  a.put<std::uint8_t>(0x56B099, 1);  // a navigation edge
  forget_calls();
  EXPECT_EQ(method(kStep, kMenu), 1u);
  // Leaving for the credits sets the request word that the constructor tests, so the next menu
  // opens on page 23 instead of the main page.
  EXPECT_EQ(u32(0x561CDC), 1u);
  EXPECT_EQ(call_names().front(), "engine_00489670");
  // 0x56B164 is the start of the second pad's block, one byte before its back flag.
  EXPECT_EQ(args_of("engine_00489670").front(), Words{0x56B164});
  // The navigation sound 287 comes before the confirm sound, so movement is handled ahead of the
  // confirm in the same step.
  EXPECT_EQ(sounds(), (Words{287, 145}));

  // The movie list page is made before its request.
  highlight(852, 8);
  a.put<std::uint8_t>(kConfirm1, 1);
  method(kStep, kMenu);
  // Filled already by the step, before any update has made page 26 current.
  EXPECT_NE(field(2436), 0u);
  EXPECT_EQ(requested(), 26u);

  // Saved page: 15 applies (and serialises) before the card page opens in mode 0.
  on_page(28);
  highlight(856, 15);
  a.put<std::uint8_t>(kConfirm1, 1);
  forget_calls();
  EXPECT_EQ(method(kStep, kMenu), 0u);
  // The order matters: the options have to be in the save data before the card page can write it.
  EXPECT_LT(first("engine_00413c10"), first("engine_004872b0"));
  // Argument 0 is the page object itself and argument 1 the mode.
  EXPECT_EQ(args_of("engine_004872b0").at(0).at(1), 0u);
  EXPECT_EQ(requested(), 29u);
  // Back on a sub-list requests the main page and goes on.
  a.put<std::uint8_t>(kBack1, 1);
  // Page 29 has been requested but the current page is still 28 until an update runs, so the back
  // press is handled by the sub-list and replaces the request with 20.
  EXPECT_EQ(method(kStep, kMenu), 0u);
  EXPECT_EQ(requested(), 20u);
}

// A page object answers 0 while it is open and 1 or 2 when it ends. On an end the step deletes the
// object, clears its slot and requests the parent page. Two cases go further: a career taken and a
// loaded replay end the whole menu with result 1.
TEST_F(OptionsScreens, PageObjectsEndIntoTheirParentPages) {
  struct Case {
    const char* what;
    std::uint32_t page, slot, step_routine, answer;
    std::uint8_t mode;
    std::uint32_t result, requested, card_return;
    bool dropped;
  };
  const Case cases[] = {
      {"card, a career taken", 29, 2444, 0x487390, 1, 1, 1, 29, 1, true},
      {"card in mode 0", 29, 2444, 0x487390, 1, 0, 0, 28, 0, true},
      {"card backed out", 29, 2444, 0x487390, 2, 1, 0, 28, 0, true},
      {"card still open", 29, 2444, 0x487390, 0, 1, 0, 29, 0, false},
      {"replay loaded", 30, 2448, 0x487470, 1, 0, 1, 28, 0, true},
      {"replay backed out", 30, 2448, 0x487470, 2, 0, 0, 28, 0, true},
      {"sound done", 27, 2440, 0x4871E0, 1, 0, 0, 20, 0, true},
      {"movie list done", 26, 2436, 0x486830, 2, 0, 0, 23, 0, true},
      {"controls done", 31, 2452, 0x488160, 1, 0, 0, 20, 0, true},
  };
  for (const Case& c : cases) {
    construct();
    on_page(c.page);
    const std::uint32_t page_object = 0x20500000;
    put_u32(kMenu + c.slot, page_object);
    // The card page's constructor sets this byte to 1 for modes 1 and 5 and to 0 for mode 0. It
    // decides whether answer 1 leaves the menu or goes back to page 28.
    a.put<std::uint8_t>(page_object + 172, c.mode);
    put_u32(0x561CE0, 0);
    // Seven characters of prefix, eight hex digits and the terminator make 16 bytes, so 20 are
    // enough.
    char name[20];
    std::snprintf(name, sizeof name, "engine_%08x", c.step_routine);
    a.host.answers[name] = c.answer;
    forget_calls();
    EXPECT_EQ(method(kStep, kMenu), c.result) << c.what;
    EXPECT_EQ(args_of(name), (std::vector<Words>{{page_object}})) << c.what;
    EXPECT_EQ(requested(), c.requested) << c.what;
    // Set only when a career was taken. It makes the next menu open on page 28 and keeps apply
    // from writing over the loaded values.
    EXPECT_EQ(u32(0x561CE0), c.card_return) << c.what;
    // The slot must be cleared as soon as the page is deleted, or the next step would call into a
    // freed object. A page that is still open keeps its slot.
    EXPECT_EQ(field(c.slot), c.dropped ? 0u : page_object) << c.what;
    EXPECT_EQ(assertions(), Words{}) << c.what;
  }
}

// Page slots are expected to be empty when a page is made and full when it is stepped. Breaking
// either rule reports an assertion and the menu carries on, so each part checks the assertion's
// address and the state after it.
TEST_F(OptionsScreens, SlotsAndMissingPages) {
  construct();
  put_u32(kMenu + 2432, 0x20500000);
  highlight(844, 12);
  a.put<std::uint8_t>(kConfirm1, 1);
  forget_calls();
  method(kStep, kMenu);
  EXPECT_EQ(assertions(), Words{0x526874});  // the slot was taken: it is overwritten
  EXPECT_EQ(field(2432), args_of("engine_00485400").at(0).at(0));
  EXPECT_NE(field(2432), 0x20500000u);

  // A page that could not be made ends at once, back to where it came from.
  refuse_blocks = true;
  highlight(844, 3);
  a.put<std::uint8_t>(kConfirm1, 1);
  method(kStep, kMenu);
  refuse_blocks = false;
  EXPECT_EQ(field(2440), 0u);
  on_page(27);
  forget_calls();
  // With a null slot the step treats the page as ended: result 0, a request for the parent page 20
  // and one assertion.
  EXPECT_EQ(method(kStep, kMenu), 0u);
  EXPECT_EQ(args_of("engine_004871e0"), std::vector<Words>{});  // no step on address 0
  EXPECT_EQ(requested(), 20u);
  EXPECT_EQ(assertions(), Words{0x535D28});
  on_page(27);
  forget_calls();
  method(kUpdate, kMenu);  // the update passes it by
  // The prompts are still placed, but the page's selection query is skipped because there is no
  // object to ask.
  EXPECT_EQ(a.i32(field(2472) + 12), 220);
  for (const auto& name : call_names()) EXPECT_NE(name, "engine_00487280");

  // The gaps page has no step routine: back leaves it.
  on_page(24);
  put_u32(kMenu + 2428, 0x20500000);
  // The second pad's back is enough here, unlike on the sub-lists.
  a.put<std::uint8_t>(kBack2, 1);
  forget_calls();
  method(kStep, kMenu);
  EXPECT_EQ(sounds(), Words{147});
  EXPECT_EQ(field(2428), 0u);
  EXPECT_EQ(requested(), 20u);

  // 40 is no known page. The step reports it and answers 0, leaving the menu running.
  on_page(40);
  forget_calls();
  EXPECT_EQ(method(kStep, kMenu), 0u);
  EXPECT_EQ(assertions(), Words{0x527C8C});
}

// The step only writes the requested page; the update makes it current, resets the new page's list
// and then chooses the prompts. Until then every other routine still sees the old page.
TEST_F(OptionsScreens, TheUpdateSwitchesPagesAndPicksThePrompts) {
  construct();
  on_page(20);
  put_u32(kMenu + 2416, 22);
  highlight(844, 3);
  // Offset 408 is the highlighted index, not an id. The reset gives 1 and not 0 because index 0 is
  // the heading, which cannot be selected.
  put_u32(field(848) + 408, 3);  // the display list away from its first item
  forget_calls();
  method(kUpdate, kMenu);
  EXPECT_EQ(field(2412), 22u);
  EXPECT_EQ(a.i32(field(848) + 408), 1);               // reset to its first enabled item
  EXPECT_EQ(method(kListHighlightedId, field(844)), 3u);  // the main list keeps its highlight
  // Both pads' triggers are cleared on a switch, so the press that opened the page does not also
  // act on it.
  EXPECT_EQ(args_of("engine_00489670"), (std::vector<Words>{{0x56AFF8}, {0x56B164}}));

  // Reads the heights of the four prompts in slot order: 220 is raised, 260 lowered.
  const auto home_ys = [&] {
    std::vector<int> out;
    for (const std::uint32_t prompt : {2472u, 2476u, 2480u, 2484u}) out.push_back(a.i32(field(prompt) + 12));
    return out;
  };
  // The first answer raises the second prompt and the second answer raises the third: on page 21,
  // answers 0 and 1 give 220, 260, 220, 220. Page 23 always raises the third, and page 24 lowers
  // all four.
  const struct {
    std::uint32_t page;
    std::uint32_t first, second;  // the page's two answers
    std::vector<int> ys;
  } cases[] = {
      {20, 0, 0, {220, 260, 260, 220}},  {21, 0, 0, {220, 260, 260, 220}}, {21, 1, 0, {220, 220, 260, 220}},
      {21, 1, 1, {220, 220, 220, 220}}, {21, 0, 1, {220, 260, 220, 220}}, {23, 0, 0, {220, 260, 220, 220}},
      {27, 1, 0, {220, 220, 260, 220}}, {24, 0, 0, {260, 260, 260, 260}},
  };
  // The sound page must exist, or the update would skip its two queries and the page 27 case would
  // not see the answers.
  put_u32(kMenu + 2440, 0x20500000);
  for (const auto& c : cases) {
    on_page(c.page);
    // Both pages' queries get the same answers, and each case's page decides which pair is asked:
    // the cheats page on 21, the sound page on 27.
    a.host.answers["engine_00489350"] = c.first;
    a.host.answers["engine_00489390"] = c.second;
    a.host.answers["engine_00487280"] = c.first;
    a.host.answers["engine_004872a0"] = c.second;
    method(kUpdate, kMenu);
    EXPECT_EQ(home_ys(), c.ys) << c.page;
    // The word at 20 is a hidden flag, so 1 means not drawn. Page 24 is the one case here that
    // hides the prompts instead of only lowering them.
    EXPECT_EQ(a.i32(field(2472) + 20), c.page == 24 ? 1 : 0) << c.page;
    EXPECT_EQ(a.i32(field(2468) + 20), c.page == 21 ? 0 : 1) << c.page;  // the cheats page on its page only
    EXPECT_EQ(a.i32(field(2460) + 20), c.page == 27 ? 0 : 1) << c.page;
  }

  // The display page: a stepper row ticks on left and right only.
  const struct {
    std::uint32_t id, poll;
    Words sounds;
  } display[] = {{6, 0, {287}}, {7, 1, {287}}, {6, 2, {}}, {19, 0, {}}};
  // Polls 0 and 1 are the left and right answers and tick on a stepper row. Poll 2 does not, and
  // entry 19 is no stepper, so it stays silent even on 0.
  for (const auto& d : display) {
    on_page(22);
    highlight(848, d.id);
    a.host.answers["engine_0046f650"] = d.poll;
    forget_calls();
    method(kUpdate, kMenu);
    EXPECT_EQ(sounds(), d.sounds) << d.id << " " << d.poll;
  }
}

// Draws the small picture on pages 24 and 25 only, and the background last on all pages tried.
TEST_F(OptionsScreens, DrawingAndPromptVisibility) {
  construct();
  // The two arguments are separate masks over the four prompts: visibility 0 hides them all, while
  // raised 15, all four bits, still puts each at 220.
  method(kSetPrompts, kMenu, 0u, 15u);
  for (const std::uint32_t prompt : {2472u, 2476u, 2480u, 2484u}) {
    EXPECT_EQ(a.i32(field(prompt) + 20), 1);
    EXPECT_EQ(a.i32(field(prompt) + 12), 220);
  }
  // The background takes its word through two reads: the pointer at 0x560FD4, then offset 136 of
  // what it points to.
  put_u32(0x560FD4, 0x20600000);
  put_u32(0x20600000 + 136, 0x20610000);
  for (const std::uint32_t page : {24u, 25u, 20u}) {
    on_page(page);
    forget_calls();
    method(kDraw, kMenu, 0, 0);
    // The recorded sprites have no method table, so their virtual draw is logged under address 0.
    // The picture is recognised by its object and x of 256.
    const auto sprites = args_of("vcall_00000000");
    const bool small = std::find(sprites.begin(), sprites.end(), Words{field(176), 256, 0, 0}) != sprites.end();
    EXPECT_EQ(small, page != 20) << page;
    EXPECT_EQ(args_of("engine_004d7990"), (std::vector<Words>{{kBackground, 0x20610000, 0, 0}}));
    EXPECT_EQ(call_names().back(), "engine_004d7990");
  }
  // Offset 172 holds the background. With it null, draw reports an assertion and skips the
  // background call.
  put_u32(kMenu + 172, 0);
  forget_calls();
  method(kDraw, kMenu, 0, 0);
  EXPECT_EQ(assertions(), Words{0x525470});
  EXPECT_EQ(args_of("engine_004d7990"), std::vector<Words>{});
}

// Ownership: the menu deletes its lists, its background and any page object still open. Bit 0 of
// the argument makes it free its own block too, and that has to come last because the others are
// found through it.
TEST_F(OptionsScreens, TeardownDeletesWhatTheMenuOwns) {
  construct();
  const Words lists = {field(844), field(848), field(852), field(856)};
  put_u32(kMenu + 2436, 0x20500000);  // an open movie list page
  forget_calls();
  method(kDelete, kMenu, 1u);
  Words freed;
  for (const auto& args : args_of("operator_delete")) freed.push_back(args.at(0));
  for (const std::uint32_t list : lists) EXPECT_NE(std::find(freed.begin(), freed.end(), list), freed.end());
  EXPECT_EQ(freed.back(), kMenu);
  EXPECT_EQ(args_of("engine_004d78c0"), (std::vector<Words>{{kBackground}}));
  EXPECT_EQ(args_of("crt_delete"), (std::vector<Words>{{kBackground}}));
  bool page_deleted = false;
  // The page is deleted through its own method table, whose address is not fixed here, so the call
  // is matched by the "vcall_" prefix and its arguments: the object and 1.
  for (const SeenCall& call : a.host.seen) {
    if (call.name.rfind("vcall_", 0) == 0 && call.args == Words{0x20500000, 1}) page_deleted = true;
  }
  EXPECT_TRUE(page_deleted);
  const auto fonts = args_of("font_destroy");
  // The second font is destroyed before the first, the reverse of the order in which they were
  // made.
  EXPECT_LT(std::find(fonts.begin(), fonts.end(), Words{kMenu + 512}),
            std::find(fonts.begin(), fonts.end(), Words{kMenu + 180}));

  construct();
  put_u32(kMenu + 172, 0);
  put_u32(kMenu + 176, 0);
  forget_calls();
  // With neither background nor sprite the teardown still runs to its end, reporting one assertion
  // for each in that order.
  method(kDelete, kMenu, 0u);
  EXPECT_EQ(assertions(), (Words{0x525470, 0x535CCC}));
}

// One full visit: load fonts, allocate and construct, sync, clear the triggers, run frames, apply,
// tear down, unload fonts. The run returns after the first frame because back is already pressed.
TEST_F(OptionsScreens, AWholeVisitInOrder) {
  // Back on the main page in the first frame: the screen's answer is -1.
  a.put<std::uint8_t>(kBack1, 1);
  put_u32(0x56114C, 0x00406080);
  put_u32(0x56B834, 0x20700000);
  // Noted beforehand so the last delete can be matched to the menu's own block.
  const std::uint32_t menu = next_block;  // the first block the visit takes
  // Pad_ClearTriggers is a recorded call here: the back edge survives it.
  EXPECT_EQ(call(kScreenCall, 0u, kResultWord), 0xFFFFFFFFu);
  EXPECT_EQ(u32(kResultWord), 0xFFFFFFFFu);
  EXPECT_EQ(u32(0x56114C), 0x00406080u);
  const auto names = call_names();
  const auto at = [&](const std::string& name) { return first(name); };
  const std::vector<std::string> order = {
      "engine_0042fc70", "engine_004a90f0", "font_load", "operator_new", "engine_004a9330",
      "engine_00489240", "engine_00489670", "engine_004c8f30", "engine_004f7ce0", "engine_004892a0",
      "engine_00413c10", "engine_004d78c0", "font_unload", "engine_0046f480"};
  // first() gives a call's first position in the log, so each pair checks that one stage began
  // before the next; repeated calls later do not matter.
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i];
  EXPECT_EQ(args_of("font_load"), (std::vector<Words>{{0x525458}, {0x52544C}, {0x5254E0}}));
  EXPECT_EQ(args_of("font_unload"), (std::vector<Words>{{0x525458}, {0x52544C}, {0x5254E0}}));
  EXPECT_EQ(args_of("engine_004a90f0"), (std::vector<Words>{{0x20700000, 0x535D58, 0}}));
  // The menu's size in bytes, which the failure message at the end of the test repeats.
  EXPECT_EQ(args_of("operator_new").front(), Words{2560});
  EXPECT_EQ(args_of("engine_00413c10").size(), 1u);  // one apply
  EXPECT_EQ(names.back(), "engine_0046f480");
  EXPECT_EQ(args_of("operator_delete").back(), Words{menu});

  // The quit combination: the answer 0, apply twice, the sky restored.
  forget_calls();
  a.host.answers["engine_00452d30"] = 1;
  // Quitting gives 0 where back gives -1. This path applies the options twice, so apply has to
  // give the same state when it runs again.
  EXPECT_EQ(call(kRun), 0u);
  EXPECT_EQ(args_of("engine_00413c10").size(), 2u);
  EXPECT_EQ(u32(0x56114C), 0x00406080u);

  // No room for the menu: the run stops with a clear error.
  refuse_blocks = true;
  // Called on the screen object itself, so that the exception's text can be caught and compared.
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->screens_kit.options_screen.run(); }),
            "Options_Run: the 2560-byte options menu could not be allocated");
}

// Both pages are thin wrappers: the constructor picks a card-screen set-up, and step and draw
// forward to the card screen. Modes 1 and 5 share one set-up; mode 0 uses another with its own
// arguments.
TEST_F(OptionsScreens, TheCardAndReplayPagesHostTheMemoryCardScreen) {
  constexpr std::uint32_t kPage = 0x20500000;
  const struct {
    std::uint32_t mode;
    std::string setup;
    Words words;
    int mode_byte;
  } modes[] = {{1, "engine_0047a6c0", {1, 1, 0}, 1}, {5, "engine_0047a6c0", {1, 1, 0}, 1},
               {0, "engine_0047a0b0", {0x12, 0x12, 1}, 0}};
  for (const auto& m : modes) {
    forget_calls();
    // The constructor returns the object it was given, which the menu relies on to fill its slot.
    EXPECT_EQ(method(0x4872B0, kPage, m.mode, kMenu + 180, 0, 0, -1, -1, 0, 0), kPage);
    EXPECT_EQ(u32(kPage), 0x519464u);
    EXPECT_EQ(args_of(m.setup), std::vector<Words>{m.words});
    EXPECT_EQ(a.get<std::uint8_t>(kPage + 172), m.mode_byte);
  }
  forget_calls();
  EXPECT_EQ(method(0x4873B0, kPage, kMenu + 180, 0, 0, -1, -1, 0, 0), kPage);
  EXPECT_EQ(u32(kPage), 0x519484u);
  EXPECT_EQ(args_of("engine_0047a8a0"), std::vector<Words>{{1}});

  // The step passes the card screen's result on; only an end finalizes it.
  for (const std::uint32_t result : {0u, 1u, 2u, 3u}) {
    a.host.answers["engine_0047ac60"] = result;
    forget_calls();
    EXPECT_EQ(method(0x487470, kPage), result);
    const auto finalized = args_of("engine_0047ae10");
    // Results 1 and 2 are ends and are passed on to the finalizer. 0 and 3 are returned unchanged,
    // with no finalizing.
    EXPECT_EQ(finalized, result == 1 || result == 2 ? std::vector<Words>{{result}} : std::vector<Words>{});
  }
  forget_calls();
  method(0x487370, kPage, 0, 0);
  EXPECT_EQ(call_names().front(), "engine_0047ace0");
  forget_calls();
  EXPECT_EQ(method(0x487330, kPage, 1u), kPage);
  // The method table is set back to the base window's before the block is freed.
  EXPECT_EQ(u32(kPage), 0x5184B4u);
  EXPECT_EQ(args_of("operator_delete"), std::vector<Words>{{kPage}});
  // The deletion makes no card-screen call, so the card screen must already have been finalized by
  // the step that ended the page.
  for (const auto& name : call_names()) EXPECT_EQ(name.rfind("engine_0047a", 0), std::string::npos) << name;
}

class SoundLevelsPage : public OptionsScreens {
 protected:
  static constexpr std::uint32_t kPage = 0x20500000;
  // Every page starts from effects level 12 and music level 6, which the expected values below
  // depend on. The last two arguments stand for the arrows.
  void make_page() {
    put_u32(0x55FB3C, 12);
    put_u32(0x55FB40, 6);
    put_u32(0x52CB38, 0xFFFFFFFF);
    method(0x486B10, kPage, kFont, 0, 0, -1, -1, 0x20600000, 0x20600100);
  }
  std::uint32_t list() const { return u32(kPage + 176); }
  // Highlights by id rather than index: 0 is effects, 1 is music and 0xFFFFFFFF the done row.
  void on_row(std::uint32_t id) { method(kListHighlight, list(), id); }
};

TEST_F(SoundLevelsPage, ItsRowsGaugesAndMusic) {
  make_page();
  EXPECT_EQ(u32(kPage), 0x519444u);
  EXPECT_EQ(ids(list()), (std::vector<int>{0, 1, -1}));
  // The second word is the list's y, centred in a space of 190 starting at 50. A list 100 high
  // would sit at 50 + (190 - 100) / 2 = 95.
  EXPECT_EQ(a.i32s(list() + 412, 2), (std::vector<int>{a.i32(list() + 412), 50 + ((190 - a.i32(list() + 424)) >> 1)}));
  EXPECT_EQ(u32(list() + 8), 0x20600000u);
  EXPECT_EQ(a.i32(u32(kPage + 564) + 8), 1);
  EXPECT_EQ(args_of("sprite_construct"), (std::vector<Words>{{u32(kPage + 568), 0x535E7C, 1, 0, 0}}));
  EXPECT_TRUE(args_of("sprite_init").empty());
  for (const std::uint32_t gauge : {572u, 576u}) {
    EXPECT_EQ(u32(u32(kPage + gauge)), 0x518EA0u);
    // A new gauge shows 5 whatever the stored level is; the first update puts the real level in.
    EXPECT_EQ(a.i32s(u32(kPage + gauge) + 4, 3), (std::vector<int>{5, 5, 12}));  // value, base, range
    // Both gauges draw with the one sprite at 568, so it belongs to the page and not to either
    // gauge.
    EXPECT_EQ(u32(u32(kPage + gauge) + 16), u32(kPage + 568));
  }
  EXPECT_EQ(call_names().back(), "engine_004abcb0");
}

// The update steps the level of the highlighted row by one, keeps it within 0 to 12, then works
// out both volumes and the gauges. Only the highlighted row is limited.
TEST_F(SoundLevelsPage, TheUpdateEditsTheHighlightedLevel) {
  struct Case {
    const char* what;
    std::uint32_t row;
    int level;  // of the edited row before
    bool left, right;
    int effects_after, music_after;
    Words sounds;
    std::uint32_t effect_volume, music_volume;
  };
  // Effects volume is level * 0x3FFF / 12 and music volume level * 255 / 12, both rounded down:
  // music 7 gives 1785 / 12 = 148. On its own row music 40 is cut to 12 and gives 255; with the
  // done row highlighted it stays 40 and gives 850.
  const Case cases[] = {
      {"effects down", 0, 12, true, false, 11, 6, {145}, 11 * 0x3FFF / 12, 127},
      {"effects at 0", 0, 0, true, false, 0, 6, {145}, 0, 127},
      {"effects at 12", 0, 12, false, true, 12, 6, {145}, 16383, 127},
      {"decrease wins", 0, 5, true, true, 4, 6, {145}, 4 * 0x3FFF / 12, 127},
      {"music up", 1, 6, false, true, 12, 7, {}, 16383, 148},
      {"music too high", 1, 40, false, false, 12, 12, {}, 16383, 255},
      {"done row", 0xFFFFFFFF, 40, true, false, 12, 40, {}, 16383, 850},
  };
  for (const Case& c : cases) {
    make_page();
    on_row(c.row);
    put_u32(c.row == 1 || c.row == 0xFFFFFFFF ? 0x55FB40 : 0x55FB3C, static_cast<std::uint32_t>(c.level));
    // Left comes from the first pad and right from the second, so the cases also show that either
    // pad can edit.
    a.put<std::uint8_t>(0x56B079, c.left);
    a.put<std::uint8_t>(0x56B1F5, c.right);
    forget_calls();
    method(0x486F80, kPage);
    EXPECT_EQ(a.i32(0x55FB3C), c.effects_after) << c.what;
    EXPECT_EQ(a.i32(0x55FB40), c.music_after) << c.what;
    EXPECT_EQ(sounds(), c.sounds) << c.what;
    EXPECT_EQ(u32(0x52BE44), c.effect_volume) << c.what;
    EXPECT_EQ(u32(0x52BE48), c.music_volume) << c.what;
    // A press is consumed on a level row even when the level is already at its limit. On the done
    // row it is left set.
    const bool changed = c.row != 0xFFFFFFFF && (c.left || c.right);
    EXPECT_EQ(a.get<std::uint8_t>(0x56B079), changed ? 0 : c.left) << c.what;
    EXPECT_EQ(a.i32(u32(kPage + 572) + 0), 0x518EA0) << c.what;
    // The music plays on its own row only; the loop sound comes back elsewhere.
    const bool music_row = c.row == 1;
    EXPECT_EQ(args_of("engine_004abe20"), std::vector<Words>{{music_row ? 0u : 1u}}) << c.what;
    // The looping sound is silenced while the music row is highlighted, so the music can be
    // judged, and is back at 0x3FFF on the others.
    EXPECT_EQ(u32(0x561C84), music_row ? 0u : 0x3FFFu) << c.what;
    EXPECT_EQ(args_of("engine_00454710").size(), music_row ? 0u : 1u) << c.what;
    EXPECT_LT(first("engine_004ab9e0"), first("engine_004abe50")) << c.what;
    // The gauge's value and base both follow the level.
    EXPECT_EQ(a.i32s(u32(kPage + 572) + 4, 2), (std::vector<int>{c.effects_after, c.effects_after})) << c.what;
  }
}

// Confirm ends the page only on the done row, where its sound plays twice. On a level row it just
// sounds, and a back press in the same frame is still handled, giving 145, 147 and answer 2.
TEST_F(SoundLevelsPage, StepQueriesAndTeardown) {
  make_page();
  const struct {
    std::uint32_t row;
    bool confirm, back;
    std::uint32_t answer;
    Words sounds;
  } cases[] = {{0, true, false, 0, {145}}, {0xFFFFFFFF, true, false, 1, {145, 145}}, {1, false, true, 2, {147}},
               {1, true, true, 2, {145, 147}}, {0, false, false, 0, {}}};
  for (const auto& c : cases) {
    on_row(c.row);
    a.put<std::uint8_t>(0x56B195, c.confirm);
    a.put<std::uint8_t>(0x56AFF9, c.back);
    forget_calls();
    EXPECT_EQ(method(0x4871E0, kPage), c.answer);
    EXPECT_EQ(sounds(), c.sounds);
    // The two queries are exact opposites. The menu's update asks both on page 27 to choose its
    // prompts.
    EXPECT_EQ(method(0x487280, kPage), c.row != 0xFFFFFFFF ? 1u : 0u);
    EXPECT_EQ(method(0x4872A0, kPage), c.row == 0xFFFFFFFF ? 1u : 0u);
  }
  const std::uint32_t the_list = list(), gauge = u32(kPage + 572);
  forget_calls();
  method(0x486E80, kPage, 1u);
  Words freed;
  for (const auto& args : args_of("operator_delete")) freed.push_back(args.at(0));
  // The list goes first and the page's own block last, with the gauges in between.
  EXPECT_EQ(freed.front(), the_list);
  EXPECT_NE(std::find(freed.begin(), freed.end(), gauge), freed.end());
  EXPECT_EQ(freed.back(), kPage);
  EXPECT_LT(first("engine_004abc80"), first("engine_00454710"));
  // Teardown puts both volume words back to 0x3FFF, so the sounds are at full level whichever row
  // was highlighted.
  EXPECT_EQ((Words{u32(0x561C94), u32(0x561C84)}), (Words{0x3FFF, 0x3FFF}));
}

// Sets up 17 cheats with ids 0 to 16: 0 to 2 have no switch, 8 has a numeric value and the rest
// are on/off switches. All are unlocked and share one name.
class CheatsPage : public OptionsScreens {
 protected:
  static constexpr std::uint32_t kPage = 0x20500000, kName = 0x20310000, kUnit = 0x20310100;
  CheatsPage() {
    a.put_text(kName, "CHEAT");
    a.put_text(kUnit, "u");
    put_u32(0x52E70C, kUnit);
    // Three characters and the terminator fill exactly four bytes; a longer text would run into
    // the format at 0x535F14.
    a.put_text(0x535F10, "[%s");  // four bytes before the next text
    a.put_text(0x535F14, "%s=%d%s");
    a.put_text(0x535F20, "LOCKED");
    computed["engine_00416f50"] = [](const Words& w) { return w[0] <= 2 ? 0u : w[0] == 8 ? 2u : 1u; };
    // value8 is read when the routine is called, so a test can change it after the page is made
    // and then refresh. Other cheats answer 1 for odd ids and 0 for even ones.
    computed["engine_00416980"] = [this](const Words& w) { return w[0] == 8 ? value8 : w[0] % 2; };
    a.host.answers["engine_00416940"] = 1;
    a.host.answers["engine_00416e30"] = kName;
  }
  void make_page() { method(0x4885D0, kPage, kFont, 0, 0, -1, -1, 0x20600000, 0x20600100); }
  std::uint32_t list() const { return u32(kPage + 172); }
  // Row pointers follow the list pointer, four bytes apart: row(8) is at 176 + 32 = 208. Row 17 is
  // the exit row.
  std::uint32_t row(int i) const { return u32(kPage + 176 + 4 * static_cast<std::uint32_t>(i)); }
  std::uint32_t value8 = 100;
};

TEST_F(CheatsPage, RowsFollowTheCheatsKindsAndLocks) {
  make_page();
  EXPECT_EQ(u32(kPage), 0x5194C4u);
  EXPECT_EQ(args_of("engine_004710d0").size(), 0u);  // the toolkit's own scroll list, in place
  EXPECT_EQ(u32(list()), 0x518F18u);
  // 17 cheats and the exit row.
  EXPECT_EQ(a.i32(list() + 404), 18);
  EXPECT_EQ(item_text(row(0)), "CHEAT");
  // The row holds the raw value but shows a converted one. The texts in these tests fit value *
  // value * 18 / 1000 rounded down: 100 shows 180, and 60 shows 64 from 64.8.
  EXPECT_EQ(item_text(row(8)), "CHEAT=180u");
  EXPECT_EQ(a.i32(row(8) + 16), 100);
  EXPECT_EQ(args_of("engine_004189c0").size(), 13u);  // the switches: 3..16 but 8
  EXPECT_EQ(a.memory.cstring(0x7FF00480, 40), "[CHEAT");
  EXPECT_EQ(args_of("engine_004189c0").back(), (Words{row(16), 16, u32(kPage + 560), 0x7FF00400, 3, 1}));
  EXPECT_EQ(a.i32(row(17) + 8), -1);
  // The two styles: normal grey 128, the dimmed one's colours.
  const std::uint32_t dimmed = u32(kPage + 564);
  EXPECT_EQ(a.i32s(u32(kPage + 560) + 336, 2), (std::vector<int>{2048, 2048}));
  EXPECT_EQ(a.i32s(dimmed + 344, 6), (std::vector<int>{96, 64, 16, 64, 64, 64}));

  // Nothing unlocked: 17 dimmed, unselectable rows; the exit row comes first.
  a.host.answers["engine_00416940"] = 0;
  make_page();
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(item_text(row(i)), "LOCKED");
    EXPECT_EQ(a.get<std::uint8_t>(row(i) + 12), 0);
    EXPECT_EQ(u32(row(i) + 80), u32(kPage + 564));
  }
  // Offset 408 is the highlighted index. Rows 0 to 16 cannot be selected, so the highlight falls
  // to the exit row at 17.
  EXPECT_EQ(a.i32(list() + 408), 17);
}

// The value moves by 10 and stays within 50 to 150. The edit happens in the page's draw routine,
// not its update, so the draw has to run for a press to take effect.
TEST_F(CheatsPage, TheValueCheatStepsByTenWithinItsRange) {
  const struct {
    std::uint32_t start;
    std::uint32_t edge;  // left or right trigger of the first pad
    int value;
    std::string text;
  } cases[] = {{50, 0x56B079, 50, "CHEAT=45u"},  {150, 0x56B089, 150, "CHEAT=405u"},
               {90, 0x56B089, 100, "CHEAT=180u"}, {70, 0x56B079, 60, "CHEAT=64u"}};
  put_u32(0x52E3B0, kName);
  for (const auto& c : cases) {
    value8 = c.start;
    // Rebuilt for each case because the row takes its starting value from value8 when it is made.
    make_page();
    method(kListHighlight, list(), 8u);
    a.put<std::uint8_t>(c.edge, 1);
    forget_calls();
    method(0x488E40, kPage, 0, 0);
    EXPECT_EQ(a.i32(row(8) + 16), c.value) << c.start;
    EXPECT_EQ(item_text(row(8)), c.text) << c.start;
    // The tick plays even when the value is at its limit and does not move.
    EXPECT_EQ(sounds().at(0), 287u);
    a.put<std::uint8_t>(c.edge, 0);
  }
}

// Cheats 4 and 11 exclude each other. Stepper value 1 is on and 2 is off: a row at 2 that is
// pressed goes on and takes its partner from 1 to 2, while a row at 1 goes off and leaves its
// partner alone.
TEST_F(CheatsPage, SwitchingOneOfThePairOnTurnsTheOtherOff) {
  const struct {
    std::uint32_t id, value, partner_before, partner_after;
  } cases[] = {{4, 2, 1, 2}, {11, 2, 1, 2}, {4, 1, 1, 1}};
  for (const auto& c : cases) {
    make_page();
    const int at = static_cast<int>(c.id), partner = c.id == 4 ? 11 : 4;
    put_u32(row(at) + 16, c.value);
    put_u32(row(partner) + 16, c.partner_before);
    method(kListHighlight, list(), c.id);
    a.put<std::uint8_t>(0x56B1E5, 1);  // the second pad's left
    method(0x488E40, kPage, 0, 0);
    EXPECT_EQ(u32(row(partner) + 16), c.partner_after) << c.id << " " << c.value;
    a.put<std::uint8_t>(0x56B1E5, 0);
  }
}

TEST_F(CheatsPage, RefreshStoreStepAndQueries) {
  make_page();
  value8 = 120;
  // Refresh copies the game's values into the rows: on becomes 1, off becomes 2, and cheat 8 keeps
  // its number.
  method(0x489240, kPage);
  EXPECT_EQ((std::vector<int>{a.i32(row(3) + 16), a.i32(row(4) + 16), a.i32(row(8) + 16)}),
            (std::vector<int>{1, 2, 120}));
  // 3 is neither on nor off. Store reports it and skips that cheat but goes on with the rest.
  put_u32(row(5) + 16, 3);
  forget_calls();
  method(0x4892A0, kPage);
  const auto stored = args_of("engine_00416a00");
  EXPECT_EQ(stored.size(), 16u);  // 17 cheats, one with a bad value
  EXPECT_EQ(stored.at(3), (Words{3, 1, 0}));
  EXPECT_EQ(stored.at(4), (Words{4, 0, 0}));
  // Entry 7 is cheat 8 because cheat 5 was skipped, which moves the later ones up by one.
  EXPECT_EQ(stored.at(7), (Words{8, 120, 0}));
  EXPECT_EQ(assertions(), Words{0x5345D8});

  // Confirm is refused on a cheat row, since switches change with left and right, and accepted on
  // the exit row. Kinds 1 and 2 count as switchable; cheat 1 does not, and neither does the exit
  // row.
  const struct {
    std::uint32_t id;
    bool confirm, back;
    std::uint32_t answer;
    Words sounds;
    std::uint32_t switchable, on_back;
  } cases[] = {{3, true, false, 0, {146}, 1, 0},   {0xFFFFFFFF, true, false, 1, {145}, 0, 1},
               {1, false, true, 2, {147}, 0, 0},   {8, false, false, 0, {}, 1, 0}};
  for (const auto& c : cases) {
    method(kListHighlight, list(), c.id);
    a.put<std::uint8_t>(0x56B029, c.confirm);
    a.put<std::uint8_t>(0x56B165, c.back);
    forget_calls();
    EXPECT_EQ(method(0x4891A0, kPage), c.answer) << c.id;
    EXPECT_EQ(sounds(), c.sounds) << c.id;
    EXPECT_EQ(method(0x489350, kPage), c.switchable) << c.id;
    EXPECT_EQ(method(0x489390, kPage), c.on_back) << c.id;
  }
}

// One picture is made for each of the 20 characters, but only one of the two custom skaters is
// drawn, so positions are counted over the drawn pictures and not over character numbers.
TEST_F(CheatsPage, PicturesInColourOnceClearedAndPlacedInTwoRows) {
  // Records are 368 bytes apart. The word at 0 marks a character as unlocked, the byte at 4 is 2
  // for a custom skater, and the picture's name pointer lies 8 bytes before the record.
  const auto record = [](std::uint32_t c) { return 0x53A510 + 368 * c; };
  put_u32(record(0), 1);
  put_u32(record(0) - 8, 0x20320000);
  a.put_text(0x20320000, "char0.bmp");
  a.put<std::uint8_t>(record(2) + 4, 2);
  a.put<std::uint8_t>(record(3) + 4, 2);
  // Character 1 is left at zero and so is the locked one.
  for (std::uint32_t c = 4; c < 20; ++c) put_u32(record(c), 1);
  computed["engine_004b1980"] = [](const Words& w) { return w[0] == 0 ? 3u : 5u; };
  computed["engine_00416740"] = [](const Words& w) { return w[0] == 0 ? 1u : 0u; };
  make_page();
  const auto pictures = args_of("sprite_construct");
  ASSERT_EQ(pictures.size(), 20u);
  EXPECT_EQ(pictures[0], (Words{pictures[0][0], 0x20320000, 64, 64, 0}));
  EXPECT_EQ(pictures[1][1], 0x535EF4u);  // locked
  EXPECT_EQ(pictures[2][1], 0x535F04u);  // a custom skater
  Words grey;
  // This call greys a sprite. Its first argument is the sprite, found at 568 + 4 * character.
  for (const auto& args : args_of("engine_00457810")) grey.push_back(args.at(0));
  EXPECT_EQ(std::count(grey.begin(), grey.end(), u32(kPage + 568)), 0);  // character 0 has cleared
  EXPECT_EQ(std::count(grey.begin(), grey.end(), u32(kPage + 572)), 1);
  EXPECT_EQ(a.i32(u32(kPage + 568) + 12), 3072);

  forget_calls();
  method(0x488E40, kPage, 0, 0);
  std::vector<std::pair<int, int>> places;
  std::vector<std::uint32_t> drawn;
  for (const SeenCall& call : a.host.seen) {
    // Keeps virtual calls with four arguments and a final 0, and then only those at the two row
    // heights, so other draws of the page are left out.
    if (call.name.rfind("vcall_", 0) != 0 || call.args.size() != 4 || call.args[3] != 0) continue;
    if (call.args[2] != 128 && call.args[2] != 165) continue;
    drawn.push_back(call.args[0]);
    places.emplace_back(static_cast<int>(call.args[1]), static_cast<int>(call.args[2]));
  }
  ASSERT_EQ(drawn.size(), 19u);  // one of the two custom skaters
  // Character 2 is the custom skater left out; its sprite is at 568 + 8.
  EXPECT_EQ(std::find(drawn.begin(), drawn.end(), u32(kPage + 568 + 8)), drawn.end());
  EXPECT_EQ(places[2], (std::pair<int, int>{160, 128}));  // character 3 closes the gap
  // Without character 2, characters 0 to 7 fill places 0 to 6, so place 7 is character 8.
  EXPECT_EQ(places[7], (std::pair<int, int>{-8, 165}));   // character 8 starts the second row

  forget_calls();
  method(0x488D50, kPage, 1u);
  EXPECT_EQ(args_of("operator_delete").back(), Words{kPage});
}

}  // namespace
}  // namespace plankrun::testing
