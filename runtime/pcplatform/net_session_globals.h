#pragma once
// The network game's session globals at their retail addresses: the
// transport's session block, the session bytes and words, the two net player
// blocks (local and remote, one layout), the flag bits that travel in the
// state packets, the message ring and the point tables, and the retail game
// words the network natives read. All accessors come from the menu mouse's
// set (one set of guest accessors for the whole kit).

#include <cstdint>
#include <string>

#include "runtime/pcplatform/menu_mouse_globals.h"

namespace plankrun::runtime::pcplatform::netsession {

using namespace menumouse;

// The transport's own 136-byte session record and the two words read from it.
inline constexpr std::uint32_t kSessionBlock = 0x6A05C8;
inline constexpr std::uint32_t kSessionBlockSize = 136;
inline constexpr std::uint32_t kHostWord = 0x6A05D8;     // non-zero on the hosting machine
inline constexpr std::uint32_t kPlayerCount = 0x6A05E8;

// Session bytes.
inline constexpr std::uint32_t kSessionActive = 0x6A3B21;
inline constexpr std::uint32_t kSessionLayer = 0x6A3B20;
inline constexpr std::uint32_t kTransportReady = 0x6A3B26;
inline constexpr std::uint32_t kLinkLost = 0x6A3B30;
inline constexpr std::uint32_t kLobbyByte = 0x6A3C12;
inline constexpr std::uint32_t kAddressService = 0x6A3DE1;
inline constexpr std::uint32_t kResetByte = 0x6A3DE2;
inline constexpr std::uint32_t kResetBytePair = 0x6A3D34;  // and 0x6A3D35
inline constexpr std::uint32_t kIndexSource = 0x6A3D18;
inline constexpr std::uint32_t kRemoteUpdate = 0x6A3D19;
inline constexpr std::uint32_t kPointPending = 0x6A3D25;
inline constexpr std::uint32_t kInputByte = 0x6A3D26;

// Session words.
inline constexpr std::uint32_t kInstanceWord = 0x6A3B1C;
inline constexpr std::uint32_t kStartTick = 0x6A3B28;
inline constexpr std::uint32_t kIndexBit = 0x6A3D14;
inline constexpr std::uint32_t kServiceInterval = 0x6A3D1C;
inline constexpr std::uint32_t kSendInterval = 0x6A3D20;
inline constexpr std::uint32_t kLocalIndex = 0x6A3D28;
inline constexpr std::uint32_t kRemoteIndex = 0x6A3D2C;
inline constexpr std::uint32_t kAgreementTick = 0x6A3D3C;
inline constexpr std::uint32_t kHostLevel = 0x6A3D4C;
inline constexpr std::uint32_t kResetWord = 0x6A3D54;
inline constexpr std::uint32_t kWaitWord = 0x6A3D58;
inline constexpr std::uint32_t kParkNamePointer = 0x6A3DC8;
inline constexpr std::uint32_t kNetLevel = 0x6A1934;      // 100 = no custom park
inline constexpr std::uint32_t kNoCustomLevel = 100;

// Session texts and their field sizes (NUL included).
inline constexpr std::uint32_t kJoinAddress = 0x6A3B31;
inline constexpr std::uint32_t kSessionName = 0x6A3B71;
inline constexpr std::uint32_t kAddressField = 64;
inline constexpr std::uint32_t kPassword = 0x6A3BB1;
inline constexpr std::uint32_t kPasswordField = 32;
inline constexpr std::uint32_t kStatusText = 0x6A3BD1;
inline constexpr std::uint32_t kStatusField = 64;
inline constexpr std::uint32_t kIncomingChat = 0x6A3C13;
inline constexpr std::uint32_t kChatLine = 0x6A3C93;
inline constexpr std::uint32_t kChatField = 129;
inline constexpr std::uint32_t kParkName = 0x6A1938;
inline constexpr std::uint32_t kParkNameField = 32;

// The park exchange buffer (a copy of the editor park data) and the area a
// received custom level message is placed in.
inline constexpr std::uint32_t kParkExchange = 0x6A1958;
inline constexpr std::uint32_t kParkDataSize = 7680;
inline constexpr std::uint32_t kCustomLevelArea = 0x6A1930;
inline constexpr std::uint32_t kCustomLevelAreaSize = 8232;

// The net player blocks: the local block lies 0x21E0 bytes above the remote one.
inline constexpr std::uint32_t kLocalPlayer = 0x6A3A88;
inline constexpr std::uint32_t kRemotePlayer = 0x6A18A8;
inline constexpr std::uint32_t kPlayerSkater = 0x00;
inline constexpr std::uint32_t kPlayerCleared = 0x04;
inline constexpr std::uint32_t kPlayerState = 0x08;
inline constexpr std::uint32_t kPlayerPauseAnswer = 0x0C;
inline constexpr std::uint32_t kPlayerPreviousState = 0x10;
inline constexpr std::uint32_t kPlayerFlags = 0x14;
inline constexpr std::uint32_t kPlayerScore = 0x18;
inline constexpr std::uint32_t kPlayerPoints = 0x20;
inline constexpr std::uint32_t kPlayerSetting = 0x24;
inline constexpr std::uint32_t kPlayerRun = 0x28;
inline constexpr std::uint32_t kPlayerCharacter = 0x2C;
inline constexpr std::uint32_t kPlayerCostume = 0x30;
inline constexpr std::uint32_t kPlayerCustomPark = 0x34;
inline constexpr std::uint32_t kPlayerCustomSkater = 0x35;
inline constexpr std::uint32_t kPlayerRunByte = 0x36;
inline constexpr std::uint32_t kPlayerName = 0x37;
inline constexpr std::uint32_t kPlayerNameField = 65;  // 64 characters and the NUL

inline constexpr std::uint32_t kLocalSkater = kLocalPlayer + kPlayerSkater;
inline constexpr std::uint32_t kRemoteSkater = kRemotePlayer + kPlayerSkater;
inline constexpr std::uint32_t kLocalState = kLocalPlayer + kPlayerState;
inline constexpr std::uint32_t kRemoteState = kRemotePlayer + kPlayerState;
inline constexpr std::uint32_t kLocalFlags = kLocalPlayer + kPlayerFlags;
inline constexpr std::uint32_t kRemoteFlags = kRemotePlayer + kPlayerFlags;
inline constexpr std::uint32_t kLocalPoints = kLocalPlayer + kPlayerPoints;
inline constexpr std::uint32_t kRemoteName = kRemotePlayer + kPlayerName;

// Flag bits of the flag words.
inline constexpr std::uint32_t kFlagTagTaken = 0x100;
inline constexpr std::uint32_t kFlagPaused = 0x200;
inline constexpr std::uint32_t kFlagFirstTagged = 0x800;
inline constexpr std::uint32_t kFlagTagAnnounced = 0x1000;
inline constexpr std::uint32_t kFlagPauseRequest = 0x2000;
inline constexpr std::uint32_t kFlagRunMayEnd = 0x20000;
inline constexpr std::uint32_t kFlagRunEnded = 0x80000;
inline constexpr std::uint32_t kFlagBailed = 0x100000;

// Session state word values this kit writes.
inline constexpr std::int32_t kStateLobbyBack = 5;
inline constexpr std::int32_t kStateFinishedRun = 18;
inline constexpr std::int32_t kStateGameOver = 20;

// The message ring and the point tables.
inline constexpr std::uint32_t kMessageRing = 0x6A1560;
inline constexpr std::uint32_t kPointTable = 0x6A16B0;
inline constexpr std::uint32_t kOneShotTable = 0x6A39B0;
inline constexpr std::uint32_t kRingSlots = 16;

// Retail game words of other subsystems.
inline constexpr std::uint32_t kGameMode = 0x533F38;      // 9 tag game, 8 trick-object game
inline constexpr std::uint32_t kPlayType = 0x561C74;      // 5, 8 and 9 use the network
inline constexpr std::uint32_t kGamePause = 0x561C04;
inline constexpr std::uint32_t kHoldWord = 0x56A8E0;
inline constexpr std::uint32_t kFrontStatus = 0x561BFC;
inline constexpr std::uint32_t kFirstSkater = 0x56A858;
inline constexpr std::uint32_t kTagGameMode = 9;

// A skater object's player number.
inline constexpr std::uint32_t kSkaterPlayerNumber = 0x2CC4;

// Scratch places of the network natives.
inline constexpr std::uint32_t kScratchVector = 0x7FF00700;

inline bool play_type_uses_net(std::uint32_t play_type) { return play_type == 5 || play_type == 8 || play_type == 9; }

inline bool session_active(const RetailMemory& memory) { return byte(memory, kSessionActive) != 0; }
inline bool hosting(const RetailMemory& memory) { return word(memory, kHostWord) != 0; }

// Copies the guest text at `source` (read no further than `source_limit`
// bytes) into the field of `field` bytes at `destination`, cut to the field
// with a NUL: texts from the settings, a peer or retail data never run past
// the field they land in.
inline void copy_text_cut(RetailMemory& memory, std::uint32_t destination, std::uint32_t field,
                          std::uint32_t source, std::uint32_t source_limit = 256) {
  std::string text = text_up_to(memory, source, source_limit);
  if (text.size() + 1 > field) text.resize(field - 1);
  memory.write(destination, text.c_str(), text.size() + 1);
}

}  // namespace plankrun::runtime::pcplatform::netsession
