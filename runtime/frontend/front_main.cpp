// The front-end main loop: its start-up, the screen state machine over the
// front-end screen word, the shell database and the shell loop sound. Each
// pass runs one screen routine by retail address and sets the next screen
// from its answer and from the words it left behind; levels are played
// inside the launch step, so the loop lives across levels.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/front_loop_words.h"
#include "runtime/frontend/front_screens.h"
#include "runtime/frontend/shell_words.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::global_byte;
using core::views::global_half;
using core::views::global_word;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::word_at;
using namespace loop;

namespace calls {
// Routines called by address through ScreenKit::engine or engine_value. Most are called for their
// effect alone; new_database and the network lobby step use the answers of theirs.
constexpr std::uint32_t kDbInit = 0x4301F0;                // Db_Init
constexpr std::uint32_t kTextureSetInit = 0x41DB50;        // TextureSetManager_Initialize
constexpr std::uint32_t kSpoolCreate = 0x4B50E0;           // PlayerSpool_Create
constexpr std::uint32_t kCustomSkatersInit = 0x4236D0;     // CustomSkaters_InitAll
constexpr std::uint32_t kLoadCursors = 0x4DBD90;           // Mouse_LoadCursors
constexpr std::uint32_t kApplyCheats = 0x417060;           // Career_ApplyCheats
constexpr std::uint32_t kResetActivePlayer = 0x4B1890;     // Skater_ResetActivePlayer
constexpr std::uint32_t kReleaseAllLoaded = 0x4B1150;      // SkaterManager_ReleaseAllLoaded
constexpr std::uint32_t kFlipClear = 0x4304B0;             // Db_FlipClear
constexpr std::uint32_t kStartFade = 0x4C8F10;             // Utils_StartFade
constexpr std::uint32_t kReplayLoadHeader = 0x47B2D0;      // Replay_LoadHeader
constexpr std::uint32_t kVideoMenu = 0x4CE030;             // VideoMenu_Run
constexpr std::uint32_t kNetMenu = 0x47CBB0;               // NetMenu_Main
constexpr std::uint32_t kKeyConfiguration = 0x41C2D0;      // Game_MainLoop
constexpr std::uint32_t kCreditsRun = 0x426430;            // Credits_Run
}  // namespace calls

// The screen routines, by retail address.
namespace screens {
// Each of these runs through screen_call with two words, an argument and the address of the result
// word.
constexpr std::uint32_t kMainMenu = 0x46AEE0;      // MainMenu_RunWrapper
constexpr std::uint32_t kPlayerSelect = 0x4A2010;  // PlayerSelect_LookupSlot
constexpr std::uint32_t kLevelSelect = 0x4588F0;   // LevelSelect_ScreenCall
constexpr std::uint32_t kDeckShop = 0x444590;      // EquipSelect_ScreenCall
constexpr std::uint32_t kCreateEditor = 0x4271A0;  // CreateEditor_ScreenCall
constexpr std::uint32_t kMultiSelect = 0x47BA60;   // MultiSelect_ScreenCall
constexpr std::uint32_t kCareerSelect = 0x417400;  // CareerSelect_ScreenCall
constexpr std::uint32_t kCreateSelect = 0x42CD50;  // CreateSelect_ScreenCall
constexpr std::uint32_t kCreateSave = 0x42BE70;    // CreateSave_ScreenCall
constexpr std::uint32_t kStatEdit = 0x4B5BA0;      // StatEdit_ScreenCall
constexpr std::uint32_t kTrickScreen = 0x4BF860;   // TrickScreen_ScreenCall
constexpr std::uint32_t kOptions = 0x481200;       // Options_ScreenCall
constexpr std::uint32_t kHandicap = 0x454EB0;      // Handicap_ScreenCall
}  // namespace screens

// Resource archives the screens load, retail texts.
namespace archives {
// Guest addresses of NUL-terminated archive names. load_archive and unload_archive pass the
// address on and also read the text behind it.
constexpr std::uint32_t kLevelSelect = 0x52CC64;
constexpr std::uint32_t kCreateSelect = 0x52CC58;
constexpr std::uint32_t kStatEdit = 0x52CC48;
constexpr std::uint32_t kTrickScreen = 0x52CC38;
constexpr std::uint32_t kDeckShopA = 0x52B6AC;
constexpr std::uint32_t kDeckShopB = 0x52B6A0;
}  // namespace archives

// Retail texts: log lines and assertions.
constexpr std::uint32_t kPassLog = 0x52CCA0;
constexpr std::uint32_t kQuitLog = 0x52CBA4;
constexpr std::uint32_t kAssertActivePlayer = 0x52CCBC;
constexpr std::uint32_t kAssertNoDatabase = 0x52CC74;
constexpr std::uint32_t kDemoReplayName = 0x52BE20;

// Bytes of the block that new_database hands to kTextureSetInit.
constexpr std::uint32_t kDatabaseSize = 27152;
// The front end's normal ordering-table size. It is used at start-up and again after the credits,
// which run with a larger one, so both places must keep using this constant.
constexpr std::uint32_t kFrontOrderingSize = 40000;

// The demo replay's header fields (the replay restart record).
constexpr std::uint32_t kReplayRestarts = 0x56B8D4;  // i16
// One signed byte for each player, at +0 and +1; both are sign-extended before use.
constexpr std::uint32_t kReplayCharacters = 0x56B8D6;  // two i8
constexpr std::uint32_t kReplayLevel = 0x56B8DA;     // i16
constexpr std::uint32_t kReplayMode = 0x56B8DC;      // i16
constexpr std::int16_t kNetworkReplay = 2;

// The options screen's exit requests.
constexpr std::uint32_t kOpenKeys = 0x5601CC;     // byte
constexpr std::uint32_t kOpenDisplay = 0x5601CD;  // byte
// 0 means no credits were asked for. Any other value n runs them with argument n - 1, so 1 gives
// argument 0.
constexpr std::uint32_t kShowCredits = 0x561CDC;  // minus one: the credits' argument
constexpr std::uint32_t kOptionsAgain = 0x561CE0;

// Keeps the low 8 bits and spreads their sign: 0xFF becomes 0xFFFFFFFF (-1), 0x7F stays 0x7F.
std::uint32_t sign_extend_byte(std::uint32_t byte) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(byte)));
}
// The same for 16 bits: 0xFFFE becomes 0xFFFFFFFE (-2).
std::uint32_t sign_extend_half(std::uint32_t half) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(half)));
}

}  // namespace

// The answer has two sources. With a host attached the routine leaves it in guest memory at
// words[1], and it is read from there. Without a host, or with fewer than two words or a zero
// address, it is the service's recorded value, 0 by default. Callers must therefore keep the
// result address as the second word.
std::uint32_t FrontScreens::screen_call(std::uint32_t address, const std::vector<std::uint32_t>& words,
                                        const std::string& text) {
  const std::uint32_t result = words.size() >= 2 ? words[1] : 0;
  screen.engine(address, words, text);
  if (screen.services.host != nullptr && result != 0) return word_at(screen.memory, result);
  return screen.services.value(engine_name(address), 0);
}

// With a host the routine gets the address of a guest word holding the value; without one it gets
// the value itself. There is a single such word, so each use overwrites the previous argument, and
// two arguments of one call cannot both go through here.
std::uint32_t FrontScreens::local_argument(std::uint32_t value) {
  if (screen.services.host == nullptr) return value;
  set_global_word(screen.memory, kArgument, value);
  return kArgument;
}

// The database word receives the initialiser's answer, not the raw block. If the allocation fails
// it becomes 0, which the player select and editor steps take as a cue to try again.
void FrontScreens::new_database() {
  const std::uint32_t memory = screen.operator_new(kDatabaseSize);
  const std::uint32_t database = memory == 0 ? 0 : screen.engine_value(calls::kTextureSetInit, {memory});
  set_global_word(screen.memory, kDatabase, database);
}

// The sound target drops to 0 before the database goes. The word is cleared last and in every
// case, so later tests for a missing database see 0 and not a freed address.
void FrontScreens::delete_database() {
  const std::uint32_t database = global_word(screen.memory, kDatabase);
  set_global_word(screen.memory, kSoundTarget, 0);
  // Slot 0 with flag 1 is the deleting destructor; the menu kit's virtual call serves here
  // although the database is no menu item.
  if (database != 0) screen.menus->vcall_item("virtual_delete", database, 0, {1});
  set_global_word(screen.memory, kDatabase, 0);
}

void FrontScreens::load_archive(std::uint32_t name) {
  const std::uint32_t manager = global_word(screen.memory, kPreManager);
  screen.engine(kPreLoad, {manager, name, 0}, screen.memory.cstring(name, kNameLimit));
}

void FrontScreens::unload_archive(std::uint32_t name) {
  const std::uint32_t manager = global_word(screen.memory, kPreManager);
  screen.engine(kPreUnload, {manager, name}, screen.memory.cstring(name, kNameLimit));
}

// The old voice is stopped and its word set to kNoVoice before the music starts, so the start
// finds no voice still on record.
void FrontScreens::restart_shell_sound() {
  auto& memory = screen.memory;
  const std::uint32_t voice = global_word(memory, kSoundVoice);
  set_global_word(memory, kSoundTarget, kSoundFull);
  if (voice != kNoVoice) {
    screen.engine(kStopVoice, {voice});
    set_global_word(memory, kSoundVoice, kNoVoice);
  }
  start_shell_music();
}

void FrontScreens::set_screen(std::uint32_t value) { set_global_word(screen.memory, kScreen, value); }

// The byte is tested first, so with networking off no engine call is made. A set byte is not
// enough: the current mode must use the net as well. The back route of player select depends on
// that difference.
bool FrontScreens::network_mode() {
  if (global_byte(screen.memory, kNetworkByte) == 0) return false;
  return screen.engine_value(kModeUsesNet) != 0;
}

// The start-up part runs once; then each pass handles one screen until the quit byte is set or
// run_screen answers false. The steps share their state through guest words, above all the screen
// word, which says what the next pass runs.
void FrontScreens::frontend_main() {
  auto& memory = screen.memory;
  // Leaves just a NUL in the scratch line, so it starts out empty.
  screen.scratch_line("");
  set_screen(screen_value::kMainMenu);
  set_global_word(memory, kShellMode, 2);
  // One below the first level word; if that word held 0, this would store 0xFFFFFFFF.
  set_global_word(memory, shell::kChosenLevel, global_word(memory, kFirstLevel) - 1);
  set_global_byte(memory, kNetworkByte, 0);
  set_global_byte(memory, kParkTest, 0);
  set_global_byte(memory, shell::kCustomPark, 0);
  set_global_word(memory, kFrontEndActive, 1);
  screen.engine(kDbReset);
  set_global_word(memory, kEditorMaps, 0);
  screen.engine(kEditorMapsAlloc);
  const std::uint32_t format = global_word(memory, kParkNameFormat);
  screen.services.note("sprintf", {kParkName, format}, memory.cstring(format, kFormatLimit));
  screen.engine(kOpenFrontendVab, {kFrontendBank}, memory.cstring(kFrontendBank, kNameLimit));
  // The display is set up before new_database builds on it; credits_step keeps the same order when
  // it brings the front end back.
  screen.engine(calls::kDbInit, {kFrontOrderingSize, 1, 0});
  new_database();
  // The level starts at 0 while the target is full, so the music begins below its target.
  set_global_word(memory, kSoundLevel, 0);
  set_global_word(memory, kSoundTarget, kSoundFull);
  start_shell_music();
  // Must come before the loop, because the archive steps inside it pass the manager word along.
  screen.engine(kPreCreateManager);
  screen.engine(calls::kSpoolCreate);
  screen.engine(calls::kCustomSkatersInit);
  sync_skater_slots();
  screen.engine(calls::kLoadCursors);

  while (global_byte(memory, kQuitRequest) == 0) {
    const std::uint32_t current = global_word(memory, kScreen);
    // An active player may be set only while player select, the deck shop or the editor entered
    // from player select is due. On any other screen it is reported, and if the report returns the
    // pass goes on.
    if (global_word(memory, kActivePlayer) != 0 && current != screen_value::kPlayerSelect &&
        current != screen_value::kDeckShop && current != screen_value::kEditorFromSelect) {
      screen.services.assert_failed(kAssertActivePlayer);
    }
    if (quit_combo() != 0) {
      // Cleared here so that one press of the combination sends the player back to the main menu
      // once and not on every pass.
      set_global_byte(memory, kQuitCombination, 0);
      set_screen(screen_value::kMainMenu);
    }
    screen.engine(calls::kApplyCheats);
    // Read again, since the quit combination may have changed the screen after `current` was
    // taken.
    const std::uint32_t value = global_word(memory, kScreen);
    // Reset before each screen, so a status left by the previous one is not mistaken for this
    // one's.
    set_global_word(memory, shell::kStatus, 0);
    screen.services.note("printf_log", {kPassLog}, {});
    if (!run_screen(value)) return;
  }
}

// Runs the step of one screen and leaves the next screen in the screen word. False comes only from
// the main menu's answer 255 and ends the front end; every other path answers true, including
// values without a step.
bool FrontScreens::run_screen(std::uint32_t value) {
  auto& memory = screen.memory;
  namespace v = screen_value;
  switch (value) {
    case v::kMainMenu: {
      screen.engine(calls::kResetActivePlayer);
      screen.engine(calls::kReleaseAllLoaded, {shell::kSkaterManager});
      const std::uint32_t answer = screen_call(screens::kMainMenu, {0, kResult});
      // The one answer that leaves the loop from inside a screen. The cursors loaded at start-up
      // are freed on the way out.
      if (answer == 255) {
        screen.services.note("printf_log", {kQuitLog}, {});
        screen.engine(kFreeCursors);
        return false;
      }
      main_menu_answer(answer);
      return true;
    }
    case v::kPlayerSelect:
      player_select_step();
      return true;
    case v::kLevelSelect:
      level_select_step();
      return true;
    case v::kDeckShop:
    case v::kDeckShopFromEditor:
      deck_shop_step(value);
      return true;
    case v::kCreateEditor:
    case v::kEditorFromSelect: {
      const bool from_select = value == v::kEditorFromSelect;
      // From player select the editor always gets argument 1. On the create path the argument was
      // left by an earlier step: 0 from create select, 3 when the deck shop was backed out of.
      const std::uint32_t input = from_select ? 1 : global_word(memory, kEditorArgument);
      set_global_word(memory, kEditorEntry, from_select ? 1 : 0);
      const std::uint32_t answer = screen_call(screens::kCreateEditor, {local_argument(input), kResult});
      // The editor can come back with the database gone, and the next screens need one, so it is
      // rebuilt before moving on.
      if (global_word(memory, kDatabase) == 0) new_database();
      if (from_select) {
        set_screen(v::kPlayerSelect);
      } else {
        // The create path runs create select, editor, deck shop, create save; backing out here
        // returns to its first screen. The skater slots are synchronised on this path only.
        set_screen(answer != kBack ? v::kDeckShopFromEditor : v::kCreateSelect);
        sync_skater_slots();
      }
      return true;
    }
    case v::kParkEditor:
      park_editor_step();
      return true;
    case v::kLaunch:
      level_launch_step();
      return true;
    case v::kMultiSelect: {
      // The screen works on a mode word of its own. It is seeded from the shell mode and copied
      // back afterwards, even when the player backs out.
      set_global_word(memory, kMultiMode, global_word(memory, kShellMode));
      const std::uint32_t answer = screen_call(screens::kMultiSelect, {0, kResult});
      set_global_word(memory, kShellMode, global_word(memory, kMultiMode));
      set_screen(answer != kBack ? v::kPlayerSelect : v::kMainMenu);
      return true;
    }
    case v::kCareerSelect:
      set_screen(screen_call(screens::kCareerSelect, {0, kResult}) != kBack ? v::kPlayerSelect : v::kMainMenu);
      return true;
    case v::kCreateSelect: {
      load_archive(archives::kCreateSelect);
      const std::uint32_t answer = screen_call(screens::kCreateSelect, {0, kResult});
      unload_archive(archives::kCreateSelect);
      if (answer != kBack) {
        // A fresh start of the editor, as opposed to the 3 that deck_shop_step leaves when
        // returning to it.
        set_global_word(memory, kEditorArgument, 0);
        set_screen(v::kCreateEditor);
      } else {
        set_screen(v::kMainMenu);
      }
      return true;
    }
    case v::kCreateSave:
      // Back returns to the deck shop on the create path; any other answer ends that path at the
      // main menu.
      set_screen(screen_call(screens::kCreateSave, {0, kResult}) == kBack ? v::kDeckShopFromEditor : v::kMainMenu);
      return true;
    case v::kStatEdit:
    case v::kTrickScreen: {
      const bool stats = value == v::kStatEdit;
      const std::uint32_t archive = stats ? archives::kStatEdit : archives::kTrickScreen;
      load_archive(archive);
      // The answer is dropped: both screens return to player select however they were left.
      screen_call(stats ? screens::kStatEdit : screens::kTrickScreen, {0, kResult});
      unload_archive(archive);
      set_screen(v::kPlayerSelect);
      return true;
    }
    case v::kOptions:
      options_step();
      return true;
    case v::kCredits:
      credits_step();
      return true;
    case v::kHandicap:
      set_screen(screen_call(screens::kHandicap, {0, kResult}) == kBack ? v::kPlayerSelect : v::kLevelSelect);
      return true;
    case v::kDisplayMenu:
      screen.engine(calls::kVideoMenu);
      set_screen(v::kOptions);
      return true;
    case v::kNetLobby:
    case v::kNetLobbyAgain: {
      const bool again = value == v::kNetLobbyAgain;
      // The network menu answers the next screen's value directly. Only its back answer is
      // translated: to player select when the lobby was re-entered, otherwise to the main menu.
      const std::uint32_t next = screen.engine_value(calls::kNetMenu, {again ? 1u : 0u});
      set_screen(next != kBack ? next : (again ? v::kPlayerSelect : v::kMainMenu));
      return true;
    }
    case v::kKeyConfiguration:
      screen.engine(calls::kKeyConfiguration);
      set_screen(v::kOptions);
      return true;
    default:
      return true;  // 7, 8 and values above 23 have no step
  }
}

// Answers 35, 38, 41 and 43 change only the screen, so the shell mode and the network byte keep
// their earlier values. An unlisted answer leaves the screen word alone.
void FrontScreens::main_menu_answer(std::uint32_t answer) {
  auto& memory = screen.memory;
  namespace v = screen_value;
  const auto choose = [&](std::uint32_t next) { set_screen(next); };
  const auto leave_network = [&] { set_global_byte(memory, kNetworkByte, 0); };
  switch (answer) {
    case 32:
    case 40:
      // 32 selects mode 2 and 40 selects mode 3; the rest of the route is the same for both.
      set_global_word(memory, kShellMode, answer == 32 ? 2 : 3);
      leave_network();
      choose(v::kPlayerSelect);
      break;
    case 33:
      set_global_word(memory, kShellMode, 1);
      leave_network();
      choose(v::kCareerSelect);
      break;
    case 34:
      leave_network();
      choose(v::kParkEditor);
      break;
    case 35:
      choose(v::kCreateSelect);
      break;
    case 38:
      choose(v::kLevelSelect);
      break;
    case 39:
      set_global_byte(memory, kNetworkByte, 1);
      choose(v::kNetLobby);
      break;
    case 41:
      choose(v::kDeckShop);
      break;
    case 42:
      demo_replay_step();
      break;
    case 43:
      choose(v::kOptions);
      break;
    default:
      break;  // the main menu runs again
  }
}

// Goes straight to the launch step without passing player or level select, so everything those
// screens would have chosen is set here from the replay's header. The header must be loaded first,
// as all the fields below are read from it.
void FrontScreens::demo_replay_step() {
  auto& memory = screen.memory;
  screen.engine(calls::kReplayLoadHeader, {kDemoReplayName}, memory.cstring(kDemoReplayName, kNameLimit));
  const auto restarts = static_cast<std::int16_t>(global_half(memory, kReplayRestarts));
  // The byte is set only when the field equals 2; any other value, negative ones included, clears
  // it.
  set_global_byte(memory, kNetworkByte, restarts == kNetworkReplay ? 1 : 0);
  // Both current characters are saved before the selections below replace them; reversing the
  // order would save the replay's characters instead.
  set_global_word(memory, kSavedCharacters, screen.engine_value(kSelectManagerSlot, {0}));
  set_global_word(memory, kSavedCharacters + 4, screen.engine_value(kSelectManagerSlot, {1}));
  const std::uint32_t c0 = sign_extend_byte(global_byte(memory, kReplayCharacters));
  const std::uint32_t c1 = sign_extend_byte(global_byte(memory, kReplayCharacters + 1));
  screen.engine(kSelectCharacterChecked, {c0, 0});
  screen.engine(kSelectCharacterChecked, {c1, 1});
  set_global_word(memory, shell::kChosenLevel, sign_extend_half(global_half(memory, kReplayLevel)));
  set_global_word(memory, kShellMode, sign_extend_half(global_half(memory, kReplayMode)));
  set_global_byte(memory, shell::kDemoMode, 1);
  set_global_byte(memory, shell::kCustomPark, 0);
  set_global_word(memory, kRelaunch, 0);
  set_screen(screen_value::kLaunch);
}

// Shows player select and works out where it leads. The screen routine takes part by writing the
// screen word itself, so the order of writes around the call matters.
void FrontScreens::player_select_step() {
  auto& memory = screen.memory;
  namespace v = screen_value;
  screen.engine(calls::kFlipClear);
  screen.engine(calls::kStartFade, {236, 1});
  // The default for a normal confirm. It is set before the call because the routine may replace
  // it, for example with the deck shop; setting it afterwards would lose that choice.
  set_screen(v::kLevelSelect);
  const std::uint32_t mode = global_word(memory, kShellMode);
  const std::uint32_t answer = screen_call(screens::kPlayerSelect, {local_argument(mode), kResult});
  if (global_word(memory, kDatabase) == 0) {
    screen.services.assert_failed(kAssertNoDatabase);
    // The word is read again after the report, and a database is made only if there is still none.
    if (global_word(memory, kDatabase) == 0) new_database();
  }
  if (answer == kBack) {
    // Back in network play goes to a lobby, the "again" one when the mode uses the net. Otherwise
    // mode 1 returns to career select and all other modes to the main menu.
    if (global_byte(memory, kNetworkByte) != 0) {
      set_screen(network_mode() ? v::kNetLobbyAgain : v::kNetLobby);
    } else {
      set_screen(global_word(memory, kShellMode) == 1 ? v::kCareerSelect : v::kMainMenu);
    }
  } else if (network_mode()) {
    // A network game skips level select and launches at once, unless the player asked for the deck
    // shop or the editor, which must still open.
    const std::uint32_t left = global_word(memory, kScreen);
    if (left != v::kDeckShop && left != v::kEditorFromSelect) set_screen(v::kLaunch);
  }
  sync_skater_slots();
}

void FrontScreens::level_select_step() {
  auto& memory = screen.memory;
  namespace v = screen_value;
  // Cleared on every entry, so a level chosen here starts as a new launch.
  set_global_word(memory, kRelaunch, 0);
  load_archive(archives::kLevelSelect);
  const std::uint32_t answer = screen_call(screens::kLevelSelect, {0, kResult});
  unload_archive(archives::kLevelSelect);
  if (answer != kBack) {
    // Any answer but back is the level number itself, and the custom park byte is derived from it,
    // so the two always change together.
    set_global_word(memory, shell::kChosenLevel, answer);
    set_global_byte(memory, shell::kCustomPark, answer == kCustomParkLevel ? 1 : 0);
    set_screen(v::kLaunch);
    // In a network game the level is only chosen here: this overrides the launch set just above
    // and returns to the lobby.
    if (network_mode()) set_screen(v::kNetLobbyAgain);
    return;
  }
  const std::uint32_t mode = global_word(memory, kShellMode);
  // These four modes go back to player select without asking network_mode, so they make no engine
  // call for it.
  if (mode == 1 || mode == 2 || mode == 3 || mode == 10) {
    set_screen(v::kPlayerSelect);
  } else {
    set_screen(network_mode() ? v::kNetLobby : v::kPlayerSelect);
  }
}

void FrontScreens::deck_shop_step(std::uint32_t value) {
  auto& memory = screen.memory;
  namespace v = screen_value;
  // Only the entry by kDeckShop loads the two archives here; the entry from the editor skips this.
  if (value == v::kDeckShop) {
    load_archive(archives::kDeckShopA);
    load_archive(archives::kDeckShopB);
  }
  // The first input is the shell mode, but a visit from the editor always counts as mode 1.
  const std::uint32_t first = value == v::kDeckShop ? global_word(memory, kShellMode) : 1;
  const std::uint32_t second = global_word(memory, kActivePlayer);
  if (screen.services.host != nullptr) {
    // The result word doubles as the first input, which is why its address is passed twice below.
    // The routine's answer replaces the input.
    set_global_word(memory, kResult, first);
    set_global_word(memory, kSecondInput, second);
  }
  // The two inputs as eight little-endian bytes, sent along as the call's text. A first input of 2
  // gives 02 00 00 00, followed by the second.
  std::string inputs(8, '\0');
  for (int i = 0; i < 4; ++i) {
    inputs[i] = static_cast<char>(first >> (8 * i));
    inputs[4 + i] = static_cast<char>(second >> (8 * i));
  }
  const std::uint32_t answer = screen_call(screens::kDeckShop, {kResult, kResult}, inputs);
  // Tests the screen word as it stands after the call, not `value`, so a change made by the
  // routine counts.
  if (global_word(memory, kScreen) != v::kDeckShopFromEditor) {
    set_screen(v::kPlayerSelect);
  } else if (answer == kBack) {
    // Marks the editor as returned to, not freshly opened; run_screen passes this on as its
    // argument.
    set_global_word(memory, kEditorArgument, 3);
    set_screen(v::kCreateEditor);
  } else {
    set_screen(v::kCreateSave);
  }
}

// The routine leaves its wishes in several words and more than one may be set. The tests below run
// in rising priority because a later write replaces an earlier one: main menu, display menu, keys,
// replay launch, credits, options again.
void FrontScreens::options_step() {
  auto& memory = screen.memory;
  namespace v = screen_value;
  screen.engine(calls::kFlipClear);
  screen.engine(calls::kStartFade, {236, 1});
  screen_call(screens::kOptions, {0, kResult});
  // Without a host no routine fills the four exit words, so they are taken from the service's
  // answers after the screen's own. The order of these reads must match the order in which the
  // answers are given.
  if (screen.services.host == nullptr) {
    const std::string service = engine_name(screens::kOptions);
    set_global_byte(memory, kOpenKeys, screen.services.value(service, 0));
    set_global_byte(memory, kOpenDisplay, screen.services.value(service, 0));
    set_global_word(memory, kShowCredits, screen.services.value(service, 0));
    set_global_word(memory, kOptionsAgain, screen.services.value(service, 0));
  }
  if (global_byte(memory, kOpenKeys) != 0) {
    set_screen(v::kKeyConfiguration);
  } else {
    set_screen(global_byte(memory, kOpenDisplay) != 0 ? v::kDisplayMenu : v::kMainMenu);
  }
  // A replay started from the options goes to the launch step, whatever the two menu requests
  // said.
  if (replay_playing()) {
    set_global_word(memory, kRelaunch, 0);
    set_screen(v::kLaunch);
  }
  // With both keys and credits requested, the credits win, since this write comes later.
  if (global_word(memory, kShowCredits) != 0) set_screen(v::kCredits);
  if (global_word(memory, kOptionsAgain) != 0) set_screen(v::kOptions);
}

// The credits run without the front end's database and with a larger ordering table, so this tears
// the shell down, plays them and builds it up again in the same order as start-up: table,
// database, sound.
void FrontScreens::credits_step() {
  auto& memory = screen.memory;
  const std::uint32_t argument = global_word(memory, kShowCredits) - 1;
  delete_database();  // the loop sound's target is cleared with it
  screen.engine(kDbReset);
  // 60000 entries for the credits; the call after them returns to kFrontOrderingSize (40000), the
  // size the other screens were set up with.
  screen.engine(kClearOTag, {60000, 1, 1, 1});
  screen.engine(calls::kCreditsRun, {local_argument(argument)});
  screen.engine(kClearOTag, {kFrontOrderingSize, 1, 0, 0});
  new_database();
  restart_shell_sound();
  // Credits shown at the end of the game lead to the main menu. The word is cleared so that
  // credits opened later from the options return there.
  if (global_word(memory, kGameEndCredits) != 0) {
    set_global_word(memory, kGameEndCredits, 0);
    set_screen(screen_value::kMainMenu);
  } else {
    set_screen(screen_value::kOptions);
  }
}

}  // namespace plankrun::runtime::frontend
