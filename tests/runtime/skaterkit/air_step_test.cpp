// The air by retail address: the air basis pull, the hit recovery, and the
// air step's move, spin, swept contact test, rebound and landing.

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

// These are the addresses the tests call or watch. The first three are run through call_member;
// the others name callees whose recorded calls are compared, or whose answers are set beforehand
// with answer(). The recorded name of a call is its address in eight lowercase hex digits, so
// 0x4914D0 appears as engine_004914d0.
constexpr std::uint32_t kAirStep = 0x497F40;
constexpr std::uint32_t kAirBasis = 0x497DF0;
constexpr std::uint32_t kHitRecovery = 0x497AA0;
constexpr std::uint32_t kStateTransition = 0x4900B0;
constexpr std::uint32_t kTakeOff = 0x48F5F0;
constexpr std::uint32_t kAnimation = 0x4903F0;
constexpr std::uint32_t kBail = 0x4904D0;
constexpr std::uint32_t kProfileValue = 0x48F3A0;
constexpr std::uint32_t kRandom = 0x4C9340;
constexpr std::uint32_t kLandingCleanup = 0x4914D0;
constexpr std::uint32_t kApplyGap = 0x48F690;
constexpr std::uint32_t kSfx = 0x4AD620;

// Byte offsets into the skater. field, set and half take the offset alone, while vector,
// set_vector and put need kSkater added to it.
constexpr std::uint32_t kPosition = 0x8;
constexpr std::uint32_t kVelocity = 0x4C;
constexpr std::uint32_t kAcceleration = 0x58;
constexpr std::uint32_t kOldPosition = 0xBC;
constexpr std::uint32_t kMatrix = 0x2E58;
constexpr std::uint32_t kAnimationFlags = 0xD8;
constexpr std::uint32_t kForward = 0x30F4;
constexpr std::uint32_t kRight = 0x3100;
constexpr std::uint32_t kUp = 0x310C;
constexpr std::uint32_t kGravity = 0x2DA8;
constexpr std::uint32_t kPadRecords = 0x2CCC;
constexpr std::uint32_t kState = 0x30B8;
constexpr std::uint32_t kTurn = 0x3144;
constexpr std::uint32_t kHalfTurns = 0x306C;
constexpr std::uint32_t kSpinAngle = 0x3068;
constexpr std::uint32_t kLandingCounter = 0x2EC0;
constexpr std::uint32_t kGrinding = 0x2E90;
constexpr std::uint32_t kLandingTerrain = 0x30B0;
constexpr std::uint32_t kTakenOff = 0x2DDC;
constexpr std::uint32_t kTrickStarted = 0x2C68;
constexpr std::uint32_t kSurfaceBit = 0x2DB4;
constexpr std::uint32_t kRecoveryFrame = 0x2D8C;
constexpr std::uint32_t kRecoveryEnable = 0x2DB8;
constexpr std::uint32_t kStick = 0x31A2;
// An absolute address, unlike the offsets above: it is handed to the hit recovery as its second
// argument.
constexpr std::uint32_t kFlightLine = 0x7FF04800;
constexpr std::uint32_t kButtons = 0x360000;

// Gives each test an upright skater in state 1 with a whole-frame step. The tests then overwrite
// only the fields they care about, so the values set here are part of their arithmetic.
class AirTest : public PhysicsFixture {
 protected:
  AirTest() {
    put_u32(kFrameStep, 256);
    // This word goes with the frame step as its square over 256. A step of 256 pairs with 256 and
    // a step of 128 with 64, so a test that changes one must change both.
    put_u32(0x568804, 256);
    set(kPadRecords, kButtons);
    // Later expectations of 100 in 0x2F50 and 0x2D98 are this clock value.
    put_u32(kClock, 100);
    // 4096 stands for 1. The up vector is the second column, here (0, -4096, 0), because y grows
    // downwards and an upright skater has a negative up y.
    const std::int16_t m[9] = {4096, 0, 0, 0, -4096, 0, 0, 0, 4096};
    for (std::uint32_t i = 0; i < 9; ++i) set_half(kMatrix + 2 * i, m[i]);
    // Derives the forward, right and up vectors from the matrix, so it has to follow the loop that
    // writes the nine elements.
    kit().fru_from_rotation_matrix(kSkater);
    set(kState, 1);
    answer(kProfileValue, 100);  // (p + 300) x 25 / 10000 = 1: the spin input as it is
  }
  // The pacing record is shared by the whole process. Without this reset, a rate chosen in one
  // test would carry over into the next.
  ~AirTest() override { fp::pacing() = fp::PacingRecord{}; }
  // Drops the calls and lines recorded so far, so that expectations after a step see that step
  // alone. The hits a test has queued are left in place.
  void step() {
    forget_calls();
    lines.clear();
    call_member(kAirStep, kSkater);
  }
};

TEST_F(AirTest, TheAirBasisSnapsNearUprightAndOtherwisePullsByTheScaledStep) {
  struct Case {
    Triple up;
    int rate;
    std::uint32_t scale;
    Triple after;
  };
  // At rate 30 the scale is ignored and the pull is always 500. At rate 120 a scale of 128 gives
  // 500 x 128 / 256 = 250, while 0 and 256 both fall back to the whole 500. The first row, at
  // -3597, is just past the limit where the vector snaps upright and loses its x and z.
  const Case cases[] = {
      {{5, -3597, 5}, 30, 256, {0, -4096, 0}},
      // Pulled by 500: (2000, -3500) normalised (root 4031); by 250: (2000, -3250) (root 3816).
      {{2000, -3000, 0}, 30, 128, {2032, -3556, 0}},
      {{2000, -3000, 0}, 120, 128, {2146, -3488, 0}},
      {{2000, -3000, 0}, 120, 0, {2032, -3556, 0}},
      {{2000, -3000, 0}, 120, 256, {2032, -3556, 0}},
  };
  for (const Case& c : cases) {
    fp::pacing() = fp::pacing_for_rate(c.rate, false, false);
    put_u32(kFrameStep, c.scale);
    set_vector(kSkater + kUp, c.up);
    set_vector(kSkater + kForward, {0, 0, 4096});
    call_member(kAirBasis, kSkater);
    EXPECT_EQ(vector(kSkater + kUp), c.after) << c.up[1] << " at " << c.rate << " scale " << c.scale;
    // The basis is published: the up vector is the matrix's second column.
    EXPECT_EQ(half(kMatrix + 2), static_cast<std::int16_t>(c.after[0]));
  }
  // -3596 is pulled by 500 to -4096 and normalised with its x and z.
  fp::pacing() = fp::PacingRecord{};
  set_vector(kSkater + kUp, {1000, -3596, 0});
  call_member(kAirBasis, kSkater);
  // A snap would have left x at 0, so a nonzero x shows that -3596 took the pull instead.
  EXPECT_NE(vector(kSkater + kUp)[0], 0);
}

// The parts build on one another. With the recovery frame at 0 and the clock at 100 the answer is
// state 2 at once; a frame only 5 back goes through the take-off path; the last part depends on
// the flags the loop leaves behind.
TEST_F(AirTest, AHitOnASteepFaceGivesStateTwoOrTheAirWithItsTakeOff) {
  set(kRecoveryEnable, 1);
  set(kRecoveryFrame, 0);
  call_member(kHitRecovery, kSkater, kFlightLine);
  // The list holds every recorded call, so this also shows that neither the take-off nor an
  // animation ran.
  EXPECT_EQ(call_names(), (std::vector<std::string>{"engine_004900b0"}));
  EXPECT_EQ(method_calls(kStateTransition), (std::vector<Words>{{2, 7338}}));

  // The stick limit lies between the two rows. At -40 the velocity stays as it is; at -41 the push
  // of 1024 x 4096 / 4096 is taken from x, and 4096 - 1024 = 3072.
  struct Case {
    std::int8_t stick;
    Triple velocity;
  };
  // Velocity (4096, 0, 0): root 64, h = 1024; with the line's normal x 4096 the push leaves 3072.
  for (const Case& c : {Case{-40, {4096, 0, 0}}, Case{-41, {3072, 0, 0}}}) {
    forget_calls();
    set(kRecoveryFrame, 95);  // the game frame minus 5: no immediate answer
    a.put<std::int8_t>(kSkater + kStick, c.stick);
    set_vector(kSkater + kVelocity, {4096, 0, 0});
    // The x of the line's normal, a 16-bit value where 4096 is 1.
    a.put<std::int16_t>(kFlightLine + 120, 4096);
    set(kTakenOff, 0);
    set(kSurfaceBit, 0x20);
    call_member(kHitRecovery, kSkater, kFlightLine);
    EXPECT_EQ(method_calls(kStateTransition), (std::vector<Words>{{1, 7345}}));
    EXPECT_EQ(vector(kSkater + kVelocity), c.velocity) << int{c.stick};
    EXPECT_EQ(engine_calls(kTakeOff).size(), 1u);
    EXPECT_EQ(method_calls(kAnimation), (std::vector<Words>{{14, 7367}}));
    // The recovery sets this flag itself, which is why each round clears it first. It stays 1
    // after the loop, and the last part relies on that.
    EXPECT_EQ(field(kTakenOff), 1u);
    EXPECT_EQ(field(kSurfaceBit), 0u);
  }
  // Already taken off with a started trick: the surface bit is cleared, nothing else.
  forget_calls();
  set(kTrickStarted, 1);
  set(kSurfaceBit, 0x20);
  call_member(kHitRecovery, kSkater, kFlightLine);
  EXPECT_EQ(field(kSurfaceBit), 0u);
  EXPECT_TRUE(engine_calls(kTakeOff).empty());
}

// Only rate 120 with a step shorter than 256 gets the correction. The row with acceleration -3
// fixes the rounding of the half: division towards zero gives -1, where a shift would give -2.
TEST_F(AirTest, TheMoveCorrectsTheGravityTermOfShortSubTicks) {
  struct Case {
    int rate;
    std::uint32_t scale, squared;
    std::int32_t acceleration_y;
    std::int32_t moved_y;
  };
  // c_y = -trunc(1300 x 128 x 128 / 131072) = -162; (-3 x 256) >> 8 = -3, trunc(-3 / 2) = -1.
  const Case cases[] = {{120, 128, 64, 0, -162}, {120, 256, 256, 0, 0}, {30, 128, 64, 0, 0}, {30, 256, 256, -3, -1}};
  for (const Case& c : cases) {
    fp::pacing() = fp::pacing_for_rate(c.rate, false, false);
    put_u32(kFrameStep, c.scale);
    put_u32(0x568804, c.squared);
    set_vector(kSkater + kGravity, {0, 1300, 0});
    set_vector(kSkater + kAcceleration, {0, c.acceleration_y, 0});
    // Position and old position both start at 0, so the y read afterwards is the distance moved in
    // this step.
    set_vector(kSkater + kPosition, {0, 0, 0});
    set_vector(kSkater + kOldPosition, {0, 0, 0});
    step();
    EXPECT_EQ(vector(kSkater + kPosition)[1], c.moved_y) << c.rate << " " << c.scale;
    // No hit: the gravity joins the acceleration.
    EXPECT_EQ(vector(kSkater + kAcceleration)[1], c.acceleration_y + 1300);
  }
}

// With 11 half turns the factor is 100 - 99 = 1, so an input of 99 gives 99 / 100 = 0 and 100
// gives 1. With 12 it is 100 - 108 = -8, and the spin runs backwards. The -99 row shows that the
// division truncates, since rounding down would give -1.
TEST_F(AirTest, TheSpinTurnsFromAHundredAndReversesPastElevenHalfTurns) {
  struct Case {
    std::int32_t input;
    std::uint32_t half_turns;
    std::int32_t spin;
  };
  // a = (100 - 9c) x (t >> 12); q = a / 100.
  const Case cases[] = {{99, 11, 0}, {-99, 11, 0}, {100, 11, 1}, {100, 12, -8}, {100, 0, 100}, {-100, 0, -100}};
  for (const Case& c : cases) {
    set(kTurn, static_cast<std::uint32_t>(c.input << 12));
    set(kHalfTurns, c.half_turns);
    set(kSpinAngle, 0);
    step();
    EXPECT_EQ(ifield(kSpinAngle), c.spin) << c.input << " with " << c.half_turns;
  }
}

TEST_F(AirTest, ThePivotTurnsAboutAPointUpTheSkaterOnlyWhenItTurnsTheCentreOver) {
  // Eight words are 32 bytes: the nine 16-bit elements, two bytes of padding and the three-word
  // translation at 0x14. One comparison thus covers both the rotation and the translation.
  const auto record = [&] {
    std::vector<std::uint32_t> words;
    for (std::uint32_t i = 0; i < 8; ++i) words.push_back(field(kMatrix + 4 * i));
    return words;
  };
  for (const auto& [angle, kept] : std::vector<std::pair<std::uint32_t, bool>>{{100, false}, {0x10800, true}}) {
    // Indices 0, 4 and 8 are the diagonal, so each round starts from the identity.
    for (std::uint32_t i = 0; i < 9; ++i) set_half(kMatrix + 2 * i, i % 4 == 0 ? 4096 : 0);
    // Three different nonzero values, so that putting the translation back can be told apart from
    // clearing it, which is what the kept turn does.
    set_vector(kSkater + kMatrix + 0x14, {7, 8, 9});
    set_vector(kSkater + kPosition, {0, 0, 0});
    set_vector(kSkater + kOldPosition, {0, 0, 0});
    // With velocity, acceleration and gravity all at 0, a change of position can come only from
    // the pivot.
    set_vector(kSkater + kVelocity, {0, 0, 0});
    set_vector(kSkater + kAcceleration, {0, 0, 0});
    set_vector(kSkater + kGravity, {0, 0, 0});
    set(0x2E84, angle);
    const auto before = record();
    step();
    if (!kept) {
      // The centre element stays above 0: the turn and the translation are undone.
      EXPECT_EQ(record(), before);
      EXPECT_EQ(vector(kSkater + kPosition), (Triple{0, 0, 0}));
      continue;
    }
    // A half turn about x (the angle's low 12 bits, 0x800): the point 70 units up stays put.
    EXPECT_LE(half(kMatrix + 8), -4095);
    EXPECT_EQ(vector(kSkater + kMatrix + 0x14), (Triple{0, 0, 0}));
    const Triple moved = vector(kSkater + kPosition);
    EXPECT_EQ(moved[0], 0);
    // 0x46000 is 70 x 4096. Half a turn about a point 70 units away carries the origin 140 units,
    // or 573440. With a cosine of -4095/4096 the result is 70 short of that, which the tolerance
    // of 128 allows.
    EXPECT_NEAR(moved[1], 2 * 0x46000, 128);  // the table's cosine is -4095/4096
  }
}

// The face laid here cannot be landed on and has bit 0x80 clear, which sends a hit to the swept
// contact test. The rebound test below uses 0x180, the same face with that bit set.
class SweptContactTest : public AirTest {
 protected:
  SweptContactTest() {
    lay_face(0x100);  // not landable, bit 0x80 clear, no flag 0x40
    set_vector(kSkater + kOldPosition, {10, 20, 30});
  }
};

// The velocity points along x, so the normal's x alone decides how head-on the hit is. The limit
// lies between 3546 and 3547, about 30 degrees from the normal, and holds for either sign.
TEST_F(SweptContactTest, AHeadOnAngleIsRefusedAndTheRestEnterTheContactState) {
  for (const auto& [k, enters] : std::vector<std::pair<std::int32_t, bool>>{{3546, true}, {3547, false}, {-3547, false}}) {
    LineHit hit;
    const Triple n = unit_with_x(k < 0 ? -k : k);
    // The helper is given the magnitude, so the sign is put back on x here; z stays as it was and
    // the normal keeps its length.
    hit.normal = {k < 0 ? -n[0] : n[0], 0, n[2]};
    hits.assign(1, hit);
    set(kState, 1);
    set_vector(kSkater + kUp, {0, -4096, 0});
    set_vector(kSkater + kPosition, {10, 20, 30});
    set_vector(kSkater + kVelocity, {4096, 0, 0});
    step();
    if (enters) {
      EXPECT_EQ(method_calls(kStateTransition), (std::vector<Words>{{5, 7882}})) << k;
      EXPECT_EQ(method_calls(kApplyGap), (std::vector<Words>{{0x536DDC, 500, 1, 0xFFFFFFFF}}));
      EXPECT_EQ(engine_calls(kSfx), (std::vector<Words>{{179, 0x2000, 0}}));
      EXPECT_TRUE(engine_calls(kBail).empty());
      // Entering the contact stamps this field with the clock.
      EXPECT_EQ(field(0x2F50), 100u);
    } else {
      // A refused contact ends in a bail, with the skater at the old position and no change of
      // state.
      EXPECT_EQ(method_calls(kBail), (std::vector<Words>{{0, 0}})) << k;
      EXPECT_TRUE(engine_calls(kStateTransition).empty()) << k;
      EXPECT_EQ(vector(kSkater + kPosition), (Triple{10, 20, 30}));
    }
    set(0x2F50, 0);
  }
}

TEST_F(SweptContactTest, TheContactAnimationFollowsTheMirrorAndTheSideOfTheMotion) {
  struct Case {
    std::uint32_t mirrored;
    std::int32_t vx;  // along the wall's normal x: the side of the wall the motion leaves on
    Words animation;
  };
  // The mirror flag swaps the two animations for the same side. The second argument differs in all
  // four rows, so it tells apart branches that choose the same animation.
  const Case cases[] = {{0, 4096, {35, 7946}}, {0, -4096, {36, 7942}}, {2, 4096, {36, 7935}}, {2, -4096, {35, 7931}}};
  set_vector(0x56B7C0, {0, -4096, 0});  // world up, as the skater step writes it
  for (const Case& c : cases) {
    LineHit hit;
    // 3546 is the steepest x that still enters the contact, as the test above shows.
    const Triple n = unit_with_x(3546);
    hit.normal = {n[0], 0, n[2]};
    hits.assign(1, hit);
    set(kState, 1);
    set(0x2F50, 0);
    set(kAnimationFlags, c.mirrored);
    set_vector(kSkater + kUp, {0, -4096, 0});
    set_vector(kSkater + kPosition, {10, 20, 30});
    set_vector(kSkater + kVelocity, {c.vx, 0, 0});
    step();
    EXPECT_EQ(method_calls(kAnimation), (std::vector<Words>{c.animation})) << c.mirrored << " " << c.vx;
    EXPECT_EQ(field(0x29C8), 0u);
    // The contact replaces the up vector with the wall's normal, so the loop has to set it upright
    // again for each case.
    EXPECT_EQ(vector(kSkater + kUp), (Triple{n[0], 0, n[2]}));
  }
}

TEST_F(AirTest, TheReboundKicksOnlyWhenTheDrawOfThreeIsZero) {
  lay_face(0x180);  // not landable, bit 0x80 set: neither a landing nor a swept contact
  // The same answer serves every draw in a round. With 0 the kick happens and both kicks become 0
  // - 0x2000; with 5 there is no kick.
  for (const auto& [draw, kicked] : std::vector<std::pair<std::uint32_t, bool>>{{0, true}, {5, false}}) {
    LineHit hit;
    hit.normal = {4096, 0, 0};
    hits.assign(1, hit);
    answer(kRandom, draw);
    // Starting from rest leaves only what the rebound adds: 4096 / 4 = 1024 along x, before any
    // kick.
    set_vector(kSkater + kVelocity, {0, 0, 0});
    set(kLandingCounter, 0);
    step();
    EXPECT_EQ(method_calls(kStateTransition), (std::vector<Words>{{1, 8067}}));
    EXPECT_EQ(field(0x2CBC), 15u);
    // n / 4 along the normal, then the kicks Rnd(0x4000) - 0x2000 on x and z.
    EXPECT_EQ(vector(kSkater + kVelocity), (kicked ? Triple{1024 - 0x2000, 0, -0x2000} : Triple{1024, 0, 0})) << draw;
    // The two draws of 0x4000 are made only when the first gives 0, so the number of random values
    // used up depends on the outcome.
    EXPECT_EQ(engine_calls(kRandom), (kicked ? std::vector<Words>{{3}, {0x4000}, {0x4000}} : std::vector<Words>{{3}}));
  }
}

TEST_F(AirTest, AGrindFoundByTheLandingCleanupEndsTheLandingEarly) {
  lay_face(0x0A00);  // landable, terrain 5
  // The grinding round has to come first: 0x2D98 is not cleared between rounds, and the plain
  // landing leaves 100 in it.
  for (const bool grinds : {true, false}) {
    LineHit hit;
    hit.normal = {0, -4096, 0};
    hits.assign(1, hit);
    set(kGrinding, 0);
    set(kLandingTerrain, 0);
    set(kState, 1);
    const auto fill = a.host.during;
    // Raises the grind flag in the middle of the step, at the cleanup call, and still passes each
    // call to the fixture's own hook. The original hook goes back after the step, so the wrappers
    // do not nest and no reference to a local outlives its round.
    a.host.during = [&, grinds](const SeenCall& c) {
      if (grinds && c.name == "engine_004914d0") set(kGrinding, 1);
      fill(c);
    };
    step();
    a.host.during = fill;
    EXPECT_EQ(engine_calls(kLandingCleanup).size(), 1u);
    // The cleanup and the counter are the same in both rounds. The grind cuts the landing off
    // after them, before the terrain is stored, state 0 is entered and 0x2D98 takes the clock.
    EXPECT_EQ(field(kLandingCounter), 1u);
    EXPECT_EQ(field(kLandingTerrain), grinds ? 0u : 5u);
    EXPECT_EQ(method_calls(kStateTransition), (grinds ? std::vector<Words>{} : std::vector<Words>{{0, 8150}}));
    EXPECT_EQ(field(0x2D98), grinds ? 0u : 100u);
  }
}

}  // namespace
}  // namespace plankrun::testing
