// The network state packet and the match protocol: building and sending the
// packet, chat lines, the begin and end of a match, the run-end agreement,
// game over, the end of the local run and the two waits before a match. The
// waits run frames themselves: each turn runs the frame driver and takes the
// host's frame tick.

#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/pcplatform/net_game.h"
#include "runtime/pcplatform/net_session_globals.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace netsession;

// The transport's routines.
constexpr std::uint32_t kSendPacket = 0x4DB350;  // NetGame_SendPacket
constexpr std::uint32_t kEventSend = 0x4E00C0;   // NetGame_EventSend
constexpr std::uint32_t kBeforeSend = 0x4DEC50;
constexpr std::uint32_t kMatchStart = 0x4DEA30;
constexpr std::uint32_t kSendChannel = 0x400;

// Other retail routines.
constexpr std::uint32_t kGameFrameTick = 0x4F7CE0;    // Game_FrameTick
constexpr std::uint32_t kCharacterOfSlot = 0x4B0C60;  // Skater_GetResourceSlot
constexpr std::uint32_t kCostumeOfSlot = 0x4B0CD0;    // SkaterManager_GetCostume
constexpr std::uint32_t kSelectCharacter = 0x4B0E60;  // SkaterManager_SelectCharacter
constexpr std::uint32_t kSelectCostume = 0x4B0FE0;    // SkaterManager_SelectCostume
constexpr std::uint32_t kSkaterManager = 0x56C580;

// The state packet.
constexpr std::uint32_t kPacket = 0x6A1840;
constexpr std::uint32_t kPacketSize = 100;
constexpr std::uint32_t kPacketKind = 5;
constexpr std::uint32_t kPacketLevelName = 0x44;
constexpr std::uint32_t kLevelNameField = kPacketSize - kPacketLevelName;  // 32 bytes
constexpr std::uint32_t kCustomParkLevel = 13;
constexpr std::uint32_t kCustomParkName = 0x53D7B4;
constexpr std::uint32_t kBlankText = 0x55FE10;

// The player slot's character record: value 2 of its first byte marks a
// custom skater, sent as the resource slot 16.
constexpr std::uint32_t kCharacterRecords = 0x53A514;
constexpr std::uint32_t kCharacterRecordSize = 368;
constexpr std::uint32_t kCustomSkaterFlag = 2;
constexpr std::uint32_t kCustomSkaterSlot = 16;

// Retail game words.
constexpr std::uint32_t kCurrentLevel = 0x561C90;
constexpr std::uint32_t kLevelEvent = 0x56DB64;
constexpr std::uint32_t kLevelClock = 0x5685F4;
constexpr std::uint32_t kRunWord = 0x56A8D0;
constexpr std::uint32_t kSelectedCharacter = 0x55FAF8;
constexpr std::uint32_t kBackMarker = 0x56AFF9;
constexpr std::uint32_t kBackButtons = 16;

// Skater fields.
constexpr std::uint32_t kLandedScore = 0x2A8;
constexpr std::uint32_t kEventScore = 0x16C;
constexpr std::uint32_t kRunEndTick = 0x2CC8;
constexpr std::uint32_t kSkaterHalfA = 0x2CDC;
constexpr std::uint32_t kSkaterHalfB = 0x2CE0;
constexpr std::uint32_t kPhysicsState = 0x30B8;
constexpr std::uint32_t kSkaterBusy = 0x2F64;
constexpr std::uint32_t kSkaterPending = 0x2858;

// Local block words.
constexpr std::uint32_t kLocalScore = kLocalPlayer + kPlayerScore;
constexpr std::uint32_t kLocalCharacter = kLocalPlayer + kPlayerCharacter;
constexpr std::uint32_t kLocalCostume = kLocalPlayer + kPlayerCostume;

// The match-record words and the player byte, host's then guest's.
struct RoleWords {
  std::uint32_t records[4];
  std::uint32_t player_byte;
};
constexpr RoleWords kHostWords = {{0x56B7DC, 0x56B79C, 0x56B7B0, 0x56B7A4}, 0x56A688};
constexpr RoleWords kGuestWords = {{0x56B7E0, 0x56B798, 0x56B7B4, 0x56B7A0}, 0x56A689};

// Log lines.
constexpr std::uint32_t kBeginLog = 0x54A864;
constexpr std::uint32_t kBeginSessionLog = 0x54A84C;
constexpr std::uint32_t kEndRunLog = 0x54A944;
constexpr std::uint32_t kEndMatchLog = 0x54A880;
constexpr std::uint32_t kGiveUpLog = 0x54A8AC;
constexpr std::uint32_t kGameOverLog = 0x54A928;
constexpr std::uint32_t kEventLog = 0x52FAF8;
constexpr std::uint32_t kWaitLeftLog = 0x54A914;
constexpr std::uint32_t kGameOverDoneLogs[] = {0x54A8F0, 0x54A8CC};
constexpr std::uint32_t kOptionsLog = 0x54AA20;
constexpr std::uint32_t kOptionsLeftLog = 0x54AA10;
constexpr std::uint32_t kOptionsDoneLogs[] = {0x54A9E4, 0x54A9D4, 0x54A9C4, 0x54A9B0};
constexpr std::uint32_t kLoadingLog = 0x54AA4C;
constexpr std::uint32_t kLoadingLeftLog = 0x54AA38;

// State values.
constexpr std::int32_t kStateLobby = 5;
constexpr std::int32_t kStateOptions = 7;
constexpr std::int32_t kStateOptionsArrived = 10;
constexpr std::int32_t kStateLoading = 11;
constexpr std::int32_t kStateLoaded = 12;
constexpr std::int32_t kStateGuestMatch = 14;
constexpr std::int32_t kStateSkaterFields = 15;
constexpr std::int32_t kStateFinished = 18;
constexpr std::int32_t kStateGameOverSeen = 21;
constexpr std::int32_t kStateMatchEnded = 22;

constexpr std::uint32_t kAgreementGiveUp = 1200;

std::int32_t state_of(const RetailMemory& memory, std::uint32_t address) { return int_word(memory, address); }

// The 20-byte send descriptor: three zero words, the payload length and its
// address.
std::string send_descriptor(std::uint32_t length, std::uint32_t payload) {
  std::string descriptor(20, '\0');
  std::memcpy(descriptor.data() + 12, &length, 4);
  std::memcpy(descriptor.data() + 16, &payload, 4);
  return descriptor;
}

bool physics_settled(const RetailMemory& memory, std::uint32_t skater) {
  const std::uint32_t state = word(memory, skater + kPhysicsState);
  return state == 0 || state == 7;
}

}  // namespace

// Stores the host's frame tick in the frame-tick word.
void NetGame::frame_tick() { set_word(bridge.memory, kFrameTick, bridge.engine_value(kGameFrameTick)); }

// The descriptor is laid at the scratch address the call names, and given as
// the call's text.
void NetGame::send_packet(const std::string& descriptor) {
  bridge.memory.write(kScratchVector, descriptor.data(), descriptor.size());
  bridge.engine(kSendPacket, {kSessionBlock, kScratchVector, 0, kSendChannel}, descriptor);
}

// 0x4DF6D0 NetGame_SendState: the local player's state packet, rebuilt in
// place; fields a send does not write keep the previous send's values.
std::uint32_t NetGame::send_state() {
  auto& memory = bridge.memory;
  if (!session_active(memory)) return 0;
  bridge.engine(kBeforeSend);
  const std::int32_t state = state_of(memory, kLocalState);
  set_word(memory, kPacket + 0x00, kPacketKind);
  set_word(memory, kPacket + 0x04, word(memory, kFrameTick));
  set_byte(memory, kPacket + 0x08, static_cast<std::uint32_t>(state));

  const bool host = is_host() != 0;
  set_word(memory, kLocalIndex, host ? 0 : 1);
  set_word(memory, kRemoteIndex, host ? 1 : 0);
  const std::uint32_t slot = host ? 0 : 1;
  const std::uint32_t character = bridge.thiscall_value(kCharacterOfSlot, kSkaterManager, {slot});
  set_word(memory, kLocalCharacter, character);
  set_word(memory, kLocalCostume, bridge.thiscall_value(kCostumeOfSlot, kSkaterManager, {slot}));
  const bool custom_skater =
      byte(memory, kCharacterRecords + kCharacterRecordSize * character) == kCustomSkaterFlag;
  if (custom_skater) set_word(memory, kLocalCharacter, kCustomSkaterSlot);
  set_byte(memory, kLocalPlayer + kPlayerCustomSkater, custom_skater ? 1 : 0);
  set_byte(memory, kPacket + 0x0F, custom_skater ? 1 : 0);

  const std::uint32_t level = byte(memory, kCurrentLevel);
  set_byte(memory, kPacket + 0x09, level);
  set_half(memory, kPacket + 0x12, word(memory, kLocalCharacter));
  set_byte(memory, kPacket + 0x0E, byte(memory, kLocalPlayer + kPlayerCustomPark));
  set_half(memory, kPacket + 0x14, word(memory, kLocalCostume));
  set_byte(memory, kPacket + 0x10, byte(memory, kLocalPlayer + kPlayerRunByte));
  copy_text_cut(memory, kPacket + kPacketLevelName, kLevelNameField,
                level == kCustomParkLevel ? kCustomParkName : kBlankText);
  set_byte(memory, kPacket + 0x0A, word(memory, kPlayType));
  set_byte(memory, kPacket + 0x0C, word(memory, kLocalPlayer + kPlayerSetting));
  set_half(memory, kPacket + 0x1A, word(memory, kLocalPoints));
  set_byte(memory, kPacket + 0x0D, word(memory, kLevelEvent));
  set_half(memory, kPacket + 0x24, word(memory, kFrontStatus));

  const RoleWords& role = host ? kHostWords : kGuestWords;
  for (std::uint32_t i = 0; i < 4; ++i) set_half(memory, kPacket + 0x1C + 2 * i, word(memory, role.records[i]));
  set_byte(memory, kPacket + 0x0B, byte(memory, role.player_byte));

  set_word(memory, kPacket + 0x30, 0);
  const std::uint32_t skater = word(memory, kLocalSkater);
  if (skater != 0 && state >= kStateSkaterFields) {
    set_word(memory, kPacket + 0x28, word(memory, skater + kLandedScore) + word(memory, skater + kEventScore));
    set_half(memory, kPacket + 0x16, half(memory, skater + kSkaterHalfA));
    set_half(memory, kPacket + 0x18, half(memory, skater + kSkaterHalfB));
    set_word(memory, kPacket + 0x2C, word(memory, skater + kRunEndTick) - word(memory, kLevelClock));
    set_word(memory, kPacket + 0x30, word(memory, kRunWord));
    if (word(memory, kGameMode) == 8) {
      table_take(kPointTable, kPacket + 0x34, 0);
      table_take(kOneShotTable, kPacket + 0x3C, 1);
    }
  }
  if (state >= kStateGameOver) set_word(memory, kPacket + 0x2C, 0xFFFFFFFF);
  set_word(memory, kLocalScore, word(memory, kPacket + 0x28));
  send_packet(send_descriptor(kPacketSize, kPacket));
  set_byte(memory, kPointPending, 0);
  return 0;
}

// 0x4E0170 NetGame_SendStateIfFive
std::uint32_t NetGame::send_state_if_five(std::uint32_t value) {
  if (value == kPacketKind) send_state();
  return 0;
}

// 0x4DF370 NetGame_SendString: a chat line, its text right after the
// descriptor and four zero bytes.
std::uint32_t NetGame::send_string(std::uint32_t text) {
  auto& memory = bridge.memory;
  if (!session_active(memory)) return 0;
  if (text != kChatLine) copy_text_cut(memory, kChatLine, kChatField, text);
  const std::string line = text_up_to(memory, kChatLine, kChatField);
  std::string message = send_descriptor(static_cast<std::uint32_t>(line.size()) + 18, 0);
  message.append(4, '\0');
  message.append(line);
  message.push_back('\0');
  send_packet(message);
  return 0;
}

// 0x4DEB00 NetGame_BeginMatch: 15 on the host, 14 on the guest.
std::uint32_t NetGame::begin_match() {
  auto& memory = bridge.memory;
  bridge.log_line(kBeginLog);
  if (!session_active(memory)) return 0;
  bridge.log_line(kBeginSessionLog);
  bridge.engine(kMatchStart);
  set_word(memory, kLocalState, static_cast<std::uint32_t>(kStateGuestMatch) | is_host());
  send_state();
  return 0;
}

// 0x4DEFC0 NetGame_EndRun
std::uint32_t NetGame::end_run() {
  bridge.log_line(kEndRunLog);
  set_local_flag(kFlagRunEnded, 1);
  if (word(bridge.memory, kGameMode) == kTagGameMode) set_word(bridge.memory, kLevelEvent, 2);
  return 0;
}

// Runs frames until the frame tick has moved on by `ticks`.
void NetGame::wait_ticks(std::uint32_t ticks) {
  const std::uint32_t start = word(bridge.memory, kFrameTick);
  while (word(bridge.memory, kFrameTick) - start < ticks) {
    update();
    frame_tick();
  }
}

// 0x4DEB50 NetGame_EndMatch: four packets of state 22 three ticks apart,
// then the career, the park and the character of player slot 0 come back.
std::uint32_t NetGame::end_match() {
  auto& memory = bridge.memory;
  bridge.log_line(kEndMatchLog);
  if (play_type_uses_net(word(memory, kPlayType)) || word(memory, kGameMode) == 7) restore_career_state();
  if (session_active(memory)) {
    const bool lost = byte(memory, kLinkLost) != 0;
    set_word(memory, kLocalState, static_cast<std::uint32_t>(kStateMatchEnded));
    set_word(memory, kLocalFlags, 0);
    if (!lost) {
      send_state();
      for (int packet = 0; packet < 3; ++packet) {
        wait_ticks(3);
        send_state();
      }
    }
    if (is_guest() != 0 || lost) {
      set_word(memory, kHostLevel, 0);
      set_custom_level(kNoCustomLevel, kBlankText);
    }
    restore_level();
    set_byte(memory, kRemotePlayer + kPlayerCustomPark, 0);
    bridge.thiscall(kSelectCharacter, kSkaterManager, {0, word(memory, kLocalCharacter)});
    bridge.thiscall(kSelectCostume, kSkaterManager, {0, word(memory, kLocalCostume), 1});
    set_byte(memory, kSelectedCharacter, word(memory, kLocalCharacter));
  }
  if (byte(memory, kLinkLost) != 0) net_close();
  set_word(memory, kLocalIndex, 0);
  return 0;
}

// 0x4DECE0 NetGame_PauseAgreement: whether the local run may stop.
std::uint32_t NetGame::pause_agreement() {
  auto& memory = bridge.memory;
  if (!session_active(memory) || !play_type_uses_net(word(memory, kPlayType)) || byte(memory, kLinkLost) != 0) {
    return 1;
  }
  const std::int32_t state = state_of(memory, kLocalState);
  bool ready = int_word(memory, kLevelClock) > 119 || state >= kStateFinished;
  const std::uint32_t mode = word(memory, kGameMode);
  const std::uint32_t local = word(memory, kLocalSkater);
  const std::uint32_t remote = word(memory, kRemoteSkater);
  if (local != 0 && remote != 0 && mode != kTagGameMode) {
    if (!physics_settled(memory, local) || !physics_settled(memory, remote) || word(memory, local + kSkaterBusy) != 0) {
      ready = false;
    }
    if (mode == 5 && (word(memory, local + kLandedScore) != 0 || word(memory, local + kSkaterPending) != 0)) {
      ready = false;
    }
  }
  set_local_flag(kFlagRunMayEnd, ready ? 1 : 0);
  if (mode != kTagGameMode) ready = ready && (word(memory, kRemoteFlags) & kFlagRunMayEnd) != 0;
  const std::uint32_t since = word(memory, kAgreementTick);
  if (!ready && state >= kStateFinished && since != 0 && word(memory, kFrameTick) - since > kAgreementGiveUp) {
    bridge.log_line(kGiveUpLog);
    set_local_flag(kFlagRunMayEnd, 1);
    ready = true;
  }
  if (((word(memory, kRemoteFlags) | word(memory, kLocalFlags)) & kFlagRunEnded) != 0) {
    set_local_flag(kFlagRunMayEnd, 1);
    if (mode == kTagGameMode) set_word(memory, kLevelEvent, 2);
    return 1;
  }
  return ready ? 1 : 0;
}

// Sends the event (2, 5) when the frame tick has passed the next event time,
// which then moves on by `every` ticks.
void NetGame::paced_event(std::uint32_t& next, std::uint32_t every) {
  const std::uint32_t tick = word(bridge.memory, kFrameTick);
  if (tick <= next) return;
  next = tick;
  bridge.engine(kEventSend, {2, 5});
  bridge.log_line(kEventLog);
  next += every;
}

// 0x4DEE50 NetGame_GameOver: waits for the peer to see the game over.
std::uint32_t NetGame::disconnected() {
  auto& memory = bridge.memory;
  bridge.log_line(kGameOverLog);
  if (!session_active(memory)) return 0;
  set_word(memory, kLocalState, static_cast<std::uint32_t>(kStateGameOver));
  set_word(memory, kRemoteState, 0);
  bridge.engine(kBeforeSend);
  const std::uint32_t start = word(memory, kFrameTick);
  std::uint32_t next = 0;
  for (;;) {
    set_local_flag(kFlagPaused | kFlagPauseRequest, 0);
    paced_event(next, 30);
    update();
    frame_tick();
    const std::int32_t peer = state_of(memory, kRemoteState);
    bool stop = !(peer < kStateGameOver || state_of(memory, kLocalState) < kStateGameOverSeen);
    if (abort_requested() != 0 || byte(memory, kLinkLost) != 0 || peer <= 17) {
      bridge.log_line(kWaitLeftLog);
      stop = true;
    }
    if (word(memory, kFrameTick) - start > 60 && (word(memory, kLocalFlags) & kFlagRunEnded) != 0) {
      bridge.log_line(kWaitLeftLog);
      break;
    }
    if (stop) break;
  }
  bridge.engine(kBeforeSend);
  if (byte(memory, kLinkLost) == 0) set_byte(memory, kStatusText, 0);
  for (std::uint32_t log : kGameOverDoneLogs) bridge.log_line(log);
  return 0;
}

// A wait given up: back to the lobby with the Back marker and its button.
void NetGame::leave_wait(std::uint32_t log) {
  auto& memory = bridge.memory;
  set_word(memory, kLocalState, static_cast<std::uint32_t>(kStateLobby));
  set_byte(memory, kBackMarker, 1);
  bridge.engine(kSetPendingButtons, {kBackButtons});
  bridge.log_line(log);
}

// 0x4DFE50 NetGame_WaitForOptions: until the driver has seen the options
// arrive (state 10 or more); the career is stashed when the wait ends.
std::uint32_t NetGame::wait_for_options() {
  auto& memory = bridge.memory;
  if (!session_active(memory)) return 0;
  std::int32_t remembered = state_of(memory, kRemoteState);
  bridge.log_line(kOptionsLog);
  set_word(memory, kLocalState, static_cast<std::uint32_t>(kStateOptions));
  send_state();
  bridge.engine(kEventSend, {2, 5});
  set_word(memory, kWaitWord, 0);
  std::uint32_t next = 0;
  while (state_of(memory, kLocalState) < kStateOptionsArrived) {
    update();
    frame_tick();
    const std::int32_t peer = state_of(memory, kRemoteState);
    if (abort_requested() != 0 || byte(memory, kLinkLost) != 0 || (peer == kStateLobby && remembered > 6) ||
        byte(memory, kLeaveRequest) != 0) {
      leave_wait(kOptionsLeftLog);
      break;
    }
    paced_event(next, 60);
    if (peer > 0) remembered = peer;
  }
  for (std::uint32_t log : kOptionsDoneLogs) bridge.log_line(log);
  stash_career_state();
  send_state();
  return 0;
}

// 0x4DFFB0 NetGame_WaitForLoading: until the peer has loaded too.
std::uint32_t NetGame::wait_for_loading() {
  auto& memory = bridge.memory;
  if (!session_active(memory)) return 0;
  bridge.log_line(kLoadingLog);
  set_word(memory, kLocalState, static_cast<std::uint32_t>(kStateLoading));
  set_word(memory, kRemoteState, 0);
  send_state();
  bridge.engine(kEventSend, {2, 5});
  set_word(memory, kWaitWord, 0);
  std::uint32_t next = 0;
  for (;;) {
    if (state_of(memory, kRemoteState) >= kStateLoading) {
      set_word(memory, kLocalState, static_cast<std::uint32_t>(kStateLoaded));
      send_state();
      break;
    }
    update();
    frame_tick();
    if (abort_requested() != 0 || byte(memory, kLinkLost) != 0 || state_of(memory, kRemoteState) == kStateLobby) {
      leave_wait(kLoadingLeftLog);
      break;
    }
    paced_event(next, 60);
  }
  send_state();
  return 0;
}

}  // namespace plankrun::runtime::pcplatform
