// The level launch: the front end's resources taken down, one level played
// through the game's launch, and the front end built again; with it the
// shell's looping music, the equipment bytes kept per skater slot and the
// address of a character's texture-set entry.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_loop_words.h"
#include "runtime/frontend/shell/front_screens.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_half;
using core::views::global_int;
using core::views::global_word;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using namespace loop;

namespace calls {
constexpr std::uint32_t kSpoolDestroy = 0x4B5190;      // PlayerSpool_Destroy
constexpr std::uint32_t kSpoolCreate = 0x4B50E0;       // PlayerSpool_Create
constexpr std::uint32_t kEditorMapsFree = 0x4327A0;    // EditorMaps_Free
constexpr std::uint32_t kCompetitionInit = 0x4195E0;   // Competition_InitIfActive
constexpr std::uint32_t kCompetitionObject = 0x55FE28;  // its object, the first word of every competition routine
constexpr std::uint32_t kLaunchGame = 0x46A8D0;        // LaunchGame
constexpr std::uint32_t kClearRegion = 0x4B32F0;       // PSX_ClearRegion
constexpr std::uint32_t kInitRestart = 0x4586F0;       // Init_Restart
constexpr std::uint32_t kGetResourceSlot = 0x4B0C60;   // Skater_GetResourceSlot
}  // namespace calls

constexpr std::uint32_t kReplayInstructions = 0x5361D0;
// Both replay words are 16 bits wide and signed, so the launch sign-extends them before they
// replace its arguments.
constexpr std::uint32_t kReplayLevel = 0x56B8DA;  // i16
constexpr std::uint32_t kReplayMode = 0x56B8DC;   // i16
constexpr std::uint32_t kLaunchWord = 0x5618CC;
constexpr std::uint32_t kGapTable = 0x56DD58;
constexpr std::uint32_t kParkRegion = 0x5613BC;
constexpr std::uint32_t kLaunchLog = 0x52CEE8;
constexpr std::uint32_t kAssertParkReplay = 0x52CEC4;

// The gap tables: a custom park's, the first levels' and the later levels'.
constexpr std::uint32_t kParkGaps = 0x5283D0;
constexpr std::uint32_t kLevelGaps = 0x541990;
constexpr std::uint32_t kLaterGaps = 0x546110;

// The sound options and the looping sound.
constexpr std::uint32_t kMusicVolume = 0x52BE48;
constexpr std::uint32_t kEffectsVolume = 0x52BE44;
constexpr std::uint32_t kShellLoopSound = 157;

// Equipment bytes of the three kinds: the per-slot table, the current byte
// and the saved byte of each player, and the last slot seen per player.
struct EquipmentKind {
  // All three are guest base addresses. The table is indexed by slot, while current and saved are
  // indexed by player, 0 or 1, one byte each.
  std::uint32_t table, current, saved;
};
// The tables lie 20 bytes apart, 0x55FAFA, 0x55FB0E and 0x55FB22, and the third ends where the
// current bytes begin at 0x55FB36. A slot of 20 or more would therefore read into a neighbouring
// field.
constexpr EquipmentKind kKindA = {0x55FAFA, 0x55FB36, 0x56A2DC};
constexpr EquipmentKind kKindB = {0x55FB0E, 0x55FB38, 0x56A688};
constexpr EquipmentKind kKindC = {0x55FB22, 0x55FB3A, 0x56A2E0};
constexpr std::uint32_t kLastSlot = 0x55FAF8;

// Texture-set entries: 32 bytes each, in the character records or, beyond
// the eighth, in the second table of flagged characters.
constexpr std::uint32_t kEntrySize = 32;
constexpr std::uint32_t kCharacterEntries = 0x53A3FC;
constexpr std::uint32_t kSecondEntries = 0x53BF78;
constexpr std::uint32_t kAssertSlot = 0x52CF24;
constexpr std::uint32_t kAssertEntry = 0x52CF10;

constexpr std::uint32_t kEditorBufferSize = 100488;
constexpr std::uint32_t kFrontBufferSize = 40000;

}  // namespace

// Runs one level from teardown to rebuild. The order matters: the front end's resources go before
// kLaunchGame and are created again after it. During a replay the level and mode arguments are
// replaced by the replay's own values.
void FrontScreens::launch_game_level(std::uint32_t level, std::uint32_t mode) {
  auto& memory = screen.memory;
  set_global_word(memory, kReplayInstructions, 0xFFFFFFFF);
  screen.services.note("printf_log", {kLaunchLog}, {});
  const bool replay = replay_playing();
  if (replay) {
    if (global_byte(memory, shell::kCustomPark) != 0) screen.services.assert_failed(kAssertParkReplay);
    replay_swap_in();
    // The cast through int16 keeps negative values: a stored 0xFFFF becomes 0xFFFFFFFF, not 65535.
    level = static_cast<std::uint32_t>(static_cast<std::int16_t>(global_half(memory, kReplayLevel)));
    mode = static_cast<std::uint32_t>(static_cast<std::int16_t>(global_half(memory, kReplayMode)));
  }
  screen.engine(kPreDestroy);
  screen.engine(calls::kSpoolDestroy);
  // Triangle is cleared on both pads, as a new press and as a held button, so that a press
  // recorded in the menus is not read again by what runs next.
  set_global_byte(memory, shell::trigger(shell::kPad1, shell::button::kTriangle), 0);
  set_global_byte(memory, shell::trigger(shell::kPad2, shell::button::kTriangle), 0);
  set_global_byte(memory, shell::held(shell::kPad1, shell::button::kTriangle), 0);
  set_global_byte(memory, shell::held(shell::kPad2, shell::button::kTriangle), 0);
  set_global_word(memory, kLaunchWord, 0);
  set_global_word(memory, shell::kGameMode, mode);
  // Modes 1, 2, 3 and 10 are played by one player; every other value sets two.
  const bool one_player = mode == 1 || mode == 2 || mode == 3 || mode == 10;
  set_global_word(memory, shell::kPlayers, one_player ? 1 : 2);
  if (global_byte(memory, shell::kCustomPark) != 0) {
    set_global_word(memory, kGapTable, kParkGaps);
  } else {
    // The gap table follows the shell's level word, not the level argument. The comparison is
    // signed: level 9 takes kLevelGaps, level 10 takes kLaterGaps unless it equals
    // kCustomParkLevel.
    const std::int32_t index = global_int(memory, shell::kLevel);
    if (index < 10 || index == static_cast<std::int32_t>(kCustomParkLevel)) {
      set_global_word(memory, kGapTable, kLevelGaps);
      // The editor maps are freed on this branch alone; the other two leave them in place, so the
      // rebuild below tests their word before it allocates.
      screen.engine(calls::kEditorMapsFree);
    } else {
      set_global_word(memory, kGapTable, kLaterGaps);
    }
  }
  // The word stays 0 for the whole launch and returns to 1 before the rebuild starts.
  set_global_word(memory, kFrontEndActive, 0);
  if (replay_level_flag()) screen.engine(calls::kCompetitionInit, {calls::kCompetitionObject});
  screen.engine(calls::kLaunchGame, {level});
  // With no host attached, the level's exit value is taken from the services under the launch
  // call's name. With a host, this function leaves kLevelExit alone.
  if (screen.services.host == nullptr) {
    set_global_word(memory, kLevelExit, screen.services.value(engine_name(calls::kLaunchGame), 0));
  }
  set_global_word(memory, kFrontEndActive, 1);
  if (global_byte(memory, shell::kCustomPark) != 0) {
    screen.engine(calls::kClearRegion, {global_word(memory, kParkRegion), 0, 0});
  }
  screen.engine(calls::kInitRestart, {0, 0x10});
  screen.engine(kDbReset);
  // The park name is formatted again only together with a new allocation; maps that survived the
  // level keep the name as it is.
  if (global_word(memory, kEditorMaps) == 0) {
    screen.engine(kEditorMapsAlloc);
    const std::uint32_t format = global_word(memory, kParkNameFormat);
    screen.services.note("sprintf", {kParkName, format}, memory.cstring(format, kFormatLimit));
  }
  screen.engine(kPreCreateManager);
  screen.engine(calls::kSpoolCreate);
  screen.engine(kOpenFrontendVab, {kFrontendBank}, memory.cstring(kFrontendBank, kNameLimit));
  // A park test asks for the larger size, 100488 against 40000, and passes different flags.
  if (global_byte(memory, kParkTest) != 0) {
    screen.engine(kClearOTag, {kEditorBufferSize, 1, 1, 1});
  } else {
    screen.engine(kClearOTag, {kFrontBufferSize, 1, 0, 0});
  }
  new_database();
  // start_shell_music multiplies the music volume by this word, so while it is 0 the loop's
  // computed level is 0 as well.
  set_global_word(memory, kSoundLevel, 0);
  restart_shell_sound();
  // The flag read at the start decides this, not a new query, so the swap out always pairs with
  // the swap in even if the replay state changed during the level.
  if (replay) replay_swap_out();
}

// Starts the loop at a level made from the music volume and the sound level, then keeps the voice
// so the sound can be addressed later.
void FrontScreens::start_shell_music() {
  auto& memory = screen.memory;
  // The product is formed unsigned, so overflow wraps instead of being undefined, and is then read
  // as signed for the division. With a volume of 200 and a sound level of 255 it is 51000; divided
  // by 255 that is 200, and halved, 100.
  const std::int32_t volume = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(global_int(memory, kMusicVolume)) * global_word(memory, kSoundLevel));
  const std::uint32_t effects = global_word(memory, kEffectsVolume);
  // The effects volume is held at full just for the sfx call and then restored, so the player's
  // effects setting does not also scale the music.
  set_global_word(memory, kEffectsVolume, kSoundFull);
  const std::int32_t level = (volume / 255) >> 1;
  screen.services.note("sfx", {kShellLoopSound, static_cast<std::uint32_t>(level), 0}, {});
  const std::uint32_t voice = screen.services.value("sfx", 0);
  set_global_word(memory, kEffectsVolume, effects);
  set_global_word(memory, kSoundVoice, voice);
}

// Works in one of two directions for each player. If the slot is unchanged, the current bytes are
// copied to the saved ones; if it changed, the new slot's table bytes overwrite both. The tables
// themselves are never written here.
void FrontScreens::sync_skater_slots() {
  auto& memory = screen.memory;
  for (std::uint32_t p = 0; p < 2; ++p) {
    const std::uint32_t slot = screen.engine_value(calls::kGetResourceSlot, {shell::kSkaterManager, p});
    // Only the slot's low byte is compared, because the last slot is kept as a byte.
    if ((slot & 0xFF) == global_byte(memory, kLastSlot + p)) {
      const std::uint32_t b = global_byte(memory, kKindB.current + p);
      const std::uint32_t a = global_byte(memory, kKindA.current + p);
      const std::uint32_t c = global_byte(memory, kKindC.current + p);
      set_global_byte(memory, kKindB.saved + p, b);
      set_global_byte(memory, kKindA.saved + p, a);
      set_global_byte(memory, kKindC.saved + p, c);
      continue;
    }
    set_global_byte(memory, kLastSlot + p, slot);
    // For player index 1 moving to slot 5, kind B is read at 0x55FB13 and stored at 0x55FB39 and
    // 0x56A689.
    const std::uint32_t b = byte_at(memory, kKindB.table + slot);
    set_global_byte(memory, kKindB.current + p, b);
    set_global_byte(memory, kKindB.saved + p, b);
    const std::uint32_t a = byte_at(memory, kKindA.table + slot);
    set_global_byte(memory, kKindA.current + p, a);
    const std::uint32_t c = byte_at(memory, kKindC.table + slot);
    set_global_byte(memory, kKindA.saved + p, a);
    set_global_byte(memory, kKindC.current + p, c);
    set_global_byte(memory, kKindC.saved + p, c);
  }
}

// Returns a guest address and reads nothing from the entry. An ordinary character has entries 0 to
// 7, a flagged one 0 to 19.
std::uint32_t FrontScreens::texture_set_entry(std::uint32_t slot, std::uint32_t entry) {
  if (slot >= shell::kCharacters) screen.services.assert_failed(kAssertSlot);
  const std::uint32_t own = kCharacterEntries + shell::kCharacterRecordSize * slot + kEntrySize * entry;
  const std::uint32_t flags = byte_at(screen.memory, shell::kCharacterFlags + shell::kCharacterRecordSize * slot);
  if ((flags & shell::kCustomCharacterFlag) != 0) {
    if (entry >= 20) screen.services.assert_failed(kAssertEntry);
    // The second table is indexed by the full entry number, without subtracting 8: entry 8 is at
    // 0x53BF78 + 256 = 0x53C078. The slot plays no part in that address, so flagged characters
    // share entries 8 to 19.
    return static_cast<std::int32_t>(entry) > 7 ? kSecondEntries + kEntrySize * entry : own;
  }
  if (entry >= 8) screen.services.assert_failed(kAssertEntry);
  return own;
}

}  // namespace plankrun::runtime::frontend
