// The network frame driver, called once a frame while anything network
// related may be going on: it notices how the local and the remote session
// states moved, takes the step of the local state, paces state packets and
// transport service calls, watches the link, pumps received messages, and
// ends a run the peer has already finished. Outside a session only its
// closing steps run.

#include <cstdint>

#include "runtime/pcplatform/net_game.h"
#include "runtime/pcplatform/net_session_globals.h"
#include "runtime/skaterkit/assertion_points.h"

namespace plankrun::runtime::pcplatform {

namespace {

using namespace netsession;

// The transport's routines.
constexpr std::uint32_t kLatency = 0x4DB2D0;        // NetGame_Latency
constexpr std::uint32_t kPollMessages = 0x4DB1C0;   // NetGame_PollMessages
constexpr std::uint32_t kNextMessage = 0x4DB200;    // NetGame_NextMessage
constexpr std::uint32_t kHandleMessage = 0x4E0DD0;  // NetGame_HandleMessage
constexpr std::uint32_t kSendLevel = 0x4E0180;      // NetGame_SendLevel
constexpr std::uint32_t kSendSkater = 0x4E0210;     // NetGame_SendSkater
constexpr std::uint32_t kEventSend = 0x4E00C0;      // NetGame_EventSend
constexpr std::uint32_t kLinkLostRoutine = 0x4DEFF0;  // NetGame_LinkLost
constexpr std::uint32_t kService = 0x4DF420;
constexpr std::uint32_t kForceEnd = 0x4DEC50;

// Other retail routines.
constexpr std::uint32_t kPauseLooping = 0x4F3900;   // Audio_PauseLooping
constexpr std::uint32_t kResumeLooping = 0x4F3940;  // Audio_ResumeLooping
constexpr std::uint32_t kPadClearAllOne = 0x4895C0;  // Pad_ClearAllOne
constexpr std::uint32_t kLevelEventDispatch = 0x466C10;  // LevelEvent_InitializeAndDispatch
constexpr std::uint32_t kSwitchOnEndLevel = 0x44E0F0;    // Front_SwitchOnEndLevel

// The driver's words.
constexpr std::uint32_t kCallCounter = 0x6A3DF0;
// Tick from which pace may next service the transport. Like the send deadline below it, it goes to
// 0 when the frame tick runs backwards, which makes it due at once.
constexpr std::uint32_t kNextServiceTick = 0x6A3DF4;
constexpr std::uint32_t kNextSendTick = 0x6A3DF8;
constexpr std::uint32_t kLastDriverTick = 0x6A3DFC;
constexpr std::uint32_t kStateChangeTick = 0x6A3B0C;
constexpr std::uint32_t kLocalTimeLeft = 0x6A3B00;
constexpr std::uint32_t kRemoteTimeLeft = 0x6A1920;
// Both pinned words are refreshed from the remote skater on calls that handled a message and
// written back into it on calls that handled none.
constexpr std::uint32_t kPinnedHalfB = 0x6A1924;  // the remote skater's +0xF6
constexpr std::uint32_t kPinnedHalfA = 0x6A1928;  // the remote skater's +0xF4
constexpr std::uint32_t kLevelResendTick = 0x6A395C;
constexpr std::uint32_t kSkaterResendTick = 0x6A1438;
constexpr std::uint32_t kMessageHandled = 0x6A3D24;
constexpr std::uint32_t kLocalPrevious = kLocalPlayer + kPlayerPreviousState;
constexpr std::uint32_t kRemotePrevious = kRemotePlayer + kPlayerPreviousState;

// Retail game words.
constexpr std::uint32_t kLevelClock = 0x5685F4;
constexpr std::uint32_t kLevelEvent = 0x56DB64;
constexpr std::uint32_t kRunStart = 0x568618;
constexpr std::uint32_t kEndCountdown = 0x568818;
constexpr std::uint32_t kPadRecords = 0x56AFF8;
// Stride from one player's record to the next: player 1's record starts at 0x56AFF8 + 364 =
// 0x56B164.
constexpr std::uint32_t kPadRecordSize = 364;
constexpr std::uint32_t kBackToMatch = 51;  // the front-end status that sends the match back to 14

// Skater fields.
constexpr std::uint32_t kRunEndTick = 0x2CC8;
constexpr std::uint32_t kPhysicsState = 0x30B8;
constexpr std::uint32_t kPadClearGuard = 0x2DD4;
constexpr std::uint32_t kSkaterHalfA = 0xF4;
constexpr std::uint32_t kSkaterHalfB = 0xF6;

// Retail texts.
constexpr std::uint32_t kStateChangeLog = 0x54AB6C;
constexpr std::uint32_t kSettingsDifferLog = 0x54AB44;
constexpr std::uint32_t kSilentPeerLog = 0x54AB2C;
constexpr std::uint32_t kLinkLostLog = 0x54AB14;
constexpr std::uint32_t kRunEndWaitLog = 0x54AB00;
constexpr std::uint32_t kSlowCallLog = 0x54AADC;
constexpr std::uint32_t kWaitingText = 0x52EAC4;   // holds the address of the status text of state 15
constexpr std::uint32_t kStartingText = 0x52EB04;  // holds the address of the status text of states 16, 17
constexpr std::uint32_t kAssertFile = 0x54A97C;
constexpr std::uint32_t kAssertText = 0x54AABC;
constexpr std::uint32_t kAssertLine = 4291;

// Message budgets.
constexpr std::uint32_t kBudget = 30;
// Returned by states 8 and 13 only. The pump adds 2, so that call may handle 202 messages against
// the usual 32.
constexpr std::uint32_t kExchangeBudget = 200;

std::int32_t signed_word(const RetailMemory& memory, std::uint32_t address) { return int_word(memory, address); }

// Physics states 0 and 7 count as settled. In any other state end_of_run_wait leaves the pad
// record alone.
bool physics_settled(const RetailMemory& memory, std::uint32_t skater) {
  const std::uint32_t state = word(memory, skater + kPhysicsState);
  return state == 0 || state == 7;
}

// The status text from the retail text whose address the word holds, cut to
// the 64-byte field, as one write.
void print_status(RetailMemory& memory, std::uint32_t text) { copy_text_cut(memory, kStatusText, kStatusField, text); }

// Both values are in frame ticks. pace cuts the service interval to 1 to 30 whenever it services
// the transport, so 60 and 200 both end up as 30 there; the send interval is used as given.
void set_intervals(RetailMemory& memory, std::uint32_t send, std::uint32_t service) {
  set_word(memory, kSendInterval, send);
  set_word(memory, kServiceInterval, service);
}

// The frame freeze while both sides line up for a match.
void hold(RetailMemory& memory, bool on) {
  set_word(memory, kHoldWord, on ? 1 : 0);
  set_byte(memory, kInputByte, on ? 1 : 0);
}

// Writes the state word alone. The previous-state word keeps the old value, so the next update
// sees the difference, passes entered as true and sends a state packet.
void set_state(RetailMemory& memory, std::int32_t state) {
  set_word(memory, kLocalState, static_cast<std::uint32_t>(state));
}

// A run end tick of 0 (not set) becomes 30.
void default_run_end(RetailMemory& memory, std::uint32_t skater) {
  if (skater != 0 && word(memory, skater + kRunEndTick) == 0) set_word(memory, skater + kRunEndTick, 30);
}

}  // namespace

// The step of the local session state (the state table); answers the message
// budget of the call.
std::uint32_t NetGame::state_step(bool entered, std::int32_t remote_state, std::uint32_t latency) {
  auto& memory = bridge.memory;
  // The skater addresses are read once for the step, and either may be 0. remote_state was read by
  // update before the pump, so messages handled later in the same call count from the next one.
  const std::uint32_t local_skater = word(memory, kLocalSkater);
  const std::uint32_t remote_skater = word(memory, kRemoteSkater);
  const std::int32_t peer = remote_state;
  switch (signed_word(memory, kLocalState)) {
    case 2:
      set_intervals(memory, 60, 60);
      if (peer >= 2) {
        set_state(memory, 3);
        // Differing settings are only logged; the move to state 3 has already been made.
        if (word(memory, kLocalPlayer + kPlayerSetting) != word(memory, kRemotePlayer + kPlayerSetting)) {
          bridge.log_line(kSettingsDifferLog);
        }
      }
      break;
    // These two states leave the intervals as the previous state left them and wait for a state
    // change from elsewhere.
    case 3:
    case 10:
      break;
    case 5:
    case 6:
      set_intervals(memory, 60, 200);
      break;
    case 7:
      set_intervals(memory, 20, 60);
      if (peer >= 7) set_state(memory, 8);
      break;
    // A state of one call: it moves straight on to 9, and the exchange's own entry work runs on
    // the next call.
    case 8:
    case 13:
      set_intervals(memory, 30, 200);
      set_state(memory, 9);
      return kExchangeBudget;
    case 9:
      exchange_step(entered);
      break;
    case 14:
      if (entered) bridge.engine(kPauseLooping);
      set_intervals(memory, 30, 200);
      hold(memory, true);
      // A zero first byte makes the status text an empty string.
      set_byte(memory, kStatusText, 0);
      // The side that is not host moves on by itself; the host stays in 14, as nothing in this
      // step takes it further.
      if (is_host() == 0) set_state(memory, 15);
      break;
    case 15:
      if (entered) bridge.engine(kPauseLooping);
      set_word(memory, kSendInterval, 30);
      print_status(memory, word(memory, kWaitingText));
      set_word(memory, kServiceInterval, 60);
      hold(memory, true);
      default_run_end(memory, local_skater);
      // The front-end status is tested first, so a value of 51 sends the match back to 14 even
      // when the peer is ready.
      if (word(memory, kFrontStatus) == kBackToMatch) {
        set_state(memory, 14);
      } else if (peer >= 15) {
        // The packet goes out while the state word still reads 15. State 16 is announced on the
        // next call, when update sees the state as newly entered.
        send_state();
        set_state(memory, 16);
      }
      break;
    case 16:
      set_word(memory, kSendInterval, 20);
      print_status(memory, word(memory, kStartingText));
      set_word(memory, kServiceInterval, 60);
      hold(memory, true);
      if (word(memory, kGameMode) == kTagGameMode) set_word(memory, kLevelEvent, 0);
      if (word(memory, kFrontStatus) == kBackToMatch) {
        set_state(memory, 14);
        break;
      }
      // There is no break here, yet 15 stands: the later move to 17 needs a peer state of at least
      // 16, which a peer in 14 cannot meet.
      if (peer == 14) set_state(memory, 15);
      // The side that is not host takes over the run end tick held for the peer's skater, so both
      // runs end on the same tick. This comes before the default, so a copied 0 still becomes 30.
      if (is_host() == 0 && local_skater != 0 && remote_skater != 0) {
        set_word(memory, local_skater + kRunEndTick, word(memory, remote_skater + kRunEndTick));
      }
      default_run_end(memory, local_skater);
      // Both runs must end after the current level clock before the match may start. With the
      // clock at 100, end ticks of 3700 pass, while one that was defaulted to 30 keeps the state
      // at 16.
      if (peer >= 16 && local_skater != 0 && remote_skater != 0) {
        const std::int32_t clock = signed_word(memory, kLevelClock);
        if (signed_word(memory, local_skater + kRunEndTick) > clock &&
            signed_word(memory, remote_skater + kRunEndTick) > clock) {
          send_state();
          set_state(memory, 17);
        }
      }
      break;
    case 17:
      set_word(memory, kSendInterval, 20);
      print_status(memory, word(memory, kStartingText));
      set_word(memory, kServiceInterval, 60);
      hold(memory, true);
      if (word(memory, kFrontStatus) == kBackToMatch) {
        set_state(memory, 14);
        break;
      }
      // A peer at 15 or lower pulls this side back to 15, a peer at 16 keeps it waiting, and a
      // peer at 17 or higher releases the freeze and starts the run.
      if (peer <= 15) set_state(memory, 15);
      if (peer >= 17) {
        hold(memory, false);
        send_state();
        set_state(memory, 18);
        set_byte(memory, kStatusText, 0);
      }
      break;
    case 18:
      // The intervals are set on entry only. Writing them on every call would undo the adjustments
      // that step_service_interval carries from one call to the next.
      if (entered) {
        bridge.engine(kResumeLooping);
        set_intervals(memory, 60, 4);
      }
      step_service_interval(latency);
      // The peer's game is over, so outside the tag game the local run end is put one tick behind
      // the level clock. update worked out the time left before this step, so the negative value
      // shows on the next call.
      if (peer == kStateGameOver && word(memory, kGameMode) != kTagGameMode && local_skater != 0) {
        set_word(memory, local_skater + kRunEndTick, word(memory, kLevelClock) - 1);
      }
      // While a point is pending, every third call sends a state packet on top of those that pace
      // sends.
      if (word(memory, kCallCounter) % 3 == 0 && byte(memory, kPointPending) != 0) send_state();
      break;
    case 20:
      set_intervals(memory, 20, 60);
      if (peer >= kStateGameOver) {
        // Here the state changes before the send, the reverse of states 15 to 17, so the state
        // word already reads 21 when the packet is made.
        set_state(memory, 21);
        send_state();
      }
      break;
    case 21:
      set_intervals(memory, 20, 60);
      break;
    default:
      set_intervals(memory, 60, 60);
      break;
  }
  return kBudget;
}

// State 9: the custom park and skater go to the peer until both sides hold
// what the other sent.
void NetGame::exchange_step(bool entered) {
  auto& memory = bridge.memory;
  const std::uint32_t tick = word(memory, kFrameTick);
  // The two deadlines are staggered so that park and skater do not go out in the same call at the
  // start. Entered at tick 1000, the park may go from tick 1001 and the skater from 1007, because
  // the tests below need a tick past the deadline.
  if (entered) {
    set_intervals(memory, 60, 200);
    set_word(memory, kLevelResendTick, tick);
    set_word(memory, kSkaterResendTick, tick + 6);
  }
  const std::uint32_t local_park = byte(memory, kLocalPlayer + kPlayerCustomPark);
  const std::uint32_t remote_park = byte(memory, kRemotePlayer + kPlayerCustomPark);
  const std::uint32_t local_skater = byte(memory, kLocalPlayer + kPlayerCustomSkater);
  const std::uint32_t remote_run = byte(memory, kRemotePlayer + kPlayerRunByte);
  // Done when the park bytes agree and each side's run byte equals the other side's custom skater
  // byte. The run byte thus serves as the receipt for a skater: ours counts as delivered once the
  // peer's run byte matches.
  if (local_park == remote_park && local_skater == remote_run &&
      byte(memory, kLocalPlayer + kPlayerRunByte) == byte(memory, kRemotePlayer + kPlayerCustomSkater)) {
    set_state(memory, 10);
    return;
  }
  // Only the host sends a park, and only while it has one and the peer's byte is still 0. The send
  // repeats after more than 240 ticks for as long as that holds.
  if (tick > word(memory, kLevelResendTick) && is_host() != 0 && local_park != 0 && remote_park == 0) {
    set_word(memory, kLevelResendTick, tick + 240);
    bridge.engine(kSendLevel);
  }
  // Either side sends its skater, again after more than 240 ticks, until the peer's run byte
  // matches.
  if (tick > word(memory, kSkaterResendTick) && local_skater != remote_run) {
    set_word(memory, kSkaterResendTick, tick + 240);
    bridge.engine(kSendSkater);
  }
}

// State 18: the service interval follows the latency and the peer's hints.
void NetGame::step_service_interval(std::uint32_t latency) {
  auto& memory = bridge.memory;
  const auto lag = static_cast<std::int32_t>(latency);
  const std::uint32_t remote_flags = word(memory, kRemoteFlags);
  const std::uint32_t interval = word(memory, kServiceInterval);
  // Lengthening wins over shortening: a lag of 0 with flag 0x8000 set still adds 1. From the entry
  // value of 4, three calls at a lag of 50 give 7, if no service cuts in with its limits. The
  // interval may leave its range here, as pace brings it back.
  if (lag > 40 || (remote_flags & 0x8000) != 0) {
    set_word(memory, kServiceInterval, interval + 1);
  } else if (lag < 1 || (remote_flags & 0x10000) != 0) {
    set_word(memory, kServiceInterval, interval - 1);
  }
}

// Pacing: a call either sends a state packet or services the transport.
void NetGame::pace() {
  auto& memory = bridge.memory;
  const std::uint32_t tick = word(memory, kFrameTick);
  // The frame tick has gone backwards, so deadlines taken from the old count could lie far ahead.
  // Clearing them makes a send due now, and moving the start tick keeps the unsigned subtraction
  // in watch_link from wrapping.
  if (tick < word(memory, kLastDriverTick)) {
    set_word(memory, kStartTick, tick);
    set_word(memory, kNextSendTick, 0);
    set_word(memory, kNextServiceTick, 0);
  }
  set_word(memory, kLastDriverTick, tick);
  // The send has priority, and the transport is serviced only on calls where no send is due. A
  // changed interval takes effect once the deadline already set has passed.
  if (tick < word(memory, kNextSendTick)) {
    if (tick >= word(memory, kNextServiceTick)) {
      bridge.engine(kService);
      // Read as signed because step_service_interval can count below zero: 0xFFFFFFFF is -1 here
      // and becomes 1. The limited value is written back, so later adjustments start from within 1
      // to 30.
      std::int32_t interval = signed_word(memory, kServiceInterval);
      if (interval <= 0) interval = 1;
      if (interval >= 31) interval = 30;
      set_word(memory, kServiceInterval, static_cast<std::uint32_t>(interval));
      set_word(memory, kNextServiceTick, tick + static_cast<std::uint32_t>(interval));
    }
  } else {
    send_state();
    set_word(memory, kNextSendTick, tick + word(memory, kSendInterval));
  }
}

// The link watchdog of states 13 to 20, counting from the session start tick.
void NetGame::watch_link() {
  auto& memory = bridge.memory;
  const std::int32_t state = signed_word(memory, kLocalState);
  if (state < 13 || state > 20) return;
  const std::uint32_t silent = word(memory, kFrameTick) - word(memory, kStartTick);
  // The call counter keeps the log line and the event to every 20th call. The lost-link test below
  // shares this gate, so it may act up to 19 calls after the 1800 ticks are over.
  if (silent <= 600 || word(memory, kCallCounter) % 20 != 0) return;
  bridge.log_line(kSilentPeerLog);
  bridge.engine(kEventSend, {2, 5});
  // The link-lost byte keeps the routine from being run again once the loss is recorded.
  if (silent > 1800 && byte(memory, kLinkLost) == 0) {
    bridge.log_line(kLinkLostLog);
    bridge.engine(kLinkLostRoutine);
  }
}

// The message pump: at most budget + 2 messages a call. Without a host each
// handled message takes three scripted values for what the transport's
// handling would have changed.
void NetGame::pump_messages(std::uint32_t budget) {
  auto& memory = bridge.memory;
  const std::string handle = engine_service_name(kHandleMessage);
  // Taken as signed, so a negative answer ends the pump just as 0 does.
  auto waiting = static_cast<std::int32_t>(bridge.engine_value(kPollMessages, {kSessionBlock}));
  std::uint32_t handled = 0;
  while (waiting > 0) {
    const std::uint32_t message = bridge.engine_value(kNextMessage, {kSessionBlock});
    bridge.engine(kHandleMessage, {kSessionBlock, message});
    if (bridge.services.host == nullptr) {
      // The three values are drawn from one script in a fixed order: handled byte, frame tick,
      // remote state. Changing the order would give each word another one's value.
      set_byte(memory, kMessageHandled, bridge.services.value(handle, 0));
      set_word(memory, kFrameTick, bridge.services.value(handle, 0));
      set_word(memory, kRemoteState, bridge.services.value(handle, 0));
    }
    // With a budget of 30 the loop stops after the 32nd message without polling again; what is
    // still waiting is left for the next call.
    if (++handled >= budget + 2) break;
    waiting = static_cast<std::int32_t>(bridge.engine_value(kPollMessages, {kSessionBlock}));
  }
}

// The end-of-run wait: once either run is over, the local run is forced to
// end after the mode's limit and the level after twice that.
void NetGame::end_of_run_wait() {
  auto& memory = bridge.memory;
  const std::uint32_t local = word(memory, kLocalSkater);
  const std::int32_t state = signed_word(memory, kLocalState);
  // A positive time left on both sides means neither run is over. In that case, without a local
  // skater, or before the finished-run state, the wait is reset; a tick of 0 marks it as not
  // started.
  if ((signed_word(memory, kRemoteTimeLeft) > 0 && signed_word(memory, kLocalTimeLeft) > 0) || local == 0 ||
      state < kStateFinishedRun) {
    set_word(memory, kAgreementTick, 0);
    return;
  }
  if (state == kStateFinishedRun && physics_settled(memory, local) && word(memory, local + kPadClearGuard) == 0) {
    const std::uint32_t player = word(memory, kLocalIndex);
    const std::uint32_t record = kPadRecords + kPadRecordSize * player;
    // The byte at 0x20 is saved across the clearing of the pad record and put back afterwards.
    const std::uint32_t kept = byte(memory, record + 0x20);
    bridge.engine(kPadClearAllOne, {player});
    set_byte(memory, record + 0x20, kept);
    set_byte(memory, record + 0xB0, 1);
  }
  const std::uint32_t since = word(memory, kAgreementTick);
  // The first call only notes the starting tick; the limits are measured from there on later
  // calls.
  if (since == 0) {
    bridge.log_line(kRunEndWaitLog);
    set_word(memory, kAgreementTick, word(memory, kFrameTick));
    return;
  }
  const std::uint32_t mode = word(memory, kGameMode);
  // In mode 8 with a wait begun at tick 1000, the run can be forced from tick 1181 and the level
  // ended from tick 1361. The tag game's limit of 0 needs just one tick for both.
  const std::uint32_t limit = mode == 8 ? 180 : mode == kTagGameMode ? 0 : 300;
  const std::uint32_t waited = word(memory, kFrameTick) - since;
  // The every-20th-call gate holds back the timed route only; an abort request gets through on any
  // call after the wait has begun.
  const bool force = (waited > limit && word(memory, kCallCounter) % 20 == 0) || abort_requested() != 0;
  if (!force) return;
  set_word(memory, local + kPhysicsState, 0);
  set_word(memory, kEndCountdown, 0xFFFFFFFF);
  bridge.engine(kForceEnd);
  if (mode == kTagGameMode) set_word(memory, kLevelEvent, 2);
  // The timed route also needs a front-end status of 0, so another status puts off the end of the
  // level while the run is still forced to end. An abort request skips both conditions.
  const bool end_level = (word(memory, kFrontStatus) == 0 && waited > 2 * limit) || abort_requested() != 0;
  if (!end_level) return;
  bridge.engine(kLevelEventDispatch);
  end_run();
  bridge.engine(kSwitchOnEndLevel);
  // Restarting the wait makes the timed route run its full limit again before it can force another
  // end.
  set_word(memory, kAgreementTick, word(memory, kFrameTick));
}

// The steps of every call: a lost link ends both runs, the peer's bail
// notice clears ours, and a double pause request on the guest is reported.
void NetGame::closing_steps() {
  auto& memory = bridge.memory;
  const std::uint32_t local = word(memory, kLocalSkater);
  const std::uint32_t remote = word(memory, kRemoteSkater);
  // Setting the end ticks to 0 puts both runs behind a positive level clock. Each skater is
  // checked separately, as either may be missing.
  if (byte(memory, kLinkLost) != 0 && play_type_uses_net(word(memory, kPlayType))) {
    if (local != 0) set_word(memory, local + kRunEndTick, 0);
    if (remote != 0) {
      set_word(memory, remote + kRunEndTick, 0);
      set_word(memory, remote + kPhysicsState, 0);
    }
  }
  if (local != 0 && remote != 0 && (word(memory, kRemoteFlags) & 0x4000) != 0) set_local_flag(kFlagBailed, 0);
  if ((word(memory, kLocalFlags) & kFlagPauseRequest) != 0 && (word(memory, kRemoteFlags) & kFlagPauseRequest) != 0 &&
      is_guest() != 0) {
    skaterkit::stamp_assertion(bridge, kAssertLine, text_up_to(memory, kAssertFile, 256));
    bridge.services.assert_failed(kAssertText);
    // Clearing our own request breaks the condition, so the same clash is not reported again on
    // the next call.
    set_local_flag(kFlagPauseRequest, 0);
  }
}

// 0x4E02D0 NetGame_Update
std::uint32_t NetGame::update() {
  auto& memory = bridge.memory;
  if (session_active(memory)) {
    // Kept for the slow-call test at the end: the frame tick word can move during the call, and an
    // advance of more than 60 is logged.
    const std::uint32_t entry_tick = word(memory, kFrameTick);
    set_word(memory, kCallCounter, word(memory, kCallCounter) + 1);
    set_byte(memory, kMessageHandled, 0);
    const bool entered = word(memory, kLocalState) != word(memory, kLocalPrevious);
    if (entered) {
      set_word(memory, kStateChangeTick, word(memory, kFrameTick));
      send_state();
    }
    const std::int32_t remote_state = signed_word(memory, kRemoteState);
    // Saved before the word is overwritten below, since both the log test and the leave request
    // compare the peer's old state with its new one.
    const std::uint32_t remote_previous = word(memory, kRemotePrevious);
    if (entered || static_cast<std::uint32_t>(remote_state) != remote_previous) bridge.log_line(kStateChangeLog);
    if (remote_state == kStateLobbyBack && remote_previous == 7) set_byte(memory, kLeaveRequest, 1);
    set_word(memory, kRemotePrevious, static_cast<std::uint32_t>(remote_state));
    // Recorded before state_step and the pump, so a state change made by either one is seen as an
    // entry on the next call.
    set_word(memory, kLocalPrevious, word(memory, kLocalState));
    set_local_flag(kFlagPaused, word(memory, kGamePause) != 0 ? 1 : 0);
    const std::uint32_t latency = bridge.engine_value(kLatency, {kSessionBlock});
    bridge.engine(kPollMessages, {kSessionBlock});
    if (const std::uint32_t local = word(memory, kLocalSkater); local != 0) {
      set_word(memory, kLocalTimeLeft, word(memory, local + kRunEndTick) - word(memory, kLevelClock));
    }
    const std::uint32_t budget = state_step(entered, remote_state, latency);
    // pace runs before the watchdog because it may move the start tick that the watchdog counts
    // from.
    pace();
    watch_link();
    pump_messages(budget);
    if (signed_word(memory, kLocalState) >= kStateFinishedRun) set_word(memory, kRunStart, 1);
    if (const std::uint32_t remote = word(memory, kRemoteSkater); remote != 0) {
      set_word(memory, kRemoteTimeLeft, word(memory, remote + kRunEndTick) - word(memory, kLevelClock));
      // A handled message makes the skater's current halves the new reference. Without one, the
      // last reference is written back, undoing whatever changed them in between, and remote flag
      // 0x400 is set.
      if (byte(memory, kMessageHandled) != 0) {
        set_word(memory, kPinnedHalfB, half(memory, remote + kSkaterHalfB));
        // This half is widened with its sign, so -2 is held as 0xFFFFFFFE; its low 16 bits,
        // 0xFFFE, are what goes back into the skater.
        set_word(memory, kPinnedHalfA, static_cast<std::uint32_t>(core::views::short_at(memory, remote + kSkaterHalfA)));
      } else {
        set_half(memory, remote + kSkaterHalfB, word(memory, kPinnedHalfB));
        set_half(memory, remote + kSkaterHalfA, word(memory, kPinnedHalfA));
        set_remote_flag(0x400, 1);
      }
    }
    end_of_run_wait();
    if (word(memory, kFrameTick) - entry_tick > 60) bridge.log_line(kSlowCallLog);
  }
  closing_steps();
  return 0;
}

}  // namespace plankrun::runtime::pcplatform
