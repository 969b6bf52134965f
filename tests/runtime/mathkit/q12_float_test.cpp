#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/mathkit/q12_float.h"

namespace plankrun::runtime::mathkit::q12 {
namespace {

constexpr int kSingle = 0;
constexpr int kDouble = 1;

// One operation's result in both precision modes.
struct ByMode {
  std::int32_t single;
  std::int32_t dual;
};

TEST(Q12SineCosine, QuarterAndHalfTurnsDependOnThePrecisionMode) {
  EXPECT_EQ(sine_cosine(0, kSingle).sine, 0);
  EXPECT_EQ(sine_cosine(0, kDouble).cosine, 4096);
  // sin of the single-precision quarter turn is 1 - 1e-15: a float rounds it up to 4096.
  EXPECT_EQ(sine_cosine(1024, kSingle).sine, 4096);
  EXPECT_EQ(sine_cosine(1024, kDouble).sine, 4095);
  EXPECT_EQ(sine_cosine(1024, kSingle).cosine, 0);
  EXPECT_EQ(sine_cosine(1024, kDouble).cosine, 0);
  // cos of the single-precision pi is -1 + 4e-15; the sine -9e-8 truncates to 0.
  EXPECT_EQ(sine_cosine(2048, kSingle).cosine, -4096);
  EXPECT_EQ(sine_cosine(2048, kDouble).cosine, -4095);
  EXPECT_EQ(sine_cosine(2048, kDouble).sine, 0);
  EXPECT_EQ(sine_cosine(-1024, kSingle).sine, -4096);
  EXPECT_EQ(sine_cosine(-1024, kDouble).sine, -4095);
}

TEST(Q12Angles, ArcTangentsInBothModes) {
  struct Case {
    std::int32_t y, x;
    ByMode angle;
  };
  // 2048/pi is built on the single-precision pi, so exact multiples fall just
  // short: a double keeps the shortfall and truncates down, a float rounds up.
  const Case cases[] = {
      {1, 0, {1024, 1023}},   {0, -1, {2048, 2047}},  {-1, 0, {-1024, -1023}},
      {1, 1, {512, 511}},     {0, 0, {0, 0}},         {0, 5, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(arc_tangent2(c.y, c.x, kSingle), c.angle.single) << c.y << "," << c.x;
    EXPECT_EQ(arc_tangent2(c.y, c.x, kDouble), c.angle.dual) << c.y << "," << c.x;
  }
  EXPECT_EQ(arc_tangent_slope(4096, kSingle), 512);
  EXPECT_EQ(arc_tangent_slope(4096, kDouble), 511);
  EXPECT_EQ(arc_tangent_slope(-4096, kSingle), -512);
  EXPECT_EQ(arc_tangent_slope(-4096, kDouble), -511);
  EXPECT_EQ(arc_tangent_slope(0, kSingle), 0);
}

TEST(Q12Angles, ArcCosineOfRatios) {
  for (int mode : {kSingle, kDouble}) {
    EXPECT_EQ(arc_cosine_ratio(4096, mode), 0);
    EXPECT_EQ(arc_cosine_ratio(-4096, mode), 2048);
    EXPECT_EQ(arc_cosine_ratio(0, mode), 1024);
    EXPECT_EQ(arc_cosine_ratio(4097, mode), 0) << "beyond the range the root is not a number";
    EXPECT_EQ(arc_cosine_ratio(-5000, mode), 0);
  }
}

TEST(Q12Roots, IntegerSquareRoot) {
  EXPECT_EQ(int_sqrt(99999999, kSingle), 10000) << "9999.99995 rounds up to a float of 10000";
  EXPECT_EQ(int_sqrt(99999999, kDouble), 9999);
  EXPECT_EQ(int_sqrt(16, kDouble), 4);
  EXPECT_EQ(int_sqrt(15, kSingle), 3);
  EXPECT_EQ(int_sqrt(0, kSingle), 0);
  EXPECT_EQ(int_sqrt(-5, kDouble), 0);
}

TEST(Q12Products, ProductsRoundBeforeTheShift) {
  // (2^20 - 1)(2^20 + 1) = 2^40 - 1: a float makes it 2^40.
  EXPECT_EQ(product(1048575, 1048577, kSingle), 268435456);
  EXPECT_EQ(product(1048575, 1048577, kDouble), 268435455);
  EXPECT_EQ(product(4096, 4096, kSingle), 4096);
  EXPECT_EQ(product(-12288, 2048, kDouble), -6144);
  EXPECT_EQ(product(-1, 1, kDouble), 0) << "-1/4096 truncates toward zero";

  EXPECT_EQ(product_sum_sign(4096, 4096, -4096, 4096, kSingle), 0);
  EXPECT_EQ(product_sum_sign(4096, 1, 0, 0, kDouble), 1);
  EXPECT_EQ(product_sum_sign(-4096, 1, 0, 0, kDouble), -1);
  EXPECT_EQ(product_sum_sign(1, 1, 0, 0, kDouble), 0) << "1/4096 truncates to 0";
  EXPECT_EQ(product_sum_sign(1 << 22, 1 << 22, 0, 0, kDouble), 0) << "2^32 keeps only its low 32 bits, 0";
}

TEST(Q12Products, DotProductSumsZAndYFirst) {
  const Vector3 q12_ones = {4096, 4096, 4096};
  // z*z + y*y = 2^36 + 4096 is a float tie that goes to 2^36; x adds another lost 4096.
  EXPECT_EQ(dot({1, 1, 1 << 24}, q12_ones, kSingle), 16777216);
  EXPECT_EQ(dot({1, 1, 1 << 24}, q12_ones, kDouble), 16777218);
  // With the big term last, 8192 + 2^36 is exact even in single precision.
  EXPECT_EQ(dot({1 << 24, 1, 1}, q12_ones, kSingle), 16777218);
  EXPECT_EQ(dot({3, -4, 5}, {4096, 8192, -4096}, kDouble), 3 - 8 - 5);
}

TEST(Q12Products, MulDivTruncated) {
  for (int mode : {kSingle, kDouble}) {
    EXPECT_EQ(mul_div_truncated(7, 3, 2, mode), 10);
    EXPECT_EQ(mul_div_truncated(-7, 3, 2, mode), -10);
    EXPECT_EQ(mul_div_truncated(5, 5, 0, mode), 0) << "an infinity converts to 0";
    EXPECT_EQ(mul_div_truncated(0, 5, 0, mode), 0) << "a NaN converts to 0";
  }
  // (2^16 + 1)^2 = 2^32 + 2^17 + 1: a float drops the 1, whose low 32 bits then differ.
  EXPECT_EQ(mul_div_truncated(65537, 65537, 1, kSingle), 131072);
  EXPECT_EQ(mul_div_truncated(65537, 65537, 1, kDouble), 131073);
  EXPECT_EQ(mul_div_truncated(0x7FFFFFFF, 0x7FFFFFFF, 1, kSingle), 0) << "2^62 has low 32 bits 0";
}

TEST(Q12Vectors, Normalize) {
  struct Case {
    Vector3 in;
    Vector3 unit;
    std::int32_t squared;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 0},
      {{4096, 0, 0}, {4096, 0, 0}, 16777216},
      {{3, 4, 0}, {2457, 3276, 0}, 25},
      {{-3, 0, -4}, {-2457, 0, -3276}, 25},
      // 50000^2 = 2.5e9 is beyond 2^31: the squared length wraps negative and the
      // vector comes back merely scaled by 4096.
      {{50000, 0, 0}, {204800000, 0, 0}, -1794967296},
  };
  for (int mode : {kSingle, kDouble}) {
    for (const Case& c : cases) {
      const Normalized n = normalized(c.in, mode);
      EXPECT_EQ(n.unit, c.unit) << c.in[0] << "," << c.in[1] << "," << c.in[2] << " mode " << mode;
      EXPECT_EQ(n.squared, c.squared) << c.in[0] << "," << c.in[1] << "," << c.in[2] << " mode " << mode;
    }
  }
}

TEST(Q12Vectors, ConvertSumsEachComponentInItsOwnOrder) {
  Matrix3 identity = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
  EXPECT_EQ(converted(identity, {100, -200, 300}, kSingle), (Vector3{100, -200, 300}));

  Matrix3 ones;
  ones.fill(4096);
  // Components 0 and 1 add z in their first sum, component 2 adds it last.
  EXPECT_EQ(converted(ones, {1, 1, 1 << 24}, kSingle), (Vector3{16777216, 16777216, 16777218}));
  // Components 0 and 1 add y last, component 2 in its first sum.
  EXPECT_EQ(converted(ones, {1, 1 << 24, 1}, kSingle), (Vector3{16777218, 16777218, 16777216}));
  EXPECT_EQ(converted(ones, {1, 1, 1 << 24}, kDouble), (Vector3{16777218, 16777218, 16777218}));
}

}  // namespace
}  // namespace plankrun::runtime::mathkit::q12
