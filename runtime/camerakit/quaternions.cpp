// The camera's quaternion objects and their fixed-point maths: object life,
// the Hamilton product, rotations from a vector or about one axis, the
// conversions to and from a Q12 matrix and spherical interpolation. Integer
// steps wrap at 32 bits and shift arithmetically; the trigonometry rounds to
// the caller's precision after each step.

#include <array>
#include <stdexcept>

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"
#include "runtime/camerakit/camera_layout.h"
#include "runtime/camerakit/quaternion_math.h"
#include "runtime/mathkit/q12_float.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;
using namespace layout;
using namespace qmath;

// Copies the caller's rounding flag into both math kits, since slerp uses one kit for lengths and
// the other for the arc cosine, and the two must round alike. Without a callback both keep the
// flag they have. The methods that use trigonometry or square roots call this first; compose and
// to_matrix are pure integer work and do not.
void CameraKit::follow_caller_precision() {
  if (caller_precision == nullptr) return;
  const int flag = caller_precision();
  math.precision = flag;
  core.math.precision = flag;
}

// 0x40E000 Camera_QuaternionConstruct
std::uint32_t CameraKit::quaternion_construct(std::uint32_t self, std::uint32_t x, std::uint32_t y, std::uint32_t z,
                                              std::uint32_t w) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, self + 4, x);
  views::set_word_at(memory, self + 8, y);
  views::set_word_at(memory, self + 12, z);
  views::set_word_at(memory, self + 16, w);
  mark_live(memory, self);
  return self;
}

// 0x40E060 Camera_QuaternionCopyConstruct
std::uint32_t CameraKit::quaternion_copy_construct(std::uint32_t self, std::uint32_t source) {
  auto& memory = bridge.memory;
  // The base vtable word stands while the components are copied, and the live one goes in last.
  views::set_word_at(memory, self, kBaseVtable);
  for (std::uint32_t at = 4; at <= 16; at += 4) views::set_word_at(memory, self + at, views::word_at(memory, source + at));
  mark_live(memory, self);
  return self;
}

// 0x40E050 Camera_QuaternionDestruct
void CameraKit::quaternion_destruct(std::uint32_t self) { views::set_word_at(bridge.memory, self, kBaseVtable); }

// 0x40E030 Camera_QuaternionScalarDelete
std::uint32_t CameraKit::quaternion_scalar_delete(std::uint32_t self, std::uint32_t flags) {
  quaternion_destruct(self);
  if ((flags & 1) != 0) core.class_delete(self);
  // The address is returned even when bit 0 of flags had the object deleted, so it must not be
  // dereferenced then.
  return self;
}

// 0x4A9650 Camera_ComposeTransformQ12
std::uint32_t CameraKit::compose(std::uint32_t out, std::uint32_t p, std::uint32_t q) {
  auto& memory = bridge.memory;
  // Both operands are read in full before the first write, so out may be p or q. The product is q
  // times p, in that order, and is not commutative. Each sum is shifted down once, at the end, so
  // it is rounded once: with q = (0, 0, 0, 4096), x is 4096 * xp >> 12, which is xp again.
  const auto [xq, yq, zq, wq] = read_quad(memory, q);
  const auto [xp, yp, zp, wp] = read_quad(memory, p);
  const Quad r{
      add(add(mul(wq, xp), mul(xq, wp)), sub(mul(yq, zp), mul(zq, yp))) >> 12,
      add(add(mul(wq, yp), mul(yq, wp)), sub(mul(zq, xp), mul(xq, zp))) >> 12,
      add(add(mul(wq, zp), mul(zq, wp)), sub(mul(xq, yp), mul(yq, xp))) >> 12,
      sub(sub(sub(mul(wq, wp), mul(xq, xp)), mul(yq, yp)), mul(zq, zp)) >> 12,
  };
  write_quad(memory, out, r);
  mark_live(memory, out);
  return out;
}

// 0x4A9750 Camera_QuaternionFromRotationVector
std::uint32_t CameraKit::from_rotation_vector(std::uint32_t out, std::uint32_t vector) {
  follow_caller_precision();
  auto& memory = bridge.memory;
  const std::int32_t vx = views::int_at(memory, vector);
  const std::int32_t vy = views::int_at(memory, vector + 4);
  const std::int32_t vz = views::int_at(memory, vector + 8);
  // The vector's length is the rotation angle and its direction the axis. The sum wraps, so a
  // single component of 46341 already gives a negative square; that counts as length 0 and yields
  // the identity, as a zero vector does.
  const std::int32_t squared = add(add(mul(vx, vx), mul(vy, vy)), mul(vz, vz));
  const std::int32_t length = squared <= 0 ? 0 : mathkit::q12::floor_sqrt(squared);
  if (length == 0) {
    write_quad(memory, out, {0, 0, 0, kOne});
    mark_live(memory, out);
    return out;
  }
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, kScratch + 4 * i, 0);
  // The unit vector passes through guest scratch memory because normalize works on guest
  // addresses. It is read back before anything is written to out.
  math.normalize(vector, kScratch);
  const std::int32_t ux = views::int_at(memory, kScratch);
  const std::int32_t uy = views::int_at(memory, kScratch + 4);
  const std::int32_t uz = views::int_at(memory, kScratch + 8);
  const auto [s, c] = mathkit::q12::sine_cosine(static_cast<std::int32_t>(half_angle(word(length))), math.precision);
  views::set_word_at(memory, out + 4, word(mul(ux, s) >> 12));
  views::set_word_at(memory, out + 8, word(mul(uy, s) >> 12));
  views::set_word_at(memory, out + 16, word(c));
  views::set_word_at(memory, out + 12, word(mul(uz, s) >> 12));
  mark_live(memory, out);
  return out;
}

namespace {

// A rotation about axis 0 (x), 1 (y) or 2 (z): the cosine first, then the
// three axis words, then the vtable word.
std::uint32_t about_axis(CameraKit& kit, std::uint32_t out, std::uint32_t angle, std::uint32_t axis) {
  kit.follow_caller_precision();
  auto& memory = kit.bridge.memory;
  // 4096 units make a full turn, so an angle of 1024 (90 degrees) takes the sine and cosine of
  // 512. An angle of 4096 gives half angle 2048 and w = -4096, which is still no rotation; the
  // components repeat only every 8192.
  const auto [s, c] = mathkit::q12::sine_cosine(static_cast<std::int32_t>(half_angle(angle)), kit.math.precision);
  views::set_word_at(memory, out + 16, word(c));
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, out + 4 + 4 * i, i == axis ? word(s) : 0);
  mark_live(memory, out);
  return out;
}

}  // namespace

// 0x4A9820 Camera_QuaternionAboutX
std::uint32_t CameraKit::about_x(std::uint32_t out, std::uint32_t angle) { return about_axis(*this, out, angle, 0); }

// 0x4A9870 Camera_QuaternionAboutY
std::uint32_t CameraKit::about_y(std::uint32_t out, std::uint32_t angle) { return about_axis(*this, out, angle, 1); }

// 0x4A98C0 Camera_QuaternionAboutZ
std::uint32_t CameraKit::about_z(std::uint32_t out, std::uint32_t angle) { return about_axis(*this, out, angle, 2); }

// 0x4A9910 Camera_TransformToMatrixQ12
// Leaves the two bytes at +0x12 alone and clears the translation.
void CameraKit::to_matrix(std::uint32_t quaternion, std::uint32_t matrix) {
  auto& memory = bridge.memory;
  const std::int32_t w = views::int_at(memory, quaternion + 16);
  const std::int32_t x = views::int_at(memory, quaternion + 4);
  const std::int32_t y = views::int_at(memory, quaternion + 8);
  const std::int32_t z = views::int_at(memory, quaternion + 12);
  // P(a, b): twice the product over 4096, rounded down.
  const auto p = [](std::int32_t a, std::int32_t b) { return mul(shl(a, 5), b) >> 16; };
  // The same doubled square as p(z, z), reached by an unsigned shift and a cut to 16 bits: z =
  // 4096 gives 8192 either way.
  const auto z2 = static_cast<std::int32_t>(static_cast<std::int16_t>((static_cast<std::uint32_t>(mul(z, z)) >> 11) & 0xFFFF));
  // This is 4096 - p(x, x), shared by the last two diagonal entries. Clearing the low half first
  // rounds the square itself down; otherwise any fraction left in it would make k one smaller. For
  // x = 2048 it is 0x10000000 - 0x08000000, shifted to 2048.
  const std::int32_t k = sub(0x10000000, static_cast<std::int32_t>(word(mul(shl(x, 5), x)) & 0xFFFF0000u)) >> 16;
  const auto put = [&](std::uint32_t row, std::uint32_t column, std::int32_t value) {
    views::set_half_at(memory, matrix + 2 * (3 * row + column), word(value) & 0xFFFF);
  };
  put(0, 0, sub(kOne, add(z2, p(y, y))));
  put(0, 1, add(p(x, y), p(w, z)));
  put(1, 0, sub(p(x, y), p(w, z)));
  put(0, 2, sub(p(x, z), p(w, y)));
  put(1, 1, sub(k, z2));
  put(1, 2, add(p(y, z), p(w, x)));
  put(2, 1, sub(p(y, z), p(w, x)));
  put(2, 0, add(p(x, z), p(w, y)));
  put(2, 2, sub(k, p(y, y)));
  // Because of this clearing, commit_viewport has to set the translation after calling to_matrix.
  for (std::uint32_t at = 0x14; at < 0x20; at += 2) views::set_half_at(memory, matrix + at, 0);
}

// 0x4A9A00 Camera_MatrixToTransformQ12
// Never writes the vtable word; the next-axis table is read on every call.
void CameraKit::from_matrix(std::uint32_t matrix, std::uint32_t quaternion) {
  follow_caller_precision();
  auto& memory = bridge.memory;
  const auto m = [&](std::uint32_t row, std::uint32_t column) {
    return static_cast<std::int32_t>(static_cast<std::int16_t>(views::half_at(memory, matrix + 2 * (3 * row + column))));
  };
  const auto component = [&](std::uint32_t axis, std::int32_t value) {
    // The axis may come from the guest's next-axis table. An index of 3 would land on w at +16, so
    // anything past z is dropped.
    if (axis < 3) views::set_word_at(memory, quaternion + 4 + 4 * axis, word(value));
  };
  const auto inverse_of = [](std::int32_t s) { return s == 0 ? 0 : 0x800000 / s; };
  const std::int32_t trace = add(add(m(0, 0), m(1, 1)), m(2, 2));
  if (trace > 0) {
    // s is twice w in Q12. The identity has trace 12288, so the root is taken of 67108864 and
    // gives 8192, and w is 4096. The inverse is then 1024, which makes each component a quarter of
    // its off-diagonal difference.
    const std::int32_t s = math.isqrt(add(shl(trace, 12), 0x1000000));
    views::set_word_at(memory, quaternion + 16, word(s >> 1));
    const std::int32_t l = inverse_of(s);
    component(0, mul(sub(m(1, 2), m(2, 1)), l) >> 12);
    component(1, mul(sub(m(2, 0), m(0, 2)), l) >> 12);
    component(2, mul(sub(m(0, 1), m(1, 0)), l) >> 12);
    return;
  }
  // With no positive trace w may be near zero and a poor divisor, so the largest diagonal entry
  // picks the component to solve first. Ties keep the lower axis.
  std::uint32_t i = m(0, 0) < m(1, 1) ? 1 : 0;
  if (m(i, i) < m(2, 2)) i = 2;
  // j and k must follow i cyclically (1, 2 after 0), or the sign of w below would flip against the
  // branch above.
  const std::uint32_t j = views::word_at(memory, kNextAxis + 4 * i);
  const std::uint32_t k = views::word_at(memory, kNextAxis + 4 * j);
  // A half turn about x has the diagonal 4096, -4096, -4096: s is 8192, x becomes 4096 and w 0.
  const std::int32_t s = math.isqrt(add(shl(sub(m(i, i), add(m(k, k), m(j, j))), 12), 0x1000000));
  component(i, s >> 1);
  const std::int32_t l = inverse_of(s);
  views::set_word_at(memory, quaternion + 16, word(mul(sub(m(j, k), m(k, j)), l) >> 12));
  component(j, mul(add(m(i, j), m(j, i)), l) >> 12);
  component(k, mul(add(m(i, k), m(k, i)), l) >> 12);
}

// 0x4A9BF0 Camera_SlerpTransformQ12
// a and b arrive by value, so out may be either source; its vtable word is
// not written.
void CameraKit::slerp(const QuaternionWords& a_words, const QuaternionWords& b_words, std::uint32_t t,
                      std::uint32_t out) {
  follow_caller_precision();
  auto& memory = bridge.memory;
  Quad a = normalised(quad_of(a_words), math);
  const Quad b = normalised(quad_of(b_words), math);
  std::int32_t cosine = 0;
  for (std::size_t i = 0; i < 4; ++i) cosine = add(cosine, mul(a[i], b[i]));
  cosine >>= 12;
  // A quaternion and its negation are the same rotation, so flipping a makes the blend take the
  // shorter arc. At t = 0 the result may therefore be the negated a.
  if (cosine < 0) {
    for (std::int32_t& c : a) c = sub(0, c);
    cosine = sub(0, cosine);
  }
  // t is Q12: 0 gives a, 4096 gives b.
  const auto ti = static_cast<std::int32_t>(t);
  std::int32_t wa = sub(kOne, ti);
  std::int32_t wb = ti;
  // From a cosine of 0xF80 (3968 of 4096) up, the angle is so small that the plain linear weights
  // serve and no division by a tiny sine is needed. Below it the weights are sin((1 - t) * theta)
  // and sin(t * theta) over sin(theta): at a right angle and t = 2048, both are about 2896.
  if (cosine < 0xF80) {
    const int precision = math.precision;
    const std::int32_t theta = core.acos_ratio_to_angle(cosine);
    const auto sine_of = [&](std::int32_t product) {
      return mathkit::q12::angle_sine((static_cast<std::uint32_t>(product) >> 12) & 0xFFF, precision);
    };
    const std::int32_t sa = sine_of(mul(sub(kOne, ti), theta));
    const std::int32_t sine_theta = mathkit::q12::angle_sine(word(theta) & 0xFFF, precision);
    // Thrown before out has been touched.
    if (sine_theta == 0) throw std::runtime_error("division fault in the camera quaternion math");
    const std::int32_t sb = sine_of(mul(theta, ti));
    wa = divide(shl(sa, 12), sine_theta);
    wb = divide(shl(sb, 12), sine_theta);
  }
  Quad blended{};
  for (std::size_t i = 0; i < 4; ++i) blended[i] = add(mul(b[i], wb), mul(a[i], wa)) >> 12;
  write_quad(memory, out, blended);
  // The blend is brought back to unit length, as linear weights cut inside the sphere and the
  // shifts round down.
  write_quad(memory, out, normalised(read_quad(memory, out), math));
}

// Regroups flat argument words into two records; a0 and b0 fill the vtable slot, which slerp
// ignores.
void CameraKit::slerp_entry(std::uint32_t a0, std::uint32_t a1, std::uint32_t a2, std::uint32_t a3, std::uint32_t a4,
                            std::uint32_t b0, std::uint32_t b1, std::uint32_t b2, std::uint32_t b3, std::uint32_t b4,
                            std::uint32_t t, std::uint32_t out) {
  slerp({a0, a1, a2, a3, a4}, {b0, b1, b2, b3, b4}, t, out);
}

// The shortest signed turn from a to b, after whole turns are masked off: a = 4000, b = 100 gives
// -3900, then 196. An exact half turn keeps its sign, so both 2048 and -2048 can come back.
std::int32_t CameraKit::angle_delta(std::uint32_t a, std::uint32_t b) {
  const std::int32_t d = static_cast<std::int32_t>(b & 0xFFF) - static_cast<std::int32_t>(a & 0xFFF);
  if (d >= 2049) return d - 4096;
  if (d < -2048) return d + 4096;
  return d;
}

}  // namespace plankrun::runtime::camerakit
