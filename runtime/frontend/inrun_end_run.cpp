// The in-run shell's end of a run: the career goal tally with its cash count,
// the save question after it, the result, the end-of-run menu, the quit
// question, the held run after the end-level menu, the HORSE name entry and
// the high-score initials.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/front_screens.h"
#include "runtime/frontend/inrun_words.h"
#include "runtime/frontend/retail_format.h"
#include "runtime/frontend/shell_words.h"
#include "runtime/options/host_options.h"
#include "runtime/options/score_hooks.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::word_at;
using namespace inrun;

namespace calls {
constexpr std::uint32_t kJustGot = 0x4140C0;            // Career_JustGot
constexpr std::uint32_t kGot = 0x414030;                // Career_Got
constexpr std::uint32_t kStopVoice = 0x4AD9F0;          // SFX_StopVoice
constexpr std::uint32_t kBannerStyle = 0x4DC0C0;        // NetMenu_BannerStyle
constexpr std::uint32_t kFallingFinished = 0x4B9DE0;    // FallingTextEffect_Finished
constexpr std::uint32_t kFindRestartByName = 0x4C4C50;  // Trig_FindRestartByName
constexpr std::uint32_t kRepeatDirection = 0x4AC370;    // Pad_RepeatDirection
constexpr std::uint32_t kPadPollAny = 0x46F650;         // Menu_PadPollAny
}  // namespace calls

constexpr std::uint32_t kTickWord = 0x56E31C;
constexpr std::uint32_t kTallyStart = 0x5616DC;
// One byte per row, set once that row's goal sound has played; goals_tally clears all ten on
// entry.
constexpr std::uint32_t kRowSounds = 0x561B60, kRows = 10;
constexpr std::uint32_t kTallyCleared = 0x561B78;
constexpr std::uint32_t kCrossTrigger = shell::trigger(shell::kPad1, shell::button::kCross);
constexpr std::uint32_t kLoopVoice = 0x561754;
constexpr std::uint32_t kTitle = 0x561B44, kTitleSize = 64;
constexpr std::uint32_t kValueTexts = 0x56193C, kValueTextSize = 8;
constexpr std::uint32_t kTotalText = 0x561B90, kTotalTextSize = 12;  // up to the after-run screen word
constexpr std::uint32_t kTitleFormat = 0x52E430, kTotalLabel = 0x52E434, kGotBefore = 0x52E444;
constexpr std::uint32_t kNumberFormat = 0x5252C4;
constexpr std::uint32_t kAssertLongTitle = 0x52C8C8;
constexpr std::uint32_t kLongTitle = 25;
// The last of ten rows starts to count after 10 x 20 = 200 ticks and needs 120 more, so all is
// done at 320. 321 is the first tick past that. Changing the row count or one of the other two
// times means changing this as well.
constexpr std::uint32_t kTallyTicks = 321, kRowTicks = 20, kCountTicks = 120;
constexpr std::uint32_t kTallyFrames = 30;
constexpr std::uint32_t kLoopSound = 383, kDoneSound = 18, kGoalSound = 188;

// Career records: the level's name, its goals' values and texts, the cash.
constexpr std::uint32_t kLevelNames = 0x53C1F8, kGoalValues = 0x53C2BC, kGoalTexts = 0x53C2C0;
constexpr std::uint32_t kGoalSize = 24;
constexpr std::uint32_t kCash = 0x568A70;
constexpr std::uint32_t kCharacterWord = 0x2CC0;

// The run's and HORSE's words.
constexpr std::uint32_t kRunStarted = 0x568814;
constexpr std::uint32_t kTurns = 0x568650, kHorseStage = 0x561998, kHorseOver = 0x561BE8;
constexpr std::uint32_t kHorseEffect = 0x5617A0;
constexpr std::uint32_t kRestartNames = 0x56E1B8;
constexpr std::uint32_t kCleared = 0x561B70, kClearedToo = 0x561730, kClearedByte = 0x561BE4;
constexpr std::uint32_t kRestartIndex = 0x56867C;
// The next HORSE turn's words, copied from the turn's record into the run.
constexpr std::pair<std::uint32_t, std::uint32_t> kNextTurn[] = {{0x561758, 0x568660}, {0x561998, 0x568680},
                                                                 {0x56174C, 0x568A60}, {0x561774, 0x56A854},
                                                                 {0x561938, 0x56867C}, {0x561750, 0x568A64}};
// This is the source word of the pair that fills kRestartIndex, so the index used by result and
// the one copied into the run are equal.
constexpr std::uint32_t kTurnRestart = 0x561938;
constexpr std::uint64_t kRestartNameLimit = 64;

// The end-of-run menu and its leaving.
constexpr std::uint32_t kLeaveNow = 0x561BF0;
constexpr std::uint32_t kAfterRunScreen = 0x561B9C;
constexpr std::uint32_t kLeaveKind = 0x561CA8;
constexpr std::uint32_t kSaveDeclined = 0x56ACF8;
constexpr std::uint32_t kHeatByte = 0x55FF1C;
namespace text {
constexpr std::uint32_t kLeave = 0x52E970, kLeaveEditor = 0x52E55C, kLeavePlain = 0x52E568, kRetry = 0x52E550,
                        kReplay = 0x52E564, kSave = 0x52E54C, kSaveFirst = 0x52E5E0, kScreen1 = 0x52E558,
                        kScreen2 = 0x52E560, kScreen6 = 0x52E510, kCompetitionNext = 0x52E5A8;
}  // namespace text

// HORSE name entry.
constexpr std::uint32_t kHorseEntry = 0x561BF8;
constexpr std::uint32_t kHorseName = 0x56A478, kHorseNameCopy = 0x55FCCC, kNameSize = 64;
constexpr std::uint32_t kHorseNameLength = 0x55FCC8, kHorseNameLengthCopy = 0x56A474;
constexpr std::uint32_t kHorseNamed = 0x56A8C0, kHorseCleared = 0x568630;

// High-score initials.
constexpr std::uint32_t kWaitingEntry = 0x52BF34, kNoEntry = 0xFFFFFFFF;
constexpr std::uint32_t kCursor = 0x561BF4;
// A table has room for 64 / 8 = 8 entries. Index 13 is used in place of the level's number when
// the custom park flag is set.
constexpr std::uint32_t kTables = 0x569EBC, kTableSize = 64, kEntrySize = 8, kParkTable = 13;
constexpr std::uint32_t kLastInitials = 0x56A408, kLastInitialsCopy = 0x55FC5C;
constexpr std::uint32_t kRepeatDelay = 0x56BB3C, kRepeatTicks = 16;
constexpr std::uint32_t kTickSound = 287;

constexpr std::uint32_t kHorseMode = 7;

// One step method runs per frame, chosen by status. The object is made anew for every
// update_end_run call, so it keeps nothing itself: all that must last, such as start ticks, frame
// counts and the cursor, lives in guest words. A step ends its screen by setting another status,
// or by setting resume, in several cases together with an end code for the caller.
class EndRunSteps {
 public:
  EndRunSteps(FrontScreens& shell, const FrontScreens::Buttons& buttons, bool& resume)
      : shell(shell), memory(shell.screen.memory), buttons(buttons), resume(resume) {}

  void goals_tally();
  void save_after_tally();
  void result();
  void end_run_menu();
  void quit_confirm();
  void end_level_pause();
  void horse_name_entry();
  void high_score_entry();

 private:
  std::uint32_t word(std::uint32_t address) const { return global_word(memory, address); }
  void put(std::uint32_t address, std::uint32_t value) { set_global_word(memory, address, value); }
  void sound(std::uint32_t id) { shell.play(id, kLoudLevel); }
  void cursors(std::uint32_t on) { shell.screen.engine(inrun::calls::kEnableCursors, {on}); }
  // The two retry texts are neighbouring words: 0x52E550 normally and 0x52E554 when the
  // replay-level flag is on. Choice tests must use this and not kRetry alone.
  std::uint32_t retry_text() const { return text::kRetry + 4 * (shell.replay_level_flag() ? 1u : 0u); }
  bool chosen(std::uint32_t text_word) { return shell.menu_choice(kEndRunMenu, text_word); }
  void yes_no_update() {
    // The menu word may be zero, in which case there is nothing to update.
    const std::uint32_t menu = word(kYesNoMenu);
    if (menu != 0) shell.cmenu_update(menu);
  }
  std::uint32_t goal_word(std::uint32_t base, std::uint32_t g) const {
    return base + shell::kLevelRecordSize * word(shell::kLevel) + kGoalSize * g;
  }
  std::string number(std::int32_t value) const {
    return retail_format(memory.cstring(kNumberFormat, kNameSize), {}, {value});
  }
  void leave(bool leave_entry);
  void restart_at(std::uint32_t name_word) {
    // name_word holds the name's address. The call gets that address as its argument and the
    // characters beside it.
    const std::uint32_t name = word(name_word);
    shell.screen.engine(calls::kFindRestartByName, {name}, memory.cstring(name, kRestartNameLimit));
  }
  void competition_or_end_menu();

  FrontScreens& shell;
  flat_memory::RetailMemory& memory;
  const FrontScreens::Buttons& buttons;
  bool& resume;
};

// The whole picture is worked out again each frame from the current tick and kTallyStart, with no
// running count kept. That is why moving the start tick is enough to skip the animation.
void EndRunSteps::goals_tally() {
  const std::uint32_t tick = word(kTickWord);
  // The entry word works once: the first frame after the status change resets the tally's state
  // and clears the word, so later frames keep the start tick.
  if (word(shell::kStatusEntry) != 0) {
    put(shell::kStatusEntry, 0);
    put(kTallyStart, tick);
    for (std::uint32_t g = 0; g < kRows; ++g) set_global_byte(memory, kRowSounds + g, 0);
    put(kTallyCleared, 0);
    set_global_byte(memory, kCrossTrigger, 0);
    put(kLoopVoice, kNoSound);
  }
  const std::uint32_t level = word(shell::kLevel);
  const std::string title = retail_format(memory.cstring(shell.str(kTitleFormat), kNameSize),
                                          {memory.cstring(kLevelNames + shell::kLevelRecordSize * level, kNameSize)},
                                          {});
  shell.write_fitted(kTitle, title, kTitleSize);
  // A title of 25 characters or more raises the assert, but it is still drawn.
  if (memory.cstring(kTitle, kTitleSize).size() >= kLongTitle) shell.screen.services.assert_failed(kAssertLongTitle);
  shell.mess_justify(0);
  shell.mess_scale(255);
  shell.mess_rgb(128, 128, 0);
  shell.mess_text(256, 25, kTitle);

  const std::uint32_t first = word(kFirstSkater);
  const std::uint32_t character = word_at(memory, first + kCharacterWord);
  // The cash already includes the goals just earned. The rows below take their values off again
  // and give them back as they count, so the total climbs to the real cash without the career
  // record being written.
  std::int32_t total = global_int(memory, kCash + shell::kCareerRecordSize * character);
  const std::uint32_t start = word(kTallyStart);
  for (std::uint32_t g = 0; g < kRows; ++g) {
    const std::int32_t y = static_cast<std::int32_t>(45 + 15 * g);
    // Ticks left until this row starts to count: 20 for row 0 and 200 for row 9 at the start, zero
    // at the row's turn and negative from then on.
    const auto d = static_cast<std::int32_t>(start + kRowTicks * (g + 1) - tick);
    const auto v = global_int(memory, goal_word(kGoalValues, g));
    const bool just_got = shell.screen.engine_value(calls::kJustGot, {g}) != 0;
    std::int32_t shown = v;
    if (just_got) {
      if (d >= 0) {
        // Taken off before the row is skipped, so goals still waiting for their turn are missing
        // from the total even while they are not drawn.
        total -= v;
        shown = 0;
        if (d >= static_cast<std::int32_t>(kRowTicks)) continue;
      } else if (d > -static_cast<std::int32_t>(kCountTicks)) {
        shown = static_cast<std::int32_t>(static_cast<std::int64_t>(d) * v / -static_cast<std::int32_t>(kCountTicks));
        total = total - v + shown;
        // All rows share one loop voice. The word is tested so that the loop is not started again
        // on each frame of the count.
        if (word(kLoopVoice) == kNoSound) {
          shell.screen.services.note("sfx", {kLoopSound, kLoudLevel, 0}, {});
          put(kLoopVoice, shell.screen.services.value("sfx", -1));
        }
      } else if (word(kLoopVoice) != kNoSound) {
        shell.screen.engine(calls::kStopVoice, {word(kLoopVoice)});
        sound(kDoneSound);
        put(kLoopVoice, kNoSound);
      }
    } else if (d > 19) {
      // Rows without a new goal appear at d = 19, the same moment at which a newly earned one is
      // first drawn.
      continue;
    }
    std::uint32_t red = 96, green = 32, blue = 32, scale = 192;
    const bool got = shell.screen.engine_value(calls::kGot, {g}) != 0;
    if (got && just_got) {
      // The byte keeps the sound to one play per row, although this branch runs on every frame the
      // row is shown.
      if (byte_at(memory, kRowSounds + g) == 0) {
        set_global_byte(memory, kRowSounds + g, 1);
        sound(kGoalSound);
      }
      // The text shrinks and swells as the row comes in: scale 496 at d = 19, 352 at d = 10 and
      // 512 at d = 0. Clamping e at zero holds it at 512 afterwards.
      const std::int32_t e = d >= 0 ? d : 0;
      scale = static_cast<std::uint32_t>(192 + 4 * ((40 * std::abs(10 - e) + 400) / 10));
      // k rises from 0 to 10 and falls back over 20 ticks, so red swings between 128 and 68 and
      // blue between 128 and 158.
      const std::int32_t k = 10 - std::abs(static_cast<std::int32_t>(tick % 20) - 10);
      red = static_cast<std::uint32_t>(128 - 6 * k);
      green = 128;
      blue = static_cast<std::uint32_t>(128 + 3 * k);
    } else if (got) {
      // Goals earned in an earlier run are grey; goals not yet earned keep the dark red set above.
      red = green = blue = 64;
    }
    shell.mess_rgb(red, green, blue);
    shell.mess_scale(scale);
    shell.mess_justify(1);
    shell.mess_text(30, y, word(goal_word(kGoalTexts, g)));
    shell.mess_justify(2);
    // An earlier goal shows a fixed text in place of its value. A goal not yet earned shows the
    // full value, since shown was never lowered for it.
    if (got && !just_got) {
      shell.mess_text(482, y, shell.str(kGotBefore));
    } else {
      // Each row writes to its own 8-byte slot, so one row's number does not overwrite another's.
      const std::uint32_t at = kValueTexts + kValueTextSize * g;
      shell.write_fitted(at, number(shown), kValueTextSize);
      shell.mess_text(482, y, at);
    }
  }
  shell.mess_rgb(128, 128, 128);
  shell.mess_scale(255);
  shell.mess_justify(1);
  shell.mess_text(30, 203, shell.str(kTotalLabel));
  shell.write_fitted(kTotalText, number(total), kTotalTextSize);
  shell.mess_justify(2);
  shell.mess_text(482, 203, kTotalText);

  bool ready = false;
  if (tick - word(kTallyStart) < kTallyTicks) {
    // Confirm during the count moves the start back so that exactly 321 ticks seem to have passed.
    // On the next frame even the last row has d below -120 and shows its full value. ready stays
    // false, so this press does not also leave the screen.
    if (buttons.confirm != 0) put(kTallyStart, tick - kTallyTicks);
  } else {
    // The start is moved along with the clock, which holds the elapsed time at 321 however long
    // the player waits, and from here on confirm counts as leaving.
    put(kTallyStart, tick - kTallyTicks);
    ready = buttons.confirm != 0;
  }
  // Confirm is ignored until the frame word has passed 30. A press during that time is not
  // remembered and has to be made again.
  if (global_int(memory, kEndRunFrames) <= static_cast<std::int32_t>(kTallyFrames)) {
    put(kEndRunFrames, word(kEndRunFrames) + 1);
  } else if (ready) {
    sound(kConfirmSound);
    // Just a zero answer moves on to the save question here; with another answer this method
    // leaves the status alone. Yes is preselected in both cases.
    if (shell.check_unlocks(status::kSaveAfterTally) == 0) {
      shell.set_status(0, status::kSaveAfterTally);
      cursors(1);
    }
    shell.find_line(kYesNoMenu, kYes);
  }
  shell.screen.engine(calls::kBannerStyle);
}

void EndRunSteps::save_after_tally() {
  // A quick start never asks about saving and goes straight to the result.
  if (host_options().quick_start) {
    shell.set_status(0, status::kEndRunResult);
    return;
  }
  yes_no_update();
  if (buttons.confirm != 0) {
    sound(kConfirmSound);
    shell.screen.engine(inrun::calls::kFadeStartFlash, {0x20, 1});
    if (shell.menu_choice(kYesNoMenu, kYes)) {
      // The save call is given this question's status and the result's status, and has to be made
      // before the memory card screen takes over.
      shell.screen.engine(inrun::calls::kCareerSaveBuffer, {status::kSaveAfterTally, status::kEndRunResult, 0});
      shell.set_status(0, status::kMemoryCard);
    } else {
      shell.set_status(0, status::kEndRunResult);
    }
  }
  if (buttons.back != 0) {
    sound(kBackSound);
    shell.set_status(0, status::kCareerGoalsTally);
  }
}

void EndRunSteps::result() {
  // Sets the frame word one past the menu delay, so the end-of-run menu does not make the player
  // wait again after this screen.
  put(kEndRunFrames, static_cast<std::uint32_t>(shell.menu_delay() + 1));
  const bool horse = word(shell::kGameMode) == kHorseMode;
  bool taken = buttons.confirm != 0;
  if (horse) {
    put(kRunStarted, 0);
    // The word is lowered on each frame in HORSE and read as signed, so the result also ends by
    // itself at zero or below, without a confirm, unless the stage is 2.
    put(kTurns, word(kTurns) - 1);
    if (word(kHorseStage) != 2) {
      taken = global_int(memory, kTurns) <= 0 || buttons.confirm != 0;
    } else if (word(kHorseOver) != 0 &&
               shell.screen.engine_value(calls::kFallingFinished, {kHorseEffect}) != 0) {
      // Here the delay starts from zero, so the menu shown after the falling effect does wait
      // before it takes input.
      put(kEndRunFrames, 0);
      shell.set_status(0, status::kEndRunMenu);
      cursors(1);
    }
  }
  if (!taken) return;
  put(kCleared, 0);
  sound(kConfirmSound);
  put(kClearedToo, 0);
  set_global_byte(memory, kClearedByte, 0);
  if (horse && word(kHorseStage) == 2) {
    // The final stage takes two steps: confirm sets this word and goes back to the first restart,
    // and the test near the top of this method opens the menu on a later frame, once the effect
    // has finished. The status therefore stays as it is here.
    put(kHorseOver, 1);
    put(kRestartIndex, 0);
    restart_at(kRestartNames);
  } else if (horse) {
    // The next turn's words must be in the run before resume lets it go on.
    for (auto [from, to] : kNextTurn) put(to, word(from));
    restart_at(kRestartNames + 4 * word(kTurnRestart));
    resume = true;
    put(kEndCode, kEndRetry);
  } else if (word(kWaitingEntry) != kNoEntry) {
    // A score waiting for initials comes before both the network exit and the menu;
    // high_score_entry goes on to the menu itself.
    shell.set_status(0, status::kHighScoreEntry);
    shell.reset_score_slide();
  } else if (shell.screen.engine_value(inrun::calls::kModeUsesNet) != 0) {
    resume = true;
    put(kEndCode, kEndToShell);
    shell.restart_comp_frig();
    sound(kConfirmSound);
  } else {
    shell.set_status(0, status::kEndRunMenu);
    cursors(1);
  }
}

// With leave_entry set, a network mode goes straight back to the shell with no question. Otherwise
// the player is asked either to save or to confirm quitting.
void EndRunSteps::leave(bool leave_entry) {
  if (leave_entry && shell.screen.engine_value(inrun::calls::kModeUsesNet) != 0) {
    resume = true;
    put(kEndCode, kEndToShell);
    shell.restart_comp_frig();
    sound(kConfirmSound);
    return;
  }
  const std::uint32_t menu = word(kEndRunMenu);
  const bool competition_level =
      byte_at(memory, shell::kLevelTable + shell::kLevelRecordSize * word(shell::kLevel)) != 0;
  // The save question needs all four: a level whose table byte is zero, an existing menu, its save
  // entry switched on, and no earlier refusal to save. It preselects yes, while the plain quit
  // question preselects no, so a hasty confirm loses nothing.
  if (!competition_level && menu != 0 && shell.cmenu_is_entry_on(menu, shell.str(text::kSave)) &&
      global_byte(memory, kSaveDeclined) == 0) {
    shell.find_line(kYesNoMenu, kYes);
    shell.set_status(0, status::kSaveBeforeShell);
    cursors(1);
  } else {
    shell.find_line(kYesNoMenu, kNo);
    shell.set_status(0, status::kQuitGameConfirm);
  }
}

void EndRunSteps::end_run_menu() {
  // The byte is cleared as it is used, so it forces one exit and does not act again on the next
  // run's menu.
  if (global_byte(memory, kLeaveNow) != 0) {
    set_global_byte(memory, kLeaveNow, 0);
    shell.set_status(0, status::kFadeToShell);
    return;
  }
  // While the delay holds, the menu is not even updated, so presses left from the run cannot move
  // it.
  if (!shell.menu_delay_passed()) {
    put(kEndRunFrames, word(kEndRunFrames) + 1);
    return;
  }
  const std::uint32_t menu = word(kEndRunMenu);
  if (menu != 0) shell.cmenu_update(menu);
  if (buttons.confirm == 0) return;
  sound(kConfirmSound);
  shell.screen.engine(inrun::calls::kFadeStartFlash, {0x10, 1});
  // Entries are recognised by the address of their text word, not by position. The tests form one
  // chain, so a single confirm starts one action.
  if (chosen(text::kLeave)) {
    if (host_options().quick_start) {
      shell.find_line(kYesNoMenu, kNo);
      shell.set_status(0, status::kQuitGameConfirm);
    } else {
      leave(true);
    }
  } else if (chosen(text::kLeaveEditor)) {
    // Both branches write this byte, so a value left from an earlier exit cannot survive. They
    // pass false, which skips the network exit in leave.
    set_global_byte(memory, kLeaveKind, 1);
    leave(false);
  } else if (chosen(text::kLeavePlain)) {
    set_global_byte(memory, kLeaveKind, 0);
    leave(false);
  } else if (chosen(retry_text())) {
    resume = true;
    // The end code says how the run resumes: kEndRetry here, kEndToShell in the network exits. The
    // competition is initialised again before the restart.
    put(kEndCode, kEndRetry);
    shell.screen.engine(inrun::calls::kCompetitionInit, {inrun::calls::kCompetitionObject});
    shell.restart_comp_frig();
  } else if (chosen(text::kReplay)) {
    shell.select_play_replay();
    shell.set_status(0, status::kReplayMenu);
  } else if (chosen(text::kSave) || chosen(text::kSaveFirst)) {
    shell.find_line(kYesNoMenu, kYes);
    shell.set_status(0, status::kSaveBeforeLeaving);
  } else {
    for (auto [entry, screen] : {std::pair{text::kScreen1, 1u}, std::pair{text::kScreen2, 2u}, std::pair{text::kScreen6, 6u}}) {
      if (!chosen(entry)) continue;
      // The screen number is stored before the fade to the shell begins. The values are 1, 2 and
      // 6, so they cannot be taken from the loop's position.
      put(kAfterRunScreen, screen);
      shell.set_status(0, status::kFadeToShell);
      break;
    }
  }
}

// Where a refused quit returns to: the competition menu while the heat byte is 0 to 2 and the
// replay-level flag is on, otherwise the end-of-run menu.
void EndRunSteps::competition_or_end_menu() {
  if (byte_at(memory, kHeatByte) <= 2 && shell.replay_level_flag()) {
    shell.set_status(0, status::kCompetitionMenu);
    shell.find_line(kCompetitionMenu, text::kCompetitionNext);
  } else {
    shell.set_status(0, status::kEndRunMenu);
  }
}

void EndRunSteps::quit_confirm() {
  yes_no_update();
  if (buttons.confirm != 0) {
    if (shell.menu_choice(kYesNoMenu, kYes)) {
      // A quick start has no shell to fade to, so it asks the host to quit instead.
      if (host_options().quick_start) {
        host_options().quit_requested = true;
      } else {
        shell.set_status(0, status::kFadeToShell);
      }
      sound(kConfirmSound);
    } else {
      sound(kBackSound);
      competition_or_end_menu();
    }
  }
  if (buttons.back != 0) {
    competition_or_end_menu();
    sound(kBackSound);
  }
}

void EndRunSteps::end_level_pause() {
  put(kRunStarted, 1);
  const std::uint32_t first = word(kFirstSkater);
  // The hold reaches one frame ahead and is renewed on every frame spent here, so it runs out by
  // itself soon after the run resumes. Without a first skater the write would land near guest
  // address 0.
  if (first != 0) put(first + kInputHoldA, word(kGameFrame) + 1);
  if (buttons.confirm != 0) resume = true;
}

void EndRunSteps::horse_name_entry() {
  put(kRunStarted, 0);
  // A repeated direction is turned into the entry object's codes, 1 into 3 and -1 into 2, and the
  // pad is polled for another button just when there is none.
  const auto direction = static_cast<std::int32_t>(shell.screen.engine_value(calls::kRepeatDirection));
  std::uint32_t code = 0;
  if (direction == 1) {
    code = 3;
  } else if (direction == -1) {
    code = 2;
  } else {
    code = shell.screen.engine_value(calls::kPadPollAny);
  }
  // Confirm is written back as a Cross trigger before the entry object handles its input.
  if (buttons.confirm != 0) set_global_byte(memory, kCrossTrigger, 1);
  const std::uint32_t entry = word(kHorseEntry);
  if (entry == 0) return;  // no entry object to steer: its fields would be read at guest 0
  // An answer other than 1 means the entry goes on, so the name words below are written once, at
  // the end.
  if (shell.screen.menus->name_entry_handle_input(entry, code) != 1) return;
  cursors(0);
  // At most 63 characters are read, which leaves room for the terminator in the 64-byte name.
  const std::string name = memory.cstring(shell.screen.menus->name_entry_name(entry), kNameSize - 1);
  shell.write_fitted(kHorseName, name, kNameSize);
  put(kHorseNameLength, static_cast<std::uint32_t>(name.size()));
  put(kHorseNameLengthCopy, static_cast<std::uint32_t>(name.size()));
  put(kHorseNamed, 1);
  put(kHorseCleared, 0);
  shell.write_fitted(kHorseNameCopy, name, kNameSize);
}

// The initial after `letter`, one way round space, 'A'..'Z', space.
std::uint8_t step_initial(std::uint8_t letter, bool forward) {
  // A zero byte counts as a space, so an initial never set before starts at 'A' going forward or
  // 'Z' going back.
  if (forward) {
    if (letter == ' ' || letter == 0) return 'A';
    if (letter == 'Z') return ' ';
    return static_cast<std::uint8_t>(letter + 1);
  }
  if (letter == ' ' || letter == 0) return 'Z';
  if (letter == 'A') return ' ';
  return static_cast<std::uint8_t>(letter - 1);
}

void EndRunSteps::high_score_entry() {
  put(kEndRunFrames, static_cast<std::uint32_t>(shell.menu_delay() + 1));
  const std::uint32_t table = global_byte(memory, shell::kCustomPark) != 0 ? kParkTable : word(shell::kLevel);
  const std::uint32_t entry = word(kWaitingEntry);
  // For the custom park and entry 2 this is 0x569EBC + 13 x 64 + 2 x 8. The cursor, 0 to 2, then
  // picks one of the three letters at the start of the entry.
  const std::uint32_t initials = kTables + kTableSize * table + kEntrySize * entry;
  const std::uint32_t letter = initials + word(kCursor);
  const auto direction = static_cast<std::int32_t>(shell.screen.engine_value(calls::kRepeatDirection));
  if (direction == 1 || direction == -1) {
    put(kRepeatDelay, kRepeatTicks);
    shell.play(kTickSound, kLoudLevel);
    // The letters are changed directly in the score table, so there is no separate copy to store
    // on confirm. Direction -1 goes forward through the alphabet and 1 goes back.
    set_global_byte(memory, letter, step_initial(byte_at(memory, letter), direction == -1));
  }
  using shell::button::kLeft;
  using shell::button::kRight;
  for (auto [button, step] : {std::pair{kLeft, -1}, std::pair{kRight, 1}}) {
    const std::uint32_t first = shell::trigger(shell::kPad1, button), second = shell::trigger(shell::kPad2, button);
    if (global_byte(memory, first) == 0 && global_byte(memory, second) == 0) continue;
    // Adding 3 keeps the sum from going negative: from 0 a step left gives 2, and from 2 a step
    // right gives 0.
    const std::int32_t cursor = (global_int(memory, kCursor) + step + 3) % 3;
    put(kCursor, static_cast<std::uint32_t>(cursor));
    put(kRepeatDelay, kRepeatTicks);
    sound(kConfirmSound);
    // Either pad can move the cursor, and both triggers are cleared, so the same button on both
    // pads still moves it by one.
    set_global_byte(memory, first, 0);
    set_global_byte(memory, second, 0);
  }
  if (buttons.confirm == 0) return;
  sound(kDoneSound);
  for (std::uint32_t i = 0; i < 3; ++i) {
    // The initials are also kept in two places outside the table.
    set_global_byte(memory, kLastInitials + i, byte_at(memory, initials + i));
    set_global_byte(memory, kLastInitialsCopy + i, byte_at(memory, initials + i));
  }
  // The hook is optional. It gets the table and entry numbers while the waiting word still names
  // this entry, after the letters are final.
  if (auto* accepted = scorehooks::hooks().entry_accepted) accepted(table, static_cast<std::int32_t>(entry));
  // Marks that no score is waiting; left set, result would open this screen again.
  put(kWaitingEntry, kNoEntry);
  shell.set_status(0, status::kEndRunMenu);
  cursors(1);
}

}  // namespace

// Returns true when the status belongs to this group and one step has run, and false so that the
// caller can try elsewhere. The status is passed by value, so one set by a step takes effect on a
// later call and not in this one.
bool FrontScreens::update_end_run(std::uint32_t status, const Buttons& buttons, bool& resume,
                                  std::uint32_t& /*sound*/) {
  EndRunSteps steps(*this, buttons, resume);
  switch (status) {
    case status::kCareerGoalsTally: steps.goals_tally(); return true;
    case status::kSaveAfterTally: steps.save_after_tally(); return true;
    case status::kEndRunResult: steps.result(); return true;
    case status::kEndRunMenu: steps.end_run_menu(); return true;
    case status::kQuitGameConfirm: steps.quit_confirm(); return true;
    case status::kEndLevelPause: steps.end_level_pause(); return true;
    case status::kHorseNameEntry: steps.horse_name_entry(); return true;
    case status::kHighScoreEntry: steps.high_score_entry(); return true;
    default: return false;
  }
}

}  // namespace plankrun::runtime::frontend
