// The network session: reset and close, the per-run reset, the settings of
// the session name and the join address, session lookup and join, the
// registry of the two players' skaters, the role queries, the pause
// handshake, the two flag words and the abort key. Talking to the peer is
// the transport's, reached by retail address; without one no session forms
// and every routine takes its path for the case without a session.

#include <cstdint>
#include <string>

#include "runtime/pcplatform/net_game.h"
#include "runtime/pcplatform/net_session_globals.h"
#include "runtime/pcplatform/setting_text.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace netsession;

// The transport's routines.
constexpr std::uint32_t kTransportStart = 0x4DDBF0;
constexpr std::uint32_t kSessionStart = 0x4DD980;   // NetGame_SessionStart
constexpr std::uint32_t kTransportClose = 0x4DB1A0;
constexpr std::uint32_t kSessionLookup = 0x4DBA20;
constexpr std::uint32_t kTransportJoin = 0x4DBC50;

// Other retail routines.
constexpr std::uint32_t kDefaultHostName = 0x47FC70;  // NetMenu_DefaultHostName
constexpr std::uint32_t kInputPoll = 0x4E4A90;        // PCInput_Poll
constexpr std::uint32_t kKeyDown = 0x4E41B0;          // PCInput_KeyDown
constexpr std::uint32_t kEscapeKey = 1;

// The settings: section, keys, the value format and the logged lines.
constexpr std::uint32_t kSection = 0x53129C;
constexpr std::uint32_t kSessionNameKey = 0x54A69C;
constexpr std::uint32_t kJoinAddressKey = 0x54A694;
constexpr std::uint32_t kValueFormat = 0x5256DC;
constexpr std::uint32_t kSettingAnswerSize = 256;
constexpr std::uint32_t kLoadLog = 0x54A6A4;
constexpr std::uint32_t kSaveLog = 0x54A6B4;

// Session lookup and join.
constexpr std::uint32_t kEntryName = 0x38;
constexpr std::uint32_t kEntryPassword = 0x3C;
constexpr std::uint32_t kWrongPasswordLog = 0x54A6C4;
constexpr std::uint32_t kLocalNameSource = 0x52EAC0;   // holds the address of the name to join with
constexpr std::uint32_t kRemoteNameSource = 0x52EABC;  // holds the address of the peer's first name

// The registry.
constexpr std::uint32_t kRegisterLog = 0x54A6D8;
constexpr std::uint32_t kSkaterHalfA = 0xF4;
constexpr std::uint32_t kSkaterHalfB = 0xF6;
constexpr std::uint32_t kSkaterCopyA = 0x164;
constexpr std::uint32_t kSkaterCopyB = 0x166;

// Session teardown common to reset and close: the state words, the cleared
// player words, the player index and its bit, the reset bytes and word.
void clear_session_words(RetailMemory& memory) {
  set_word(memory, kLocalState, 0);
  set_word(memory, kRemoteState, 0);
  set_word(memory, kLocalPlayer + kPlayerCleared, 0);
  set_word(memory, kRemotePlayer + kPlayerCleared, 0);
  set_word(memory, kLocalIndex, 0);
  set_word(memory, kIndexBit, 0);
  set_byte(memory, kResetBytePair, 0);
  set_byte(memory, kResetBytePair + 1, 0);
  set_word(memory, kResetWord, 0);
}

}  // namespace

// 0x4DE040 NetGame_IsHost
std::uint32_t NetGame::is_host() {
  const auto& memory = bridge.memory;
  return session_active(memory) && hosting(memory) ? 1 : 0;
}

// 0x4DE060 NetGame_IsGuest
std::uint32_t NetGame::is_guest() {
  const auto& memory = bridge.memory;
  return session_active(memory) && !hosting(memory) ? 1 : 0;
}

// 0x4DE010 NetGame_IsRemotePlayer
std::uint32_t NetGame::is_remote_player(std::uint32_t skater) {
  const auto& memory = bridge.memory;
  if (!session_active(memory)) return 0;
  return word(memory, skater + kSkaterPlayerNumber) == word(memory, kRemoteIndex) ? 1 : 0;
}

// 0x4DE300 NetGame_GuestValue: a guest plays the level the host chose.
std::uint32_t NetGame::tint_or(std::uint32_t level) {
  return is_guest() != 0 ? word(bridge.memory, kHostLevel) : level;
}

// 0x4DD890 NetGame_Reset
std::uint32_t NetGame::net_reset(std::uint32_t instance) {
  auto& memory = bridge.memory;
  set_word(memory, kStartTick, word(memory, kFrameTick));
  clear_session_words(memory);
  set_word(memory, kServiceInterval, 1);
  set_word(memory, kSendInterval, 60);
  set_word(memory, kInstanceWord, instance);
  for (std::uint32_t address : {kTransportReady, kLobbyByte, kIncomingChat, kChatLine, kAddressService, kJoinAddress,
                                kResetByte}) {
    set_byte(memory, address, 0);
  }
  set_word(memory, kLocalPlayer + kPlayerSetting, 10);
  set_byte(memory, kLinkLost, 0);
  set_word(memory, kNetLevel, kNoCustomLevel);
  set_word(memory, kParkNamePointer, kParkName);
  set_byte(memory, kParkName, 0);
  for (std::uint32_t block : {kLocalPlayer, kRemotePlayer}) {
    set_byte(memory, block + kPlayerCustomPark, 0);
    set_byte(memory, block + kPlayerCustomSkater, 0);
    set_byte(memory, block + kPlayerRunByte, 0);
  }
  bridge.engine(kTransportStart);
  if (byte(memory, kSessionLayer) != 0) bridge.engine(kSessionStart);
  return 0;
}

// 0x4DDB70 NetGame_Close
std::uint32_t NetGame::net_close() {
  auto& memory = bridge.memory;
  bridge.engine(kTransportClose, {kSessionBlock});
  const std::string zeros(kSessionBlockSize, '\0');
  memory.write(kSessionBlock, zeros.data(), zeros.size());
  input_reset();
  set_byte(memory, kSessionActive, 0);
  set_byte(memory, kSessionLayer, 0);
  clear_session_words(memory);
  set_byte(memory, kTransportReady, 0);
  return 0;
}

// 0x4DE9C0 NetGame_InputReset: the per-run reset of both players.
std::uint32_t NetGame::input_reset() {
  auto& memory = bridge.memory;
  for (std::uint32_t block : {kLocalPlayer, kRemotePlayer}) {
    set_word(memory, block + kPlayerPoints, 0);
    set_word(memory, block + kPlayerFlags, 0);
    set_word(memory, block + kPlayerRun, 0);
  }
  set_byte(memory, kLocalPlayer + kPlayerCustomSkater, 0);
  set_byte(memory, kLocalPlayer + kPlayerRunByte, 0);
  // The host of an active session keeps the park it chose.
  if (!session_active(memory) || is_guest() != 0) set_byte(memory, kLocalPlayer + kPlayerCustomPark, 0);
  set_byte(memory, kRemotePlayer + kPlayerCustomPark, 0);
  set_byte(memory, kRemotePlayer + kPlayerCustomSkater, 0);
  set_byte(memory, kRemotePlayer + kPlayerRunByte, 0);
  set_byte(memory, kInputByte, 0);
  set_word(memory, kGamePause, 0);
  set_word(memory, kHoldWord, 0);
  return 0;
}

// The current text of a settings field, formatted through the retail value
// format into the scratch text (the default of a load, the value of a save).
std::uint32_t NetGame::setting_value(std::uint32_t field) {
  const auto& memory = bridge.memory;
  const std::string value = crt::format(text(memory, kValueFormat), {text_up_to(memory, field, kAddressField)}, {});
  bridge.set_string(kScratchText, value);
  return kScratchText;
}

// One settings text: loaded with its current value as the default, the
// answer cut to the 64-byte field.
void NetGame::load_setting_text(std::uint32_t key, std::uint32_t field) {
  bridge.load_setting(kSection, key, setting_value(field), kScratchAnswer, kSettingAnswerSize);
  copy_text_cut(bridge.memory, field, kAddressField, kScratchAnswer, kSettingAnswerSize);
}

// 0x4DDC00 NetGame_LoadSettings
std::uint32_t NetGame::load_settings() {
  bridge.log_line(kLoadLog);
  if (is_guest() == 0) load_setting_text(kSessionNameKey, kSessionName);
  load_setting_text(kJoinAddressKey, kJoinAddress);
  bridge.engine(kDefaultHostName);
  return 0;
}

// 0x4DDCE0 NetGame_SaveSettings
std::uint32_t NetGame::save_settings() {
  bridge.log_line(kSaveLog);
  bridge.save_setting(kSection, kSessionNameKey, setting_value(kSessionName));
  if (byte(bridge.memory, kJoinAddress) != 0) {
    bridge.save_setting(kSection, kJoinAddressKey, setting_value(kJoinAddress));
  }
  return 0;
}

// The session entry of the index: its name text address, and whether its
// password refuses the typed one (logged).
NetGame::SessionLookup NetGame::look_up_session(std::uint32_t index) {
  const auto& memory = bridge.memory;
  SessionLookup found;
  if (byte(memory, kTransportReady) == 0) return found;
  const std::uint32_t entry = bridge.engine_value(kSessionLookup, {index});
  if (entry == 0) return found;
  const std::uint32_t password = word(memory, entry + kEntryPassword);
  if (password != 0 &&
      !same_name(text_up_to(memory, password, kTextLimit), text_up_to(memory, kPassword, kPasswordField))) {
    bridge.log_line(kWrongPasswordLog);
    found.refused = true;
    return found;
  }
  found.name = word(memory, entry + kEntryName);
  return found;
}

// 0x4DDDB0 NetGame_ResolveSessionName
std::uint32_t NetGame::resolve_name(std::uint32_t index) { return look_up_session(index).name; }

// 0x4DDE10 NetGame_Connect
std::uint32_t NetGame::connect(std::uint32_t index, std::uint32_t name_buffer) {
  auto& memory = bridge.memory;
  if (byte(memory, kTransportReady) == 0) return 0;
  const SessionLookup session = look_up_session(index);
  if (session.refused) return 0;
  copy_text_cut(memory, name_buffer, kPlayerNameField, word(memory, kLocalNameSource));
  copy_text_cut(memory, kRemoteName, kPlayerNameField, word(memory, kRemoteNameSource));
  const auto joined = static_cast<std::int32_t>(bridge.engine_value(kTransportJoin, {kSessionBlock, index, name_buffer}));
  if (joined < 0) return 0;
  if (session.name != 0) copy_text_cut(memory, kSessionName, kAddressField, session.name);
  set_byte(memory, kSessionActive, 1);
  set_byte(memory, kLinkLost, 0);
  return 1;
}

// 0x4DDF30 Skater_RegisterPlayer: the host plays player 0, the guest any other.
std::uint32_t NetGame::register_player(std::uint32_t skater) {
  auto& memory = bridge.memory;
  bridge.log_line(kRegisterLog);
  if (session_active(memory)) {
    set_half(memory, skater + kSkaterCopyB, half(memory, skater + kSkaterHalfB));
    set_half(memory, skater + kSkaterCopyA, half(memory, skater + kSkaterHalfA));
    const bool player_zero = word(memory, skater + kSkaterPlayerNumber) == 0;
    set_word(memory, player_zero == hosting(memory) ? kLocalSkater : kRemoteSkater, skater);
    if (const std::uint32_t local = word(memory, kLocalSkater); local != 0) {
      const std::uint32_t number = word(memory, local + kSkaterPlayerNumber);
      set_word(memory, kLocalIndex, number);
      set_word(memory, kIndexBit, number);
    }
    if (const std::uint32_t remote = word(memory, kRemoteSkater); remote != 0) {
      set_word(memory, kRemoteIndex, word(memory, remote + kSkaterPlayerNumber));
    }
  }
  const std::uint32_t source = byte(memory, kIndexSource) != 0 ? kRemoteIndex : kIndexBit;
  set_word(memory, kIndexBit, word(memory, source) & 1);
  return 0;
}

// 0x4DE0A0 NetGame_PauseState
std::uint32_t NetGame::pause_state(std::uint32_t pausing, std::uint32_t ask) {
  const auto& memory = bridge.memory;
  if (!session_active(memory)) return 0;
  const std::uint32_t remote = word(memory, kRemoteFlags);
  const bool peer_paused = (remote & kFlagPaused) != 0;
  const bool peer_asks = (remote & kFlagPauseRequest) != 0;
  const bool game_paused = word(memory, kGamePause) != 0;
  // A request is withdrawn once neither side is paused.
  if (!peer_paused && !game_paused) set_local_flag(kFlagPauseRequest, 0);
  if ((pausing & 0xFF) != 0) {
    if (ask != 0) {
      set_local_flag(kFlagPauseRequest, 1);
      return 0;
    }
    const bool granted = peer_paused && peer_asks && word(memory, kRemotePlayer + kPlayerPauseAnswer) == 1;
    return granted ? pausing & 0xFF : 0;
  }
  if (!game_paused) return 0;
  std::uint32_t answer = peer_asks && !peer_paused ? 1 : 0;
  if (int_word(memory, kRemoteState) == kStateGameOver && word(memory, kFrontStatus) != 13) answer = 1;
  return answer;
}

namespace {

void change_flags(RetailMemory& memory, std::uint32_t address, std::uint32_t bits, std::uint32_t on) {
  const std::uint32_t flags = word(memory, address);
  set_word(memory, address, (on & 0xFF) != 0 ? flags | bits : flags & ~bits);
}

}  // namespace

// 0x4DE4D0 NetGame_SetLocalFlag: only the low byte of `on` counts.
std::uint32_t NetGame::set_local_flag(std::uint32_t bits, std::uint32_t on) {
  change_flags(bridge.memory, kLocalFlags, bits, on);
  return 0;
}

// 0x4DE500 NetGame_SetRemoteFlag
std::uint32_t NetGame::set_remote_flag(std::uint32_t bits, std::uint32_t on) {
  change_flags(bridge.memory, kRemoteFlags, bits, on);
  return 0;
}

// 0x4DE170 NetGame_AbortRequested: the Escape key is down.
std::uint32_t NetGame::abort_requested() {
  bridge.engine(kInputPoll);
  return bridge.engine_value(kKeyDown, {kEscapeKey}) & 0xFF;
}

}  // namespace plankrun::runtime::pcplatform
