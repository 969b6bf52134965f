// The in-run shell's competition menus through Front_Update: the heat and
// competition menus' four choices, the menu after a competition replay with
// its done, replay-again and save choices, and the end-of-game and win/lose
// statuses handing the confirm edge to the competition's own logic.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/shell/inrun_arena.h"

namespace plankrun::testing {
namespace {

using WordLists = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kCompetitionMenu = 0x561C30, kHeatMenu = 0x561C34, kReplayMenu = 0x561C2C;
constexpr std::uint32_t kCompetitionEnd = 0x561B74, kReplayStart = 0x56E774, kFrameStep = 0x56865C;
constexpr std::uint32_t kCompetition = 0x55FE28, kScratchLine = 0x7FF00400;
constexpr std::uint32_t kFlash = 0x4498A0, kClearPlayback = 0x4CBC90, kSaveBuffers = 0x47A220, kSaveCards = 0x47B1A0;
constexpr std::uint32_t kEndGameLogic = 0x41A610, kWinLoseLogic = 0x41A040;
constexpr std::uint32_t kMenuLine = 6;

class InRunCompetition : public InRunArena {
 protected:
  InRunCompetition() {
    yes_no(true);
    menu_of(kCompetitionMenu, 0x640000, {0x52E5A8, 0x52E564, 0x52E5AC, 0x52E970});
    menu_of(kHeatMenu, 0x642000, {0x52E5F0, 0x52E564, 0x52E5AC, 0x52E970});
    menu_of(kReplayMenu, 0x644000, {0x52E534, 0x52E538, 0x52E53C, 0x52E540, 0x52E5B0});
    put_u32(kFrames, 1);  // past the menu delay of a zero frame step
  }
  // One frame in `status` with the entry of `word` chosen in the menu of `slot`.
  void confirm(std::uint32_t status, std::uint32_t slot, std::uint32_t word) {
    forget_calls();
    put_u32(kStatus, status);
    choose(slot, word);
    press(kPad1, kCross);
    frame();
  }
  std::uint32_t line_of(std::uint32_t slot) { return u8(u32(slot) + kMenuLine); }
};

TEST_F(InRunCompetition, TheHeatAndCompetitionMenusChoices) {
  struct Case {
    std::uint32_t status, slot, entry;
    std::uint32_t after, end_code;
  };
  for (const Case& c : {Case{25, kCompetitionMenu, 0x52E5A8, 0, 7}, Case{24, kHeatMenu, 0x52E5F0, 0, 7},
                        Case{25, kCompetitionMenu, 0x52E970, 17, 0}, Case{24, kHeatMenu, 0x52E970, 17, 0},
                        Case{25, kCompetitionMenu, 0x52E5AC, 23, 0}, Case{24, kHeatMenu, 0x52E5AC, 23, 0},
                        Case{25, kCompetitionMenu, 0x52E564, 26, 0}, Case{24, kHeatMenu, 0x52E564, 26, 0}}) {
    SCOPED_TRACE(std::to_string(c.status) + " " + std::to_string(c.entry));
    put_u32(kEndCode, 0);
    put_u32(kCompetitionEnd, 9);
    put_u8(0x660000 + kMenuLine, 0);
    put_u32(kFrames, 1);
    confirm(c.status, c.slot, c.entry);
    EXPECT_EQ(u32(kStatus), c.after);
    EXPECT_EQ(u32(kEndCode), c.end_code);
    EXPECT_EQ(sound_ids(), (std::vector<std::uint32_t>{5}));
    EXPECT_EQ(args_of(engine_call(kFlash)), (WordLists{{0x20, 1}}));
    // Quitting asks with the declining answer current; ending the competition clears its end word.
    EXPECT_EQ(u8(0x660000 + kMenuLine), c.after == 17 ? 1u : 0u);
    EXPECT_EQ(u32(kCompetitionEnd), c.after == 23 ? 0u : 9u);
  }
}

TEST_F(InRunCompetition, ChoosingTheReplayPutsEveryReplayMenuOnItsPlayEntryAndRestartsTheDelay) {
  menu_of(0x561C24, 0x646000, {0x52E538, 0x52E534});
  menu_of(0x561C28, 0x648000, {0x52E548, 0x52E538, 0x52E534});
  choose(kReplayMenu, 0x52E5B0);
  put_u32(kFrameStep, 512);
  put_u32(kFrames, 100);  // past the delay of this frame step
  confirm(25, kCompetitionMenu, 0x52E564);
  EXPECT_EQ(u32(kStatus), 26u);
  EXPECT_EQ(line_of(0x561C24), 1u);
  EXPECT_EQ(line_of(0x561C28), 2u);
  EXPECT_EQ(line_of(kReplayMenu), 0u);
  EXPECT_EQ(u32(kFrames), 512u * 10 / 256 + 1);
}

TEST_F(InRunCompetition, TheCompetitionMenusWaitForTheDelayAndTheConfirmEdge) {
  put_u32(kFrameStep, 256);
  put_u32(kFrames, 3);
  confirm(25, kCompetitionMenu, 0x52E5AC);
  EXPECT_EQ(u32(kStatus), 25u);
  EXPECT_EQ(u32(kFrames), 4u);
  EXPECT_TRUE(sound_ids().empty());
  put_u32(kFrameStep, 0);
  forget_calls();
  frame();  // past the delay, but nothing confirmed
  EXPECT_EQ(u32(kStatus), 25u);
  EXPECT_TRUE(args_of(engine_call(kFlash)).empty());
}

TEST_F(InRunCompetition, TheReplayMenusChoicesAndBackEdge) {
  put_u32(kPlayers, 2);
  put_text(0x52C910, "REPLAY NAME");
  // Done clears the playback and returns to the competition menu on its next-run entry.
  choose(kCompetitionMenu, 0x52E970);
  confirm(26, kReplayMenu, 0x52E5B0);
  EXPECT_EQ(args_of(engine_call(kClearPlayback)).size(), 1u);
  EXPECT_EQ(u32(kStatus), 25u);
  EXPECT_EQ(line_of(kCompetitionMenu), 0u);
  EXPECT_EQ(u32(kReplayStart), 0u);

  // Watching again restarts the replay, from its start or from the beginning of the run.
  for (auto [entry, start] : {std::pair{0x52E534u, 0xFFFFFFFFu}, std::pair{0x52E538u, 1u}}) {
    SCOPED_TRACE(entry);
    put_u32(kEndCode, 0);
    confirm(26, kReplayMenu, entry);
    EXPECT_EQ(u32(kReplayStart), start);
    EXPECT_EQ(u32(kEndCode), 7u);
    EXPECT_EQ(u32(kStatus), 0u);
  }

  // Saving asks the memory card with this menu to return to; the card buffers fade out.
  confirm(26, kReplayMenu, 0x52E53C);
  EXPECT_EQ(args_of(engine_call(kSaveBuffers)), (WordLists{{26, 26, 2, 0}}));
  EXPECT_EQ(u32(kStatus), 18u);
  confirm(26, kReplayMenu, 0x52E540);
  EXPECT_EQ(args_of(engine_call(kSaveCards)), (WordLists{{0x52C910}}));
  EXPECT_EQ(u32(kStatus), 8u);

  // The back edge leaves for the competition menu with sound 2.
  forget_calls();
  choose(kCompetitionMenu, 0x52E970);
  put_u32(kStatus, 26);
  press(kPad1, kTriangle);
  frame();
  EXPECT_EQ(u32(kStatus), 25u);
  EXPECT_EQ(line_of(kCompetitionMenu), 0u);
  EXPECT_EQ(sound_ids(), (std::vector<std::uint32_t>{2}));
}

TEST_F(InRunCompetition, TheEndGameAndWinLoseStatusesHandTheConfirmEdgeToTheCompetition) {
  for (auto [status, routine] : {std::pair{23u, kEndGameLogic}, std::pair{36u, kWinLoseLogic}}) {
    for (bool pressed : {false, true}) {
      SCOPED_TRACE(std::to_string(status) + (pressed ? " pressed" : " released"));
      forget_calls();
      put_u32(kStatus, status);
      if (pressed) press(kPad1, kCross);
      frame();
      EXPECT_EQ(args_of(engine_call(routine)), (WordLists{{kCompetition, kStatus, kScratchLine}}));
      EXPECT_EQ(u32(kScratchLine) != 0, pressed);
      EXPECT_EQ(u32(kStatus), status);  // the competition's logic moves the status itself
    }
  }
}

}  // namespace
}  // namespace plankrun::testing
