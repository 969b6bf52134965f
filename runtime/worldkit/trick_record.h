#pragma once
// The trick record of a trick-object or goal-object node, its list and the
// guest words of the claiming that the trick records' routines share.
// Offsets from the record's start.

#include <cstdint>

namespace plankrun::runtime::worldkit::trick {

inline constexpr std::uint32_t kTrickClass = 0x51982C;
inline constexpr std::uint32_t kBaseClass = 0x5184B4;

// Record fields (24 bytes).
inline constexpr std::uint32_t kChecksum = 0x04;   // u32, the item's model name checksum
inline constexpr std::uint32_t kNode = 0x08;       // u16
inline constexpr std::uint32_t kActivated = 0x0A;  // byte
inline constexpr std::uint32_t kOwner = 0x0B;      // byte, player 1 or 2
inline constexpr std::uint32_t kValue = 0x0C;      // u16
inline constexpr std::uint32_t kNext = 0x10;       // u32
inline constexpr std::uint32_t kItem = 0x14;       // u32

// Guest words.
inline constexpr std::uint32_t kLastPlayer = 0x56DB78;
inline constexpr std::uint32_t kLastValue = 0x56DB7C;
inline constexpr std::uint32_t kStealSound = 0x56DB80;
inline constexpr std::uint32_t kClaimSound = 0x56DB84;
inline constexpr std::uint32_t kPulsing = 0x56DB88;
inline constexpr std::uint32_t kAllObjects = 0x56DB8C;
inline constexpr std::uint32_t kHead = 0x56DB90;
inline constexpr std::uint32_t kGameMode = 0x533F38;
inline constexpr std::uint32_t kPlayerOne = 0x56A858;
inline constexpr std::uint32_t kTriggerSkater = 0x56A954;
inline constexpr std::uint32_t kFrameClock = 0x56E320;
inline constexpr std::uint32_t kEnviroList = 0x56DB28;

// Environment item fields.
inline constexpr std::uint32_t kItemFlags = 0x05;     // byte, bit 2 claimed
inline constexpr std::uint32_t kItemX = 0x08;
inline constexpr std::uint32_t kItemZ = 0x10;
inline constexpr std::uint32_t kItemBox = 0x1A;       // u16
inline constexpr std::uint32_t kItemModel = 0x1F;     // byte
inline constexpr std::uint32_t kItemNext = 0x20;
inline constexpr std::uint32_t kItemColour = 0x24;
inline constexpr std::uint32_t kClaimed = 0x04;
inline constexpr std::uint32_t kClaimedColour = 0x202020;

// Node types and game modes.
inline constexpr std::uint32_t kTrickNode = 12;
inline constexpr std::uint32_t kGoalNode = 14;
inline constexpr std::uint32_t kCareer = 1;
inline constexpr std::uint32_t kClaiming = 8;

}  // namespace plankrun::runtime::worldkit::trick
