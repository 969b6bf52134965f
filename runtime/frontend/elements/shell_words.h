#pragma once
// The retail guest words and records that the front-end shell reads and
// writes across its routines.

#include <cstdint>

namespace plankrun::runtime::frontend::shell {

inline constexpr std::uint32_t kStatus = 0x561BFC;         // front-end status
inline constexpr std::uint32_t kStatusEntry = 0x5616D8;    // raised by every status change
inline constexpr std::uint32_t kGameMode = 0x533F38;       // of the running level; 1 in a career
inline constexpr std::uint32_t kPlayers = 0x533F3C;        // 2 in a two-player game
inline constexpr std::uint32_t kChosenLevel = 0x561C90;
inline constexpr std::uint32_t kLevel = 0x56A898;          // current level index
inline constexpr std::uint32_t kCustomPark = 0x5614C4;     // byte
inline constexpr std::uint32_t kNetworkGame = 0x6A3B21;    // byte
inline constexpr std::uint32_t kReplayByte = 0x560080;     // non-zero while a replay runs
inline constexpr std::uint32_t kDemoMode = 0x561990;       // byte: the main menu's demo replay

// The level table: 13 records; byte +0 is set for a competition level.
inline constexpr std::uint32_t kLevelTable = 0x53C240;
inline constexpr std::uint32_t kLevelRecordSize = 428;

// The character table: 20 records; the flag word (byte +0) of each.
inline constexpr std::uint32_t kCharacterFlags = 0x53A514;
inline constexpr std::uint32_t kCharacterRecordSize = 368;
inline constexpr std::uint32_t kCharacters = 20;
inline constexpr std::uint32_t kCustomCharacterFlag = 0x02;

// Career records (260 bytes each) inside the career save image.
inline constexpr std::uint32_t kCareerRecords = 0x568A6C;
inline constexpr std::uint32_t kCareerRecordSize = 260;

// The retail skater manager object.
inline constexpr std::uint32_t kSkaterManager = 0x56C580;

// Pad records: 16-byte button-state records, byte +0 held, +1 trigger.
inline constexpr std::uint32_t kPad1 = 0x56AFF8;
inline constexpr std::uint32_t kPad2 = 0x56B164;
inline constexpr std::uint32_t held(std::uint32_t pad, std::uint32_t button) { return pad + 16 * button; }
inline constexpr std::uint32_t trigger(std::uint32_t pad, std::uint32_t button) { return pad + 16 * button + 1; }
namespace button {
inline constexpr std::uint32_t kTriangle = 0, kSquare = 1, kCircle = 2, kCross = 3, kL1 = 4, kL2 = 5, kR1 = 6,
                               kR2 = 7, kLeft = 8, kRight = 9, kUp = 10, kDown = 11, kStart = 14, kSelect = 15;
}  // namespace button

// The common base vtable word, stored by every destructor.
inline constexpr std::uint32_t kRootVtable = 0x5184B4;

}  // namespace plankrun::runtime::frontend::shell
