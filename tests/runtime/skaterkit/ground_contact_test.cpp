// The skater meets the level, by retail address: the position write's sweep
// and its six fallbacks, the collision response's velocity and turn, and the
// bouncing platforms near a move.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "tests/runtime/skaterkit/physics_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Triple = std::array<std::int32_t, 3>;

constexpr std::uint32_t kPositionWrite = 0x496060;
constexpr std::uint32_t kCollisionResponse = 0x49BAD0;
constexpr std::uint32_t kPlatformHandleBounce = 0x4A12D0;
constexpr std::uint32_t kPlatformBounce = 0x49F4C0;
constexpr std::uint32_t kQueryOption = 0x567C7C;
// From here to kMatrix the values are byte offsets into the skater, not addresses. The set and
// set_half helpers take them bare, while set_vector, vector and matrix want kSkater added.
constexpr std::uint32_t kPosition = 0x8;
constexpr std::uint32_t kOldPosition = 0xBC;
constexpr std::uint32_t kVelocity = 0x4C;
constexpr std::uint32_t kPlaced = 0x3200;
constexpr std::uint32_t kMatrix = 0x2E58;
constexpr std::uint32_t kTurnAngles = 0x7FF01570;

class GroundContactTest : public PhysicsFixture {
 protected:
  // Writes the 3x3 matrix as rows of halfwords with 4096 as one; i % 4 == 0 picks entries 0, 4 and
  // 8, the diagonal. The kit call comes last because it works from the matrix just written.
  void identity_pose() {
    for (std::uint32_t i = 0; i < 9; ++i) set_half(kMatrix + 2 * i, i % 4 == 0 ? 4096 : 0);
    kit().fru_from_rotation_matrix(kSkater);
  }
};

TEST_F(GroundContactTest, APlacedSkaterIsStoredAsPassedWithoutASweep) {
  set(kPlaced, 1);
  set_vector(kSkater + kPosition, {1, 2, 3});
  // 0x55 is a marker: the sweep changes this word while it queries, so finding it intact shows
  // that the placed path leaves the option alone.
  put_u32(kQueryOption, 0x55);
  call_member(kPositionWrite, kSkater, 100, -200, 300);
  EXPECT_EQ(vector(kSkater + kPosition), (Triple{100, -200, 300}));
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(u32(kQueryOption), 0x55u);
}

// Each fallback puts old coordinates back into the wanted point: first x, z or y alone, then the
// pairs y and z, x and y, x and z. The order matters, since the first clear end becomes the
// position.
TEST_F(GroundContactTest, TheSweepFallsBackThroughSixEndsInOrder) {
  const Triple old{1000, 2000, 3000};
  const Triple wanted{5000, 6000, 7000};
  const std::vector<Triple> ends{{5000, 6000, 7000}, {1000, 6000, 7000}, {5000, 6000, 3000}, {5000, 2000, 7000},
                                 {5000, 2000, 3000}, {1000, 2000, 7000}, {1000, 6000, 3000}};
  // The first `blocked` probes hit and the next one is clear. With blocked = 2 the third probe
  // wins and the skater ends at {5000, 6000, 3000}; with 7 every end is blocked and the old
  // position stays.
  for (std::uint32_t blocked = 0; blocked <= 7; ++blocked) {
    lines.clear();
    hits.assign(blocked, LineHit{});
    set_vector(kSkater + kPosition, old);
    set(kPlaced, 0);
    std::vector<std::uint32_t> options;
    // The fixture's handler is kept and called from the wrapper, because it still has to answer
    // the query. The wrapper samples the option at that moment, when it must read 1.
    const auto fill = a.host.during;
    a.host.during = [&](const SeenCall& c) {
      if (c.name == "engine_00466090") options.push_back(u32(kQueryOption));
      fill(c);
    };
    put_u32(kQueryOption, 0xABCD);
    call_member(kPositionWrite, kSkater, wanted[0], wanted[1], wanted[2]);
    // The handler must go back before the round ends: the wrapper refers to this round's
    // `options`, and the next round would otherwise wrap it again.
    a.host.during = fill;

    const std::size_t probes = blocked < 7 ? blocked + 1 : 7;
    ASSERT_EQ(lines.size(), probes) << blocked;
    for (std::size_t i = 0; i < probes; ++i) {
      EXPECT_EQ(lines[i].start, old) << blocked;
      EXPECT_EQ(lines[i].end, ends[i]) << blocked << " probe " << i;
    }
    EXPECT_EQ(vector(kSkater + kPosition), blocked < 7 ? ends[blocked] : old) << blocked;
    EXPECT_EQ(options, std::vector<std::uint32_t>(probes, 1)) << blocked;
    EXPECT_EQ(u32(kQueryOption), 0xABCDu) << blocked;
  }
  // Each probe is a set-up and a zone query with the line's end points as its text.
  const auto queries = engine_calls(kZoneQuery);
  ASSERT_FALSE(queries.empty());
  // The recorded text is 24 bytes, two points of three 32-bit words each.
  EXPECT_EQ(queries.back(), (Words{kLine, 1}));
  EXPECT_EQ(a.host.seen.back().text.size(), 24u);
}

TEST_F(GroundContactTest, ReplayedSweepsTakeOneHitWordAProbe) {
  replay();
  // One word answers each probe here: 7 blocks the wanted end and 0 clears the next, which keeps
  // the old x. That gives {1, 20, 30} after two queries.
  a.services.scripted["engine_00466090"] = {7, 0};
  set_vector(kSkater + kPosition, {1, 2, 3});
  call_member(kPositionWrite, kSkater, 10, 20, 30);
  EXPECT_EQ(vector(kSkater + kPosition), (Triple{1, 20, 30}));
  EXPECT_EQ(engine_calls(kZoneQuery).size(), 2u);
}

TEST_F(GroundContactTest, VelocityIntoTheSurfaceIsRemovedWithAPushOut) {
  identity_pose();
  const std::uint32_t up_normal = PhysicsFixture::packed_xy({0, -4096, 0});
  // In the third case the velocity runs straight against the normal (0, -4096, 0). All 4096 of it
  // is removed and a push of 205 along the normal is left, hence y = -205.
  struct Case {
    Triple velocity;
    Triple after;
  };
  // Leaving the surface or along it (d >= 0, 0 included): unchanged, no push.
  for (const Case& c : {Case{{0, -100, 0}, {0, -100, 0}}, Case{{100, 0, 0}, {100, 0, 0}},
                        Case{{0, 4096, 0}, {0, -205, 0}}}) {
    set_vector(kSkater + kVelocity, c.velocity);
    call_member(kCollisionResponse, kSkater, up_normal, 0, 0);
    EXPECT_EQ(vector(kSkater + kVelocity), c.after) << c.velocity[1];
  }
}

TEST_F(GroundContactTest, FacingAlongOrIntoTheSurfaceLeavesTheOrientation) {
  identity_pose();
  // 77 is a marker in the turn's working memory; it survives if the response returns before
  // working out a turn.
  a.put<std::int16_t>(0x7FF01550, 77);
  // Forward (0, 0, 4096) against a normal along x: c = 0.
  call_member(kCollisionResponse, kSkater, PhysicsFixture::packed_xy({4096, 0, 0}), 0, 0);
  EXPECT_EQ(matrix(kSkater + kMatrix), (std::vector<std::int16_t>{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}));
  EXPECT_EQ(a.get<std::int16_t>(0x7FF01550), 77);
}

TEST_F(GroundContactTest, FacingAwayTurnsAHalfTurnThenAQuarterLessTheTurnWord) {
  // Forward (0, 0, 4096) and the normal (0, 0, 4096): c = -4096, s = 0, r = 0.
  const auto respond = [&](std::uint32_t turn) {
    // The pose is laid again for each call because the response rotates the matrix in place, and a
    // second call would otherwise start from the turned skater.
    identity_pose();
    call_member(kCollisionResponse, kSkater, 0u, 4096u, turn);
    return matrix(kSkater + kMatrix);
  };
  const auto defaulted = respond(0);
  // A turn word of 0 stands for 25, so the angle is 1024 - 25 = 999. It has to be read before the
  // next respond call overwrites it; a turn of 200 gives 1024 - 200 = 824.
  EXPECT_EQ(a.get<std::int16_t>(kTurnAngles + 2), 999);  // r = 0 takes 1024 - t, t = 25
  EXPECT_EQ(respond(25), defaulted);
  EXPECT_NE(respond(200), defaulted);
  EXPECT_EQ(a.get<std::int16_t>(kTurnAngles + 2), 824);

  // The half turn diag(-1, 1, -1) first, then the rotation of the triple.
  a.put<std::int16_t>(0x7FF0F000, 0);
  a.put<std::int16_t>(0x7FF0F002, 999);
  a.put<std::int16_t>(0x7FF0F004, 0);
  kit().math.rotation_from_angles(0x7FF0F000, 0x7FF0F010);
  const std::int16_t half[9] = {-4096, 0, 0, 0, 4096, 0, 0, 0, -4096};
  for (std::uint32_t i = 0; i < 9; ++i) a.put<std::int16_t>(0x7FF0F040 + 2 * i, half[i]);
  // The product replaces the half turn at 0x7FF0F040, so the matrix read next is the full expected
  // rotation.
  kit().multiply_columns(0x7FF0F040, 0x7FF0F010, 0x7FF0F040);
  const auto turned = matrix(0x7FF0F040);
  // The up and forward columns as published from the rebuilt basis (the
  // right column is rebuilt as forward x up).
  for (std::uint32_t i : {1u, 2u, 4u, 5u, 7u, 8u}) EXPECT_NEAR(defaulted[i], turned[i], 2) << i;
}

class PlatformBounceTest : public GroundContactTest {
 protected:
  static constexpr std::uint32_t kPlatform = 0x330000;
  static constexpr std::uint32_t kTable = 0x340000;
  static constexpr std::uint32_t kModel = 0x350000;

  // Lays one list node and what it needs to find its model: byte 0x1F picks a 68-byte entry, whose
  // table is indexed by halfword 0x1A. Here entry 2 leads to kTable, and slot 3 of that to kModel.
  // Laying a platform again also clears the mark left by an earlier walk.
  void lay_platform(std::uint32_t platform, std::int32_t x, std::uint8_t platform_flags = 0x10,
                    std::uint16_t flags = 0x100, std::uint32_t next = 0) {
    a.put<std::uint16_t>(platform + 4, flags);
    a.put<std::uint8_t>(platform + 0x178, platform_flags);
    set_vector(platform + 8, {x, 0, 0});
    a.put<std::uint8_t>(platform + 0x1F, 2);
    a.put<std::uint16_t>(platform + 0x1A, 3);
    put_u32(platform + 0x20, next);
    put_u32(0x56D43C + 68 * 2, kTable);
    put_u32(kTable + 4 * 3, kModel);
    // Box values are in whole units, each worth 4096 in position terms.
    const std::int16_t box[6] = {-1, 1, -1, 1, -1, 1};
    for (std::uint32_t i = 0; i < 6; ++i) a.put<std::int16_t>(kModel + 12 + 2 * i, box[i]);
  }
  std::uint32_t bounce() { return call(kPlatformHandleBounce, kSkater); }
};

TEST_F(PlatformBounceTest, TheMoveBoxMeetsTheModelBoxWithItsBoundsIncluded) {
  set_vector(kSkater + kOldPosition, {0, 0, -1000});
  set_vector(kSkater + kPosition, {0, 0, 5000});
  // This word is handed through as the second argument of the platform's bounce, and the third is
  // the address of the skater's velocity rather than a copy.
  put_u32(0x56A960, 0x123456);
  put_u32(0x56AF40, kPlatform);
  struct Case {
    std::int32_t x;
    bool bounces;
  };
  // The move box ends 81920 past x = 0; the model's low x edge is 4096 below the platform.
  for (const Case& c : {Case{81920 - 4096, true}, Case{81920 - 4096 + 1, false}, Case{-81920 + 4096, true},
                        Case{-81920 + 4096 - 1, false}}) {
    forget_calls();
    lay_platform(kPlatform, c.x);
    // The result is z = -1000 less the margin of 81920, so -82920, whether or not the platform
    // bounces.
    EXPECT_EQ(bounce(), static_cast<std::uint32_t>(-1000 - 81920)) << c.x;
    EXPECT_EQ(engine_calls(kPlatformBounce).size(), c.bounces ? 1u : 0u) << c.x;
    if (c.bounces) {
      EXPECT_EQ(engine_calls(kPlatformBounce)[0], (Words{kPlatform, 0x123456, kSkater + kVelocity}));
    }
    // The mark is bit 0x20 added to 0x100, and it appears on a miss as well.
    EXPECT_EQ(a.get<std::uint16_t>(kPlatform + 4), 0x120) << c.x;
  }
}

TEST_F(PlatformBounceTest, EveryBouncingPlatformIsMarkedWhateverItsBox) {
  set_vector(kSkater + kOldPosition, {0, 0, 0});
  set_vector(kSkater + kPosition, {0, 0, 0});
  put_u32(0x56AF40, kPlatform);
  struct Case {
    std::uint16_t flags;
    std::uint8_t platform_flags;
    std::uint16_t marked;
  };
  // Marking takes both 0x100 in the flags and 0x10 in the platform flags; the last two cases each
  // lack one of them. Bit 0x20 in the platform flags does not prevent it.
  for (const Case& c : {Case{0x100, 0x30, 0x120}, Case{0x100, 0x10, 0x120}, Case{0x100, 0x00, 0x100},
                        Case{0x000, 0x10, 0x000}}) {
    forget_calls();
    lay_platform(kPlatform, 40 << 20, c.platform_flags, c.flags);  // far away
    bounce();
    EXPECT_EQ(a.get<std::uint16_t>(kPlatform + 4), c.marked) << c.flags << " " << int{c.platform_flags};
    EXPECT_TRUE(engine_calls(kPlatformBounce).empty());
  }
  // Platform flag 0x20: marked, never tested even when overlapping.
  lay_platform(kPlatform, 0, 0x30);
  bounce();
  EXPECT_TRUE(engine_calls(kPlatformBounce).empty());
}

TEST_F(PlatformBounceTest, TheWalkFollowsTheListAndStopsOnALoop) {
  set_vector(kSkater + kOldPosition, {0, 0, 0});
  set_vector(kSkater + kPosition, {0, 0, 0});
  // An empty list is valid: there is no bounce, and the result is still the z edge, 0 - 81920.
  put_u32(0x56AF40, 0);
  EXPECT_EQ(bounce(), static_cast<std::uint32_t>(-81920));
  lay_platform(kPlatform, 0, 0x10, 0x100, kPlatform + 0x200);
  lay_platform(kPlatform + 0x200, 0);
  put_u32(0x56AF40, kPlatform);
  bounce();
  EXPECT_EQ(engine_calls(kPlatformBounce).size(), 2u);
  // The second node now points back to the first. The walk must end in a RetailFailure instead of
  // hanging, and rfind with position 0 checks just the start of its text.
  put_u32(kPlatform + 0x200 + 0x20, kPlatform);
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit().platform_bounce(kSkater); }).rfind("endless loop in Platform_HandleBounce", 0),
            0u);
}

}  // namespace
}  // namespace plankrun::testing
