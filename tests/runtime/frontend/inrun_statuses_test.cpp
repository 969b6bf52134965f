// The in-run shell's end-of-run, menu and award statuses through
// Front_Update: the goal tally's timing, count and sounds, the high-score
// initials with the accepted-entry hook, the music levels, the competition's
// skips and the third heat's end, the level offer and the time limits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "runtime/options/score_hooks.h"
#include "tests/runtime/frontend/inrun_arena.h"

namespace plankrun::testing {
namespace {

using WordLists = std::vector<std::vector<std::uint32_t>>;
namespace scorehooks = runtime::scorehooks;

// Code addresses in the engine. engine_call turns one into the name under which the host records
// that call, so the same constant serves to script an answer and to check the calls made.
constexpr std::uint32_t kJustGot = 0x4140C0, kGot = 0x414030, kDrawText = 0x4739E0, kStopVoice = 0x4AD9F0;
constexpr std::uint32_t kTallyStart = 0x5616DC, kTotalText = 0x561B90, kValueTexts = 0x56193C;
constexpr std::uint32_t kRepeat = 0x4AC370;

// Global because the hook is a plain function pointer and can't capture a test's locals. It
// outlives each test, so a test that reads it must clear it first.
std::vector<std::pair<std::uint32_t, std::int32_t>> g_accepted;
void record_accepted(std::uint32_t table, std::int32_t row) { g_accepted.emplace_back(table, row); }

class InRunStatuses : public InRunArena {
 protected:
  // The tests read back printed numbers, so the number format has to be in memory before a frame
  // runs. Level 0 is only the default; the initials test replaces it to reach another score table.
  InRunStatuses() {
    put_text(0x5252C4, "%d");
    text_word(0x52E430);
    put_u32(0x56A898, 0);  // level 0
  }
  // The goal rows drawn this frame (their texts at x 30).
  std::uint32_t rows_drawn() const {
    // A text at x 30 whose second argument is 203 shares the column with the rows but is not one
    // of them, so it is left out of the count.
    std::uint32_t rows = 0;
    for (const auto& args : args_of(engine_call(kDrawText))) {
      if (args.at(0) == 30 && args.at(1) != 203) ++rows;
    }
    return rows;
  }
  // Runs one frame at a given number of ticks into the tally. The base of 1000 must match the tick
  // at which the test opened status 11. Calls are forgotten first, so what a test counts
  // afterwards belongs to this frame alone.
  void tally_at(std::uint32_t elapsed, bool confirm = false) {
    forget_calls();
    put_u32(kTick, 1000 + elapsed);
    if (confirm) press(kPad1, kCross);
    frame();
  }
};

// The entry word makes the first frame store the current tick as the tally's start and then clears
// itself. Everything after that follows from the tick minus that start, which is why skipping and
// holding are both seen as changes to the start word.
TEST_F(InRunStatuses, TheTallyShowsARowEvery20TicksAndIsReadyAt321) {
  put_u32(kStatus, 11);
  put_u32(kEntryWord, 1);
  put_u32(kTick, 1000);
  frame();
  EXPECT_EQ(u32(kEntryWord), 0u);
  EXPECT_EQ(u32(kTallyStart), 1000u);
  // Checks both sides of each boundary: row g is still missing at 20g ticks and there one tick
  // later. The tenth row (g = 9) is absent at 180 and drawn at 181.
  for (std::uint32_t g = 0; g < 10; ++g) {
    SCOPED_TRACE(g);
    tally_at(20 * g);
    EXPECT_EQ(rows_drawn(), g);
    tally_at(20 * g + 1);
    EXPECT_EQ(rows_drawn(), g + 1);
  }
  put_u32(kFrames, 31);
  // The skip moves the start back so that the elapsed time becomes 321: 1320 - 321 = 999. The
  // status stays 11, so this press only completes the count and a second one is needed to leave.
  tally_at(320, true);  // not ready: the count jumps to its end
  EXPECT_EQ(u32(kStatus), 11u);
  EXPECT_EQ(u32(kTallyStart), 1000u + 320 - 321);
  // With the start at 999, tick 1330 would give 331 elapsed. The start is pulled forward to 1009
  // instead, which keeps the elapsed time at 321 however long the player waits.
  tally_at(330);  // held at its end
  EXPECT_EQ(u32(kTallyStart), 1000u + 330 - 321);
  tally_at(331, true);
  EXPECT_EQ(u32(kStatus), 12u);
  EXPECT_EQ(sound_ids(), (std::vector<std::uint32_t>{5}));
}

// The cash already includes this run's goal, so the total has to start at 1000 - 100 = 900 and
// climb back to 1000 while the goal's own value climbs from 0 to 100. The two texts must agree in
// every frame.
TEST_F(InRunStatuses, AGoalOfThisRunCountsIntoTheTotalWithTheLoopSound) {
  put_u32(0x568A70, 1000);  // the first character's cash
  put_u32(0x53C2BC, 100);   // goal 0's value
  // Answers are kept per call name, not per argument, so this callback sets them anew at each
  // call. Only goal 0 counts as got, and only sound 383 returns a voice, 77, which makes the later
  // stop call traceable to the loop sound.
  a.host.during = [this](const SeenCall& seen) {
    if (seen.name == engine_call(kJustGot) || seen.name == engine_call(kGot)) {
      a.host.answers[seen.name] = seen.args.at(0) == 0 ? 1 : 0;
    }
    if (seen.name == "sfx" && seen.args.at(0) == 383) a.host.answers["sfx"] = 77;
    if (seen.name == "sfx" && seen.args.at(0) != 383) a.host.answers["sfx"] = 0;
  };
  put_u32(kStatus, 11);
  put_u32(kEntryWord, 1);
  put_u32(kTick, 1000);
  frame();
  tally_at(10);
  EXPECT_EQ(a.memory.cstring(kTotalText, 12), "900");
  EXPECT_EQ(a.memory.cstring(kValueTexts, 8), "0");
  tally_at(80);  // halfway through its count
  EXPECT_EQ(a.memory.cstring(kValueTexts, 8), "50");
  EXPECT_EQ(a.memory.cstring(kTotalText, 12), "950");
  // The loop's voice is kept in this word while the count runs, since the frame that ends the
  // count needs it to stop the sound.
  EXPECT_EQ(u32(0x561754), 77u);
  tally_at(140);
  EXPECT_EQ(a.memory.cstring(kTotalText, 12), "1000");
  EXPECT_EQ(args_of(engine_call(kStopVoice)), (WordLists{{77}}));
  EXPECT_EQ(sound_ids(), (std::vector<std::uint32_t>{18}));
  // All ones means that no loop is playing. Without this reset the frame at 150 would stop voice
  // 77 a second time, which the last check rules out.
  EXPECT_EQ(u32(0x561754), 0xFFFFFFFFu);
  tally_at(150);
  EXPECT_TRUE(args_of(engine_call(kStopVoice)).empty());
}

// No button is pressed here: one frame alone must carry status 12 on to 13, and without a sound.
TEST_F(InRunStatuses, AQuickStartSkipsTheSaveQuestionAfterTheTally) {
  runtime::host_options().quick_start = true;
  put_u32(kStatus, 12);
  frame();
  EXPECT_EQ(u32(kStatus), 13u);
  EXPECT_TRUE(sounds().empty());
}

// The letters form a ring of space, A to Z and back to space, and a zero byte counts as a space. A
// repeat answer of -1 steps forward and 1 steps back, so M becomes N with -1, and N becomes M with
// 1.
TEST_F(InRunStatuses, HighScoreInitialsCycleThroughSpaceAndTheLetters) {
  struct Case {
    std::uint8_t before;
    std::uint32_t direction;  // Pad_RepeatDirection's answer
    std::uint8_t after;
  };
  // Tables lie 64 bytes apart and entries 8 bytes apart, with one byte for each initial. Table 2,
  // entry 3, initial 1 is therefore 128 + 24 + 1 = 153 bytes past the base.
  constexpr std::uint32_t kLetter = 0x569EBC + 64 * 2 + 8 * 3 + 1;  // table 2, entry 3, initial 1
  // The level number selects the score table, the next word the entry in it and the third the
  // initial under the cursor. Together they must lead to kLetter.
  put_u32(0x56A898, 2);
  put_u32(0x52BF34, 3);
  put_u32(0x561BF4, 1);
  put_u32(kStatus, 46);
  for (const Case& c : {Case{' ', 0xFFFFFFFF, 'A'}, Case{0, 0xFFFFFFFF, 'A'}, Case{'Z', 0xFFFFFFFF, ' '},
                        Case{'M', 0xFFFFFFFF, 'N'}, Case{' ', 1, 'Z'}, Case{0, 1, 'Z'}, Case{'A', 1, ' '},
                        Case{'N', 1, 'M'}, Case{'Q', 0, 'Q'}}) {
    SCOPED_TRACE(c.before);
    forget_calls();
    put_u8(kLetter, c.before);
    a.host.answers[engine_call(kRepeat)] = c.direction;
    frame();
    EXPECT_EQ(u8(kLetter), c.after);
    // A direction of 0 must leave both the letter and the sound alone; either step plays the move
    // sound, 287.
    EXPECT_EQ(sound_ids(), c.direction == 0 ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{287});
  }
  // With the repeat silenced the letter can't change, so the rest of the test sees the cursor
  // alone.
  a.host.answers[engine_call(kRepeat)] = 0;
  // The cursor wraps both ways, each step clearing both pads' triggers.
  for (auto [button, from, to] : {std::tuple{kLeft, 0u, 2u}, std::tuple{kRight, 2u, 0u}, std::tuple{kLeft, 2u, 1u}}) {
    put_u32(0x561BF4, from);
    press(kPad2, button);
    frame();
    EXPECT_EQ(u32(0x561BF4), to);
    // Each button takes 16 bytes in a pad's record, with the held byte first and the trigger byte
    // after it. A trigger left set would move the cursor again in the next frame.
    EXPECT_EQ(u8(kPad2 + 16 * button + 1), 0u);
  }
}

// The built-park byte overrides the level when the table is chosen, so the hook must report table
// 13 although the level word is 0. Afterwards the waiting entry is set to -1, which keeps the
// result screen from asking for the initials again.
TEST_F(InRunStatuses, AcceptedInitialsAreReportedAndKeptForTheNextEntry) {
  g_accepted.clear();
  scorehooks::hooks().entry_accepted = &record_accepted;
  put_u8(0x5614C4, 1);  // a built park: table 13
  put_u32(0x52BF34, 5);
  put_u32(kStatus, 46);
  put_text(0x569EBC + 64 * 13 + 8 * 5, "JOE");
  press(kPad1, kCross);
  frame();
  // The hook table is shared by the whole process. Left set, it would keep adding to g_accepted
  // whenever a later test accepts initials.
  scorehooks::hooks().entry_accepted = nullptr;
  EXPECT_EQ(g_accepted, (std::vector<std::pair<std::uint32_t, std::int32_t>>{{13, 5}}));
  EXPECT_EQ(a.bytes(0x56A408, 3), "JOE");
  EXPECT_EQ(a.bytes(0x55FC5C, 3), "JOE");
  EXPECT_EQ(u32(0x52BF34), 0xFFFFFFFFu);
  EXPECT_EQ(u32(kStatus), 14u);
  EXPECT_EQ(sound_ids(), (std::vector<std::uint32_t>{18}));
}

TEST_F(InRunStatuses, MusicLevelsStopAtTheirEndsAndScale) {
  struct Case {
    std::uint32_t line;
    std::uint32_t level;
    std::uint32_t button;
    std::uint32_t after, scaled, option;
  };
  menu_of(0x561C3C, 0x640000, {0x52E5CC, 0x52E5D0, 0x52E5D4, 0x52E5D8});
  put_u32(kStatus, 47);
  for (const Case& c : {Case{0, 10, kRight, 10, 12, 16380}, Case{0, 0, kLeft, 0, 0, 0}, Case{0, 4, kRight, 5, 6, 8190},
                        Case{1, 10, kRight, 10, 12, 12}, Case{1, 1, kLeft, 0, 0, 0}, Case{1, 5, kLeft, 4, 4, 4}}) {
    SCOPED_TRACE(c.line * 100 + c.level);
    const std::uint32_t level = c.line == 0 ? 0x5618C4 : 0x561994;
    // Byte 6 of a menu is its highlighted line, which decides which of the two level words the
    // left and right buttons change.
    put_u8(0x640000 + 6, c.line);
    put_u32(level, c.level);
    press(kPad1, c.button);
    frame();
    EXPECT_EQ(u32(level), c.after);
    EXPECT_EQ(u32(c.line == 0 ? 0x55FB3C : 0x55FB40), c.scaled);
    EXPECT_EQ(u32(c.line == 0 ? 0x52BE44 : 0x56A2EC), c.option);
  }
  // Leaving goes back to the pause and restores the music's place.
  put_u32(0x56A2EC, 12);
  press(kPad1, kTriangle);
  frame();
  EXPECT_EQ(u32(kStatus), 1u);
  EXPECT_EQ(u32(0x52BE48), 252u);
  EXPECT_EQ(args_of(engine_call(0x4ABF80)), (WordLists{{0x5616F0}}));
}

// Each of the two screens has a counter and a done byte. Before the done byte is set, a confirm
// only throws the counter to 1000; after it is set, the confirm moves to the next status.
TEST_F(InRunStatuses, TheConfirmEdgeOnlySkipsTheMarqueeAndTheJudgingUntilDone) {
  put_u32(kFrames, 1);  // past the menu delay of a zero frame step
  put_u32(kStatus, 20);
  press(kPad1, kCross);
  frame();
  EXPECT_EQ(u32(0x55FED0), 1000u);
  EXPECT_EQ(sound_ids(), (std::vector<std::uint32_t>{52}));
  EXPECT_EQ(u32(kStatus), 20u);
  put_u8(0x55FEDE, 1);
  press(kPad1, kCross);
  frame();
  EXPECT_EQ(u32(kStatus), 22u);
  EXPECT_EQ(u32(kEndCode), 7u);
  EXPECT_EQ(u32(0x56E774), 0xFFFFFFFFu);

  forget_calls();
  put_u32(0x55FED4, 0);
  press(kPad1, kCross);
  // Skipping the judging must not skip the scores: all eight calls happen within this one frame,
  // the last of them for number 7, and the counter jumps to 1000 as well.
  frame();  // the judges score first
  EXPECT_EQ(args_of(engine_call(0x419CC0)).size(), 8u);
  EXPECT_EQ(args_of(engine_call(0x419CC0)).back(), (std::vector<std::uint32_t>{7}));
  EXPECT_EQ(u32(0x55FED4), 1000u);
}

// The heat number counts from 0 and is raised when the judging is left. Heats 0 and 1 go to status
// 25; raising 2 to 3 goes to 23. The counter starts at 5 here so that its reset to 0 can be seen.
TEST_F(InRunStatuses, TheThirdHeatsEndGoesToTheEndGame) {
  put_u8(0x6A3B21, 1);  // no unlock announcements in the way
  for (auto [heat, status] : {std::pair{0u, 25u}, std::pair{1u, 25u}, std::pair{2u, 23u}}) {
    SCOPED_TRACE(heat);
    put_u32(kStatus, 22);
    put_u32(0x55FED4, 5);
    put_u8(0x55FEDF, 1);
    put_u8(0x55FF1C, heat);
    press(kPad1, kCross);
    frame();
    EXPECT_EQ(u8(0x55FF1C), heat + 1);
    EXPECT_EQ(u32(kStatus), status);
    EXPECT_EQ(u32(0x55FED4), 0u);
  }
}

// The limits are 3600 times 1, 2, 5 or 10, plus 30, so the first is 3630. A choice must reach the
// shared word and both skaters, and the replay entry stays on show only for the two shorter
// limits.
TEST_F(InRunStatuses, TheTimeLimitsAndTheReplayEntry) {
  put_u32(kSecondSkater, 0x608000);
  menu_of(0x561C20, 0x670000, {0x52E534, 0x52E564});
  struct Case {
    std::uint32_t entry;
    std::uint32_t ticks;
    bool replay;
  };
  for (const Case& c : {Case{0x52E500, 3630, true}, Case{0x52E504, 7230, true}, Case{0x52E508, 18030, false},
                        Case{0x52E50C, 36030, false}}) {
    SCOPED_TRACE(c.ticks);
    menu_of(0x561C38, 0x640000, {0x52E500, 0x52E504, 0x52E508, 0x52E50C});
    choose(0x561C38, c.entry);
    put_u32(kFrames, 1);
    put_u32(kStatus, 51);
    press(kPad1, kCross);
    frame();
    EXPECT_EQ(u32(0x5685FC), c.ticks);
    EXPECT_EQ(u32(kSkater + 0x2CC8), c.ticks);
    EXPECT_EQ(u32(0x608000 + 0x2CC8), c.ticks);
    // A menu has a 24-byte header followed by entries of 24 bytes, so this is byte 13 of the
    // second entry, the 0x52E564 built above.
    EXPECT_EQ(u8(0x670000 + 24 + 24 + 13), c.replay ? 1u : 0u);  // the replay entry's shown byte
    EXPECT_EQ(u32(kStatus), 0u);                                  // the run goes on
  }
}

// The first frame opens the offer and must leave the status at 49. The confirm comes 70 ticks
// later, and accepting clears the award word along with setting both level words to 3.
TEST_F(InRunStatuses, TheLevelOfferSetsBothLevelWordsAndFadesToTheShell) {
  for (std::uint32_t word : {0x52E438u, 0x52E43Cu, 0x52E440u}) text_word(word);
  put_text(0x52C8C0, "%s %s");
  put_u32(0x561B6C, 10);  // the award kind of level 3
  put_u32(kStatus, 49);
  put_u32(kEntryWord, 1);
  put_u32(kTick, 500);
  frame();
  yes_no(true);
  EXPECT_EQ(u32(kStatus), 49u);
  put_u32(kTick, 570);
  press(kPad1, kCross);
  frame();
  EXPECT_EQ(u32(0x561C90), 3u);
  EXPECT_EQ(u32(0x561CE4), 3u);
  EXPECT_EQ(u32(0x561B9C), 1u);
  EXPECT_EQ(u32(kStatus), 8u);
  EXPECT_EQ(u32(0x561B6C), 0u);
}

// Five words, five lines. The count is elapsed / 20 + 1, so 40 ticks already show three lines,
// whereas a tally row appears one tick after its multiple of 20.
TEST_F(InRunStatuses, ACheatScreenShowsALineEvery20TicksAndTheConfirmShowsThemAll) {
  for (std::uint32_t word = 0x52E2A4; word <= 0x52E2B4; word += 4) text_word(word);
  put_u32(kStatus, 53);
  put_u32(kEntryWord, 1);
  put_u32(kTick, 100);
  // Returns the number of texts drawn in this frame alone, because the recorded calls are
  // forgotten first.
  auto lines_at = [&](std::uint32_t elapsed, bool confirm) {
    forget_calls();
    put_u32(kTick, 100 + elapsed);
    if (confirm) press(kPad1, kCross);
    frame();
    return args_of(engine_call(kDrawText)).size();
  };
  frame();
  EXPECT_EQ(lines_at(1, false), 1u);
  EXPECT_EQ(lines_at(40, false), 3u);
  // The jump takes effect after this frame's lines are drawn, so it still shows three and the next
  // frame shows all five. Only a confirm after that leaves the screen with sound 5.
  EXPECT_EQ(lines_at(41, true), 3u);  // jumps to the end
  EXPECT_EQ(lines_at(42, false), 5u);
  EXPECT_EQ(u32(kStatus), 53u);
  lines_at(43, true);
  EXPECT_EQ(sound_ids(), (std::vector<std::uint32_t>{5}));
  EXPECT_EQ(args_of(engine_call(0x4DC0C0)).size(), 1u);
}

// An entry either sets a status directly, ends the run with code 7 for a retry, or fades out
// through status 8 with the number of the screen to show afterwards. That number matters only in
// the fading cases and stays 0 in the others.
TEST_F(InRunStatuses, TheEndRunMenusEntries) {
  struct Case {
    std::uint32_t entry;
    std::uint32_t status;
    std::uint32_t end_code;
    std::uint32_t after_run_screen;
  };
  for (const Case& c : {Case{0x52E970, 6, 0, 0}, Case{0x52E550, 0, 7, 0}, Case{0x52E564, 15, 0, 0},
                        Case{0x52E54C, 5, 0, 0}, Case{0x52E5E0, 5, 0, 0}, Case{0x52E558, 8, 0, 1},
                        Case{0x52E560, 8, 0, 2}, Case{0x52E510, 8, 0, 6}}) {
    SCOPED_TRACE(c.entry);
    // These words keep their values between cases, so each case starts from cleared ones;
    // otherwise a result of 7 or 1 could be left over from the case before.
    forget_calls();
    put_u32(kEndCode, 0);
    put_u32(0x561B9C, 0);
    menu_of(0x561C20, 0x640000, {0x52E970, 0x52E550, 0x52E564, 0x52E54C, 0x52E5E0, 0x52E558, 0x52E560, 0x52E510});
    put_u32(kStatus, 14);
    put_u32(kFrames, 1);
    choose(0x561C20, c.entry);
    press(kPad1, kCross);
    frame();
    EXPECT_EQ(u32(kStatus), c.status);
    EXPECT_EQ(u32(kEndCode), c.end_code);
    EXPECT_EQ(u32(0x561B9C), c.after_run_screen);
    // A retry sets the competition up again on its object.
    if (c.end_code == 7) {
      EXPECT_EQ(args_of(engine_call(0x4195E0)), (WordLists{{0x55FE28}}));
    }
  }
  // With the save declined the leave entry asks to quit, the declining answer first.
  yes_no(true);
  put_u8(0x56ACF8, 1);
  put_u32(kStatus, 14);
  choose(0x561C20, 0x52E970);
  press(kPad1, kCross);
  frame();
  EXPECT_EQ(u32(kStatus), 17u);
  EXPECT_EQ(u8(0x660000 + 6), 1u);
  // Before the menu delay only the counter moves; the leave-now byte fades out.
  put_u32(0x56865C, 256);
  put_u32(kFrames, 3);
  put_u32(kStatus, 14);
  press(kPad1, kCross);
  frame();
  EXPECT_EQ(u32(kFrames), 4u);
  EXPECT_EQ(u32(kStatus), 14u);
  // The leave-now byte works without a new press. It is cleared when acted on, so the fade is
  // started once.
  put_u8(0x561BF0, 1);
  frame();
  EXPECT_EQ(u32(kStatus), 8u);
  EXPECT_EQ(u8(0x561BF0), 0u);
}

// The waiting entry's number decides where the confirm leads: 2 goes to the initials, -1 goes
// straight to the end-of-run menu. Only the way to the initials resets the slide to -220.
TEST_F(InRunStatuses, TheResultLeadsToAWaitingHighScoreEntryFirst) {
  for (auto [rank, status] : {std::pair{2u, 46u}, std::pair{0xFFFFFFFFu, 14u}}) {
    SCOPED_TRACE(rank);
    put_u32(0x52BF34, rank);
    put_u32(kStatus, 13);
    frame();
    EXPECT_EQ(u32(kStatus), 13u);  // waits for the confirm edge
    press(kPad1, kCross);
    frame();
    EXPECT_EQ(u32(kStatus), status);
    EXPECT_EQ(u32(0x561918), status == 46 ? static_cast<std::uint32_t>(-220) : 0u);  // the slide was reset
    // Cleared so that the second case can show that the slide is left untouched when no initials
    // are waiting.
    put_u32(0x561918, 0);
  }
}

TEST_F(InRunStatuses, TheMemoryCardScreenDrawsUntilItAnswersAndItsAnswerIsTheStatus) {
  put_u32(kStatus, 18);
  frame();
  EXPECT_EQ(args_of(engine_call(0x47ACE0)).size(), 1u);
  EXPECT_TRUE(args_of(engine_call(0x47AE10)).empty());
  // An answer other than 0 here ends the screen. It is passed on to the second call, whose own
  // answer, 13, becomes the new status.
  a.host.answers[engine_call(0x47AC60)] = 3;
  a.host.answers[engine_call(0x47AE10)] = 13;
  put_u8(0x5614C4, 1);
  put_u32(0x561BEC, 0x6B0000);
  forget_calls();
  frame();
  EXPECT_EQ(args_of(engine_call(0x47AE10)), (WordLists{{3}}));
  // The park's buffer stays allocated until the card screen is finished. The word is zeroed
  // together with the release, so it never points at freed memory afterwards.
  EXPECT_EQ(args_of("mem_delete"), (WordLists{{0x6B0000}}));
  EXPECT_EQ(u32(0x561BEC), 0u);
  EXPECT_EQ(u32(kStatus), 13u);
  EXPECT_EQ(args_of(engine_call(0x4DC020)), (WordLists{{0}}));
}

// The wait happens inside a single frame() call, so the test can't release the button between
// frames. The callback does it on the third pass; without that release the frame would not return.
TEST_F(InRunStatuses, AReplayChoiceWaitsUntilConfirmAndStartAreReleased) {
  menu_of(0x561C24, 0x640000, {0x52E534, 0x52E548});
  choose(0x561C24, 0x52E534);
  put_u32(kStatus, 15);
  put_u32(kFrames, 1);
  put_u8(kPad2 + 16 * kStart, 1);  // held
  int passes = 0;
  a.host.during = [&](const SeenCall& seen) {
    if (seen.name == engine_call(0x489A10) && ++passes == 3) put_u8(kPad2 + 16 * kStart, 0);
  };
  press(kPad1, kCross);
  frame();
  // Exactly three passes: the loop goes on while start is held and stops in the pass that sees it
  // released.
  EXPECT_EQ(passes, 3);
  EXPECT_EQ(u32(0x56E774), 0xFFFFFFFFu);
  EXPECT_EQ(u32(kEndCode), 7u);
  EXPECT_EQ(args_of(engine_call(0x4CB6E0)).size(), 1u);
}

TEST_F(InRunStatuses, SavingBeforeLeavingSavesTheCareerOrTheBuiltPark) {
  constexpr std::uint32_t kCareerSave = 0x47A0B0, kParkSave = 0x47A480, kEditorCommand = 0x432860;
  constexpr std::uint32_t kParkSaveWord = 0x561BEC, kScratchLine = 0x7FF00400;
  // Declining, or backing out, returns to the end-of-run menu.
  for (bool back : {false, true}) {
    SCOPED_TRACE(back);
    yes_no(back);
    put_u32(kStatus, 5);
    press(kPad1, back ? kTriangle : kCross);
    frame();
    EXPECT_EQ(u32(kStatus), 14u);
    forget_calls();
  }
  // A career is saved through the memory card, which returns to the end-of-run menu.
  yes_no(true);
  put_u32(kStatus, 5);
  press(kPad1, kCross);
  frame();
  EXPECT_EQ(args_of(engine_call(kCareerSave)), (WordLists{{5, 14, 0}}));
  EXPECT_EQ(u32(kStatus), 18u);
  EXPECT_EQ(sound_ids(), (std::vector<std::uint32_t>{5}));

  // A built park is asked of the editor, between the loads of its header, and saved from its buffer.
  forget_calls();
  put_u8(0x5614C4, 1);
  // The editor answers through memory rather than a return value: it writes two words to the
  // scratch line passed to it. The callback plays that part, and the save must then receive
  // exactly these two words.
  a.host.during = [&](const SeenCall& seen) {
    if (seen.name != engine_call(kEditorCommand)) return;
    put_u32(kScratchLine, 0x6C0000);
    put_u32(kScratchLine + 4, 0x1234);
  };
  put_u32(kStatus, 5);
  press(kPad1, kCross);
  frame();
  EXPECT_EQ(args_of(engine_call(kEditorCommand)), (WordLists{{3, kScratchLine}}));
  EXPECT_EQ(args_of(engine_call(kParkSave)), (WordLists{{0x6C0000, 0x1234, 0, 1}}));
  EXPECT_TRUE(args_of(engine_call(kCareerSave)).empty());
  // The buffer's address is kept in this word because the save is still under way; the memory card
  // screen releases it when it finishes.
  EXPECT_EQ(u32(kParkSaveWord), 0x6C0000u);
  EXPECT_EQ(u32(kStatus), 18u);
  std::vector<std::string> order;
  for (std::uint32_t at : {0x448C60u, 0x432840u, kEditorCommand, 0x432850u, 0x448C90u, kParkSave}) {
    order.push_back(engine_call(at));
  }
  // Keeps only the calls named in the expected list, so unrelated calls don't matter, but a
  // missing, repeated or misplaced one of the six fails the comparison.
  std::vector<std::string> seen;
  for (const std::string& name : call_names()) {
    if (std::find(order.begin(), order.end(), name) != order.end()) seen.push_back(name);
  }
  EXPECT_EQ(seen, order);
}

// A repeat answer of 1 or -1 is used directly and the pad isn't polled. Anything else, including
// 2, falls back to the poll, where 1 counts as a move and 9 does not.
TEST_F(InRunStatuses, TheHorseNameEntryIsSteeredByTheRepeatedDirectionOrThePadPoll) {
  constexpr std::uint32_t kHorseEntry = 0x561BF8, kEntry = 0x6D0000, kPadPoll = 0x46F650;
  constexpr std::uint32_t kMoveSound = 287;
  put_u32(kHorseEntry, kEntry);  // an entry without a letter grid: only the steering shows
  put_u32(kStatus, 43);
  struct Case {
    std::int32_t repeat;
    std::uint32_t polled;
    bool moves;  // a direction code below 4 plays the move sound
    bool polls;
  };
  for (const Case& c : {Case{1, 9, true, false}, Case{-1, 9, true, false}, Case{0, 9, false, true},
                        Case{0, 1, true, true}, Case{2, 9, false, true}}) {
    SCOPED_TRACE(std::to_string(c.repeat) + " " + std::to_string(c.polled));
    forget_calls();
    a.host.answers[engine_call(kRepeat)] = static_cast<std::uint32_t>(c.repeat);
    a.host.answers[engine_call(kPadPoll)] = c.polled;
    frame();
    EXPECT_EQ(sound_ids(), c.moves ? std::vector<std::uint32_t>{kMoveSound} : std::vector<std::uint32_t>{});
    EXPECT_EQ(args_of(engine_call(kPadPoll)).size(), c.polls ? 1u : 0u);
    EXPECT_EQ(u32(kStatus), 43u);
  }
  // The confirm edge is handed on to the entry as its cross trigger.
  a.host.answers[engine_call(kRepeat)] = 0;
  a.host.answers[engine_call(kPadPoll)] = 9;
  press(kPad1, kCross);
  frame();
  // The trigger must still be set after the frame, unlike in the initials screen, where a handled
  // one is cleared.
  EXPECT_EQ(u8(kPad1 + 16 * kCross + 1), 1u);
}

TEST_F(InRunStatuses, AnAcceptedHorseNameBecomesTheWordAndItsSavedCopy) {
  constexpr std::uint32_t kHorseEntry = 0x561BF8, kEntry = 0x6D0000, kGrid = 0x6D1000, kCells = 0x6D1100,
                          kEndKey = 0x6D1200, kPadPoll = 0x46F650, kEnableCursors = 0x4DC020;
  constexpr std::uint32_t kWord = 0x56A478, kSavedWord = 0x55FCCC, kLength = 0x55FCC8, kSavedLength = 0x56A474,
                          kNamed = 0x56A8C0, kCleared = 0x568630;
  // A grid of one key, the end key (id -1), highlighted; the entry holds "PIG".
  put_u32(kGrid + 4, 1);
  put_u32(kGrid + 8, 1);
  put_u32(kGrid + 12, kCells);
  put_u32(kCells, kEndKey);
  put_u32(kEndKey, 0x518E54);  // a text item
  put_u32(kEndKey + 8, 0xFFFFFFFF);
  put_u8(kEndKey + 14, 1);
  put_u32(kEntry + 224, kGrid);
  // The text and the length stored beside it must agree, since the length is what ends up in
  // kLength and kSavedLength.
  put_text(kEntry + 176, "PIG");
  put_u32(kEntry + 208, 3);
  put_u32(kEntry + 220, 16);
  put_u32(kHorseEntry, kEntry);
  // Old values that differ from the new ones in text and length, so that a copy made too early, or
  // one left out, shows up in the checks.
  for (const std::uint32_t word : {kWord, kSavedWord}) put_text(word, "HORSE");
  put_u32(kLength, 5);
  put_u32(kSavedLength, 5);
  put_u32(kCleared, 1);
  put_u32(kStatus, 43);
  a.host.answers[engine_call(kRepeat)] = 0;
  a.host.answers[engine_call(kPadPoll)] = 9;

  frame();  // no confirm: the entry answers 0 and nothing is copied
  EXPECT_EQ(a.memory.cstring(kWord, 64), "HORSE");
  EXPECT_EQ(u32(kNamed), 0u);
  EXPECT_TRUE(args_of(engine_call(kEnableCursors)).empty());

  press(kPad1, kCross);
  frame();
  EXPECT_EQ(a.memory.cstring(kWord, 64), "PIG");
  EXPECT_EQ(a.memory.cstring(kSavedWord, 64), "PIG");
  EXPECT_EQ(u32(kLength), 3u);
  EXPECT_EQ(u32(kSavedLength), 3u);
  EXPECT_EQ(u32(kNamed), 1u);
  EXPECT_EQ(u32(kCleared), 0u);
  EXPECT_EQ(args_of(engine_call(kEnableCursors)), (WordLists{{0}}));
  EXPECT_EQ(u32(kStatus), 43u) << "the status is left as it is";
}

}  // namespace
}  // namespace plankrun::testing
