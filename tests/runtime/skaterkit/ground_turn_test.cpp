// The ground turn by retail address: the spin angle's wraps, the frame
// scaling with its carry, the stat turn, the take-off steer count, the turn
// about the skater's up axis, and the slope correction's sides and fault.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/options/frame_pacing.h"
#include "tests/runtime/skaterkit/physics_fixture.h"
#include "tests/support/fault_text.h"

namespace plankrun::testing {
namespace {

using Words = std::vector<std::uint32_t>;
using Triple = std::array<std::int32_t, 3>;
namespace fp = runtime::framepacing;

constexpr std::uint32_t kSurfaceResponse = 0x496360;
constexpr std::uint32_t kCorrection = 0x49C060;
constexpr std::uint32_t kTurnPhase = 0x49B500;
constexpr std::uint32_t kProfileValue = 0x48F3A0;
constexpr std::uint32_t kChainValue = 0x48CB60;
constexpr std::uint32_t kRefreshText = 0x48DDC0;

constexpr std::uint32_t kVelocity = 0x4C;
constexpr std::uint32_t kMatrix = 0x2E58;
constexpr std::uint32_t kPreviousMatrix = 0x2E38;
constexpr std::uint32_t kTurnAccumulator = 0x3144;
constexpr std::uint32_t kSpinAngle = 0x3068;
constexpr std::uint32_t kHalfTurns = 0x306C;
constexpr std::uint32_t kGroundTrickHold = 0x2DD4;
constexpr std::uint32_t kSpinCountHold = 0x2C84;
constexpr std::uint32_t kState = 0x30B8;
constexpr std::uint32_t kSteerCount = 0x2D90;
constexpr std::uint32_t kPadRecords = 0x2CCC;
constexpr std::uint32_t kStackCount = 0x2858;
constexpr std::uint32_t kSlopeForce = 0x3118;
constexpr std::uint32_t kGroundNormalXy = 0x3128;
constexpr std::uint32_t kGroundNormalZ = 0x312C;
constexpr std::uint32_t kForward = 0x30F4;
constexpr std::uint32_t kTurnSide = 0x2E24;
constexpr std::uint32_t kTurnFrame = 0x2E28;
constexpr std::uint32_t kTurnAmount = 0x3124;
constexpr std::uint32_t kTrickInputBlock = 0x2F64;
constexpr std::uint32_t kButtons = 0x360000;

class GroundTurnTest : public PhysicsFixture {
 protected:
  GroundTurnTest() {
    put_u32(kFrameStep, 256);
    set(kPadRecords, kButtons);
  }
  ~GroundTurnTest() override { fp::pacing() = fp::PacingRecord{}; }
  void identity(std::uint32_t address) {
    for (std::uint32_t i = 0; i < 9; ++i) a.put<std::int16_t>(address + 2 * i, i % 4 == 0 ? 4096 : 0);
  }
  // The turn words the step passed to the turn phase.
  Words turn_phase() const {
    const auto calls = engine_calls(kTurnPhase);
    return calls.empty() ? Words{} : calls.back();
  }
};

TEST_F(GroundTurnTest, TheSpinAngleWrapsByHalfTurnsCountedUnlessHeld) {
  struct Case {
    std::int32_t spin;
    std::int32_t turn;
    std::uint32_t hold;
    std::uint32_t trick_hold;
    std::int32_t after;
    std::uint32_t counted;
  };
  const Case cases[] = {{2047, 1, 0, 0, 0, 1},      {2047, 0, 0, 0, 2047, 0},  {-2048, 0, 0, 0, 0, 1},
                        {-2047, -1, 0, 0, 0, 1},    {2047, 1, 1, 0, 0, 0},     {2047, 1, 0, 1, 2047, 0},
                        {-2047, -2, 0, 0, -1, 1}};
  for (const Case& c : cases) {
    forget_calls();
    set(kSpinAngle, static_cast<std::uint32_t>(c.spin));
    set(kHalfTurns, 4);
    set(kSpinCountHold, c.hold);
    set(kGroundTrickHold, c.trick_hold);
    set(kTurnAccumulator, static_cast<std::uint32_t>(c.turn << 12));
    call_member(kSurfaceResponse, kSkater);
    EXPECT_EQ(ifield(kSpinAngle), c.after) << c.spin << " + " << c.turn;
    EXPECT_EQ(field(kHalfTurns), 4 + c.counted) << c.spin << " + " << c.turn;
    EXPECT_EQ(engine_calls(kRefreshText), std::vector<Words>(c.counted, Words{kSkater + 0x168})) << c.spin;
    // A turn of 0 still reaches the turn phase (which returns at once).
    EXPECT_EQ(turn_phase(), (Words{kSkater, static_cast<std::uint32_t>(c.turn), 1, 0})) << c.spin;
  }
}

TEST_F(GroundTurnTest, TheScaledTurnCarriesItsLowBitsOnlyWithTheCarryFlag) {
  // A skater address of its own: the carries live for the process.
  constexpr std::uint32_t kOther = kSkater + 0x4000;
  put_u32(kOther + kPadRecords, kButtons);
  put_u32(kOther + kTurnAccumulator, 2 << 12);
  put_u32(kFrameStep, 100);  // 2 x 100 = 200
  const auto step = [&] {
    forget_calls();
    call_member(kSurfaceResponse, kOther);
    return static_cast<std::int32_t>(engine_calls(kTurnPhase).at(0).at(1));
  };
  fp::pacing() = fp::pacing_for_rate(120, true, false);
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(step(), 0);
  fp::pacing() = fp::pacing_for_rate(120, true, true);
  EXPECT_EQ(step(), 0);
  EXPECT_EQ(step(), 1);
  EXPECT_EQ(step(), 1);  // 144 + 200 = 344: carry 88
  EXPECT_EQ(step(), 1);  // 288: carry 32
  EXPECT_EQ(step(), 0);  // 232
}

TEST_F(GroundTurnTest, StateTwoTurnsByTheStatAndTheChainWithoutTurningTheVelocity) {
  set(kState, 2);
  set(kTurnAccumulator, 50 << 12);
  answer(kProfileValue, 100);  // (100 + 300) x 25 / 10000 = 1: the pad turn 50 stays 50
  set(kHalfTurns, 2);
  call_member(kSurfaceResponse, kSkater);
  EXPECT_EQ(turn_phase(), (Words{kSkater, 41, 0, 0}));  // (100 - 18) x 50 / 100
  EXPECT_EQ(engine_calls(kProfileValue), (std::vector<Words>{{kSkater, 4}}));

  forget_calls();
  set(kStackCount, 3);
  answer(kChainValue, 1);
  call_member(kSurfaceResponse, kSkater);
  EXPECT_EQ(engine_calls(kChainValue), (std::vector<Words>{{kSkater + 0x168, 2}}));
  EXPECT_EQ(turn_phase(), (Words{kSkater, 45, 0, 0}));

  // State 1 takes the stat turn only with the ground response flag.
  forget_calls();
  set(kState, 1);
  call_member(kSurfaceResponse, kSkater);
  EXPECT_EQ(turn_phase(), (Words{kSkater, 50, 1, 0}));
}

TEST_F(GroundTurnTest, TheTakeOffSteerCountTakesTheSlopeTurnAndCountsDown) {
  struct Case {
    std::int32_t steer;
    std::int32_t turn;
    std::uint8_t held;
    std::int32_t left;
    bool corrects;
  };
  const Case cases[] = {{15, 0, 0, 15, true}, {15, 3, 1, 14, false}, {15, 3, 0, 12, false}, {2, 3, 0, 0, false},
                        {1, 3, 1, 0, false}};
  for (const Case& c : cases) {
    forget_calls();
    set(kSteerCount, static_cast<std::uint32_t>(c.steer));
    set(kTurnAccumulator, static_cast<std::uint32_t>(c.turn << 12));
    a.put<std::uint8_t>(kButtons + 0x20, c.held);
    call_member(kSurfaceResponse, kSkater);
    EXPECT_EQ(ifield(kSteerCount), c.left) << c.steer << " " << c.turn;
    EXPECT_EQ(engine_calls(kCorrection).size(), c.corrects ? 1u : 0u) << c.steer << " " << c.turn;
  }
  // The flip flag clears the count before anything else.
  set(0x2C88, 1);
  set(kSteerCount, 9);
  set(kTurnAccumulator, 0);
  call_member(kSurfaceResponse, kSkater);
  EXPECT_EQ(ifield(kSteerCount), 0);
}

TEST_F(GroundTurnTest, ReplayedCorrectionsGiveTheirTurnAmount) {
  replay();
  a.services.scripted["engine_0049c060"] = {-7};
  set(kSteerCount, 15);
  call_member(kSurfaceResponse, kSkater);
  EXPECT_EQ(ifield(kTurnAmount), -7);
  EXPECT_EQ(args_of("engine_0049c060"), (std::vector<Words>{{kSkater, 40}}));
  EXPECT_EQ(static_cast<std::int32_t>(args_of("engine_0049b500").at(0).at(1)), -7);
}

TEST_F(GroundTurnTest, TheTurnPhaseTurnsTheMatrixAndTheVelocityKeepingItsLength) {
  identity(kSkater + kMatrix);
  identity(kSkater + kPreviousMatrix);
  // Angle 0 or the trick input block: nothing.
  call_member(kTurnPhase, kSkater, 0, 1, 0);
  set(kTrickInputBlock, 1);
  call_member(kTurnPhase, kSkater, 1024, 1, 0);
  EXPECT_EQ(matrix(kSkater + kMatrix), (std::vector<std::int16_t>{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}));
  set(kTrickInputBlock, 0);

  // A quarter turn without the velocity flag leaves the velocity.
  set_vector(kSkater + kVelocity, {409600, 0, 0});
  call_member(kTurnPhase, kSkater, 1024, 0, 0);
  EXPECT_EQ(vector(kSkater + kVelocity), (Triple{409600, 0, 0}));
  EXPECT_NE(matrix(kSkater + kMatrix), (std::vector<std::int16_t>{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}));

  // With it: a quarter turn of the velocity about y, its length kept.
  set_vector(kSkater + kVelocity, {409600, 0, 0});
  call_member(kTurnPhase, kSkater, 1024, 1, 0);
  const Triple v = vector(kSkater + kVelocity);
  EXPECT_NEAR(v[0], 0, 256);
  EXPECT_EQ(v[1], 0);
  EXPECT_NEAR(std::abs(v[2]), 409600, 256);
  // The phase takes the velocity's turn back: it keeps its direction.
  set_vector(kSkater + kVelocity, {409600, 0, 0});
  call_member(kTurnPhase, kSkater, 1024, 1, 1024);
  EXPECT_EQ(vector(kSkater + kVelocity), (Triple{409600, 0, 0}));

  // A zero velocity stays zero.
  set_vector(kSkater + kVelocity, {0, 0, 0});
  call_member(kTurnPhase, kSkater, 512, 1, 0);
  EXPECT_EQ(vector(kSkater + kVelocity), (Triple{0, 0, 0}));
}

class SurfaceCorrectionTest : public GroundTurnTest {
 protected:
  SurfaceCorrectionTest() {
    replay();
    // Ground normal straight up; slope along x: the side is the forward z.
    set(kGroundNormalXy, 0xF0000000u);
    set(kGroundNormalZ, 0);
    set_vector(kSkater + kSlopeForce, {64000, 0, 0});
    put_u32(kClock, 100);
    set(kTurnFrame, 95);
  }
  std::int32_t correct(std::int32_t forward_z) {
    set_vector(kSkater + kForward, {0, 0, forward_z});
    a.services.scripted["engine_0048f3a0"] = {0, 0, 0};
    call_member(kCorrection, kSkater, 40);
    return ifield(kTurnAmount);
  }
};

TEST_F(SurfaceCorrectionTest, TheSideHasADeadBandAndHysteresis) {
  // sl = 64000: q = trunc(trunc(64000 x 50 / 13000) x 64000 / 13000) = 1211;
  // (256731 + (40 << 12)) x 1211 / 256731 = 1983.
  EXPECT_EQ(correct(42), -1983);
  EXPECT_EQ(field(kTurnSide), 1u);
  EXPECT_EQ(correct(-42), 0);  // side 1 cannot jump to side 2
  EXPECT_EQ(field(kTurnSide), 1u);
  EXPECT_EQ(correct(41), 0);
  EXPECT_EQ(field(kTurnSide), 0u);
  EXPECT_EQ(correct(-42), 1983);
  EXPECT_EQ(field(kTurnSide), 2u);
  EXPECT_EQ(correct(42), 0);
  EXPECT_EQ(ifield(kTurnFrame), 100);
  // More than ten frames without a correction forget the side.
  put_u32(kClock, 111);
  EXPECT_EQ(correct(42), -1983);
}

TEST_F(SurfaceCorrectionTest, AFastSkaterUsesTheThresholdAndAZeroThresholdFaults) {
  set_vector(kSkater + kVelocity, {400000, 0, 0});  // length 400000, above 256731
  set_vector(kSkater + kForward, {0, 0, 42});
  a.services.scripted["engine_0048f3a0"] = {0, 0, 0, 0};
  call_member(kCorrection, kSkater, 40);
  EXPECT_EQ(ifield(kTurnAmount), -(163840 * 1211 / 256731));
  EXPECT_EQ(args_of("engine_0048f3a0").size(), 4u);

  // A fourth answer of -390 makes the divisor 0.
  set(kTurnSide, 0);
  set(kTurnAmount, 5);
  a.services.scripted["engine_0048f3a0"] = {0, 0, 0, -390};
  EXPECT_EQ(fault_text<runtime::RetailFailure>([&] { kit().surface_response_correction(kSkater, 40); }),
            "division fault in Skater_ApplySurfaceResponseCorrection");
  EXPECT_EQ(ifield(kTurnAmount), 0);
  EXPECT_EQ(field(kTurnSide), 0u);
}

}  // namespace
}  // namespace plankrun::testing
