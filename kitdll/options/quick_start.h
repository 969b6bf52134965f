#pragma once
// The quick start: steering the game's own menus from the main menu straight
// into the launcher's level with its skater, look, trick set and music, by
// answering a few retail calls on the way. Only runs with a quick-start level.
//
//   main menu polls key 16 (first time)  key 16 held
//   main menu returns                     key 16 released, answer 38, front-end mode set
//   stage 0: archive load of the menus    stage 1, the load skipped
//   stage 1: level select screen call     stage 2, the launch, the level answered
//   stage 2: archive unload of the menus  stage 3, the unload skipped
//   stage 3: the level-start log line     level started: Enter held 5 steps, released 15
//
// A second main menu or level runs without the quick start.

#include <cstdint>
#include <vector>

#include "kitdll/options/challenges.h"
#include "kitdll/options/game_options.h"
#include "kitdll/resolver/live_address.h"

namespace plankrun::kitdll {

namespace retail {
inline constexpr std::uint32_t kMainMenuRunWrapper = 0x46AEE0;
inline constexpr std::uint32_t kKeyDown = 0x4E41B0;
inline constexpr std::uint32_t kPrintfLog = 0x4CF850;
inline constexpr std::uint32_t kPreLoad = 0x4A90F0;
inline constexpr std::uint32_t kPreUnload = 0x4A9330;
inline constexpr std::uint32_t kLevelSelectScreenCall = 0x4588F0;
inline constexpr std::uint32_t kSelectCharacterChecked = 0x4B18D0;
inline constexpr std::uint32_t kMenuArchiveName = 0x52CC64;  // guest text of the front end's archive
inline constexpr std::uint32_t kLevelStartFormat = 0x535AD4;  // guest text of the level-start log line
}  // namespace retail

struct QuickState {
  bool key_pressed = false;     // the main menu's first poll of key 16 was answered pressed
  bool menu_answered = false;   // the main menu's result was replaced
  std::int32_t stage = 0;       // 0 main menu, 1 archive load skipped, 2 level launched, 3 level running
  bool level_started = false;   // the game logged its level start
  bool pressing_enter = false;  // the Enter sequence runs
  std::int32_t enter_steps = 0; // 0..20
};

// The front-end mode of a quick mode: 1 gives 3, 2 and 3 give 1, others 2.
std::int32_t quick_front_mode(std::int32_t quick_mode);

class QuickStart {
 public:
  // `speed_run_test`: PN_SPEED_RUN_TEST is set (a plain speed run then starts itself too).
  QuickStart(const GameOptions& options, Challenge& challenge, bool speed_run_test);

  const QuickState& state() const { return state_; }

  // True while the quick start is in progress: a level is given and not
  // (level running, started and the Enter sequence over).
  bool in_progress() const;
  // The player starts the run with Enter: not the plain goals speed run.
  bool player_starts_run() const;

  bool watch_call(std::uint32_t address) const;
  // False when no call is watched again: the quick start, once past (or
  // without a quick-start level), never runs again, and a challenge is
  // prepared only by the quick start's launch.
  bool may_watch_calls() const { return in_progress() || challenge_.state().active; }
  bool before_call(std::uint32_t address, std::vector<std::uint32_t>& words, const char* native, LiveAddressMap live,
                   std::uint32_t& result);
  void after_call(std::uint32_t address, const std::vector<std::uint32_t>& words, LiveAddressMap live);

  // One step of the Enter sequence while it runs.
  void enter_step();
  // The poll's last step: keeps Enter and key 16 from reaching the game.
  void release_keys() const;

 private:
  void launch(std::uint32_t answer);
  void draw_music_track() const;

  const GameOptions& options_;
  Challenge& challenge_;
  bool speed_run_test_;
  QuickState state_;
};

// Selects the character for player slot 0 (only 0..19 that are available)
// and its look when the character has it; the slot's costume after the choice.
std::int32_t choose_skater(std::int32_t character, std::int32_t look);

}  // namespace plankrun::kitdll
