// The network hooks by retail address: the tag and its acknowledgement, the
// trick-object point, the hit sparks and the status line.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/pcplatform/net_fixture.h"

namespace plankrun::testing {
namespace {

using Calls = std::vector<std::vector<std::uint32_t>>;

constexpr std::uint32_t kTagAcknowledged = 0x4DE5C0;
constexpr std::uint32_t kSparks = 0x4DE5F0;
constexpr std::uint32_t kTagged = 0x4DE7C0;
constexpr std::uint32_t kStatus = 0x4DF030;
constexpr std::uint32_t kOnPoint = 0x4DF2C0;

constexpr std::uint32_t kOwn = 0x900000;
constexpr std::uint32_t kPeer = 0x904000;

class NetHooks : public NetFixture {};

TEST_F(NetHooks, TaggingChangesTheFlagsOnlyInTheTagGame) {
  struct Case {
    std::uint32_t mode, skater, announce, before, after;
  };
  // 0x800 follows the tagged skater: set for the first skater, cleared for the other. 0x1000 is
  // added when the low byte of the announce argument is nonzero, so 0x100 does not add it. The
  // second row goes from 0x800 to 0x1000. An announce of 0 leaves an earlier 0x1000 set, and mode
  // 8 changes nothing.
  const Case cases[] = {{9, kOwn, 1, 0, 0x1800},   {9, kPeer, 1, 0x800, 0x1000}, {9, kOwn, 0x100, 0, 0x800},
                        {9, kPeer, 0, 0x1800, 0x1000}, {8, kOwn, 1, 0, 0}};
  put_u32(ns::kFirstSkater, kOwn);
  for (const Case& c : cases) {
    forget_calls();
    put_u32(ns::kGameMode, c.mode);
    put_u32(ns::kLocalFlags, c.before);
    EXPECT_EQ(call(kTagged, c.skater, kPeer, c.announce), 0u);
    EXPECT_EQ(u32(ns::kLocalFlags), c.after) << &c - cases;
    // The log line is written in mode 8 too, so the mode test guards just the flags.
    EXPECT_EQ(args_of("printf_log"), (Calls{{0x54A7C0}}));
  }
}

TEST_F(NetHooks, OnlyTheLocalSkaterAcknowledgesATagInASession) {
  put_u32(ns::kLocalSkater, kOwn);
  // The skater matches but there is no session yet, so the flag stays clear. After session(true)
  // the peer is refused and the local skater sets 0x100.
  call(kTagAcknowledged, kOwn);
  EXPECT_EQ(u32(ns::kLocalFlags), 0u);
  session(true);
  call(kTagAcknowledged, kPeer);
  EXPECT_EQ(u32(ns::kLocalFlags), 0u);
  call(kTagAcknowledged, kOwn);
  EXPECT_EQ(u32(ns::kLocalFlags), 0x100u);
}

TEST_F(NetHooks, APointOfTheLocalSkaterCountsAndQueuesItsObjectOnce) {
  constexpr std::uint32_t kObject = 0x908000;
  // The object's number is read from offset 4 and is what the queue stores, not the object's
  // address.
  put_u32(kObject + 4, 31);
  put_u32(ns::kLocalSkater, kOwn);
  call(kOnPoint, 0u, kPeer, 250u, kObject);
  EXPECT_EQ(u32(ns::kLocalPoints), 0u);
  EXPECT_EQ(u8(ns::kPointPending), 0u);
  call(kOnPoint, 0u, kOwn, 250u, kObject);
  // The same object again raises the points to 2 while the queue stays at one entry: count at
  // offset 8, then number 31 and value 250.
  call(kOnPoint, 0u, kOwn, 250u, kObject);
  EXPECT_EQ(u32(ns::kLocalPoints), 2u);
  EXPECT_EQ(u8(ns::kPointPending), 1u);
  EXPECT_EQ(u32(ns::kPointTable + 8), 1u);
  EXPECT_EQ(u32(ns::kPointTable + 0x0C), 31u);
  EXPECT_EQ(u32(ns::kPointTable + 0x10), 250u);
}

TEST_F(NetHooks, SparksNeedThePeersSkaterAndRoomForBits) {
  // No peer, or 250 live bits: nothing is made.
  put_u32(0x55F72C, 0);
  call(kSparks);
  put_u32(ns::kRemoteSkater, kPeer);
  put_u32(0x55F72C, 250);
  call(kSparks);
  EXPECT_TRUE(call_names().empty());

  // With 249 a failed allocation skips its spark.
  put_u32(0x55F72C, 249);
  int allocations = 0;
  a.host.during = [&](const SeenCall& seen) {
    // Every third allocation returns 0. Of nine attempts the third, sixth and ninth fail, which
    // leaves six sparks.
    if (seen.name == "engine_00403d30") a.host.answers["engine_00403d30"] = ++allocations % 3 == 0 ? 0 : 0xA00000;
    if (seen.name == "engine_0040b060") {
      // The vector has to be checked during the call, because the same stack address also holds
      // the three 16-bit angles of the earlier call. The word at 0x5244CC is 0 while a spark is
      // made and 1 at the end, whatever it held before.
      EXPECT_EQ(a.i32s(0x7FF00700, 3), (std::vector<int>{0, 102400, 0}));
      EXPECT_EQ(u32(0x5244CC), 0u);
    }
    if (seen.name == "engine_00406090") {
      EXPECT_EQ(a.i16s(0x7FF00700, 3), (std::vector<int>{450, 900, 0}));
    }
  };
  put_u32(0x5244CC, 7);
  call(kSparks);
  EXPECT_EQ(args_of("engine_0049c8d0"), (Calls{{kPeer}}));
  EXPECT_EQ(args_of("engine_00406070"), (Calls{{kPeer + 0x14}}));
  EXPECT_EQ(args_of("engine_00406090"), (Calls{{0x7FF00700}}));
  EXPECT_EQ(args_of("engine_00403d30").size(), 9u);
  const auto sparks = args_of("engine_0040b060");
  EXPECT_EQ(sparks.size(), 6u);
  for (const auto& spark : sparks) {
    // 0xFFFFFFD8 is -40 as a signed argument.
    EXPECT_EQ(spark, (std::vector<std::uint32_t>{0xA00000, kPeer, 0x7FF00700, 0xFFFFFFD8, 4096, 5}));
  }
  EXPECT_EQ(u32(0x5244CC), 1u);
}

TEST_F(NetHooks, TheStatusLineShowsTheLostLinkInRedInTheNetworkPlayTypes) {
  constexpr std::uint32_t kLostText = 0x90C000;
  // Ninety characters are more than the status line takes: 63 are kept, plus the terminating NUL.
  put_text(kLostText, std::string(90, 'L'));
  put_u32(0x52EAE8, kLostText);
  a.host.answers["engine_00473500"] = 120;
  struct Case {
    std::uint32_t play;
    bool active, lost;
    const char* status;
    bool drawn;
  };
  // Play types 5, 8 and 9 can draw; 0 does not, even with a lost link. Without a loss the line
  // needs a session and a nonempty status, while a lost link is drawn with neither.
  const Case cases[] = {{0, true, true, "x", false},    {5, false, false, "Waiting", false},
                        {8, true, false, "", false},    {8, true, false, "Waiting", true},
                        {9, false, true, "", true},     {5, true, true, "Waiting", true}};
  for (const Case& c : cases) {
    forget_calls();
    put_u32(ns::kPlayType, c.play);
    put_byte(ns::kSessionActive, c.active ? 1 : 0);
    put_byte(ns::kLinkLost, c.lost ? 1 : 0);
    put_text(ns::kStatusText, c.status);
    EXPECT_EQ(call(kStatus), 0u);
    if (!c.drawn) {
      EXPECT_TRUE(call_names().empty()) << &c - cases;
      continue;
    }
    // The value in use, 120, is read first, 200 is set for the drawing, and 120 is put back
    // afterwards.
    EXPECT_EQ(args_of("engine_004734f0"), (Calls{{200}, {120}})) << &c - cases;
    EXPECT_EQ(args_of("engine_004739e0"), (Calls{{256, 206, ns::kStatusText, 0}}));
    EXPECT_EQ(args_of("engine_00473580"), c.lost ? (Calls{{255, 55, 55, 0}}) : Calls{});
    EXPECT_EQ(text(ns::kStatusText), c.lost ? std::string(63, 'L') : std::string(c.status));
  }
}

}  // namespace
}  // namespace plankrun::testing
