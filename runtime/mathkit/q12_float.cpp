/*
 * Evaluates Q12, angle and vector formulas by widening integers to x87 extended values, rounding
 * intermediate steps with round_mode and truncating the result back to 32 bits. No state is kept
 * between calls; the caller passes precision each time. Since rounding follows the individual
 * products and sums, their order and grouping are part of the result and algebraically equal
 * rewrites can change it. The floor_sqrt pair stands apart: it takes no precision and corrects its
 * root in integers.
 */
#include "runtime/mathkit/q12_float.h"

#include "runtime/mathkit/x87.h"

namespace plankrun::runtime::mathkit::q12 {

using x87::Extended;
using x87::round_mode;
using x87::truncate;

namespace {

// Extended values of the constants (a float or double widens exactly).
constexpr Extended kQ12 = kOneOver4096;
constexpr Extended k4096 = kFloat4096;

// Exact for every 32-bit integer, as is the product of two, so the first loss of bits comes from
// round_mode.
Extended ext(std::int32_t value) { return static_cast<Extended>(value); }

// The radians of an angle in 4096 steps a turn, each product rounded.
Extended angle_radians(std::int32_t angle, int precision) {
  const Extended turns = round_mode(ext(angle) * kQ12, precision);
  return round_mode(turns * static_cast<Extended>(kTwoPi), precision);
}

// A sine or cosine as a Q12 integer.
std::int32_t to_q12(Extended unit, int precision) { return truncate(round_mode(unit * k4096, precision)); }

// Drops whole turns before any float work: 4096 becomes 0 and -1, as an unsigned word, becomes
// 4095.
constexpr std::uint32_t kAngleMask = 0xFFF;

}  // namespace

// The angle is not masked here, unlike in angle_sine and angle_cosine: -1024 goes in as a negative
// quarter turn, and one sine and cosine pair shares the same rounded radians.
SineCosine sine_cosine(std::int32_t angle, int precision) {
  const Extended radians = angle_radians(angle, precision);
  return {to_q12(x87::fsin(radians), precision), to_q12(x87::fcos(radians), precision)};
}

std::int32_t angle_sine(std::uint32_t angle, int precision) {
  return to_q12(x87::fsin(angle_radians(static_cast<std::int32_t>(angle & kAngleMask), precision)), precision);
}

std::int32_t angle_cosine(std::uint32_t angle, int precision) {
  return to_q12(x87::fcos(angle_radians(static_cast<std::int32_t>(angle & kAngleMask), precision)), precision);
}

std::int32_t floor_sqrt(std::int32_t value) {
  if (value <= 0) return 0;
  return static_cast<std::int32_t>(floor_sqrt_unsigned(static_cast<std::uint32_t>(value)));
}

std::uint32_t floor_sqrt_unsigned(std::uint32_t value) {
  // 64 bits are needed for the checks below: for 4294967295 the root is 65535, and 65536 x 65536
  // no longer fits 32 bits.
  const std::int64_t n = value;
  auto root = static_cast<std::int64_t>(x87::round_double(x87::fsqrt(static_cast<Extended>(value))));
  while (root * root > n) --root;
  while ((root + 1) * (root + 1) <= n) ++root;
  return static_cast<std::uint32_t>(root);
}

// Unlike floor_sqrt, rounding may lift the root to the next integer before truncation: 24999999
// gives 5000 with precision 0 but 4999 in double.
std::int32_t int_sqrt(std::int32_t value, int precision) {
  if (value <= 0) return 0;
  return truncate(round_mode(x87::fsqrt(ext(value)), precision));
}

// The result is signed, negative for negative y. The scale uses the single-precision pi, slightly
// too large, so (x, y) = (0, 1) comes to 1023.99997: rounding to float gives 1024, to double 1023.
std::int32_t arc_tangent2(std::int32_t y, std::int32_t x, int precision) {
  return truncate(round_mode(x87::fpatan(ext(y), ext(x)) * static_cast<Extended>(kRadiansToAngle), precision));
}

std::int32_t arc_tangent_slope(std::int32_t slope, int precision) {
  const Extended tangent = round_mode(ext(slope) * kQ12, precision);
  return truncate(round_mode(x87::fatan(tangent) * static_cast<Extended>(kRadiansToAngle), precision));
}

std::int32_t arc_cosine_ratio(std::int32_t ratio, int precision) {
  Extended scaled;  // the angle in radians times 4096
  if (ratio == 4096) {
    scaled = 0;
  } else if (ratio == -4096) {
    scaled = x87::fldpi() * k4096;
  } else {
    const Extended d = ext(ratio) * kQ12;
    // The squared sine, from 1 - d x d in factored form. For ratio 2048, d is 0.5, e 0.75 and the
    // angle 682. Beyond plus or minus 4096 e is negative, so its root is a NaN that truncation
    // turns into 0.
    const Extended e = round_mode((1 + d) * (1 - d), precision);
    const Extended y = round_mode(x87::fsqrt(e), precision);
    scaled = x87::fpatan(y, d) * k4096;
  }
  return truncate(round_mode(round_mode(scaled, precision) * static_cast<Extended>(kOneOverTwoPi), precision));
}

std::int32_t product_sum_sign(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, int precision) {
  const Extended ab = round_mode(ext(a) * ext(b), precision);
  const Extended cd = round_mode(ext(c) * ext(d), precision);
  const Extended q = round_mode(round_mode(ab + cd, precision) * kQ12, precision);
  // Truncation comes before the sign test, so small sums count as zero: 4095 gives 0, 4096 gives
  // 1.
  const std::int32_t t = truncate(q);  // 0 out of range, else the low 32 bits
  return t > 0 ? 1 : (t < 0 ? -1 : 0);
}

std::int32_t dot(const Vector3& a, const Vector3& b, int precision) {
  const Extended zz = round_mode(ext(a[2]) * ext(b[2]), precision);
  const Extended yy = round_mode(ext(a[1]) * ext(b[1]), precision);
  const Extended xx = round_mode(ext(a[0]) * ext(b[0]), precision);
  // Adding x last matters: with precision 0, products zz = 2^36, yy = 4096 and xx = -2^36 give 0,
  // because yy is lost in the first sum; x and z first would give 1.
  const Extended sum = round_mode(round_mode(zz + yy, precision) + xx, precision);
  return truncate(round_mode(sum * kQ12, precision));
}

std::int32_t product(std::int32_t a, std::int32_t b, int precision) {
  // Truncates toward zero, unlike an arithmetic shift: -1 x 1 gives 0, where >> 12 would give -1.
  return truncate(round_mode(round_mode(ext(a) * ext(b), precision) * kQ12, precision));
}

Normalized normalized(const Vector3& v, int precision) {
  const Extended xx = round_mode(ext(v[0]) * ext(v[0]), precision);
  const Extended yy = round_mode(ext(v[1]) * ext(v[1]), precision);
  const Extended zz = round_mode(ext(v[2]) * ext(v[2]), precision);
  const std::int32_t n = truncate(round_mode(xx + round_mode(yy + zz, precision), precision));

  Normalized result{{}, n};
  std::int32_t length = 0;
  if (n > 0) {
    const Extended root = round_mode(x87::fsqrt(ext(n)), precision);
    if (x87::truncates_in_range(root)) length = truncate(root);
  }
  for (int i = 0; i < 3; ++i) {
    const Extended scaled = round_mode(ext(v[i]) * k4096, precision);
    // Divides by the whole-number length: (3, 4, 0) has length 5 and gives (2457, 3276, 0), while
    // (1, 1, 0) has length 1 and gives (4096, 4096, 0). A zero length skips the division.
    result.unit[i] = length > 0 ? truncate(round_mode(scaled / ext(length), precision)) : truncate(scaled);
  }
  return result;
}

Vector3 converted(const Matrix3& m, const Vector3& v, int precision) {
  const auto term = [&](int row, int column) {
    return round_mode(ext(v[column]) * ext(m[3 * row + column]), precision);
  };
  // Sum of three terms in the given column order, then the Q12 scaling.
  const auto row_value = [&](int row, int first, int second, int third) {
    // Each row has its own column order, which must stay as passed below because the first two
    // terms are rounded together before the third joins.
    const Extended s1 = round_mode(term(row, first) + term(row, second), precision);
    const Extended s2 = round_mode(s1 + term(row, third), precision);
    return truncate(round_mode(s2 * kQ12, precision));
  };
  const std::int32_t u1 = row_value(1, 2, 0, 1);  // z, x, y
  const std::int32_t u0 = row_value(0, 0, 2, 1);  // x, z, y
  const std::int32_t u2 = row_value(2, 0, 1, 2);  // x, y, z
  return {u0, u1, u2};
}

std::int32_t mul_div_truncated(std::int32_t a, std::int32_t b, std::int32_t c, int precision) {
  // The product is formed in floating point, so it may exceed 32 bits before the division: 65536 x
  // 65536 / 65536 gives 65536.
  const Extended p = round_mode(ext(a) * ext(b), precision);
  // A zero divisor gives an infinity or a NaN, which the conversion turns into 0.
  return truncate(round_mode(p / ext(c), precision));
}

}  // namespace plankrun::runtime::mathkit::q12
