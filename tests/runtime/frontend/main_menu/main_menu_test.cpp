// The main menu through its natives at their retail addresses: the screen's
// run with its quit key, click, quit combination, signed frame wait and a
// choice; the window's poll for one pad, both pads and a held L1, and the
// frame that ends the card check; the wheel's turns, easing, wrap, nearest
// entry, tint, dimming and cheat spin.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/frontend/main_menu/main_menu_arena.h"
#include "tests/support/fault_text.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;

// The run wrapper is a plain routine reached through call(), and it writes its answer to the
// address in its second argument. The others here are methods and take their object first.
constexpr std::uint32_t kRunWrapper = 0x46AEE0, kMain = 0x46AEF0, kPoll = 0x46B720, kWindowConstruct = 0x46B0A0,
                        kWindowDelete = 0x46B4F0;
constexpr std::uint32_t kWheelConstruct = 0x46B870, kWheelUpdate = 0x46BA50, kWheelDraw = 0x46BCE0,
                        kWheelDelete = 0x46B9A0;
constexpr std::uint32_t kWindow = 0x20100000, kWheel = 0x20101000, kAnswer = 0x20102000;
// Stands for "no answer", both as the menu's result and as a table entry that refuses a pad; it is
// -1 when read as signed.
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// In each row the third value is 2 for the routines called with an object and 0 for the plain
// ones. The last value counts the arguments without the object: the wheel's constructor has 4 and
// its draw has 2.
TEST(MainMenuRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({
      {0x46AEE0, "MainMenu_RunWrapper", 0, 2},      {0x46AEF0, "MainMenu_Main", 0, 0},
      {0x46B0A0, "MainMenuWindow_Construct", 2, 0}, {0x46B4F0, "MainMenuWindow_Delete", 2, 1},
      {0x46B510, "MainMenuWindow_Destroy", 2, 0},   {0x46B5D0, "MainMenuWindow_Draw", 2, 0},
      {0x46B690, "MainMenuWindow_Update", 2, 0},    {0x46B720, "MainMenuWindow_Poll", 2, 1},
      {0x46B870, "MainMenuWheel_Construct", 2, 4},  {0x46B9A0, "MainMenuWheel_Delete", 2, 1},
      {0x46B9C0, "MainMenuWheel_Destroy", 2, 0},    {0x46BA50, "MainMenuWheel_Update", 2, 0},
      {0x46BCE0, "MainMenuWheel_Draw", 2, 2},       {0x46BD20, "MainMenuWheel_PaletteAlloc", 2, 0},
      {0x46BD70, "MainMenuWheel_Tint", 2, 0},       {0x46BE60, "CardScreen_Register", 0, 1},
      {0x46BE80, "CardScreen_Nothing", 0, 0},       {0x46BE90, "CardScreen_RunWrapper", 0, 2},
      {0x46BEA0, "CardWindow_Construct", 2, 0},     {0x46C080, "CardWindow_Delete", 2, 1},
      {0x46C0A0, "CardWindow_Destroy", 2, 0},
      {0x46C120, "CardWindow_Update", 2, 0},        {0x46C3D0, "CardWindow_Draw", 2, 2},
      {0x46C450, "CardWindow_Result", 2, 0},        {0x46C460, "CardScreen_Main", 0, 0},
  });
}

// Adds readers for the wheel's fields and for its palette, with the expected colours worked out
// separately from the code under test. The poll and wheel fixtures further down build on it.
class MainMenuTest : public MainMenuArena {
 protected:
  void press(std::uint32_t trigger) { a.put<std::uint8_t>(trigger, 1); }
  std::uint8_t byte(std::uint32_t address) const { return a.get<std::uint8_t>(address); }
  // The answer word first gets a marker value, so a run that writes nothing can't pass for one
  // that answered.
  std::uint32_t run() {
    put_u32(kAnswer, 0x12345678);
    call(kRunWrapper, 0, kAnswer);
    return u32(kAnswer);
  }
  // Angles count 4096 to a full turn. This is the angle shown now, target() is the one it eases
  // toward, and selected() changes at once when a turn starts.
  std::int32_t angle() const { return a.i32(kWheel + 176); }
  std::int32_t target() const { return a.i32(kWheel + 180); }
  std::int32_t selected() const { return a.i32(kWheel + 204); }
  // Reads the palette copy that the wheel tints, not the untouched copy at +196. Colours are 16
  // bits wide, hence the factor 2.
  std::uint16_t working(std::uint32_t colour) const {
    return a.get<std::uint16_t>(u32(kWheel + 200) + 2 * colour);
  }
  // The same formula as the fixture's palette. The cast drops the bits above 16: colour 240 gives
  // 0x3DEF0 and is stored as 0xDEF0.
  static std::uint16_t source(std::uint32_t colour) { return static_cast<std::uint16_t>(colour * 0x0421); }
  // A source colour lit: blue full, green doubled (at most 31), red and bit 15 kept.
  static std::uint32_t lit(std::uint32_t colour) {
    const std::uint32_t c = source(colour);
    // Shifting by 4 instead of 5 doubles the green value, and the mask 0x3E removes the top red
    // bit that slides in below it. For colour 240, 0xDEF0, green 23 becomes 46, is held at 31, and
    // the lit colour is 0xFFF0.
    const std::uint32_t green = std::min<std::uint32_t>((c >> 4) & 0x3E, 31);
    return (c & 0x801F) | (green << 5) | (31u << 10);
  }
  // Calls run() directly instead of through the native address, and returns the text of the
  // failure it raises.
  std::string fault_of_run() {
    return fault_text<runtime::RetailFailure>([&] { kits->screens_kit.main_menu.run(); });
  }
};

// ---- The screen

TEST_F(MainMenuTest, TheQuitKeyOrTheClickEndsTheFirstFrameWith255) {
  // The key case runs first and leaves its answer in the host, so each pass erases it; otherwise
  // the click case would end through the key.
  for (const bool click : {false, true}) {
    forget_calls();
    seen_.clear();
    a.host.answers.erase("engine_004e41b0");
    if (click) {
      a.put<std::uint8_t>(0x6A1415, 1);
    } else {
      // 0x180 has the low byte 0x80, which isn't zero, so it counts as pressed.
      a.host.answers["engine_004e41b0"] = 0x180;  // the low byte counts
    }
    put_u32(kSky, 0x00C0FFEE);
    EXPECT_EQ(run(), 255u) << click;
    EXPECT_EQ(sounds(), (Words{147}));
    // The click is used up by the frame that it ends.
    EXPECT_EQ(byte(0x6A1415), 0);
    EXPECT_EQ(count("engine_004dae00"), 1);  // one frame
    EXPECT_EQ(count("engine_00418150"), 0);  // ended before the window is polled
    EXPECT_EQ(u32(kSky), 0x00C0FFEEu);
    EXPECT_EQ(args_of("engine_0042fc70").size(), 1u);
    EXPECT_EQ(args_of("engine_004e41b0").at(0), (Words{16}));
    // The window was built and freed again.
    EXPECT_EQ(args_of("operator_new").at(0), (Words{872}));
    EXPECT_EQ(args_of("operator_delete").size(), 1u);
  }
}

TEST_F(MainMenuTest, TheQuitCombinationEndsWithNoAnswerAndTheWaitIsSigned) {
  // Frame 1 runs through its wait; the quit combination ends frame 2.
  on_call = [this](const SeenCall& call, int n) {
    if (call.name == "engine_00452d30") a.host.answers[call.name] = n >= 2 ? 1 : 0;
  };
  // The stamp starts at -2, so the wait's aim is 0: the tick -1 after
  // frame 1's delivery is short of it only as a signed value.
  put_u32(kTick, 0xFFFFFFFE);
  // Frame 1's delivery moves the tick from -2 to -1 and one more in the wait brings it to 0.
  // Compared unsigned, 0xFFFFFFFF would already be past 0, the wait would end at once and there
  // would be only two deliveries.
  EXPECT_EQ(run(), kNone);
  EXPECT_EQ(count("engine_004dae00"), 2);
  // Frame 1: its own delivery and one in the wait; frame 2 its own.
  EXPECT_EQ(count("engine_004f7ce0"), 3);
  EXPECT_EQ(u32(kStamp), 0u);
  // Frame 2 ends before it is shown.
  EXPECT_EQ(count("engine_00430510"), 1);  // one frame shown
}

TEST_F(MainMenuTest, AStartPressChoosesTheSelectedEntryAndEndsTheMenu) {
  a.put<std::uint8_t>(kSavedEntry, 2);
  // The press arrives during the third frame, so the first two must pass without a choice.
  on_call = [this](const SeenCall& call, int n) {
    if (call.name == "engine_004dae00" && n == 3) press(kStart2);
  };
  // The fixture gives entry 2 the answers 102 and 202 for the two pads, so 202 also proves which
  // pad was taken.
  EXPECT_EQ(run(), 202u);  // the second pad's answer of entry 2
  EXPECT_EQ(sounds(), (Words{145}));
  EXPECT_EQ(count("engine_004dae00"), 3);
}

TEST_F(MainMenuTest, WithTheCardCheckFlagTheFirstFrameBuildsAndDeletesTheCheckWithoutRunningIt) {
  a.put<std::uint8_t>(kCardFlag, 1);
  // The quit key ends the first frame before the window is polled, so the check is built but its
  // update never runs.
  a.host.answers["engine_004e41b0"] = 1;
  EXPECT_EQ(run(), 255u);
  EXPECT_EQ(args_of("operator_new").at(0), (Words{872}));
  bool card_built = false;
  // 3424 is 0xD60, the card window's size, whose last word is the countdown at 0xD5C. The search
  // covers every allocation, since others may come before it.
  for (const auto& args : args_of("operator_new")) card_built = card_built || args == Words{3424};
  EXPECT_TRUE(card_built);
  EXPECT_EQ(count("engine_00473e50"), 1);  // the card state built
  EXPECT_EQ(count("engine_00473f10"), 1);  // and reset at the delete
  EXPECT_EQ(count("engine_00475480"), 0);  // never read
  EXPECT_EQ(byte(kCardFlag), 1);           // the check runs at the next visit
}

TEST_F(MainMenuTest, AFailedWindowAllocationIsARuntimeErrorNotALoopOverAddressZero) {
  // on_call runs after the fixture has stored its own answer, so the 0 written here wins. Only the
  // given size is refused and other blocks are still handed out.
  const auto refuse = [this](std::uint32_t size) {
    on_call = [this, size](const SeenCall& call, int) {
      if (call.name == "operator_new" && call.args.at(0) == size) a.host.answers[call.name] = 0;
    };
  };
  refuse(872);
  EXPECT_EQ(fault_of_run(), "operator new gave no block for the main menu window in MainMenu_Main");
  // With the flag set, the window's constructor also allocates the card window, and that is the
  // block refused next.
  a.put<std::uint8_t>(kCardFlag, 1);
  refuse(3424);
  EXPECT_EQ(fault_of_run(), "operator new gave no block for the card check window in MainMenuWindow_Construct");
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kits->screens_kit.main_menu.card_run(); }),
            "operator new gave no block for the card check window in CardScreen_Main");

  // A wheel without its sprite record marks nothing through address 0.
  refuse(96);
  a.put<std::uint16_t>(10, 0);
  method(kWheelConstruct, kWheel, 255, 129, static_cast<std::uint32_t>(-110), 128);
  EXPECT_EQ(a.get<std::uint16_t>(10), 0);
  EXPECT_EQ(u32(kWheel + 172), 0u);
}

TEST_F(MainMenuTest, TheScriptedFrameClockFillsTheSixTriggerBytesInItsOrder) {
  runtime::frontend::MainMenu& menu = kits->screens_kit.main_menu;
  // Live, the trigger bytes stay as they are; only the replay below fills them from the script.
  menu.poll_input();  // live: only the clock update
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004f5ff0"}));
  EXPECT_EQ(byte(kCross1), 0);
  replay();
  // Only the low byte of an answer is stored, so 0x101 becomes 1.
  a.services.scripted["engine_004f5ff0"] = {0x101, 2, 3, 4, 5, 6};
  menu.poll_input();
  // The order is Cross, Start and the first record's trigger of pad 1, then the same three of pad
  // 2. A different order would give the scripted presses to the wrong buttons.
  const Words bytes = {byte(0x56B029), byte(0x56B0D9), byte(0x56AFF9), byte(0x56B195), byte(0x56B245), byte(0x56B165)};
  EXPECT_EQ(bytes, (Words{1, 2, 3, 4, 5, 6}));

  // An object of another class goes out under the given name, object first.
  put_u32(kWheel, 0x518D98);
  menu.vcall_window("card_update", kWheel, 1, {7});
  EXPECT_EQ(a.services.calls.back().name, "card_update");
  EXPECT_EQ(a.services.calls.back().args, (Words{kWheel, 7}));
}

TEST_F(MainMenuTest, TheWindowIsBuiltWithItsFontsPromptsWheelAndTitle) {
  put_u32(0x56B834, 0x20300000);  // the PRE manager
  put_u32(0x527D54, 240);         // the screen height
  method(kWindowConstruct, kWindow);
  EXPECT_EQ(u32(kWindow), 0x518D78u);
  // Both calls have to name the same file, 0x534580, on the same manager.
  EXPECT_EQ(args_of("engine_004a90f0"), (std::vector<Words>{{0x20300000, 0x534580, 0}}));
  EXPECT_EQ(args_of("engine_004a9330"), (std::vector<Words>{{0x20300000, 0x534580}}));
  EXPECT_EQ(args_of("font_load"), (std::vector<Words>{{0x525458}, {0x52544C}}));
  EXPECT_EQ(a.i32s(kWindow + 172 + 4, 2), (std::vector<int>{1, 1}));
  EXPECT_EQ(a.i32s(kWindow + 172 + 20, 3), (std::vector<int>{64, 64, 255}));
  EXPECT_EQ(a.i32(kWindow + 172 + 48), 2048);
  EXPECT_EQ(a.i32s(kWindow + 524 + 4, 6), (std::vector<int>{0, 3, 0, 0, 128, 128}));
  const std::uint32_t font = kWindow + 524;
  // All three prompts share the font block at kWindow + 524 and differ in their first coordinate:
  // 48, 206 and 388. Their pointers are kept apart, at +512, +864 and +868.
  EXPECT_EQ(args_of("prompt_window_construct"),
            (std::vector<Words>{{u32(kWindow + 512), 0x534568, 0x5252F0, font, 48, 220, kNone, 260},
                                {u32(kWindow + 864), 0x52B714, 0x5252F0, font, 206, 220, kNone, 260},
                                {u32(kWindow + 868), 0x534558, 0x5252F0, font, 388, 220, kNone, 260}}));
  const std::uint32_t wheel = u32(kWindow + 520);
  EXPECT_EQ(u32(wheel), 0x518D98u);
  // The constructor's first pair is where the wheel comes to rest, and the second pair, at +32, is
  // where it is now.
  EXPECT_EQ(a.i32s(wheel + 8, 2), (std::vector<int>{255, 129}));
  EXPECT_EQ(a.i32s(wheel + 32, 2), (std::vector<int>{-110, 128}));  // it slides in from the left
  EXPECT_EQ(a.i32(kWindow + 168), 4);                                // the wheel and three prompts
  EXPECT_NE(u32(kWindow + 516), 0u);
  // Without the card flag there is no check running and no card window.
  EXPECT_EQ(u32(kWindow + 504), 0u);
  EXPECT_EQ(u32(kWindow + 860), 0u);
}

TEST_F(MainMenuTest, WhileTheCheckRunsTheCardGoesFirstAndOnlyTheFirstPromptShows) {
  a.put<std::uint8_t>(kCardFlag, 1);
  method(kWindowConstruct, kWindow);
  const std::uint32_t card = u32(kWindow + 860);
  forget_calls();
  // A press made during the check must not turn the wheel behind it.
  press(kLeft1);
  method(0x46B690, kWindow);
  const std::vector<std::string> names = call_names();
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], "engine_00475480");  // the card's update reads the card
  EXPECT_EQ(args_of("pad_clear"), (std::vector<Words>{{kPad1}, {kPad2}}));
  EXPECT_EQ(byte(kLeft1), 0);  // cleared before the wheel's update
  method(0x46B5D0, kWindow);
  // The word at +20 hides a prompt when it is 1, so only the first one is drawn here.
  EXPECT_EQ(u32(u32(kWindow + 512) + 20), 0u);
  EXPECT_EQ(u32(u32(kWindow + 864) + 20), 1u);
  EXPECT_EQ(u32(u32(kWindow + 868) + 20), 1u);
  EXPECT_EQ(args_of("textbox_set_text").size(), 1u);  // the card's reading text
  EXPECT_EQ(args_of("textbox_set_text").at(0).at(0), u32(card + 0xD50));
}

// ---- The window's poll

class MainMenuPoll : public MainMenuTest {
 protected:
  // Sets just the fields that these polls read, without building a window: no check running, the
  // wheel's address and its selected entry. The marker in the answer shows whether a poll wrote
  // anything.
  void lay_window(std::int32_t entry) {
    put_u32(kWindow + 504, 0);
    put_u32(kWindow + 520, kWheel);
    a.put<std::int32_t>(kWheel + 204, entry);
    put_u32(kAnswer, 0x12345678);
  }
};

TEST_F(MainMenuPoll, CrossOrStartOfEitherPadTakesTheEntrysAnswer) {
  // A table row has 12 bytes: the angle, the first pad's answer at +4 and the second pad's at +8.
  a.put<std::int32_t>(kEntries + 12 * 3 + 4, -1);  // entry 3 refuses the first pad
  struct Case {
    const char* what;
    bool pad2, l1;
    Words presses;
    std::int32_t entry;
    std::uint32_t result, answer;
    Words sounds, left;  // the triggers still set afterwards
  };
  // Each poll first sets entry 0 by the number of pads: 39 with both, -1 with one missing. An
  // answer of -1 refuses with sound 146 and uses up the press, and the second pad may still choose
  // in the same poll. For entry 3 with both Cross pressed that gives 146, then 145 and the answer
  // 203. Once the first pad is accepted the second one's press stays set.
  for (const Case& c : {
           Case{"one pad, entry 0", false, false, {kCross1}, 0, 0, kNone, {146}, {}},
           Case{"both pads, entry 0", true, false, {kCross1}, 0, 1, 39, {145}, {}},
           Case{"L1 blocks Cross of both pads", true, true, {kCross1, kCross2}, 2, 0, 0x12345678, {}, {kCross1, kCross2}},
           Case{"L1 leaves Start", true, true, {kStart1}, 2, 1, 102, {145}, {}},
           Case{"both Cross: the first pad", true, false, {kCross1, kCross2}, 2, 1, 102, {145}, {kCross2}},
           Case{"refused, then the second pad", true, false, {kCross1, kCross2}, 3, 1, 203, {146, 145}, {}},
           Case{"second pad's Start", true, false, {kStart2}, 3, 1, 203, {145}, {}},
           Case{"nothing pressed", true, false, {}, 3, 0, 0x12345678, {}, {}},
       }) {
    forget_calls();
    for (const std::uint32_t t : {kCross1, kCross2, kStart1, kStart2}) a.put<std::uint8_t>(t, 0);
    put_u32(kPresent2, c.pad2 ? 1 : 0);
    a.put<std::uint8_t>(kL1, c.l1 ? 1 : 0);
    lay_window(c.entry);
    for (const std::uint32_t t : c.presses) press(t);
    // The return value tells whether a choice was made. A refusal returns 0 but still writes -1 to
    // the answer, while a poll that sees no press leaves the marker there.
    EXPECT_EQ(method(kPoll, kWindow, kAnswer), c.result) << c.what;
    EXPECT_EQ(u32(kAnswer), c.answer) << c.what;
    EXPECT_EQ(sounds(), c.sounds) << c.what;
    Words left;
    for (const std::uint32_t t : {kCross1, kCross2, kStart1, kStart2}) {
      if (byte(t) != 0) left.push_back(t);
    }
    EXPECT_EQ(left, c.left) << c.what;
    EXPECT_EQ(u32(kEntries + 4), c.pad2 ? 39u : kNone) << c.what;
    EXPECT_EQ(u32(kEntries + 8), c.pad2 ? 39u : kNone) << c.what;
  }
}

TEST_F(MainMenuPoll, AMissingCardWindowEndsTheCheckAndABadEntryStopsTheGame) {
  lay_window(0);
  // The window claims that a check is running but has no card window; the poll reports it once and
  // then ends the check instead of following the null pointer.
  put_u32(kWindow + 504, 1);
  put_u32(kWindow + 860, 0);
  a.put<std::uint8_t>(kCardFlag, 1);
  EXPECT_EQ(method(kPoll, kWindow, kAnswer), 0u);
  EXPECT_EQ(assertions(), (Words{0x534590}));
  EXPECT_EQ(u32(kWindow + 504), 0u);
  EXPECT_EQ(byte(kCardFlag), 0);

  // The table has entries 0 to 6, so 7 is the first index past its end. poll_to() is called
  // directly so that the failure can be caught.
  lay_window(7);
  press(kStart1);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] {
              kits->screens_kit.main_menu.poll_to(kWindow, [](std::uint32_t) {});
            }),
            "index 7 is past the end of the main menu entry table[7] in MainMenuWindow_Poll");
}

TEST_F(MainMenuPoll, TheFrameThatEndsTheCardCheckTakesNoChoice) {
  a.put<std::uint8_t>(kCardFlag, 1);
  method(kWindowConstruct, kWindow);
  ASSERT_EQ(u32(kWindow + 504), 1u);
  const std::uint32_t card = u32(kWindow + 860);
  ASSERT_NE(card, 0u);
  press(kStart1);
  EXPECT_EQ(method(kPoll, kWindow, kAnswer), 0u);  // the check runs
  // Writes the card window's result word; any check state before this poll had it at 0.
  put_u32(card + 0xD54, 1);                          // and is over
  forget_calls();
  // This poll deletes the card window and clears both the window's state and the global flag, but
  // returns before it looks at the pads. The Start press therefore waits for the next poll.
  EXPECT_EQ(method(kPoll, kWindow, kAnswer), 0u);
  EXPECT_EQ(u32(kWindow + 504), 0u);
  EXPECT_EQ(u32(kWindow + 860), 0u);
  EXPECT_EQ(byte(kCardFlag), 0);
  EXPECT_EQ(args_of("operator_delete"), (std::vector<Words>{{card}}));
  EXPECT_EQ(byte(kStart1), 1);  // not taken in that frame
  EXPECT_EQ(method(kPoll, kWindow, kAnswer), 1u);

  // While it ran, the second and third prompts were hidden; now they show.
  method(0x46B5D0, kWindow);
  EXPECT_EQ(u32(u32(kWindow + 864) + 20), 0u);
  forget_calls();
  method(kWindowDelete, kWindow, 1);
  EXPECT_EQ(args_of("font_unload").size(), 2u);
  EXPECT_EQ(args_of("operator_delete").back(), (Words{kWindow}));
}

// ---- The wheel

class MainMenuWheel : public MainMenuTest {
 protected:
  // The saved entry has to be written first, because the constructor takes its starting entry and
  // angle from it.
  void build(std::int32_t saved) {
    a.put<std::uint8_t>(kSavedEntry, static_cast<std::uint8_t>(saved));
    method(kWheelConstruct, kWheel, 255, 129, static_cast<std::uint32_t>(-110), 128);
  }
  // Sets the current angle and the target directly, so one update shows exactly one easing step.
  void at(std::int32_t current, std::int32_t aim) {
    a.put<std::int32_t>(kWheel + 176, current);
    a.put<std::int32_t>(kWheel + 180, aim);
  }
};

TEST_F(MainMenuWheel, ItStartsOnTheSavedEntryWithItsSectorLit) {
  build(2);
  EXPECT_EQ(u32(kWheel), 0x518D98u);
  EXPECT_EQ(selected(), 2);
  // Entries lie 585 apart in the fixture's table, so entry 2 is at 1170. The target equals it, and
  // the wheel starts at rest.
  EXPECT_EQ(angle(), 1170);
  EXPECT_EQ(target(), 1170);
  EXPECT_EQ(a.i32(kWheel + 184), 7);
  EXPECT_EQ(a.bytes(u32(kWheel + 196), 512), a.bytes(kPalette, 512));
  // Entry 2 lights group (7 - 2) mod 7 = 5.
  for (std::uint32_t colour : {240u, 247u}) EXPECT_EQ(working(colour), lit(colour)) << colour;
  EXPECT_EQ(working(239), source(239));
  EXPECT_EQ(working(248), source(248));
  EXPECT_EQ(args_of("sprite_set_palette").back(), (Words{u32(kWheel + 172), u32(kWheel + 200)}));
}

TEST_F(MainMenuWheel, TheRotationEasesBy128Then64AndSnaps) {
  build(0);
  struct Case {
    std::int32_t current, aim, after;
  };
  // A distance up to 64 is closed at once, one up to 600 moves by 64 and a larger one by 128: 1600
  // is 600 away from 1000 and gives 1064, while 1601 gives 1128. Results outside 0 to 4095 are
  // wrapped, so 4100 becomes 4 and -30 becomes 4066.
  for (const Case& c : {Case{1000, 1064, 1064}, Case{1000, 1065, 1064}, Case{1000, 1600, 1064},
                        Case{1000, 1601, 1128}, Case{1000, 936, 936}, Case{1000, 935, 936}, Case{1000, 400, 936},
                        Case{1000, 399, 872}, Case{4090, 4100, 4}, Case{30, -30, 4066}}) {
    at(c.current, c.aim);
    method(kWheelUpdate, kWheel);
    EXPECT_EQ(angle(), c.after) << c.current << " to " << c.aim;
  }
  // If only the angle were wrapped, the wheel would set off on a whole extra turn to reach the old
  // target.
  EXPECT_EQ(target(), 4066);  // the wrap moved the target with the angle
}

TEST_F(MainMenuWheel, LeftAndRightTurnByAnEntryAndWrapTheSelection) {
  build(6);
  press(kLeft1);
  method(kWheelUpdate, kWheel);
  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(target(), 0);  // 0 - 3510 is not 1 or more: no turn added
  // The target is 3510 away, so the first step is the large one of 128.
  EXPECT_EQ(angle(), 3510 - 128);
  EXPECT_EQ(sounds(), (Words{233}));
  EXPECT_EQ(byte(kLeft1), 0);

  build(0);
  press(kRight1);
  method(kWheelUpdate, kWheel);
  EXPECT_EQ(selected(), 6);
  EXPECT_EQ(target(), 3510);  // not below the current angle: no turn added

  build(2);
  press(kLeft1);
  method(kWheelUpdate, kWheel);
  EXPECT_EQ(selected(), 3);
  // Entry 3 lies 585 above the current angle, so a full turn is taken off to keep the wheel moving
  // downward: 1755 - 4096 = -2341.
  EXPECT_EQ(target(), 1755 - 4096);  // Left turns toward smaller angles
  EXPECT_EQ(angle(), 1170 - 128);

  build(3);
  press(kRight1);
  method(kWheelUpdate, kWheel);
  EXPECT_EQ(selected(), 2);
  // Entry 2 lies below the current 1755, so a full turn is added, which makes 5266.
  EXPECT_EQ(target(), 1170 + 4096);  // Right toward larger ones
}

TEST_F(MainMenuWheel, TheNearestEntryIsLitTiesKeepTheLowerAndAMissingPadDimsSectorZero) {
  build(0);
  // Moves entry 1 from 585 to 100, so that 50 is exactly halfway between it and entry 0.
  a.put<std::int32_t>(kEntries + 12, 100);  // entry 1 at 100
  at(50, 50);
  forget_calls();
  method(kWheelUpdate, kWheel);
  EXPECT_EQ(a.i32(kWheel + 188), 0);  // a tie keeps entry 0
  EXPECT_TRUE(args_of("sprite_set_palette").empty());  // nothing changed: no tint
  // One step further, entry 1 is 49 away and entry 0 is 51, so the lit entry changes and the
  // palette is sent once.
  at(51, 51);
  method(kWheelUpdate, kWheel);
  EXPECT_EQ(a.i32(kWheel + 188), 1);
  EXPECT_EQ(args_of("sprite_set_palette").size(), 1u);
  EXPECT_EQ(working(248), lit(248));  // entry 1 lights group 6
  EXPECT_EQ(working(240), source(240));

  // One pad pulled while entry 0 is nearest: group 0 only dimmed, not lit.
  put_u32(kPresent2, 0);
  at(0, 0);
  method(kWheelUpdate, kWheel);
  EXPECT_EQ(a.get<std::uint8_t>(kWheel + 192), 1);
  for (std::uint32_t colour = 200; colour < 208; ++colour) {
    const std::uint32_t c = source(colour);
    // Halves all three channels and keeps bit 15. The mask 0x3DEF clears the bits that the shift
    // moves into the next channel down. Colour 200 goes from 0x39C8 to 0x1CE4.
    EXPECT_EQ(working(colour), (c & 0x8000) | ((c >> 1) & 0x3DEF)) << colour;
  }
  // Group 6 was lit a moment ago and has to return to its source colours when entry 1 is no longer
  // the nearest.
  EXPECT_EQ(working(248), source(248));
}

TEST_F(MainMenuWheel, HoldingL1FeedsTheCheatAndAnAcceptedOneSpinsHalfATurn) {
  build(2);
  put_u32(0x56C574, 5);
  put_u32(0x56C578, 6);
  a.put<std::uint8_t>(kL1, 1);
  press(kLeft1);
  // The answer 1 is what makes this update spin the wheel.
  a.host.answers["pad_present"] = 1;
  forget_calls();
  method(kWheelUpdate, kWheel);
  EXPECT_EQ(args_of("pad_present"), (std::vector<Words>{{0}}));
  EXPECT_EQ(args_of("pad_clear"), (std::vector<Words>{{kPad1}, {kPad2}}));
  EXPECT_EQ(selected(), 2);  // the press was cleared before the turn
  // 1170 - 2048 is -878, and the target is 2048 away, so the large step leads to -750, which wraps
  // to 3346. The target gets the same 4096.
  EXPECT_EQ(angle(), 1170 - 2048 + 128 + 4096);  // spun back, eased and wrapped
  EXPECT_EQ(target(), 1170 + 4096);
  EXPECT_EQ(u32(0x56C574), 5u);
  // The two words survive as long as L1 is held, and the first update without it clears them.
  a.put<std::uint8_t>(kL1, 0);
  method(kWheelUpdate, kWheel);
  EXPECT_EQ(u32(0x56C574), 0u);
  EXPECT_EQ(u32(0x56C578), 0u);
}

TEST_F(MainMenuWheel, TheDrawRotatesThePictureAndTheDeleteSavesTheEntry) {
  build(4);
  // The picture is drawn at the wheel's current position plus the two offsets given to the draw,
  // 100 + 3 and 120 + 4, turned by entry 4's angle, 4 * 585 = 2340.
  a.put<std::int32_t>(kWheel + 32, 100);
  a.put<std::int32_t>(kWheel + 36, 120);
  forget_calls();
  method(kWheelDraw, kWheel, 3, 4);
  EXPECT_EQ(args_of("sprite_draw"), (std::vector<Words>{{u32(kWheel + 172), 103, 124, 2340}}));
  // Changes the selection after the build, so the saved entry can only come from the delete and
  // not from what build() stored.
  a.put<std::int32_t>(kWheel + 204, 5);
  forget_calls();
  method(kWheelDelete, kWheel, 1);
  EXPECT_EQ(byte(kSavedEntry), 5);
  EXPECT_EQ(args_of("mem_delete"), (std::vector<Words>{{u32(kWheel + 196)}, {u32(kWheel + 200)}}));
  EXPECT_EQ(args_of("operator_delete"), (std::vector<Words>{{kWheel}}));
}

}  // namespace
}  // namespace plankrun::testing
