#pragma once
// The free-look stock offset: where a camera's offset from its pivot lies
// once the player's look yaw and pitch turn it, for the skater step's view
// tests. The three half-angle sines and cosines run on the x87 unit; the
// caller's two rounding callables give each float step its precision (the
// angle scaling, then the scaled sine or cosine). The quaternion products
// are Q12 integer arithmetic.

#include <array>
#include <cstdint>

#include "runtime/mathkit/x87.h"
#include "runtime/options/free_look.h"

namespace plankrun::runtime::freelook {

// A camera's rotation as a Q12 quaternion (Q0..Q3 in the camera record's order).
struct Quat {
  std::int32_t q[4] = {};
};

namespace offset_detail {

using mathkit::x87::Extended;

struct SineCosine {
  std::int32_t s;
  std::int32_t c;
};

// The sine and cosine x 4096 of a 12-bit half angle.
template <typename RoundAngle, typename RoundTrig>
SineCosine half_angle(std::uint32_t h, RoundAngle&& round_angle, RoundTrig&& round_trig) {
  const Extended t = round_angle(static_cast<Extended>(h) * (1.0L / 4096));
  const Extended radians = round_angle(t * static_cast<Extended>(6.2831855f));
  return {mathkit::x87::truncate(round_trig(mathkit::x87::fsin(radians) * 4096)),
          mathkit::x87::truncate(round_trig(mathkit::x87::fcos(radians) * 4096))};
}

inline std::int32_t low(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }
inline std::int64_t wide(std::int32_t value) { return value; }
// Twice the Q12 product of two components, in 32-bit arithmetic.
inline std::int32_t twice(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(32) * static_cast<std::uint32_t>(a) *
                                   static_cast<std::uint32_t>(b)) >> 16;
}

// The rotation of a vector by the quaternion x: the three rows, each
// summed in 64 bits and shifted by 12.
struct Rows {
  std::int32_t d01, d02, d03, d12, d13, d23, e01, e02, e12;
  explicit Rows(const std::int32_t (&x)[4])
      : d01(twice(x[0], x[1])),
        d02(twice(x[0], x[2])),
        d03(twice(x[0], x[3])),
        d12(twice(x[1], x[2])),
        d13(twice(x[1], x[3])),
        d23(twice(x[2], x[3])),
        e01(4096 - twice(x[0], x[0]) - twice(x[1], x[1])),
        e02(4096 - twice(x[0], x[0]) - twice(x[2], x[2])),
        e12(4096 - twice(x[1], x[1]) - twice(x[2], x[2])) {}
};

}  // namespace offset_detail

// `out` := the input offset `in` turned by the camera quaternion and the
// look's yaw and pitch about the camera angle.
template <typename RoundAngle, typename RoundTrig>
void stock_offset(const Quat& quat, std::int32_t angle, const Look& look, const std::array<std::int32_t, 3>& in,
                  std::array<std::int32_t, 3>& out, RoundAngle&& round_angle, RoundTrig&& round_trig) {
  using namespace offset_detail;
  const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
  const std::uint32_t h1 = (u(angle) >> 1) & 0xFFF;
  const std::uint32_t h2 = ((0u - u(look.yaw)) >> 1) & 0xFFF;
  const std::uint32_t h3 = ((0u - (u(look.pitch) + u(angle))) >> 1) & 0xFFF;
  const SineCosine a1 = half_angle(h1, round_angle, round_trig);
  const SineCosine a2 = half_angle(h2, round_angle, round_trig);
  const SineCosine a3 = half_angle(h3, round_angle, round_trig);

  const std::int32_t A[4] = {low((wide(a3.c) * a2.c) >> 12), low((wide(a3.c) * a2.s) >> 12),
                             low((-(wide(a3.s) * a2.s)) >> 12), low((wide(a3.s) * a2.c) >> 12)};
  const std::int64_t S1 = a1.s, C1 = a1.c;
  const std::int32_t B[4] = {low((A[0] * C1 - S1 * A[3]) >> 12), low((A[2] * C1 + S1 * A[1]) >> 12),
                             low((A[1] * C1 - S1 * A[2]) >> 12), low((S1 * A[0] + C1 * A[3]) >> 12)};
  const std::int32_t* Q = quat.q;
  const std::int32_t P[4] = {
      low((wide(B[3]) * Q[3] + wide(B[0]) * Q[0] + wide(B[2]) * Q[2] - wide(B[1]) * Q[1]) >> 12),
      low((wide(B[1]) * Q[3] + wide(B[3]) * Q[1] + wide(B[0]) * Q[2] - wide(B[2]) * Q[0]) >> 12),
      low((wide(B[2]) * Q[3] + wide(B[0]) * Q[1] + wide(B[1]) * Q[0] - wide(B[3]) * Q[2]) >> 12),
      low((wide(B[0]) * Q[3] - (wide(B[1]) * Q[2] + wide(B[2]) * Q[1] + wide(B[3]) * Q[0])) >> 12)};

  const Rows q(quat.q);
  const std::int64_t i0 = in[0], i1 = in[1], i2 = in[2];
  // d(a, b) of the quaternion's components as named by the pair.
  const std::int64_t dq21 = q.d12, dq03 = q.d03, dq32 = q.d23, dq10 = q.d01, dq20 = q.d02, dq31 = q.d13;
  const std::int64_t u1 = ((dq21 - dq03) * i2 + (dq32 + dq10) * i0 + q.e02 * i1) >> 12;
  const std::int64_t u2 = (q.e01 * i2 + (dq03 + dq21) * i1 + (dq20 - dq31) * i0) >> 12;
  const std::int64_t u0 = ((dq31 + dq20) * i2 + (dq10 - dq32) * i1 + q.e12 * i0) >> 12;

  const Rows p(P);
  const std::int64_t dp01 = p.d01, dp23 = p.d23, dp13 = p.d13, dp20 = p.d02, dp12 = p.d12, dp03 = p.d03;
  out[0] = low(((dp01 - dp23) * u2 + (dp13 + dp20) * u1 + p.e12 * u0) >> 12);
  out[1] = low(((dp12 + dp03) * u2 + p.e01 * u1 + (dp20 - dp13) * u0) >> 12);
  out[2] = low((p.e02 * u2 + (dp12 - dp03) * u1 + (dp23 + dp01) * u0) >> 12);
}

}  // namespace plankrun::runtime::freelook
