// The network lobby's update and frame loop through their natives: one frame
// of every lobby state (the state and result words, the status line, the
// chat slots and the calls made, in order), the back rules, the Delete key
// and the back prompt's click from every state, and the frame loop's entry,
// pacing and ways out.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/frontend/net_lobby/net_lobby_arena.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Names = std::vector<std::string>;

// Works on single frames through build(), set_state() and update(), and on the whole loop through
// call(0x47CBB0, ...), which allocates its own lobby record and needs no build().
class NetLobbyStates : public NetLobbyArena {
 protected:
  // The calls of the named set, in order.
  Names calls_among(const std::set<std::string>& wanted) const {
    Names out;
    for (const SeenCall& call : a.host.seen) {
      if (wanted.count(call.name) != 0) out.push_back(call.name);
    }
    return out;
  }
};

// States 0 and 1 leave the lobby. A host in 7, 10 or 12 closes the session and returns to the host
// set-up in 2, while a joiner in 10 or 12 loads the settings, closes and returns to the network
// menu in 1.
TEST_F(NetLobbyStates, BackWalksEachStateBack) {
  struct Case {
    std::uint32_t from;
    bool hosting;
    std::uint32_t to;
    bool leaves;
    Names calls;
  };
  const std::vector<Case> cases = {
      {1, false, 0, true, {kCloseCall}},         {0, false, 0, true, {kCloseCall}},
      {2, false, 1, false, {}},                  {3, false, 1, false, {}},
      {4, false, 1, false, {}},                  {5, false, 1, false, {}},
      {6, false, 1, false, {}},                  {7, true, 2, false, {kCloseCall}},
      {9, false, 5, false, {}},                  {10, true, 2, false, {kCloseCall}},
      {10, false, 1, false, {kLoadSettingsCall, kCloseCall}},
      {12, true, 2, false, {kCloseCall}},       {12, false, 1, false, {kLoadSettingsCall, kCloseCall}},
      {11, false, 1, false, {kCloseCall}},
  };
  for (const Case& c : cases) {
    build();
    a.put<std::uint8_t>(kHosting, c.hosting ? 1 : 0);
    a.put<std::uint8_t>(kLeave, 0);
    // 9 is a marker: a back that leaves must overwrite it with 0.
    put_u32(kResult, 9);
    set_state(c.from);
    a.put_text(kRecord + kStatus, "OLD STATUS");
    press(trigger(kPad2, 0));
    // The state's own step runs after the rule: only the calls up to it count here.
    extra = [&](const SeenCall& call, int) {
      // The log call marks the moment the back is taken. Forgetting what was recorded up to it
      // puts the rule's own calls at the front of the list, where the prefix comparison below
      // expects them.
      if (call.name == "printf_log" && call.args.at(0) == 0x535AC4) forget_calls();
    };
    update();
    extra = nullptr;
    EXPECT_EQ(byte(kLeave), c.leaves ? 1 : 0) << c.from;
    if (c.leaves) {
      EXPECT_EQ(u32(kResult), 0u) << c.from;
    }
    // The press is consumed by the frame; left set, it would walk back another state on the next
    // one.
    EXPECT_EQ(byte(trigger(kPad2, 0)), 0) << c.from;
    const Names seen = calls_among({kCloseCall, kLoadSettingsCall});
    // The rule's calls come first; a state step may close again (the network menu's first frame).
    ASSERT_GE(seen.size(), c.calls.size()) << c.from;
    EXPECT_EQ(Names(seen.begin(), seen.begin() + static_cast<long>(c.calls.size())), c.calls) << c.from;
    if (c.from == 7) {
      // Leaving the hosted lobby also disables the lobby's third item, START, so it is not enabled
      // when the lobby is next entered.
      EXPECT_FALSE(enabled(item(kLobbyItems, 2)));
    }
    EXPECT_EQ(state(), c.to) << c.from;
  }
}

// Both pads press back in the same frame, and it must count once. A second step would have gone
// from 5 on to 1 and sounded twice.
TEST_F(NetLobbyStates, BackEmptiesTheStatusLineAndSoundsOnce) {
  build();
  set_state(9);
  a.put_text(kRecord + kStatus, "OLD STATUS");
  press(trigger(kPad1, 0));
  press(trigger(kPad2, 0));
  update();
  EXPECT_EQ(state(), 5u);
  EXPECT_EQ(sounds(), Words{147});
  EXPECT_EQ(status(), "");
  EXPECT_EQ(args_of("printf_log").front(), Words{0x535AC4});
}

TEST_F(NetLobbyStates, TheDeleteKeyAndAClickOnTheBackPromptLeaveFromEveryState) {
  for (const std::uint32_t from : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 9u, 10u, 11u, 12u}) {
    for (const bool by_key : {true, false}) {
      build();
      a.put<std::uint8_t>(kLeave, 0);
      put_u32(kResult, 2);
      set_state(from);
      const std::uint32_t prompt = field(kBackPrompt);
      // The prompt gets a vtable of the test's own. Slot 7 is at 7 * 4 = 28 bytes, and the address
      // put there is answered by the host under the name vcall_004dcc20.
      put_u32(prompt, 0x20700000);  // the prompt's vtable, its slot 7 the mouse pick
      put_u32(0x20700000 + 28, 0x4DCC20);
      a.host.answers["vcall_004dcc20"] = by_key ? 0 : 1;
      a.put<std::uint8_t>(kClick, by_key ? 0 : 1);
      extra = [&](const SeenCall& call, int) {
        // Key 211 is Delete. Other keys asked about in the same frame answer 0, so the exit can be
        // put down to this one.
        if (call.name == kKeyDownCall) a.host.answers[kKeyDownCall] = by_key && call.args.at(0) == 211 ? 1 : 0;
      };
      update();
      extra = nullptr;
      EXPECT_EQ(byte(kLeave), 1) << from << by_key;
      EXPECT_EQ(u32(kResult), 0u) << from << by_key;
      // Just the first sound is checked, since the state's own step still runs in the frame and
      // may add others.
      EXPECT_EQ(sounds().front(), 147u) << from << by_key;
      // The pick is asked once for the prompt in both runs, even when the key alone leaves the
      // lobby.
      EXPECT_EQ(args_of("vcall_004dcc20"), (std::vector<Words>{{prompt}})) << from;
    }
  }
  // A pick without the click leaves nothing.
  build();
  set_state(2);
  a.put<std::uint8_t>(kLeave, 0);
  put_u32(field(kBackPrompt), 0x20700000);
  put_u32(0x20700000 + 28, 0x4DCC20);
  a.host.answers["vcall_004dcc20"] = 1;
  a.put<std::uint8_t>(kClick, 0);
  update();
  EXPECT_EQ(byte(kLeave), 0);
}

TEST_F(NetLobbyStates, TheNetworkMenuWaitsForTheStartTickAndFallsBackToAnEnabledChoice) {
  build();
  // The menu appears when the tick is past the start tick, not when it equals it: 1000 against
  // 1000 draws nothing, and 1001 does.
  put_u32(kRecord + 172, 1000);
  put_u32(kTick, 1000);
  put_u32(0x5358F8, 6);  // remembered: join by address, not available here
  set_state(1, true);
  update();
  EXPECT_EQ(u32(0x5358F8), 5u);
  EXPECT_FALSE(enabled(item(kNetworkItems, 5)));
  EXPECT_EQ(item_text(item(kNetworkItems, 4)), "");
  EXPECT_EQ(args_of("engine_00432980"), (std::vector<Words>{{0, 1}}));
  EXPECT_EQ(count(kCloseCall), 1);
  // Before the start tick the menu is not drawn: no item of it reaches the font.
  const auto drawn_before = drawn().size();
  put_u32(kTick, 1001);
  forget();
  update();
  EXPECT_GT(drawn().size(), drawn_before);
  EXPECT_EQ(count(kCloseCall), 0);  // only on the first frame
}

TEST_F(NetLobbyStates, TheNetworkMenuConfirmsEachChoice) {
  struct Case {
    std::uint32_t id, state, play_type, result;
    bool hosting, joining, address, done;
  };
  // Choice 9 ends the loop through kDone with play type 7 and result 1, and the state stays 1.
  // Choice 10 runs straight after it and expects 5 again, so the play type is written anew for
  // each visit and not carried over.
  const std::vector<Case> cases = {
      {1, 2, 5, 7, true, false, false, false}, {2, 4, 5, 7, false, true, false, false},
      {5, 3, 5, 7, true, false, true, false},  {6, 5, 5, 7, false, true, true, false},
      {9, 1, 7, 1, false, false, false, true}, {10, 1, 5, 7, false, false, false, false},
  };
  for (const Case& c : cases) {
    build();
    // Choices 5 and 6 go by address and need the address service.
    a.put<std::uint8_t>(kAddressService, 1);
    a.put<std::uint8_t>(kDone, 0);
    // 7 is a marker: just choice 9 replaces it.
    put_u32(kResult, 7);
    a.put_text(kJoinAddress, "10.0.0.1");
    a.put_text(kPassword, "PW");
    put_u32(0x5358F8, c.id);
    set_state(1, true);
    press(0x56B029);
    update();
    EXPECT_EQ(state(), c.state) << c.id;
    EXPECT_EQ(u32(kPlayType), c.play_type) << c.id;
    EXPECT_EQ(u32(kResult), c.result) << c.id;
    EXPECT_EQ(byte(kHosting), c.hosting) << c.id;
    EXPECT_EQ(byte(0x6A3B23), c.joining) << c.id;
    EXPECT_EQ(byte(0x6A3B24), c.address) << c.id;
    EXPECT_EQ(byte(kDone), c.done) << c.id;
    EXPECT_EQ(u32(0x5358F8), c.id) << c.id;
    // Hosting or joining without an address empties the stored join address, so an old one cannot
    // be used by mistake. The other choices keep it.
    const bool cleared = c.id == 1 || c.id == 2;
    EXPECT_EQ(text_at(kJoinAddress), cleared ? "" : "10.0.0.1") << c.id;
    EXPECT_EQ(sounds(), Words{145}) << c.id;
  }
}

TEST_F(NetLobbyStates, TheHostSetUpShowsItsFieldsAndConfirmsTheGameType) {
  struct Case {
    bool reselect, service, address;
    bool name, password;
    std::string status;
  };
  // The name can be edited unless the lobby is being reselected. The password also needs the
  // address flag and the service, and the status line shows the address when those two are set,
  // reselected or not.
  const std::vector<Case> cases = {
      {false, true, true, true, true, "IP: 192.168.1.20"}, {false, true, false, true, false, ""},
      {false, false, true, true, false, ""},               {true, true, true, false, false, "IP: 192.168.1.20"},
      {true, true, false, false, false, ""},
  };
  for (const Case& c : cases) {
    build();
    a.put<std::uint8_t>(kReselect, c.reselect ? 1 : 0);
    a.put<std::uint8_t>(kAddressService, c.service ? 1 : 0);
    a.put<std::uint8_t>(0x6A3B24, c.address ? 1 : 0);
    a.put_text(0x6A3DCD, "192.168.1.20");
    a.put_text(kPassword, "PW");
    put_u32(0x5358FC, 2);
    set_state(c.address ? 3 : 2, true);
    update();
    EXPECT_EQ(enabled(item(kHostItems, 1)), c.name) << c.reselect << c.service << c.address;
    EXPECT_EQ(enabled(item(kHostItems, 2)), c.password) << c.reselect << c.service << c.address;
    EXPECT_EQ(status(), c.status) << c.reselect << c.service << c.address;
    // A password that cannot be edited is emptied, except when an address host reselects: the
    // session is still using it, so "PW" stays although the field is disabled.
    EXPECT_EQ(text_at(kPassword), c.password || (c.reselect && c.address) ? "PW" : "") << c.reselect << c.service;
    // The remembered choice was 2, the password. When that item is disabled, the choice falls back
    // to 1.
    EXPECT_EQ(u32(0x5358FC), c.password ? 2u : 1u) << c.reselect << c.service << c.address;
    if (!c.service) {
      // Without the service the address flag itself is cleared, so later states do not take the
      // address path.
      EXPECT_EQ(byte(0x6A3B24), 0);
    }
  }
  // Confirms: items 6..9 choose the game type and go on; any other only records the choice.
  for (const auto& [id, play_type, done] : {std::tuple{6u, 9u, 1}, std::tuple{7u, 5u, 1}, std::tuple{8u, 8u, 1},
                                            std::tuple{5u, 3u, 0}}) {
    build();
    a.put<std::uint8_t>(kDone, 0);
    // 3 is a marker: item 5 must leave it alone, while items 6, 7 and 8 replace it with 9, 5 and
    // 8.
    put_u32(kPlayType, 3);
    set_state(2);
    kits->screens_kit.menu_toolkit.list_highlight(field(kHostList), id);
    press(0x56B029);
    a.put_text(kSessionName, "");
    update();
    EXPECT_EQ(u32(kPlayType), play_type) << id;
    EXPECT_EQ(byte(kDone), done) << id;
    EXPECT_EQ(u32(kResult), 2u) << id;
    EXPECT_EQ(u32(0x5358FC), id) << id;
    EXPECT_EQ(text_at(kSessionName), "PLANK PARTY") << id;  // the name item is not highlighted
  }
}

TEST_F(NetLobbyStates, SearchingStartsTheSessionAndListsNoGamesWithoutATransport) {
  build();
  set_state(4, true);
  put_u32(kTick, 100);
  update();
  // Searching takes a single frame: it starts the session and hands over to the game list in state
  // 11.
  EXPECT_EQ(state(), 11u);
  EXPECT_EQ(status(), "SEARCHING");
  EXPECT_EQ(byte(0x6A3B20), 1);
  EXPECT_EQ(u32(field(kLeftArrow) + 20), 0u);
  EXPECT_EQ(u32(field(kRightArrow) + 20), 0u);
  EXPECT_EQ(calls_among({"engine_004de180", kSessionStartCall}), (Names{"engine_004de180", kSessionStartCall}));
  // The game list: refreshed every 30 ticks while empty; confirm connects to nothing.
  put_u32(kRecord + kNextRefresh, 0);
  forget();
  press(0x56B029);
  update();
  EXPECT_EQ(state(), 11u);
  EXPECT_EQ(u32(kRecord + kNextRefresh), 130u);
  EXPECT_EQ(count(kConnectCall), 0);
  EXPECT_EQ(status(), "SEARCHING");
}

TEST_F(NetLobbyStates, TheGameListConnectsToTheChosenSessionOrDropsIt) {
  for (const bool accepted : {true, false}) {
    build();
    sessions = {text("ONE"), text("TWO")};
    set_state(11);
    put_u32(kTick, 200);
    put_u32(kRecord + kNextRefresh, 0);
    a.host.answers[kConnectCall] = accepted ? 1 : 0;
    extra = [&](const SeenCall& call, int) {
      // The player moves down to the second game before confirming.
      if (call.name == "pad_edges") a.host.answers["pad_edges"] = 3;
    };
    press(0x56B029);
    update();
    extra = nullptr;
    const auto connects = args_of(kConnectCall);
    ASSERT_EQ(connects.size(), 1u) << accepted;
    EXPECT_EQ(connects[0], (Words{1, kLocalName})) << accepted;
    if (accepted) {
      EXPECT_EQ(state(), 10u);
      EXPECT_EQ(status(), "CONNECTED");
      EXPECT_EQ(u32(field(kLeftArrow) + 20), 1u);
    } else {
      EXPECT_EQ(state(), 11u);
      EXPECT_EQ(field(kCount), 0u);
      // A refused connection empties the list and holds back the next refresh for 420 ticks, 200 +
      // 420 = 620, far longer than the usual 30.
      EXPECT_EQ(u32(kRecord + kNextRefresh), 620u);
      EXPECT_FALSE(enabled(item(kGameRows, 1)));
      EXPECT_EQ(item_text(item(kGameRows, 1)), "");
      EXPECT_EQ(status(), "");
    }
  }
}

TEST_F(NetLobbyStates, JoiningByAddressWaitsRefreshingEverySixtyTicks) {
  build();
  set_state(5);
  press(0x56B029);
  update();
  EXPECT_EQ(state(), 9u);
  // Confirming the address starts the session in the same frame that enters state 9.
  EXPECT_EQ(count(kSessionStartCall), 1);
  put_u32(kTick, 300);
  put_u32(kRecord + kNextRefresh, 0);
  forget();
  update();
  EXPECT_EQ(state(), 9u);
  EXPECT_EQ(status(), "JOINING");
  // The refresh at tick 300 sets the next one to 300 + 60 = 360, twice the game list's interval.
  EXPECT_EQ(u32(kRecord + kNextRefresh), 360u);
  EXPECT_EQ(count(kConnectCall), 0);
  // A listed session is connected to at once: session 0 under the local name.
  sessions = {text("FOUND")};
  // The deadline must be made due again, since the frame above moved it to 360 and the new session
  // is found only on a refresh.
  put_u32(kRecord + kNextRefresh, 0);
  a.host.answers[kConnectCall] = 1;
  forget();
  update();
  EXPECT_EQ(args_of(kConnectCall), (std::vector<Words>{{0, kLocalName}}));
  EXPECT_EQ(state(), 10u);
}

TEST_F(NetLobbyStates, ConnectedWaitsToBeTakenInThenAddsTheJoinedLine) {
  build();
  a.put_text(kSessionName, "BIG BOWL");
  set_state(10);
  // Local state 2 keeps the player waiting, and 3 means taken in. The hosted lobby in state 7
  // waits for the same value.
  a.put<std::int32_t>(kLocalState, 2);
  update();
  EXPECT_EQ(state(), 10u);
  EXPECT_EQ(status(), "WAITING");
  a.put<std::int32_t>(kLocalState, 3);
  update();
  EXPECT_EQ(state(), 12u);
  // The line is built in two steps: "JOINED %s" takes the session name, and "* %s" wraps the
  // result. It lands in slot 6, and the word 24 bytes into the kinds is that slot's kind.
  EXPECT_EQ(chat(6), "* JOINED BIG BOWL");
  EXPECT_EQ(u32(kRecord + kChatKinds + 24), 2u);
}

TEST_F(NetLobbyStates, HostingStartsTheSessionAndWaitsInTheHostedLobby) {
  struct Case {
    bool reselect, active;
    int remote;
    std::uint32_t state;
    int starts;
  };
  // The session is started only if none is active. With a remote player already at state 3, a
  // reselecting host skips the hosted lobby and goes straight to 12.
  for (const Case& c : {Case{false, false, 0, 7, 1}, Case{false, true, 0, 7, 0}, Case{true, true, 3, 12, 0},
                        Case{true, false, 0, 7, 1}}) {
    build();
    a.put<std::uint8_t>(kReselect, c.reselect ? 1 : 0);
    a.put<std::uint8_t>(kSessionActive, c.active ? 1 : 0);
    a.put<std::int32_t>(kRemoteState, c.remote);
    // A name of spaces counts as blank and is replaced by the default. This relies on the arena's
    // isspace answer.
    a.put_text(kSessionName, "  ");
    set_state(6, true);
    update();
    EXPECT_EQ(state(), c.state) << c.reselect << c.active;
    EXPECT_EQ(count(kSessionStartCall), c.starts) << c.reselect << c.active;
    EXPECT_EQ(status(), c.state == 7 ? "HOSTING" : "") << c.reselect << c.active;
    EXPECT_EQ(text_at(kSessionName), "PLANK PARTY");
  }
  // The hosted lobby passes into the lobby once the local session state reaches 3.
  build();
  set_state(7);
  a.put<std::int32_t>(kLocalState, 3);
  update();
  EXPECT_EQ(state(), 12u);
}

TEST_F(NetLobbyStates, TheLobbyGreetsTheArrivalOnceAndLeavesOnALostLink) {
  build();
  a.put<std::uint8_t>(kReselect, 1);
  put_u32(0x56AD14, 0);
  a.put<std::int32_t>(kRemoteState, 5);
  set_state(12, true);
  update();
  EXPECT_EQ(status(), "IN THE LOBBY");
  EXPECT_EQ(byte(kReselect), 0);
  EXPECT_EQ(args_of("engine_004de570"), (std::vector<Words>{{5}}));
  EXPECT_EQ(count("engine_004de9c0"), 1);
  EXPECT_EQ(chat(6), "* REMOTE ARRIVES");
  update();
  // A second greeting would have pushed the first one up from slot 6 to slot 5.
  EXPECT_EQ(chat(5), "");  // once: the next frame adds nothing
  EXPECT_EQ(chat(6), "* REMOTE ARRIVES");
  // A lost link.
  for (const bool hosting : {true, false}) {
    forget();
    // No new record is built here, so the lost link is handled in the lobby that has already
    // greeted its guest.
    set_state(12);
    a.put<std::uint8_t>(kHosting, hosting ? 1 : 0);
    a.put<std::uint8_t>(kLinkLost, 1);
    update();
    EXPECT_EQ(state(), 1u);
    EXPECT_EQ(status(), "LINK LOST");
    EXPECT_EQ(chat(6), "* LINK LOST");
    // A host closes the session itself when the link is lost, while a joiner makes no close call
    // in that frame.
    EXPECT_EQ(count(kCloseCall), hosting ? 1 : 0);
  }
}

TEST_F(NetLobbyStates, EachFrameRunsTheDriverPollsThePadAndDrawsTheStatus) {
  build();
  set_state(9);
  // The largest deadline keeps the session refresh from coming due, so it does not add to this
  // frame's calls.
  put_u32(kRecord + kNextRefresh, 0xFFFFFFFF);
  a.host.answers["pad_edges"] = 2;
  update();
  EXPECT_EQ(engine_calls().front(), "engine_004e02d0");
  EXPECT_EQ(args_of("pad_edges"), (std::vector<Words>{{0, 0, 6}}));
  EXPECT_EQ(sounds(), Words{144});
  EXPECT_EQ(colour(kRecord + 476), (std::vector<int>{96, 255, 96}));
  const auto lines = drawn();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), (Drawn{256, 190, "JOINING"}));
  EXPECT_EQ(count("engine_004d7990"), 1);  // the background
  // Answers stay in force until changed, so the pad move has to be taken back before the quiet
  // frame.
  a.host.answers["pad_edges"] = 0;
  forget();
  update();
  EXPECT_TRUE(sounds().empty());
}

// ---- The frame loop

TEST_F(NetLobbyStates, TheFrameLoopHoldsTheSkyLoadsAndLeavesToTheMainMenu) {
  // A nonzero value shows both halves of the rule: the sky word reads 0 during the frames and has
  // its old value back when the loop returns.
  put_u32(kSky, 0x123456);
  put_u32(kPlayType, 5);
  a.put<std::uint8_t>(kLinkLost, 1);
  a.put<std::uint8_t>(kReselect, 1);
  int frames = 0;
  std::vector<std::uint32_t> sky_in_frame, stamps;
  // engine_004e02d0 opens a frame and engine_00430510 comes once in it. Back is pressed at the
  // third, so the fourth frame is the one that leaves.
  extra = [&](const SeenCall& call, int) {
    if (call.name == "engine_004e02d0") sky_in_frame.push_back(u32(kSky));
    if (call.name != "engine_00430510") return;
    stamps.push_back(u32(0x568624));
    if (++frames == 3) press(trigger(kPad1, 0));  // Back in the network menu
  };
  EXPECT_EQ(call(0x47CBB0, 0), 0u);
  EXPECT_EQ(u32(kEntry), 0u);
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(u32(kSky), 0x123456u);
  for (const std::uint32_t sky : sky_in_frame) EXPECT_EQ(sky, 0u);
  EXPECT_EQ(u32(kPlayType), 0u);
  EXPECT_EQ(byte(kLinkLost), 0);
  EXPECT_EQ(byte(kReselect), 0);
  const Names order = calls_among({"engine_0042fc70", kLoadSettingsCall, "operator_new", kCloseCall,
                                   "engine_004dae00", "operator_delete"});
  // Stops the test before the indexing below could read past a short list.
  ASSERT_GE(order.size(), 5u);
  EXPECT_EQ(order[0], "engine_0042fc70");
  EXPECT_EQ(order[1], kLoadSettingsCall);  // before the lobby is built
  EXPECT_EQ(order[2], "operator_new");
  EXPECT_EQ(order.back(), "operator_delete");
  // The settings are loaded once on entry, before the lobby record is allocated, and once more on
  // the way out with result 0.
  EXPECT_EQ(std::count(order.begin(), order.end(), kLoadSettingsCall), 2);
  // Every lobby frame lasts at least two ticks.
  ASSERT_EQ(stamps.size(), 4u);
  for (std::size_t i = 1; i < stamps.size(); ++i) EXPECT_GE(stamps[i] - stamps[i - 1], 2u) << i;
  EXPECT_EQ(args_of("printf_log").front(), Words{0x535A00});
  EXPECT_EQ(args_of("printf_log").back(), Words{0x5359EC});
}

TEST_F(NetLobbyStates, AHostReturningToTheLobbySavesTheSettingsAtTheEnd) {
  for (const auto& [hosting, saves] : {std::pair{true, 1}, std::pair{false, 0}}) {
    forget();
    a.put<std::uint8_t>(kHosting, hosting ? 1 : 0);
    // Every key reads as down, Delete among them, so the loop leaves with result 0.
    a.host.answers[kKeyDownCall] = 1;
    // Entry 1 skips the load at the start, so the single load counted below is the one at the end.
    EXPECT_EQ(call(0x47CBB0, 1), 0u);
    EXPECT_EQ(count("engine_004ddce0"), saves) << hosting;
    EXPECT_EQ(count(kLoadSettingsCall), 1) << hosting;  // only for the result 0
  }
}

TEST_F(NetLobbyStates, TheFrameLoopGoesOnWithTheResultOfTheChoice) {
  a.put<std::uint8_t>(kAddressService, 1);
  put_u32(0x5358F8, 9);
  extra = [&](const SeenCall& call, int n) {
    // The press waits for a later frame, so the menu's first frame runs without it. Confirming the
    // remembered choice 9 then ends the loop with result 1.
    if (call.name == "engine_00430510" && n == 2) press(0x56B029);
  };
  EXPECT_EQ(call(0x47CBB0, 0), 1u);
  EXPECT_EQ(u32(kPlayType), 7u);
  EXPECT_EQ(count(kCloseCall), 1);  // the network menu's first frame only
}

TEST_F(NetLobbyStates, ALobbyRecordThatCannotBeAllocatedEndsTheLoopAtOnce) {
  // 2552 bytes is the size of the lobby record, whose last word used here is the right arrow at
  // 2548. With no record there is nothing to free, and the sky word must still come back
  // unchanged.
  refuse(2552);
  put_u32(kSky, 0x654321);
  EXPECT_EQ(call(0x47CBB0, 0), 0u);
  EXPECT_EQ(u32(kSky), 0x654321u);
  EXPECT_EQ(count("engine_004dae00"), 0);
  EXPECT_EQ(count("operator_delete"), 0);
}

}  // namespace
}  // namespace plankrun::testing
