// The network frame driver by retail address, with sessions laid in the
// arena and a recording host standing in for the transport.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/pcplatform/net_fixture.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kUpdate = 0x4E02D0;
constexpr std::uint32_t kOwn = 0x900000;
constexpr std::uint32_t kPeer = 0x904000;

// The pacing words persist between updates. A test sets those its case depends on, since a
// leftover tick could make a send or service call due.
constexpr std::uint32_t kCallCounter = 0x6A3DF0;
constexpr std::uint32_t kNextService = 0x6A3DF4;
constexpr std::uint32_t kNextSend = 0x6A3DF8;
constexpr std::uint32_t kLastTick = 0x6A3DFC;
// The update compares these with the current states to notice a change, then brings them up to
// date. An entry action therefore runs on one call and not on the next.
constexpr std::uint32_t kLocalPrevious = 0x6A3A98;
constexpr std::uint32_t kRemotePrevious = 0x6A18B8;
// These two are offsets into a skater object, to be added to kOwn or kPeer, not addresses.
constexpr std::uint32_t kRunEnd = 0x2CC8;
constexpr std::uint32_t kPhysics = 0x30B8;

class NetDriver : public NetFixture {
 protected:
  NetDriver() {
    // The status texts of the line-up states.
    put_text(0x960000, "Waiting for the peer");
    // This address holds a pointer to the text, not the text itself, so the string is laid
    // elsewhere and its address stored here.
    put_u32(0x52EAC4, 0x960000);
    put_text(0x961000, "Starting");
    put_u32(0x52EB04, 0x961000);
  }
  // A session in the given local state that has not just changed.
  void in_state(bool host, std::int32_t state) {
    session(host);
    put_i32(ns::kLocalState, state);
    // With the previous state equal to the current one, the update sees no change. A test that
    // wants a state entry writes kLocalState again afterwards.
    put_i32(kLocalPrevious, state);
  }
  // Counts the send calls since the last forget_calls, whether a state change or the pacing caused
  // them.
  std::size_t packets() const { return args_of("engine_004db350").size(); }
  // The transport holds `count` messages; each handled one removes one.
  void messages(int count) {
    // The count is a member because the hook outlives this function. Each handled message lowers
    // it and refreshes the poll's answer; otherwise the pump would go on seeing the first count
    // until its budget ran out.
    waiting_ = count;
    a.host.answers["engine_004db1c0"] = static_cast<std::uint32_t>(waiting_);
    a.host.during = [this](const SeenCall& seen) {
      if (seen.name == "engine_004e0dd0") a.host.answers["engine_004db1c0"] = static_cast<std::uint32_t>(--waiting_);
    };
  }
  int waiting_ = 0;
};

TEST_F(NetDriver, WithoutASessionNothingChanges) {
  // The compared block runs from 0x6A0000 to 0x6A3FFF and includes the call counter and pacing
  // words, so even a bare counter step outside a session would show.
  const std::string before = a.bytes(0x6A0000, 0x4000);
  EXPECT_EQ(call(kUpdate), 0u);
  EXPECT_TRUE(call_names().empty());
  EXPECT_EQ(a.bytes(0x6A0000, 0x4000), before);
}

TEST_F(NetDriver, AStateChangeSendsOnePacketAndPacingMaySendAnother) {
  in_state(true, 5);
  // The current state becomes 7 while the previous one stays 5, which is a change. The next send
  // (100) and service (1000) both lie after tick 50, so the one packet comes from the change
  // alone.
  put_i32(ns::kLocalState, 7);
  put_u32(ns::kFrameTick, 50);
  put_u32(kNextSend, 100);
  put_u32(kNextService, 1000);
  call(kUpdate);
  EXPECT_EQ(packets(), 1u);
  EXPECT_EQ(u32(0x6A3B0C), 50u);
  EXPECT_EQ(u32(kLocalPrevious), 7u);
  // The next send tick reached: one more packet, and no service call.
  forget_calls();
  put_i32(ns::kLocalState, 3);
  // Tick 50 has reached the send time, so this call sends twice: once for the change from 7 to 3
  // and once for the pacing. The service is overdue as well, but a paced send takes its place in
  // that call.
  put_u32(kNextSend, 50);
  put_u32(kNextService, 0);
  call(kUpdate);
  EXPECT_EQ(packets(), 2u);
  EXPECT_TRUE(args_of("engine_004df420").empty());
  EXPECT_EQ(u32(kNextSend), 50u + u32(ns::kSendInterval));
}

TEST_F(NetDriver, ServicingClampsTheIntervalAndTheLatencyStepsItInState18) {
  struct Case {
    std::uint32_t latency, remote_flags, interval, after;
  };
  // A latency of 41 lengthens the interval by one, 0 shortens it by one and 20 leaves it. At
  // latency 20 the remote flag 0x8000 lengthens it and 0x10000 shortens it. The result stays
  // within 1 to 30; 0xFFFFFFF0 counts as -16 and so becomes 1, not 30.
  const Case cases[] = {{41, 0, 10, 11}, {0, 0, 10, 9}, {20, 0, 10, 10}, {20, 0x8000, 10, 11},
                        {20, 0x10000, 10, 9}, {41, 0, 30, 30}, {0, 0, 1, 1}, {0, 0, 0xFFFFFFF0, 1}};
  in_state(true, 18);
  for (const Case& c : cases) {
    forget_calls();
    a.host.answers["engine_004db2d0"] = c.latency;
    put_u32(ns::kRemoteFlags, c.remote_flags);
    put_u32(ns::kServiceInterval, c.interval);
    put_u32(ns::kFrameTick, 500);
    // Equal ticks keep the backwards-tick restart out of this case. The next send at 900 is not
    // due, while the service at 400 is, so the call services and does not send.
    put_u32(kLastTick, 500);
    put_u32(kNextSend, 900);
    put_u32(kNextService, 400);
    call(kUpdate);
    EXPECT_EQ(args_of("engine_004df420").size(), 1u);
    // The pointer difference prints the index of the failing row. It works because the loop binds
    // c by reference to the array.
    EXPECT_EQ(u32(ns::kServiceInterval), c.after) << &c - cases;
    EXPECT_EQ(u32(kNextService), 500 + c.after) << &c - cases;
  }
}

TEST_F(NetDriver, ABackwardsTickRestartsThePacing) {
  in_state(true, 3);
  // Tick 200 lies behind the last tick, 900. The start tick is reset to 200 and a packet goes out
  // at once, although the next send was set for 5000.
  put_u32(kLastTick, 900);
  put_u32(ns::kFrameTick, 200);
  put_u32(kNextSend, 5000);
  call(kUpdate);
  EXPECT_EQ(u32(ns::kStartTick), 200u);
  EXPECT_EQ(packets(), 1u);
  EXPECT_EQ(u32(kLastTick), 200u);
}

TEST_F(NetDriver, TheMessageBudgetSpreadsABurstOverCalls) {
  struct Case {
    std::int32_t state;
    int waiting, handled;
  };
  // State 5 handles 32 of 40 messages and state 8 handles 202 of 250, leaving the rest for later
  // calls. In state 13 five messages are under the limit and the queue is emptied.
  for (const Case c : {Case{5, 40, 32}, Case{8, 250, 202}, Case{13, 5, 5}}) {
    forget_calls();
    in_state(true, c.state);
    put_u32(ns::kFrameTick, 10);
    messages(c.waiting);
    call(kUpdate);
    EXPECT_EQ(static_cast<int>(args_of("engine_004e0dd0").size()), c.handled) << c.state;
    EXPECT_EQ(args_of("engine_004e0dd0").front(), (std::vector<std::uint32_t>{ns::kSessionBlock, 0}));
  }
}

TEST_F(NetDriver, WithoutAHostEachHandledMessageTakesThreeScriptedValues) {
  replay();
  in_state(true, 3);
  put_u32(ns::kRemoteSkater, kPeer);
  a.services.scripted["engine_004db1c0"] = {1, 0};  // the pump's polls
  // The three values go in order to the byte at 0x6A3D24, the frame tick and the remote state. A
  // change in the order the update reads them would shift every expectation below.
  a.services.scripted["engine_004e0dd0"] = {1, 4000, 17};
  // Both halves hold 0xFFF0 but are widened differently: the one at 0xF6 becomes 0x0000FFF0, the
  // one at 0xF4 is sign-extended to 0xFFFFFFF0.
  put_half(kPeer + 0xF6, 0xFFF0);
  put_half(kPeer + 0xF4, 0xFFF0);
  call(kUpdate);
  EXPECT_EQ(u8(0x6A3D24), 1u);
  EXPECT_EQ(u32(ns::kFrameTick), 4000u);
  EXPECT_EQ(u32(ns::kRemoteState), 17u);
  // A handled message pins the remote skater's fields as received.
  EXPECT_EQ(u32(0x6A1924), 0xFFF0u);
  EXPECT_EQ(u32(0x6A1928), 0xFFFFFFF0u);
  // The slow call is logged (the tick moved on by more than 60).
  EXPECT_EQ(args_of("printf_log").back(), (std::vector<std::uint32_t>{0x54AADC}));
}

TEST_F(NetDriver, WithoutAMessageTheRemoteFieldsStayPinned) {
  in_state(true, 3);
  put_u32(ns::kRemoteSkater, kPeer);
  // The reverse of the test above: with no message, the kept words are written back into the
  // skater as 16-bit halves, so 0xFFFFFFFE is stored as 0xFFFE.
  put_u32(0x6A1924, 0x1234);
  put_u32(0x6A1928, 0xFFFFFFFE);
  call(kUpdate);
  EXPECT_EQ(u16(kPeer + 0xF6), 0x1234u);
  EXPECT_EQ(u16(kPeer + 0xF4), 0xFFFEu);
  EXPECT_EQ(u32(ns::kRemoteFlags), 0x400u);
}

TEST_F(NetDriver, ThePeerLeavingItsOptionsWaitSetsTheLeaveRequestOnce) {
  in_state(true, 7);
  // The peer goes from 7 to 5 while this side waits in 7. The first update also records 5 as the
  // previous remote state, so the second sees no change and leaves the cleared request alone.
  put_i32(kRemotePrevious, 7);
  put_i32(ns::kRemoteState, 5);
  call(kUpdate);
  EXPECT_EQ(u8(ns::kLeaveRequest), 1u);
  put_byte(ns::kLeaveRequest, 0);
  call(kUpdate);
  EXPECT_EQ(u8(ns::kLeaveRequest), 0u);
}

TEST_F(NetDriver, TheStateTableMovesTheLocalState) {
  struct Case {
    std::int32_t state, peer;
    bool host;
    std::int32_t after;
    std::uint32_t send, service;
  };
  // A row gives the local state, the peer's state, the role, the state afterwards and the two
  // intervals. State 7 waits while the peer is at 6 and moves to 8 once it is at 7. State 14
  // advances on the guest but not on the host, and 17 falls back to 15 if the peer is still there.
  // States 22 and -3 stay put with intervals of 60 and 60.
  const Case cases[] = {
      {2, 1, true, 2, 60, 60},    {2, 2, true, 3, 60, 60},    {5, 0, true, 5, 60, 200},
      {7, 6, true, 7, 20, 60},    {7, 7, true, 8, 20, 60},    {8, 0, true, 9, 30, 200},
      {14, 0, true, 14, 30, 200}, {14, 0, false, 15, 30, 200}, {15, 14, true, 15, 30, 60},
      {15, 15, true, 16, 30, 60}, {17, 15, true, 15, 20, 60}, {20, 19, true, 20, 20, 60},
      {20, 20, true, 21, 20, 60}, {22, 0, true, 22, 60, 60},  {-3, 0, true, -3, 60, 60},
  };
  for (const Case& c : cases) {
    in_state(c.host, c.state);
    put_i32(ns::kRemoteState, c.peer);
    // The peer's previous state is set to match, so a leftover from the row before does not count
    // as a change by the peer.
    put_i32(kRemotePrevious, c.peer);
    put_u32(ns::kFrontStatus, 0);
    put_u32(kNextSend, 0);  // this call sends and does not service
    call(kUpdate);
    EXPECT_EQ(i32(ns::kLocalState), c.after) << c.state << " " << c.peer;
    EXPECT_EQ(u32(ns::kSendInterval), c.send) << c.state;
    EXPECT_EQ(u32(ns::kServiceInterval), c.service) << c.state;
  }
}

TEST_F(NetDriver, TheLineUpFreezesTheGameUntilBothSidesHaveStarted) {
  put_u32(ns::kLocalSkater, kOwn);
  put_u32(ns::kRemoteSkater, kPeer);
  // The run clock. A run end above 10 is still ahead, which the step from 16 to 17 needs on both
  // sides.
  put_i32(0x5685F4, 10);

  // 15: the waiting text, the freeze and a default run end of 30.
  in_state(true, 14);
  // in_state left 14 as the previous state, so this call enters 15 and runs its entry actions.
  put_i32(ns::kLocalState, 15);
  call(kUpdate);
  EXPECT_EQ(args_of("engine_004f3900").size(), 1u);
  EXPECT_EQ(text(ns::kStatusText), "Waiting for the peer");
  EXPECT_EQ(u32(ns::kHoldWord) + u8(ns::kInputByte), 2u);
  EXPECT_EQ(u32(kOwn + kRunEnd), 30u);
  // Front-end status 51 sends the match back to 14.
  put_u32(ns::kFrontStatus, 51);
  call(kUpdate);
  EXPECT_EQ(i32(ns::kLocalState), 14);
  put_u32(ns::kFrontStatus, 0);

  // 16 on a guest takes the peer's run end; both ahead of the clock: 17.
  in_state(false, 16);
  put_i32(ns::kRemoteState, 16);
  // The guest's own run end is 30 from the step above; it is replaced by the peer's 400, so that
  // both sides stop at the same clock value.
  put_u32(kPeer + kRunEnd, 400);
  put_u32(ns::kGameMode, 9);
  put_u32(0x56DB64, 3);
  call(kUpdate);
  EXPECT_EQ(u32(kOwn + kRunEnd), 400u);
  EXPECT_EQ(u32(0x56DB64), 0u);
  EXPECT_EQ(i32(ns::kLocalState), 17);
  EXPECT_EQ(text(ns::kStatusText), "Starting");

  // 17 with the peer at 17: released, 18, status cleared.
  put_i32(ns::kRemoteState, 17);
  call(kUpdate);
  EXPECT_EQ(i32(ns::kLocalState), 18);
  EXPECT_EQ(u32(ns::kHoldWord) + u8(ns::kInputByte), 0u);
  EXPECT_EQ(u8(ns::kStatusText), 0u);
  // Entering 18 resumes the looping sounds; the run-start word is set.
  call(kUpdate);
  EXPECT_EQ(args_of("engine_004f3940").size(), 1u);
  EXPECT_EQ(u32(0x568618), 1u);
}

TEST_F(NetDriver, TheExchangeResendsOnlyWhatThePeerLacks) {
  struct Case {
    bool host;
    std::uint32_t local_park, local_skater, remote_run;
    bool level, skater;
  };
  // A custom park is sent by the host but not by the guest. A custom skater is sent while the
  // peer's run byte is 0 and no longer once it is 1.
  const Case cases[] = {{true, 1, 0, 0, true, false}, {false, 1, 0, 0, false, false}, {true, 0, 1, 0, false, true},
                        {true, 0, 1, 1, false, false}};
  for (const Case& c : cases) {
    forget_calls();
    in_state(c.host, 9);
    put_byte(ns::kLocalPlayer + ns::kPlayerCustomPark, c.local_park);
    put_byte(ns::kLocalPlayer + ns::kPlayerCustomSkater, c.local_skater);
    put_byte(ns::kLocalPlayer + ns::kPlayerRunByte, 1);  // never complete
    put_byte(ns::kRemotePlayer + ns::kPlayerRunByte, c.remote_run);
    put_u32(0x6A395C, 100);
    put_u32(0x6A1438, 100);
    put_u32(ns::kFrameTick, 101);
    call(kUpdate);
    EXPECT_EQ(args_of("engine_004e0180").size(), c.level ? 1u : 0u) << &c - cases;
    EXPECT_EQ(args_of("engine_004e0210").size(), c.skater ? 1u : 0u) << &c - cases;
    EXPECT_EQ(i32(ns::kLocalState), 9);
  }
  // Both sides hold what the other sent: 10.
  in_state(true, 9);
  for (std::uint32_t offset : {ns::kPlayerCustomPark, ns::kPlayerCustomSkater, ns::kPlayerRunByte}) {
    put_byte(ns::kLocalPlayer + offset, 0);
    put_byte(ns::kRemotePlayer + offset, 0);
  }
  call(kUpdate);
  EXPECT_EQ(i32(ns::kLocalState), 10);
}

TEST_F(NetDriver, TheWatchdogWarnsThenReportsTheLostLink) {
  struct Case {
    std::int32_t state;
    std::uint32_t tick, counter;
    bool warned, reported;
  };
  // The warning needs more than 600 ticks since the start and the report more than 1800. Counters
  // 19 and 39 let the check run and 18 does not, which fits a check on every twentieth call.
  // States 12 and 21 are exempt even at 1801 ticks.
  const Case cases[] = {{15, 601, 19, true, false},  {15, 601, 18, false, false}, {15, 600, 19, false, false},
                        {15, 1801, 39, true, true},  {12, 1801, 39, false, false}, {21, 1801, 39, false, false}};
  for (const Case& c : cases) {
    forget_calls();
    in_state(true, c.state);
    put_u32(ns::kStartTick, 0);
    put_u32(ns::kFrameTick, c.tick);
    put_u32(kLastTick, c.tick);
    put_u32(kCallCounter, c.counter);
    call(kUpdate);
    EXPECT_EQ(args_of("engine_004e00c0").size(), c.warned ? 1u : 0u) << &c - cases;
    EXPECT_EQ(args_of("engine_004deff0").size(), c.reported ? 1u : 0u) << &c - cases;
  }
}

TEST_F(NetDriver, AFinishedPeerForcesTheRunAndTheLevelToEnd) {
  struct Case {
    std::uint32_t mode, waited, counter;
    bool forced, ended;
  };
  // The waits depend on the game mode. Mode 9 forces and ends after a single tick, mode 0 forces
  // after more than 300 ticks and ends after more than 600, and mode 8 uses 180 and 360. Counter
  // 18 holds back even mode 9.
  const Case cases[] = {{9, 1, 19, true, true},     {9, 1, 18, false, false},   {0, 301, 19, true, false},
                        {0, 601, 19, true, true},   {8, 181, 19, true, false},  {8, 361, 19, true, true},
                        {0, 300, 19, false, false}};
  put_u32(ns::kLocalSkater, kOwn);
  for (const Case& c : cases) {
    forget_calls();
    in_state(true, 19);
    put_u32(ns::kGameMode, c.mode);
    put_u32(ns::kFrameTick, 5000);
    put_u32(kLastTick, 5000);
    // The start tick equals the frame tick, so the lost-link watchdog has no elapsed time and
    // stays out of these cases.
    put_u32(ns::kStartTick, 5000);
    put_u32(ns::kAgreementTick, 5000 - c.waited);
    put_u32(kCallCounter, c.counter);
    put_i32(0x5685F4, 100);
    put_u32(kOwn + kRunEnd, 50);  // the local run is over
    put_u32(kOwn + kPhysics, 3);
    put_u32(0x568818, 0);
    call(kUpdate);
    // The run counts as forced only if the packet step was called and the word at 0x568818 became
    // -1, so either one alone fails the row.
    EXPECT_EQ(args_of("engine_004dec50").size() > 0 && u32(0x568818) == 0xFFFFFFFF, c.forced) << &c - cases;
    EXPECT_EQ(u32(kOwn + kPhysics), c.forced ? 0u : 3u) << &c - cases;
    EXPECT_EQ(args_of("engine_00466c10").size(), c.ended ? 1u : 0u) << &c - cases;
    EXPECT_EQ(args_of("engine_0044e0f0").size(), c.ended ? 1u : 0u) << &c - cases;
    // Ending the level restarts the wait at the current tick, 5000; merely forcing the run leaves
    // it as it was.
    EXPECT_EQ(u32(ns::kAgreementTick), c.ended ? 5000u : 5000 - c.waited) << &c - cases;
  }
}

TEST_F(NetDriver, TheEndOfRunWaitStartsWithTheFirstFinishedSideAndClearsThePad) {
  put_u32(ns::kLocalSkater, kOwn);
  in_state(false, 18);  // the guest plays player 1
  put_u32(ns::kFrameTick, 700);
  put_i32(0x5685F4, 100);
  put_u32(kOwn + kRunEnd, 50);
  // The pads lie 364 bytes apart, and the guest is player 1, so its pad is one stride past the
  // first.
  constexpr std::uint32_t kPad = 0x56AFF8 + 364;
  put_byte(kPad + 0x20, 9);
  // The hook wipes the byte as the pad-clearing call would. Finding 9 there afterwards shows that
  // the update saves the byte before that call and puts it back.
  a.host.during = [&](const SeenCall& seen) {
    if (seen.name == "engine_004895c0") put_byte(kPad + 0x20, 0);
  };
  call(kUpdate);
  EXPECT_EQ(args_of("engine_004895c0"), (Calls{{1}}));
  EXPECT_EQ(u8(kPad + 0x20), 9u);
  EXPECT_EQ(u8(kPad + 0xB0), 1u);
  EXPECT_EQ(u32(ns::kAgreementTick), 700u);
  // Both runs still going: the wait is off again.
  put_u32(kOwn + kRunEnd, 500);
  put_u32(ns::kRemoteSkater, kPeer);
  put_u32(kPeer + kRunEnd, 500);
  call(kUpdate);
  EXPECT_EQ(u32(ns::kAgreementTick), 0u);
}

TEST_F(NetDriver, ClosingStepsRunOnEveryCall) {
  // A lost link ends both runs in the network play types, in a session or not.
  put_u32(ns::kLocalSkater, kOwn);
  put_u32(ns::kRemoteSkater, kPeer);
  put_u32(kOwn + kRunEnd, 500);
  put_u32(kPeer + kRunEnd, 500);
  put_u32(kPeer + kPhysics, 4);
  // No session has been set up in this test, so what happens here does not depend on one. Play
  // type 8 and the lost link are enough.
  put_byte(ns::kLinkLost, 1);
  put_u32(ns::kPlayType, 8);
  call(kUpdate);
  EXPECT_EQ(u32(kOwn + kRunEnd) + u32(kPeer + kRunEnd) + u32(kPeer + kPhysics), 0u);
  // The peer's bail notice clears the local one.
  put_u32(ns::kRemoteFlags, 0x4000);
  // The peer's flag 0x4000 clears 0x100000 here and leaves the unrelated 0x100 in place.
  put_u32(ns::kLocalFlags, 0x100100);
  call(kUpdate);
  EXPECT_EQ(u32(ns::kLocalFlags), 0x100u);
}

TEST_F(NetDriver, BothSidesAskingToPauseOnTheGuestIsAnAssertion) {
  put_text(0x54A97C, "net.cpp");
  for (bool host : {true, false}) {
    forget_calls();
    in_state(host, 3);
    put_u32(ns::kLocalFlags, 0x2000);
    put_u32(ns::kRemoteFlags, 0x2000);
    put_u32(ns::kGamePause, 1);
    // On the host both pause requests may stand. On the guest the update raises an assertion,
    // records its file text and line number, and drops the local request bit.
    call(kUpdate);
    EXPECT_EQ(assertions(), host ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{0x54AABC});
    EXPECT_EQ(u32(ns::kLocalFlags) & 0x2000, host ? 0x2000u : 0u);
    if (!host) {
      EXPECT_EQ(text(0x56881C), "net.cpp");
      EXPECT_EQ(u32(0x568638), 4291u);
    }
  }
}

}  // namespace
}  // namespace plankrun::testing
