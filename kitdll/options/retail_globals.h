#pragma once
// The retail globals that the option hooks, the challenges, the score
// recorder and the stats collector read and write, by guest address.

#include <cstdint>
#include "runtime/core/game_globals.h"

namespace plankrun::kitdll::globals {

// Game state.
inline constexpr std::uint32_t kGameMode = 0x533F38;         // i32: 1 career, 2 free skate, 3 single session
inline constexpr std::uint32_t kPlayerCount = 0x533F3C;      // i32
inline constexpr std::uint32_t kFirstSkater = runtime::core::globals::kFirstPlayer;     // u32: player one's gameplay skater record
inline constexpr std::uint32_t kSecondSkater = 0x56A85C;     // u32: 0 without a second player
inline constexpr std::uint32_t kLevel = 0x56A898;            // i32: current level index
inline constexpr std::uint32_t kCustomPark = 0x5614C4;       // byte: non-zero when the custom park is the level
inline constexpr std::uint32_t kLevelExit = 0x56A8D0;        // u32: 0 while a level runs
inline constexpr std::uint32_t kFrontEndStatus = 0x561BFC;   // i32: 0 while skating
inline constexpr std::uint32_t kPause = 0x561C04;            // i32
inline constexpr std::uint32_t kSecondPause = 0x56A8E0;      // i32
inline constexpr std::uint32_t kDemo = 0x561990;             // byte
inline constexpr std::uint32_t kReplayState = 0x56E5D8;      // u32: 2 while a replay plays back
inline constexpr std::uint32_t kNetworkGame = 0x6A3B21;      // byte
inline constexpr std::uint32_t kFrameCounter = 0x56E320;     // u32, 60 a second

// Career and cheats.
inline constexpr std::uint32_t kCareerRecords = 0x568A6C;    // 20 records of 260 bytes
inline constexpr std::uint32_t kCareerRecordBytes = 260;
inline constexpr std::uint32_t kCheatRecords = 0x56A374;     // 17 records of 4 bytes
inline constexpr std::uint32_t kCheatCount = 17;
inline constexpr std::uint32_t kDefaultInitials = 0x56A408;  // 3 bytes
inline constexpr std::uint32_t kHighScoreTables = 0x569EBC;  // 14 tables of 8 rows of 8 bytes
inline constexpr std::uint32_t kEntryRow = 0x52BF34;         // i32: initials-entry row, -1 when none is open

// Characters and player slot 0.
inline constexpr std::uint32_t kCharacterCount = 20;
inline constexpr std::uint32_t kRosterBytes = 368;
inline constexpr std::uint32_t kAvailability = 0x53A510;     // + 368 c: availability word
inline constexpr std::uint32_t kRosterFlags = 0x53A514;      // + 368 c: flag word
inline constexpr std::uint32_t kLookModels = 0x53A3B8;       // + 368 c + 8 look: model-name word
inline constexpr std::uint32_t kSlotCharacter = 0x56C584;    // i32
inline constexpr std::uint32_t kSlotLook = 0x56C58C;         // i32
inline constexpr std::uint32_t kRememberedLooks = 0x56C5E8;  // + 4 c

// Keyboard state table (bit 7 down), by DirectInput key code.
inline constexpr std::uint32_t kKeyTable = 0x6A43E4;
inline constexpr std::uint32_t kKey16 = kKeyTable + 16;
inline constexpr std::uint32_t kKeyEnter = kKeyTable + 28;
inline constexpr std::uint32_t kInputControlMode = 0x6A6964;  // i32: 0 while input is not ready

inline std::uint32_t career_record(std::uint32_t character) {
  return kCareerRecords + kCareerRecordBytes * character;
}

}  // namespace plankrun::kitdll::globals
