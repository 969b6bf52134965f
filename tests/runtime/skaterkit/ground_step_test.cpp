// The ground physics step by retail address: gravity and its cheats, the
// look-ahead of the move probe, the fast flag, the ground snap, the frame
// thresholds under sub-ticks, the wall hit timer and a wall on the move.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/options/frame_pacing.h"
#include "tests/runtime/skaterkit/physics_fixture.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Triple = std::array<std::int32_t, 3>;
namespace fp = runtime::framepacing;

// Addresses of the step under test and of engine functions whose calls the tests check. Recorded
// calls are looked up by these numbers, while scripted answers use a name made from the same hex
// digits: kPositionWrite, 0x496060, is "engine_00496060".
constexpr std::uint32_t kGroundStep = 0x496550;
constexpr std::uint32_t kMaybeManual = 0x497BB0;
constexpr std::uint32_t kLandPending = 0x48F7C0;
constexpr std::uint32_t kFlipToVelocity = 0x46D970;
constexpr std::uint32_t kProfileValue = 0x48F3A0;
constexpr std::uint32_t kCollisionResponse = 0x49BAD0;
constexpr std::uint32_t kTurnPhase = 0x49B500;
constexpr std::uint32_t kStateTransition = 0x4900B0;
constexpr std::uint32_t kPositionWrite = 0x496060;

// Byte offsets into the skater: set, field and set_half take them bare, while set_vector and
// vector need kSkater added. kWholeFrames and kButtons are full addresses instead.
constexpr std::uint32_t kPosition = 0x8;
constexpr std::uint32_t kVelocity = 0x4C;
constexpr std::uint32_t kAcceleration = 0x58;
constexpr std::uint32_t kSurfaceNormal = 0x80;
constexpr std::uint32_t kOldPosition = 0xBC;
constexpr std::uint32_t kMatrix = 0x2E58;
constexpr std::uint32_t kPadRecords = 0x2CCC;
constexpr std::uint32_t kLandingFrame = 0x2D98;
constexpr std::uint32_t kGroundTrickHold = 0x2DD4;
constexpr std::uint32_t kWallTimer = 0x2C60;
constexpr std::uint32_t kFastFlag = 0x2D94;
constexpr std::uint32_t kWholeFrames = 0x56A940;
constexpr std::uint32_t kButtons = 0x360000;

// The pacing record is shared by the whole process, so the destructor puts it back to its default;
// otherwise the sub-ticks chosen in one test would change the thresholds in the next.
class GroundStepTest : public PhysicsFixture {
 protected:
  GroundStepTest() {
    // Limits scale as limit x step >> 8, so 256 leaves them at full size.
    put_u32(kFrameStep, 256);
    put_u32(0x568804, 65536);
    set(kPadRecords, kButtons);
    // Right +x, up -y, forward +z in the matrix's columns.
    const std::int16_t m[9] = {4096, 0, 0, 0, -4096, 0, 0, 0, 4096};
    for (std::uint32_t i = 0; i < 9; ++i) set_half(kMatrix + 2 * i, m[i]);
    // Has to follow the matrix writes, since it works from the matrix stored in the skater.
    kit().fru_from_rotation_matrix(kSkater);
    place({0, 0, 0});
    lay_face(0);
  }
  ~GroundStepTest() override { fp::pacing() = fp::PacingRecord{}; }
  // Equal old and current positions leave no earlier move behind, and the acceleration is cleared
  // because a step without ground leaves gravity in it. The velocity is not touched, so a test
  // that needs one sets it itself.
  void place(const Triple& p) {
    set_vector(kSkater + kPosition, p);
    set_vector(kSkater + kOldPosition, p);
    set_vector(kSkater + kAcceleration, {0, 0, 0});
  }
  // Recorded calls and probe lines are dropped first, so lines[0] and the call counts belong to
  // this step alone. Hits and scripted answers must be in place before the call.
  void step() {
    forget_calls();
    lines.clear();
    call_member(kGroundStep, kSkater);
  }
};

TEST_F(GroundStepTest, GravityTakesTheCheatsInTurn) {
  replay();
  struct Case {
    std::int32_t heavy, floating;
    std::uint32_t low;
    std::int32_t gravity;
  };
  // Heavy multiplies by 3/2, floating halves and low quarters, with truncation: 6500 -> 9750 ->
  // 4875 -> 1218. An answer of 0x100 counts as off, as a test of the low byte alone would have it.
  const Case cases[] = {{0, 0, 0, 6500},     {1, 0, 0, 9750}, {0, 1, 0, 3250},
                        {1, 1, 0, 4875},     {1, 1, 1, 1218}, {0x100, 0x100, 0, 6500}};
  for (const Case& c : cases) {
    // Answers are handed out in call order: the first goes to the query with 12, the second to the
    // query with 14.
    a.services.scripted["engine_00416980"] = {c.heavy, c.floating};
    put_u32(0x56B7EC, c.low);
    set_vector(kSkater + kAcceleration, {0, 0, 0});
    step();
    // No ground under the skater: gravity goes into the acceleration.
    EXPECT_EQ(vector(kSkater + kAcceleration), (Triple{0, c.gravity, 0})) << c.heavy << c.floating << c.low;
    EXPECT_EQ(args_of("engine_00416980"), (std::vector<Words>{{12}, {14}}));
  }
}

TEST_F(GroundStepTest, TheMoveProbeLooksAheadAlongShortMoves) {
  struct Case {
    std::int32_t speed;
    std::int32_t end_x;
  };
  // (1000, 0, 0) has length 960: trunc(1000 x 30 / 2048) = 14 units; (1, 0, 0) has length 0.
  const Case cases[] = {{1000, 14 << 12}, {1, 0}, {200000, 200000}};
  for (const Case& c : cases) {
    place({0, 0, 0});
    set_vector(kSkater + kVelocity, {c.speed, 0, 0});
    step();
    // The move probe comes first and the ground probe second. Speed 1 still gets a move probe
    // although its measured length is 0; only a zero move skips it.
    ASSERT_EQ(lines.size(), 2u) << c.speed;
    EXPECT_EQ(lines[0].start, (Triple{0, 0, 0}));
    EXPECT_EQ(lines[0].end, (Triple{c.end_x, 0, 0})) << c.speed;
  }
  // No move: straight to the ground probe, 70 units up to 256 below.
  place({0, 0, 0});
  set_vector(kSkater + kVelocity, {0, 0, 0});
  step();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].start, (Triple{0, -70 * 4096, 0}));
  // The 256 units count from the raised start, so the probe ends 186 units below the skater.
  EXPECT_EQ(lines[0].end, (Triple{0, -70 * 4096 + 256 * 4096, 0}));
}

TEST_F(GroundStepTest, TheFastFlagNeedsASpeedAboveTheTruncatedThreshold) {
  answer(kProfileValue, 2);  // (2 x 184320 + 71884800) / 280 = 258048
  // The comparison is strict: a speed equal to the threshold is not fast. Both speeds are
  // multiples of 64 (4032 and 4033 times), so they escape the rounding that makes 1000 measure as
  // 960.
  for (const auto& [speed, fast] : std::vector<std::pair<std::int32_t, std::uint32_t>>{{258048, 0}, {258112, 1}}) {
    place({0, 0, 0});
    set_vector(kSkater + kVelocity, {speed, 0, 0});
    step();
    EXPECT_EQ(field(kFastFlag), fast) << speed;
  }
}

TEST_F(GroundStepTest, ASnapOfLessThanAUnitKeepsThePosition) {
  replay();
  for (const auto& [offset, kept] : std::vector<std::pair<std::int32_t, bool>>{{4095, true}, {4096, false}}) {
    place({5000, 6000, 7000});
    // The ground 50 units below on a landable face; the write path answers the snapped position.
    a.services.scripted["engine_00466090"] = {1, 5000, 100000, 7000, static_cast<std::int32_t>(0xF0000000u), 0, 50, static_cast<std::int32_t>(kFace)};
    // Only x differs from the placed position, so the offset is the whole snap distance: 4095 is
    // just under one unit of 4096 and is dropped, 4096 is taken.
    a.services.scripted["engine_00496060"] = {5000 + offset, 6000, 7000};
    step();
    // The skater's origin rides 30 units above the ground, and up is -y: 100000 - 122880 = -22880.
    EXPECT_EQ(args_of("engine_00496060").at(0), (Words{kSkater, 5000, static_cast<std::uint32_t>(100000 - 30 * 4096), 7000}));
    EXPECT_EQ(vector(kSkater + kPosition), (kept ? Triple{5000, 6000, 7000} : Triple{5000 + offset, 6000, 7000}))
        << offset;
  }
}

TEST_F(GroundStepTest, FrameThresholdsScaleOnlyWithoutSubTicks) {
  answer(kFlipToVelocity, 1);
  set(kGroundTrickHold, 1);
  // A half step makes scaled and unscaled limits differ; with 256 both pacing modes would pass the
  // same cases.
  put_u32(kFrameStep, 128);
  struct Case {
    bool sub_ticks;
    std::uint32_t since;
    bool manual, flip_landing;
  };
  // Without sub-ticks the limits are 20 x 128 >> 8 = 10 and 5 x 128 >> 8 = 2.
  const Case cases[] = {{false, 11, true, true}, {false, 10, false, true}, {false, 2, false, false},
                        {true, 21, true, true},  {true, 20, false, true},  {true, 6, false, true},
                        {true, 5, false, false}};
  // Each limit must be exceeded, not just reached: 10 frames since landing is too early for the
  // manual at a limit of 10, yet late enough for the flip landing at 2.
  for (const Case& c : cases) {
    fp::pacing() = fp::pacing_for_rate(c.sub_ticks ? 60 : 30, false, false);
    put_u32(kClock, 1000);
    set(kLandingFrame, 1000 - c.since);
    step();
    EXPECT_EQ(method_calls(kMaybeManual), (c.manual ? std::vector<Words>{{15, 1}} : std::vector<Words>{}))
        << c.sub_ticks << " " << c.since;
    EXPECT_EQ(engine_calls(kLandPending).size(), c.flip_landing ? 1u : 0u) << c.sub_ticks << " " << c.since;
  }
  // The run end flag stops the manual.
  put_u32(0x568658, 1);
  set(kLandingFrame, 0);
  step();
  EXPECT_TRUE(engine_calls(kMaybeManual).empty());
}

TEST_F(GroundStepTest, TheWallHitTimerCountsDownByWholeFramesUnderSubTicks) {
  struct Case {
    bool sub_ticks;
    std::int32_t whole, timer, after;
  };
  // Without sub-ticks the timer drops by one whatever the whole-frame count says. With them it
  // drops by that count, stops at 0 (3 - 5 -> 0) and stands still when no whole frame has passed.
  const Case cases[] = {{false, 3, 3, 2}, {true, 2, 3, 1}, {true, 5, 3, 0}, {true, 0, 3, 3}, {false, 3, 0, 0}};
  for (const Case& c : cases) {
    fp::pacing() = fp::pacing_for_rate(c.sub_ticks ? 120 : 30, false, false);
    put_u32(kWholeFrames, static_cast<std::uint32_t>(c.whole));
    set(kWallTimer, static_cast<std::uint32_t>(c.timer));
    step();
    EXPECT_EQ(ifield(kWallTimer), c.after) << c.sub_ticks << " " << c.timer;
  }
}

TEST_F(GroundStepTest, AWallOnTheMoveRestoresTheOldPositionAndRepeatsInACustomPark) {
  a.put<std::uint8_t>(0x5614C4, 1);
  set_half(kSurfaceNormal + 2, -4096);  // on flat ground
  // The timer is deliberately not reset between rounds. The first hit starts it at 2; the second
  // finds it running, lets it count to 1 without restarting it, and turns the skater by 2200.
  for (std::uint32_t round = 0; round < 2; ++round) {
    place({0, 0, 0});
    set_vector(kSkater + kVelocity, {409600, 0, 0});
    LineHit hit;
    hit.normal = {-4096, 0, 0};
    hit.position = {200000, 0, 0};
    hits.assign(1, hit);
    step();
    EXPECT_EQ(vector(kSkater + kPosition), (Triple{0, 0, 0})) << round;
    // method_calls leaves out the skater argument. The normal's x arrives as a 16-bit word, so
    // -4096 reads 0xF000.
    EXPECT_EQ(method_calls(kCollisionResponse), (std::vector<Words>{{0xF000, 0, 0}})) << round;
    EXPECT_EQ(ifield(kWallTimer), round == 0 ? 2 : 1) << round;
    EXPECT_EQ(method_calls(kTurnPhase), (round == 0 ? std::vector<Words>{} : std::vector<Words>{{2200, 1, 0}})) << round;
  }
}

TEST_F(GroundStepTest, AFloorAcrossTheGroundPlacesTheSkaterOnIt) {
  // As in the wall test, the hit is perpendicular to the ground normal, but here the hit itself
  // faces up, so the skater moves onto it instead of going back.
  set_half(kSurfaceNormal, 4096);  // riding a wall
  place({0, 0, 0});
  set_vector(kSkater + kVelocity, {409600, 0, 0});
  LineHit hit;
  hit.normal = {0, -4096, 0};
  hit.position = {100000, 5000, 0};
  hits.assign(1, hit);
  step();
  EXPECT_EQ(method_calls(kPositionWrite).at(0), (Words{100000, static_cast<std::uint32_t>(5000 - 30 * 4096), 0}));
  EXPECT_EQ(method_calls(kStateTransition), (std::vector<Words>{{0, 6591}}));
  // The skater takes over the floor's normal, replacing the wall's.
  EXPECT_EQ(half(kSurfaceNormal), 0);
  EXPECT_EQ(half(kSurfaceNormal + 2), -4096);
}

}  // namespace
}  // namespace plankrun::testing
