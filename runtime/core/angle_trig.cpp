// Float trigonometry on 12-bit angles: the angle sine and cosine of the
// caller's precision (rounding R by the maths kit's flag, truncation T), the
// two rotations about the vertical axis and the direction of two angles. All
// integer work on the results is 32-bit with wrap.

#include "runtime/bridge/int_vector3_view.h"
#include "runtime/core/core_kit.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/mathkit/q12_float.h"

namespace plankrun::runtime::core {

namespace {

using guest::RuntimeIntVector3View;
using mathkit::views::component;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;
using mathkit::views::set_component;

// The rotation of `in` about y by `angle` into `out`, with the components
// shifted right by `pre` before the products and the sums by `post` after.
// The components are read in the retail order: x is read again after out.x
// was written, so a rotation in place computes z from the new x (kept).
void rotate_about_y(CoreKit& kit, std::uint32_t out, std::uint32_t in, std::uint32_t angle, int pre, int post) {
  const RuntimeIntVector3View source(kit.bridge.memory, in), target(kit.bridge.memory, out);
  std::int32_t c = kit.angle_cosine(angle);
  std::int32_t x = component(source, 0);
  std::int32_t s = kit.angle_sine(angle);
  std::int32_t z = component(source, 2);
  set_component(target, 0, wrap_add(wrap_mul(x >> pre, c), wrap_mul(z >> pre, s)) >> post);
  set_component(target, 1, component(source, 1));
  x = component(source, 0);
  z = component(source, 2);
  s = kit.angle_sine(angle);
  c = kit.angle_cosine(angle);
  set_component(target, 2, wrap_sub(wrap_mul(z >> pre, c), wrap_mul(x >> pre, s)) >> post);
}

}  // namespace

std::int32_t CoreKit::angle_sine(std::uint32_t angle) const { return mathkit::q12::angle_sine(angle, math.precision); }

std::int32_t CoreKit::angle_cosine(std::uint32_t angle) const {
  return mathkit::q12::angle_cosine(angle, math.precision);
}

// 0x4C9390 Utils_RotateY
void CoreKit::rotate_y(std::uint32_t out, std::uint32_t in, std::uint32_t angle) {
  rotate_about_y(*this, out, in, angle, 3, 9);
}

// 0x4C9400 Utils_RotateYQ12
void CoreKit::rotate_y_q12(std::uint32_t out, std::uint32_t in, std::uint32_t angle) {
  rotate_about_y(*this, out, in, angle, 12, 0);
}

// 0x4C9500 Camera_DirectionFromAnglesRaw
// The direction of (pitch, yaw) scaled by length x 4096; (0, 0) points along
// -z. The angle words are read afresh for every component.
void CoreKit::direction_from_angles(std::uint32_t out, std::int32_t length, std::uint32_t angles) {
  auto& memory = bridge.memory;
  const RuntimeIntVector3View target(memory, out);
  const auto pitch = [&] { return static_cast<std::uint32_t>(mathkit::fields::i16_at(memory, angles)); };
  const auto yaw = [&] { return static_cast<std::uint32_t>(mathkit::fields::i16_at(memory, angles + 2)); };
  const auto horizontal = [&](std::uint32_t a0) { return wrap_mul(length, angle_cosine(a0)) >> 12; };

  std::uint32_t a0 = pitch();
  std::uint32_t a1 = yaw();
  set_component(target, 0, wrap_sub(0, wrap_mul(angle_sine(a1), horizontal(a0))));
  a0 = pitch();
  set_component(target, 1, wrap_mul(length, angle_sine(a0)));
  a0 = pitch();
  a1 = yaw();
  set_component(target, 2, wrap_sub(0, wrap_mul(angle_cosine(a1), horizontal(a0))));
}

// 0x4CA0A0 Camera_AcosRatioToAngle12
std::int32_t CoreKit::acos_ratio_to_angle(std::int32_t ratio) { return math.acos_ratio_to_angle(ratio); }

}  // namespace plankrun::runtime::core
