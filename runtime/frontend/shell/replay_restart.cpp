// The replay restart record: its reset, the swap of the replay's skaters in
// before its level is launched and out afterwards, and the competition
// restart.
#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/elements/shell_words.h"
#include "runtime/frontend/shell/front_screens.h"

namespace plankrun::runtime::frontend {

namespace {

using core::views::byte_at;
using core::views::global_half;
using core::views::global_int;
using core::views::set_byte_at;
using core::views::set_global_half;
using core::views::word_at;
using namespace shell;

constexpr std::uint32_t kRecord = 0x56B8D4;
// Positive (1 or 2) for replay_swap_in, negative (-1 or -2) for replay_swap_out. Neither swap
// writes it, so the sign has to be set between the two calls.
constexpr std::uint32_t kCount = kRecord + 0;       // i16
constexpr std::uint32_t kCharacter = kRecord + 2;   // i8 per player
constexpr std::uint32_t kCostume = kRecord + 4;     // i8 per player
constexpr std::uint32_t kLevelField = kRecord + 6;  // i16
constexpr std::uint32_t kModeField = kRecord + 8;   // i16
// Players sit 256 bytes apart here, but a swap exchanges just the first 128 bytes, the size of one
// custom skater record.
constexpr std::uint32_t kSavedSkaters = 0x56B928;   // 256 bytes per player
constexpr std::uint32_t kCustomSkaters = 0x56A488;  // 128-byte records in the career save image
constexpr std::uint32_t kCustomSkaterSize = 128;

constexpr std::uint32_t kSetActiveSlot = 0x4B0BC0;     // SkaterManager_SetActiveSlot
constexpr std::uint32_t kCurrentCharacter = 0x4B0C30;  // SkaterManager_CurrentCharacter
constexpr std::uint32_t kCurrentCostume = 0x4B0C40;    // SkaterManager_CurrentCostume
constexpr std::uint32_t kSelectCurrent = 0x4B0D40;     // SkaterManager_SelectCurrent
constexpr std::uint32_t kSelectCostume = 0x4B0FE0;     // SkaterManager_SelectCostume
constexpr std::uint32_t kCustomSlotIndex = 0x4B1810;   // Skater_CustomSlotIndex
constexpr std::uint32_t kMemSwap = 0x46F3E0;           // Mem_Swap
constexpr std::uint32_t kFindRestartByName = 0x4C4C50;  // Trig_FindRestartByName
constexpr std::uint32_t kExecuteRestart = 0x4C4E30;     // Trig_ExecuteRestart

constexpr std::uint32_t kAssertCount = 0x52CEA0;
constexpr std::uint32_t kAssertSameCustom = 0x52CE70;
constexpr std::uint32_t kCompetitionRestart = 0x52C8A8;  // the restart's retail name
constexpr std::uint64_t kRestartNameLimit = 65;
constexpr std::int32_t kCompetitionLevel = 5;

// The cast keeps the sign: a stored 0xFFFE comes back as -2, which both swap loops rely on.
std::int16_t count_of(const flat_memory::RetailMemory& memory) {
  return static_cast<std::int16_t>(global_half(memory, kCount));
}
// Sign-extends to a full engine argument, so a cleared 0xFF byte becomes 0xFFFFFFFF (-1) rather
// than 255. Character and costume numbers must therefore stay below 128 to survive the trip
// through the record.
std::uint32_t signed_byte(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(byte_at(memory, address))));
}

}  // namespace

// A count of 0 fits neither swap's check. The 0xFF bytes and 0xFFFF halves read back as -1,
// meaning no character, level or mode; the costume bytes keep their old values.
void FrontScreens::clear_gvideo_restart_data() {
  auto& memory = screen.memory;
  set_global_half(memory, kCount, 0);
  set_byte_at(memory, kCharacter, 0xFF);
  set_byte_at(memory, kCharacter + 1, 0xFF);
  set_global_half(memory, kLevelField, 0xFFFF);
  set_global_half(memory, kModeField, 0xFFFF);
}

namespace {

// Swaps the custom skater record of character `character` with the player's
// saved one; answers the custom record.
std::uint32_t swap_custom_skater(ScreenKit& screen, std::uint32_t character, std::uint32_t player) {
  const std::uint32_t slot = screen.engine_value(kCustomSlotIndex, {character});
  // Slot 2, for example, gives 0x56A488 + 128 * 2 = 0x56A588.
  const std::uint32_t record = kCustomSkaters + kCustomSkaterSize * slot;
  // An exchange rather than a copy, so a second call with the same character and player puts both
  // records back. That is how replay_swap_out undoes replay_swap_in.
  screen.engine(kMemSwap, {record, kSavedSkaters + 256 * player, kCustomSkaterSize});
  return record;
}

// The character indexes the table directly, so it must be a real one: a cleared -1 would address
// the bytes before the first record.
bool is_custom(const flat_memory::RetailMemory& memory, std::uint32_t character) {
  return (byte_at(memory, kCharacterFlags + kCharacterRecordSize * character) & kCustomCharacterFlag) != 0;
}

}  // namespace

// For each player, trades the replay's character and costume in the record for those in use.
// Afterwards the record holds what replay_swap_out needs to restore the player.
void FrontScreens::replay_swap_in() {
  auto& memory = screen.memory;
  // Going through uint16 turns a negative count into a large number, so -2 fails this check as
  // 0xFFFE and the signed loop below makes no passes for it.
  const auto count = static_cast<std::uint16_t>(count_of(memory));
  if (count != 1 && count != 2) screen.services.assert_failed(kAssertCount);
  for (std::uint32_t p = 0; static_cast<std::int32_t>(p) < count_of(memory); ++p) {
    screen.engine(kSetActiveSlot, {kSkaterManager, p});
    // Asked before kSelectCurrent changes the selection; afterwards the player's own character
    // could no longer be read.
    const std::uint32_t own_character = screen.engine_value(kCurrentCharacter, {kSkaterManager});
    const std::uint32_t character = signed_byte(memory, kCharacter + p);
    const std::uint32_t costume = signed_byte(memory, kCostume + p);
    screen.engine(kSelectCurrent, {kSkaterManager, character});
    // Asked after the replay's character is selected, so the costume saved goes with that
    // character, not with the player's own. replay_swap_out puts it back while the same character
    // is selected.
    const std::uint32_t own_costume = screen.engine_value(kCurrentCostume, {kSkaterManager});
    screen.engine(kSelectCostume, {kSkaterManager, p, costume, 0});
    if (is_custom(memory, character)) {
      const std::uint32_t record = swap_custom_skater(screen, character, p);
      // Looks at the custom record after the exchange, so it is the replay's data whose two words
      // at 0x64 and 0x68 must differ.
      if (word_at(memory, record + 0x64) == word_at(memory, record + 0x68)) {
        screen.services.assert_failed(kAssertSameCustom);
      }
    }
    // The replay's values were read from these same bytes above, so they may be overwritten now.
    set_byte_at(memory, kCharacter + p, own_character);
    set_byte_at(memory, kCostume + p, own_costume);
  }
}

// The mirror of replay_swap_in, run with a negated count. It leaves the replay's pair in the
// record again, so a later swap in can reuse it.
void FrontScreens::replay_swap_out() {
  auto& memory = screen.memory;
  const auto count = static_cast<std::uint16_t>(count_of(memory));
  if (count != 0xFFFE && count != 0xFFFF) screen.services.assert_failed(kAssertCount);
  if (count_of(memory) >= 0) return;
  // A count of -2 gives passes for players 0 and 1.
  for (std::uint32_t p = 0; static_cast<std::int32_t>(p) < -count_of(memory); ++p) {
    screen.engine(kSetActiveSlot, {kSkaterManager, p});
    const std::uint32_t replay_character = screen.engine_value(kCurrentCharacter, {kSkaterManager});
    const std::uint32_t own_character = signed_byte(memory, kCharacter + p);
    const std::uint32_t costume = signed_byte(memory, kCostume + p);
    screen.engine(kSelectCurrent, {kSkaterManager, replay_character});
    const std::uint32_t replay_costume = screen.engine_value(kCurrentCostume, {kSkaterManager});
    screen.engine(kSelectCostume, {kSkaterManager, p, costume, 0});
    // Tested on the replay's character, because that is the one whose custom record was exchanged
    // on the way in.
    if (is_custom(memory, replay_character)) swap_custom_skater(screen, replay_character, p);
    set_byte_at(memory, kCharacter + p, replay_character);
    set_byte_at(memory, kCostume + p, replay_costume);
    // Comes last: the costume and custom record calls above must still work on the replay's
    // character.
    screen.engine(kSelectCurrent, {kSkaterManager, own_character});
  }
}

// Does nothing unless the level is 5 and the first byte of that level's table record is set.
void FrontScreens::replay_restart() {
  auto& memory = screen.memory;
  if (global_int(memory, kLevel) != kCompetitionLevel) return;
  if (byte_at(memory, kLevelTable + kLevelRecordSize * kCompetitionLevel) == 0) return;
  // The find has to run first, as the execute call is given no restart of its own.
  screen.engine(kFindRestartByName, {kCompetitionRestart}, memory.cstring(kCompetitionRestart, kRestartNameLimit));
  screen.engine(kExecuteRestart);
}

}  // namespace plankrun::runtime::frontend
