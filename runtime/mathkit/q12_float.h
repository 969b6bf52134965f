#pragma once
// The floating-point Q12 and angle arithmetic of the maths kit, on plain
// values: each function reproduces one retail x87 computation, rounding the
// steps the retail code stored by the precision flag (0: float, else double)
// and converting results by truncation (see x87.h). The kit methods read
// their operands from guest memory and call these.

#include <array>
#include <cstdint>

namespace plankrun::runtime::mathkit::q12 {

using Vector3 = std::array<std::int32_t, 3>;
using Matrix3 = std::array<std::int16_t, 9>;  // element (r, c) at index 3r + c

// Constants of the retail routines; the width is part of each value.
inline constexpr float kOneOver4096 = 0.000244140625f;       // Q12 to real, angle to turns
inline constexpr float kFloat4096 = 4096.0f;                 // real to Q12, turns to angle
inline constexpr float kTwoPi = 6.2831855f;                  // turns to radians
inline constexpr double kRadiansToAngle = 651.8986287636712;  // 2048 over the single-precision pi
inline constexpr double kOneOverTwoPi = 0.15915494309189535;
inline constexpr float kFloat1024 = 1024.0f;

struct SineCosine {
  std::int32_t sine;
  std::int32_t cosine;
};

// Q12 sine and cosine of a 12-bit angle (4096 a turn).
SineCosine sine_cosine(std::int32_t angle, int precision);

// The angle sine and cosine of an angle word, of which only the low 12 bits
// count: the radians R(R(a / 4096) x 2 pi), their x87 sine or cosine, then
// T(R(result x 4096)). The retail Math_SinQ12 and Math_CosQ12 and the engine
// core's rotations compute them this way.
std::int32_t angle_sine(std::uint32_t angle, int precision);
std::int32_t angle_cosine(std::uint32_t angle, int precision);

// The floor of the square root of a signed value; 0 for values of 0 or less.
// The truncated double-precision root, corrected by one step either way so
// that r x r <= value < (r + 1) x (r + 1).
std::int32_t floor_sqrt(std::int32_t value);
// The same for the whole unsigned 32-bit range.
std::uint32_t floor_sqrt_unsigned(std::uint32_t value);

// Square root of an integer, truncated; 0 for values of 0 or less.
std::int32_t int_sqrt(std::int32_t value, int precision);

// 12-bit angle of the direction (x, y): atan2(y, x) scaled to 4096 a turn.
std::int32_t arc_tangent2(std::int32_t y, std::int32_t x, int precision);

// 12-bit angle whose tangent is slope / 4096.
std::int32_t arc_tangent_slope(std::int32_t slope, int precision);

// 12-bit angle whose cosine is ratio / 4096 (0..2048); 0 for ratios beyond
// plus or minus 4096.
std::int32_t arc_cosine_ratio(std::int32_t ratio, int precision);

// Sign (-1, 0, 1) of the truncated Q12 value (a*b + c*d) / 4096.
std::int32_t product_sum_sign(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, int precision);

// Q12 dot product, the z and y products summed first.
std::int32_t dot(const Vector3& a, const Vector3& b, int precision);

// Q12 product a * b / 4096, truncated.
std::int32_t product(std::int32_t a, std::int32_t b, int precision);

struct Normalized {
  Vector3 unit;               // the Q12 unit vector (or the vector times 4096)
  std::int32_t squared;       // the truncated squared length
};

// Q12 unit vector of an integer vector.
Normalized normalized(const Vector3& v, int precision);

// The integer vector v transformed by a Q12 matrix, in the retail order of
// products and sums per component.
Vector3 converted(const Matrix3& m, const Vector3& v, int precision);

// a * b / c in floating point, truncated; 0 on overflow or a zero divisor.
std::int32_t mul_div_truncated(std::int32_t a, std::int32_t b, std::int32_t c, int precision);

}  // namespace plankrun::runtime::mathkit::q12
