#pragma once
// The quaternion record's components as plain values, and the wrapping
// signed 32-bit steps of the camera's fixed-point maths.

#include <array>
#include <cstdint>
#include <stdexcept>

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"
#include "runtime/camerakit/camera_layout.h"

namespace plankrun::runtime::camerakit::qmath {

using Quad = std::array<std::int32_t, 4>;  // x, y, z, w

// Wrapping signed 32-bit arithmetic.
inline std::int32_t mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
inline std::int32_t add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t shl(std::int32_t a, unsigned n) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) << n); }
inline std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// A signed division of the quaternion maths; a zero divisor or the one
// overflowing quotient is a fault, not a value.
inline std::int32_t divide(std::int32_t dividend, std::int32_t divisor) {
  if (divisor == 0 || (dividend == INT32_MIN && divisor == -1)) {
    throw std::runtime_error("division fault in the camera quaternion math");
  }
  return dividend / divisor;
}

// The half angle of a rotation angle: bits 1 to 12 of the unsigned word.
inline std::uint32_t half_angle(std::uint32_t angle) { return (angle >> 1) & 0xFFF; }

// The four components at +0x04..+0x10, read in that order.
inline Quad read_quad(const flat_memory::RetailMemory& memory, std::uint32_t at) {
  return {core::views::int_at(memory, at + 4), core::views::int_at(memory, at + 8), core::views::int_at(memory, at + 12),
          core::views::int_at(memory, at + 16)};
}

inline void write_quad(flat_memory::RetailMemory& memory, std::uint32_t at, const Quad& q) {
  for (std::uint32_t i = 0; i < 4; ++i) core::views::set_word_at(memory, at + 4 + 4 * i, word(q[i]));
}

inline void mark_live(flat_memory::RetailMemory& memory, std::uint32_t at) { core::views::set_word_at(memory, at, layout::kQuaternionVtable); }

// Each component divided by the length (1 when the length is 0), in Q12.
inline Quad normalised(const Quad& q, mathkit::MathKit& math) {
  std::int32_t sum = 0;
  for (const std::int32_t c : q) sum = add(sum, mul(c, c));
  const std::int32_t length = math.isqrt(sum);
  const std::int32_t d = length == 0 ? 1 : length;
  Quad out{};
  for (std::size_t i = 0; i < 4; ++i) out[i] = divide(shl(q[i], 12), d);
  return out;
}

inline Quad quad_of(const QuaternionWords& words) {
  return {static_cast<std::int32_t>(words[1]), static_cast<std::int32_t>(words[2]),
          static_cast<std::int32_t>(words[3]), static_cast<std::int32_t>(words[4])};
}


}  // namespace plankrun::runtime::camerakit::qmath
