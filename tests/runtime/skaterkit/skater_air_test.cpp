// The air orientation by retail address: the upright correction's dead zone
// and roll steps.

#include <gtest/gtest.h>

#include <cstdint>
#include <array>
#include <cstdlib>
#include <vector>

#include "tests/runtime/skaterkit/skater_fixture.h"

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kUprightCorrection = 0x49C330;
constexpr std::uint32_t kMatrix = 0x2E58;
constexpr std::uint32_t kForward = 0x30F4;
constexpr std::uint32_t kUp = 0x310C;
constexpr std::uint32_t kPhysicsState = 0x30B8;
constexpr std::uint32_t kAngles = 0x7FF01060;
constexpr std::uint32_t kScratchMatrix = 0x7FF01000;

class SkaterAirTest : public SkaterFixture {
 protected:
  // Takes an absolute address, not a skater offset as set_half does, so a field needs kSkater
  // added while scratch addresses are passed as they are.
  std::vector<std::int16_t> matrix(std::uint32_t address) const {
    std::vector<std::int16_t> m;
    for (std::uint32_t i = 0; i < 9; ++i) m.push_back(a.get<std::int16_t>(address + 2 * i));
    return m;
  }
};

TEST_F(SkaterAirTest, UprightCorrectionRollsPastTheDeadZone) {
  struct Case {
    std::int32_t tilt;
    bool turns;
    std::int16_t z;
  };
  // A tilt of 41 either way is left alone and 42 turns the skater by 11. The angle is kept in 12
  // bits, so -11 reads as 4096 - 11 = 4085.
  for (const Case& c : std::vector<Case>{{41, false, 0}, {-41, false, 0}, {42, true, 11}, {-42, true, 4085}}) {
    // forward x world up = (0, 0, -4096), so the tilt is minus the up vector's z.
    set_vector(kSkater + kForward, {4096, 0, 0});
    set_vector(0x56B7C0, {0, -4096, 0});
    set_vector(kSkater + kUp, {0, -4096, -c.tilt});
    set(kPhysicsState, 3);
    // Indices 0, 4 and 8 are the diagonal. The identity is written again for each row because a
    // correction overwrites the matrix.
    for (std::uint32_t i = 0; i < 9; ++i) set_half(kMatrix + 2 * i, i % 4 == 0 ? 4096 : 0);
    a.put<std::int16_t>(kAngles + 4, 0);
    call_member(kUprightCorrection, kSkater);
    EXPECT_EQ(a.get<std::int16_t>(kAngles + 4), c.z) << c.tilt;
    const std::vector<std::int16_t> identity{4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    if (c.turns) {
      // Identity times the roll: the roll matrix itself.
      EXPECT_EQ(matrix(kSkater + kMatrix), matrix(kScratchMatrix)) << c.tilt;
      // Guards the comparison above, which would also hold if both matrices were still the
      // identity.
      EXPECT_NE(matrix(kSkater + kMatrix), identity) << c.tilt;
    } else {
      EXPECT_EQ(matrix(kSkater + kMatrix), identity) << c.tilt;
    }
  }
  EXPECT_TRUE(assertions().empty());
}

TEST_F(SkaterAirTest, UprightCorrectionReportsGroundStates) {
  // States 2 and 0 each report their own text and return without a correction. The 1234 is a
  // marker that any write to the matrix would replace.
  for (const auto& [state, text] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{{2, 0x536EB4}, {0, 0x536EA0}}) {
    forget_calls();
    set(kPhysicsState, state);
    set_half(kMatrix, 1234);
    call_member(kUprightCorrection, kSkater);
    EXPECT_EQ(assertions(), std::vector<std::uint32_t>{text});
    EXPECT_EQ(half(kMatrix), 1234);
  }
}

}  // namespace
}  // namespace plankrun::testing

namespace plankrun::testing {
namespace {

constexpr std::uint32_t kTempTransform = 0x48EC00;
constexpr std::uint32_t kBalance = 0x2F14;
constexpr std::uint32_t kPosition = 0x8;

TEST_F(SkaterAirTest, TempTransformSavesThePoseAndTiltsByTheBalance) {
  for (std::uint32_t i = 0; i < 9; ++i) set_half(kMatrix + 2 * i, i % 4 == 0 ? 4096 : 0);
  set_vector(kSkater + kPosition, {100, 200, 300});
  call_member(kTempTransform, kSkater);
  // The pose is saved before any tilt, the position at 0x30E8 and the matrix at 0x30C8. With a
  // balance of 0 the matrix itself comes out unchanged.
  EXPECT_EQ(vector(kSkater + 0x30E8), (std::array<std::int32_t, 3>{100, 200, 300}));
  EXPECT_EQ(a.get<std::int16_t>(kSkater + 0x30C8), 4096);
  EXPECT_EQ(engine_calls(0x461BF0), (std::vector<std::vector<std::uint32_t>>{{kSkater}}));
  EXPECT_EQ(matrix(kSkater + kMatrix), (std::vector<std::int16_t>{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}));

  // A balance of -95: trunc(-9 x 80 / 100) = -7, the angle 4089.
  a.put<std::int32_t>(kSkater + kBalance, -95);
  call_member(kTempTransform, kSkater);
  EXPECT_EQ(a.get<std::int16_t>(kAngles), 4089);
  EXPECT_EQ(matrix(kSkater + kMatrix), matrix(0x7FF01070));
}

TEST_F(SkaterAirTest, TempTransformPivotsAFlipAboutAPointUpTheSkater) {
  for (std::uint32_t i = 0; i < 9; ++i) set_half(kMatrix + 2 * i, i % 4 == 0 ? 4096 : 0);
  set_vector(kSkater + kPosition, {0, 0, 0});
  set(0x2C88, 1);
  set(0x2C8C, 0x1400);  // a quarter turn, the low 12 bits 0x400
  call_member(kTempTransform, kSkater);
  EXPECT_EQ(a.get<std::int16_t>(kAngles), 0x400);
  // The arm (0, 70, 0) turned a quarter about x: the skater moves so that
  // its end stays put.
  const std::array<std::int32_t, 3> moved = vector(kSkater + kPosition);
  EXPECT_EQ(moved[0], 0);
  // 70 units are 70 x 4096 = 0x46000. The turn takes the arm's end from (0, 70, 0) to 70 units
  // along z, so holding it still moves the skater by the difference, 70 in y and 70 in z. The
  // tolerance of 0x100, a sixteenth of a unit, allows for fixed-point rounding, and the sign of z
  // is left open.
  EXPECT_NEAR(moved[1], 0x46000, 0x100);
  EXPECT_NEAR(std::abs(moved[2]), 0x46000, 0x100);
}

}  // namespace
}  // namespace plankrun::testing
