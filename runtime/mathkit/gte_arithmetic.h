#pragma once
// The integer rules of the geometry coprocessor: 32-bit sums and products that
// wrap like the retail machine's registers, and the saturation of results into
// the 16-bit IR registers, colour bytes, depths and screen coordinates.

#include <cstdint>

#include "runtime/bridge/wrapping_arithmetic.h"

namespace plankrun::runtime::mathkit::gte {

// Two's-complement 32-bit arithmetic that wraps on overflow.
using runtime::wrap_add;
using runtime::wrap_mul;
using runtime::wrap_sub;

constexpr std::int32_t wrap_neg(std::int32_t a) { return wrap_sub(0, a); }
// a << bits (bits 0..31), the bits shifted out of the top lost.
constexpr std::int32_t wrap_shl(std::int32_t a, int bits) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << bits);
}

// a0*b0 + a1*b1 + a2*b2, every product and sum wrapping in 32 bits.
constexpr std::int32_t dot3(std::int32_t a0, std::int32_t b0, std::int32_t a1, std::int32_t b1, std::int32_t a2,
                            std::int32_t b2) {
  return wrap_add(wrap_add(wrap_mul(a0, b0), wrap_mul(a1, b1)), wrap_mul(a2, b2));
}

// The low 16 bits of a value, as a signed 16-bit number.
constexpr std::int16_t low16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)));
}

// Signed IR saturation: below -0x7FFF gives -0x8000, 0x7FFF or more gives 0x7FFF.
constexpr std::int16_t saturate_ir_signed(std::int32_t value) {
  if (value < -0x7FFF) return -0x8000;
  if (value >= 0x7FFF) return 0x7FFF;
  return static_cast<std::int16_t>(value);
}

// Unsigned IR saturation (the "lm" form): 0 or less gives 0, 0x7FFF or more gives 0x7FFF.
constexpr std::int16_t saturate_ir_unsigned(std::int32_t value) {
  if (value <= 0) return 0;
  if (value >= 0x7FFF) return 0x7FFF;
  return static_cast<std::int16_t>(value);
}

// Colour byte of an IR value: IR >> 4 limited to 0..255.
constexpr std::uint8_t colour_byte(std::int16_t ir) {
  const int c = ir >> 4;
  if (c <= 0) return 0;
  if (c >= 255) return 255;
  return static_cast<std::uint8_t>(c);
}

// Depth saturation into a 16-bit depth slot: 0..0xFFFF.
constexpr std::uint16_t saturate_depth(std::int32_t z) {
  if (z <= 0) return 0;
  if (z >= 0xFFFF) return 0xFFFF;
  return static_cast<std::uint16_t>(z);
}

// Screen-coordinate saturation: the low 16 bits of the sum as a signed value,
// then `lower_bound` below and 1023 above.
constexpr std::int16_t saturate_screen(std::int32_t sum, std::int16_t lower_bound) {
  const std::int16_t value = low16(sum);
  if (value < lower_bound) return lower_bound;
  if (value >= 1023) return 1023;
  return value;
}

// Count of the leading bits equal to the sign bit: leading zeros of a
// non-negative word, leading ones of a negative one; 0 for the value 0.
constexpr std::int32_t leading_bit_count(std::uint32_t value) {
  if (value == 0) return 0;
  std::int32_t count = 0;
  if (static_cast<std::int32_t>(value) >= 0) {
    while ((value & 0x80000000u) == 0) {
      value <<= 1;
      ++count;
    }
  } else {
    // The doublings until the word is no longer negative: its leading ones
    // (-1 has 32 of them).
    while (static_cast<std::int32_t>(value) < 0) {
      value <<= 1;
      ++count;
    }
  }
  return count;
}

}  // namespace plankrun::runtime::mathkit::gte
