#pragma once
// Retail floating point on the x87 unit, shared by every kit that reproduces
// the retail game's float work bit for bit.
//
// The rules: arithmetic runs on `Extended` (the 80-bit x87 format, 64-bit
// significand) under the control word 0x37F that the entry thunks load
// (extended precision, round to nearest even). A step that retail code stored
// to a float or double is rounded with `round_mode` by the precision flag of
// the kit doing the work (0: float, otherwise double). Conversions to integer
// go through `truncate`. The transcendental primitives are the x87
// instructions themselves, issued directly: libm's sinl and friends compute
// other functions and would not reproduce the retail bits.
//
// Never build this with -ffast-math or floating-point contraction.

#include <cstdint>

namespace plankrun::runtime::mathkit::x87 {

using Extended = long double;

static_assert(__LDBL_MANT_DIG__ == 64, "long double must be the x87 80-bit extended format");

// Rounds an extended value to the nearest float when `precision` is 0, to the
// nearest double otherwise (ties to even), and widens it back.
inline Extended round_mode(Extended value, int precision) {
  if (precision == 0) {
    return static_cast<Extended>(static_cast<float>(value));
  }
  return static_cast<Extended>(static_cast<double>(value));
}

// Rounds an extended value to the nearest double, whatever a precision flag says.
inline Extended round_double(Extended value) { return static_cast<Extended>(static_cast<double>(value)); }

// 2^63 as the single-precision constant the retail range test compares with.
inline constexpr float kTruncateLimit = 9223372036854775808.0f;

// Truncating conversion: toward zero through a signed 64-bit integer. A value
// of magnitude 2^63 or more, or not a number, gives 0; otherwise the result is
// the low 32 bits of the 64-bit integer (2^31 becomes -2^31).
inline std::int32_t truncate(Extended value) {
  if (!(value < kTruncateLimit && value > -static_cast<Extended>(kTruncateLimit))) {
    return 0;
  }
  // fisttp truncates whatever the control word's rounding says, so the
  // conversion needs no switch of the control word around a fistp (the
  // compiler's form for a cast, two control-word loads that cost more than
  // the rest of a maths routine, and far more at some code alignments).
  std::int64_t whole;
  __asm__("fisttpll %0" : "=m"(whole) : "t"(value) : "st");
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole)));
}

// Whether `value` is within the range `truncate` converts (|value| < 2^63).
inline bool truncates_in_range(Extended value) {
  return value < kTruncateLimit && value > -static_cast<Extended>(kTruncateLimit);
}

// The x87 sine of a radian argument (fsin).
inline Extended fsin(Extended radians) {
  Extended result;
  __asm__("fsin" : "=t"(result) : "0"(radians));
  return result;
}

// The x87 cosine of a radian argument (fcos).
inline Extended fcos(Extended radians) {
  Extended result;
  __asm__("fcos" : "=t"(result) : "0"(radians));
  return result;
}

// The x87 square root (fsqrt): correctly rounded at the control word's
// precision; a negative argument gives a NaN.
inline Extended fsqrt(Extended value) {
  Extended result;
  __asm__("fsqrt" : "=t"(result) : "0"(value));
  return result;
}

// The x87 two-argument arc tangent (fpatan) of y / x, y first, in radians,
// with the quadrant taken from the signs of both.
inline Extended fpatan(Extended y, Extended x) {
  Extended result;
  __asm__("fpatan" : "=t"(result) : "0"(x), "u"(y) : "st(1)");
  return result;
}

// The x87 arc tangent of one argument: fpatan with x = 1.
inline Extended fatan(Extended value) { return fpatan(value, 1.0L); }

// Pi rounded to extended precision, as the x87 loads it (fldpi).
inline Extended fldpi() {
  Extended result;
  __asm__("fldpi" : "=t"(result));
  return result;
}

// y * log2(x) on the x87 unit (fyl2x).
inline Extended fyl2x(Extended x, Extended y) {
  Extended result;
  __asm__("fyl2x" : "=t"(result) : "0"(x), "u"(y) : "st(1)");
  return result;
}

// x raised to the power y the way the retail C runtime's pow does it on the
// x87 unit: 2^(y log2 x), the exponent split into its nearest integer
// (frndint) and the rest (f2xm1), joined again by fscale. x = 0 gives 0 for a
// positive y, 1 for y = 0 and infinity for a negative y; x < 0 gives a NaN.
inline Extended fpow(Extended x, Extended y) {
  if (y == 0) return 1.0L;
  if (x == 0) return y > 0 ? 0.0L : __builtin_infl();
  if (x < 0) return __builtin_nanl("");
  const Extended exponent = fyl2x(x, y);
  if (__builtin_isinf(exponent)) return exponent > 0 ? __builtin_infl() : 0.0L;
  Extended whole;
  __asm__("frndint" : "=t"(whole) : "0"(exponent));
  Extended fraction_power;
  __asm__("f2xm1" : "=t"(fraction_power) : "0"(exponent - whole));
  Extended result;
  __asm__("fscale" : "=t"(result) : "0"(fraction_power + 1.0L), "u"(whole));
  return result;
}

}  // namespace plankrun::runtime::mathkit::x87
