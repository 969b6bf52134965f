// The two steps of the front-end loop that leave the menus: the park editor,
// run inside the loop, and the level launch, which plays the chosen level
// and then acts on the exit action the level left behind.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_loop_words.h"
#include "runtime/frontend/shell/front_screens.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using namespace loop;
namespace v = loop::screen_value;

constexpr std::uint32_t kSetParkName = 0x432980;      // EditorGlobal_SetParkName
constexpr std::uint32_t kGuestValue = 0x4DE300;       // NetGame_GuestValue
constexpr std::uint32_t kSwitchResolution = 0x4F6E60; // WINMAIN_SwitchResolution
constexpr std::uint32_t kCdRecheck = 0x4F6510;        // CD_Recheck

constexpr std::uint32_t kEditorEntered = 0x561CA9;    // byte
constexpr std::uint32_t kEditorRunning = 0x561C9C;
constexpr std::uint32_t kParkNameDefault = 0x561450;  // byte
constexpr std::uint32_t kEditorParkName = 0x52EB24;   // text word
constexpr std::uint32_t kPlayerSelectReturn = 0x561CA4;
constexpr std::uint32_t kLevelNameBuffer = 0x6A0548;

constexpr std::uint32_t kAssertNoMaps = 0x52CC1C;
constexpr std::uint32_t kLaunchLog = 0x52AAF0;
constexpr std::uint32_t kAfterLevelLog = 0x52CBC0;

constexpr std::uint32_t kEditorBufferSize = 100488;
constexpr std::uint32_t kFrontBufferSize = 40000;

// The level exit actions.
constexpr std::uint32_t kExitLevelSelect = 1, kExitPlayerSelect = 2, kExitAgain = 6, kExitCredits = 7;

}  // namespace

// Runs the editor to completion inside one pass of the loop. The shell database is deleted first
// and rebuilt only once the editor has returned, so nothing in between may rely on it.
void FrontScreens::park_editor_step() {
  auto& memory = screen.memory;
  delete_database();
  screen.engine(kDbReset);
  screen.engine(kClearOTag, {kEditorBufferSize, 1, 1, 1});
  set_global_byte(memory, kEditorEntered, 1);
  screen.engine(kLoadingStart, {2});
  // Only checks that the maps exist; this step does not allocate them.
  if (global_word(memory, kEditorMaps) == 0) screen.services.assert_failed(kAssertNoMaps);
  if (global_byte(memory, kParkNameDefault) != 0) {
    const std::uint32_t name = global_word(memory, kEditorParkName);
    screen.engine(kSetParkName, {name, 0}, memory.cstring(name, kFormatLimit));
  }
  // The running word is 1 only across the calls down to its reset below, so an early return added
  // in between would leave it set.
  set_global_word(memory, kEditorRunning, 1);
  screen.engine(kSwitchResolution, {2});
  screen.engine(kEditorNothingA);
  screen.engine(kEditorCommand, {0, 0});
  screen.engine(kEditorNothingB);
  screen.engine(kSwitchResolution, {2});
  set_global_word(memory, kEditorRunning, 0);
  screen.engine(kDbReset);
  // Puts back the front end's 40000 size in place of the editor's 100488, before the database is
  // made again.
  screen.engine(kClearOTag, {kFrontBufferSize, 1, 1, 0});
  new_database();
  restart_shell_sound();
  // A test play goes straight to the launch step as level 13, in mode 8 when the network byte is
  // set and mode 2 otherwise.
  if (global_byte(memory, kParkTest) != 0) {
    set_global_byte(memory, shell::kCustomPark, 1);
    set_global_word(memory, kShellMode, global_byte(memory, kNetworkByte) != 0 ? 8 : 2);
    set_global_word(memory, shell::kChosenLevel, kCustomParkLevel);
    set_global_word(memory, kRelaunch, 0);
    set_screen(v::kLaunch);
  } else {
    set_global_byte(memory, shell::kCustomPark, 0);
    set_screen(v::kMainMenu);
  }
}

void FrontScreens::level_launch_step() {
  auto& memory = screen.memory;
  // Cleared before play so that an action left by an earlier level cannot pick the next screen; a
  // level that sets none ends in the default case.
  set_global_word(memory, kLevelExit, 0);
  delete_database();  // the loop sound's target is cleared with it
  // Taken before the level runs, as the default case below needs the flags from before play to
  // reselect characters.
  get_unlock_flags(kUnlockFlags);
  // Must come before the next statement, which overwrites the chosen level with the guest value.
  // The name choice below uses this copy, while the launch gets the converted number.
  set_global_word(memory, shell::kLevel, global_word(memory, shell::kChosenLevel));
  set_global_word(memory, shell::kChosenLevel,
                  screen.engine_value(kGuestValue, {global_word(memory, shell::kChosenLevel)}));
  screen.engine(kFreeCursors);
  const std::uint32_t level = global_word(memory, shell::kLevel);
  if (level != kCustomParkLevel) {
    // The table ends at index 9, so level 9 reads its last entry and level 10 takes the shared
    // text. Level 13 never gets here and leaves the buffer unwritten.
    const std::uint32_t name = level <= 9 ? kLevelNames[level] : kLaterLevelName;
    screen.write_string(kLevelNameBuffer, memory.cstring(name, kNameLimit));
  }
  screen.services.note("printf_log", {kLaunchLog}, {});
  screen.engine(kCdRecheck);
  launch_game_level(global_word(memory, shell::kChosenLevel), global_word(memory, kShellMode));
  // Zeroing the first byte is enough to make the name an empty text.
  set_global_byte(memory, kLevelNameBuffer, 0);
  if (global_byte(memory, shell::kDemoMode) != 0) {
    // The two saved words go back to players 0 and 1 before the demo byte is dropped.
    screen.engine(kSelectCharacterChecked, {global_word(memory, kSavedCharacters), 0});
    screen.engine(kSelectCharacterChecked, {global_word(memory, kSavedCharacters + 4), 1});
    set_global_byte(memory, shell::kDemoMode, 0);
  }
  clear_gvideo_restart_data();
  // While the test byte is still set, the exit action is ignored and the player returns to the
  // editor.
  if (global_byte(memory, kParkTest) != 0) {
    set_screen(v::kParkEditor);
  } else {
    screen.services.note("printf_log", {kAfterLevelLog}, {});
    switch (global_word(memory, kLevelExit)) {
      case kExitLevelSelect:
        set_screen(v::kLevelSelect);
        break;
      case kExitPlayerSelect:
        set_global_word(memory, kPlayerSelectReturn, 1);
        set_screen(v::kPlayerSelect);
        break;
      case kExitAgain:
        set_global_word(memory, kRelaunch, 1);
        set_screen(v::kLaunch);
        break;
      case kExitCredits:
        // The other cases leave the action in place until the next launch clears it.
        set_global_word(memory, kLevelExit, 0);
        set_screen(v::kCredits);
        break;
      // Exit action 0 and any value not listed land here, the one path that compares the unlock
      // flags.
      default:
        reselect_after_unlock_change(kUnlockFlags);
        set_screen(v::kMainMenu);
        break;
    }
  }
  // Comes last so that the lobby replaces whichever screen was chosen above, the editor included;
  // words set on the way, such as the relaunch word, keep their values.
  if (network_mode()) set_screen(v::kNetLobbyAgain);
}

}  // namespace plankrun::runtime::frontend
