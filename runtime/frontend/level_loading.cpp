// The level load: everything a level needs brought into guest memory in a
// fixed order (the loading screen, the sound banks, each player's skater,
// the shared resources, the level's layout, the HUD images, the skater
// objects and the goals screen), with one player's skater resources and the
// sharing of an animation region between two skaters.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/front_loop_words.h"
#include "runtime/frontend/front_screens.h"
#include "runtime/frontend/shell_words.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_byte;
using core::views::global_half;
using core::views::global_word;
using core::views::set_byte_at;
using core::views::set_global_byte;
using core::views::set_global_word;
using core::views::set_word_at;
using core::views::word_at;
using namespace loop;

namespace calls {
constexpr std::uint32_t kWaitForOptions = 0x4DFE50;       // NetGame_WaitForOptions
constexpr std::uint32_t kApplyReplayHeader = 0x469400;    // Replay_ApplyLoadedHeaderAndRestart
constexpr std::uint32_t kReplayBanner = 0x466A00;         // ReplayLoadingBanner
constexpr std::uint32_t kInitialRand = 0x4C9320;          // Utils_InitialRand
constexpr std::uint32_t kSetUnusedFlag = 0x448F40;        // FileIO_SetUnusedFlag
constexpr std::uint32_t kCurrentCharacter = 0x4B0C30;     // SkaterManager_CurrentCharacter
constexpr std::uint32_t kOpenLevelVab = 0x4AD180;         // Audio_OpenLevelVab
constexpr std::uint32_t kSetReverb = 0x4ADA20;            // SFX_SetReverb
constexpr std::uint32_t kQueueResource = 0x4B37A0;        // PSX_QueueResource
constexpr std::uint32_t kDrainSpooler = 0x4B3DF0;         // PSX_DrainSpooler
constexpr std::uint32_t kParseNodes = 0x4C8130;           // TRG_ParseNodes
constexpr std::uint32_t kCreateRails = 0x4AA5D0;          // Rail_CreateRails
constexpr std::uint32_t kFindRestartByName = 0x4C4C50;    // Trig_FindRestartByName
constexpr std::uint32_t kLoadTriggers = 0x4C5130;         // TRG_LoadFile
constexpr std::uint32_t kExecuteAutoexec = 0x4C8050;      // TRG_ExecuteAutoexec
constexpr std::uint32_t kRegisterAnimations = 0x4CDDC0;   // Replay_RegisterAnimations
constexpr std::uint32_t kLoadAnimation = 0x4B46A0;        // PSX_LoadAnimationResource
constexpr std::uint32_t kImageConstruct = 0x457420;       // BmpImage_Construct
constexpr std::uint32_t kImageNothing = 0x457120;         // Image_Nothing457120
constexpr std::uint32_t kLoadRuntimeSprites = 0x48AD50;   // Panel_LoadRuntimeSprites
constexpr std::uint32_t kBitInit = 0x403680;              // Bit_Init
constexpr std::uint32_t kSkaterObjects = 0x4691E0;        // SkaterObjects_Create
constexpr std::uint32_t kLoadLogos = 0x432330;            // DynamicLogo_LoadAll
constexpr std::uint32_t kExecuteRestart = 0x4C4E30;       // Trig_ExecuteRestart
constexpr std::uint32_t kPadClearAll = 0x489610;          // Pad_ClearAll
constexpr std::uint32_t kGoalsScreen = 0x45DB40;          // GoalsScreen_Run
constexpr std::uint32_t kUpdateSky = 0x42FC70;            // Db_UpdateSky
// One player's skater.
constexpr std::uint32_t kResourceSlot = 0x4B0C60;         // Skater_GetResourceSlot
constexpr std::uint32_t kSlotRecord = 0x4B1430;           // Skater_GetSlotRecord
constexpr std::uint32_t kSwapCustomRecord = 0x4B14A0;     // SkaterManager_SwapCustomRecord
constexpr std::uint32_t kMapEnabledIndex = 0x4B1980;      // Skater_MapEnabledIndex
constexpr std::uint32_t kModelSlot = 0x4B50A0;            // PlayerSpool_ModelSlot
constexpr std::uint32_t kDefinitionConstruct = 0x42F880;  // CustomDefinition_Construct
constexpr std::uint32_t kLoadDefinition = 0x42F950;       // CustomSkater_LoadDefinitionPsx
constexpr std::uint32_t kCustomCreate = 0x423800;         // CustomSkater_Create
constexpr std::uint32_t kCheckedRegion = 0x4203C0;        // MySkater__CheckedRegion
constexpr std::uint32_t kCustomSlotIndex = 0x4B1810;      // Skater_CustomSlotIndex
constexpr std::uint32_t kGetCostume = 0x4B0CD0;           // SkaterManager_GetCostume
constexpr std::uint32_t kSelectModelName = 0x4B1700;      // Skater_SelectModelName
constexpr std::uint32_t kLoadModelFile = 0x4B43E0;        // Skater_LoadModelFile
}  // namespace calls

// Guest words of the load.
constexpr std::uint32_t kLoadingPhase = 0x56DB40;  // byte, read by the texture loaders
// Both words are zeroed at the top of load_game and copied only after the restart has run, so the
// copies carry whatever the steps in between left here, or zeros if nothing wrote.
constexpr std::uint32_t kStartWords = 0x561C50;    // two words, copied to 0x561C58 near the end
constexpr std::uint32_t kStartCopies = 0x561C58;
constexpr std::uint32_t kReplayLoading = 0x56A89C;
constexpr std::uint32_t kTriggerName = 0x52DD14;
// This field and the next two are adjacent words of one level record, reached by adding the record
// size times the level. For level 2 the offset is 856, so the bank name's address is read at
// 0x53C23C + 856 = 0x53C594.
constexpr std::uint32_t kLevelBank = 0x53C23C;      // + 428 L: the sound bank name's address
constexpr std::uint32_t kLevelExtra = 0x53C240;     // + 428 L: byte, the extra resource is needed
constexpr std::uint32_t kLevelTriggers = 0x53C244;  // + 428 L: the trigger file name's address
constexpr std::uint32_t kSpoolShared = 0x56DCAC;    // byte
constexpr std::uint32_t kSpoolSecond = 0x56DD5C;    // byte
constexpr std::uint32_t kSpoolExtra = 0x56DCAD;     // byte
constexpr std::uint32_t kSpoolMark = 0x56DCB4;      // byte, set to 255
// skater_load_player_resources fills this word on each of its paths, and load_game reads it back
// when it shares the animation region. The skaters must therefore be loaded before that loop.
constexpr std::uint32_t kRegions = 0x56A848;        // + 4 i: player i's region index
// Written only when a custom skater is created. The plain model path of
// skater_load_player_resources leaves the word as it was.
constexpr std::uint32_t kCustomSkaters = 0x568648;  // + 4 i: player i's custom skater, or 0
constexpr std::uint32_t kReplayHeader = 0x56B8D4;   // i16
constexpr std::uint32_t kButtonSeen = 0x5618C8;
constexpr std::uint32_t kRestartIndex = 0x56867C;
constexpr std::uint32_t kRestartCount = 0x56E208;
constexpr std::uint32_t kRestartNames = 0x56E1B8;

// Retail texts: names and log lines.
constexpr std::uint32_t kTwoPlayerBank = 0x52CA98;
constexpr std::uint32_t kFlaggedBank = 0x52CA7C;
constexpr std::uint32_t kPlainBank = 0x52CA64;
constexpr std::uint32_t kSharedResource = 0x52CA44;
constexpr std::uint32_t kSecondResource = 0x52CA3C;
constexpr std::uint32_t kExtraResource = 0x52CA08;
constexpr std::uint32_t kParkRestart = 0x52CA00;
constexpr std::uint32_t kAnimationResource = 0x52C9F8;
constexpr std::uint32_t kPreResources = 0x52C9EC;
namespace logs {
constexpr std::uint32_t kStart = 0x52CAAC, kTwoPlayer = 0x52CAA4, kFlagged = 0x52CA88, kPlain = 0x52CA70,
                        kPlayerLoaded = 0x52CA4C, kExtra = 0x52CA14;
}  // namespace logs
constexpr std::uint32_t kAssertRestartSet = 0x52C644;
constexpr std::uint32_t kAssertNoRestarts = 0x52C624;
constexpr std::uint32_t kAssertNoRegion = 0x52C9A4;

constexpr std::uint32_t kRandomSeed = 0x12A6CC58;
constexpr std::uint32_t kLoadingFlag = 2000;
constexpr std::uint32_t kLoadedFlag = 4;
constexpr std::uint32_t kCompetitionMode = 7;
constexpr std::uint32_t kOnePlayerPairMode = 10;
constexpr std::uint64_t kResourceLimit = 16;

// The HUD images: file name, slot word, and the byte set to 1 in the image.
struct HudImage {
  std::uint32_t name, slot, flag_offset;
};
// The order matters: load_game picks the third row by index and hands its image to the runtime
// sprite loader. A new row belongs at the end, or that index must change with it.
constexpr HudImage kHudImages[] = {{0x52C9E0, 0x56B73C, 5}, {0x52C9D0, 0x56B710, 5}, {0x52C9C4, 0x56B70C, 10}};
constexpr std::uint32_t kImageSize = 92;
constexpr std::uint32_t kDefinitionSize = 44;

// PSX region records: 20 records of 68 bytes.
constexpr std::uint32_t kRegionRecords = 0x56D428;
constexpr std::uint32_t kRegionRecordSize = 68;
// Region 3 lies at 0x56D428 + 204 = 0x56D4F4. The index is not checked here, so callers must pass
// 0 to 19.
std::uint32_t region(std::uint32_t index) { return kRegionRecords + kRegionRecordSize * index; }

}  // namespace

namespace {

// The character's flag byte.
std::uint32_t character_flags(const flat_memory::RetailMemory& memory, std::uint32_t character) {
  // Two bits of this byte steer the load: bit 0 picks the sound bank in a one-player game, and the
  // custom-character bit decides the loading order, the way a skater is built and what it shares
  // with the animation region.
  return byte_at(memory, shell::kCharacterFlags + shell::kCharacterRecordSize * character);
}

}  // namespace

// Runs from top to bottom with two early ways out: a replay that takes over before any sound bank
// or skater is loaded, and a button already seen, which skips everything from the skater objects
// on. The loading phase byte changes four times on the way and must keep matching the kind of
// resource being loaded, since the texture loaders read it.
void FrontScreens::load_game() {
  auto& memory = screen.memory;
  const auto log = [&](std::uint32_t text) { screen.services.note("printf_log", {text}, {}); };
  // Engine calls that take a name get its guest address as an argument and the text itself beside
  // it. The limit bounds how far the read may go.
  const auto text = [&](std::uint32_t address, std::uint64_t limit) { return memory.cstring(address, limit); };
  set_global_byte(memory, kLoadingPhase, 1);
  set_global_word(memory, kStartWords, 0);
  set_global_word(memory, kStartWords + 4, 0);
  // Clears the pad trigger before the load begins, so that a press from the menus does not carry
  // over into it.
  set_global_byte(memory, shell::trigger(shell::kPad1, shell::button::kTriangle), 0);
  screen.engine(kClearOTag, {0, 0, 1, 0});
  screen.engine(kLoadingStart, {0});
  screen.engine(calls::kWaitForOptions);
  // By this point only the phase byte, the start words, the trigger byte, the loading screen and
  // the wait for the options have been dealt with. Anything that must also happen for a replay
  // that takes over has to stand above this line.
  if (screen.engine_value(calls::kApplyReplayHeader) != 0) return;  // the replay has taken over
  if (global_word(memory, kReplayLoading) != 0) screen.engine(calls::kReplayBanner);
  const bool park = global_byte(memory, shell::kCustomPark) != 0;
  if (park) screen.engine(kDbReset);
  log(logs::kStart);
  const std::uint32_t level = global_word(memory, shell::kLevel);
  const std::uint32_t record = shell::kLevelRecordSize * level;
  // The branch for ordinary levels reads the name back from this word much later, after the
  // skaters and the shared resources. The word, not the level record, decides which trigger file
  // is loaded.
  set_global_word(memory, kTriggerName, word_at(memory, kLevelTriggers + record));
  // The seed is a constant, so each load that gets this far hands the generator the same starting
  // value.
  screen.engine(calls::kInitialRand, {kRandomSeed});
  screen.engine(calls::kSetUnusedFlag, {kLoadingFlag});

  // The sound bank follows the bare player count, while the number of skaters loaded further down
  // also looks at the game mode. The two can differ, so neither value can stand in for the other.
  const bool two_players = global_word(memory, shell::kPlayers) == 2;
  std::uint32_t bank = 0;
  if (two_players) {
    log(logs::kTwoPlayer);
    bank = kTwoPlayerBank;
  } else {
    // The character is asked for only in a one-player game, because the two-player bank does not
    // depend on who is skating.
    const std::uint32_t c = screen.engine_value(calls::kCurrentCharacter, {shell::kSkaterManager});
    const bool flagged = (character_flags(memory, c) & 1) != 0;
    log(flagged ? logs::kFlagged : logs::kPlain);
    bank = flagged ? kFlaggedBank : kPlainBank;
  }
  screen.engine(kOpenFrontendVab, {bank}, text(bank, kNameLimit));
  const std::uint32_t level_bank = word_at(memory, kLevelBank + record);
  screen.engine(calls::kOpenLevelVab, {level_bank}, text(level_bank, kNameLimit));
  screen.engine(calls::kSetReverb, {0});
  screen.engine(calls::kSetUnusedFlag, {kLoadedFlag});

  // With two players in mode 10 the result is 1: the two-player bank is already open, but only
  // player 0's skater is loaded and given the animation. With two players in another mode it is 2.
  const std::uint32_t players =
      two_players && global_word(memory, shell::kGameMode) != kOnePlayerPairMode ? 2 : 1;
  set_global_byte(memory, kLoadingPhase, 0);
  // Custom skaters are loaded in the first pass and the others in the second, so a plain player 0
  // and a custom player 1 load in the order 1, 0. Two skaters of the same kind keep the order 0,
  // 1.
  for (const bool custom_pass : {true, false}) {
    for (std::uint32_t i = 0; i < players; ++i) {
      // The slot is selected before the flag test, so the manager's selection moves even for a
      // player that this pass skips. The answer is the character whose flags are read.
      const std::uint32_t c = screen.engine_value(kSelectManagerSlot, {i > 0 ? 1u : 0u});
      const bool custom = (character_flags(memory, c) & shell::kCustomCharacterFlag) != 0;
      if (custom != custom_pass) continue;
      skater_load_player_resources(i);
      log(logs::kPlayerLoaded);
    }
  }
  set_global_byte(memory, kLoadingPhase, 1);

  const auto queue = [&](std::uint32_t name) {
    return screen.engine_value(calls::kQueueResource, {name, 0, 0, 1}, text(name, kResourceLimit));
  };
  // Two resources are queued first and then worked off by a single drain. The queue's answers are
  // kept as bytes.
  set_global_byte(memory, kSpoolShared, queue(kSharedResource));
  set_global_byte(memory, kSpoolSecond, queue(kSecondResource));
  set_global_byte(memory, kSpoolMark, 255);
  screen.engine(calls::kDrainSpooler);
  // Only levels with this byte set need the third resource. It is queued after the first drain, so
  // it needs a drain of its own.
  if (byte_at(memory, kLevelExtra + record) != 0) {
    log(logs::kExtra);
    set_global_byte(memory, kSpoolExtra, queue(kExtraResource));
    screen.engine(calls::kDrainSpooler);
  }

  // A custom park gets its layout from the editor command, while an ordinary level loads a trigger
  // file and runs its autoexec. Both then parse the nodes before creating the rails. Only the park
  // looks up a restart by name here.
  if (park) {
    screen.engine(kEditorNothingA);
    screen.engine(kEditorCommand, {1, 0});
    screen.engine(kEditorNothingB);
    screen.engine(calls::kParseNodes);
    screen.engine(calls::kCreateRails);
    if (global_word(memory, shell::kGameMode) == kCompetitionMode) {
      // A competition in a park must begin with restart index 0 and at least one restart. The name
      // then comes from the first entry of the table, at 0x56E1B8.
      if (global_word(memory, kRestartIndex) != 0) screen.services.assert_failed(kAssertRestartSet);
      if (global_word(memory, kRestartCount) == 0) screen.services.assert_failed(kAssertNoRestarts);
      const std::uint32_t name = word_at(memory, kRestartNames + 4 * global_word(memory, kRestartIndex));
      screen.engine(calls::kFindRestartByName, {name}, text(name, kFormatLimit));
    } else {
      screen.engine(calls::kFindRestartByName, {kParkRestart}, text(kParkRestart, kResourceLimit));
    }
  } else {
    const std::uint32_t triggers = global_word(memory, kTriggerName);
    screen.engine(calls::kLoadTriggers, {triggers}, text(triggers, kNameLimit));
    screen.engine(calls::kExecuteAutoexec);
    screen.engine(calls::kParseNodes);
    screen.engine(calls::kCreateRails);
  }
  if (global_half(memory, kReplayHeader) != 0) screen.engine(calls::kRegisterAnimations);
  const std::uint32_t animation =
      screen.engine_value(calls::kLoadAnimation, {kAnimationResource, 1}, text(kAnimationResource, kResourceLimit));
  // Each player's region takes the animation from the one resource loaded above, with the flag set
  // to 1 for a custom character. The loop uses the same player count as the skater loading, so
  // each region word it reads has been filled.
  for (std::uint32_t i = 0; i < players; ++i) {
    const std::uint32_t c = screen.engine_value(kSelectManagerSlot, {i});
    psx_share_animation_region(global_word(memory, kRegions + 4 * i), animation,
                               (character_flags(memory, c) & shell::kCustomCharacterFlag) != 0 ? 1 : 0);
  }

  screen.engine(calls::kSetUnusedFlag, {kLoadingFlag});
  screen.engine(kPreCreateManager);
  const std::uint32_t manager = global_word(memory, kPreManager);
  // The HUD images and the runtime sprites are built between this load and the unload below, which
  // names the same resource. Code that needs its contents must stay between the two.
  screen.engine(kPreLoad, {manager, kPreResources, 1}, text(kPreResources, kNameLimit));
  for (const HudImage& row : kHudImages) {
    const std::uint32_t block = screen.operator_new(kImageSize);
    // If the allocation fails, the constructor is skipped and the slot gets 0, so a pointer from
    // an earlier load does not stay in it.
    const std::uint32_t image =
        block == 0 ? 0 : screen.engine_value(calls::kImageConstruct, {block, row.name, 1, 64, 64},
                                             text(row.name, kNameLimit));
    set_global_word(memory, row.slot, image);
    screen.engine(calls::kImageNothing, {image});
    // Without an image there is no byte to set: the heap was full.
    if (image != 0) set_byte_at(memory, image + row.flag_offset, 1);
  }
  // With a host present, the sprite loader is handed the third image from its slot. Without one it
  // is called with no arguments. Either way the loop above must have filled the slots first.
  if (screen.services.host != nullptr) {
    screen.engine(calls::kLoadRuntimeSprites, {global_word(memory, kHudImages[2].slot)});
  } else {
    screen.engine(calls::kLoadRuntimeSprites);
  }
  screen.engine(kPreUnload, {manager, kPreResources}, text(kPreResources, kNameLimit));
  screen.engine(kPreDestroy);
  screen.engine(calls::kBitInit);
  screen.engine(calls::kSetUnusedFlag, {kLoadedFlag});

  const std::uint32_t seen = global_word(memory, kButtonSeen);
  set_global_byte(memory, kLoadingPhase, 0);
  // The phase byte is already back to 0 when this returns, so it ends the same on both ways. A
  // button seen earlier skips the skater objects, logos, restart, start-word copies, goals screen
  // and final wait.
  if (seen != 0) return;
  screen.engine(calls::kSkaterObjects);
  screen.engine(calls::kLoadLogos);
  screen.engine(calls::kExecuteRestart);
  set_global_word(memory, kStartCopies, global_word(memory, kStartWords));
  set_global_word(memory, kStartCopies + 4, global_word(memory, kStartWords + 4));
  // Clearing the pads just before the goals screen drops what was pressed during the load, before
  // the goals screen and the final wait run.
  screen.engine(calls::kPadClearAll);
  if (park) screen.engine(kClearOTag, {0, 0, 1, 0});
  screen.engine(calls::kGoalsScreen);
  if (park) screen.engine(calls::kUpdateSky);
  wait_for_button(0);
}

// Three cases are tried in order: a skater with a record of its own, a custom character, and a
// plain model. The first one wins even if the character also has the custom flag. Every case ends
// by storing the player's region index.
void FrontScreens::skater_load_player_resources(std::uint32_t player) {
  auto& memory = screen.memory;
  const std::uint32_t region_word = kRegions + 4 * player;
  const std::uint32_t custom_word = kCustomSkaters + 4 * player;
  const bool live = screen.services.host != nullptr;
  const std::uint32_t character = screen.engine_value(calls::kResourceSlot, {shell::kSkaterManager, player});
  const std::uint32_t own_record = screen.engine_value(calls::kSlotRecord, {shell::kSkaterManager, player});

  // A custom-skater definition made, loaded for the skater that `first`
  // answers (asked once the definition exists) and deleted again.
  const auto load_definition = [&](const auto& first, std::uint32_t model) {
    // Without memory the definition is 0. The loader is still called with it, and only the
    // deletion is skipped.
    const std::uint32_t block = screen.operator_new(kDefinitionSize);
    const std::uint32_t definition = block == 0 ? 0 : screen.engine_value(calls::kDefinitionConstruct, {block});
    screen.engine(calls::kLoadDefinition, {definition, first(), 0, model});
    if (definition != 0) screen.menus->vcall_item("virtual_delete", definition, 0, {1});
  };
  // The region is asked from the skater just created, so the creation has to come first. Both
  // words belong to the same player.
  const auto create = [&](std::uint32_t first, std::uint32_t model) {
    const std::uint32_t skater = screen.engine_value(calls::kCustomCreate, {first, model, 0, 0, 0});
    set_global_word(memory, custom_word, skater);
    set_global_word(memory, region_word, screen.engine_value(calls::kCheckedRegion, {skater}));
  };

  if (own_record != 0) {
    // The same swap call stands before and after the work of this branch, so the player's own
    // record is in place only while the skater is built. A return added in between would leave the
    // records swapped.
    screen.engine(calls::kSwapCustomRecord, {shell::kSkaterManager, player});
    const std::uint32_t mapped = screen.engine_value(calls::kMapEnabledIndex, {player});
    if (live) {
      screen.engine(kSelectCharacterChecked, {mapped, player});
    } else {
      screen.engine(kSelectCharacterChecked, {mapped});
    }
    // The index is asked again after the character has been selected, and this second answer picks
    // the model slot.
    const std::uint32_t enabled = screen.engine_value(calls::kMapEnabledIndex, {player});
    const std::uint32_t model = screen.engine_value(calls::kModelSlot, {player, enabled});
    load_definition([&] { return player; }, model);
    create(player, model);
    screen.engine(calls::kSwapCustomRecord, {shell::kSkaterManager, player});
    return;
  }
  if ((byte_at(memory, shell::kCharacterFlags + shell::kCharacterRecordSize * character) &
       shell::kCustomCharacterFlag) != 0) {
    const std::uint32_t model = screen.engine_value(calls::kModelSlot, {player, character});
    // Asked once while the definition is loaded and once more for the creation. Both calls use the
    // same character, and both use the one model slot found above.
    const auto custom_slot = [&] { return screen.engine_value(calls::kCustomSlotIndex, {character}); };
    load_definition(custom_slot, model);
    create(custom_slot(), model);
    return;
  }
  const std::uint32_t costume = screen.engine_value(calls::kGetCostume, {shell::kSkaterManager, player});
  const std::uint32_t name = screen.engine_value(calls::kSelectModelName, {character, costume});
  set_global_word(memory, region_word, screen.engine_value(calls::kLoadModelFile, {name, player}));
}

// Words 32 and 28 go from the source to the destination, and word 24 follows only when the flag is
// set. Word 20 goes the other way. With two players sharing one source, its word 20 therefore ends
// up as the second player's.
void FrontScreens::psx_share_animation_region(std::uint32_t destination, std::uint32_t source, std::uint32_t flag) {
  auto& memory = screen.memory;
  // 0xFFFFFFFF means that the player has no region. As an index it would wrap to 0x56D3E4, 68
  // bytes before the table, so the check stands before the first write.
  if (destination == 0xFFFFFFFF) screen.services.assert_failed(kAssertNoRegion);
  const std::uint32_t d = region(destination), s = region(source);
  set_word_at(memory, d + 32, word_at(memory, s + 32));
  set_word_at(memory, d + 28, word_at(memory, s + 28));
  set_word_at(memory, s + 20, word_at(memory, d + 20));
  if (flag != 0) set_word_at(memory, d + 24, word_at(memory, s + 24));
}

}  // namespace plankrun::runtime::frontend
