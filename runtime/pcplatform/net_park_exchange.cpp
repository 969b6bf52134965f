// The custom park of a network match and the career stash: choosing the
// session's park (the host keeps a copy to send, the guest saves the park it
// received as a park file), putting the host's park back, loading the park
// file on the guest, and putting the career's runtime words aside for the
// match.

#include <cstdint>
#include <utility>

#include "runtime/pcplatform/net_game.h"
#include "runtime/pcplatform/net_session_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace netsession;

constexpr std::uint32_t kChooseLog = 0x54A6F8;
constexpr std::uint32_t kLoadLog = 0x54A730;
constexpr std::uint32_t kStashLog = 0x54A754;
constexpr std::uint32_t kRestoreLog = 0x54A788;

// The park editor's globals and routines.
constexpr std::uint32_t kParkBuilt = 0x5614C4;
constexpr std::uint32_t kMapState = 0x5614BC;
constexpr std::uint32_t kGridRowTable = 0x5614CC;  // its first word: the editor park data
constexpr std::uint32_t kSetParkName = 0x432980;   // EditorGlobal_SetParkName
constexpr std::uint32_t kSaveCustomLevel = 0x4F62C0;  // ZDSTUB_SaveCustomLevel
constexpr std::uint32_t kLoadCustomLevel = 0x4F6140;  // ZDSTUB_LoadCustomLevel

// The career stash.
constexpr std::uint32_t kCurrentLevel = 0x561C90;
constexpr std::uint32_t kSkaterManager = 0x56C580;
constexpr std::uint32_t kCharacterOfSlot = 0x4B0C60;  // Skater_GetResourceSlot
constexpr std::uint32_t kCareerRecord = 0x416050;     // TrickConfig_FindByCharacter
constexpr std::uint32_t kLevelBytes = 38;
constexpr std::uint32_t kStashedLevelByte = 0x6A3D5C;
constexpr std::uint32_t kStashValid = 0x6A3D60;

// (career word, stash slot), in the order they are saved; all but the last
// are restored.
constexpr std::pair<std::uint32_t, std::uint32_t> kStash[] = {
    {0x56B760, 0x6A3DA4}, {0x56DB8C, 0x6A3DA8}, {0x56A890, 0x6A3DB4}, {0x56A868, 0x6A3DB0}, {0x56B7F4, 0x6A3DA0},
    {0x56A8F8, 0x6A3D9C}, {0x56A948, 0x6A3DBC}, {0x533FA0, 0x6A3D98}, {0x56A904, 0x6A3DB8}, {0x56B7EC, 0x6A3DC0},
};
constexpr std::size_t kRestoredPairs = 9;

}  // namespace

std::uint32_t NetGame::editor_park_data() { return word(bridge.memory, word(bridge.memory, kGridRowTable)); }

// 0x4DE180 NetGame_SetCustomLevel
std::uint32_t NetGame::set_custom_level(std::uint32_t level, std::uint32_t name) {
  auto& memory = bridge.memory;
  bridge.log_line(kChooseLog);
  set_byte(memory, kLocalPlayer + kPlayerCustomPark, 0);
  set_word(memory, kNetLevel, level);
  if (level == kNoCustomLevel) {
    set_byte(memory, kParkBuilt, 0);
    if (word(memory, kMapState) != 1) set_word(memory, kMapState, 0);
    bridge.engine(kSetParkName, {0, 1});
    return 0;
  }
  if (name == 0) return 0;
  // The name is cut to the 32-byte buffer before the exchange buffer.
  copy_text_cut(memory, word(memory, kParkNamePointer), kParkNameField, name);
  set_byte(memory, kLocalPlayer + kPlayerCustomPark, 1);
  set_byte(memory, kParkBuilt, 1);
  if (is_guest() != 0) bridge.engine(kSaveCustomLevel, {name, 1, editor_park_data(), kParkDataSize});
  if (level != 0) bridge.engine(kSetParkName, {name, 1});
  if (is_host() != 0) memory.copy(kParkExchange, editor_park_data(), kParkDataSize);
  return 0;
}

// 0x4DE270 NetGame_RestoreLevel: the host's own park back into the editor.
std::uint32_t NetGame::restore_level() {
  auto& memory = bridge.memory;
  if (is_host() == 0 || byte(memory, kLocalPlayer + kPlayerCustomPark) == 0) return 0;
  memory.copy(editor_park_data(), kParkExchange, kParkDataSize);
  set_byte(memory, kParkBuilt, 1);
  set_word(memory, kMapState, 3);
  return 0;
}

// 0x4DE2B0 NetGame_LoadCustomLevel: 1 when there is nothing to load.
std::uint32_t NetGame::load_custom_level() {
  const auto& memory = bridge.memory;
  if (!session_active(memory) || word(memory, kNetLevel) == kNoCustomLevel) return 1;
  bridge.log_line(kLoadLog);
  return bridge.engine_value(kLoadCustomLevel, {kParkName, word(memory, kNetLevel), 1, editor_park_data()});
}

// The career record's byte of the current level, for the character of
// player slot 0.
std::uint32_t NetGame::career_level_byte() {
  const std::uint32_t character = bridge.thiscall_value(kCharacterOfSlot, kSkaterManager, {0});
  const std::uint32_t record = bridge.engine_value(kCareerRecord, {character});
  return record + kLevelBytes + word(bridge.memory, kCurrentLevel);
}

// 0x4DE320 NetGame_StashCareerState: one stash is held at a time.
std::uint32_t NetGame::stash_career_state() {
  auto& memory = bridge.memory;
  if (byte(memory, kStashValid) != 0) return 0;
  const std::uint32_t level_byte = career_level_byte();
  set_word(memory, kStashedLevelByte,
           static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(byte(memory, level_byte)))));
  set_byte(memory, level_byte, 0);
  bridge.log_line(kStashLog);
  for (const auto& [career, slot] : kStash) set_word(memory, slot, word(memory, career));
  for (const auto& [career, slot] : kStash) set_word(memory, career, 0);
  set_byte(memory, kStashValid, 1);
  return 0;
}

// 0x4DE420 NetGame_RestoreCareerState: the tenth word is not put back.
std::uint32_t NetGame::restore_career_state() {
  auto& memory = bridge.memory;
  set_byte(memory, career_level_byte(), word(memory, kStashedLevelByte));
  bridge.log_line(kRestoreLog);
  for (std::size_t pair = 0; pair < kRestoredPairs; ++pair) {
    set_word(memory, kStash[pair].first, word(memory, kStash[pair].second));
  }
  set_byte(memory, kStashValid, 0);
  return 0;
}

}  // namespace plankrun::runtime::pcplatform
