/*
 * Checks the extended-precision helpers: rounding to the mode's precision, truncation to a 32-bit
 * integer, and the basic root and trigonometric functions. Results are compared exactly, without a
 * tolerance, so the expected constants need a long double with a 64-bit significand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "runtime/mathkit/x87.h"

namespace plankrun::runtime::mathkit::x87 {
namespace {

TEST(X87Rounding, SingleAndDoubleModesRoundTheSameValueDifferently) {
  const Extended third = 1.0L / 3.0L;
  EXPECT_EQ(round_mode(third, 0), static_cast<Extended>(0x1.555556p-2f));
  EXPECT_EQ(round_mode(third, 1), static_cast<Extended>(0x1.5555555555555p-2));
  EXPECT_EQ(round_mode(third, 7), static_cast<Extended>(0x1.5555555555555p-2)) << "any non-zero flag is double";
  // 2^24 + 1 is a tie in single precision and goes to the even neighbour.
  EXPECT_EQ(round_mode(16777217.0L, 0), 16777216.0L);
  EXPECT_EQ(round_mode(16777217.0L, 1), 16777217.0L);
  // The value is 1 + 2^-53, halfway between 1 and the next double.
  EXPECT_EQ(round_double(0x1.00000000000008p0L), 1.0L) << "a tie rounds to even";
}

TEST(X87Truncation, TowardZeroThroughSixtyFourBits) {
  struct Case {
    Extended value;
    std::int32_t expected;
  };
  // Values are cut toward zero as 64-bit integers and then reduced to their low 32 bits; what does
  // not fit in 64 bits gives 0.
  const Case cases[] = {
      {2.9L, 2},
      {-2.9L, -2},
      {-0.5L, 0},
      {2147483648.0L, -2147483647 - 1},  // 2^31 wraps to -2^31
      {4294967301.0L, 5},                // 2^32 + 5 keeps its low 32 bits
      {-4294967297.0L, -1},
      {9223372036854774784.0L, -1024},   // 2^63 - 1024: still in range, low bits 0xFFFFFC00
      {9223372036854775808.0L, 0},       // 2^63 is out of range
      {-9223372036854775808.0L, 0},
      {std::numeric_limits<Extended>::infinity(), 0},
      {std::numeric_limits<Extended>::quiet_NaN(), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(truncate(c.value), c.expected) << static_cast<double>(c.value);
  }
}

TEST(X87Primitives, AreTheExtendedPrecisionInstructions) {
  EXPECT_EQ(fldpi(), 0xC.90FDAA22168C235p-2L);
  EXPECT_EQ(fsqrt(2.0L), 0xB.504F333F9DE6484p-3L) << "correctly rounded extended square root";
  // Halving or quartering pi changes only the exponent, so equality is exact.
  EXPECT_EQ(fpatan(1.0L, 0.0L), fldpi() / 2) << "y first: atan2(1, 0) is a quarter turn";
  EXPECT_EQ(fpatan(0.0L, -1.0L), fldpi());
  EXPECT_EQ(fatan(1.0L), fldpi() / 4);
  EXPECT_EQ(fsin(0.0L), 0.0L);
  EXPECT_EQ(fcos(0.0L), 1.0L);
  // A NaN is the one value that compares unequal to itself.
  EXPECT_NE(fsqrt(-1.0L), fsqrt(-1.0L)) << "the root of a negative number is not a number";
}

}  // namespace
}  // namespace plankrun::runtime::mathkit::x87
