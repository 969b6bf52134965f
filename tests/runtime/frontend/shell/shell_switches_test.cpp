// The switches into the in-run shell's screens and the end-of-run switch
// through their natives: the shared step, the time select of a network
// guest, the replay menus' targets, the HORSE entry's deletion, the replay
// preselection, the competition start with one skater, and the end of a run
// with its next status, cash hints, high-score tables and run-end record.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/options/score_hooks.h"
#include "tests/runtime/frontend/shell/front_loop_arena.h"

namespace plankrun::testing {
namespace {

using Names = std::vector<std::string>;
using WordLists = std::vector<std::vector<std::uint32_t>>;
namespace scorehooks = runtime::scorehooks;

constexpr std::uint32_t kEndHeat = 0x44E420, kMenuCode = 0x44DFA0, kEnding = 0x44E4E0, kLevelMenu = 0x44E540;
constexpr std::uint32_t kTimeSelect = 0x44E5C0, kVideo = 0x44E9C0, kPlayReplay = 0x44E950;
constexpr std::uint32_t kScoreSlide = 0x44E3F0, kEndLevel = 0x44E0F0;
constexpr std::uint32_t kStatus = 0x561BFC, kPaused = 0x561C04, kFrames = 0x5616E0, kFrameStep = 0x56865C;
constexpr std::uint32_t kHorseEntry = 0x561BF8, kNetwork = 0x6A3B21, kIsHost = 0x4DE040;
constexpr std::uint32_t kRestarts = 0x56B8D4, kReplayByte = 0x560080, kHeat = 0x55FF1C;
constexpr std::uint32_t kSkaterList = 0x56A960, kResetInput = 0x4CBF30;
constexpr std::uint32_t kFirstSkater = 0x56A858, kGameMode = 0x533F38, kPlayers = 0x533F3C;
constexpr std::uint32_t kLevelIndex = 0x56A898, kRank = 0x52BF34, kInitials = 0x56A408;
constexpr std::uint32_t kTables = 0x569EBC, kHints = 0x56A68C, kCareer = 0x568A6C;
constexpr std::uint32_t kSkater = 0x600000;

std::vector<scorehooks::RunEnd> g_ends;
void record_end(const scorehooks::RunEnd& end) { g_ends.push_back(end); }

class ShellSwitches : public FrontLoopArena {
 protected:
  ShellSwitches() {
    g_ends.clear();
    scorehooks::hooks().run_end = &record_end;
    put_u32(kFirstSkater, kSkater);
    put_u32(kSkaterList, 0x610000);
    put_u32(0x610000 + 32, 0x620000);
    put_u32(kPlayers, 1);
  }
  ~ShellSwitches() override { scorehooks::hooks().run_end = nullptr; }

  // Table t's entry i: initials, character, score.
  std::uint32_t entry(std::uint32_t t, std::uint32_t i) const { return kTables + 64 * t + 8 * i; }
  void put_table(std::uint32_t t, const std::vector<std::uint32_t>& scores) {
    for (std::uint32_t i = 0; i < scores.size(); ++i) {
      put_u32(entry(t, i), 0x00434241 + (i << 24));  // "ABC", character i
      put_u32(entry(t, i) + 4, scores[i]);
    }
  }
  std::vector<std::uint32_t> scores(std::uint32_t t) const {
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < 8; ++i) out.push_back(u32(entry(t, i) + 4));
    return out;
  }
  // A shell menu at `menu` of two entries, the second's text held in `text_word`.
  void two_entry_menu(std::uint32_t menu, std::uint32_t text_word) {
    const std::uint32_t first = menu + 0x1000, second = menu + 0x1010;
    put_text(first, "First");
    put_text(second, "Second");
    put_u32(text_word, second);
    method(0x44B640, menu, 256, 0, 0, 335, 256, 22);
    method(0x44B890, menu, first);
    method(0x44B890, menu, second);
  }
  void end_run(std::uint32_t mode, std::uint32_t score, std::uint32_t character = 9) {
    put_u32(kStatus, 0);
    put_u32(kGameMode, mode);
    put_u32(kSkater + 0x16C, score);
    put_u32(kSkater + 0x2CC0, character);
    call(kEndLevel);
  }
};

TEST_F(ShellSwitches, TheSharedStepFreezesTheRun) {
  put_u32(kFrames, 9);
  call(kEndHeat);
  EXPECT_EQ(call_names(), (Names{engine(0x489670), engine(0x489670), "assert", engine(0x473650),
                                 engine(0x489850), engine(0x489850), engine(0x4AD9C0), "sfx"}));
  EXPECT_EQ(args_of(engine(0x489670)), (WordLists{{0x56AFF8}, {0x56B164}}));
  EXPECT_EQ(args_of(engine(0x489850)), (WordLists{{0, 0}, {0, 1}}));
  EXPECT_EQ(args_of("sfx"), (WordLists{{2, 0x1000, 0}}));
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52C754}));
  EXPECT_EQ(u32(kPaused), 1u);
  EXPECT_EQ(u32(kFrames), 0u);

  // A yes/no menu is set to the entry of its second answer's text.
  constexpr std::uint32_t kMenu = 0x650000;
  two_entry_menu(kMenu, 0x52E414);
  put_u32(0x561C1C, kMenu);
  forget_calls();
  call(kEndHeat);
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(u8(kMenu + 6), 1u);
}

TEST_F(ShellSwitches, TheTimeSelectOfANetworkGuestChangesNothing) {
  put_u8(kNetwork, 1);
  a.host.answers[engine(kIsHost)] = 0x100;  // only the low byte counts
  call(kTimeSelect);
  EXPECT_EQ(call_names(), (Names{engine(kIsHost)}));
  EXPECT_EQ(u32(kStatus), 0u);
  EXPECT_EQ(u32(kPaused), 0u);

  put_u8(kNetwork, 0);
  forget_calls();
  call(kTimeSelect);
  EXPECT_TRUE(args_of(engine(kIsHost)).empty());
  EXPECT_EQ(u32(kStatus), 51u);
  EXPECT_EQ(u32(kPaused), 1u);
  // Again at the same status: one assertion, then the same work.
  forget_calls();
  put_u32(0x561C1C, 0);
  call(kTimeSelect);
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x52C82C, 0x52C754}));
}

TEST_F(ShellSwitches, TheVideoScreensTargetAndTheReplayPreselection) {
  struct Case {
    int restarts;
    std::uint32_t replay_byte, heat, target;
  };
  for (const Case& c : std::vector<Case>{{-1, 0, 0, 16}, {1, 1, 0, 16}, {0, 1, 2, 26}, {0, 1, 3, 15},
                                         {0, 0, 0, 15}}) {
    put_i16(kRestarts, c.restarts);
    put_u8(kReplayByte, c.replay_byte);
    put_u8(kHeat, c.heat);
    put_u32(kStatus, 0);
    call(kVideo);
    EXPECT_EQ(u32(kStatus), c.target) << c.restarts << "," << c.heat;
  }
  EXPECT_EQ(args_of(engine(0x4DC020)).back(), (std::vector<std::uint32_t>{1}));
  forget_calls();
  call(kVideo);  // already at its target
  EXPECT_EQ(assertions().front(), 0x52C87Cu);

  // The replay menus that exist are set to their play entry; absent ones are skipped.
  constexpr std::uint32_t kMenu = 0x650000;
  two_entry_menu(kMenu, 0x52E534);
  put_u32(0x561C28, kMenu);
  forget_calls();
  call(kPlayReplay);
  EXPECT_TRUE(assertions().empty());
  EXPECT_EQ(u8(kMenu + 6), 1u);

  for (const auto& [step, frames] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
           {256, 11}, {0, 1}, {0xFFFFFF00, 0xFFFFFFF7}, {0x10000000, 0xFFA00001}}) {
    put_u32(kFrameStep, step);
    call(kPlayReplay);
    EXPECT_EQ(u32(kFrames), frames) << step;
  }
}

TEST_F(ShellSwitches, TheEndLevelPauseDeletesTheHorseEntryOnceAndTheCompetitionStartsWithOneSkater) {
  put_u32(kHorseEntry, 0x630000);
  replay();
  call(kLevelMenu);
  EXPECT_EQ(args_of("virtual_delete").size(), 1u);
  EXPECT_EQ(u32(kHorseEntry), 0u);
  EXPECT_EQ(u32(kStatus), 42u);
  call(kLevelMenu);
  EXPECT_EQ(args_of("virtual_delete").size(), 1u);

  forget_calls();
  put_u32(0x610000 + 32, 0);
  put_u32(kFrames, 9);
  call(kMenuCode);
  EXPECT_EQ(args_of(engine(kResetInput)), (WordLists{{0x610000}, {0}}));
  EXPECT_EQ(u32(kStatus), 19u);
  EXPECT_EQ(u32(kFrames), 9u);  // the competition start keeps the frame counter
  call(kEnding);
  EXPECT_EQ(u32(kStatus), 14u);

  call(kScoreSlide);
  for (std::uint32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(u32(0x561710 + 4 * i), 732 - 30 * i);
    EXPECT_EQ(static_cast<std::int32_t>(u32(0x561918 + 4 * i)), -220 + 30 * static_cast<int>(i));
  }
}

TEST_F(ShellSwitches, HighScoresTakeTheRunInItsPlace) {
  put_u32(kLevelIndex, 3);
  put_u8(kInitials, 'X');
  put_u8(kInitials + 1, 'Y');
  put_u8(kInitials + 2, 'Z');
  struct Case {
    std::vector<std::uint32_t> before;
    std::uint32_t score;
    std::int32_t rank;
    std::vector<std::uint32_t> after;
  };
  const std::vector<Case> cases = {
      {{900, 800, 700, 600, 500, 400, 300, 200}, 700, 2, {900, 800, 700, 700, 600, 500, 400, 300}},
      {{900, 800, 700, 600, 500, 400, 300, 0}, 0, 7, {900, 800, 700, 600, 500, 400, 300, 0}},
      {{900, 800, 700, 600, 500, 400, 300, 200}, 150, -1, {900, 800, 700, 600, 500, 400, 300, 200}},
      {{900, 800, 700, 600, 500, 400, 300, 200}, 250, 7, {900, 800, 700, 600, 500, 400, 300, 250}},
      {{900, 800, 700, 600, 500, 400, 300, 200}, 0x80000000, 0, {0x80000000, 900, 800, 700, 600, 500, 400, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    g_ends.clear();
    put_table(3, c.before);
    end_run(3, c.score);
    EXPECT_EQ(scores(3), c.after);
    EXPECT_EQ(static_cast<std::int32_t>(u32(kRank)), c.rank);
    ASSERT_EQ(g_ends.size(), 1u);
    EXPECT_EQ(g_ends[0].place, c.rank);
    EXPECT_EQ(g_ends[0].mode, 3);
    EXPECT_EQ(g_ends[0].level, 3);
    EXPECT_EQ(g_ends[0].table, 3);
    EXPECT_EQ(g_ends[0].score, c.score);
    EXPECT_EQ(g_ends[0].skater, 9);
    if (c.rank >= 0) {
      EXPECT_EQ(u32(entry(3, c.rank)), 0x095A5958u);  // "XYZ", character 9
      if (c.rank < 7) {  // the old entry moved down
        EXPECT_EQ(u32(entry(3, c.rank + 1)), 0x00434241u + (static_cast<std::uint32_t>(c.rank) << 24));
      }
    }
  }
  // A custom park goes to table 13, while the record keeps the level index.
  g_ends.clear();
  put_u8(kCustomPark, 1);
  put_table(13, {0, 0, 0, 0, 0, 0, 0, 0});
  end_run(3, 40);
  EXPECT_EQ(u32(entry(13, 0) + 4), 40u);
  ASSERT_EQ(g_ends.size(), 1u);
  EXPECT_EQ(g_ends[0].table, 13);
  EXPECT_EQ(g_ends[0].level, 3);
}

TEST_F(ShellSwitches, TheNextStatusAndTheCashHints) {
  put_u32(kLevelIndex, 1);
  put_u32(kSkater + 0x2CC0, 4);
  const std::uint32_t record = kCareer + 260 * 4;
  struct Case {
    std::uint32_t mode, flags;
    std::int32_t points, cash;
    std::uint32_t status, flags_after;
    bool hook;
  };
  const std::vector<Case> cases = {
      {1, 0, 600, 600, 50, 1, true},   {1, 1, 600, 600, 13, 1, true},   {1, 1, 2000, 2000, 50, 3, true},
      {1, 3, 2500, 2500, 13, 3, true}, {1, 0, 600, 599, 13, 0, true},   {1, 0, 499, 499, 13, 0, true},
      {1, 0, -1, -1, 13, 0, true},     {2, 0, 0, 0, 14, 0, false},      {4, 0, 0, 0, 14, 0, false},
      {9, 0, 0, 0, 14, 0, false},      {0, 0, 0, 0, 13, 0, false},      {7, 0, 0, 0, 13, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10000 + c.points);
    g_ends.clear();
    put_u32(kHints, c.flags);
    put_u32(record + 8, static_cast<std::uint32_t>(c.points));
    put_u32(record + 4, static_cast<std::uint32_t>(c.cash));
    end_run(c.mode, 100, 4);
    EXPECT_EQ(u32(kStatus), c.status);
    EXPECT_EQ(u32(kHints), c.flags_after);
    EXPECT_EQ(g_ends.size(), c.hook ? 1u : 0u);
    EXPECT_EQ(u32(kPaused), 1u);
    put_u32(kPaused, 0);
  }
  // Mode 9 with the local player's run ended: the result.
  put_u32(0x56DB64, 2);
  end_run(9, 100);
  EXPECT_EQ(u32(kStatus), 13u);
  // The goal tally with one player comes before everything.
  put_u32(kSkater + 0x31E4, 1);
  end_run(2, 100);
  EXPECT_EQ(u32(kStatus), 11u);
  put_u32(kSkater + 0x31E4, 0);
  // The HORSE game readies its falling text.
  forget_calls();
  put_u32(0x568650, 0);
  put_u32(0x561BE8, 1);
  end_run(7, 100);
  EXPECT_EQ(args_of(engine(0x4B9790)), (WordLists{{0x5617A0}}));
  EXPECT_EQ(args_of(engine(0x4B9780)), (WordLists{{0x5617A0, 0}}));
  EXPECT_EQ(u32(0x568650), 45u);
  EXPECT_EQ(u32(0x561BE8), 0u);
}

TEST_F(ShellSwitches, CompetitionRoadsAndEarlyReturns) {
  // The replay byte takes the competition road whatever the mode.
  constexpr std::uint32_t kCamera = 0x640000;
  put_u32(kSkater + 0x29B0, kCamera);
  put_u32(kCamera + 0x504, 23);
  put_u8(kReplayByte, 1);
  put_u32(0x568658, 5);
  put_u32(kGameMode, 3);
  call(kEndLevel);
  EXPECT_EQ(u32(kCamera + 0x504), 1u);
  EXPECT_EQ(u32(kStatus), 19u);
  EXPECT_EQ(u32(0x568658), 5u);
  EXPECT_TRUE(g_ends.empty());
  forget_calls();
  call(kEndLevel);  // already at the competition start
  EXPECT_TRUE(args_of(engine(kResetInput)).empty());
  put_u8(kReplayByte, 0);

  // A competition level of the career (by the level index) keeps no high scores.
  put_u32(kLevelIndex, 5);
  put_u8(0x53C240 + 428 * 5, 1);
  put_table(5, {0, 0, 0, 0, 0, 0, 0, 0});
  end_run(1, 300);
  EXPECT_EQ(u32(kStatus), 13u);
  EXPECT_EQ(u32(entry(5, 0) + 4), 0u);
  EXPECT_TRUE(g_ends.empty());

  // An end-of-run screen already up: only the log line and the clear.
  for (std::uint32_t up : {11u, 13u, 50u, 52u, 53u, 54u, 55u}) {
    forget_calls();
    put_u32(kStatus, up);
    put_u32(0x568658, 5);
    call(kEndLevel);
    EXPECT_EQ(call_names(), (Names{"printf_log"})) << up;
    EXPECT_EQ(u32(0x568658), 0u);
    EXPECT_EQ(u32(kStatus), up);
  }
}

}  // namespace
}  // namespace plankrun::testing
