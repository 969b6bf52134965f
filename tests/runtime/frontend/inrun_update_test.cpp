// The in-run shell's frame through Front_Update: the hold-to-leave
// combination, the host's request word, opening the pause and its paths,
// the pause menu's wobble, choices and sound, the restart-point filter, the
// leave question of a quick start, and leaving the pause.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/inrun_arena.h"
#include "tests/support/native_rows.h"

namespace plankrun::testing {
namespace {

using Names = std::vector<std::string>;
using WordLists = std::vector<std::vector<std::uint32_t>>;

// Runs single frames of the in-run shell against a block of guest memory and reads back what each
// frame changed there. A test plants pad bytes, ticks, the status word and the answers of engine
// routines, calls frame(), then compares the status, the end code and the logged calls. Status 0
// is the run, 1 the pause, 2 the restart-point menu, 3 the leave question and 4 a missing pad.
// Memory, answers and the call log last through a test, so loops over cases must reset the words
// they check and forget old calls.
constexpr std::uint32_t kHolding = 0x561C48, kArmed = 0x52BF38, kQuitByte = 0x561CBC;
constexpr std::uint32_t kFirstPauser = 0x5618D4, kSecondPauser = 0x5618D0;
constexpr std::uint32_t kWobble = 0x561C08, kPhase = 0x561C0C;
// Unlike the words above, these are addresses of routines. engine_call turns one into the name
// under which its calls are logged and its answer is set.
constexpr std::uint32_t kNetPause = 0x4DE0A0, kCos = 0x4F3980, kCheat = 0x4AF6B0, kSfxResume = 0x4AD9D0;

TEST(InRunRows, EveryRoutineHasItsRowAtItsRetailAddress) {
  expect_native_rows({{0x44EAC0, "Front_Update", 0, 0},          {0x44CA60, "Front_Display", 0, 0},
                      {0x44DD80, "Front_DrawPausedBitmap", 0, 0}, {0x44C710, "Front_PrintGoBack", 0, 11},
                      {0x44E630, "Front_HorseMessage", 0, 4},     {0x44E7E0, "Front_PrintHorseLetters", 0, 0}});
}

class InRunUpdate : public InRunArena {
 protected:
  runtime::HostOptions& host() { return runtime::host_options(); }
  // A pause with its menu of the six entries, in status `Paused`.
  void paused_with_menu() {
    // The menu sits at 0x640000, while a menu the shell builds itself sits at kMenuBlock, so a
    // check of kPauseMenu tells the two apart. Writing status and pause flag by hand skips the
    // opening, whose sounds and calls would otherwise fill the log.
    menu_of(kPauseMenu, 0x640000, {0x52E968, 0x52E550, 0x52E98C, 0x52E5C8, 0x52E518, 0x52E970});
    put_u32(kStatus, 1);
    put_u32(kGamePaused, 1);
  }
};

// Both words start at the opposite of their expected values, so the checks prove that the frame
// wrote them. The exact call list also shows that a quiet frame asks for the network's pause state
// twice and calls nothing else.
TEST_F(InRunUpdate, AQuietFrameOfTheRunOnlyClearsTheHoldAndArmsTheCombination) {
  put_u32(kHolding, 1);
  put_u32(kArmed, 0);
  frame();
  EXPECT_EQ(u32(kHolding), 0u);
  EXPECT_EQ(u32(kArmed), 1u);
  EXPECT_EQ(u32(kStatus), 0u);
  EXPECT_EQ(u32(kGamePaused), 0u);
  EXPECT_EQ(call_names(), (Names{engine_call(kNetPause), engine_call(kNetPause)}));
}

// The hold must last longer than 120 ticks. It starts at tick 1000, so 1120 gives 120 and nothing
// happens, while 1121 gives 121 and sets end code 8 and the quit byte. The second pad needs no
// arming, but the first pad does.
TEST_F(InRunUpdate, HoldingSelectAndStartLeavesTheRunAfter121Ticks) {
  struct Case {
    std::uint32_t pad;
    bool armed;
    bool leaves;
  };
  for (const Case& c : {Case{kPad2, false, true}, Case{kPad1, true, true}, Case{kPad1, false, false}}) {
    SCOPED_TRACE(c.pad);
    put_u32(kEndCode, 0);
    put_u32(kQuitByte, 0);
    put_u32(kHolding, 0);
    put_u8(c.pad + 16 * kSelect, 1);
    put_u8(c.pad + 16 * kStart, 1);
    put_u32(kTick, 1000);
    put_u32(kArmed, c.armed ? 1 : 0);
    // The first pad's hold counts only when armed before the frame.
    auto held_frame = [&] {
      // A frame can arm the combination itself, as the quiet frame above does. The unarmed case
      // therefore clears the word before each of its three frames, not just once.
      if (!c.armed) put_u32(kArmed, 0);
      frame();
    };
    held_frame();
    put_u32(kTick, 1120);
    held_frame();
    EXPECT_EQ(u32(kEndCode), 0u);
    put_u32(kTick, 1121);
    held_frame();
    EXPECT_EQ(u32(kEndCode), c.leaves ? 8u : 0u);
    EXPECT_EQ(u32(kQuitByte), c.leaves ? 1u : 0u);
    // The buttons are released because the next case may use the other pad. A second pad still
    // held would make the unarmed first-pad case leave the run.
    put_u8(c.pad + 16 * kSelect, 0);
    put_u8(c.pad + 16 * kStart, 0);
  }
}

// Letting go of Select alone is enough to break the hold. The new count starts at tick 150, so
// tick 250 is only 100 ticks in, although 250 have passed since the first press, and 271 is the
// 121st.
TEST_F(InRunUpdate, AReleaseStartsTheHoldCountAgain) {
  put_u8(kPad2 + 16 * kSelect, 1);
  put_u8(kPad2 + 16 * kStart, 1);
  put_u32(kTick, 0);
  frame();
  put_u8(kPad2 + 16 * kSelect, 0);
  put_u32(kTick, 100);
  frame();
  put_u8(kPad2 + 16 * kSelect, 1);
  put_u32(kTick, 150);
  frame();
  put_u32(kTick, 250);
  frame();
  EXPECT_EQ(u32(kEndCode), 0u);
  put_u32(kTick, 271);
  frame();
  EXPECT_EQ(u32(kEndCode), 8u);
}

TEST_F(InRunUpdate, AHostRequestIsTakenOnlyInTheRunAndTheRetryMarkerInThePause) {
  struct Case {
    std::uint32_t status;
    std::int32_t request;
    std::int32_t after;
  };
  // None of these statuses is the run or the pause, so requests 1 and 2 and the retry marker 3 are
  // dropped and the word returns to 0 instead of waiting for a later frame.
  for (const Case& c : {Case{11, 1, 0}, Case{11, 2, 0}, Case{5, 3, 0}, Case{14, 3, 0}}) {
    SCOPED_TRACE(c.status);
    put_u32(kStatus, c.status);
    host().host_request = c.request;
    frame();
    EXPECT_EQ(host().host_request, c.after);
  }
}

TEST_F(InRunUpdate, TheHostsPauseRequestPausesWithTheFirstPadAsPauser) {
  host().host_request = 1;
  // The second pauser is set beforehand so that the check below proves the host's pause clears it.
  put_u32(kSecondPauser, 1);
  put_u32(kGameFrame, 40);
  frame();
  EXPECT_EQ(host().host_request, 0);
  EXPECT_EQ(u32(kStatus), 1u);
  EXPECT_EQ(u32(kGamePaused), 1u);
  EXPECT_EQ(u32(kFirstPauser), 1u);
  EXPECT_EQ(u32(kSecondPauser), 0u);
  EXPECT_EQ(u32(0x568A58), 0u);  // the second pauser's mark
  EXPECT_EQ(u32(0x568A5C), 1u);  // the first pauser's mark
  // Both skater words take the game frame plus one: 40 gives 41. Leaving the pause stamps the
  // first of them by the same rule.
  EXPECT_EQ(u32(kSkater + 0x2E30), 41u);
  EXPECT_EQ(u32(kSkater + 0x2E34), 41u);
  EXPECT_EQ(u32(kPauseMenu), kMenuBlock);
  // The pause opens in its order: cursors, messages, pads, sound, rumble.
  std::vector<std::string> names = call_names();
  const Names opening = {engine_call(0x4DE0A0), engine_call(0x4DC020), engine_call(0x473650),
                         engine_call(0x489670), engine_call(0x489670), engine_call(0x4AD9C0),
                         "sfx",                 engine_call(0x489850), engine_call(0x489850),
                         "operator_new"};
  // Only the start of the log is compared, as building the menu may add calls after it. The size
  // is asserted first because the iterator range would otherwise run past the end of a shorter
  // log.
  ASSERT_GE(names.size(), opening.size());
  EXPECT_EQ(Names(names.begin(), names.begin() + opening.size()), opening);
  EXPECT_EQ(sounds().front(), (std::vector<std::uint32_t>{2, 0x1000, 0}));
  EXPECT_TRUE(assertions().empty());
}

// A retry needs two frames. The first opens the pause and turns request 2 into marker 3; the
// second finds the marker in the pause, sets end code 7 and leaves. The log is emptied between
// them so that the checks see only the calls of the second frame.
TEST_F(InRunUpdate, TheRetryRequestBecomesTheMarkerAndRestartsOnTheNextPausedFrame) {
  host().host_request = 2;
  frame();
  EXPECT_EQ(u32(kStatus), 1u);
  EXPECT_EQ(host().host_request, 3);
  forget_calls();
  frame();
  EXPECT_EQ(host().host_request, 0);
  EXPECT_EQ(u32(kEndCode), 7u);
  EXPECT_EQ(u32(kStatus), 0u);  // the pause was left
  EXPECT_EQ(u32(kGamePaused), 0u);
  EXPECT_EQ(u32(kPauseMenu), 0u);
  EXPECT_EQ(args_of(engine_call(0x4195E0)), (WordLists{{0x55FE28}}));  // the competition object
  EXPECT_EQ(args_of(engine_call(kSfxResume)).size(), 1u);
}

TEST_F(InRunUpdate, AMissingPadPausesIntoPadMissingWithTheMenuBuilt) {
  struct Case {
    std::uint32_t players, pad1, pad2, demo, ended;
    std::uint32_t status;
  };
  // One player without pad 1, or two players without pad 2, go to status 4 with a menu built. The
  // last two cases lack the same pad 2 but stay in the run, one because of the demo byte, the
  // other because of the ended word.
  for (const Case& c : {Case{1, 0, 1, 0, 0, 4}, Case{2, 1, 0, 0, 0, 4}, Case{2, 1, 0, 1, 0, 0},
                        Case{2, 1, 0, 0, 1, 0}}) {
    SCOPED_TRACE(c.players * 100 + c.pad1 * 10 + c.demo);
    put_u32(kStatus, 0);
    put_u32(kPauseMenu, 0);
    put_u32(kPlayers, c.players);
    put_u32(kPad1Present, c.pad1);
    put_u32(kPad2Present, c.pad2);
    put_u8(0x561990, c.demo);
    put_u32(0x568658, c.ended);
    frame();
    EXPECT_EQ(u32(kStatus), c.status);
    EXPECT_EQ(u32(kPauseMenu), c.status == 4 ? kMenuBlock : 0u);
  }
  // The pad returns: back to the pause.
  put_u32(kPad1Present, 1);
  put_u32(kPad2Present, 1);
  // The last case ended in status 0, so the missing-pad status has to be planted again.
  put_u32(kStatus, 4);
  frame();
  EXPECT_EQ(u32(kStatus), 1u);
}

// With the cosine fixed at 4096, the menu's x is 256 plus the wobble. The wobble starts at 32 and
// loses 2 before each placement, so the first swinging frame gives 286 and the sixteenth 256. The
// phase grows by 690 on those sixteen frames only; the seventeenth finds no wobble and leaves it
// at 11040.
TEST_F(InRunUpdate, ARecognisedCheatSwingsTheMenuFor17Frames) {
  paused_with_menu();
  a.host.answers[engine_call(kCos)] = 4096;
  a.host.answers[engine_call(kCheat)] = 1;
  put_u8(kPad1 + 16 * 4, 1);  // L1 held
  frame();
  EXPECT_EQ(u32(kWobble), 32u);
  EXPECT_EQ(u32(kPhase), 0u);
  EXPECT_EQ(u32(0x640000 + 12), 256u);  // placed before the cheat was read
  // The cheat answer stays 1 for the rest of the test, so L1 is let go to have the swing run down
  // from a single start.
  put_u8(kPad1 + 16 * 4, 0);
  std::vector<std::int32_t> xs;
  for (int i = 0; i < 17; ++i) {
    frame();
    xs.push_back(static_cast<std::int32_t>(u32(0x640000 + 12)));
  }
  EXPECT_EQ(xs.front(), 256 + 30);
  EXPECT_EQ(xs[15], 256);  // 32 - 2 x 16 = 0
  EXPECT_EQ(xs[16], 256);
  EXPECT_EQ(u32(kWobble), 0u);
  EXPECT_EQ(u32(kPhase), 16u * 690);  // the phase rests where the swing ended
  EXPECT_EQ(args_of(engine_call(kCos))[1], (std::vector<std::uint32_t>{690}));
}

TEST_F(InRunUpdate, AChoicelessPausedFrameStillPlaysTheNoSound) {
  paused_with_menu();
  frame();
  // Id 0xFFFFFFFF stands for no sound, yet it still goes through the sound call, so the log holds
  // one entry and is not empty.
  EXPECT_EQ(sounds(), (WordLists{{0xFFFFFFFF, 0x1000, 0}}));
  EXPECT_EQ(u32(kStatus), 1u);
}

TEST_F(InRunUpdate, ThePauseMenusChoices) {
  struct Case {
    std::uint32_t entry;
    std::uint32_t status;
    std::uint32_t end_code;
    std::uint32_t sound;
  };
  // Continue and retry leave the pause (status 0); the others move on.
  for (const Case& c : {Case{0x52E968, 0, 0, 5}, Case{0x52E550, 0, 7, 0xFFFFFFFF}, Case{0x52E98C, 2, 0, 5},
                        Case{0x52E5C8, 47, 0, 5}, Case{0x52E970, 3, 0, 5}}) {
    SCOPED_TRACE(c.entry);
    forget_calls();
    put_u32(kEndCode, 0);
    // Every choice moves the status on or leaves the pause, so the menu and the pause are planted
    // again for each case.
    paused_with_menu();
    put_u32(0x56A8EC, 1);  // the level has restart points
    yes_no(true);
    choose(kPauseMenu, c.entry);
    press(kPad1, kCross);
    frame();
    EXPECT_EQ(u32(kStatus), c.status);
    EXPECT_EQ(u32(kEndCode), c.end_code);
    EXPECT_EQ(sound_ids().back(), c.sound);
    // A retry sets the competition up again on its object.
    if (c.end_code == 7) EXPECT_EQ(args_of(engine_call(0x4195E0)), (WordLists{{0x55FE28}}));
  }
  // The leave entry asks with the declining answer preselected.
  EXPECT_EQ(u8(0x660000 + 6), 1u);
}

// With a quick start the leave entry opens the question even in a network mode, and yes raises
// only the host's quit flag; end code 0 means the level was not told to end.
TEST_F(InRunUpdate, AQuickStartsLeaveQuestionSetsTheQuitFlagAndKeepsTheLevelRunning) {
  host().quick_start = true;
  paused_with_menu();
  choose(kPauseMenu, 0x52E970);
  press(kPad1, kCross);
  a.host.answers[engine_call(0x4DE150)] = 1;  // a network mode does not matter with a quick start
  frame();
  EXPECT_EQ(u32(kStatus), 3u);
  yes_no(true);
  press(kPad1, kCross);
  frame();
  EXPECT_TRUE(host().quit_requested);
  EXPECT_EQ(u32(kEndCode), 0u);
  // Without a quick start in a network mode the entry leaves at once.
  host() = runtime::HostOptions{};
  // The network answer of 1 still stands here. Only the quick start is gone, and the same choice
  // now gives end code 8 within one frame, without passing through the question.
  paused_with_menu();
  choose(kPauseMenu, 0x52E970);
  press(kPad1, kCross);
  frame();
  EXPECT_EQ(u32(kEndCode), 8u);
}

// The prefix is compared without regard to case, so both TRG_hidden and trgX drop out of the four
// names. The two left over fill consecutive 24-byte entries, the second pointing at name 2 of the
// table (0x680000 + 2 x 0x40).
TEST_F(InRunUpdate, TheRestartPointMenuLeavesOutTheHiddenPrefix) {
  put_text(0x52C91C, "trg");
  const std::vector<std::string> names = {"Start", "TRG_hidden", "Bowl", "trgX"};
  for (std::uint32_t i = 0; i < names.size(); ++i) {
    put_text(0x680000 + 0x40 * i, names[i]);
    put_u32(0x56E164 + 4 * i, 0x680000 + 0x40 * i);
  }
  put_u32(0x56E1B4, static_cast<std::uint32_t>(names.size()));
  put_u32(kStatus, 2);
  frame();
  const std::uint32_t menu = u32(0x561C44);
  ASSERT_EQ(menu, kMenuBlock);
  EXPECT_EQ(u8(menu + 9), 2u);
  EXPECT_EQ(u32(menu + 24), 0x680000u);
  EXPECT_EQ(u32(menu + 48), 0x680080u);
  EXPECT_EQ(u32(menu + 20), 18u);
  // Choosing one restarts there.
  put_u8(menu + 6, 1);
  // Cursor 1 is a row of the filtered menu, not an index into the name table, where row 1 would be
  // the hidden TRG_hidden. The restart must therefore be looked up as Bowl.
  press(kPad1, kCross);
  frame();
  EXPECT_EQ(texts_of(engine_call(0x4C4C50)), (std::vector<std::string>{"Bowl"}));
  EXPECT_EQ(u32(kEndCode), 7u);
  EXPECT_EQ(u32(0x561C44), 0u);
}

TEST_F(InRunUpdate, LeavingThePause) {
  struct Case {
    bool shared;           // a network game whose pause is shared
    std::uint32_t answer;  // of the network's pause state
    bool left;
  };
  // A shared pause is left only when the network's answer has a nonzero low byte: 0x100 counts as
  // no, 1 as yes. When it is refused, the status, the pause flag and the menu pointer all stay as
  // they were.
  for (const Case& c : {Case{false, 0, true}, Case{true, 0, false}, Case{true, 0x100, false}, Case{true, 1, true}}) {
    SCOPED_TRACE(c.answer + c.shared);
    paused_with_menu();
    put_u8(0x6A3B21, c.shared ? 1 : 0);
    put_u32(0x6A18BC, c.shared ? 0x2000 : 0);
    a.host.answers[engine_call(kNetPause)] = c.answer;
    choose(kPauseMenu, 0x52E968);
    press(kPad1, kCross);
    frame();
    EXPECT_EQ(u32(kGamePaused), c.left ? 0u : 1u);
    EXPECT_EQ(u32(kStatus), c.left ? 0u : 1u);
    EXPECT_EQ(u32(kPauseMenu), c.left ? 0u : 0x640000u);
  }
  // The resume sound follows the end code at the time of leaving.
  put_u8(0x6A3B21, 0);
  a.host.answers[engine_call(kNetPause)] = 0;
  // The end code is planted before the frame that leaves, and among these four only 7 resumes the
  // sound. The skater's stamp is written for each of them: frame 9 gives 10.
  for (std::uint32_t code : {3u, 4u, 7u, 8u}) {
    SCOPED_TRACE(code);
    forget_calls();
    paused_with_menu();
    choose(kPauseMenu, 0x52E968);
    press(kPad1, kCross);
    put_u32(kEndCode, code);
    put_u32(kGameFrame, 9);
    frame();
    EXPECT_EQ(args_of(engine_call(kSfxResume)).size(), code == 7 ? 1u : 0u);
    EXPECT_EQ(u32(kSkater + 0x2E30), 10u);
  }
}

// Leaving normally writes status 0, as the test above shows. Here status 22 must come out of the
// frame unchanged.
TEST_F(InRunUpdate, LeavingThePauseKeepsTheJudgingStatus) {
  put_u32(kStatus, 22);
  put_u32(0x55FED4, 1);
  a.host.answers[engine_call(kNetPause)] = 1;
  frame();
  EXPECT_EQ(u32(kStatus), 22u);
  EXPECT_EQ(u32(kGamePaused), 0u);
}

}  // namespace
}  // namespace plankrun::testing
