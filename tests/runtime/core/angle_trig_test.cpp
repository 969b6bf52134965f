// The angle sine and cosine at both precisions, the rotations about y with
// their read order, and the direction of two angles.

#include <gtest/gtest.h>

#include "runtime/mathkit/q12_float.h"
#include "tests/runtime/core/core_arena.h"

namespace plankrun::testing {
namespace {

using V = std::vector<int>;

constexpr std::uint32_t kIn = 0x20000000;
constexpr std::uint32_t kOut = 0x20000010;
constexpr std::uint32_t kAngles = 0x20000020;

TEST(AngleTrig, SineAndCosineOfBothPrecisions) {
  struct Row {
    std::uint32_t angle;
    int sine_single, cosine_single, sine_double, cosine_double;
  };
  // A full turn is 4096 steps and 4096 also stands for 1.0. Results are cut toward zero: the
  // cosine at 1 is about 4095.995 and gives 4095. At 1024 the double sine falls just short of 1
  // and loses a whole unit, while the single one rounds to 1 first.
  const Row rows[] = {
      {0, 0, 4096, 0, 4096},           {1, 6, 4095, 6, 4095},         {512, 2896, 2896, 2896, 2896},
      {1024, 4096, 0, 4095, 0},        {1365, 3548, -2046, 3548, -2046}, {2048, 0, -4096, 0, -4095},
      {3072, -4096, 0, -4095, 0},      {4095, -6, 4095, -6, 4095},
      {4096 + 1024, 4096, 0, 4095, 0},  // only the low 12 bits count
      {0xFFFF0800, 0, -4096, 0, -4095},
  };
  CoreArena a;
  for (const Row& r : rows) {
    // The precision set by at() stays in the kit, so the cosine on the next line uses it too.
    EXPECT_EQ(a.at(kSingle).core.angle_sine(r.angle), r.sine_single) << r.angle;
    EXPECT_EQ(a.core.angle_cosine(r.angle), r.cosine_single) << r.angle;
    EXPECT_EQ(a.at(kDouble).core.angle_sine(r.angle), r.sine_double) << r.angle;
    EXPECT_EQ(a.core.angle_cosine(r.angle), r.cosine_double) << r.angle;
    // The built-in natives compute the same numbers.
    EXPECT_EQ(runtime::mathkit::q12::angle_sine(r.angle, kDouble), r.sine_double) << r.angle;
  }
}

TEST(AngleTrig, RotateYByAQuarterTurnAtBothPrecisions) {
  CoreArena a;
  a.put_i32s(kIn, {4096, 0, 0});
  // The new z is -x times the sine, scaled back by 4096, so the one-unit difference between the
  // two sines shows up directly in z.
  a.at(kSingle).core.rotate_y(kOut, kIn, 1024);
  EXPECT_EQ(a.i32s(kOut, 3), (V{0, 0, -4096}));
  a.at(kDouble).core.rotate_y(kOut, kIn, 1024);
  EXPECT_EQ(a.i32s(kOut, 3), (V{0, 0, -4095}));
}

TEST(AngleTrig, RotateYInPlaceComputesZFromTheNewX) {
  CoreArena a;
  a.at(kSingle);
  a.put_i32s(kIn, {0, 0, 4096});
  a.core.rotate_y(kOut, kIn, 1024);
  EXPECT_EQ(a.i32s(kOut, 3), (V{4096, 0, 0}));
  // In place, x is overwritten with 4096 before z is computed, so z becomes -4096. With a separate
  // output the old x of 0 is still there and z stays 0.
  a.core.rotate_y(kIn, kIn, 1024);
  EXPECT_EQ(a.i32s(kIn, 3), (V{4096, 0, -4096}));
}

TEST(AngleTrig, RotateYByZeroRoundsXAndZDownToEights) {
  CoreArena a;
  a.put_i32s(kIn, {12345, 7, -9});
  // Rounding goes down, not toward zero: -9 becomes -16, not -8. The y value is copied as it is.
  a.core.rotate_y(kOut, kIn, 0);
  EXPECT_EQ(a.i32s(kOut, 3), (V{12344, 7, -16}));
}

TEST(AngleTrig, RotateYQ12ShiftsBeforeTheProducts) {
  CoreArena a;
  a.at(kSingle);
  a.put_i32s(kIn, {8192, 5, 4096});
  // The inputs shift to x = 2 and z = 1 first, so the products with a sine of 4096 are already the
  // results and need no shift back.
  a.core.rotate_y_q12(kOut, kIn, 1024);
  EXPECT_EQ(a.i32s(kOut, 3), (V{4096 * 1, 5, -2 * 4096}));
  a.core.rotate_y_q12(kIn, kIn, 1024);  // in place: z from the new x >> 12
  EXPECT_EQ(a.i32s(kIn, 3), (V{4096, 5, -4096}));
}

TEST(AngleTrig, DirectionFromAnglesPointsAlongMinusZAtZero) {
  CoreArena a;
  a.at(kSingle);
  a.put_i16s(kAngles, {0, 0});
  // The length is multiplied by the 4096-based sines and cosines and not scaled back: 4096 x 4096
  // = 16777216. The first angle is the pitch, the second the yaw.
  a.core.direction_from_angles(kOut, 4096, kAngles);
  EXPECT_EQ(a.i32s(kOut, 3), (V{0, 0, -16777216}));
  a.put_i16s(kAngles, {1024, 0});  // straight up
  a.core.direction_from_angles(kOut, 4096, kAngles);
  EXPECT_EQ(a.i32s(kOut, 3), (V{0, 16777216, 0}));
  a.put_i16s(kAngles, {0, 1024});  // yaw a quarter turn: along -x
  a.core.direction_from_angles(kOut, 2, kAngles);
  EXPECT_EQ(a.i32s(kOut, 3), (V{-4096 * 2, 0, 0}));
}

TEST(AngleTrig, AcosRatioForwardsToTheMathsKit) {
  CoreArena a;
  // The ratio is 4096-based too: 1.0 gives angle 0 and -1.0 gives 2048, half a turn.
  EXPECT_EQ(a.core.acos_ratio_to_angle(4096), 0);
  EXPECT_EQ(a.core.acos_ratio_to_angle(-4096), 2048);
  EXPECT_EQ(a.core.acos_ratio_to_angle(0), a.core.math.acos_ratio_to_angle(0));
}

}  // namespace
}  // namespace plankrun::testing
