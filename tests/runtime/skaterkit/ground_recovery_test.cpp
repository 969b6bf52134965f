// The recoveries after contact and the grounded bounce probe, by retail
// address: the eased rebuild, the way into the air, the landing grade with
// the sideways-hit bail and the drop checks, the steep-landing bail, and the
// wall beside a grounded skater.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "tests/runtime/skaterkit/physics_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Triple = std::array<std::int32_t, 3>;

constexpr std::uint32_t kRebuild = 0x49D080;
constexpr std::uint32_t kExitGround = 0x4956F0;
constexpr std::uint32_t kAirCollision = 0x491780;
constexpr std::uint32_t kAirLanding = 0x497960;
constexpr std::uint32_t kBounceProbe = 0x4957C0;
constexpr std::uint32_t kStateTransition = 0x4900B0;
constexpr std::uint32_t kTakeOff = 0x48F5F0;
constexpr std::uint32_t kAnimation = 0x4903F0;
constexpr std::uint32_t kBail = 0x4904D0;
constexpr std::uint32_t kFlipToVelocity = 0x46D970;
constexpr std::uint32_t kGetCheat = 0x416980;
constexpr std::uint32_t kApplyGap = 0x48F690;
constexpr std::uint32_t kCollisionResponse = 0x49BAD0;
constexpr std::uint32_t kTurnPhase = 0x49B500;
constexpr std::uint32_t kLog = 0x4CF850;
constexpr std::uint32_t kLandPending = 0x48F7C0;

constexpr std::uint32_t kPosition = 0x8;
constexpr std::uint32_t kVelocity = 0x4C;
constexpr std::uint32_t kSurfaceNormal = 0x80;
constexpr std::uint32_t kOldPosition = 0xBC;
constexpr std::uint32_t kAnimationFlags = 0xD8;
constexpr std::uint32_t kCurrentAnimation = 0xF6;
constexpr std::uint32_t kMatrix = 0x2E58;
constexpr std::uint32_t kSameNormalTime = 0x3130;
constexpr std::uint32_t kWide = 0x3134;
constexpr std::uint32_t kForward = 0x30F4;
constexpr std::uint32_t kRight = 0x3100;
constexpr std::uint32_t kUp = 0x310C;
constexpr std::uint32_t kState = 0x30B8;
constexpr std::uint32_t kTrickInputBlock = 0x2F64;
constexpr std::uint32_t kGroundTrickHold = 0x2DD4;
constexpr std::uint32_t kExitScript = 0x29D0;
constexpr std::uint32_t kScriptPc = 0x29CC;
constexpr std::uint32_t kScriptActive = 0x29C8;
constexpr std::uint32_t kTakenOff = 0x2DDC;
constexpr std::uint32_t kSetChoice = 0x2DD8;
constexpr std::uint32_t kWallContact = 0x3074;
constexpr std::uint32_t kBonus = 0x3078;
constexpr std::uint32_t kPenalty = 0x307C;
constexpr std::uint32_t kBailCount = 0x3030;
constexpr std::uint32_t kFootplant = 0x2DE8;
constexpr std::uint32_t kFall = 0x2F38;
constexpr std::uint32_t kDropLimit = 0x2F3C;
constexpr std::uint32_t kFloor = 0x2F40;
constexpr std::uint32_t kLastSafe = 0x2E0C;
constexpr std::uint32_t kPlaced = 0x3200;

class GroundRecoveryTest : public PhysicsFixture {
 protected:
  // Sets the matrix alone and leaves the separate forward, right and up vectors as they were.
  void identity() {
    for (std::uint32_t i = 0; i < 9; ++i) set_half(kMatrix + 2 * i, i % 4 == 0 ? 4096 : 0);
  }
};

TEST_F(GroundRecoveryTest, TheRebuildSnapsAtItsTimeEasesBelowAndStopsAbove) {
  struct Case {
    std::int32_t time;
    bool rebuilds;
    std::int32_t wide_x;  // (0 - 1) >> 2 + 1 = 0 when eased, the normal's 0 when snapped
  };
  // 0x18000 itself still rebuilds and 0x18001 does not. A negative time is accepted and eases like
  // any other time below the limit.
  for (const Case& c : {Case{0x18000, true, 0}, Case{0x17FFF, true, 0}, Case{-5, true, 0}, Case{0x18001, false, 1}}) {
    identity();
    set_half(kSurfaceNormal, 0);
    set_half(kSurfaceNormal + 2, -4096);
    set_half(kSurfaceNormal + 4, 0);
    // The x of 1 is a probe value: both snapping and easing bring it to 0, so a remaining 1 means
    // the rebuild was skipped.
    set_vector(kSkater + kWide, {1, -4096, 0});
    set(kSameNormalTime, static_cast<std::uint32_t>(c.time));
    call_member(kRebuild, kSkater);
    EXPECT_EQ(vector(kSkater + kWide)[0], c.wide_x) << c.time;
    if (!c.rebuilds) {
      EXPECT_EQ(matrix(kSkater + kMatrix), (std::vector<std::int16_t>{4096, 0, 0, 0, 4096, 0, 0, 0, 4096})) << c.time;
      continue;
    }
    // Up along the normal, right = third column x up, forward = up x right.
    EXPECT_EQ(matrix(kSkater + kMatrix), (std::vector<std::int16_t>{4096, 0, 0, 0, -4096, 0, 0, 0, 4096})) << c.time;
    EXPECT_EQ(vector(kSkater + kUp), (Triple{0, -4096, 0})) << c.time;
    EXPECT_EQ(vector(kSkater + kRight), (Triple{4096, 0, 0})) << c.time;
    EXPECT_EQ(vector(kSkater + kForward), (Triple{0, 0, 4096})) << c.time;
  }
  // A quarter of the way: (-4096 - (-2000)) >> 2 - 2000 = -2524 before the normalisation.
  set_vector(kSkater + kWide, {0, -2000, 2000});
  set(kSameNormalTime, 0);
  call_member(kRebuild, kSkater);
  // z eases the same way, (0 - 2000) >> 2 + 2000 = 1500. The ratio of z to y is compared because
  // normalising scales both by the same factor and changes their sizes.
  const Triple v = vector(kSkater + kWide);
  EXPECT_EQ(v[0], 0);
  EXPECT_NEAR(static_cast<double>(v[2]) / v[1], 1500.0 / -2524.0, 0.002);
}

TEST_F(GroundRecoveryTest, LeavingTheGroundSettlesTheTrickState) {
  // A waiting exit script starts when input is not blocked and the hold word is set. Otherwise an
  // unblocked skater gets an animation, 26 if the choice word is set and 27 if not, and a blocked
  // one gets neither.
  struct Case {
    std::uint32_t state, block, script, hold, choice;
    std::vector<std::uint32_t> animation;  // empty: none
  };
  const std::vector<Case> cases = {{0, 1, 0x370000, 1, 0, {}},
                                   {0, 0, 0x370000, 1, 0, {}},
                                   {0, 0, 0x370000, 0, 1, {26, 5672}},
                                   {0, 0, 0, 1, 0, {27, 5674}}};
  for (const Case& c : cases) {
    // Every input is written again for each case, since the method clears the hold word and may
    // move the script into the program counter.
    forget_calls();
    set(kState, c.state);
    set(kTrickInputBlock, c.block);
    set(kExitScript, c.script);
    set(kGroundTrickHold, c.hold);
    set(kSetChoice, c.choice);
    set(kScriptActive, 5);
    set(kTakenOff, 0);
    set(kScriptPc, 0);
    call_member(kExitGround, kSkater);
    EXPECT_EQ(method_calls(kStateTransition), (std::vector<Words>{{1, 5643}}));
    EXPECT_EQ(engine_calls(kTakeOff).size(), 1u);
    EXPECT_EQ(field(kTakenOff), 1u);
    EXPECT_EQ(field(kGroundTrickHold), 0u);
    const bool starts_script = c.block == 0 && c.script != 0 && c.hold != 0;
    EXPECT_EQ(field(kScriptPc), starts_script ? c.script : 0u) << c.block << c.hold;
    // Starting the script moves it: the program counter takes the address and the exit word is
    // emptied, so it cannot start twice. In the other cases the exit word keeps its value.
    EXPECT_EQ(field(kExitScript), starts_script ? 0u : c.script);
    EXPECT_EQ(method_calls(kAnimation), c.animation.empty() ? std::vector<Words>{} : std::vector<Words>{c.animation});
    // The starting 5 separates the outcomes: 1 when the script starts, 0 when an animation is
    // requested, and an unchanged 5 when the block prevents both.
    EXPECT_EQ(field(kScriptActive), c.animation.empty() ? (starts_script ? 1u : 5u) : 0u);
  }
  forget_calls();
  set(kState, 2);
  // From state 2 the method makes the state transition and nothing else: no take-off, no script
  // and no animation.
  call_member(kExitGround, kSkater);
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004900b0"}));
  EXPECT_EQ(method_calls(kStateTransition), (std::vector<Words>{{1, 5637}}));
}

class AirCollisionTest : public GroundRecoveryTest {
 protected:
  // y sits in the high halfword, 0xF000 = -4096, and x in the low one. The normal's z is passed as
  // a separate argument.
  static constexpr std::uint32_t kFloorXy = 0xF0000000;  // (0, -4096, 0)

  AirCollisionTest() {
    set_vector(kSkater + kRight, {0, 0, 4096});
    set(kDropLimit, 963);
  }
  // A forward vector whose normalised x is exactly d.
  void facing(std::int32_t d) { set_vector(kSkater + kForward, unit_with_x(d)); }
  // The velocity runs along x and the floor normal has no x part, so all of the speed is
  // tangential. The default of 1921 x 64 is one step above the grading limit of 1920 x 64.
  void land(std::int32_t speed_root = 1921) {
    set_vector(kSkater + kVelocity, {speed_root * 64, 0, 0});
    call_member(kAirCollision, kSkater, kFloorXy, 0u);
  }
};

TEST_F(AirCollisionTest, TheLandingIsGradedByTheMotionAlongTheFacing) {
  struct Case {
    std::int32_t d;
    std::uint32_t wall;
    std::uint32_t bonus, penalty;
  };
  // The sign of d is ignored, so landing backwards grades the same. From 4034 (about 10 degrees
  // off) there is a bonus, from 2896 (about 45 degrees) to 4033 nothing, and below that a penalty.
  // Wall contact suppresses both.
  const Case cases[] = {{4034, 0, 1, 0}, {-4034, 0, 1, 0}, {4033, 0, 0, 0}, {2896, 0, 0, 0},
                        {2895, 0, 0, 1}, {4034, 1, 0, 0},  {2895, 1, 0, 0}};
  for (const Case& c : cases) {
    forget_calls();
    facing(c.d);
    set(kWallContact, c.wall);
    set(kBonus, 7);
    set(kPenalty, 7);
    // Both grades start at 7, so a 0 afterwards shows that landing clears the old grade even when
    // it gives no new one.
    land();
    EXPECT_EQ(field(kBonus), c.bonus) << c.d << " wall " << c.wall;
    EXPECT_EQ(field(kPenalty), c.penalty) << c.d << " wall " << c.wall;
    EXPECT_TRUE(engine_calls(kBail).empty()) << c.d;
    // The query for cheat 14 belongs to the drop checks, so seeing it once shows that the method
    // went on past the grade.
    EXPECT_EQ(engine_calls(kGetCheat), (std::vector<Words>{{14}})) << c.d;
  }
  // A tangential speed of 64 x 1920 is not graded; the drop checks still run.
  forget_calls();
  facing(4034);
  set(kWallContact, 0);
  land(1920);
  EXPECT_EQ(field(kBonus), 0u);
  EXPECT_EQ(engine_calls(kGetCheat).size(), 1u);
  // Cheat 4 ends the method after the grade.
  forget_calls();
  put_u32(0x56A890, 1);
  land();
  EXPECT_EQ(field(kBonus), 1u);
  EXPECT_TRUE(engine_calls(kGetCheat).empty());
}

TEST_F(AirCollisionTest, ASidewaysHitFacesBackAlongTheLastMoveAndBails) {
  // The move from the old position to the point at 0x2E00 is (0, 0, -8192). Its unit vector is the
  // forward expected below, up is the floor normal, and right follows from those two.
  set_vector(kSkater + kOldPosition, {0, 0, 8192});
  set_vector(kSkater + 0x2E00, {0, 0, 0});
  struct Case {
    Triple right;
    std::uint32_t flags;
    std::uint32_t kind;
  };
  // The side is the tangential motion against the right vector (r = 0 counts
  // as the left), mirrored by the animation flag.
  const Case cases[] = {{{4096, 0, 0}, 0, 0}, {{4096, 0, 0}, 2, 2}, {{0, 0, 4096}, 0, 2}, {{-4096, 0, 0}, 2, 0}};
  std::uint32_t count = 0;
  for (const Case& c : cases) {
    forget_calls();
    facing(0);  // |d| = 0: a penalty and the sideways hit
    // The bail rewrites forward, right and up, so forward and right must be laid again before each
    // landing.
    set_vector(kSkater + kRight, c.right);
    set(kAnimationFlags, c.flags);
    land();
    EXPECT_EQ(field(kPenalty), 1u);
    EXPECT_EQ(engine_calls(kFlipToVelocity).size(), 1u);
    EXPECT_EQ(method_calls(kBail), (std::vector<Words>{{c.kind, 0}})) << c.right[0] << " " << c.flags;
    EXPECT_EQ(vector(kSkater + kForward), (Triple{0, 0, -4096}));
    EXPECT_EQ(vector(kSkater + kUp), (Triple{0, -4096, 0}));
    EXPECT_EQ(vector(kSkater + kRight), (Triple{-4096, 0, 0}));
    // The count is not reset between cases; each sideways hit adds exactly one.
    EXPECT_EQ(field(kBailCount), ++count);
  }
}

TEST_F(AirCollisionTest, TheDropIsCheckedAgainstTheFootplantLimit) {
  struct Case {
    std::int32_t level;
    std::int32_t height;
    bool bails;
    bool gap;
  };
  // The limit of 963 is inclusive. Level 5 stretches it by 360 to 1323 and reports a gap when the
  // stretch was needed; levels 0 and 11 get no stretch, so 964 already bails.
  const Case cases[] = {{0, 963, false, false}, {0, 964, true, false},  {11, 964, true, false},
                        {5, 964, false, true},  {5, 1323, false, true}, {5, 1324, true, false}};
  for (const Case& c : cases) {
    forget_calls();
    facing(4034);
    set(kFootplant, static_cast<std::uint32_t>(c.level));
    set(kFall, static_cast<std::uint32_t>((c.height - 100) << 12));
    set(kFloor, 100 << 12);
    land();
    EXPECT_EQ(method_calls(kBail), (c.bails ? std::vector<Words>{{0, 0}} : std::vector<Words>{})) << c.level << " " << c.height;
    if (c.bails) {
      // Facing 4034 earns a bonus earlier in the same landing, so a 0 here means the bail took it
      // back.
      EXPECT_EQ(field(kBonus), 0u);
      EXPECT_EQ(field(kPenalty), 0u);
    }
    // The score depends on the level: for level 5 it is 100 * 5 - 1100 = -600, passed as an
    // unsigned word.
    const std::vector<Words> gap{{0x536BB4, static_cast<std::uint32_t>(100 * c.level - 1100), 0, 0xFFFFFFFF}};
    EXPECT_EQ(method_calls(kApplyGap), (c.gap ? gap : std::vector<Words>{})) << c.level << " " << c.height;
  }
  // The block, the ground response flag and the cheats skip the checks.
  for (const std::uint32_t gate : {kTrickInputBlock, 0x30C4u}) {
    forget_calls();
    set(gate, 1);
    land();
    EXPECT_TRUE(engine_calls(kBail).empty());
    set(gate, 0);
  }
}

TEST_F(GroundRecoveryTest, ASteepLandingSwapsForwardAndUpAndThrowsTheSkater) {
  struct Case {
    std::int32_t u;
    std::int32_t up_y;
    std::int32_t velocity_y;
    bool bails;
  };
  // Here u is the up vector measured against the normal. Below 200 the skater bails even at rest;
  // from 200 to 1999 it takes a downward speed above 150000. The last case has u = 0 and high
  // speed, but an up y of -2000 prevents the bail.
  const Case cases[] = {{2000, 0, 0, false},    {1999, 0, 150001, true}, {1999, 0, 150000, false},
                        {199, 0, 0, true},      {200, 0, 150000, false}, {200, 0, 150001, true},
                        {0, -2000, 150001, false}};
  for (const Case& c : cases) {
    forget_calls();
    set_vector(kSkater + kUp, {4096, c.up_y, 0});
    set_vector(kSkater + kForward, {0, 0, 4096});
    set_vector(kSkater + kVelocity, {5, c.velocity_y, 5});
    // The mask keeps a value of u inside the low halfword, the normal's x, so the y half stays 0.
    call_member(kAirLanding, kSkater, static_cast<std::uint32_t>(c.u) & 0xFFFF, 0u);
    EXPECT_EQ(method_calls(kBail), (c.bails ? std::vector<Words>{{3, 0}} : std::vector<Words>{})) << c.u << " " << c.velocity_y;
    if (c.bails) {
      EXPECT_EQ(vector(kSkater + kForward), (Triple{-4096, -c.up_y, 0}));
      EXPECT_EQ(vector(kSkater + kUp), (Triple{0, 0, 4096}));
      // The old velocity, 5 in x and z, is discarded. The throw is ten times the old up vector, 10
      // * 4096 = 40960.
      EXPECT_EQ(vector(kSkater + kVelocity), (Triple{40960, 0, 0}));
    }
  }
  for (const auto& [field_offset, value] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{kTrickInputBlock, 1}, {kState, 2}}) {
    forget_calls();
    set_vector(kSkater + kUp, {4096, 0, 0});
    set(field_offset, value);
    // A normal of zero against this up vector gives u = 0, which would bail without the block or
    // state 2.
    call_member(kAirLanding, kSkater, 0u, 0u);
    EXPECT_TRUE(engine_calls(kBail).empty());
    set(field_offset, 0);
  }
}

class BounceProbeTest : public GroundRecoveryTest {
 protected:
  BounceProbeTest() {
    // Current, old and last safe positions all differ, so the final position tells which of them
    // the probe worked from.
    set_vector(kSkater + kPosition, {1000, 2000, 3000});
    set_vector(kSkater + kOldPosition, {100, 200, 300});
    set_vector(kSkater + kUp, {0, -4096, 0});
    set_vector(kSkater + kRight, {4096, 0, 0});
    set_vector(kSkater + kForward, {0, 0, 4096});
    set_vector(kSkater + kVelocity, {7 << 12, 0, 0});
    set_vector(kSkater + kLastSafe, {-1, -2, -3});
  }
  static LineHit wall(std::int32_t y, std::int32_t z) {
    LineHit hit;
    hit.normal = {0, y, z};
    return hit;
  }
  // Recorded lines are dropped first, so index 0 is this probe's side line and index 1 its
  // push-out.
  std::uint32_t probe(std::int32_t side, std::int32_t reach, std::uint32_t respond) {
    forget_calls();
    lines.clear();
    return call_member(kBounceProbe, kSkater, static_cast<std::uint32_t>(side), static_cast<std::uint32_t>(reach), respond);
  }
};

TEST_F(BounceProbeTest, OnlyAnUprightFaceCountsAsAWall) {
  // The limit is a quarter of 4096 in either direction: 1023 is still a wall, 1024 is floor or
  // ceiling.
  for (const auto& [y, counts] : std::vector<std::pair<std::int32_t, bool>>{{-1023, true}, {1023, true}, {-1024, false}, {1024, false}}) {
    // One hit answers the side line, and the push-out line after it then finds nothing in the way.
    hits.assign(1, wall(y, 2000));
    set_vector(kSkater + kPosition, {1000, 2000, 3000});
    EXPECT_EQ(probe(-1, 10, 1), counts ? 1u : 0u) << y;
    // The side line starts 30 units up the skater and ends 10 units along -right.
    EXPECT_EQ(lines.at(0).start, (Triple{1000, 2000 - 30 * 4096, 3000}));
    EXPECT_EQ(lines.at(0).end, (Triple{1000 - 10 * 4096, 2000 - 30 * 4096, 3000}));
    if (!counts) {
      EXPECT_EQ(vector(kSkater + kPosition), (Triple{1000, 2000, 3000})) << y;
      EXPECT_EQ(lines.size(), 1u);
      continue;
    }
    // A clear push-out: reach x n from the old position, placed.
    EXPECT_EQ(lines.at(1).start, (Triple{100, 200 + y, 300 + 2000}));
    EXPECT_EQ(lines.at(1).end, (Triple{100, 200 + 10 * y, 300 + 10 * 2000}));
    EXPECT_EQ(vector(kSkater + kPosition), (Triple{100, 200 + 10 * y, 300 + 10 * 2000}));
    // This is the word that makes the position write store its point without a sweep, so it is
    // cleared again before the next round.
    EXPECT_EQ(field(kPlaced), 1u);
    set(kPlaced, 0);
  }
}

TEST_F(BounceProbeTest, TheBumpNeedsSpeedAHeadOnRunAndNoTrick) {
  struct Case {
    std::int32_t speed;
    std::int32_t head_on;
    std::uint16_t animation;
    std::uint32_t turn;
  };
  // The first case passes all three conditions and each of the others fails one: a speed of 6
  // instead of 7 units, a head-on value of 2896 instead of 2897, or animation 12 already running.
  const Case cases[] = {{7, 2897, 0, 200}, {6, 2897, 0, 0}, {7, 2896, 0, 0}, {7, 2897, 12, 0}};
  for (const Case& c : cases) {
    hits.assign(1, wall(0, c.head_on));
    set_vector(kSkater + kVelocity, {c.speed << 12, 0, 0});
    set_half(kCurrentAnimation, static_cast<std::int16_t>(c.animation));
    probe(1, 10, 1);
    const std::uint32_t z = static_cast<std::uint16_t>(c.head_on);
    // The response is called even without a bump, with a turn of 0; a bump passes 200.
    EXPECT_EQ(method_calls(kCollisionResponse), (std::vector<Words>{{0, z, c.turn}})) << c.speed << " " << c.head_on;
    EXPECT_EQ(engine_calls(kLandPending).size(), c.turn == 200 ? 1u : 0u);
    if (c.turn == 200) {
      EXPECT_EQ(method_calls(kAnimation), (std::vector<Words>{{12, 5759}}));
    }
  }
  // Without a response the wall still restores and pushes out.
  hits.assign(1, wall(0, 2897));
  // The return value reports the wall whether or not a response was asked for.
  EXPECT_EQ(probe(1, 10, 0), 1u);
  EXPECT_TRUE(engine_calls(kCollisionResponse).empty());
}

TEST_F(BounceProbeTest, ABlockedPushOutGoesToTheLastSafePlaceOnlyInACustomPark) {
  for (const std::uint8_t park : {std::uint8_t{0}, std::uint8_t{1}}) {
    a.put<std::uint8_t>(0x5614C4, park);
    // Two hits block both the side line and the push-out. The probe then returns 0 although it met
    // a wall, and the placed word stays clear.
    hits.assign(2, wall(0, 4096));
    set(kPlaced, 0);
    EXPECT_EQ(probe(-1, 70, 1), 0u);
    EXPECT_EQ(field(kPlaced), 0u);
    // Outside a park the skater is left at the old position; in one the move to the last safe
    // place is also logged and followed by a turn.
    EXPECT_EQ(vector(kSkater + kPosition), (park != 0 ? Triple{-1, -2, -3} : Triple{100, 200, 300}));
    EXPECT_EQ(engine_calls(kLog), (park != 0 ? std::vector<Words>{{0x536DBC, 5799}} : std::vector<Words>{}));
    EXPECT_EQ(method_calls(kTurnPhase), (park != 0 ? std::vector<Words>{{2200, 1, 0}} : std::vector<Words>{}));
  }
}

TEST_F(BounceProbeTest, ReplayedProbesTakeEightWordsEach) {
  replay();
  lay_face(0);
  // Wall: body, position, normal xy (0, 0), normal z 4096, distance, face; then a clear push-out.
  a.services.scripted["engine_00466090"] = {5, 0, 0, 0, 0, 4096, 3, static_cast<std::int32_t>(kFace), 0};
  EXPECT_EQ(probe(1, 10, 0), 1u);
  // The replayed normal z of 4096 times the reach of 10 is added to the old z: 300 + 40960 =
  // 41260.
  EXPECT_EQ(vector(kSkater + kPosition), (Triple{100, 200, 300 + 10 * 4096}));
}

}  // namespace
}  // namespace plankrun::testing
