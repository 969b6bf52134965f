/*
 * Checks the kit's vector and scalar routines, with vectors held as three 32-bit words in guest
 * memory. The addresses go to the kit and the results come back as return values, output records
 * or the rotation register. Where rounding matters, the same inputs are run in both precision
 * modes by changing the kit's flag between calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/math_arena.h"

namespace plankrun::testing {
namespace {

using Gte = runtime::guest::RuntimeGteRegisterFileView;
using V = std::vector<int>;

constexpr std::uint32_t kIn = 0x500000;
constexpr std::uint32_t kOut = 0x500010;
constexpr std::uint32_t kMatrix = 0x500020;

TEST(Q12Vector, NormalizeWritesTheUnitVectorAndReturnsTheSquaredLength) {
  MathArena a;
  a.put_i32s(kIn, {3, 4, 0});
  a.put_i32s(kOut, {9, 9, 9});
  EXPECT_EQ(a.kit.normalize(kIn, kOut), 25);
  // 3 * 4096 / 5 = 2457.6 and 4 * 4096 / 5 = 3276.8, both truncated; the returned 25 is the plain
  // sum of squares, without a Q12 shift.
  EXPECT_EQ(a.i32s(kOut, 3), (V{2457, 3276, 0}));
  a.put_i32s(kIn, {0, 0, 0});
  EXPECT_EQ(a.kit.normalize(kIn, kOut), 0);
  EXPECT_EQ(a.i32s(kOut, 3), (V{0, 0, 0}));
  // In place: all of the input is read before the output is written.
  a.put_i32s(kIn, {0, -4096, 0});
  EXPECT_EQ(a.kit.normalize(kIn, kIn), 16777216);
  EXPECT_EQ(a.i32s(kIn, 3), (V{0, -4096, 0}));
}

TEST(Q12Vector, ConvertVectorLoadsTheRotationAndTransforms) {
  MathArena a;
  // Rotation by a quarter turn about z, plus a scale of 2 on z.
  a.put_i16s(kMatrix, {0, -4096, 0, 4096, 0, 0, 0, 0, 8192});
  a.put_i32s(kIn, {100, 200, -300});
  EXPECT_EQ(a.kit.convert_vector(kMatrix, kIn, kOut), kOut);
  // x = -200, y = 100 and z = -300 * 8192 / 4096 = -600.
  EXPECT_EQ(a.i32s(kOut, 3), (V{-200, 100, -600}));
  EXPECT_EQ(a.reg16(Gte::kRotation, 9), (V{0, -4096, 0, 4096, 0, 0, 0, 0, 8192}));
}

TEST(Q12Vector, DotProductReadsBothRecords) {
  MathArena a;
  a.put_i32s(kIn, {1, 1, 1 << 24});
  a.put_i32s(kOut, {4096, 4096, 4096});
  a.kit.precision = 0;
  EXPECT_EQ(a.kit.dot_q12(kIn, kOut), 16777216);
  a.kit.precision = 1;
  EXPECT_EQ(a.kit.dot_q12(kIn, kOut), 16777218);
}

TEST(Q12Vector, ScalarRoutinesFollowThePrecisionFlag) {
  MathArena a;
  EXPECT_EQ(a.kit.precision, 1) << "a new kit rounds to double";
  EXPECT_EQ(a.kit.words.size(), 0u);
  // This first half relies on the flag's initial value of 1, so nothing may set it earlier.
  EXPECT_EQ(a.kit.ratan2(1, 0), 1023);
  EXPECT_EQ(a.kit.isqrt(99999999), 9999);
  EXPECT_EQ(a.kit.atan_slope(4096), 511);
  EXPECT_EQ(a.kit.mul_q12(1048575, 1048577), 268435455);
  EXPECT_EQ(a.kit.acos_ratio_to_angle(0), 1024);
  EXPECT_EQ(a.kit.cross_sign(4096, 4096, -4096, 4096), 0);
  a.kit.precision = 0;
  EXPECT_EQ(a.kit.ratan2(1, 0), 1024);
  EXPECT_EQ(a.kit.isqrt(99999999), 10000);
  EXPECT_EQ(a.kit.atan_slope(4096), 512);
  EXPECT_EQ(a.kit.mul_q12(1048575, 1048577), 268435456);
  // The two products give -3 and 1, whose sum -2 is reduced to its sign.
  EXPECT_EQ(a.kit.cross_sign(-3, 4096, 1, 4096), -1);
}

}  // namespace
}  // namespace plankrun::testing
