// The state packet and the match protocol by retail address, with sessions
// laid in the arena and a recording host standing in for the transport.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/runtime/pcplatform/net_fixture.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kSendState = 0x4DF6D0;
constexpr std::uint32_t kSendIfFive = 0x4E0170;
constexpr std::uint32_t kSendString = 0x4DF370;
constexpr std::uint32_t kBeginMatch = 0x4DEB00;
constexpr std::uint32_t kEndMatch = 0x4DEB50;
constexpr std::uint32_t kAgreement = 0x4DECE0;
constexpr std::uint32_t kGameOver = 0x4DEE50;
constexpr std::uint32_t kEndRun = 0x4DEFC0;
constexpr std::uint32_t kWaitOptions = 0x4DFE50;
constexpr std::uint32_t kWaitLoading = 0x4DFFB0;

// The state packet is built in this fixed buffer, so a test can read its fields after the send,
// and fields that a send skips keep their earlier values.
constexpr std::uint32_t kPacket = 0x6A1840;
constexpr std::uint32_t kSendPacket = 0x4DB350;
constexpr std::string_view kSendName = "engine_004db350";
constexpr std::uint32_t kOwn = 0x900000;
constexpr std::uint32_t kPeer = 0x904000;

class NetMatch : public NetFixture {
 protected:
  NetMatch() {
    // The text at 0x55FE10 goes into the packet when the level is not 13, the park name at
    // 0x53D7B4 when it is.
    put_text(0x55FE10, "");
    put_text(0x53D7B4, "My park");
    a.host.answers["engine_00416050"] = 0x568A6C;  // a career record for the stash
  }
  // The packets sent so far (the descriptor texts of NetGame_SendPacket).
  std::vector<std::string> sent() const {
    std::vector<std::string> texts;
    for (const SeenCall& call : a.host.seen) {
      if (call.name == kSendName) texts.push_back(call.text);
    }
    return texts;
  }
  // The frame tick moves on by one with each Game_FrameTick; `each` runs
  // with every call the kits make.
  void ticking(std::function<void(const SeenCall&)> each = {}) {
    a.host.during = [this, each](const SeenCall& seen) {
      // Supplies the passing of time. The waiting loops store this answer as the new frame tick,
      // so a constant answer would leave them at the same tick for good. `each` runs after the
      // answer is set and is copied into the hook, which outlives this call.
      if (seen.name == "engine_004f7ce0") a.host.answers["engine_004f7ce0"] = u32(ns::kFrameTick) + 1;
      if (each) each(seen);
    };
  }
  std::uint32_t u32_in(const std::string& text, std::size_t offset) const {
    // Copies the bytes because the offset into the string need not be aligned. The text must hold
    // at least four bytes from the offset on.
    std::uint32_t value = 0;
    std::memcpy(&value, text.data() + offset, 4);
    return value;
  }
};

TEST_F(NetMatch, TheStateIsSentOnlyInASessionAndTheEntryTestsForFive) {
  EXPECT_EQ(call(kSendState), 0u);
  EXPECT_TRUE(call_names().empty());
  session(true);
  // The argument 4 sends nothing even in a session; 5 goes on to the same send routine.
  EXPECT_EQ(call(kSendIfFive, 4u), 0u);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(call(kSendIfFive, 5u), 0u);
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(args_of(std::string(kSendName)), (Calls{{ns::kSessionBlock, 0x7FF00700, 0, 0x400}}));
  // The descriptor is 20 bytes long: the length 100 at offset 12 and the packet's address at
  // offset 16, the rest zero. Setting the single byte at 12 is enough because the word is
  // little-endian and 100 fits in one byte.
  std::string descriptor(20, '\0');
  descriptor[12] = 100;
  const std::uint32_t payload = kPacket;
  std::memcpy(descriptor.data() + 16, &payload, 4);
  EXPECT_EQ(sent()[0], descriptor);
  EXPECT_EQ(a.bytes(0x7FF00700, 20), descriptor);
  EXPECT_EQ(args_of("engine_004dec50").size(), 1u);
}

TEST_F(NetMatch, ThePacketCarriesTheLocalStateByteForByte) {
  struct Role {
    bool host;
    std::uint32_t slot, records[4], player_byte, local_index;
  };
  // Host and guest read their four records from different addresses and use opposite slots,
  // indexes and player bytes.
  const Role roles[] = {{true, 0, {0x56B7DC, 0x56B79C, 0x56B7B0, 0x56B7A4}, 0x56A688, 0},
                        {false, 1, {0x56B7E0, 0x56B798, 0x56B7B4, 0x56B7A0}, 0x56A689, 1}};
  for (const Role& role : roles) {
    forget_calls();
    session(role.host);
    a.host.answers["engine_004b0c60"] = 4;  // the slot's character
    a.host.answers["engine_004b0cd0"] = 2;  // and costume
    put_i32(ns::kLocalState, 15);
    put_u32(ns::kFrameTick, 0x01020304);
    // Several source words carry extra high bits on purpose. 0x10D must arrive as 0x0D, 0x108 as
    // 0x08, 0x20A as 0x0A and 0x307 as 0x07, which shows that a single byte is sent.
    put_u32(0x561C90, 0x10D);  // level 13 in the low byte
    put_u32(ns::kPlayType, 0x108);
    put_byte(0x56A688, 0x33);
    put_byte(0x56A689, 0x44);
    put_u32(ns::kLocalPlayer + ns::kPlayerSetting, 0x20A);
    put_u32(0x56DB64, 0x307);
    put_byte(ns::kLocalPlayer + ns::kPlayerCustomPark, 1);
    put_byte(ns::kLocalPlayer + ns::kPlayerRunByte, 6);
    put_u32(ns::kLocalPoints, 0x12345);
    put_u32(ns::kFrontStatus, 0x10033);
    for (std::uint32_t i = 0; i < 4; ++i) {
      // Both roles' records are filled, with different values, so reading those of the wrong role
      // fails the comparison below.
      put_u32(roles[0].records[i], 0x100 + i);
      put_u32(roles[1].records[i], 0x200 + i);
    }
    put_u32(ns::kLocalSkater, kOwn);
    put_u32(kOwn + 0x2A8, 1000);
    put_u32(kOwn + 0x16C, 234);
    put_half(kOwn + 0x2CDC, 0xAAAA);
    put_half(kOwn + 0x2CE0, 0xBBBB);
    put_u32(kOwn + 0x2CC8, 500);
    put_u32(0x5685F4, 620);
    put_u32(0x56A8D0, 0x77);
    put_byte(ns::kPointPending, 1);
    EXPECT_EQ(call(kSendState), 0u);
    EXPECT_EQ(args_of("engine_004b0c60"), (Calls{{0x56C580, role.slot}}));
    EXPECT_EQ(args_of("engine_004b0cd0"), (Calls{{0x56C580, role.slot}}));
    const std::string p = a.bytes(kPacket, 100);
    EXPECT_EQ(u32_in(p, 0), 5u);
    EXPECT_EQ(u32_in(p, 4), 0x01020304u);
    // Nine bytes in order: state, level, play type, player byte, setting, the word at 0x56DB64,
    // the custom park and custom skater flags, and the run byte. The explicit lengths are needed
    // because one of the bytes is zero and would end a plain literal.
    EXPECT_EQ(a.bytes(kPacket + 8, 9), std::string("\x0F\x0D\x08", 3) + static_cast<char>(u8(role.player_byte)) +
                                           std::string("\x0A\x07\x01\x00\x06", 5));
    EXPECT_EQ(u16(kPacket + 0x12), 4u);
    EXPECT_EQ(u16(kPacket + 0x14), 2u);
    EXPECT_EQ(u16(kPacket + 0x16), 0xAAAAu);
    EXPECT_EQ(u16(kPacket + 0x18), 0xBBBBu);
    // The points are sent as 16 bits, so 0x12345 arrives as 0x2345.
    EXPECT_EQ(u16(kPacket + 0x1A), 0x2345u);
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(u16(kPacket + 0x1C + 2 * i), u32(role.records[i]) & 0xFFFF);
    EXPECT_EQ(u16(kPacket + 0x24), 0x33u);
    // The score is the sum of two skater fields, 1000 + 234, and is also stored in the local
    // player's record below.
    EXPECT_EQ(u32(kPacket + 0x28), 1234u);
    // The time field is the run end minus the clock, 500 - 620 = -120. It goes negative once the
    // run is over, so it has to be read as signed.
    EXPECT_EQ(i32(kPacket + 0x2C), -120);
    EXPECT_EQ(u32(kPacket + 0x30), 0x77u);
    EXPECT_EQ(text(kPacket + 0x44), "My park");
    EXPECT_EQ(u32(ns::kLocalIndex), role.local_index);
    EXPECT_EQ(u32(ns::kRemoteIndex), 1 - role.local_index);
    EXPECT_EQ(u32(ns::kLocalPlayer + ns::kPlayerScore), 1234u);
    // Sending clears the pending mark, so the next point can be queued.
    EXPECT_EQ(u8(ns::kPointPending), 0u);
  }
}

TEST_F(NetMatch, WithoutSkaterFieldsThePreviousValuesStay) {
  session(true);
  put_u32(0x56A8D0, 0x77);
  put_u32(kPacket + 0x28, 55);
  put_u32(kPacket + 0x2C, 66);
  put_u32(kPacket + 0x30, 0x99);
  put_u32(0x561C90, 3);
  put_text(0x55FE10, std::string(40, 'b'));
  struct Case {
    std::uint32_t skater;
    std::int32_t state, time;
  };
  // Without a skater, or in state 14, the score and time fields are not written. States 20 and 22
  // put -1 in the time field even without a skater. The word at offset 0x30 becomes 0 in each
  // case, although its source holds 0x77.
  for (const Case c : {Case{0, 15, 66}, Case{kOwn, 14, 66}, Case{0, 20, -1}, Case{0, 22, -1}}) {
    put_u32(ns::kLocalSkater, c.skater);
    put_i32(ns::kLocalState, c.state);
    // A case that writes -1 would leave it in the buffer, so the old value is laid again before
    // each send.
    put_i32(kPacket + 0x2C, 66);
    call(kSendState);
    EXPECT_EQ(u32(kPacket + 0x28), 55u);
    EXPECT_EQ(i32(kPacket + 0x2C), c.time) << c.state;
    EXPECT_EQ(u32(kPacket + 0x30), 0u);
  }
  // Not level 13: the blank text, cut to its 32 bytes.
  EXPECT_EQ(text(kPacket + 0x44), std::string(31, 'b'));
}

TEST_F(NetMatch, ACustomSkaterIsSentAsSlotSixteen) {
  session(true);
  a.host.answers["engine_004b0c60"] = 3;
  for (std::uint32_t flag : {2u, 3u, 0u}) {
    // The records are 368 bytes apart and indexed by character, here 3. The flag has to equal 2:
    // the value 3 contains the same bit but still sends the ordinary character.
    put_byte(0x53A514 + 368 * 3, flag);
    call(kSendState);
    EXPECT_EQ(u32(ns::kLocalPlayer + ns::kPlayerCharacter), flag == 2 ? 16u : 3u) << flag;
    EXPECT_EQ(u16(kPacket + 0x12), flag == 2 ? 16u : 3u);
    EXPECT_EQ(u8(kPacket + 0x0F), flag == 2 ? 1u : 0u);
    EXPECT_EQ(u8(ns::kLocalPlayer + ns::kPlayerCustomSkater), flag == 2 ? 1u : 0u);
  }
}

TEST_F(NetMatch, InTheTrickObjectGameThePointPairStaysAndTheOneShotPairGoesOnce) {
  session(true);
  put_u32(ns::kGameMode, 8);
  put_i32(ns::kLocalState, 18);
  put_u32(ns::kLocalSkater, kOwn);
  // Both tables hold a count at offset 8, then a number and its value. The point pair is repeated
  // in later packets, while the one-shot pair is sent as zeros from the second packet on.
  put_u32(ns::kPointTable + 8, 1);
  put_u32(ns::kPointTable + 0x0C, 21);
  put_u32(ns::kPointTable + 0x10, 300);
  put_u32(ns::kOneShotTable + 8, 1);
  put_u32(ns::kOneShotTable + 0x0C, 9);
  put_u32(ns::kOneShotTable + 0x10, 40);
  call(kSendState);
  EXPECT_EQ(a.i32s(kPacket + 0x34, 4), (std::vector<int>{21, 300, 9, 40}));
  call(kSendState);
  EXPECT_EQ(a.i32s(kPacket + 0x34, 4), (std::vector<int>{21, 300, 0, 0}));
}

TEST_F(NetMatch, AChatLineFollowsItsDescriptor) {
  session(false);
  put_text(0x960000, std::string(200, 'c'));
  call(kSendString, 0x960000u);
  // The 200 characters are cut to 128 on the way into the chat line buffer. The second call passes
  // that buffer itself as the source.
  EXPECT_EQ(text(ns::kChatLine), std::string(128, 'c'));
  put_text(ns::kChatLine, "hi");
  call(kSendString, ns::kChatLine);
  ASSERT_EQ(sent().size(), 2u);
  std::string expected(20, '\0');
  // The length is the text's own length plus 18: 20 for "hi" and 146 for the cut line.
  expected[12] = 2 + 18;
  // The recorded text runs on past the 20-byte descriptor with four zero bytes, the line and its
  // NUL.
  expected += std::string(4, '\0') + "hi" + std::string(1, '\0');
  EXPECT_EQ(sent()[1], expected);
  EXPECT_EQ(u32_in(sent()[0], 12), 128u + 18u);
}

TEST_F(NetMatch, BeginningAMatchSetsTheRoleStateAndSendsAtOnce) {
  // There is no session yet, so the call writes its log line and does nothing more.
  call(kBeginMatch);
  EXPECT_EQ(call_names(), std::vector<std::string>{"printf_log"});
  for (bool host : {true, false}) {
    forget_calls();
    session(host);
    call(kBeginMatch);
    EXPECT_EQ(u32(ns::kLocalState), host ? 15u : 14u);
    EXPECT_EQ(args_of("engine_004dea30").size(), 1u);
    EXPECT_EQ(sent().size(), 1u);
    // The role's state is already in the packet, so it has to be stored before the send.
    EXPECT_EQ(u8(kPacket + 8), host ? 15u : 14u);
  }
}

TEST_F(NetMatch, TheEndOfTheRunIsFlaggedAndEndsTheTagEvent) {
  for (std::uint32_t mode : {9u, 8u}) {
    put_u32(ns::kGameMode, mode);
    put_u32(0x56DB64, 0);
    put_u32(ns::kLocalFlags, 1);
    call(kEndRun);
    // The bit 0x80000 is added to the flags and the 1 that was there survives. In mode 9 the word
    // at 0x56DB64 also becomes 2; in mode 8 it stays 0.
    EXPECT_EQ(u32(ns::kLocalFlags), 0x80001u);
    EXPECT_EQ(u32(0x56DB64), mode == 9 ? 2u : 0u);
  }
}

TEST_F(NetMatch, EndingAMatchSendsFourPacketsThreeTicksApart) {
  session(true);
  put_u32(ns::kPlayType, 5);
  put_u32(ns::kLocalFlags, 0x2200);
  put_u32(ns::kLocalPlayer + ns::kPlayerCharacter, 7);
  put_u32(ns::kLocalPlayer + ns::kPlayerCostume, 1);
  a.host.answers["engine_004b0c60"] = 7;
  a.host.answers["engine_004b0cd0"] = 1;
  std::vector<std::uint32_t> ticks;
  // Notes the frame tick at each send, which makes the spacing of the packets checkable
  // afterwards.
  ticking([&](const SeenCall& seen) {
    if (seen.name == kSendName) ticks.push_back(u32(ns::kFrameTick));
  });
  put_u32(ns::kFrameTick, 100);
  call(kEndMatch);
  // The driver's own step sends too (the state changed to 22); the protocol's
  // four packets are the ones after each wait of three ticks.
  ASSERT_GE(ticks.size(), 4u);
  EXPECT_EQ(ticks.front(), 100u);
  // Four packets have three gaps of three ticks: 100 + 3 * 3 = 109.
  EXPECT_EQ(ticks.back(), 109u);
  EXPECT_EQ(u8(kPacket + 8), 22u);
  EXPECT_EQ(u32(ns::kLocalFlags) & 0x2000, 0u);
  // The character and costume that were played are written back to slot 0, the host's.
  EXPECT_EQ(args_of("engine_004b0e60"), (Calls{{0x56C580, 0, 7}}));
  EXPECT_EQ(args_of("engine_004b0fe0"), (Calls{{0x56C580, 0, 1, 1}}));
  EXPECT_EQ(u8(0x55FAF8), 7u);
  EXPECT_EQ(u8(ns::kSessionActive), 1u);
  EXPECT_TRUE(args_of("engine_00432980").empty());  // the host keeps its level
}

TEST_F(NetMatch, EndingAMatchAfterALostLinkSendsNothingAndCloses) {
  session(true);
  put_u32(ns::kPlayType, 8);
  // With the link lost there is nobody to tell, so the packets are skipped. The cleanup still runs
  // and, unlike in the test before, the session is closed as well.
  put_byte(ns::kLinkLost, 1);
  put_u32(ns::kHostLevel, 4);
  put_u32(ns::kParkNamePointer, ns::kParkName);
  put_u32(ns::kLocalPlayer + ns::kPlayerCharacter, 16);
  // The stash begins at 0x6A3D98, so this is the word at offset 12 of it. It has to be back in the
  // career data at 0x56B760 after the match.
  put_u32(0x6A3DA4, 0x5151);  // a stashed career word
  call(kEndMatch);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(u32(0x56B760), 0x5151u);
  EXPECT_EQ(u32(ns::kHostLevel), 0u);
  EXPECT_EQ(u32(ns::kNetLevel), 100u);
  EXPECT_EQ(args_of("engine_004b0e60"), (Calls{{0x56C580, 0, 16}}));
  EXPECT_EQ(args_of("engine_004db1a0"), (Calls{{ns::kSessionBlock}}));
  EXPECT_EQ(u8(ns::kSessionActive), 0u);
  EXPECT_EQ(u32(ns::kLocalIndex), 0u);
}

TEST_F(NetMatch, TheRunEndAgreement) {
  struct Case {
    std::uint32_t mode;
    std::int32_t clock, state;
    std::uint32_t local_physics, remote_flags, local_flags, since, tick;
    std::uint32_t result, published;
  };
  // The last two columns are the result and the local flag bits left behind. A side can publish
  // 0x20000 and still get 0, as in the first row, because the peer has not agreed. In state 16 a
  // clock of 120 is enough and 119 is not. For the give-up, 5000 - 3800 = 1200 ticks is still too
  // short and 1201 is enough. An agreement tick of 0 means that no wait has begun, so it does not
  // count as 5000 ticks.
  const Case cases[] = {
      // Ready by the clock, but the peer has not agreed.
      {0, 120, 16, 0, 0, 0, 0, 5000, 0, 0x20000},
      {0, 120, 16, 0, 0x20000, 0, 0, 5000, 1, 0x20000},
      {0, 119, 16, 0, 0x20000, 0, 0, 5000, 0, 0},
      {0, 119, 18, 7, 0x20000, 0, 0, 5000, 1, 0x20000},
      // A skater still moving holds the run.
      {0, 500, 16, 3, 0x20000, 0, 0, 5000, 0, 0},
      // The tag game does not wait for the peer or the skaters.
      {9, 500, 16, 3, 0, 0, 0, 5000, 1, 0x20000},
      // The give-up after 1200 ticks from the agreement tick.
      {0, 500, 18, 3, 0, 0, 3800, 5000, 0, 0},
      {0, 500, 18, 3, 0, 0, 3799, 5000, 1, 0x20000},
      {0, 500, 18, 3, 0, 0, 0, 5000, 0, 0},
      // A finished run on either side.
      {0, 0, 0, 3, 0x80000, 0, 0, 5000, 1, 0x20000},
      {9, 0, 0, 3, 0, 0x80000, 0, 5000, 1, 0xA0000},
  };
  session(true);
  put_u32(ns::kPlayType, 9);
  put_u32(ns::kLocalSkater, kOwn);
  put_u32(ns::kRemoteSkater, kPeer);
  for (const Case& c : cases) {
    put_u32(ns::kGameMode, c.mode);
    put_i32(0x5685F4, c.clock);
    put_i32(ns::kLocalState, c.state);
    put_u32(kOwn + 0x30B8, c.local_physics);
    put_u32(ns::kRemoteFlags, c.remote_flags);
    put_u32(ns::kLocalFlags, c.local_flags);
    put_u32(ns::kAgreementTick, c.since);
    put_u32(ns::kFrameTick, c.tick);
    // Cleared for each row, because a finished run in mode 9 sets it to 2 and the next row would
    // inherit that.
    put_u32(0x56DB64, 0);
    EXPECT_EQ(call(kAgreement), c.result) << &c - cases;
    EXPECT_EQ(u32(ns::kLocalFlags) & 0xA0000, c.published) << &c - cases;
    // The tag event ends only in mode 9 and only if one side carries the finished bit 0x80000.
    EXPECT_EQ(u32(0x56DB64), c.mode == 9 && ((c.remote_flags | c.local_flags) & 0x80000) ? 2u : 0u);
  }
  // In game mode 5 a score not yet landed holds the run.
  put_u32(ns::kGameMode, 5);
  put_i32(0x5685F4, 500);
  put_u32(kOwn + 0x30B8, 0);
  put_u32(ns::kRemoteFlags, 0x20000);
  put_u32(ns::kLocalFlags, 0);
  // The skater stands still and the peer has agreed, so this nonzero word alone keeps the result
  // at 0.
  put_u32(kOwn + 0x2858, 1);
  EXPECT_EQ(call(kAgreement), 0u);
  // Outside the network play types, or with the link lost, the run may end.
  put_u32(ns::kPlayType, 1);
  EXPECT_EQ(call(kAgreement), 1u);
  put_u32(ns::kPlayType, 5);
  put_byte(ns::kLinkLost, 1);
  EXPECT_EQ(call(kAgreement), 1u);
}

TEST_F(NetMatch, GameOverLeavesAfterOneTurnWhenThePeerIsNotFinished) {
  ticking();
  call(kGameOver);
  EXPECT_EQ(call_names(), std::vector<std::string>{"printf_log"});
  session(true);
  // Fills the status text so that the empty string checked at the end has to come from the call.
  put_u32(ns::kStatusText, 0x41414141);
  put_u32(ns::kLocalFlags, 0x2200);
  put_u32(ns::kFrameTick, 10);
  forget_calls();
  // The remote state is 0, not a finished one, so the wait ends after a single frame tick, between
  // the opening and closing log lines.
  call(kGameOver);
  EXPECT_EQ(u32(ns::kLocalState), 20u);
  EXPECT_EQ(u32(ns::kRemoteState), 0u);
  EXPECT_EQ(args_of("engine_004e00c0"), (Calls{{2, 5}}));
  EXPECT_EQ(call_names().front(), "printf_log");
  EXPECT_EQ(call_names()[1], "engine_004dec50");
  EXPECT_EQ(call_names().back(), "printf_log");
  EXPECT_EQ(args_of("engine_004f7ce0").size(), 1u);
  EXPECT_EQ(u8(ns::kStatusText), 0u);
  // Both bits, 0x2000 and 0x200, have to be gone: the mask covers the two at once.
  EXPECT_EQ(u32(ns::kLocalFlags) & 0x2200, 0u);
}

TEST_F(NetMatch, GameOverWaitsForThePeerAndGivesUpOnceTheRunHasEnded) {
  session(true);
  put_u32(ns::kFrameTick, 1000);
  // The start tick matches the frame tick, so the driver's watchdog sees no long silence while the
  // wait runs.
  put_u32(ns::kStartTick, 1000);
  // The peer has finished its run (18) but not seen the game over, and this
  // side's run has ended: the wait ends once more than 60 ticks have passed.
  ticking([&](const SeenCall& seen) {
    if (seen.name == "engine_004f7ce0") put_i32(ns::kRemoteState, 18);
  });
  // The finished bit on this side is what allows giving up on a peer that stays at 18.
  put_u32(ns::kLocalFlags, 0x80000);
  call(kGameOver);
  // The wait lasts while at most 60 ticks have passed, so it ends at 1000 + 61. A third event
  // would be due at 1062, one tick too late.
  EXPECT_EQ(u32(ns::kFrameTick), 1061u);
  // Events every 30 ticks: at 1000 and 1031.
  EXPECT_EQ(args_of("engine_004e00c0").size(), 2u);
  EXPECT_EQ(u32(ns::kLocalState), 20u);
}

TEST_F(NetMatch, TheOptionsWaitEndsWhenTheDriverHasSeenTheOptions) {
  session(true);
  ticking([&](const SeenCall& seen) {
    // The peer is put at 9 from the first tick on, which satisfies the waits in 7 and 8, so the
    // local state can move on with each driver step.
    if (seen.name == "engine_004f7ce0") put_i32(ns::kRemoteState, 9);
  });
  // The stash starts with a different value from the career word, so finding 0x1234 there proves
  // the copy. The byte at 0x6A3D60 is then set.
  put_u32(0x6A3D98, 0xABCD);
  put_u32(0x533FA0, 0x1234);
  call(kWaitOptions);
  // 7 -> 8 -> 9 -> 10 through the driver's steps; the career stashed.
  EXPECT_EQ(u32(ns::kLocalState), 10u);
  EXPECT_EQ(u32(0x6A3D98), 0x1234u);
  EXPECT_EQ(u8(0x6A3D60), 1u);
  EXPECT_EQ(u8(0x56AFF9), 0u);
}

TEST_F(NetMatch, AnAbandonedWaitGoesBackToTheLobby) {
  struct Case {
    std::uint32_t address;
    bool abort, lost, leave;
  };
  // The options wait can be left by an abort, a lost link or a leave request; the loading wait is
  // tested with the first two. Each returns to state 5 after one frame tick.
  const Case cases[] = {{kWaitOptions, true, false, false},
                        {kWaitOptions, false, true, false},
                        {kWaitOptions, false, false, true},
                        {kWaitLoading, true, false, false},
                        {kWaitLoading, false, true, false}};
  for (const Case& c : cases) {
    forget_calls();
    session(true);
    ticking();
    // An abandoned wait leaves this byte at 1, and the options wait can set the one at 0x6A3D60.
    // Both are cleared so that a row cannot pass on the result of the row before.
    put_byte(0x56AFF9, 0);
    put_byte(0x6A3D60, 0);
    put_byte(ns::kLinkLost, c.lost ? 1 : 0);
    put_byte(ns::kLeaveRequest, c.leave ? 1 : 0);
    a.host.answers["engine_004e41b0"] = c.abort ? 1 : 0;
    call(c.address);
    EXPECT_EQ(u32(ns::kLocalState), 5u) << &c - cases;
    EXPECT_EQ(u8(0x56AFF9), 1u);
    EXPECT_EQ(args_of("engine_004e4190"), (Calls{{16}}));
    EXPECT_EQ(args_of("engine_004f7ce0").size(), 1u) << &c - cases;
  }
}

TEST_F(NetMatch, TheLoadingWaitEndsWhenThePeerHasLoaded) {
  session(false);
  ticking([&](const SeenCall& seen) {
    // The peer reports 11 from the first tick on, which lets this side finish in 12.
    if (seen.name == "engine_004f7ce0") put_i32(ns::kRemoteState, 11);
  });
  call(kWaitLoading);
  EXPECT_EQ(u32(ns::kLocalState), 12u);
  EXPECT_EQ(u8(0x56AFF9), 0u);
  // The last packet already carries state 12, so the peer is told that this side is done waiting.
  EXPECT_EQ(u8(kPacket + 8), 12u);
}

}  // namespace
}  // namespace plankrun::testing
