// The network session by retail address: reset and close, the per-run reset,
// the settings texts, session lookup and join, the player registry, the
// roles, the pause handshake, the flag words and the abort key.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/pcplatform/net_fixture.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kReset = 0x4DD890;
constexpr std::uint32_t kClose = 0x4DDB70;
constexpr std::uint32_t kInputReset = 0x4DE9C0;
constexpr std::uint32_t kLoadSettings = 0x4DDC00;
constexpr std::uint32_t kSaveSettings = 0x4DDCE0;
constexpr std::uint32_t kResolve = 0x4DDDB0;
constexpr std::uint32_t kConnect = 0x4DDE10;
constexpr std::uint32_t kRegister = 0x4DDF30;
constexpr std::uint32_t kIsRemote = 0x4DE010;
constexpr std::uint32_t kIsHost = 0x4DE040;
constexpr std::uint32_t kIsGuest = 0x4DE060;
constexpr std::uint32_t kPause = 0x4DE0A0;
constexpr std::uint32_t kModeUsesNet = 0x4DE150;
constexpr std::uint32_t kAbort = 0x4DE170;
constexpr std::uint32_t kGuestValue = 0x4DE300;
constexpr std::uint32_t kSetLocalFlag = 0x4DE4D0;
constexpr std::uint32_t kSetRemoteFlag = 0x4DE500;
constexpr std::uint32_t kSetLocalState = 0x4DE570;

constexpr std::uint32_t kLookup = 0x8E0000;  // a session entry the transport answers
constexpr std::uint32_t kTexts = 0x8E1000;

// Entry text is reached through pointers, so the name and password live in kTexts and the entry at
// kLookup holds just their addresses, at 0x38 and 0x3C.
class NetSession : public NetFixture {
 protected:
  // A session entry with a name and, when given, a password.
  void lay_entry(const char* password) {
    put_text(kTexts, "Bowl night");
    put_u32(kLookup + 0x38, kTexts);
    if (password != nullptr) put_text(kTexts + 0x100, password);
    // A zero pointer, not a pointer to an empty text, is what marks a session without a password.
    // The lookup test relies on this for its first row.
    put_u32(kLookup + 0x3C, password != nullptr ? kTexts + 0x100 : 0);
  }
};

TEST_F(NetSession, ResetLeavesTheGlobalsAtRestAndStartsTheTransport) {
  // The reset copies the current tick into kStartTick, so a distinctive 4321 shows that the value
  // was read and not merely zeroed.
  put_u32(ns::kFrameTick, 4321);
  // Dirty the words first, since a zero found after the reset proves nothing unless something else
  // stood there before.
  for (std::uint32_t address : {ns::kLocalState, ns::kRemoteState, ns::kLocalIndex, ns::kIndexBit, ns::kResetWord}) {
    put_u32(address, 77);
  }
  // Texts and flags share this list because a text counts as empty once its first byte is zero.
  // The bytes behind it are not checked.
  for (std::uint32_t address : {ns::kTransportReady, ns::kLinkLost, ns::kJoinAddress, ns::kChatLine, ns::kParkName,
                                ns::kLocalPlayer + ns::kPlayerCustomPark, ns::kRemotePlayer + ns::kPlayerRunByte}) {
    put_byte(address, 9);
  }
  // The argument is the instance value, which the reset stores unchanged in kInstanceWord.
  EXPECT_EQ(call(kReset, 0x400000u), 0u);
  EXPECT_EQ(u32(ns::kStartTick), 4321u);
  EXPECT_EQ(u32(ns::kInstanceWord), 0x400000u);
  EXPECT_EQ(u32(ns::kServiceInterval), 1u);
  EXPECT_EQ(u32(ns::kSendInterval), 60u);
  EXPECT_EQ(u32(ns::kLocalPlayer + ns::kPlayerSetting), 10u);
  EXPECT_EQ(u32(ns::kNetLevel), 100u);
  // The pointer word must lead to the name buffer itself, whose first byte the reset has just
  // cleared, so readers see an empty name.
  EXPECT_EQ(u32(ns::kParkNamePointer), ns::kParkName);
  for (std::uint32_t address : {ns::kLocalState, ns::kRemoteState, ns::kLocalIndex, ns::kIndexBit, ns::kResetWord}) {
    EXPECT_EQ(u32(address), 0u) << std::hex << address;
  }
  for (std::uint32_t address : {ns::kTransportReady, ns::kLinkLost, ns::kJoinAddress, ns::kChatLine, ns::kParkName,
                                ns::kLocalPlayer + ns::kPlayerCustomPark, ns::kRemotePlayer + ns::kPlayerRunByte}) {
    EXPECT_EQ(u8(address), 0u) << std::hex << address;
  }
  EXPECT_EQ(call_names(), std::vector<std::string>{"engine_004ddbf0"});

  // A set session-layer byte starts the session layer again.
  forget_calls();
  put_byte(ns::kSessionLayer, 1);
  call(kReset, 0x400000u);
  // The order matters here: the session layer is started after the call that a plain reset also
  // makes, not in place of it.
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004ddbf0", "engine_004dd980"}));
}

TEST_F(NetSession, CloseEndsTheSessionAndEmptiesTheSessionBlock) {
  session(true);
  put_byte(ns::kSessionLayer, 1);
  put_byte(ns::kTransportReady, 1);
  put_u32(ns::kLocalState, 15);
  put_u32(ns::kLocalFlags, 0x2200);
  put_u32(ns::kGamePause, 1);
  // A word well inside the block is set, so the comparison with zeros below fails if the close
  // clears just the head of the block.
  put_u32(ns::kSessionBlock + 0x84, 0xFFFFFFFF);
  put_text(ns::kSessionName, "kept");
  EXPECT_EQ(call(kClose), 0u);
  // The transport's close call receives the address of the session block, not a copy of its
  // contents.
  EXPECT_EQ(args_of("engine_004db1a0"), (Calls{{ns::kSessionBlock}}));
  EXPECT_EQ(a.bytes(ns::kSessionBlock, ns::kSessionBlockSize), std::string(ns::kSessionBlockSize, '\0'));
  for (std::uint32_t address : {ns::kSessionActive, ns::kSessionLayer, ns::kTransportReady}) {
    EXPECT_EQ(u8(address), 0u) << std::hex << address;
  }
  EXPECT_EQ(u32(ns::kLocalState), 0u);
  EXPECT_EQ(u32(ns::kLocalFlags), 0u);
  EXPECT_EQ(u32(ns::kGamePause), 0u);
  // The session name lies outside what a close wipes, so it is still there for the next session.
  EXPECT_EQ(text(ns::kSessionName), "kept");
}

TEST_F(NetSession, TheRolesFollowTheSessionAndTheHostWord) {
  struct Case {
    bool active;
    bool host;
    std::uint32_t is_host, is_guest, level, remote;
  };
  // Columns are active, host, then the expected is_host, is_guest, guest value and is_remote.
  // Without a session both roles are 0 even when the host word is set, so neither role is simply
  // the negation of the other.
  const Case cases[] = {{false, false, 0, 0, 3, 0}, {false, true, 0, 0, 3, 0}, {true, true, 1, 0, 3, 1},
                        {true, false, 0, 1, 11, 1}};
  const std::uint32_t peer = skater(0x900000, 1);
  const std::uint32_t own = skater(0x904000, 0);
  for (const Case& c : cases) {
    put_byte(ns::kSessionActive, c.active ? 1 : 0);
    // Host is written as 5 rather than 1 because a nonzero word has to count as host.
    put_u32(ns::kHostWord, c.host ? 5 : 0);
    // The guest value routine hands its argument 3 back except on a guest, where the host's level
    // 11 replaces it.
    put_u32(ns::kHostLevel, 11);
    put_u32(ns::kRemoteIndex, 1);
    EXPECT_EQ(call(kIsHost), c.is_host) << c.active << c.host;
    EXPECT_EQ(call(kIsGuest), c.is_guest) << c.active << c.host;
    EXPECT_EQ(call(kGuestValue, 3u), c.level) << c.active << c.host;
    // The peer carries number 1, which equals kRemoteIndex, yet it counts as remote just while a
    // session is active. The own skater with number 0 stays local in each row.
    EXPECT_EQ(call(kIsRemote, peer), c.remote) << c.active << c.host;
    EXPECT_EQ(call(kIsRemote, own), 0u);
  }
}

// The park byte of the local player survives when both the active byte and the host word are set.
// Either one alone is not enough, and the remote player's byte is cleared in all three cases.
TEST_F(NetSession, ThePerRunResetKeepsTheParkOnlyOnTheHostOfASession) {
  struct Case {
    bool active;
    bool host;
    std::uint32_t park;
  };
  for (const Case c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
    put_byte(ns::kSessionActive, c.active ? 1 : 0);
    put_u32(ns::kHostWord, c.host ? 1 : 0);
    put_byte(ns::kLocalPlayer + ns::kPlayerCustomPark, 1);
    put_byte(ns::kRemotePlayer + ns::kPlayerCustomPark, 1);
    put_u32(ns::kLocalPoints, 4);
    put_u32(ns::kRemoteFlags, 0x200);
    put_u32(ns::kHoldWord, 1);
    put_byte(ns::kInputByte, 1);
    EXPECT_EQ(call(kInputReset), 0u);
    EXPECT_EQ(u8(ns::kLocalPlayer + ns::kPlayerCustomPark), c.park) << c.active << c.host;
    EXPECT_EQ(u8(ns::kRemotePlayer + ns::kPlayerCustomPark), 0u);
    // One sum covers four fields: the planted values add up to 4 + 0x200 + 1 + 1 = 518, and a
    // field left over would show as a nonzero total.
    EXPECT_EQ(u32(ns::kLocalPoints) + u32(ns::kRemoteFlags) + u32(ns::kHoldWord) + u8(ns::kInputByte), 0u);
  }
}

TEST_F(NetSession, TheRegistryFillsTheBlocksByRole) {
  // The host plays player 0.
  session(true);
  const std::uint32_t own = skater(0x900000, 0);
  // These two stores overlap, and their order matters. The second replaces the upper half of the
  // first, leaving 0x1111 at 0xF4 and 0x2222 at 0xF6. Swapped, the first store's zero upper half
  // would wipe 0x2222.
  put_u32(own + 0xF4, 0x1111);
  put_u32(own + 0xF6, 0x2222);
  call(kRegister, own);
  EXPECT_EQ(u32(ns::kLocalSkater), own);
  EXPECT_EQ(u32(ns::kRemoteSkater), 0u);
  // Registration copies the two halfwords from 0xF4 and 0xF6 to 0x164 and 0x166 of the same
  // skater.
  EXPECT_EQ(u16(own + 0x164), 0x1111u);
  EXPECT_EQ(u16(own + 0x166), 0x2222u);
  const std::uint32_t peer = skater(0x904000, 1);
  call(kRegister, peer);
  EXPECT_EQ(u32(ns::kRemoteSkater), peer);
  // The peer with number 1 was registered last, yet the local index is 0, so it comes from the
  // local skater.
  EXPECT_EQ(u32(ns::kLocalIndex), 0u);
  EXPECT_EQ(u32(ns::kRemoteIndex), 1u);

  // On the guest player 0 is the peer's; the index words take the local
  // skater's number, not the new one.
  put_u32(ns::kLocalSkater, 0);
  // Both slots are emptied before the role changes, otherwise the host's registrations would still
  // stand and hide a slot that was not filled.
  put_u32(ns::kRemoteSkater, 0);
  session(false);
  const std::uint32_t guest_own = skater(0x908000, 1);
  call(kRegister, guest_own);
  call(kRegister, own);
  EXPECT_EQ(u32(ns::kLocalSkater), guest_own);
  EXPECT_EQ(u32(ns::kRemoteSkater), own);
  // Here number 0 arrives last. If the newest skater set the words, the local index would be 0 and
  // the remote one 1, the reverse of what is expected.
  EXPECT_EQ(u32(ns::kLocalIndex), 1u);
  EXPECT_EQ(u32(ns::kIndexBit), 1u);
  EXPECT_EQ(u32(ns::kRemoteIndex), 0u);
}

TEST_F(NetSession, TheRegistryOutsideASessionOnlyRecomputesTheIndexBit) {
  struct Case {
    std::uint32_t source, bit, remote, expected;
  };
  // The source byte picks the word whose lowest bit is kept. With source 0 it is the index bit
  // itself, so 3 gives 1 and 2 gives 0; with source 1 it is the remote index, so 5 gives 1 and 4
  // gives 0.
  const Case cases[] = {{0, 3, 0, 1}, {0, 2, 1, 0}, {1, 0, 5, 1}, {1, 1, 4, 0}};
  const std::uint32_t own = skater(0x900000, 0);
  for (const Case& c : cases) {
    put_byte(ns::kIndexSource, c.source);
    put_u32(ns::kIndexBit, c.bit);
    put_u32(ns::kRemoteIndex, c.remote);
    call(kRegister, own);
    EXPECT_EQ(u32(ns::kIndexBit), c.expected) << c.source << " " << c.bit << " " << c.remote;
    // The skater slot stays empty, because outside a session the registration stores no skater.
    EXPECT_EQ(u32(ns::kLocalSkater), 0u);
  }
}

TEST_F(NetSession, LookupComparesPasswordsByLengthAndFoldedLetters) {
  a.host.answers["engine_004dba20"] = kLookup;
  struct Case {
    const char* session;  // nullptr: no password
    const char* typed;
    bool accepted;
  };
  // The empty and the trailing-space entries fail on length, 0 and 7 against 6. In the last row
  // "[" is 0x5B and "{" is 0x7B, which differ by 0x20 just as letter cases do, so folding must be
  // limited to letters.
  const Case cases[] = {{nullptr, "anything", true}, {"Secret", "", false}, {"Secret", "sECRET", true},
                        {"Secret", "Secret ", false}, {"Sec[et", "sec{et", false}};
  // Without a ready transport nothing is asked.
  EXPECT_EQ(call(kResolve, 2u), 0u);
  EXPECT_TRUE(call_names().empty());
  put_byte(ns::kTransportReady, 1);
  for (const Case& c : cases) {
    lay_entry(c.session);
    put_text(ns::kPassword, c.typed);
    forget_calls();
    // Success returns the address of the session's name text, taken from the entry, and a refusal
    // returns 0.
    EXPECT_EQ(call(kResolve, 2u), c.accepted ? kTexts : 0u) << c.typed;
    EXPECT_EQ(args_of("engine_004dba20"), (Calls{{2}}));
    // A refused password leaves exactly one log line, an accepted one none.
    EXPECT_EQ(args_of("printf_log").size(), c.accepted ? 0u : 1u) << c.typed;
  }
  // An index for which the transport has no entry must give 0 without the password being compared
  // through a null entry.
  a.host.answers["engine_004dba20"] = 0;
  EXPECT_EQ(call(kResolve, 2u), 0u);
}

TEST_F(NetSession, JoinCallsTheTransportOnlyWhenReadyAndThePasswordFits) {
  a.host.answers["engine_004dba20"] = kLookup;
  // One hundred letters exceed the 64 that are copied, so the cut can be seen in the name buffer.
  const std::string long_name(100, 'n');
  put_text(kTexts + 0x200, long_name);
  put_text(kTexts + 0x300, "Peer");
  // The join reads both player names through these pointer words: the long one ends up in the
  // caller's buffer, "Peer" in kRemoteName.
  put_u32(0x52EAC0, kTexts + 0x200);
  put_u32(0x52EABC, kTexts + 0x300);
  lay_entry("pw");
  constexpr std::uint32_t kNameBuffer = 0x6A3ABF;

  // No ready transport: refused without the join.
  EXPECT_EQ(call(kConnect, 0u, kNameBuffer), 0u);
  put_byte(ns::kTransportReady, 1);
  // A wrong password: refused without the join.
  put_text(ns::kPassword, "PX");
  EXPECT_EQ(call(kConnect, 0u, kNameBuffer), 0u);
  // This covers both refusals above, as the call record has not been emptied between them.
  EXPECT_TRUE(args_of("engine_004dbc50").empty());

  // A refused join: the names stay copied, no session.
  put_text(ns::kPassword, "PW");
  // Set before the refused join and still set for the good one, so the final check shows that a
  // successful join clears it.
  put_byte(ns::kLinkLost, 1);
  // An answer of -1 means the transport refused. The 3 further down shows that success need not be
  // 0 or 1.
  a.host.answers["engine_004dbc50"] = 0xFFFFFFFF;
  EXPECT_EQ(call(kConnect, 0u, kNameBuffer), 0u);
  EXPECT_EQ(args_of("engine_004dbc50"), (Calls{{ns::kSessionBlock, 0, kNameBuffer}}));
  EXPECT_EQ(text(kNameBuffer), long_name.substr(0, 64));
  // The terminator goes behind the 64 letters, so the caller's buffer needs 65 bytes.
  EXPECT_EQ(u8(kNameBuffer + 64), 0u);
  EXPECT_EQ(text(ns::kRemoteName), "Peer");
  EXPECT_EQ(u8(ns::kSessionActive), 0u);

  // Joined: the session name, the active byte, the link-lost byte cleared.
  a.host.answers["engine_004dbc50"] = 3;
  EXPECT_EQ(call(kConnect, 0u, kNameBuffer), 1u);
  EXPECT_EQ(text(ns::kSessionName), "Bowl night");
  EXPECT_EQ(u8(ns::kSessionActive), 1u);
  EXPECT_EQ(u8(ns::kLinkLost), 0u);
}

TEST_F(NetSession, SettingsTextsAreLoadedWithTheirValueAsDefaultAndCutToTheirFields) {
  put_text(0x5256DC, "%s");
  put_text(ns::kSessionName, "Mine");
  put_text(ns::kJoinAddress, "10.0.0.1");
  std::vector<std::string> defaults;
  // The hook plays the settings store: it notes the default passed with each request and writes
  // its answer to the destination in the fourth argument.
  a.host.during = [&](const SeenCall& seen) {
    if (seen.name != "engine_004f6ca0") return;
    defaults.push_back(seen.text);
    // The answer for the session name is longer than its field.
    const std::string answer = seen.args.at(1) == 0x54A69C ? std::string(80, 's') : "host.example";
    a.put_text(seen.args.at(3), answer);
  };
  EXPECT_EQ(call(kLoadSettings), 0u);
  EXPECT_EQ(defaults, (std::vector<std::string>{"Mine", "10.0.0.1"}));
  // Eighty letters come back as 63, which with the terminator makes 64 bytes.
  EXPECT_EQ(text(ns::kSessionName), std::string(63, 's'));
  EXPECT_EQ(text(ns::kJoinAddress), "host.example");
  EXPECT_EQ(args_of("engine_0047fc70").size(), 1u);

  // A guest keeps the session name it joined.
  session(false);
  put_text(ns::kSessionName, "Joined");
  defaults.clear();
  call(kLoadSettings);
  // With the session name skipped, a single text is still requested.
  EXPECT_EQ(defaults.size(), 1u);
  EXPECT_EQ(text(ns::kSessionName), "Joined");

  // Saving: the join address only when it is not empty.
  for (const char* address : {"host.example", ""}) {
    put_text(ns::kJoinAddress, address);
    forget_calls();
    call(kSaveSettings);
    const auto saves = args_of("engine_004f6cd0");
    // A fatal check, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(saves.size(), address[0] != '\0' ? 2u : 1u);
    // The key 0x54A69C is the one the load hook answers as the session name, so that name is saved
    // first, with or without an address.
    EXPECT_EQ(saves[0], (std::vector<std::uint32_t>{0x53129C, 0x54A69C, 0x7FF00800}));
  }
}

TEST_F(NetSession, PauseHandshake) {
  struct Case {
    std::uint32_t pausing, ask, remote_flags, pause_answer, game_paused;
    std::int32_t peer_state;
    std::uint32_t front_status, result, request_after;
  };
  // Columns are pausing, ask, the peer's flags, its pause answer, the pause word, the peer's
  // state, the front status, then the expected result and local flags. The 0x101 row shows that
  // pausing may carry high bits. In the last two rows peer state 20 keeps the pause up unless the
  // front status is 13.
  const Case cases[] = {
      // A request is set by asking and withdrawn once neither side is paused.
      {1, 1, 0, 0, 0, 0, 0, 0, 0x2000},
      {0, 0, 0, 0, 0, 0, 0, 0, 0},
      // Granting needs 0x200 and 0x2000 together and a pause answer of exactly 1.
      {1, 0, 0x2200, 1, 0, 0, 0, 1, 0x2000},
      {0x101, 0, 0x2200, 1, 0, 0, 0, 1, 0x2000},
      {1, 0, 0x2200, 2, 0, 0, 0, 0, 0x2000},
      {1, 0, 0x2000, 1, 0, 0, 0, 0, 0},
      // Asked whether the game stays paused.
      {0, 0, 0x2000, 0, 0, 0, 0, 0, 0},
      {0, 0, 0x2000, 0, 1, 0, 0, 1, 0x2000},
      {0, 0, 0x2200, 0, 1, 0, 0, 0, 0x2000},
      {0, 0, 0, 0, 1, 20, 0, 1, 0x2000},
      {0, 0, 0, 0, 1, 20, 13, 0, 0x2000},
  };
  session(true);
  for (const Case& c : cases) {
    // Asking rows start without the request bit, so the call has to set it. The others start with
    // it, so a 0 in the last column means it was withdrawn.
    put_u32(ns::kLocalFlags, c.ask != 0 ? 0 : 0x2000);
    put_u32(ns::kRemoteFlags, c.remote_flags);
    put_u32(ns::kRemotePlayer + ns::kPlayerPauseAnswer, c.pause_answer);
    put_u32(ns::kGamePause, c.game_paused);
    put_i32(ns::kRemoteState, c.peer_state);
    put_u32(ns::kFrontStatus, c.front_status);
    // The pointer difference prints the row's index on failure.
    EXPECT_EQ(call(kPause, c.pausing, c.ask), c.result) << &c - cases;
    EXPECT_EQ(u32(ns::kLocalFlags), c.request_after) << &c - cases;
  }
  // Outside a session nothing is answered or changed.
  put_byte(ns::kSessionActive, 0);
  put_u32(ns::kLocalFlags, 0x2000);
  // The pause word and the peer's 0x2000 match the table row that answers 1 inside a session.
  put_u32(ns::kGamePause, 1);
  put_u32(ns::kRemoteFlags, 0x2000);
  EXPECT_EQ(call(kPause, 0u, 0u), 0u);
  EXPECT_EQ(call(kPause, 1u, 1u), 0u);
  EXPECT_EQ(u32(ns::kLocalFlags), 0x2000u);
}

TEST_F(NetSession, FlagWordsTakeOnlyTheLowByteOfOn) {
  struct Case {
    std::uint32_t address, bits, on, before, after;
  };
  // In the second row on is 0x100, whose low byte is 0, so the bit is cleared and 0x900 becomes
  // 0x100. The last row removes just the named bit: 0x2200 without 0x2000 leaves 0x200.
  const Case cases[] = {{kSetLocalFlag, 0x800, 1, 0x100, 0x900},
                        {kSetLocalFlag, 0x800, 0x100, 0x900, 0x100},
                        {kSetRemoteFlag, 0x2200, 0xFF, 0, 0x2200},
                        {kSetRemoteFlag, 0x2000, 0, 0x2200, 0x200}};
  for (const Case& c : cases) {
    const std::uint32_t word = c.address == kSetLocalFlag ? ns::kLocalFlags : ns::kRemoteFlags;
    put_u32(word, c.before);
    EXPECT_EQ(call(c.address, c.bits, c.on), 0u);
    EXPECT_EQ(u32(word), c.after) << std::hex << c.bits << " " << c.on;
  }
}

TEST_F(NetSession, TheBuiltInsStoreTheStateAndTellTheNetworkPlayTypes) {
  EXPECT_EQ(call(kSetLocalState, 14u), 0u);
  EXPECT_EQ(u32(ns::kLocalState), 14u);
  // Type 6 lies between accepted types, so a plain range check from 5 to 9 would fail here.
  for (std::uint32_t play : {0u, 5u, 6u, 8u, 9u}) {
    put_u32(ns::kPlayType, play);
    EXPECT_EQ(call(kModeUsesNet), (play == 5 || play == 8 || play == 9) ? 1u : 0u) << play;
  }
}

TEST_F(NetSession, AbortPollsTheInputThenAsksForTheEscapeKey) {
  // 0x100 has a zero low byte and must read as not pressed.
  for (std::uint32_t down : {0u, 1u, 0x100u}) {
    forget_calls();
    a.host.answers["engine_004e41b0"] = down;
    EXPECT_EQ(call(kAbort), down & 0xFF);
    // Polling comes first so that the key test sees the current state and not that of an earlier
    // poll.
    EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004e4a90", "engine_004e41b0"}));
    EXPECT_EQ(args_of("engine_004e41b0"), (Calls{{1}}));
  }
}

}  // namespace
}  // namespace plankrun::testing
