// The level select screen through its natives at their retail addresses:
// the object built by mode (banners, medal window, goal prompt, prompts),
// the level stepping with its skips and wraps, accept, back and goals, the
// mode and park menu states, the goal percentage, the draw's park menu
// rule, and the run: a visit with the goals detour as a call trace, backing
// out, the quit combination before a choice and the failure points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "runtime/bridge/faults.h"
#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/frontend/framework/screen_visit_arena.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// Retail addresses of the natives driven here. The tests reach kInitCallbacks and kScreenCall
// through call(), and the others through method(), which takes the object as its first argument.
constexpr std::uint32_t kInitCallbacks = 0x4588C0, kScreenCall = 0x4588F0, kConstruct = 0x458B90,
                        kStep = 0x459D90, kUpdate = 0x459650, kDraw = 0x4595E0, kChangeLevel = 0x459BE0,
                        kScalarDelete = 0x4594E0;
// Fixed arena places for the screen object, the result word and the callback record. They lie far
// enough apart for the 1576-byte object not to reach its neighbours.
constexpr std::uint32_t kObject = 0x20100000, kResult = 0x20120000, kRecord = 0x20130000;
// The shown level and the mode are words, while the two-player flag is written as a single byte.
constexpr std::uint32_t kShown = 0x561CE4, kFrontMode = 0x561C74, kTwoPlayers = 0x561C70;
// One byte per button and pad. The second pad's byte lies 0x16C above the first's: accept is
// 0x56B029 and 0x56B195. A button without a constant can be found the same way.
constexpr std::uint32_t kAccept1 = 0x56B029, kStart2 = 0x56B245, kAccept2 = 0x56B195, kBack1 = 0x56AFF9,
                        kBack2 = 0x56B165, kPrevious1 = 0x56B079, kNext2 = 0x56B1F5, kGoals1 = 0x56B019;
// In the order the run unloads them: the first unload names kFonts[0], and a bad kFonts[5] is met
// only after five unloads.
constexpr std::uint32_t kFonts[6] = {0x525458, 0x52796C, 0x52544C, 0x526ACC, 0x5287A4, 0x5254E0};
// Minus one as an unsigned word. It stands both for a coordinate not given and for the run's
// answer when no level was chosen.
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// Builds the screen at a fixed address over recorded engine calls. A test sets the globals, calls
// build(), usually calls forget() to drop the construction's calls, and then drives one native and
// checks fields, recorded arguments and sounds. forget() leaves memory alone, so the object and
// the globals carry over from one loop case to the next.
class LevelSelectTest : public ScreenVisitArena {
 protected:
  LevelSelectTest() {
    // These constructors are answered rather than run, yet each must hand back a usable block,
    // because the screen stores the pointers and later writes positions and hidden words through
    // them.
    for (const std::uint32_t constructor :
         {0x459DB0u, 0x45A1B0u, 0x45A6E0u, 0x45B0A0u, 0x45B950u, 0x45ABC0u, 0x4A1670u, 0x4329D0u}) {
      char name[24];
      // The eight-digit form makes 0x459DB0 into engine_00459db0, the same name the tests pass to
      // args_of().
      std::snprintf(name, sizeof name, "engine_%08x", constructor);
      answer_with_block(name);
    }
    for (std::uint32_t i = 0; i < 6; ++i) a.put_text(kFonts[i], "FONT" + std::to_string(i) + ".FNT");
    // The prompts are compared by the address of their key, so one shared text will do for all of
    // them.
    for (const std::uint32_t key : {0x5258D8u, 0x52540Cu, 0x525400u, 0x52DF08u, 0x527840u, 0x52DEF4u}) {
      a.put_text(key, "KEY");
    }
    a.put_text(0x52DF44, "%d%%");
    // Availability is worked out afresh at each call, so a test can change the set between
    // updates. The test's own hook runs second and can therefore replace the answer.
    base_hook = [this](const SeenCall& call, int n) {
      if (call.name == "engine_0045b8a0") a.host.answers[call.name] = available.count(call.args.at(0)) != 0 ? 1 : 0;
      if (hook) hook(call, n);
    };
    on_call = base_hook;
  }

  // Mode and player flag go in before the constructor, since it chooses banners, windows and
  // prompts by them. The object's memory is not cleared first, so whatever an earlier build left
  // there is still present.
  std::uint32_t build(std::uint32_t mode, bool two_players = false) {
    put_u32(kFrontMode, mode);
    a.put<std::uint8_t>(kTwoPlayers, two_players ? 1 : 0);
    method(kConstruct, kObject);
    return kObject;
  }
  std::uint32_t field(std::uint32_t offset) const { return u32(kObject + offset); }
  std::int32_t shown() const { return a.i32(kShown); }
  void update() { method(kUpdate, kObject); }
  // The result word starts with a marker value, so a screen call that only returned its answer
  // without storing it would fail here.
  std::uint32_t run() {
    put_u32(kResult, 0x12345678);
    const std::uint32_t answer = call(kScreenCall, 0, kResult);
    EXPECT_EQ(u32(kResult), answer);
    return answer;
  }

  std::set<std::uint32_t> available;  // the levels VideoWindow_LevelAvailable grants
  // Extra behaviour for one test, empty by default. A hook that captures a loop's case by
  // reference has to be dropped before that case ends.
  std::function<void(const SeenCall&, int)> hook;
  std::function<void(const SeenCall&, int)> base_hook;
};

// ---- The object

TEST_F(LevelSelectTest, TheBannersFollowTheModeAndThePlayers) {
  struct Case {
    const char* what;
    std::uint32_t mode;
    bool two_players, network;
    std::vector<Words> banners;  // player, y
  };
  // The career case sets the two-player flag on purpose: the mode wins and one banner is made.
  // Outside career the first banner stands at y 180 alone and at 118 when a second one takes 180.
  const std::vector<Case> cases = {
      {"career", 1, true, false, {{0, 119}}},
      {"one player", 2, false, false, {{0, 180}}},
      {"two players", 2, true, false, {{0, 118}, {1, 180}}},
      {"network", 5, true, true, {}},
  };
  for (const Case& c : cases) {
    forget();
    a.host.answers["engine_004de150"] = c.network ? 1 : 0;
    build(c.mode, c.two_players);
    std::vector<Words> made;
    // Argument 0 is the banner's own block, so the player is argument 1 and the y position
    // argument 3.
    for (const Words& args : args_of("engine_00459db0")) {
      made.push_back({args.at(1), args.at(3)});
      EXPECT_EQ(args.at(2), 427u) << c.what;
      EXPECT_EQ(args.at(4), 640u) << c.what;
      EXPECT_EQ(args.at(5), kNone) << c.what;
    }
    EXPECT_EQ(made, c.banners) << c.what;
    // The slots must be written as zero, not just left alone: the network case follows the
    // two-player case in the same memory, where both pointers are still set.
    EXPECT_EQ(field(172) != 0, !c.banners.empty()) << c.what;
    EXPECT_EQ(field(176) != 0, c.banners.size() == 2) << c.what;
  }
}

TEST_F(LevelSelectTest, CareerModeAddsTheMedalWindowAndGoalPromptOtherModesSnapThePrompts) {
  for (const std::uint32_t mode : {1u, 3u}) {
    forget();
    // A marker in the goal prompt's slot. Outside career the constructor must leave this word
    // untouched, so the marker has to survive the build.
    put_u32(kObject + 224, 0xABCD);
    build(mode);
    const bool career = mode == 1;
    EXPECT_EQ(u32(kObject), 0x518A90u);
    EXPECT_EQ(args_of("engine_004a1670").size(), career ? 1u : 0u) << mode;
    if (career) {
      // The first argument is compared with itself because the block's address is not fixed; only
      // the font and the four numbers are pinned.
      EXPECT_EQ(args_of("engine_004a1670").at(0),
                (Words{args_of("engine_004a1670").at(0).at(0), kObject + 1228, 244, 133, 512, 133}));
    }
    // The goal prompt is the last prompt constructed, so back() finds its block.
    EXPECT_EQ(field(224), career ? args_of("prompt_window_construct").back().at(0) : 0xABCDu) << mode;
    EXPECT_EQ(count("vcall_00000000"), career ? 0 : 5) << mode;  // the prompts snapped home
    // Prompts: four from below the screen, the fifth (and the goal prompt) at home.
    const auto prompts = args_of("prompt_window_construct");
    // An assertion that stops the test, since the lines below index up to the last prompt.
    ASSERT_EQ(prompts.size(), career ? 6u : 5u);
    // After the font come the home x and y, then the starting x and y, where -1 keeps the home
    // value. This prompt starts at y 260 and rises to 220 with its x staying at 140.
    EXPECT_EQ(prompts[0], (Words{prompts[0][0], 0x5258D8, 0x5252F0, kObject + 564, 140, 220, kNone, 260}));
    EXPECT_EQ(prompts[3], (Words{prompts[3][0], 0x52DF08, 0x5252F0, kObject + 564, 290, 999, kNone, 260}));
    EXPECT_EQ(prompts[4], (Words{prompts[4][0], 0x527840, 0x5252F0, kObject + 564, static_cast<std::uint32_t>(-71),
                                 999, kNone, kNone}));
    if (career) {
      EXPECT_EQ(prompts[5], (Words{prompts[5][0], 0x52DEF4, 0x52DF04, kObject + 564, 75, 106, kNone, kNone}));
    }
    // The children: globe, name, video window, picture and the hidden mode menu.
    EXPECT_EQ(args_of("engine_0045a1b0").at(0), (Words{field(208), 367, 70, kNone, kNone}));
    EXPECT_EQ(args_of("engine_0045a6e0").at(0), (Words{field(204), 56, 35, kNone, kNone}));
    EXPECT_EQ(args_of("engine_0045b0a0").at(0), (Words{field(212), 0, 1, 61, 126, static_cast<std::uint32_t>(-128), 126}));
    EXPECT_EQ(args_of("engine_0045b950").at(0), (Words{field(216), 0, mode, 65, 46, kNone, kNone}));
    EXPECT_EQ(args_of("engine_0045abc0").at(0), (Words{field(220), kObject + 896, 256, 120}));
    // A nonzero word at +20 hides a widget, here the mode menu.
    EXPECT_EQ(u32(field(220) + 20), 1u);
    // No choice yet.
    EXPECT_EQ(a.i32(kObject + 1572), -1);
    EXPECT_EQ(a.i32(kObject + 1560), 0);
    // Fonts D, B, C.
    EXPECT_EQ(a.i32(kObject + 1228 + 48), 2048);
    EXPECT_EQ(a.i32(kObject + 564 + 48), 4096);
    EXPECT_EQ(a.i32(kObject + 896 + 12), -1);
  }
}

// ---- Stepping, accepting, backing out

TEST_F(LevelSelectTest, SteppingWrapsAndPassesUnavailableLevelsEightToTwelve) {
  build(2);
  struct Case {
    const char* what;
    std::int32_t from, delta;
    std::set<std::uint32_t> available;
    std::int32_t to;
  };
  // Levels 0 to 7 and 13 are accepted even with an empty set; only 8 to 12 need a grant. From 7
  // with delta 1 the step tries 8, 9, 10, 11 and 12, finds none and rests on 13. With delta 0 the
  // current level itself is tested first, so 9 moves on through 10 and 11 to 12.
  const std::vector<Case> cases = {
      {"previous from 0 shows the custom park", 0, -1, {}, 13},
      {"next from 13 shows 0", 13, 1, {}, 0},
      {"next from 7 passes 8..12", 7, 1, {}, 13},
      {"previous from 13 passes 12..8", 13, -1, {}, 7},
      {"an available level stands", 7, 1, {8}, 8},
      {"the next available one", 8, 1, {11}, 11},
      {"delta 0 on an unavailable level moves forward", 9, 0, {12}, 12},
      {"0..7 stand without a check", 5, 1, {}, 6},
  };
  for (const Case& c : cases) {
    available = c.available;
    put_u32(kShown, static_cast<std::uint32_t>(c.from));
    forget();
    method(kChangeLevel, kObject, static_cast<std::uint32_t>(c.delta));
    EXPECT_EQ(shown(), c.to) << c.what;
    const std::uint32_t to = static_cast<std::uint32_t>(c.to);
    // Comparing the whole list proves that each widget is told once, with the final level, and
    // hears nothing of the levels passed over. The picture also gets 1 for a backward step; delta
    // 0 counts as forward.
    EXPECT_EQ(args_of("engine_0045a9a0"), (std::vector<Words>{{field(204), to}})) << c.what;
    EXPECT_EQ(args_of("engine_0045a6b0"), (std::vector<Words>{{field(208), to}})) << c.what;
    EXPECT_EQ(args_of("engine_0045c360"), (std::vector<Words>{{field(216), to, c.delta < 0 ? 1u : 0u}})) << c.what;
  }
}

TEST_F(LevelSelectTest, BrowsingAcceptsBacksOutAndOpensTheModeMenu) {
  struct Case {
    const char* what;
    std::uint32_t mode;
    std::int32_t level;
    std::set<std::uint32_t> available;
    std::uint32_t trigger;
    Words sounds;
    std::int32_t result;
    bool done;
    std::int32_t state;
  };
  // A result of -1 means nothing was chosen, and 555 is the answer that asks for the goals screen.
  // Back ends the screen with the result still -1, so the done flag and the result have to be
  // checked separately.
  const std::vector<Case> cases = {
      {"accept an available level", 2, 3, {3}, kAccept1, {145}, 3, true, 0},
      {"the second pad's Start accepts", 2, 3, {3}, kStart2, {145}, 3, true, 0},
      {"an unavailable level is refused", 2, 4, {}, kAccept1, {146}, -1, false, 0},
      {"the custom park opens the mode menu silently", 2, 13, {13}, kAccept1, {}, -1, false, 1},
      {"the custom park refused", 1, 13, {}, kAccept1, {146}, -1, false, 0},
      {"back", 2, 3, {}, kBack2, {147}, -1, true, 0},
      {"goals in career", 1, 2, {}, kGoals1, {145}, 555, true, 0},
      {"goals on level 8 do nothing", 1, 8, {8}, kGoals1, {}, -1, false, 0},
      {"goals outside career are ignored", 2, 2, {}, kGoals1, {}, -1, false, 0},
  };
  for (const Case& c : cases) {
    put_u32(kShown, static_cast<std::uint32_t>(c.level));
    available = c.available;
    // Two players in each case, otherwise the second pad's Start and back would not be read.
    build(c.mode, true);
    forget();
    press(c.trigger);
    update();
    EXPECT_EQ(sounds(), c.sounds) << c.what;
    EXPECT_EQ(a.i32(kObject + 1572), c.result) << c.what;
    EXPECT_EQ(byte(kObject + 1568), c.done ? 1 : 0) << c.what;
    EXPECT_EQ(a.i32(kObject + 1560), c.state) << c.what;
    // The update clears a button byte once it has read it, even when the press leads to nothing,
    // as with goals on level 8. Outside career the goals byte is not read and stays set, so the
    // line after the check clears it by hand to keep it out of the next case.
    const bool ignored = c.trigger == kGoals1 && c.mode != 1;
    EXPECT_EQ(byte(c.trigger), ignored ? 1 : 0) << c.what;
    a.put<std::uint8_t>(c.trigger, 0);
    // Opening the mode menu sends the first banner from its home x of 427 to 700 and clears the
    // menu's hidden word.
    if (c.state == 1) {
      EXPECT_EQ(a.i32(field(172) + 8), 700) << c.what;
      EXPECT_EQ(u32(field(220) + 20), 0u) << c.what;
    }
  }
  // The step hands the result word on and answers the done flag.
  EXPECT_EQ(method(kStep, kObject, kResult), 0u);
  EXPECT_EQ(a.i32(kResult), -1);
}

TEST_F(LevelSelectTest, WithOnePlayerTheSecondPadNeverActs) {
  // Level 3 is available, so the second pad's accept would really choose it if it were read.
  available = {3};
  put_u32(kShown, 3);
  build(2, false);
  press(kAccept2);
  press(kBack2);
  press(kNext2);
  update();
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(byte(kObject + 1568), 0);
  EXPECT_EQ(shown(), 3);
  // Both directions of the first pad in one frame: previous, then next.
  press(kPrevious1);
  // The first pad's next button, 0x16C below kNext2. The level goes from 3 to 2 and back to 3,
  // with one tick for each step.
  press(0x56B089);
  forget();
  update();
  EXPECT_EQ(sounds(), (Words{234, 234}));
  EXPECT_EQ(shown(), 3);
}

TEST_F(LevelSelectTest, TheModeMenuPlaysTheParkOpensTheParkMenusOrGoesBack) {
  // A pointer to a pointer: the screen follows this global to the word at 0x20160000 and passes on
  // what it finds there, 0x20170000, which the park menu's constructor arguments show below.
  put_u32(0x5614CC, 0x20160000);
  put_u32(0x20160000, 0x20170000);  // the park editor's block
  struct Case {
    const char* what;
    std::uint32_t choice, pad;
    bool back;
    std::int32_t state;
    std::int32_t result;
  };
  const std::vector<Case> cases = {
      {"play the park in memory", 1, 0, false, 1, 13},
      {"back to the levels", 2, 0, false, 0, -1},
      {"the card parks", 3, 1, false, 2, -1},
      {"the other parks", 4, 0, false, 2, -1},
      {"back on the pad", 0, 0, true, 0, -1},
  };
  for (const Case& c : cases) {
    put_u32(kShown, 13);
    build(2, true);
    // The state is set by hand instead of opening the menu with a press, so each case begins with
    // the mode menu already up.
    a.put<std::int32_t>(kObject + 1560, 1);
    put_u32(field(172) + 8, 700);  // the banners away while the menu shows
    // Stands in for the mode menu's result call. The second argument is the address of a local
    // word of the update, which receives the pad, while the choice is the return value.
    hook = [&](const SeenCall& call, int) {
      if (call.name != "engine_0045b080") return;
      EXPECT_EQ(call.args, (Words{field(220), 0x7FF004F0})) << c.what;
      put_u32(0x7FF004F0, c.pad);
      a.host.answers[call.name] = c.choice;
    };
    if (c.back) press(kBack1);
    forget();
    update();
    // The hook refers to this pass's case and must not outlive it.
    hook = nullptr;
    EXPECT_EQ(a.i32(kObject + 1560), c.state) << c.what;
    EXPECT_EQ(a.i32(kObject + 1572), c.result) << c.what;
    // Playing the park in memory chooses level 13 at once; the state stays at 1 because no park
    // menu is opened.
    if (c.choice == 1) {
      EXPECT_EQ(args_of("engine_004de180"), (std::vector<Words>{{1, 0x53D7B4}})) << c.what;
    }
    if (c.state == 0) {
      EXPECT_EQ(a.i32(field(172) + 8), 427) << c.what;
      EXPECT_EQ(u32(field(220) + 20), 1u) << c.what;
    }
    if (c.state == 2) {
      const auto made = args_of("engine_004329d0");
      ASSERT_EQ(made.size(), 1u) << c.what;
      // After the block come the card flag (1 for choice 3, 0 for choice 4), the editor's block, a
      // zero and the pad reported by the mode menu.
      EXPECT_EQ(made[0], (Words{made[0][0], c.choice == 3 ? 1u : 0u, 0x20170000, 0, c.pad})) << c.what;
      EXPECT_EQ(field(1564), made[0][0]) << c.what;
      EXPECT_EQ(count("engine_00454e60"), 1) << c.what;  // the preview movie stopped
      // The other parks' list hides prompt 1 and shows prompt 5.
      const bool swapped = c.choice == 4;
      // The word at +12 is a prompt's target y: 260 is below the screen and 220 is in view. For
      // the card parks both words are still 0, which shows that the update did not move the
      // prompts.
      EXPECT_EQ(a.i32(field(184) + 12), swapped ? 260 : 0) << c.what;
      EXPECT_EQ(a.i32(field(200) + 12), swapped ? 220 : 0) << c.what;
    }
  }
}

TEST_F(LevelSelectTest, InReplayTheModeMenusPadAndChoiceAreTheNextTwoScriptedValues) {
  put_u32(kShown, 13);
  build(2, true);
  a.put<std::int32_t>(kObject + 1560, 1);
  replay();
  // The order matters: the first value goes to the pad word and the second is the choice, so 1 and
  // 3 mean pad 1 opening the card parks. Swapped, the choice would be 1 and the state would stay
  // at 1.
  a.services.scripted["engine_0045b080"] = {1, 3};
  update();
  EXPECT_EQ(u32(0x7FF004F0), 1u);
  EXPECT_EQ(a.i32(kObject + 1560), 2);
  // In replay the recorded call carries the menu alone, without the address of the pad word.
  EXPECT_EQ(args_of("engine_0045b080"), (std::vector<Words>{{field(220)}}));
}

TEST_F(LevelSelectTest, TheParkMenuClosingReturnsToTheModeMenu) {
  for (const std::uint32_t state : {0u, 1u, 2u}) {
    put_u32(kShown, 13);
    build(2, true);
    a.put<std::int32_t>(kObject + 1560, 2);
    put_u32(kObject + 1564, 0x20170000);
    // Cleared on each pass, so that a 3 left by answer 1 cannot be taken for a write made under
    // answer 2.
    put_u32(0x5614BC, 0);
    a.host.answers["engine_00432c60"] = state;
    forget();
    update();
    EXPECT_EQ(a.i32(kObject + 1560), state == 0 ? 2 : 1) << state;
    // Answer 0 means the park menu is still open, and the state stays at 2. Both other answers
    // close it, but only 1 refreshes the level name and writes the 3.
    if (state == 0) continue;
    EXPECT_EQ(field(1564), 0u) << state;
    EXPECT_EQ(args_of("engine_0045ab50").size(), state == 1 ? 1u : 0u) << state;
    EXPECT_EQ(u32(0x5614BC), state == 1 ? 3u : 0u) << state;
    EXPECT_EQ(args_of("engine_0045b890").back(), (Words{field(212), 13})) << state;
    // Undoes the swap made for the other parks' list: prompt 1 comes back to 220 and prompt 5
    // drops to 260.
    EXPECT_EQ(a.i32(field(184) + 12), 220) << state;
    EXPECT_EQ(a.i32(field(200) + 12), 260) << state;
  }
}

// ---- The goal percentage

TEST_F(LevelSelectTest, TheGoalPromptShowsTheMedalsOfACompetitionLevelOrTenPercentATape) {
  constexpr std::uint32_t kCareer = 0x20150000;
  // The two answers form a chain: the first call gives 4, the second must be asked with that 4 and
  // gives the career's address. The argument checks below follow both links.
  a.host.answers["engine_004b18a0"] = 4;
  a.host.answers["engine_00416050"] = kCareer;
  struct Case {
    std::int32_t level;
    bool competition;
    std::uint16_t goals;
    std::uint32_t tapes;
    const char* text;
  };
  // On a competition level the bits of the goal word decide: bit 12 alone gives 30, bits 11 and 12
  // together 60. The last case fills the goal word with ones to show that other levels ignore it
  // and use the tapes, 7 times 10 being 70.
  const std::vector<Case> cases = {
      {2, true, (1 << 10) | (1 << 15), 0, "100%"}, {2, true, (1 << 11) | (1 << 12), 0, "60%"},
      {2, true, 1 << 12, 0, "30%"},                {2, true, 1 << 15, 0, "10%"},
      {2, true, 0, 0, "0%"},                       {5, false, 0xFFFF, 7, "70%"},
  };
  for (const Case& c : cases) {
    // Level records are 428 bytes apart, while the career keeps one 16-bit goal word per level
    // from +12, so level 2 is at +16 and level 5 at +22.
    a.put<std::uint8_t>(0x53C240 + 428 * static_cast<std::uint32_t>(c.level), c.competition ? 1 : 0);
    a.put<std::uint16_t>(kCareer + 12 + 2 * static_cast<std::uint32_t>(c.level), c.goals);
    a.host.answers["engine_00414130"] = c.tapes;
    put_u32(kShown, static_cast<std::uint32_t>(c.level));
    forget();
    build(1);
    const auto set = args_of("engine_004a1eb0");
    ASSERT_EQ(set.size(), 1u) << c.text;
    EXPECT_EQ(set[0], (Words{field(224), 0x7FF00400})) << c.text;
    EXPECT_EQ(args_of("engine_004b18a0").at(0), (Words{0}));
    EXPECT_EQ(args_of("engine_00416050").at(0), (Words{4}));
    std::string shown_text;
    // The text is taken from the call's record, because the address passed, 0x7FF00400, is a
    // temporary buffer that does not have to keep its contents after the call.
    for (const SeenCall& call : a.host.seen) {
      if (call.name == "engine_004a1eb0") shown_text = call.text;
    }
    EXPECT_EQ(shown_text, c.text);
    if (!c.competition) {
      EXPECT_EQ(args_of("engine_00414130").at(0), (Words{kCareer, 5}));
    }
  }
  // Levels 8..13 hide the goal prompt and prompt 4 in career mode.
  put_u32(kShown, 9);
  available = {9};
  build(1);
  update();
  EXPECT_EQ(u32(field(224) + 20), 1u);
  EXPECT_EQ(a.i32(field(196) + 12), 260);
}

// ---- The draw

TEST_F(LevelSelectTest, AnOpenParkMenuIsDrawnInPlaceOfTheScreen) {
  build(2);
  // The word at +92 of the park menu decides the draw: at 1 the menu is drawn alone, at 0 the five
  // prompts are drawn as well. In both cases the screen's own drawing is left out.
  put_u32(0x20170000 + 92, 1);
  for (const std::uint32_t park_menu : {0x20170000u, 0u}) {
    put_u32(kObject + 1564, park_menu);
    forget();
    method(kDraw, kObject);
    EXPECT_EQ(args_of("engine_00432c10").size(), park_menu != 0 ? 1u : 0u);
    EXPECT_EQ(count("engine_004d7990"), park_menu != 0 ? 0 : 1);
  }
  // The list park menu under the prompts.
  put_u32(0x20170000 + 92, 0);
  put_u32(kObject + 1564, 0x20170000);
  forget();
  method(kDraw, kObject);
  EXPECT_EQ(count("vcall_00000000"), 5);  // the five prompts' draws
  EXPECT_EQ(args_of("engine_00432c10"), (std::vector<Words>{{0x20170000}}));
  EXPECT_EQ(count("engine_004d7990"), 0);

  // The delete: prompts, background, park menu, the four fonts last built first.
  forget();
  // The argument 1 asks for the object's memory to be freed too. That has to come last, since the
  // destructor still needs the object's fields to release what they hold.
  method(kScalarDelete, kObject, 1);
  EXPECT_EQ(args_of("font_destroy"),
            (std::vector<Words>{{kObject + 1228}, {kObject + 896}, {kObject + 564}, {kObject + 232}}));
  EXPECT_EQ(args_of("crt_delete"), (std::vector<Words>{{field(228)}}));
  EXPECT_EQ(args_of("operator_delete").back(), (Words{kObject}));
}

// ---- The run

TEST_F(LevelSelectTest, AVisitWithTheGoalsDetourRebuildsTheScreenOnTheSameLevel) {
  put_u32(kFrontMode, 1);
  put_u32(kShown, 2);
  put_u32(kSky, 0x00C0FFEE);
  put_u32(0x533F38, 3);
  int frame = 0;
  std::set<std::uint32_t> objects;
  std::vector<int> rectangle;
  // The rectangle has to be read during the call, as it lies in temporary stack memory.
  // Allocations of 1576 bytes are the screen objects; their addresses are kept so that the trace
  // can tell their release from other deletes.
  hook = [&](const SeenCall& call, int) {
    if (call.name == "engine_004e8730") rectangle = a.i16s(0x7FF00400, 4);
    if (call.name == "operator_new" && call.args.at(0) == 1576) objects.insert(a.host.answers["operator_new"]);
    if (call.name != "engine_00489a10") return;
    // This call comes once a frame and serves as the moment to press buttons. The count runs on
    // across the detour, so frame 2 already belongs to the second object.
    ++frame;
    if (frame == 1) press(kGoals1);  // first pass: the goals screen
    if (frame == 2) press(kBack1);   // second pass: back out
  };
  EXPECT_EQ(run(), kNone);
  // The milestones in order.
  std::vector<std::string> trace;
  for (const SeenCall& call : a.host.seen) {
    const std::string& n = call.name;
    if (n == "operator_new" && call.args.at(0) == 1576) trace.push_back("object");
    if (n == "operator_delete" && objects.count(call.args.at(0)) != 0) trace.push_back("free");
    if (n == "font_load" || n == "font_unload" || n == "engine_0045d830" || n == "engine_0045db40" ||
        n == "engine_00489490" || n == "engine_004e8730") {
      trace.push_back(n);
    }
  }
  // The six fonts are loaded once and outlive both objects; the detour repeats only the object's
  // life. The first object is freed before the goals screen is called, and the fonts are unloaded
  // after the second one has gone.
  const std::vector<std::string> expected = {
      "engine_00489490", "engine_004e8730", "font_load", "font_load", "font_load", "font_load", "font_load",
      "font_load", "object", "free", "engine_00489490", "engine_0045d830", "engine_0045db40", "object", "free",
      "font_unload", "font_unload", "font_unload", "font_unload", "font_unload", "font_unload"};
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(args_of("engine_0045d830"), (std::vector<Words>{{1}}));
  EXPECT_EQ(u32(0x533F38), 1u);
  EXPECT_EQ(u32(0x56A898), 2u);
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(sounds(), (Words{145, 147}));
  EXPECT_EQ(args_of("font_unload").at(0), (Words{0x525458}));
  // Backing out: one more flip, the sky word back.
  EXPECT_EQ(count("engine_004304b0"), 2 + 1);
  EXPECT_EQ(u32(kSky), 0x00C0FFEEu);
  EXPECT_EQ(rectangle, (std::vector<int>{512, 0, 512, 256}));
  EXPECT_EQ(args_of("engine_004e8730"), (std::vector<Words>{{0x7FF00400, 128, 0, 0}}));
}

TEST_F(LevelSelectTest, AcceptingALevelReturnsItAndEachFrameWaitsTwoTicks) {
  put_u32(kFrontMode, 2);
  put_u32(kShown, 4);
  available = {4};
  std::vector<std::uint32_t> stamps;
  // Here n numbers the calls of the same name, so the accept is pressed on the third frame and the
  // run takes three frames in all.
  hook = [&](const SeenCall& call, int n) {
    if (call.name == "engine_00430510") stamps.push_back(u32(kStamp));
    if (call.name == "engine_00489a10" && n == 3) press(kAccept1);
  };
  put_u32(kTick, 10);
  EXPECT_EQ(run(), 4u);
  EXPECT_EQ(count("engine_004304b0"), 3);  // no extra flip after an accept
  EXPECT_EQ(count("engine_00430510"), 3);
  // Frame 1 ticks to 11, already two past the stamp; each later frame ticks
  // once and waits for one more.
  EXPECT_EQ(stamps, (Words{11, 13, 15}));
}

TEST_F(LevelSelectTest, TheQuitCombinationBeforeAChoiceAnswersBack) {
  put_u32(kFrontMode, 2);
  hook = [this](const SeenCall& call, int) {
    // The first answer, 0x100, has a zero low byte and must not count as the combination. The
    // second call answers 1 and ends the run, which is why exactly two calls are expected.
    if (call.name == "engine_00452d30") a.host.answers[call.name] = 0x100;  // the low byte counts
    if (call.name == "engine_00452d30" && count("engine_00452d30") == 2) a.host.answers[call.name] = 1;
  };
  EXPECT_EQ(run(), kNone);
  EXPECT_EQ(count("engine_00452d30"), 2);
}

TEST_F(LevelSelectTest, FailurePointsStopTheRunWithAClearError) {
  refuse(1576);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->screens_kit.level_select.run(); }),
            "operator new gave no block for the level select object in LevelSelect_Main");
  // Lifts the refusal so that the second run gets its object and can reach the unloading of the
  // fonts.
  refused_.clear();
  // A font name with no end within 64 bytes stops the unload.
  a.put_text(kFonts[5], std::string(64, 'F'));
  hook = [this](const SeenCall& call, int) {
    if (call.name == "engine_00489a10") press(kBack1);
  };
  const std::string fault = fault_text<runtime::MemoryFault>([&] { kits->screens_kit.level_select.run(); });
  EXPECT_NE(fault.find("string at"), std::string::npos) << fault;
  EXPECT_EQ(args_of("font_unload").size(), 5u);
}

TEST_F(LevelSelectTest, TheCallbackRecordNamesTheExitAndTheScreenCall) {
  call(kInitCallbacks, kRecord);
  // The exit callback is the first word of the record and the screen call is at +12. The exit
  // callback itself does no more here than answer 0.
  EXPECT_EQ(u32(kRecord), 0x4588E0u);
  EXPECT_EQ(u32(kRecord + 12), 0x4588F0u);
  EXPECT_EQ(call(0x4588E0), 0u);
}

}  // namespace
}  // namespace plankrun::testing
