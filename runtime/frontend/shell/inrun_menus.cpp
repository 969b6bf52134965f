// The in-run shell's menus after a replay, the in-game memory-card screen,
// the competition heats (marquee, judges' scores, end-of-game and win/lose
// logic, heat menus) and the in-run music menu.
#include <cstdint>
#include <utility>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_screens.h"
#include "runtime/frontend/shell/inrun_words.h"
#include "runtime/frontend/shell/shell_menu_layout.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using namespace inrun;

namespace calls {
constexpr std::uint32_t kPrepareHighlights = 0x4CB6E0;  // Replay_PrepareHighlights
constexpr std::uint32_t kClearPlayback = 0x4CBC90;      // Replay_ClearPlaybackState
constexpr std::uint32_t kReplaySaveBuffers = 0x47A220;  // Mmu_SetupReplaySaveBuffers
constexpr std::uint32_t kReplaySaveCards = 0x47B1A0;    // Replay_SaveCardBuffers
constexpr std::uint32_t kMmuUpdate = 0x47AC60;          // Mmu_UpdateScreen
constexpr std::uint32_t kMmuDraw = 0x47ACE0;            // Mmu_DrawScreen
constexpr std::uint32_t kMmuFinalize = 0x47AE10;        // Mmu_FinalizeIngameScreen
constexpr std::uint32_t kResetMarquee = 0x41B540;       // Competition_ResetMarquee
constexpr std::uint32_t kAiScore = 0x419CC0;            // Competition_AiScore
constexpr std::uint32_t kNextHuman = 0x419FB0;          // Competition_NextHuman
constexpr std::uint32_t kEndGameLogic = 0x41A610;       // Competition_EndGameLogic
constexpr std::uint32_t kWinLoseLogic = 0x41A040;       // Competition_WinLoseLogic
constexpr std::uint32_t kResetSkaterInput = 0x4CBF30;   // Replay_ResetSkaterInput
constexpr std::uint32_t kRedbookStop = 0x4ABC80;        // Redbook_Stop
constexpr std::uint32_t kAfterJudging = 0x4AD9E0;       // the judging's sound step
constexpr std::uint32_t kUpdateVolume = 0x4AB9E0;       // Redbook_UpdateVolume
constexpr std::uint32_t kSetPaused = 0x4ABE20;          // Redbook_SetPaused
constexpr std::uint32_t kNextTrack = 0x4ABCB0;          // Redbook_Next
constexpr std::uint32_t kRestorePosition = 0x4ABF80;    // Redbook_RestorePosition
}  // namespace calls

constexpr std::uint32_t kReplayStart = 0x56E774;
constexpr std::uint32_t kMainMenuDemo = 0x561990;  // byte
constexpr std::uint32_t kReplaySaveName = 0x52C910;
constexpr std::uint64_t kReplaySaveNameLimit = 32;
constexpr std::uint32_t kParkSaveWord = 0x561BEC;
constexpr std::uint32_t kAssertNoParkBuffer = 0x52C980;

// The competition record and its words.
constexpr std::uint32_t kCompetition = 0x55FE28;
// Writing 1000 into a frame counter is how a confirm skips ahead in the marquee or the judging.
constexpr std::uint32_t kMarqueeFrames = 0x55FED0, kJudgingFrames = 0x55FED4, kSkipFrames = 1000;
constexpr std::uint32_t kScoresComputed = 0x55FEDD, kMarqueeDone = 0x55FEDE, kJudgingDone = 0x55FEDF;
constexpr std::uint32_t kHeatWord = 0x55FED8, kHeatFlag = 0x55FEDC;
constexpr std::uint32_t kHeatByte = 0x55FF1C;
constexpr std::uint32_t kCompetitionEnd = 0x561B74;
constexpr std::uint32_t kJudges = 8;
constexpr std::uint32_t kSkipSound = 52;
constexpr std::uint32_t kSkaterList = 0x56A960;

// The music menu's lines and levels.
constexpr std::uint32_t kSoundLevel = 0x5618C4, kMusicLevel = 0x561994;
constexpr std::uint32_t kSoundScaled = 0x55FB3C, kMusicScaled = 0x55FB40;
constexpr std::uint32_t kEffectsVolume = 0x52BE44, kMusicVolume = 0x52BE48;
constexpr std::uint32_t kSoundOption = 0x56A2E8, kMusicOption = 0x56A2EC;
constexpr std::uint32_t kMusicPosition = 0x5616F0;
constexpr std::uint32_t kSoundLine = 0, kMusicLine = 1, kTrackLine = 2;
constexpr std::int32_t kTopLevel = 10;
// Factors for the scaled levels, which run from 0 to 12: the top gives 16380 for the effects and
// 252 for the music.
constexpr std::uint32_t kEffectsStep = 1365, kMusicStep = 21;

namespace text {
constexpr std::uint32_t kPlayAgain = 0x52E534, kPlayFromStart = 0x52E538, kDone = 0x52E548, kSaveReplay = 0x52E53C,
                        kSaveToCard = 0x52E540, kHeatNext = 0x52E5F0, kCompetitionNext = 0x52E5A8,
                        kQuit = 0x52E970, kEndCompetition = 0x52E5AC, kReplay = 0x52E564,
                        kCompetitionReplayDone = 0x52E5B0, kMusicDone = 0x52E5D8;
}  // namespace text

// One object serves one update: it holds references to the shell, the buttons and the caller's
// resume flag, and keeps its progress in guest words. A step changes screen through set_status,
// and returns to play by setting resume along with the end code.
class MenuSteps {
 public:
  MenuSteps(FrontScreens& shell, const FrontScreens::Buttons& buttons, bool& resume)
      : shell(shell), memory(shell.screen.memory), buttons(buttons), resume(resume) {}

  void replay_menu(std::uint32_t status, std::uint32_t menu_word);
  void memory_card();
  void competition_start();
  void marquee();
  void scores();
  void competition_logic(std::uint32_t routine);
  void competition_menu(std::uint32_t menu_word, std::uint32_t first_entry);
  void competition_replay_menu();
  void music_menu();

 private:
  std::uint32_t word(std::uint32_t address) const { return global_word(memory, address); }
  void put(std::uint32_t address, std::uint32_t value) { set_global_word(memory, address, value); }
  void sound(std::uint32_t id) { shell.play(id, kLoudLevel); }
  void flash() { shell.screen.engine(inrun::calls::kFadeStartFlash, {0x20, 1}); }
  // Before the menu delay only the counter moves; then the menu is updated.
  bool menu_ready(std::uint32_t menu_word) {
    if (!shell.menu_delay_passed()) {
      put(kEndRunFrames, word(kEndRunFrames) + 1);
      return false;
    }
    const std::uint32_t menu = word(menu_word);
    // A missing menu is not updated but still counts as ready, so the buttons are handled all the
    // same.
    if (menu != 0) shell.cmenu_update(menu);
    return true;
  }
  bool replay_again(std::uint32_t menu_word);
  bool save_replay(std::uint32_t menu_word, std::uint32_t asking, std::uint32_t after);
  void release_wait();
  void competition_menu_next() {
    shell.set_status(0, status::kCompetitionMenu);
    shell.find_line(kCompetitionMenu, text::kCompetitionNext);
  }
  // A step that would leave the range 0 to 10 is dropped, so pressing right at 10 keeps 10.
  void step_level(std::uint32_t level_word, std::int32_t step) {
    const std::int32_t level = global_int(memory, level_word) + step;
    if (level >= 0 && level <= kTopLevel) put(level_word, static_cast<std::uint32_t>(level));
  }

  FrontScreens& shell;
  flat_memory::RetailMemory& memory;
  const FrontScreens::Buttons& buttons;
  bool& resume;
};

// Handles the two entries that play the replay again. They differ only in the start word, all ones
// or 1; both then set the retry code and resume. With another entry chosen it returns false and
// changes nothing, so the caller can try its next entries.
bool MenuSteps::replay_again(std::uint32_t menu_word) {
  if (shell.menu_choice(menu_word, text::kPlayAgain)) {
    put(kReplayStart, 0xFFFFFFFF);
  } else if (shell.menu_choice(menu_word, text::kPlayFromStart)) {
    put(kReplayStart, 1);
  } else {
    return false;
  }
  put(kEndCode, kEndRetry);
  resume = true;
  shell.screen.engine(calls::kPrepareHighlights);
  return true;
}

// The save entries of a replay menu; false when neither was chosen.
bool MenuSteps::save_replay(std::uint32_t menu_word, std::uint32_t asking, std::uint32_t after) {
  if (shell.menu_choice(menu_word, text::kSaveReplay)) {
    // The two statuses are handed to the save setup together with the number of players, and
    // memory_card then runs the screen on the following updates.
    shell.screen.engine(calls::kReplaySaveBuffers, {asking, after, word(shell::kPlayers), 0});
    shell.set_status(0, status::kMemoryCard);
  } else if (shell.menu_choice(menu_word, text::kSaveToCard)) {
    shell.screen.engine(calls::kReplaySaveCards, {kReplaySaveName},
                        memory.cstring(kReplaySaveName, kReplaySaveNameLimit));
    shell.set_status(0, status::kFadeToShell);
  } else {
    return false;
  }
  return true;
}

// Blocks until cross and start are up on both pads, running whole frames meanwhile. The loop reads
// held bytes that this code never writes, so the action states have to be refreshed on each turn
// or a release would go unseen.
void MenuSteps::release_wait() {
  using namespace shell;
  constexpr std::uint32_t kHeld[] = {held(kPad1, button::kCross), held(kPad2, button::kCross),
                                     held(kPad1, button::kStart), held(kPad2, button::kStart)};
  auto any_held = [&] {
    for (std::uint32_t at : kHeld) {
      if (global_byte(memory, at) != 0) return true;
    }
    return false;
  };
  while (any_held()) {
    shell.screen.game_frame_tick();
    shell.input_update_action_states();
  }
}

// Serves both replay menus. The one from the shell leads back to the shell and has no save
// entries; the one after a run leads to the end-of-run menu.
void MenuSteps::replay_menu(std::uint32_t status, std::uint32_t menu_word) {
  const bool from_shell = status == status::kReplayMenuShell;
  const std::uint32_t leave = from_shell ? status::kFadeToShell : status::kEndRunMenu;
  if (from_shell && global_byte(memory, kMainMenuDemo) != 0) {
    shell.screen.engine(calls::kClearPlayback);
    shell.set_status(0, status::kFadeToShell);
  }
  if (!menu_ready(menu_word)) return;
  if (buttons.confirm != 0) {
    // Cleared before the choice is looked at, because replay_again puts its own start value in
    // afterwards.
    put(kReplayStart, 0);
    sound(kConfirmSound);
    flash();
    if (shell.menu_choice(menu_word, text::kDone)) {
      shell.screen.engine(calls::kClearPlayback);
      shell.set_status(0, leave);
    } else if (!replay_again(menu_word) && !from_shell) {
      save_replay(menu_word, status::kReplayMenu, status::kEndRunMenu);
    }
    // Waits out the press that confirmed, so it is over before another screen looks at the
    // buttons.
    release_wait();
  }
  if (buttons.back != 0) {
    sound(kBackSound);
    // Backing out after a run keeps the playback state, while the Done entry clears it from either
    // menu.
    if (from_shell) shell.screen.engine(calls::kClearPlayback);
    shell.set_status(0, leave);
  }
}

// An answer of zero means the card screen is still busy, so it is only drawn. Another answer goes
// to the finalizing routine, which returns the status to go to next.
void MenuSteps::memory_card() {
  const std::uint32_t answer = shell.screen.engine_value(calls::kMmuUpdate);
  if (answer == 0) {
    shell.screen.engine(calls::kMmuDraw);
    return;
  }
  const std::uint32_t next = shell.screen.engine_value(calls::kMmuFinalize, {answer});
  // For a custom park the save buffer must exist here. Its word is zeroed once the delete has been
  // passed on, so no address of the deleted block stays behind.
  if (global_byte(memory, shell::kCustomPark) != 0) {
    if (word(kParkSaveWord) == 0) shell.screen.services.assert_failed(kAssertNoParkBuffer);
    shell.screen.services.note("mem_delete", {word(kParkSaveWord)}, {});
    put(kParkSaveWord, 0);
  }
  if (next == status::kEndRunResult) shell.screen.engine(inrun::calls::kEnableCursors, {0});
  shell.set_status(0, next);
}

// Lasts a single update: it passes straight on to the marquee and counts one frame towards the
// delay there.
void MenuSteps::competition_start() {
  shell.set_status(0, status::kCompetitionMarquee);
  put(kEndRunFrames, word(kEndRunFrames) + 1);
}

// It takes two confirms when the marquee is still running: the first jumps its frame counter to
// the end, the second, once the done byte is set, moves on to the scores and starts the replay.
// The buttons are ignored until the menu delay has passed.
void MenuSteps::marquee() {
  shell.screen.engine(calls::kResetMarquee, {kCompetition});
  if (!shell.menu_delay_passed()) {
    put(kEndRunFrames, word(kEndRunFrames) + 1);
    return;
  }
  if (buttons.confirm == 0) return;
  if (global_byte(memory, kMarqueeDone) == 0) {
    put(kMarqueeFrames, kSkipFrames);
    sound(kSkipSound);
    return;
  }
  sound(kConfirmSound);
  shell.set_status(0, status::kCompetitionScores);
  // The same four steps as the first entry of replay_again, but after the status has been moved to
  // the scores, so play comes back there.
  put(kReplayStart, 0xFFFFFFFF);
  put(kEndCode, kEndRetry);
  resume = true;
  shell.screen.engine(calls::kPrepareHighlights);
}

// Shows the judging of a run and then decides where the competition goes: to the heat menu, to the
// menu before the next heat, or to the end of the game.
void MenuSteps::scores() {
  // The judges' scores are made only while the counter is zero. It is raised right below, so this
  // runs once until the end of the heat resets the counter.
  if (word(kJudgingFrames) == 0) {
    set_global_byte(memory, kJudgingDone, 0);
    for (std::uint32_t k = 0; k < kJudges; ++k) shell.screen.engine(calls::kAiScore, {k});  // the native runs on the one competition object
    set_global_byte(memory, kScoresComputed, 0);
  }
  put(kJudgingFrames, word(kJudgingFrames) + 1);
  if (buttons.confirm == 0) return;
  if (global_byte(memory, kJudgingDone) == 0) {
    // The skip value is not zero, so jumping ahead does not have the scores made again.
    put(kJudgingFrames, kSkipFrames);
    sound(kSkipSound);
    return;
  }
  shell.screen.engine(calls::kResetSkaterInput, {word(kSkaterList)});
  put(kGamePaused, 1);
  shell.screen.engine(calls::kRedbookStop);
  shell.screen.engine(calls::kAfterJudging);
  // A nonzero answer opens the heat menu and leaves the heat's counters and flags as they are; the
  // resets below belong to the end of a heat.
  if (shell.screen.engine_value(calls::kNextHuman, {kCompetition}) != 0) {
    shell.set_status(0, status::kCompetitionHeatMenu);
    shell.find_line(kCompetitionHeatMenu, text::kHeatNext);
    return;
  }
  put(kHeatWord, 0);
  // The byte counts finished heats. Going from 1 to 2 leads to the menu for the next heat, from 2
  // to 3 to the end of the game.
  set_global_byte(memory, kHeatByte, byte_at(memory, kHeatByte) + 1);
  // Counters and done flags go back to zero so that the next heat's marquee and judging start from
  // the beginning.
  put(kJudgingFrames, 0);
  put(kMarqueeFrames, 0);
  for (std::uint32_t at : {kHeatFlag, kMarqueeDone, kJudgingDone}) set_global_byte(memory, at, 0);
  if (byte_at(memory, kHeatByte) <= 2) {
    // The menu line is placed before the unlocks are checked, so it is right even when
    // check_unlocks answers nonzero and the status is not set here.
    shell.find_line(kCompetitionMenu, text::kCompetitionNext);
    if (shell.check_unlocks(status::kCompetitionMenu) == 0) shell.set_status(0, status::kCompetitionMenu);
  } else {
    put(kCompetitionEnd, 0);
    if (shell.check_unlocks(status::kCompetitionEndGame) == 0) shell.set_status(0, status::kCompetitionEndGame);
  }
}

// Leaves the decision to the engine routine. It gets the address of the status word, not its
// value, so it can change the screen itself, and it reads the confirm button through an address as
// well.
void MenuSteps::competition_logic(std::uint32_t routine) {
  const std::uint32_t line = shell.screen.scratch_line({});
  // The scratch line serves as a plain word here, so it must have room for four bytes.
  put(line, buttons.confirm);
  shell.screen.engine(routine, {kCompetition, shell::kStatus, line});
}

// Shared by the heat menu and the competition menu, which differ in the menu word and in the entry
// that goes on with play. With the menu not ready or no confirm, nothing happens; the back button
// has no part in it.
void MenuSteps::competition_menu(std::uint32_t menu_word, std::uint32_t first_entry) {
  if (!menu_ready(menu_word) || buttons.confirm == 0) return;
  sound(kConfirmSound);
  flash();
  if (shell.menu_choice(menu_word, text::kQuit)) {
    // The question opens on No, so a second press by habit does not quit.
    shell.find_line(kYesNoMenu, kNo);
    shell.set_status(0, status::kQuitGameConfirm);
  } else if (shell.menu_choice(menu_word, first_entry)) {
    resume = true;
    // The retry code together with resume is what sends the player back into play, as in
    // replay_again.
    put(kEndCode, kEndRetry);
  } else if (shell.menu_choice(menu_word, text::kEndCompetition)) {
    put(kCompetitionEnd, 0);
    shell.set_status(0, status::kCompetitionEndGame);
  } else if (shell.menu_choice(menu_word, text::kReplay)) {
    shell.select_play_replay();
    shell.set_status(0, status::kCompetitionReplayMenu);
  }
}

// Works like replay_menu, with the competition menu as the place to return to for both Done and
// the back button. It does not wait for the buttons to be released.
void MenuSteps::competition_replay_menu() {
  if (!menu_ready(kCompetitionReplayMenu)) return;
  if (buttons.confirm != 0) {
    put(kReplayStart, 0);
    sound(kConfirmSound);
    flash();
    if (shell.menu_choice(kCompetitionReplayMenu, text::kCompetitionReplayDone)) {
      shell.screen.engine(calls::kClearPlayback);
      competition_menu_next();
    } else if (!replay_again(kCompetitionReplayMenu)) {
      // This menu is given both as the screen that asks and as the one to follow.
      save_replay(kCompetitionReplayMenu, status::kCompetitionReplayMenu, status::kCompetitionReplayMenu);
    }
  }
  if (buttons.back != 0) {
    sound(kBackSound);
    competition_menu_next();
  }
}

// The order matters throughout: the volume is set from the line under the cursor, then the levels
// may change, then playback is paused or resumed to suit, and last comes leaving the menu, which
// overrides both volume and pause.
void MenuSteps::music_menu() {
  const std::uint32_t menu = word(kMusicMenu);
  if (menu == 0) return;  // no music menu to steer: its lines would be read at guest 0
  shell.cmenu_update(menu);
  const std::uint32_t line = byte_at(memory, menu + cmenu::kLine);
  const bool music_lines = line == kMusicLine || line == kTrackLine;
  // Music is heard only on the music and track lines, since the volume drops to zero on the
  // others. The word is written before the update call so that the call works with the new value.
  put(kMusicVolume, music_lines ? kMusicStep * word(kMusicScaled) : 0);
  shell.screen.engine(calls::kUpdateVolume);
  using shell::button::kLeft;
  using shell::button::kRight;
  for (auto [button, step] : {std::pair{kLeft, -1}, std::pair{kRight, 1}}) {
    const std::uint32_t first = shell::trigger(shell::kPad1, button), second = shell::trigger(shell::kPad2, button);
    if (global_byte(memory, first) == 0 && global_byte(memory, second) == 0) continue;
    // Both pads' trigger bytes are used up at once, so one press moves the level one step and two
    // players pressing together still move it by one.
    set_global_byte(memory, first, 0);
    set_global_byte(memory, second, 0);
    if (line == kSoundLine) {
      step_level(kSoundLevel, step);
      // Multiplied before the integer division, which loses less: level 7 gives 42 / 5 = 8, and
      // level 10 gives 12.
      put(kSoundScaled, word(kSoundLevel) * 6 / 5);
      put(kEffectsVolume, word(kSoundScaled) * kEffectsStep);
      put(kSoundOption, word(kSoundScaled));
      sound(kConfirmSound);
    } else if (line == kMusicLine) {
      // The volume word was set earlier in this call, so a new music level reaches it on the next
      // one.
      step_level(kMusicLevel, step);
      put(kMusicScaled, word(kMusicLevel) * 6 / 5);
      put(kMusicOption, word(kMusicScaled));
    }
  }
  // Pausing follows the volume as well as the line, so a music level of zero stops playback even
  // on the music lines.
  const bool paused = !music_lines || word(kMusicVolume) == 0;
  shell.screen.engine(calls::kSetPaused, {paused ? 1u : 0u});
  if (buttons.confirm != 0 && line == kTrackLine) shell.screen.engine(calls::kNextTrack, {1});
  if (buttons.back != 0 || (buttons.confirm != 0 && shell.menu_choice(kMusicMenu, text::kMusicDone))) {
    sound(kBackSound);
    shell.set_status(0, status::kPaused);
    shell.screen.engine(calls::kSetPaused, {1});
    // The volume may be zero from the line the cursor stood on, so it is taken again from the
    // stored option. Playback is paused first, and restoring the position comes last.
    put(kMusicVolume, kMusicStep * word(kMusicOption));
    shell.screen.engine(calls::kUpdateVolume);
    shell.screen.engine(calls::kRestorePosition, {kMusicPosition});
  }
}

constexpr std::uint32_t kEndGameLogic = calls::kEndGameLogic, kWinLoseLogic = calls::kWinLoseLogic;

}  // namespace

// Returns whether the status belongs to one of these menus, not whether something happened: a menu
// still in its delay also gives true. On false neither resume nor the guest state has been
// touched.
bool FrontScreens::update_menus(std::uint32_t status, const Buttons& buttons, bool& resume,
                                std::uint32_t& /*sound*/) {
  MenuSteps steps(*this, buttons, resume);
  switch (status) {
    case status::kReplayMenu: steps.replay_menu(status, kReplayMenu); return true;
    case status::kReplayMenuShell: steps.replay_menu(status, kReplayMenuShell); return true;
    case status::kMemoryCard: steps.memory_card(); return true;
    case status::kCompetitionStart: steps.competition_start(); return true;
    case status::kCompetitionMarquee: steps.marquee(); return true;
    case status::kCompetitionScores: steps.scores(); return true;
    case status::kCompetitionEndGame: steps.competition_logic(kEndGameLogic); return true;
    case status::kCompetitionWinLose: steps.competition_logic(kWinLoseLogic); return true;
    case status::kCompetitionHeatMenu: steps.competition_menu(kCompetitionHeatMenu, text::kHeatNext); return true;
    case status::kCompetitionMenu: steps.competition_menu(kCompetitionMenu, text::kCompetitionNext); return true;
    case status::kCompetitionReplayMenu: steps.competition_replay_menu(); return true;
    case status::kMusicMenu: steps.music_menu(); return true;
    default: return false;
  }
}

}  // namespace plankrun::runtime::frontend
