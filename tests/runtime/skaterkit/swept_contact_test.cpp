// Physics state 5 by retail address: the gravity with its cheats, the sweep
// of the move (skipped for no move, stretched to 30 or 100 units), a landing
// on what the sweep meets, the up probe's stand at 116 units and not at 117,
// the bounce off a face that looks down with the slope step kept, the
// take-off; and the surface probes (the scripted zone query's 80 bytes, the
// remembered normal).

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <tuple>
#include <vector>

#include "tests/runtime/skaterkit/contact_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Triple = std::array<std::int32_t, 3>;

// The tests start the routine at kSwept on a simulated skater and then look at three things: the
// line probes it cast, the engine calls it made with their arguments, and the skater fields it
// left behind.
constexpr std::uint32_t kSwept = 0x499710;
constexpr std::uint32_t kCheat = 0x416980, kWrite = 0x496060, kRegister = 0x48F800, kRebuild = 0x49D080;
constexpr std::uint32_t kLand = 0x48F8F0, kTakeOff = 0x48F5F0, kResponse = 0x49BAD0, kGrunt = 0x46E1D0;
constexpr std::uint32_t kTurn = 0x49B500, kCorrection = 0x49C060, kAnimationStart = 0x480730;
constexpr std::uint32_t kAdvance = 0x48F720;
constexpr std::uint32_t kLine = 0x7FF00D00;
constexpr std::uint32_t kPosition = 0x8, kOld = 0xBC, kVelocity = 0x4C, kAcceleration = 0x58;
constexpr std::uint32_t kSurfaceNormal = 0x80, kSameTime = 0x3130, kWide = 0x3134, kSlopeForce = 0x3118;
constexpr std::uint32_t kGroundXy = 0x3128, kGroundZ = 0x312C, kState = 0x30B8, kTakenOff = 0x2DDC;
constexpr std::uint32_t kBlock = 0x2F64, kChoice = 0x2DD8, kTurnAmount = 0x3124, kUp = 0x310C, kMatrix = 0x2E58;
constexpr std::uint32_t kLowGravity = 0x56B7EC, kFrameTime = 0x56A93C;
constexpr std::uint16_t kNotLandable = 0x100;
// Positions and velocities carry 12 fractional bits, so one unit is 4096 and 50 units are 204800.
constexpr std::int32_t kUnit = 4096;
const Triple kStart{100 * kUnit, 50 * kUnit, 200 * kUnit};

// A new fixture is built for each test, but a test that loops over cases works on one skater and
// has to call reset() itself, because a run can leave the skater in state 0 or 1.
struct SweptContact : ContactFixture {
  SweptContact() {
    put_u32(kFrameStep, 256);
    put_u32(0x568804, 256);
    reset();
    lay_face(0);                                  // landable
    // The second face has its own address, so a hit picks landable or not landable ground only by
    // the face it names.
    lay_face(kNotLandable, 0, kFace + 0x100);     // not landable
  }
  // The skater at rest at the start in state 5: right (4096, 0, 0), up
  // (0, -4096, 0), forward (0, 0, 4096), the matrix columns 0, 1, 2.
  void reset() {
    set(kState, 5);
    set_vector(kSkater + kPosition, kStart);
    // The old position has to equal the current one: a difference between them is reported as an
    // assertion, which AMovedPositionIsReportedOnce relies on.
    set_vector(kSkater + kOld, kStart);
    set_vector(kSkater + kVelocity, {0, 0, 0});
    set_vector(kSkater + kAcceleration, {0, 0, 0});
    // The y axis points down, so the up column is negative and gravity shows as a positive y
    // acceleration.
    const std::int16_t m[9] = {4096, 0, 0, 0, -4096, 0, 0, 0, 4096};
    for (std::uint32_t i = 0; i < 9; ++i) a.put<std::int16_t>(kSkater + kMatrix + 2 * i, m[i]);
    set_vector(kSkater + kUp, {0, -kUnit, 0});
  }
  // Clears the recorded calls and lines first, so the checks see this run alone. The queued hits
  // are left as they are, because a test fills them before it calls run().
  void run() {
    forget_calls();
    lines.clear();
    method(kSwept, kSkater);
  }
  static LineHit hit_at(Triple position, std::int32_t distance = 50, Triple normal = {0, -4096, 0},
                        std::uint32_t face = kFace) {
    LineHit hit;
    hit.position = position;
    hit.distance = distance;
    hit.normal = normal;
    hit.face = face;
    return hit;
  }
  // Up is negative y, so standing off subtracts: a hit at y = 50 units gives 20 units, or 81920.
  // The casts match the recorded arguments, which are unsigned 32-bit words.
  static Words at_stand_off(const Triple& p) {  // the hit 30 units up the up vector (0, -4096, 0)
    return {kSkater, static_cast<std::uint32_t>(p[0]), static_cast<std::uint32_t>(p[1] - 30 * kUnit),
            static_cast<std::uint32_t>(p[2])};
  }
};

TEST_F(SweptContact, GravityFollowsTheCheats) {
  struct Case {
    std::uint32_t heavy, floating, low;
    std::int32_t g;
  };
  // The three factors are 3/2, 1/2 and 1/4, and they multiply when set together: 9000 becomes
  // 13500, then 6750, then 1687 with the half cut off.
  const Case cases[] = {{0, 0, 0, 9000}, {1, 0, 0, 13500}, {0, 1, 0, 4500}, {0, 0, 1, 2250}, {1, 1, 1, 1687}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.g);
    // The answers are handed out by order of call, so the first belongs to cheat 12 and the second
    // to cheat 14. The two checks after the run pin that order.
    answers_in_turn(kCheat, {c.heavy, c.floating});
    put_u32(kLowGravity, c.low);
    reset();
    run();  // nothing under the skater: it takes off with the whole gravity
    EXPECT_EQ(engine_calls(kCheat).at(0), (Words{12}));
    EXPECT_EQ(engine_calls(kCheat).at(1), (Words{14}));
    EXPECT_EQ(vector(kSkater + kAcceleration), (Triple{0, c.g, 0}));
    EXPECT_EQ(field(kState), 1u);
  }
}

TEST_F(SweptContact, AZeroMoveSkipsTheSweep) {
  run();
  // With y = 50 units at the start, the probe runs from -20 units down to 108 units.
  ASSERT_EQ(lines.size(), 1u);  // only the up probe: 70 units up, 58 down
  EXPECT_EQ(lines[0].start, (Triple{kStart[0], kStart[1] - 70 * kUnit, kStart[2]}));
  EXPECT_EQ(lines[0].end, (Triple{kStart[0], kStart[1] + 58 * kUnit, kStart[2]}));
  EXPECT_EQ(engine_calls(kAdvance), (std::vector<Words>{{kSkater, 10}}));
  EXPECT_EQ(engine_calls(kTurn), (std::vector<Words>{{kSkater, 0, 1, 0}}));
  EXPECT_TRUE(assertions().empty());
}

TEST_F(SweptContact, AShortSweepIsStretched) {
  struct Case {
    std::int32_t move;
    std::uint32_t block;
    std::int32_t reach;  // the sweep's end along x
  };
  // Worked for the third case: 1024 x 30 / 2048 = 15, and shifted left by 12 that is 15 units.
  // Without the floor of 2048 it would reach 30 units like the first case.
  const Case cases[] = {
      {10 * kUnit, 0, 30 * kUnit},   // (M x 30 / 40960) << 12
      {10 * kUnit, 1, 100 * kUnit},  // blocked: 100 units
      {1024, 0, 15 * kUnit},         // below 2048 the move divides by 2048
      {40 * kUnit, 0, 40 * kUnit},   // long enough: the move itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.move << ", block " << c.block);
    reset();
    set(kBlock, c.block);
    // This has to follow reset(), which zeroes the velocity.
    set_vector(kSkater + kVelocity, {c.move, 0, 0});
    run();
    // The first line is the sweep and the second the up probe.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].start, kStart);
    EXPECT_EQ(lines[0].end, (Triple{kStart[0] + c.reach, kStart[1], kStart[2]}));
    // Stretching lengthens only the probe. The blocked case looks 100 units ahead, yet the skater
    // still moves its own 10.
    EXPECT_EQ(vector(kSkater + kPosition), (Triple{kStart[0] + c.move, kStart[1], kStart[2]}));
  }
}

TEST_F(SweptContact, ALandingOnTheSweepHit) {
  set_vector(kSkater + kVelocity, {10 * kUnit, 0, 0});
  set(kTurnAmount, 512);
  const Triple where{kStart[0] + 5 * kUnit, kStart[1], kStart[2]};
  // Hits are used in the order of the probes: the first answers the sweep, the second the up
  // probe. Both stand the skater at the same point, which is why the write, register and rebuild
  // calls are expected twice, but the landing call once.
  hits = {hit_at(where, 5, {0, -4096, 0}), hit_at(where, 30)};
  run();
  EXPECT_EQ(engine_calls(kCorrection), (std::vector<Words>{{kSkater, 4}}));
  EXPECT_EQ(engine_calls(kTurn), (std::vector<Words>{{kSkater, 512, 1, 0}}));
  EXPECT_EQ(engine_calls(kWrite), (std::vector<Words>{at_stand_off(where), at_stand_off(where)}));
  EXPECT_EQ(engine_calls(kRegister), (std::vector<Words>{{kSkater, kBody}, {kSkater, kBody}}));
  EXPECT_EQ(engine_calls(kRebuild).size(), 2u);
  EXPECT_EQ(engine_calls(kLand), (std::vector<Words>{{kSkater}}));
  EXPECT_EQ(engine_calls(kAnimationStart), (std::vector<Words>{{kSkater, 5, 0, 0xFFFFFFFF, 0xFFFFFFFF}}));
  EXPECT_EQ(field(kState), 0u);
  EXPECT_EQ(field(kTakenOff), 0u);
  EXPECT_EQ(vector(kSkater + kUp), (Triple{0, -4096, 0}));
  // The remembered normal is stored as 16-bit halves, so offset 2 is its y component.
  EXPECT_EQ(half(kSurfaceNormal + 2), -4096);
  EXPECT_EQ(vector(kSkater + kWide), (Triple{0, -4096, 0}));
}

TEST_F(SweptContact, ASweepHitOnAFlag40FaceWithoutWordBit80IsIgnored) {
  lay_face(0x40, 0, kFace + 0x200);
  set_vector(kSkater + kVelocity, {10 * kUnit, 0, 0});
  // On a face with flags 0 this hit would land the skater, as in the test above, so the missing
  // position write comes from the face alone.
  hits = {hit_at(kStart, 5, {0, -4096, 0}, kFace + 0x200)};
  run();
  EXPECT_TRUE(engine_calls(kWrite).empty());
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(SweptContact, TheUpProbeStandsTheSkaterWithin116Units) {
  for (const std::int32_t distance : {116, 117}) {
    SCOPED_TRACE(distance);
    // Needed for the second distance, because at 116 the skater has gone to state 0.
    reset();
    const Triple below{kStart[0], kStart[1] + 20 * kUnit, kStart[2]};
    hits = {hit_at(below, distance, {0, -4000, 100})};
    run();
    const bool stands = distance == 116;
    // At 117 the skater keeps state 5: the ground is too far to stand on, but it still counts as
    // ground, so there is no take-off either.
    EXPECT_EQ(field(kState), stands ? 0u : 5u);
    // The stand-off follows the skater's up vector and not the hit normal, so the normal's z of
    // 100 does not shift the position.
    EXPECT_EQ(engine_calls(kWrite), stands ? (std::vector<Words>{at_stand_off(below)}) : std::vector<Words>{});
    // The slope and the ground normal from the hit in both cases.
    EXPECT_EQ(field(kGroundXy), packed_xy({0, -4000, 100}));
    EXPECT_EQ(field(kGroundZ), 100u);
    EXPECT_TRUE(engine_calls(kLand).empty());
  }
}

TEST_F(SweptContact, ABounceOffAFaceThatLooksDownKeepsTheSlopeStep) {
  // A positive y looks down here. The vector is close to 4096 long, as a unit normal has to be.
  const Triple normal{0, 3300, -2426};
  hits = {hit_at(kStart, 40, normal, kFace + 0x100)};
  set_vector(kSkater + kPosition, kStart);
  run();
  // The expected slope part: gravity without its part along the normal.
  set_vector(0x7FF0F000, {0, 9000, 0});
  // The expected value comes from the kit's own routine, so its rounding matches. By hand, the
  // part of 9000 along the normal is about 7251, which leaves a slope of roughly (0, 3158, 4295)
  // and a total y acceleration near 12158.
  kit().remove_normal_component(0x7FF0F000, packed_xy(normal), packed_z(normal));
  const Triple slope = vector(0x7FF0F000);
  EXPECT_EQ(vector(kSkater + kAcceleration), (Triple{slope[0], 9000 + slope[1], slope[2]}));
  EXPECT_EQ(vector(kSkater + kSlopeForce), slope);
  EXPECT_EQ(field(kState), 1u);
  EXPECT_EQ(field(kTakenOff), 1u);
  EXPECT_EQ(vector(kSkater + kPosition), kStart);
  EXPECT_EQ(engine_calls(kResponse), (std::vector<Words>{{kSkater, packed_xy(normal), packed_z(normal), 200}}));
  EXPECT_EQ(engine_calls(kGrunt), (std::vector<Words>{{kSkater}}));
  // The bounce sets state 1 and the taken-off field itself, without the take-off call that the
  // next test expects.
  EXPECT_TRUE(engine_calls(kTakeOff).empty());
}

TEST_F(SweptContact, NothingUnderTheSkaterTakesItOff) {
  // The choice field picks animation 27 or 26; a set block field starts none, written here as -1.
  for (const auto& [block, choice, animation] : {std::tuple{0u, 0u, 27}, {0u, 1u, 26}, {1u, 0u, -1}}) {
    reset();
    set(kBlock, block);
    set(kChoice, choice);
    set(0x3068, 9);
    set(0x2C68, 1);
    set(0x2DD4, 1);
    run();
    EXPECT_EQ(field(kState), 1u);
    EXPECT_EQ(engine_calls(kTakeOff), (std::vector<Words>{{kSkater}}));
    // These three fields were given nonzero values before the run, so a zero here proves that the
    // take-off cleared them.
    EXPECT_EQ(field(0x3068), 0u);
    EXPECT_EQ(field(0x2C68), 0u);
    EXPECT_EQ(field(0x2DD4), 0u);
    EXPECT_EQ(field(kTakenOff), 1u);
    const auto starts = engine_calls(kAnimationStart);
    EXPECT_EQ(starts.size(), animation < 0 ? 0u : 1u);
    if (animation >= 0) {
      EXPECT_EQ(starts[0].at(1), static_cast<std::uint32_t>(animation));
    }
  }
}

TEST_F(SweptContact, AMovedPositionIsReportedOnce) {
  // Only the current position changes; the old one stays at the start, and that mismatch is what
  // gets reported.
  set_vector(kSkater + kPosition, {1, 2, 3});
  run();
  EXPECT_EQ(assertions(), (std::vector<std::uint32_t>{0x536DC8}));
}

TEST_F(SweptContact, TheScriptedZoneQueryFillsEightyBytes) {
  replay();
  std::deque<std::int32_t> answers;
  // One answer more than the twenty words need, so that a query writing too far would show up in
  // the word at offset 144.
  for (int i = 1; i <= 21; ++i) answers.push_back(i);
  a.services.scripted[engine(0x466090)] = answers;
  kit().zone_query(kLine);
  for (std::uint32_t i = 0; i < 20; ++i) EXPECT_EQ(u32(kLine + 64 + 4 * i), i + 1) << i;
  EXPECT_EQ(u32(kLine + 144), 0u);
}

TEST_F(SweptContact, RememberNormalCountsTimeOnTheSameNormal) {
  // The time grows by this amount for each call that repeats the normal: 0 on the first call, then
  // 2048, then 4096.
  put_u32(kFrameTime, 2048);
  a.put_i16s(kLine + 120, {10, -4000, 20});
  kit().remember_normal(kSkater, kLine);
  EXPECT_EQ(field(kSameTime), 0u);
  EXPECT_EQ(half(kSurfaceNormal), 10);
  kit().remember_normal(kSkater, kLine);
  kit().remember_normal(kSkater, kLine);
  EXPECT_EQ(field(kSameTime), 4096u);
  // One component differing by 1 already counts as a new normal and restarts the time.
  a.put_i16s(kLine + 120, {10, -4000, 21});
  kit().remember_normal(kSkater, kLine);
  EXPECT_EQ(field(kSameTime), 0u);
  EXPECT_EQ(half(kSurfaceNormal + 4), 21);
}

}  // namespace
}  // namespace plankrun::testing
