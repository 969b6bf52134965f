// The trick manager (one entry per trick of the loaded trick file), the
// player trick tables built at the start of a level, the per-character trick
// configuration records and the trick-tip reset. The trick data is decoded
// by the shared trick database; this kit reads the guest inputs and writes
// the results back.

#include <string>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/createobj/create_obj_kit.h"
#include "shared/tricks/retail_image.h"
#include "shared/tricks/trick_database.h"
#include "shared/tricks/trick_table.h"
#include "shared/tricks/trick_tips.h"

namespace plankrun::runtime::createobj {

namespace {

namespace views = core::views;

constexpr std::uint32_t kCommonBaseVtable = 0x5184B4;

// The trick manager object.
constexpr std::uint32_t kTrickManagerVtable = 0x519828;
constexpr std::uint32_t kTrickManagerSize = 5132;
constexpr std::uint32_t kEntries = 4, kEntrySize = 40;
constexpr std::uint32_t kEntrySourceKey = 32, kEntryCost = 34, kEntryFlags = 36, kEntryExtra = 38;
constexpr std::uint32_t kTrickCount = 5124;
constexpr std::uint32_t kLoadedHere = 5128;

// The trick file and the tables.
constexpr std::uint32_t kTricksLoadBinary = 0x492A90;
constexpr std::uint32_t kUnloadTricks = 0x492B20;
constexpr std::uint32_t kTricksImage = 0x56A894;
constexpr std::uint32_t kTricksImageSize = 0x8190;
constexpr std::uint32_t kKeyStreamOffsets = 0x568688;  // section 0: an i16 per character
constexpr std::uint32_t kTrickConfigs = 0x568A6C, kTrickConfigSize = 260, kBindingBlock = 204;
constexpr std::uint32_t kBindingBlockSize = 53;
constexpr std::uint32_t kSharedBlock = 0x56A690;
constexpr std::uint32_t kSharedKeyStream = 0x56A850;
constexpr std::uint32_t kPlayerTables[2] = {0x568A50, 0x568A4C};
constexpr std::uint32_t kPlayers = 0x533F3C;
constexpr std::uint32_t kNoTable = 0x541454;

// The skater manager's slot bank and its members.
constexpr std::uint32_t kSlotBank = 0x56C580;
constexpr std::uint32_t kSlotRecord = 0x4B1430;     // Skater_GetSlotRecord
constexpr std::uint32_t kLoadedBlock = 0x4B1570;    // SkaterManager_LoadedBlock
constexpr std::uint32_t kResourceSlot = 0x4B0C60;   // Skater_GetResourceSlot
constexpr std::uint32_t kCostume = 0x4B0CD0;        // SkaterManager_GetCostume
constexpr std::uint32_t kMapEnabledIndex = 0x4B1980; // Skater_MapEnabledIndex
constexpr std::uint32_t kTrickManagerDelete = 0x4BB770;

// The retail source-location words.
constexpr std::uint32_t kSourceLine = 0x568638;
constexpr std::uint32_t kSourceFile = 0x56881C;
constexpr std::uint32_t kSourceFileText = 0x54108C;
constexpr std::uint32_t kTableBuildLine = 1215, kTableBuiltLine = 1335;

constexpr std::uint32_t kTrickTips = 0x56DB98;

}  // namespace

// 0x416050 TrickConfig_FindByCharacter
std::uint32_t CreateObjKit::find_trick_config(std::uint32_t character) { return kTrickConfigs + kTrickConfigSize * character; }

// 0x4BB4F0 Tricks_InitializeManager
std::uint32_t CreateObjKit::trick_manager_construct(std::uint32_t self) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, self, kTrickManagerVtable);
  views::set_word_at(memory, self + kTrickCount, 0);
  views::set_word_at(memory, self + kLoadedHere, bridge.engine_value(kTricksLoadBinary));
  const std::uint32_t image = views::global_word(memory, kTricksImage);
  // Without a loaded trick file there are no tricks to list.
  if (image == 0) return self;
  std::vector<std::uint8_t> bytes = memory.bytes(image, kTricksImageSize);
  const TrickDatabase database = TrickDatabase::build(bytes);
  memory.write(image, bytes);  // the names are lower-cased in the image
  std::uint32_t entry = self + kEntries;
  for (const TrickRecord& record : database.records()) {
    bridge.set_string(entry, record.name);
    views::set_half_at(memory, entry + kEntrySourceKey, record.source_key);
    views::set_half_at(memory, entry + kEntryCost, record.cost);
    views::set_half_at(memory, entry + kEntryFlags, record.flags);
    views::set_half_at(memory, entry + kEntryExtra, record.extra_word);
    entry += kEntrySize;
  }
  views::set_word_at(memory, self + kTrickCount, static_cast<std::uint32_t>(database.records().size()));
  return self;
}

// 0x4BB790 TrickManager_Destructor
void CreateObjKit::trick_manager_destruct(std::uint32_t self) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, self, kTrickManagerVtable);
  if (views::word_at(memory, self + kLoadedHere) != 0) bridge.engine(kUnloadTricks);
  views::set_word_at(memory, self, kCommonBaseVtable);
}

// 0x4BB770 TrickManager_DeletingDestructor
std::uint32_t CreateObjKit::trick_manager_scalar_delete(std::uint32_t self, std::uint32_t flags) {
  trick_manager_destruct(self);
  if ((flags & 1) != 0) operator_delete(self);
  return self;
}

// 0x4BCF00 TrickTable_BuildForPlayer
void CreateObjKit::trick_table_build(std::uint32_t /*self*/, std::uint32_t player, std::uint32_t table) {
  auto& memory = bridge.memory;
  views::set_global_word(memory, kSourceLine, kTableBuildLine);
  copy_string(kSourceFile, kSourceFileText);
  if (table == 0) {
    bridge.services.assert_failed(kNoTable);
    return;  // no buffer to build into
  }
  const std::uint32_t image = views::global_word(memory, kTricksImage);
  const auto key_stream_of = [&](std::uint32_t character) {
    const std::uint32_t offsets = views::global_word(memory, kKeyStreamOffsets);
    return image + static_cast<std::uint32_t>(views::short_at(memory, offsets + 2 * character));
  };
  std::uint32_t block, key_stream;
  if (method(kSlotRecord, kSlotBank, {player}) != 0) {
    const std::uint32_t character = bridge.engine_value(kMapEnabledIndex, {0});
    block = method(kLoadedBlock, kSlotBank, {player});
    key_stream = key_stream_of(character);
  } else {
    const std::uint32_t character = method(kResourceSlot, kSlotBank, {player});
    block = find_trick_config(character) + kBindingBlock;
    key_stream = key_stream_of(character);
    if (character == 0 && method(kCostume, kSlotBank, {player}) == 2) {
      block = kSharedBlock;
      key_stream = views::global_word(memory, kSharedKeyStream);
    }
  }

  std::vector<std::uint8_t> bytes = memory.bytes(image, kTricksImageSize);
  const TrickDatabase database = TrickDatabase::build(bytes);
  const std::size_t notes = database.notes().size();
  const std::vector<std::uint8_t> binding = memory.bytes(block, kBindingBlockSize);
  // A key stream before the image is an offset past its end: the build refuses it.
  const std::vector<std::uint16_t> words =
      trick_table_build_for_player(database, bytes, static_cast<std::uint32_t>(key_stream - image), binding);
  if (database.notes().size() > notes) {
    throw TrickDatabaseFault("TrickTable_BuildForPlayer: " + database.notes()[notes]);
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    views::set_half_at(memory, table + 2 * static_cast<std::uint32_t>(i), words[i]);
  }
  views::set_global_word(memory, kSourceLine, kTableBuiltLine);
  copy_string(kSourceFile, kSourceFileText);
}

// 0x4BD1E0 TrickRuntime_BuildPlayerTables
void CreateObjKit::build_player_tables() {
  auto& memory = bridge.memory;
  std::uint32_t manager = operator_new(kTrickManagerSize);
  if (manager != 0) manager = method(0x4BB4F0, manager);
  method(0x4BCF00, manager, {0, views::global_word(memory, kPlayerTables[0])});
  if (views::global_word(memory, kPlayers) == 2) method(0x4BCF00, manager, {1, views::global_word(memory, kPlayerTables[1])});
  // The manager's deleting destructor: the trick file is unloaded when it loaded it.
  if (manager != 0) method(kTrickManagerDelete, manager, {1});
}

// 0x4C4570 TrickTips_Reset
void CreateObjKit::tips_reset() {
  auto& memory = bridge.memory;
  std::vector<std::uint8_t> bytes = memory.bytes(kTrickTips, kTrickTipStateSize);
  TrickTipState state{RetailImage(bytes)};
  trick_tips_reset(state);
  memory.write(kTrickTips, bytes);
}

}  // namespace plankrun::runtime::createobj
