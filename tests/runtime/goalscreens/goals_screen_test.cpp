// The goals screen through its native: which press leaves for each loading
// type, the second pad only with two players, the mouse click as confirm,
// quick start staying with the quit request raised, the replay path with its
// release wait and fade, the clean-ups, the checklist frame and the pad scan
// without a host.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/goalscreens/goal_arena.h"

namespace plankrun::testing {
namespace {

namespace loading = runtime::frontend::loading;
using WordLists = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kRun = 0x45DB40;
constexpr std::uint32_t kPad1BackTrigger = 0x56B029, kPad2BackTrigger = 0x56B195;
constexpr std::uint32_t kPad1BackHeld = 0x56B028;
constexpr std::uint32_t kPad1ConfirmTrigger = 0x56AFF9;
constexpr std::uint32_t kPlayers = 0x533F3C;
constexpr std::uint32_t kMouseClick = 0x6A1417;
constexpr std::uint32_t kBackPrompt = 0x20001000, kConfirmPrompt = 0x20002000, kBackground = 0x30000000;

// Thrown from a call to stop a screen that does not return by itself.
struct ScreenStopped {};

class GoalsScreen : public GoalArena {
 protected:
  GoalsScreen() {
    lay_object(kBackPrompt);
    lay_object(kConfirmPrompt);
    put_u32(loading::kBackPrompt, kBackPrompt);
    put_u32(loading::kConfirmPrompt, kConfirmPrompt);
    put_u32(loading::kBackground, kBackground);
    put_u32(loading::kActive, 1);
  }

  // Runs the screen; the button wait answers 1 from frame `confirm_frame`
  // on (0: never); the run is stopped after `last_frame` frames.
  int run(int confirm_frame, int last_frame = 4) {
    int frame = 0;
    a.host.during = [&, confirm_frame, last_frame](const SeenCall& seen) {
      if (seen.name == engine(0x47FC00) && ++frame > last_frame) throw ScreenStopped{};
      if (seen.name == engine(0x452430)) {
        a.host.answers[seen.name] = confirm_frame != 0 && frame >= confirm_frame ? 1 : 0;
      }
    };
    a.host.answers[engine(0x47FAC0)] = 1;  // NetMenu_ReturnTrue
    goals().goals_run();
    return frame;
  }

  WordLists sounds() const {
    WordLists out;
    for (const auto& words : args_of("sfx")) out.push_back({words.at(0)});
    return out;
  }
};

TEST_F(GoalsScreen, EachLoadingTypeLeavesByItsOwnPresses) {
  struct Case {
    const char* what;
    std::uint32_t type;
    std::vector<std::uint32_t> triggers;
    std::uint32_t players, front_end_word;
    int confirm_frame;
    int frames;
    std::uint32_t sound;
    WordLists waits;  // the button wait's word, per frame it was asked
  };
  const std::vector<Case> cases = {
      {"from the level select back never leaves", 1, {kPad1BackTrigger}, 1, 0, 2, 2, 176, {{0}, {0}}},
      {"park editor back leaves", 2, {kPad1BackTrigger}, 1, 0, 0, 1, 180, {}},
      {"park editor takes the quit combination only", 2, {}, 1, 0, 1, 1, 176, {{1}}},
      {"the shell's word asks the quit combination", 0, {}, 1, 1, 1, 1, 176, {{1}}},
      {"a plain load confirms", 0, {}, 1, 0, 3, 3, 176, {{0}, {0}, {0}}},
      {"pad 2 backs out with two players", 0, {kPad2BackTrigger}, 2, 0, 0, 1, 180, {}},
      {"pad 2 does not with one", 0, {kPad2BackTrigger}, 1, 0, 2, 2, 176, {{0}, {0}}},
  };
  for (const Case& c : cases) {
    put_u32(loading::kBackPrompt, kBackPrompt);
    put_u32(loading::kConfirmPrompt, kConfirmPrompt);
    put_u32(loading::kBackground, kBackground);
    put_u32(loading::kTextList, 0x20003000);
    for (std::uint32_t at : {kPad1BackTrigger, kPad2BackTrigger}) put_u8(at, 0);
    for (std::uint32_t at : c.triggers) put_u8(at, 1);
    put_u8(loading::kType, c.type);
    put_u32(kPlayers, c.players);
    put_u32(0x561C98, c.front_end_word);
    forget_calls();
    const int frames = run(c.confirm_frame);
    EXPECT_EQ(frames, c.frames) << c.what;
    EXPECT_EQ(sounds(), (WordLists{{c.sound}})) << c.what;
    EXPECT_EQ(args_of(engine(0x452430)), c.waits) << c.what;
    EXPECT_FALSE(runtime::host_options().goals_screen_open) << c.what;
    EXPECT_EQ(u32(loading::kActive), 0u) << c.what;
    const bool back = c.sound == 180;
    EXPECT_EQ(args_of(engine(0x47FC20)), (WordLists{{back ? 0u : 1u}})) << c.what;
    EXPECT_EQ(args_of(engine(0x4C8F10)), back ? (WordLists{{52, 2}}) : WordLists{}) << c.what;
    EXPECT_EQ(count_of(engine(0x4DBE60)), back ? 1 : 0) << c.what;  // the cursors freed
    EXPECT_EQ(u32(loading::kTextList), back ? 0u : 0x20003000u) << c.what;
    // Both exits free the prompts and the picture.
    EXPECT_EQ(args_of(vcall(0)), (WordLists{{kBackPrompt, 1}, {kConfirmPrompt, 1}})) << c.what;
    EXPECT_EQ(u32(loading::kBackPrompt), 0u) << c.what;
    EXPECT_EQ(u32(loading::kConfirmPrompt), 0u) << c.what;
    EXPECT_EQ(args_of(engine(0x4D78C0)), (WordLists{{kBackground}})) << c.what;
    EXPECT_EQ(args_of("crt_delete"), (WordLists{{kBackground}})) << c.what;
    EXPECT_EQ(u32(loading::kBackground), 0u) << c.what;
  }
}

TEST_F(GoalsScreen, EachFrameDrawsThePromptsAndThePicture) {
  put_u8(loading::kType, 0);
  run(2);
  // Update then draw, back prompt first, in each of the two frames.
  EXPECT_EQ(args_of(vcall(1)), (WordLists{{kBackPrompt}, {kConfirmPrompt}, {kBackPrompt}, {kConfirmPrompt}}));
  // Each draw with its two offsets (x, y), as a window child is drawn.
  EXPECT_EQ(args_of(vcall(2)),
            (WordLists{{kBackPrompt, 0, 0}, {kConfirmPrompt, 0, 0}, {kBackPrompt, 0, 0}, {kConfirmPrompt, 0, 0}}));
  EXPECT_EQ(count_of(engine(0x4D7990)), 2);  // the background
  EXPECT_EQ(count_of(engine(0x4305B0)), 2);  // Db_Flip
  EXPECT_EQ(count_of(engine(0x4E8750)), 2);  // the bar copied each frame
  EXPECT_EQ(args_of(engine(0x489670)), (WordLists{{0x56AFF8}, {0x56B164}}));  // after the first frame only
}

TEST_F(GoalsScreen, AMouseClickIsTheFirstPadsConfirm) {
  put_u8(kMouseClick, 1);
  a.host.during = [&](const SeenCall& seen) {
    if (seen.name == engine(0x452430)) a.host.answers[seen.name] = u8(kPad1ConfirmTrigger);
    if (seen.name == engine(0x47FC00) && count_of(engine(0x47FC00)) > 3) throw ScreenStopped{};
  };
  goals().goals_run();
  EXPECT_EQ(u8(kMouseClick), 0u);
  EXPECT_EQ(count_of(engine(0x47FC00)), 1);
  EXPECT_EQ(sounds(), (WordLists{{176}}));
}

TEST_F(GoalsScreen, QuickStartRaisesTheQuitRequestAndStays) {
  runtime::host_options().quick_start = true;
  runtime::host_options().quit_requested = false;
  EXPECT_THROW(run(1, 3), ScreenStopped);
  EXPECT_TRUE(runtime::host_options().quit_requested);
  EXPECT_TRUE(runtime::host_options().goals_screen_open);
  EXPECT_EQ(sounds(), (WordLists{{176}, {176}, {176}}));
  EXPECT_EQ(count_of(engine(0x47FC20)), 0);
  EXPECT_EQ(u32(loading::kBackPrompt), kBackPrompt);
}

TEST_F(GoalsScreen, AReplayLeavesAtOnceAfterThePressIsReleased) {
  put_u32(0x56B8D4, 3);
  put_u8(kPad1BackHeld, 1);
  int polls = 0;
  a.host.during = [&](const SeenCall& seen) {
    if (seen.name == engine(0x489A10) && ++polls == 2) put_u8(kPad1BackHeld, 0);
  };
  call(kRun);
  EXPECT_EQ(polls, 2);
  EXPECT_EQ(count_of(engine(0x47FB20)), 0);  // no summary, nothing shown
  EXPECT_EQ(count_of(engine(0x47FC00)), 0);
  EXPECT_EQ(count_of(engine(0x44A070)), 0);
  EXPECT_EQ(args_of(engine(0x4C8F10)), (WordLists{{52, 2}}));
  EXPECT_EQ(args_of(engine(0x47FC20)), (WordLists{{0}}));
  const int released = position_of(engine(0x489670));
  EXPECT_GT(released, position_of(engine(0x4E02D0)));
  EXPECT_LT(released, position_of(engine(0x4DBE60)));
  EXPECT_EQ(u32(loading::kActive), 0u);
  EXPECT_FALSE(runtime::host_options().goals_screen_open);
}

TEST_F(GoalsScreen, InANetworkModeTheTextListIsNotDrawn) {
  put_u32(loading::kTextList, 0x20003000);
  put_u32(0x20003000, 0x20003100);
  put_text(0x20003100, "TITLE");
  a.host.answers[engine(0x4DE150)] = 1;
  run(1);
  EXPECT_EQ(count_of(engine(0x44A070)), 0);
  a.host.answers[engine(0x4DE150)] = 0;
  forget_calls();
  run(1);
  EXPECT_EQ(args_of(engine(0x44A070)), (WordLists{{0x7FF00800, 256, 60, 0x20003100, 0}}));
}

// A load that showed nothing (game mode 6) leaves no text list: the screen
// draws no lines instead of reading the list at guest 0.
TEST_F(GoalsScreen, WithNoTextListNoLinesAreDrawn) {
  put_u32(loading::kTextList, 0);
  a.host.answers["font_find"] = 0x20020000;
  put_u32(0x560FD4, 0x20005000);
  a.refuse(0, 0x1000);
  run(1);
  EXPECT_EQ(count_of(engine(0x44A070)), 0);
  EXPECT_EQ(count_of(engine(0x4DE150)), 0);
  EXPECT_EQ(sounds(), (WordLists{{176}}));
}

// In checklist mode the screen draws the goals with its own font and, once
// the prompts are gone, ends the checklist's font as well.
TEST_F(GoalsScreen, TheChecklistModeDrawsTheGoalsAndEndsTheChecklistFont) {
  put_u8(loading::kChecklistFlag, 1);
  put_u32(loading::kCheckMark, 0x30001000);
  put_u32(0x56A898, 2);
  put_text(0x53C1F8 + 428 * 2, "Mall");
  put_text(0x5252C8, "%s Checklist");
  put_text(0x5252C4, "$%d");
  const std::uint32_t goals_at = 0x53C2B0 + 428 * 2;
  put_text(0x20004000, "High score");
  put_text(0x20004100, "Plain text");
  put_u32(goals_at + 12, 250);
  put_u32(goals_at + 20, 0x20004000);
  put_u32(goals_at + 24 + 12, static_cast<std::uint32_t>(-5));
  put_u32(goals_at + 24 + 16, 0x20004100);
  for (std::uint32_t i = 2; i < 10; ++i) put_u32(goals_at + 24 * i + 16, 0x20004100);
  // The current character has got goal 1 of level 2.
  const std::uint32_t record = 0x568A6C + 260 * static_cast<std::uint32_t>(kits->screens_kit.skater_manager.current_character());
  a.put<std::uint16_t>(record + 12 + 2 * 2, 0x2);
  put_u32(0x560FD4, 0x20005000);
  put_u32(0x20005000 + 132, 0x20006000);
  run(1);

  EXPECT_EQ(args_of("font_load"), (WordLists{{0x525310}}));
  EXPECT_EQ(args_of(engine(0x44ABB0)), (WordLists{{0x7FF00AA0, 2}}));
  const auto draws = args_of(engine(0x44A070));
  const auto texts = texts_of(engine(0x44A070));
  ASSERT_EQ(draws.size(), 21u);
  EXPECT_EQ(draws[0], (std::vector<std::uint32_t>{0x7FF00AA0, 256, 45, 0x7FF00400, 0}));
  EXPECT_EQ(texts[0], "Mall Checklist");
  EXPECT_EQ(draws[1], (std::vector<std::uint32_t>{0x7FF00AA0, 130, 60, 0x20004000, 0}));
  EXPECT_EQ(texts[2], "$250");
  EXPECT_EQ(draws[3], (std::vector<std::uint32_t>{0x7FF00AA0, 130, 76, 0x20004100, 0}));
  EXPECT_EQ(texts[4], "$-5");
  EXPECT_EQ(draws[4], (std::vector<std::uint32_t>{0x7FF00AA0, 422, 76, 0x7FF00400, 0}));
  // One mark, before goal 1, at (115, 66).
  const WordLists quads = args_of(engine(0x4D7990));
  ASSERT_EQ(quads.size(), 2u);  // the mark and the background
  EXPECT_EQ(quads[0], (std::vector<std::uint32_t>{0x30001000, 0x20006000, 0x42E60000, 0x42840000}));
  EXPECT_EQ(u32(0x7FF00AA4), 1u);  // centred again after the lines

  // The clean-up: prompts, then the checklist fonts; the flag cleared.
  const int prompts_gone = position_of(vcall(0));
  const int destruct = position_of(engine(0x44A060));
  EXPECT_GT(destruct, prompts_gone);
  EXPECT_EQ(args_of(engine(0x44A060)), (WordLists{{0x7FF02000}}));
  EXPECT_EQ(args_of("font_unload"), (WordLists{{0x525310}, {0x525310}}));
  EXPECT_EQ(args_of(engine(0x4D78C0)), (WordLists{{kBackground}, {0x30001000}}));
  EXPECT_EQ(u32(loading::kCheckMark), 0u);
  EXPECT_EQ(u8(loading::kChecklistFlag), 0u);
  EXPECT_EQ(args_of("font_destroy"), (WordLists{{0x7FF00AA0}, {0x7FF00950}, {0x7FF00800}}));
}

TEST_F(GoalsScreen, WithoutAHostThePadScanTakesTheBackButtonsFromTheScript) {
  replay();
  script(engine(0x4E02D0), {1, 0, 0, 1});
  goals().pad_scan();
  EXPECT_EQ(u8(kPad1BackHeld), 1u);
  EXPECT_EQ(u8(0x56B194), 0u);
  goals().pad_scan();
  EXPECT_EQ(u8(kPad1BackHeld), 0u);
  EXPECT_EQ(u8(0x56B194), 1u);
  EXPECT_EQ(call_names(), (std::vector<std::string>{engine(0x4E02D0), engine(0x4E02D0)}));
}

TEST_F(GoalsScreen, WithoutAHostTheFontsShareTheScratchLine) {
  replay();
  put_u32(0x56A8E8, 1);  // skipped at once
  goals().goals_run();
  EXPECT_EQ(args_of("font_construct"), (WordLists{{0x7FF00400}, {0x7FF00400}, {0x7FF00400}}));
  EXPECT_EQ(u32(0x7FF00830), 2048u);
  EXPECT_EQ(u32(0x7FF00980), 2176u);
}

}  // namespace
}  // namespace plankrun::testing
