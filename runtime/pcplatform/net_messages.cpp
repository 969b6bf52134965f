// The handlers of messages the transport receives: a peer's event, the
// host's custom park, and the session layer's system messages (a player
// created or destroyed, the session lost, a new session description).

#include <cstdint>
#include <string>

#include "runtime/pcplatform/net_game.h"
#include "runtime/pcplatform/net_session_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace netsession;

constexpr std::uint32_t kMessageData = 0x10;

constexpr std::uint32_t kApplyEvent = 0x4E0120;   // the transport's event routine
constexpr std::uint32_t kPlayerJoined = 0x4DBCC0;
constexpr std::uint32_t kLinkLostRoutine = 0x4DEFF0;  // NetGame_LinkLost
constexpr std::uint32_t kAllocMaps = 0x4326A0;        // EditorMaps_Alloc

constexpr std::uint32_t kParkBuilt = 0x5614C4;
constexpr std::uint32_t kMapState = 0x5614BC;
constexpr std::uint32_t kGridRowTable = 0x5614CC;

constexpr std::uint32_t kCustomLevelLog = 0x54ABD0;
constexpr std::uint32_t kCustomLevelDoneLog = 0x54ABB0;
constexpr std::uint32_t kMessageLevel = 0x04;
constexpr std::uint32_t kMessageParkName = 0x08;

constexpr std::uint32_t kCreatePlayer = 3;
constexpr std::uint32_t kDestroyPlayer = 5;
constexpr std::uint32_t kSessionLost = 0x31;
constexpr std::uint32_t kSetDescription = 0x104;
constexpr std::uint32_t kCreatedCount = 12;
constexpr std::uint32_t kCreatedName = 32;
constexpr std::uint32_t kDescriptionCount = 48;
constexpr std::uint32_t kDefaultPeerName = 0x54AC78;
constexpr std::uint32_t kCreatedLog = 0x54AC50;
constexpr std::uint32_t kDestroyedLog = 0x54AC40;
constexpr std::uint32_t kLostLog = 0x54AC2C;
constexpr std::uint32_t kDescriptionLog = 0x54AC10;

}  // namespace

// Whether a park name from a peer can name a custom park file of ours: it
// ends within its 32 bytes, is not empty, is not a raw path ('!') and holds
// no separator, drive colon or parent step.
bool NetGame::park_name_acceptable(std::uint32_t name) {
  const std::string text = text_up_to(bridge.memory, name, kParkNameField);
  if (text.empty() || text.size() == kParkNameField) return false;  // empty, or no NUL in the field
  if (text[0] == '!' || text.find("..") != std::string::npos) return false;
  return text.find_first_of("/\\:") == std::string::npos;
}

// 0x4E1230 NetGame_OnEventMessage
std::uint32_t NetGame::on_event_message(std::uint32_t message) {
  const auto& memory = bridge.memory;
  const std::uint32_t data = word(memory, message + kMessageData);
  bridge.engine(kApplyEvent, {half(memory, data + 8), half(memory, data + 10)});
  return 0;
}

// 0x4E1250 NetGame_OnCustomLevelMessage: the host's park lands in the editor
// and, on the guest, in a park file of the received name.
std::uint32_t NetGame::on_custom_level(std::uint32_t message) {
  auto& memory = bridge.memory;
  bridge.log_line(kCustomLevelLog);
  const std::uint32_t data = word(memory, message + kMessageData);
  if (!park_name_acceptable(data + kMessageParkName)) return 0;
  memory.copy(kCustomLevelArea, data, kCustomLevelAreaSize);
  if (word(memory, kGridRowTable) == 0) {
    const std::uint32_t maps = bridge.engine_value(kAllocMaps);
    // Without a host the recorded result stands for the allocation's own store.
    if (bridge.services.host == nullptr) set_word(memory, kGridRowTable, maps);
  }
  memory.copy(editor_park_data(), kParkExchange, kParkDataSize);
  set_custom_level(word(memory, kCustomLevelArea + kMessageLevel), kParkName);
  set_byte(memory, kParkBuilt, 1);
  set_word(memory, kMapState, 3);
  bridge.log_line(kCustomLevelDoneLog);
  return 0;
}

// 0x4E1370 NetGame_OnSystemMessage
std::uint32_t NetGame::on_system_message(std::uint32_t, std::uint32_t message) {
  auto& memory = bridge.memory;
  const std::uint32_t data = word(memory, message + kMessageData);
  switch (word(memory, data)) {
    case kCreatePlayer: {
      set_word(memory, kPlayerCount, word(memory, data + kCreatedCount));
      const std::uint32_t name = word(memory, data + kCreatedName);
      copy_text_cut(memory, kRemoteName, kPlayerNameField, name != 0 ? name : kDefaultPeerName);
      bridge.engine(kPlayerJoined);
      bridge.log_line(kCreatedLog);
      break;
    }
    case kDestroyPlayer:
      bridge.log_line(kDestroyedLog);
      bridge.engine(kLinkLostRoutine);
      break;
    case kSessionLost:
      bridge.log_line(kLostLog);
      bridge.engine(kLinkLostRoutine);
      break;
    case kSetDescription:
      set_word(memory, kPlayerCount, word(memory, data + kDescriptionCount));
      bridge.log_line(kDescriptionLog);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace plankrun::runtime::pcplatform
