// The career select and multi-choice select screens through their natives on
// a recording host with a bump heap and a clock of one tick a delivery: whole
// runs driven by pad presses frame by frame (results, run answers, the order
// of the run sequence, the sky word, the frame pacing), the career screen's
// menu choices and its memory-card modes, and the failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/frontend/main_menu/main_menu_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Address handed to the screen calls as their second argument. The tests expect the same answer
// there as in the return value.
constexpr std::uint32_t kResult = 0x7FF00400;
constexpr std::uint32_t kTexts = 0x20070000;
// Trigger bytes of the two pads. Neighbouring buttons lie 16 bytes apart: kUp1 is 0xA0, ten
// records, above kBack1, and kDown2 is 0xB0, eleven records, above kBack2.
constexpr std::uint32_t kBack1 = 0x56AFF9, kBack2 = 0x56B165, kUp1 = 0x56B099, kDown2 = 0x56B215;

// Career select.
constexpr std::uint32_t kCareerCall = 0x417400, kCareerConstruct = 0x417410, kCareerPoll = 0x417E30,
                        kCareerDraw = 0x417BF0, kCareerUpdateLoad = 0x417D70, kCareerInit = 0x4173D0;
// One byte, not a word, so it is written and read as uint8_t. Non-zero makes the constructor
// disable the Continue item.
constexpr std::uint32_t kNoCareer = 0x52CB3D;
// Byte offsets inside the career screen object. The item slots run from 848 for 96 pointers up to
// 1232, where the two sprite pointers sit. The mode at 1240 is the last word of the 1244-byte
// object and holds -1 while no card screen is open.
constexpr std::uint32_t kCareerMode = 1240, kCareerList = 840, kCareerItems = 848;

// Multi-choice select.
constexpr std::uint32_t kMultiCall = 0x47BA60, kMultiConstruct = 0x47BA70, kMultiSelected = 0x47C550;
// The word that receives the chosen id, or 2 for back. It is separate from kResult, which gets the
// answer of the call.
constexpr std::uint32_t kMultiResult = 0x561C6C;

constexpr std::uint32_t kListHighlight = 0x470B20;  // MenuList_Highlight by id

// Fixture for both screens. A test sets `press` to script the pads by frame, then runs a whole
// screen through its call routine, or builds an object at a fixed address and calls single methods
// on it. A test that assigns `on_call` itself replaces the hook set here, and with it the pad
// reset and `press`.
class SelectScreens : public MainMenuArena {
 protected:
  SelectScreens() {
    a.host.answers["pad_edges"] = 0xFFFFFFFF;        // no menu direction
    a.host.answers["engine_0046f650"] = 0xFFFFFFFF;  // nor from either pad
    // The menu words hold pointers to text, so each gets its own string 0x20 bytes after the last
    // one.
    std::uint32_t text = kTexts;
    for (std::uint32_t word : {0x52E6ACu, 0x52E6B0u, 0x52E6B4u, 0x52E748u, 0x52E74Cu, 0x52E750u, 0x52E754u,
                               0x52E758u, 0x52E75Cu, 0x52E3F0u, 0x52E3F4u, 0x52E3F8u}) {
      put_u32(word, text);
      a.put_text(text, "Entry");
      text += 0x20;
    }
    // `n` counts the calls of that one name from 1. Since engine_00489a10 comes once a frame, its
    // count is the frame number that `press` receives.
    on_call = [this](const SeenCall& call, int n) {
      if (call.name == "engine_00489670") {
        // Stands in for the pad reset before the loop: byte 1 of 22 records of 16 bytes is
        // cleared. A trigger byte set before the run would therefore be lost, which is why the
        // tests press from inside a frame.
        for (std::uint32_t record = 0; record < 22; ++record) a.put<std::uint8_t>(call.args.at(0) + 16 * record + 1, 0);
      } else if (call.name == "engine_00489a10" && press) {
        press(n);  // the pads are read once a frame, before the poll
      }
    };
  }

  // The frame loop's calls of that name, counted.
  std::size_t calls(const std::string& name) const { return args_of(name).size(); }
  // Index of the first call of that name at or after `from`, which must not exceed the number of
  // calls. A name that was not called gives call_names().size(), so comparing with the size is a
  // test for presence.
  std::size_t position(const std::string& name, std::size_t from = 0) const {
    const std::vector<std::string> names = call_names();
    return std::find(names.begin() + static_cast<std::ptrdiff_t>(from), names.end(), name) - names.begin();
  }
  // A career screen built in place, its memory-card screen closed.
  std::uint32_t career_object() {
    const std::uint32_t object = 0x20300000;
    method(kCareerConstruct, object);
    // Drops the calls made while building, so that a test counts just what its own steps cause.
    forget_calls();
    return object;
  }
  void highlight(std::uint32_t list, std::uint32_t id) { method(kListHighlight, list, id); }

  // Pad presses by frame number (1 for the first frame).
  std::function<void(int)> press;
};

// With the flag set, Continue is disabled and the highlight starts on the fresh career, id 0. The
// press on frame 3 confirms it, so the pads are read exactly three times.
TEST_F(SelectScreens, TheCareerScreenRunsItsSequenceAndAFreshCareerEndsItAtOnce) {
  a.put<std::uint8_t>(kNoCareer, 1);
  // An arbitrary value that must still be in the word after the run.
  put_u32(kSky, 0x102030);
  press = [this](int frame) {
    if (frame == 3) a.put<std::uint8_t>(kCross1, 1);
  };
  EXPECT_EQ(call(kCareerCall, 0xDEAD, kResult), 0u);
  EXPECT_EQ(u32(kResult), 0u);
  EXPECT_EQ(a.get<std::uint8_t>(kNoCareer), 0) << "a fresh career clears the no-career flag";
  EXPECT_EQ(calls("engine_004138f0"), 1u);
  EXPECT_EQ(u32(kSky), 0x102030u);
  EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{145}));
  EXPECT_EQ(calls("engine_00489a10"), 3u);

  // The run sequence: sky, archive, fonts, object, archive gone, pads, loop;
  // then the sprite and the fonts go.
  const std::uint32_t archive = 0x5254F0;
  EXPECT_EQ(args_of("engine_0042fc70").size(), 1u);
  EXPECT_EQ(args_of("engine_004a90f0"), (std::vector<Words>{{0, archive, 0}}));
  EXPECT_EQ(args_of("engine_004a9330"), (std::vector<Words>{{0, archive}}));
  EXPECT_EQ(args_of("font_load"), (std::vector<Words>{{0x525458}, {0x52544C}, {0x5254E0}}));
  EXPECT_EQ(args_of("font_unload"), (std::vector<Words>{{0x525458}, {0x52544C}, {0x5254E0}}));
  EXPECT_EQ(args_of("engine_00489670"), (std::vector<Words>{{kPad1}, {kPad2}}));
  // The archive is released before the first pad is reset, and the pads are reset before the first
  // engine_004f7ce0 call of the loop.
  EXPECT_LT(position("engine_004a9330"), position("engine_00489670"));
  EXPECT_LT(position("engine_00489670"), position("engine_004f7ce0"));
  EXPECT_LT(position("font_unload"), call_names().size());
  EXPECT_EQ(args_of("engine_004d78c0").size(), 1u);
  EXPECT_EQ(args_of("crt_delete"), args_of("engine_004d78c0"));
  // The block at kHeap must be the last one freed, so nothing is released after it.
  EXPECT_EQ(args_of("operator_delete").back(), (Words{kHeap}));
  EXPECT_TRUE(assertions().empty());
}

// The items are 3 (continue), 0 (fresh) and 1 (load). With a career, two steps down go 3, 0, 1.
// Without one the highlight starts at 0, and the step down from 1 wraps past the disabled 3 back
// to 0.
TEST_F(SelectScreens, TheCareerMenuPassesOverContinueWhileThereIsNoCareer) {
  for (const std::uint8_t no_career : {0, 1}) {
    a.put<std::uint8_t>(kNoCareer, no_career);
    // A separate address for each pass, 0x20300000 and then 0x20310000, so the second screen is
    // not built over the first.
    const std::uint32_t object = 0x20300000 + 0x10000u * no_career;
    method(kCareerConstruct, object);
    const std::uint32_t list = u32(object + kCareerList);
    const std::uint32_t first = u32(object + kCareerItems);
    // Byte 12 of an item tells whether the highlight may rest on it.
    EXPECT_EQ(a.get<std::uint8_t>(first + 12), no_career == 0 ? 1 : 0);
    std::vector<std::uint32_t> seen;
    for (int step = 0; step < 3; ++step) {
      seen.push_back(method(0x470AB0, list));  // MenuList_HighlightedId
      method(0x470F80, list, 3);               // MenuList_Navigate down
    }
    EXPECT_EQ(seen, no_career == 0 ? (std::vector<std::uint32_t>{3, 0, 1}) : (std::vector<std::uint32_t>{0, 1, 0}))
        << int(no_career);
  }
}

// Poll answers 0 to stay on the screen, 1 to leave with a choice and 2 for back. The run turns 1
// into 0 and 2 into -1 for its caller. Opening a card screen answers 0, because the outcome comes
// from later polls.
TEST_F(SelectScreens, TheCareerPollActsOnTheHighlightedChoice) {
  struct Case {
    std::uint32_t id;     // highlighted (2 and 7 by rewriting an item's id)
    std::uint32_t press;  // trigger byte set before the poll
    std::uint32_t answer;
    std::int32_t mode;
    std::string card_call;
    Words card_words;
    std::vector<std::uint32_t> sounds;
    std::vector<std::uint32_t> asserts;
  };
  // Load opens the card screen in mode 1 and id 2 opens it in mode 2. Id 7 has no action: the
  // confirm sound still plays, then an assertion is reported and the screen stays open.
  const std::vector<Case> cases{
      {3, kCross1, 1, -1, "", {}, {145}, {}},
      {0, kCross1, 1, -1, "engine_004138f0", {}, {145}, {}},
      {1, kCross1, 0, 1, "engine_0047a6c0", {1, 1, 0}, {145}, {}},
      {2, kCross1, 0, 2, "engine_0047a0b0", {18, 18, 1}, {145}, {}},
      {7, kCross1, 0, -1, "", {}, {145}, {0x5254C4}},
      {0, kBack1, 2, -1, "", {}, {147}, {}},
      {0, kBack2, 0, -1, "", {}, {}, {}},  // the second pad is not read
      {0, kUp1, 0, -1, "", {}, {144}, {}},
      {0, kCross2, 0, -1, "", {}, {}, {}},
  };
  for (const Case& c : cases) {
    const std::uint32_t object = career_object();
    const std::uint32_t list = u32(object + kCareerList);
    // The menu is built with ids 3, 0 and 1 alone, so the third item, at slot offset 8, is renamed
    // to give the highlight an item with the wanted id.
    if (c.id == 2 || c.id == 7) put_u32(u32(object + kCareerItems + 8) + 8, c.id);  // the load item's id
    highlight(list, c.id);
    forget_calls();
    seen_.clear();
    a.put<std::uint8_t>(c.press, 1);
    EXPECT_EQ(method(kCareerPoll, object), c.answer) << c.id;
    EXPECT_EQ(a.i32(object + kCareerMode), c.mode) << c.id;
    if (!c.card_call.empty()) {
      EXPECT_EQ(args_of(c.card_call), (std::vector<Words>{c.card_words})) << c.id;
    }
    EXPECT_EQ(sounds(), c.sounds) << c.id;
    EXPECT_EQ(assertions(), c.asserts) << c.id;
    // The buttons that were acted on must be consumed. The ones the poll ignores, or merely plays
    // a sound for, are not checked here.
    if (c.press == kCross1 || c.press == kBack1) {
      EXPECT_EQ(a.get<std::uint8_t>(c.press), 0) << "cleared";
    }
    // The poll is called without a run, so no pad reset happens between cases. A byte left
    // standing would count as a press in the next case.
    a.put<std::uint8_t>(c.press, 0);
  }
}

// A card result of 0 keeps the card screen open; 1 and 2 close it, set the mode back to -1 and are
// passed on to engine_0047ae10. Result 1 ends the career screen in mode 1 only; in mode 2 it
// returns to the menu.
TEST_F(SelectScreens, TheOpenCardScreenIsSteppedUntilItEndsAndThenClosedOnce) {
  struct Case {
    std::int32_t mode;
    std::uint32_t card_result;
    std::uint32_t answer;
    std::int32_t mode_after;
    bool closed;
  };
  for (const Case& c : {Case{1, 0, 0, 1, false}, Case{1, 1, 1, -1, true}, Case{1, 2, 0, -1, true},
                        Case{2, 0, 0, 2, false}, Case{2, 1, 0, -1, true}, Case{2, 2, 0, -1, true}}) {
    const std::uint32_t object = career_object();
    put_u32(object + kCareerMode, static_cast<std::uint32_t>(c.mode));
    a.host.answers["engine_0047ac60"] = c.card_result;
    // Both bytes must be gone once the card screen closes. Otherwise the same press would reach
    // the menu on the next poll and confirm the highlighted item. An empty sound list shows that
    // the menu did not react in this poll either.
    a.put<std::uint8_t>(kCross1, 1);  // the press that closes the card screen
    a.put<std::uint8_t>(kCross2, 1);
    EXPECT_EQ(method(kCareerPoll, object), c.answer) << c.mode << c.card_result;
    EXPECT_EQ(a.i32(object + kCareerMode), c.mode_after) << c.mode << c.card_result;
    EXPECT_EQ(args_of("engine_0047ae10"), c.closed ? std::vector<Words>{{c.card_result}} : std::vector<Words>{});
    EXPECT_EQ(a.get<std::uint8_t>(kCross1), c.closed ? 0 : 1) << "both pads cleared when it closes";
    EXPECT_EQ(a.get<std::uint8_t>(kCross2), c.closed ? 0 : 1);
    EXPECT_TRUE(sounds().empty());
    EXPECT_TRUE(assertions().empty());

    // While it is open the card screen is drawn in place of the menu.
    forget_calls();
    // A closing case has just set the mode to -1, so it is put back before the draw and update are
    // tried.
    put_u32(object + kCareerMode, static_cast<std::uint32_t>(c.mode));
    a.host.answers["engine_0047ac60"] = 0;
    method(kCareerDraw, object, 0, 0);
    method(0x417C90, object);  // update: nothing while open
    EXPECT_EQ(calls("engine_0047ace0"), 1u);
    EXPECT_EQ(calls("engine_004d7990"), 1u) << "the background is drawn either way";
    EXPECT_EQ(calls("pad_edges"), 0u);
  }
  // A new screen has mode -1. Calling either card step routine directly in that state reports its
  // own assertion; the list accumulates, so the second check names both.
  const std::uint32_t object = career_object();
  method(kCareerUpdateLoad, object);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5254B0}));
  method(0x417CE0, object);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x5254B0, 0x52549C}));
}

TEST_F(SelectScreens, ASuccessfulCardLoadEndsTheRunInTheFrameTheCardScreenReportsIt) {
  // Down twice (continue -> fresh -> load), confirm, then the card screen
  // runs until it reports a load on the sixth frame.
  press = [this](int frame) {
    // The direction stays set through frame 2, giving two steps down: 3 to 0, then 0 to 1. Frame 3
    // removes it before confirming, so the highlight is on load when the poll runs.
    if (frame == 1) a.host.answers["pad_edges"] = 3;
    if (frame == 3) {
      a.host.answers["pad_edges"] = 0xFFFFFFFF;
      a.put<std::uint8_t>(kCross1, 1);
    }
    if (frame == 6) a.host.answers["engine_0047ac60"] = 1;
  };
  a.put<std::uint8_t>(kNoCareer, 0);
  EXPECT_EQ(call(kCareerCall, 0, kResult), 0u);
  EXPECT_EQ(args_of("engine_0047a6c0"), (std::vector<Words>{{1, 1, 0}}));
  EXPECT_EQ(calls("engine_0047ac60"), 3u);  // frames 4, 5 and 6
  EXPECT_EQ(args_of("engine_0047ae10"), (std::vector<Words>{{1}}));
  EXPECT_EQ(calls("engine_00489a10"), 6u);
  // The three draws fall in frames 3, 4 and 5. Frame 3 opens the card screen in its poll and
  // already draws it, while frame 6 ends the run before drawing.
  EXPECT_EQ(calls("engine_0047ace0"), 3u) << "drawn in place of the menu from the confirming frame on";
  EXPECT_EQ(calls("pad_edges"), 2u) << "the menu is not stepped while the card screen is open";
}

// The poll's answer 2 leaves the run as -1, both as return value and in the result word.
TEST_F(SelectScreens, BackFromTheCareerMenuAnswersMinusOne) {
  press = [this](int frame) {
    if (frame == 2) a.put<std::uint8_t>(kBack1, 1);
  };
  EXPECT_EQ(call(kCareerCall, 0, kResult), 0xFFFFFFFFu);
  EXPECT_EQ(u32(kResult), 0xFFFFFFFFu);
  EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{147}));
}

TEST_F(SelectScreens, TheCareerScreenIsBuiltWithItsFontsMenuAndPrompts) {
  a.put<std::uint8_t>(kNoCareer, 0);
  const std::uint32_t object = 0x20300000;
  method(kCareerConstruct, object);
  EXPECT_EQ(u32(object), 0x518508u);
  EXPECT_EQ(a.i32(object + kCareerMode), -1);
  // The two font blocks in the object are 332 bytes each: 176 + 332 = 508, and 508 + 332 = 840,
  // where the list pointer begins.
  EXPECT_EQ(a.i32s(object + 176 + 4, 7), (std::vector<int>{1, 3, 0, 0, 64, 128, 128}));
  EXPECT_EQ(a.i32(object + 176 + 48), 3072);
  EXPECT_EQ(a.i32s(object + 508 + 4, 7), (std::vector<int>{0, 3, 0, 4, 128, 128, 128})) << "+16 keeps the copy";
  EXPECT_EQ(a.i32(object + 508 + 48), 2048);
  // The menu's property block holds a font block from +4 on, so its scale is at 4 + 48 = 52 and
  // the words after it start at 4 + 332 = 336. The three words at +20 are 128 here, although the
  // first of them is 64 in the object's own font A.
  const std::uint32_t properties = u32(object + 844);
  EXPECT_EQ(a.i32(properties + 4 + 4), 1) << "the alignment of font A";
  EXPECT_EQ(a.i32s(properties + 4 + 20, 3), (std::vector<int>{128, 128, 128}));
  EXPECT_EQ(a.i32(properties + 52), 3072);
  EXPECT_EQ(a.i32s(properties + 336, 2), (std::vector<int>{3072, 3072}));
  std::vector<std::uint32_t> ids;
  // Empty slots are zero and skipped, so the ids come out in slot order.
  for (std::uint32_t i = 0; i < 96; ++i) {
    if (const std::uint32_t item = u32(object + kCareerItems + 4 * i); item != 0) ids.push_back(u32(item + 8));
  }
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{3, 0, 1}));
  EXPECT_EQ(a.i32(u32(object + kCareerList) + 404), 3) << "three items in the list";
  EXPECT_EQ(args_of("sprite_construct"), (std::vector<Words>{{u32(object + 1232), 0x52543C, 1, 0, 0},
                                                             {u32(object + 1236), 0x52542C, 1, 0, 0}}));
  std::vector<Words> prompts;
  // args[0] is left out of the comparison. The third value kept is the address of the font block
  // at +508, which all three prompts share.
  for (const Words& args : args_of("prompt_window_construct")) prompts.push_back({args[1], args[2], args[3], args[4], args[5]});
  EXPECT_EQ(prompts, (std::vector<Words>{{0x52541C, 0x5252F0, object + 508, 230, 220},
                                         {0x52540C, 0x5252F0, object + 508, 400, 220},
                                         {0x525400, 0x5252F0, object + 508, 50, 220}}));
  EXPECT_EQ(u32(object + 168), 3u) << "the prompts are the window's children";
}

TEST_F(SelectScreens, AScreenObjectThatCannotBeAllocatedIsARuntimeError) {
  // Makes the allocation fail by answering 0 to operator_new. The runs are started through the
  // kits, so that the C++ failure can be caught and its text compared.
  on_call = [this](const SeenCall& call, int) {
    if (call.name == "operator_new") a.host.answers["operator_new"] = 0;
  };
  EXPECT_EQ(fault_text<runtime::RetailFailure>([this] { kits->screens_kit.career_select.run(); }),
            "CareerSelect_Run: the 1244-byte career select screen could not be allocated");
  EXPECT_EQ(fault_text<runtime::RetailFailure>([this] { kits->screens_kit.multi_select.run(); }),
            "MultiSelect_Run: the 568-byte multi-choice screen could not be allocated");
  EXPECT_EQ(calls("engine_004f7ce0"), 0u) << "no frame runs over address 0";
}

// The title cannot be highlighted, so the first choice, id 5, is what a confirm writes. Confirm
// and back are taken from either pad here, unlike on the career screen.
TEST_F(SelectScreens, TheMultiChoiceScreenWritesTheChosenIdOrTwoIntoTheResultWord) {
  struct Case {
    std::vector<std::uint32_t> triggers;  // set on frame 2
    std::uint32_t answer;
    std::uint32_t result;  // the result word afterwards (it starts at 6)
    std::vector<std::uint32_t> sounds;
    bool back_left_set;
  };
  // The up and down bytes just add sound 144. Movement comes from pad_edges, which keeps answering
  // no direction, so the choice is still 5 after kUp1.
  const std::vector<Case> cases{
      {{kCross1}, 0, 5, {145}, false},
      {{kCross2}, 0, 5, {145}, false},
      {{kBack2}, 0xFFFFFFFF, 2, {147}, false},
      {{kCross2, kBack1, kUp1}, 0, 5, {144, 145}, true},  // confirm wins, back stays set
      {{kDown2, kBack1}, 0xFFFFFFFF, 2, {144, 147}, false},
  };
  for (const Case& c : cases) {
    forget_calls();
    // Restarts the call counts, so that frame 2 means the second frame of this run and not of all
    // runs so far.
    seen_.clear();
    put_u32(kMultiResult, 6);
    press = [&](int frame) {
      if (frame == 2) for (const std::uint32_t t : c.triggers) a.put<std::uint8_t>(t, 1);
    };
    EXPECT_EQ(call(kMultiCall, 0, kResult), c.answer);
    EXPECT_EQ(u32(kResult), c.answer);
    EXPECT_EQ(u32(kMultiResult), c.result);
    EXPECT_EQ(sounds(), c.sounds);
    EXPECT_EQ(a.get<std::uint8_t>(kCross1) + a.get<std::uint8_t>(kCross2), 0) << "both confirms cleared";
    EXPECT_EQ(a.get<std::uint8_t>(kBack1), c.back_left_set ? 1 : 0);
    a.put<std::uint8_t>(kBack1, 0);
    a.put<std::uint8_t>(kUp1, 0);
    a.put<std::uint8_t>(kDown2, 0);
    EXPECT_EQ(args_of("font_load"), (std::vector<Words>{{0x525458}, {0x52544C}}));
    EXPECT_EQ(args_of("font_unload"), (std::vector<Words>{{0x525458}, {0x52544C}}));
    EXPECT_EQ(args_of("engine_004a90f0"), (std::vector<Words>{{0, 0x5358C4, 0}}));
    EXPECT_TRUE(assertions().empty());
  }
}

// Quit is taken from the low byte of the answer: 0x100 is non-zero but lets the loop go on, and
// 0x101 on the third call ends it. The call answers 0, as after a choice, yet the word keeps its
// 6.
TEST_F(SelectScreens, TheMultiChoiceQuitCombinationLeavesTheResultWord) {
  put_u32(kMultiResult, 6);
  on_call = [this](const SeenCall& call, int n) {
    if (call.name == "engine_00452d30") a.host.answers[call.name] = n == 3 ? 0x101 : 0x100;
  };
  EXPECT_EQ(call(kMultiCall, 0, kResult), 0u);
  EXPECT_EQ(u32(kMultiResult), 6u);
  EXPECT_EQ(calls("clock_wait"), 2u) << "two whole frames before the quit";
}

TEST_F(SelectScreens, TheMultiChoiceFrameTakesItsStampBeforeTheStepAndWaitsThroughClockWait) {
  a.host.answers["clock_wait"] = 0x4444;
  press = [this](int frame) {
    if (frame == 2) a.put<std::uint8_t>(kCross1, 1);
  };
  std::vector<std::uint32_t> ticks_at_wait;
  // Replaces the fixture's hook, so it has to repeat the pad reset and the call of `press` besides
  // adding its own checks.
  on_call = [this, &ticks_at_wait](const SeenCall& call, int n) {
    if (call.name == "engine_00489670") {
      for (std::uint32_t record = 0; record < 22; ++record) a.put<std::uint8_t>(call.args.at(0) + 16 * record + 1, 0);
    } else if (call.name == "engine_00489a10") {
      press(n);
      EXPECT_EQ(u32(kStamp), u32(kTick)) << "the stamp is the frame's first tick";
    } else if (call.name == "engine_00430510") {
      ticks_at_wait.push_back(u32(kTick));
    }
  };
  call(kMultiCall, 0, kResult);
  // There is a single entry because the confirm on frame 2 ends the run before that frame reaches
  // its wait.
  EXPECT_EQ(ticks_at_wait, (std::vector<std::uint32_t>{0x4444})) << "the tick word holds clock_wait's answer";
  // The three pacing calls must follow each other directly, with no other recorded call in
  // between.
  const std::size_t pause = position("engine_004c9300");
  EXPECT_EQ(call_names().at(pause + 1), "clock_wait");
  EXPECT_EQ(call_names().at(pause + 2), "engine_00430510");
  EXPECT_EQ(args_of("clock_wait"), (std::vector<Words>{{}}));
}

// Six steps over five choices show the wrap: after 4 the highlight returns to 5, passing over the
// title, whose id is -1.
TEST_F(SelectScreens, TheMultiChoiceMenuHasTheTitleAndFiveChoicesAndSkipsTheTitle) {
  const std::uint32_t object = 0x20300000;
  method(kMultiConstruct, object);
  EXPECT_EQ(u32(object), 0x519328u);
  const std::uint32_t list = u32(object + 508);
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < 10; ++i) {
    if (const std::uint32_t item = u32(object + 520 + 4 * i); item != 0) ids.push_back(u32(item + 8));
  }
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{0xFFFFFFFF, 5, 8, 7, 9, 4}));
  std::vector<std::uint32_t> seen;
  for (int step = 0; step < 6; ++step) {
    seen.push_back(method(kMultiSelected, object));
    method(0x470F80, list, 3);
  }
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{5, 8, 7, 9, 4, 5}));
  const std::uint32_t a_block = u32(object + 512), b_block = u32(object + 516);
  EXPECT_EQ(a.i32s(a_block + 4 + 4, 2), (std::vector<int>{1, 3}));
  EXPECT_EQ(a.i32(a_block + 52), 1536);
  EXPECT_EQ(a.i32s(a_block + 336, 2), (std::vector<int>{1536, 1536}));
  // The blocks agree in the two scales at +336 and in the six words from +356 on. The three words
  // between, at +344, are checked for the second block alone.
  EXPECT_EQ(a.i32s(b_block + 336, 5), (std::vector<int>{1536, 1536, 145, 18, 15}));
  EXPECT_EQ(a.i32s(b_block + 356, 6), a.i32s(a_block + 356, 6));
  EXPECT_EQ(a.i32(b_block + 52), 1536);
  EXPECT_EQ(a.i32s(object + 176 + 4, 2), (std::vector<int>{0, 3}));
  EXPECT_EQ(a.i32(object + 176 + 48), 2048);
  // No run takes place in this test, so it is the constructor itself that releases the archive.
  EXPECT_EQ(args_of("engine_004a9330"), (std::vector<Words>{{0, 0x5358C4}}));
}

// The record has five words, and init fills the first with the exit routine and the fourth with
// the screen call. The -7 put in beforehand shows that the other three are left alone.
TEST_F(SelectScreens, TheCallbackRecordsTakeTheExitAndScreenCallRoutines) {
  for (const auto& [init, exit_routine, screen_call] :
       {std::tuple{kCareerInit, 0x4173F0u, kCareerCall}, std::tuple{0x47BA30u, 0x47BA50u, kMultiCall}}) {
    const std::uint32_t record = 0x20400000;
    a.put_i32s(record, {-7, -7, -7, -7, -7});
    call(init, record);
    EXPECT_EQ(a.i32s(record, 5), (std::vector<int>{static_cast<int>(exit_routine), -7, -7,
                                                   static_cast<int>(screen_call), -7}));
    EXPECT_EQ(call(exit_routine), 0u);
  }
}

// Bit 0 of the flags decides whether the object's own block is freed; flag 2 alone does not free
// it. The object's address is returned in all four cases.
TEST_F(SelectScreens, ScalarDeleteFreesTheBlockOnlyForBitZero) {
  for (const auto& [construct, scalar_delete] : {std::pair{kCareerConstruct, 0x417AA0u}, std::pair{kMultiConstruct, 0x47C290u}}) {
    for (const std::uint32_t flags : {0u, 1u, 2u, 3u}) {
      const std::uint32_t object = 0x20300000;
      method(construct, object);
      forget_calls();
      EXPECT_EQ(method(scalar_delete, object, flags), object);
      const std::vector<Words> freed = args_of("operator_delete");
      // Counts frees of the object's address alone, since the destructor may free other blocks as
      // well.
      EXPECT_EQ(std::count(freed.begin(), freed.end(), Words{object}), (flags & 1) != 0 ? 1 : 0) << flags;
      EXPECT_EQ(args_of("engine_004d78c0").size(), 1u) << "the background goes either way";
    }
  }
}

}  // namespace
}  // namespace plankrun::testing
