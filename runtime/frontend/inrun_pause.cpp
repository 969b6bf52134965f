// The in-run shell's first statuses: noticing that the run must pause (Start,
// the host's pause or retry request, the network, a pad that has gone), the
// pause menu with its wobble and cheat entry, the restart-point menu, the
// leave-the-run question, the save questions before leaving, and the fades
// that end the level loop.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/front_screens.h"
#include "runtime/frontend/inrun_words.h"
#include "runtime/frontend/shell_menu_layout.h"
#include "runtime/frontend/shell_words.h"
#include "runtime/options/host_options.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_int;
using core::views::global_word;
using core::views::int_at;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace inrun;

namespace calls {
// Runs the pause-related statuses of the in-run shell against the game's own memory, one step per
// update. update_pause wraps the caller's buttons, resume flag and sound in a PauseSteps and picks
// the step from the status number. A step reads and writes guest words, calls engine routines by
// address, and moves on either by setting another status or by raising the resume flag, with an
// end code stored when the level loop must do more than carry on. Whatever has to outlast one
// update, such as the menus, the wobble and the pauser flags, sits in guest memory or in the host
// options. in_run opens the pause and builds the menu that paused then expects to find.
constexpr std::uint32_t kResetSkaterInput = 0x4CBF30;   // Replay_ResetSkaterInput
constexpr std::uint32_t kCos = 0x4F3980;                // Math_CosQ12
constexpr std::uint32_t kNetSendState = 0x4DF6D0;       // NetGame_SendState
constexpr std::uint32_t kCheatCode = 0x4AF6B0;          // Cheat_Code
constexpr std::uint32_t kNetEndRun = 0x4DEFC0;          // NetGame_EndRun
constexpr std::uint32_t kLevelEvent = 0x466C10;         // LevelEvent_InitializeAndDispatch
constexpr std::uint32_t kSavePosition = 0x4ABF10;       // Redbook_SavePosition
constexpr std::uint32_t kFindRestartByName = 0x4C4C50;  // Trig_FindRestartByName
constexpr std::uint32_t kLoadHed = 0x448C60;            // FileIO_LoadHed
constexpr std::uint32_t kEditorNothingA = 0x432840;     // EditorGlobal_NothingA
constexpr std::uint32_t kEditorCommand = 0x432860;      // EditorGlobal_Command
constexpr std::uint32_t kEditorNothingB = 0x432850;     // EditorGlobal_NothingB
constexpr std::uint32_t kUnloadHed = 0x448C90;          // FileIO_UnloadHed
constexpr std::uint32_t kParkSaveBuffer = 0x47A480;     // Mmu_SetupParkSaveBuffer
}  // namespace calls

// The replayed run's words.
constexpr std::uint32_t kSkaterList = 0x56A960;  // the next skater at +32
constexpr std::uint32_t kReplayState = 0x56E5D8, kReplayPlaying = 2;
constexpr std::uint32_t kReplayCleared[] = {0x56E698, 0x56A8E0};

// A guest word that must be nonzero for restart points to be offered. text::kRestartPoints is a
// different thing, the menu entry's text word, so the qualifier matters wherever both are used.
constexpr std::uint32_t kRestartPoints = 0x56A8EC;
constexpr std::uint32_t kMainMenuDemo = 0x561990;  // byte
constexpr std::uint32_t kRunEnded = 0x568658, kRunEndedToo = 0x568818, kRunStarted = 0x568814;
// Zeroed on each paused update that finds L1 up, so what they hold lasts only through one unbroken
// hold of L1.
constexpr std::uint32_t kCheatHashes[] = {0x56C574, 0x56C578};
constexpr std::uint32_t kMusicPosition = 0x5616F0;
constexpr std::uint32_t kParkSaveWord = 0x561BEC;

// The pause menu's wobble and layout.
constexpr std::uint32_t kWobbleAmplitude = 0x561C08, kWobblePhase = 0x561C0C;
// The wobble starts at 32 and loses 2 per update before it is used, so the menu swings by at most
// 30, then 28, and is still again on the sixteenth update.
constexpr std::int32_t kWobbleStep = 690, kWobbleDecay = 2, kWobbleStart = 32;
constexpr std::int32_t kMenuCentreX = 256, kMenuDrop = 13;
constexpr std::uint32_t kMenuSize = 335;
constexpr std::int32_t kRestartMenuSpacing = 18;

// The level's restart names and the prefix that keeps a restart off the menu.
constexpr std::uint32_t kRestartNames = 0x56E164, kRestartCount = 0x56E1B4;
constexpr std::uint32_t kHiddenPrefix = 0x52C91C;
// The scratch copy of a name's first characters goes here, because the engine-side comparison
// needs a guest address and not a host string.
constexpr std::uint32_t kPrefixScratch = 0x40;  // offset into the scratch line
constexpr std::uint64_t kRestartNameLimit = 64;

// The pause menu's entries, by text word.
namespace text {
constexpr std::uint32_t kContinue = 0x52E968, kRetry = 0x52E550, kRestartPoints = 0x52E98C, kMusic = 0x52E5C8,
                        kEndHorse = 0x52E514, kEndRun = 0x52E518, kLeave = 0x52E970;
}  // namespace text

constexpr std::uint32_t kAssertMenuExists = 0x52C964, kAssertNoPauser = 0x52C944, kAssertNoPauseMenu = 0x52C934,
                        kAssertNoRestarts = 0x52C920;

constexpr std::uint32_t kHorseMode = 7;
constexpr std::uint32_t kCareerMode = 1;

// Skater record words.
constexpr std::uint32_t kCommittedScore = 0x16C, kLandedScore = 0x2A8, kPhysicsState = 0x30B8, kSkaterWord = 0x2DD4;

// One update's worth of work for the pause statuses. It holds only references, to the shell, its
// memory and the caller's variables, so it must not outlive the update_pause call that made it.
class PauseSteps {
 public:
  PauseSteps(FrontScreens& shell, const FrontScreens::Buttons& buttons, bool& resume, std::uint32_t& sound)
      : shell(shell), memory(shell.screen.memory), buttons(buttons), resume(resume), sound(sound) {}

  void in_run();
  void paused();
  void restart_point_menu();
  void leave_run_confirm();
  void pad_missing();
  void save_before_leaving();
  void save_before_shell();
  void save_after_run();
  void fade(std::uint32_t end_code, bool restart);

 private:
  std::uint32_t word(std::uint32_t address) const { return global_word(memory, address); }
  void put(std::uint32_t address, std::uint32_t value) { set_global_word(memory, address, value); }
  bool first_pad() const { return word(kPadPresent1) != 0; }
  // With one player the second pad is not looked at, so its absence can't hold up a single-player
  // run.
  bool second_pad_needed_missing() const { return word(shell::kPlayers) == 2 && word(kPadPresent2) == 0; }
  bool network() const { return global_byte(memory, shell::kNetworkGame) != 0; }
  // Levels up to 9 and level 13 can offer restart points, while 10, 11, 12 and 14 upwards can't.
  // The word must also be set, with one player and no network game. paused asks this again on
  // every update and switches the entry to match.
  bool restart_points_shown() const {
    const std::int32_t level = global_int(memory, shell::kLevel);
    return word(kRestartPoints) != 0 && word(shell::kPlayers) == 1 && !(level >= 10 && level != 13) && !network();
  }
  // The two retry texts are neighbouring text words: 0x52E550 normally, 0x52E554 on a replay
  // level. The menu is searched by text, so adding, switching off and choosing the entry must all
  // go through here to agree.
  std::uint32_t retry_text() const { return text::kRetry + 4 * (shell.replay_level_flag() ? 1u : 0u); }
  // Shared by the menu entry and the host's retry request. The resume flag ends the pause, and the
  // end code tells the level loop to retry instead of carrying on.
  void retry() {
    shell.restart_comp_frig();
    resume = true;
    put(kEndCode, kEndRetry);
    shell.screen.engine(inrun::calls::kCompetitionInit, {inrun::calls::kCompetitionObject});
  }
  void hold_inputs(bool both_words);
  void open_pause();
  void build_pause_menu();
  void place_pause_menu();
  void bank_scores();
  void end_run();
  void yes_no_update() {
    const std::uint32_t menu = word(kYesNoMenu);
    if (menu != 0) shell.cmenu_update(menu);
  }
  bool yes() { return shell.menu_choice(kYesNoMenu, kYes); }
  void save_park();

  FrontScreens& shell;
  flat_memory::RetailMemory& memory;
  const FrontScreens::Buttons& buttons;
  bool& resume;
  std::uint32_t& sound;
};

// Stamps the next frame's number into both skaters' records. The second skater's word may be zero,
// and that record is then skipped.
void PauseSteps::hold_inputs(bool both_words) {
  const std::uint32_t frame = word(kGameFrame) + 1;
  for (std::uint32_t skater : {word(kFirstSkater), word(kSecondSkater)}) {
    if (skater == 0) continue;  // no record to hold: the words would be written near guest 0
    set_word_at(memory, skater + kInputHoldA, frame);
    if (both_words) set_word_at(memory, skater + kInputHoldB, frame);
  }
}

// Adds the same six entries in the same order whatever the mode, then switches off those that
// don't apply, so an entry's line number doesn't depend on the kind of run.
void PauseSteps::build_pause_menu() {
  shell.make_menu(kPauseMenu, kMenuSize);
  const std::uint32_t menu = word(kPauseMenu);
  if (menu == 0) return;  // the guest heap is full: a pause without a menu, as asserted on the next frame
  const bool shared_pause = network() && (word(kNetFlags) & kNetPauseBit) != 0;
  const std::uint32_t end = word(shell::kGameMode) == kHorseMode ? text::kEndHorse : text::kEndRun;
  for (std::uint32_t entry : {text::kContinue, retry_text(), text::kRestartPoints, text::kMusic, end, text::kLeave}) {
    shell.cmenu_add_entry(menu, shell.str(entry));
  }
  auto off = [&](std::uint32_t entry) { shell.cmenu_entry_off(menu, shell.str(entry)); };
  // A pause shared over the network can't be ended from this menu by Continue. Retry and music go
  // off in any network game, shared pause or not.
  if (shared_pause) off(text::kContinue);
  if (network()) {
    off(retry_text());
    off(text::kMusic);
  }
  const std::int32_t level = global_int(memory, shell::kLevel);
  if (word(kRestartPoints) == 0 || word(shell::kPlayers) != 1 || (level >= 10 && level != 13)) {
    off(text::kRestartPoints);
  }
  if (!host_options().quick_start) off(text::kLeave);
  shell.cmenu_centre_y(menu);
  // The drop is added to the y that centring leaves, so it has to come second.
  set_word_at(memory, menu + cmenu::kY, word(menu + cmenu::kY) + kMenuDrop);
}

// Freezes the run and prepares the menu, but sets no status: in_run does that afterwards, since a
// missing pad leads to a different one. The wobble is zeroed so that a swing left from an earlier
// pause doesn't carry over.
void PauseSteps::open_pause() {
  put(kGamePaused, 1);
  shell.screen.engine(inrun::calls::kEnableCursors, {1});
  hold_inputs(true);
  shell.mess_delete_all();
  shell.screen.engine(inrun::calls::kPadClearTriggers, {shell::kPad1});
  shell.screen.engine(inrun::calls::kPadClearTriggers, {shell::kPad2});
  put(kWobbleAmplitude, 0);
  shell.screen.engine(inrun::calls::kSfxPause);
  shell.play(kBackSound, kQuietLevel);
  shell.screen.engine(inrun::calls::kActuatorOff, {0, 0});
  shell.screen.engine(inrun::calls::kActuatorOff, {0, 1});
  if (word(kPauseMenu) != 0) shell.screen.services.assert_failed(kAssertMenuExists);
  build_pause_menu();
}

// Watches a running level for reasons to pause. Confirm during a replay comes first and returns at
// once, so that press can't also open the pause, and a waiting host request is left for a later
// update.
void PauseSteps::in_run() {
  if (word(kReplayState) == kReplayPlaying && buttons.confirm != 0) {
    for (std::uint32_t cleared : kReplayCleared) put(cleared, 0);
    const std::uint32_t first = word(kSkaterList);
    shell.screen.engine(calls::kResetSkaterInput, {first});
    shell.screen.engine(calls::kResetSkaterInput, {word_at(memory, first + 32)});
    shell.switch_on_video_screen();
    return;
  }
  // Asked on every update, with the Start state passed along, and only the low byte of the answer
  // counts.
  const std::uint32_t net_pause = shell.screen.engine_value(inrun::calls::kNetPauseState, {1, buttons.start}) & 0xFF;
  HostOptions& host = host_options();
  const std::int32_t request = host.host_request;
  if (request == 1) host.host_request = 0;
  // Request 1 is a plain pause and is used up here. Request 2 means retry: it becomes 3, the pause
  // opens as usual, and paused then sees the 3, clears it and retries.
  if (request == 2) host.host_request = 3;
  const bool requested = request == 1 || request == 2;
  // No pad pressed Start for a host request, so the first player is named as the pauser. Without
  // this both flags could be zero and the no-pauser assertion below would fire.
  if (requested && buttons.start == 0) {
    put(kFirstPauser, 1);
    put(kSecondPauser, 0);
  }
  // A missing first pad opens the pause in any case. A missing second pad does so only in a
  // two-player run, and not during the main menu demo or once the run is marked ended.
  const bool opens = requested || buttons.start != 0 || net_pause != 0 || !first_pad() ||
                     (word(shell::kPlayers) == 2 && word(kPadPresent2) == 0 &&
                      global_byte(memory, kMainMenuDemo) == 0 && word(kRunEnded) != 1);
  if (!opens) return;
  open_pause();
  if (!first_pad()) {
    shell.set_status(0, status::kPadMissing);
  } else if (word(shell::kPlayers) == 1 || word(kPadPresent2) != 0) {
    shell.set_status(0, status::kPaused);
    if (network()) shell.screen.engine(calls::kNetSendState);
    const bool first = word(kFirstPauser) != 0, second = word(kSecondPauser) != 0;
    if (!first && !second) shell.screen.services.assert_failed(kAssertNoPauser);
    // When both players paused, neither mark is set. Otherwise the marks take the flags crossed
    // over: if the first player paused, mark A gets 0 and mark B gets 1. Horse mode leaves the
    // marks as they were.
    if (first && second) {
      put(kPauseMarkA, 0);
      put(kPauseMarkB, 0);
    } else if (word(shell::kGameMode) != kHorseMode) {
      put(kPauseMarkA, word(kSecondPauser));
      put(kPauseMarkB, word(kFirstPauser));
    }
  } else {
    shell.set_status(0, status::kPadMissing);
  }
}

// Moves the menu sideways around x 256 by a decaying cosine. The phase keeps its value when the
// amplitude lands exactly on zero, which does no harm because the swing is then zero too.
void PauseSteps::place_pause_menu() {
  std::int32_t amplitude = global_int(memory, kWobbleAmplitude);
  if (amplitude != 0) {
    put(kWobblePhase, word(kWobblePhase) + kWobbleStep);
    amplitude -= kWobbleDecay;
    if (amplitude < 0) {
      amplitude = 0;
      put(kWobblePhase, 0);
    }
    put(kWobbleAmplitude, static_cast<std::uint32_t>(amplitude));
  }
  const auto cosine = static_cast<std::int32_t>(shell.screen.engine_value(calls::kCos, {word(kWobblePhase)}));
  const std::uint32_t menu = word(kPauseMenu);
  if (menu == 0) return;
  // The cosine is in Q12, where 4096 stands for 1.0. Amplitude 30 with cosine -2048 gives -15, so
  // x becomes 241. The product is widened to 64 bits before the division so it can't overflow.
  const std::int64_t swing = static_cast<std::int64_t>(amplitude) * cosine / 4096;
  set_word_at(memory, menu + cmenu::kX, static_cast<std::uint32_t>(kMenuCentreX + swing));
}

// Moves the landed score into the committed one: 1200 committed and 300 landed become 1500 and 0.
// Because the landed word is cleared, calling this again adds nothing, which end_run depends on.
void PauseSteps::bank_scores() {
  for (std::uint32_t skater : {word(kFirstSkater), word(kSecondSkater)}) {
    if (skater == 0) continue;
    set_word_at(memory, skater + kCommittedScore, word(skater + kCommittedScore) + word(skater + kLandedScore));
    set_word_at(memory, skater + kLandedScore, 0);
  }
}

// Ends the run from the menu. Scores are banked before the end-of-level switch, and the ended word
// then stops in_run from reopening the pause over a missing second pad.
void PauseSteps::end_run() {
  sound = kConfirmSound;
  shell.screen.engine(calls::kNetEndRun);
  shell.screen.engine(calls::kLevelEvent);
  bank_scores();
  shell.switch_on_end_level();
  put(kRunEnded, 1);
  put(kRunEndedToo, 1);
  for (std::uint32_t skater : {word(kFirstSkater), word(kSecondSkater)}) {
    if (skater == 0) continue;
    set_word_at(memory, skater + kPhysicsState, 0);
    set_word_at(memory, skater + kSkaterWord, 0);
    bank_scores();
  }
}

// One update of the open pause. The menu is placed before input is read, so a wobble started by a
// cheat shows from the next update.
void PauseSteps::paused() {
  shell.draw_paused_bitmap();
  if (word(kPauseMenu) == 0) shell.screen.services.assert_failed(kAssertNoPauseMenu);
  place_pause_menu();
  if (word(kGamePaused) == 0) resume = true;
  if (!first_pad() || second_pad_needed_missing()) shell.set_status(0, status::kPadMissing);
  // While L1 is held the pad belongs to cheat entry. Triggers are cleared and the step returns
  // early, so the menu doesn't move, no choice is taken, and a pending host retry waits until L1
  // is released.
  if (global_byte(memory, shell::held(shell::kPad1, shell::button::kL1)) != 0) {
    if (shell.screen.engine_value(calls::kCheatCode, {1}) != 0) {
      put(kWobbleAmplitude, kWobbleStart);
      put(kWobblePhase, 0);
    }
    shell.screen.engine(inrun::calls::kPadClearTriggers, {shell::kPad1});
    shell.screen.engine(inrun::calls::kPadClearTriggers, {shell::kPad2});
    return;
  }
  for (std::uint32_t hash : kCheatHashes) put(hash, 0);
  const std::uint32_t menu = word(kPauseMenu);
  if (menu == 0) shell.screen.services.assert_failed(kAssertNoPauseMenu);
  // The assertion above may return, so a pause whose menu could not be built still reaches the
  // Back button and the host's retry request.
  if (menu != 0) {
    if (restart_points_shown()) {
      shell.cmenu_entry_on(menu, shell.str(text::kRestartPoints));
    } else {
      shell.cmenu_entry_off(menu, shell.str(text::kRestartPoints));
    }
    shell.cmenu_update(menu);
  }
  HostOptions& host = host_options();
  if (host.host_request == 3) {
    host.host_request = 0;
    retry();
  }
  if (buttons.confirm != 0) {
    if (shell.menu_choice(kPauseMenu, text::kEndRun)) {
      end_run();
    } else if (shell.menu_choice(kPauseMenu, text::kContinue)) {
      sound = kConfirmSound;
      resume = true;
    } else if (shell.menu_choice(kPauseMenu, retry_text())) {
      retry();
    } else if (shell.menu_choice(kPauseMenu, text::kRestartPoints)) {
      sound = kConfirmSound;
      shell.set_status(0, status::kRestartPointMenu);
    } else if (shell.menu_choice(kPauseMenu, text::kLeave)) {
      // This path plays its own loud sound and returns, skipping the shared quiet one at the end
      // of the step.
      if (!host.quick_start && shell.screen.engine_value(inrun::calls::kModeUsesNet) != 0) {
        resume = true;
        put(kEndCode, kEndToShell);
        shell.restart_comp_frig();
        shell.play(kConfirmSound, kLoudLevel);
        return;
      }
      // Puts the cursor on No before the question appears, so a second quick Confirm doesn't leave
      // the run.
      shell.find_line(kYesNoMenu, kNo);
      sound = kConfirmSound;
      shell.set_status(0, status::kLeaveRunConfirm);
    } else if (shell.menu_choice(kPauseMenu, text::kMusic)) {
      sound = kConfirmSound;
      shell.set_status(0, status::kMusicMenu);
      shell.screen.engine(calls::kSavePosition, {kMusicPosition});
    } else if (shell.menu_choice(kPauseMenu, text::kEndHorse)) {
      sound = kConfirmSound;
      put(kEndRunFrames, 0);
      put(kRunStarted, 0);
      shell.set_status(0, status::kEndRunMenu);
    }
  }
  if (buttons.back != 0) {
    sound = kConfirmSound;
    resume = true;
  }
  shell.play(sound, kQuietLevel);
}

// Builds its menu on the first update that finds none and deletes it on the way out, so each visit
// lists the level's current restart names.
void PauseSteps::restart_point_menu() {
  if (word(kRestartPointMenu) == 0) {
    shell.make_menu(kRestartPointMenu, kMenuSize);
    const std::uint32_t menu = word(kRestartPointMenu);
    if (menu != 0) {
      set_word_at(memory, menu + cmenu::kSpacing, kRestartMenuSpacing);
      const std::uint32_t count = word(kRestartCount);
      if (count == 0) shell.screen.services.assert_failed(kAssertNoRestarts);
      for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t name = word(kRestartNames + 4 * i);
        std::string first;  // the name's first three characters, fewer when it is shorter
        // Stops at the terminator, so a name shorter than three characters isn't read past its
        // end.
        for (std::uint32_t at = name; first.size() < 3 && byte_at(memory, at) != 0; ++at) {
          first.push_back(static_cast<char>(byte_at(memory, at)));
        }
        const std::uint32_t prefix = shell.screen.scratch_text(kPrefixScratch, first);
        if (!shell.names_equal(prefix, kHiddenPrefix, 0xFFFFFFFF)) shell.cmenu_add_entry(menu, name);
      }
      shell.cmenu_centre_y(menu);
    }
  }
  const std::uint32_t menu = word(kRestartPointMenu);
  if (menu != 0) shell.cmenu_update(menu);
  if (menu != 0 && buttons.confirm != 0) {
    const std::uint32_t line = byte_at(memory, menu + cmenu::kLine);
    const std::uint32_t name = word(menu + cmenu::kFirstEntry + cmenu::kEntrySize * line + cmenu::kText);
    shell.screen.engine(calls::kFindRestartByName, {name}, memory.cstring(name, kRestartNameLimit));
    shell.delete_menu(kRestartPointMenu);
    resume = true;
    put(kEndCode, kEndRetry);
    shell.play(kConfirmSound, kLoudLevel);
  }
  if (buttons.back != 0) {
    shell.delete_menu(kRestartPointMenu);
    shell.set_status(0, status::kPaused);
    shell.play(kBackSound, kLoudLevel);
  }
  // Read afresh, since either branch above may have deleted the menu that the local variable still
  // points to.
  if (word(kRestartPointMenu) != 0) shell.cmenu_display(word(kRestartPointMenu));
}

// With quick start, Yes asks the host to quit. Otherwise it resumes with the end code for the
// shell. Back is tested after Confirm, so if both arrive together the paused status is the last
// one set.
void PauseSteps::leave_run_confirm() {
  yes_no_update();
  if (buttons.confirm != 0) {
    if (yes()) {
      if (host_options().quick_start) {
        host_options().quit_requested = true;
      } else {
        resume = true;
        put(kEndCode, kEndToShell);
        shell.restart_comp_frig();
      }
      shell.play(kConfirmSound, kLoudLevel);
    } else {
      shell.set_status(0, status::kPaused);
      shell.play(kBackSound, kLoudLevel);
    }
  }
  if (buttons.back != 0) {
    shell.play(kBackSound, kLoudLevel);
    shell.set_status(0, status::kPaused);
  }
}

// Goes back to the pause menu and not straight into the run, so a player continues only when
// ready.
void PauseSteps::pad_missing() {
  if (first_pad() && !second_pad_needed_missing()) shell.set_status(0, status::kPaused);
}

// Fetches two words from the park editor, which are needed for the save buffer, between loading
// and unloading its HED file. They are copied to locals before the unload, and the first is also
// kept in guest memory.
void PauseSteps::save_park() {
  shell.screen.engine(calls::kLoadHed);
  shell.screen.engine(calls::kEditorNothingA);
  std::uint32_t first = 0, second = 0;
  // With a host present the command's two results are read from the scratch line. Without one
  // there is only the return value, and it serves for both.
  if (shell.screen.services.host != nullptr) {
    shell.screen.engine(calls::kEditorCommand, {3, kScratchLine});
    first = word(kScratchLine);
    second = word(kScratchLine + 4);
  } else {
    first = second = shell.screen.engine_value(calls::kEditorCommand, {3, kScratchLine});
  }
  shell.screen.engine(calls::kEditorNothingB);
  shell.screen.engine(calls::kUnloadHed);
  put(kParkSaveWord, first);
  shell.screen.engine(calls::kParkSaveBuffer, {first, second, 0, 1});
  shell.set_status(0, status::kMemoryCard);
}

void PauseSteps::save_before_leaving() {
  yes_no_update();
  if (buttons.confirm != 0) {
    shell.play(kConfirmSound, kLoudLevel);
    shell.screen.engine(inrun::calls::kFadeStartFlash, {0x20, 1});
    if (!yes()) {
      shell.set_status(0, status::kEndRunMenu);
    } else if (global_byte(memory, shell::kCustomPark) != 0) {
      save_park();
    } else {
      // The first argument is this question's own status and the second is where a No answer
      // leads. The other career saves below follow the same pattern.
      shell.screen.engine(inrun::calls::kCareerSaveBuffer, {status::kSaveBeforeLeaving, status::kEndRunMenu, 0});
      shell.set_status(0, status::kMemoryCard);
    }
  }
  if (buttons.back != 0) {
    shell.play(kBackSound, kLoudLevel);
    shell.set_status(0, status::kEndRunMenu);
  }
}

void PauseSteps::save_before_shell() {
  yes_no_update();
  if (buttons.confirm != 0) {
    if (yes()) {
      shell.play(kConfirmSound, kLoudLevel);
      shell.screen.engine(inrun::calls::kCareerSaveBuffer, {status::kSaveBeforeShell, status::kFadeToShell, 0});
      shell.set_status(0, status::kMemoryCard);
    } else {
      shell.set_status(0, status::kFadeToShell);
      shell.play(kBackSound, kLoudLevel);
    }
  }
  if (buttons.back != 0) {
    shell.play(kBackSound, kLoudLevel);
    shell.set_status(0, status::kEndRunMenu);
  }
}

// Quick start never shows this question and goes straight to the end-of-run menu.
void PauseSteps::save_after_run() {
  if (host_options().quick_start) {
    shell.set_status(0, status::kEndRunMenu);
    return;
  }
  yes_no_update();
  if (buttons.confirm != 0) {
    shell.play(kConfirmSound, kLoudLevel);
    shell.screen.engine(inrun::calls::kFadeStartFlash, {0x20, 1});
    if (yes()) {
      shell.screen.engine(inrun::calls::kCareerSaveBuffer, {status::kSaveAfterRun, status::kEndRunMenu, 0});
      shell.set_status(0, status::kMemoryCard);
    } else {
      shell.set_status(0, status::kEndRunMenu);
    }
  }
  if (buttons.back != 0) {
    shell.play(kBackSound, kLoudLevel);
    // Back returns to the goals tally only in career mode and off a replay level. Any other run
    // goes to the end-of-run menu.
    const bool career = word(shell::kGameMode) == kCareerMode && !shell.replay_level_flag();
    shell.set_status(0, career ? status::kCareerGoalsTally : status::kEndRunMenu);
  }
}

// Called on each update of a fade status: it advances the fade and does nothing more until the
// fade reports idle. Only then are the end code and the resume flag set, so the level loop doesn't
// end with the screen half faded.
void PauseSteps::fade(std::uint32_t end_code, bool restart) {
  shell.screen.engine(inrun::calls::kFadeUpdate);
  if (shell.screen.engine_value(inrun::calls::kFadeIsIdle) == 0) return;
  put(kEndCode, end_code);
  if (restart) shell.restart_comp_frig();
  resume = true;
}

}  // namespace

void FrontScreens::mess_delete_all() { screen.engine(inrun::calls::kMessDeleteAll); }

// Statuses not listed here fall through untouched, leaving the resume flag and the sound as the
// caller set them.
void FrontScreens::update_pause(std::uint32_t status, const Buttons& buttons, bool& resume, std::uint32_t& sound) {
  PauseSteps steps(*this, buttons, resume, sound);
  switch (status) {
    case status::kInRun: steps.in_run(); break;
    case status::kPaused: steps.paused(); break;
    case status::kRestartPointMenu: steps.restart_point_menu(); break;
    case status::kLeaveRunConfirm: steps.leave_run_confirm(); break;
    case status::kPadMissing: steps.pad_missing(); break;
    case status::kSaveBeforeLeaving: steps.save_before_leaving(); break;
    case status::kSaveBeforeShell: steps.save_before_shell(); break;
    case status::kSaveAfterRun: steps.save_after_run(); break;
    case status::kFadeToShell: steps.fade(kEndToShell, true); break;
    case status::kFadeOutCode4: steps.fade(kEndCode4, false); break;
    case status::kFadeOutCode3: steps.fade(kEndCode3, false); break;
    default: break;
  }
}

}  // namespace plankrun::runtime::frontend
