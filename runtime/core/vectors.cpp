// Fixed-point vector utilities: the floor square root all lengths share,
// lengths and normalisation through the coprocessor's square command, the
// dead zone, the component-wise "out" family and the angle mask.

#include "runtime/bridge/retail_checks.h"
#include "runtime/core/core_kit.h"
#include "runtime/core/core_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/mathkit/q12_float.h"

namespace plankrun::runtime::core {

namespace {

using guest::RuntimeIntVector3View;
using mathkit::views::component;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_shl;
using mathkit::gte::wrap_sub;
using mathkit::views::set_component;

constexpr std::uint32_t kSqrtTruncated = 0x4F53B0;  // Math_SqrtTruncated

// Loads IR1..IR3 with the components >> 12 (x, then y, then z), squares them
// with the coprocessor and returns MAC2 + MAC3 + MAC1.
std::int32_t squared_length_through_gte(mathkit::MathKit& math, const RuntimeIntVector3View& v) {
  const guest::RuntimeGteRegisterFileView registers(*v.memory);
  for (std::uint32_t i = 0; i < 3; ++i) registers.set_ir(i, component(v, i) >> 12);
  math.sqr0();
  const std::int32_t mac2 = registers.mac(1);
  const std::int32_t mac3 = registers.mac(2);
  const std::int32_t mac1 = registers.mac(0);
  return wrap_add(wrap_add(mac2, mac3), mac1);
}

void set_out(flat_memory::RetailMemory& memory, std::uint32_t out, const std::int32_t (&v)[3]) {
  views::set_vector(RuntimeIntVector3View(memory, out), static_cast<std::uint32_t>(v[0]),
                    static_cast<std::uint32_t>(v[1]), static_cast<std::uint32_t>(v[2]));
}

// Reads the three components of a and of b (a.x, b.x, a.y, b.y, a.z, b.z),
// then writes op of each pair to out.
template <typename Op>
std::uint32_t pairwise_out(flat_memory::RetailMemory& memory, std::uint32_t out, std::uint32_t a, std::uint32_t b,
                           Op op) {
  const RuntimeIntVector3View va(memory, a), vb(memory, b);
  std::int32_t result[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t left = component(va, i);
    const std::int32_t right = component(vb, i);
    result[i] = op(left, right);
  }
  set_out(memory, out, result);
  return out;
}

// Reads the scalar word first, then v's components, then writes op of each to out.
template <typename Op>
std::uint32_t scalar_out(flat_memory::RetailMemory& memory, std::uint32_t out, std::uint32_t v, std::uint32_t s,
                         Op op) {
  const std::int32_t scalar = mathkit::fields::i32_at(memory, s);
  const RuntimeIntVector3View vv(memory, v);
  std::int32_t result[3];
  for (std::uint32_t i = 0; i < 3; ++i) result[i] = op(component(vv, i), scalar);
  set_out(memory, out, result);
  return out;
}

}  // namespace

// Math_SqrtTruncated, computed here by the cores embedded in other kits and
// called by retail address otherwise.
std::int32_t CoreKit::square_root(std::uint32_t x) {
  if (computes_in_place) return mathkit::q12::floor_sqrt(static_cast<std::int32_t>(x));
  return static_cast<std::int32_t>(bridge.engine_value(kSqrtTruncated, {x}));
}

void CoreKit::fail_division(std::string_view function) { division_by_zero(function); }

// 0x4CA940 Math_Vector3SquaredLength
// Components whose value >> 12 does not fit 16 bits wrap as in the register.
std::int32_t CoreKit::vector_squared_length(std::uint32_t v) {
  return squared_length_through_gte(math, RuntimeIntVector3View(bridge.memory, v));
}

std::int32_t CoreKit::vector_length(std::uint32_t v) {
  return square_root(static_cast<std::uint32_t>(vector_squared_length(v)));
}

// 0x4CA980 Math_Vector3Normalize
// The third component is the already divided second one divided once more
// (kept): the stored z is never read.
void CoreKit::vector_normalize(std::uint32_t v) {
  const std::int32_t length = vector_length(v);
  if (length == 0) return;
  const RuntimeIntVector3View view(bridge.memory, v);
  constexpr std::string_view kName = "Math_Vector3Normalize";
  set_component(view, 0, checked_divide(component(view, 0), length, kName));
  const std::int32_t y = checked_divide(component(view, 1), length, kName);
  set_component(view, 1, y);
  set_component(view, 2, checked_divide(y, length, kName));
}

// 0x4C9470 Utils_CalcUnit
// The Q12 direction of `in`; the zero vector when its length is below one unit.
void CoreKit::unit_vector(std::uint32_t out, std::uint32_t in) {
  const RuntimeIntVector3View source(bridge.memory, in), target(bridge.memory, out);
  const std::int32_t length = square_root(static_cast<std::uint32_t>(squared_length_through_gte(math, source)));
  if (length == 0) {
    views::set_vector(target, 0, 0, 0);
    return;
  }
  for (std::uint32_t i = 0; i < 3; ++i) {
    set_component(target, i, checked_divide(component(source, i), length, "Utils_CalcUnit"));
  }
}

// 0x4CA9B0 Math_Vector3DeadZone
void CoreKit::vector_dead_zone(std::uint32_t v) {
  const RuntimeIntVector3View view(bridge.memory, v);
  for (std::uint32_t i = 0; i < 3; ++i) {
    if (static_cast<std::uint32_t>(component(view, i)) + 2048u <= 4096u) set_component(view, i, 0);
  }
}

// 0x4CABB0 Math_Vector3AddOut
std::uint32_t CoreKit::vector_add_out(std::uint32_t out, std::uint32_t a, std::uint32_t b) {
  return pairwise_out(bridge.memory, out, a, b, wrap_add);
}

// 0x4CABF0 Vector3_Subtract
std::uint32_t CoreKit::vector_subtract_out(std::uint32_t out, std::uint32_t a, std::uint32_t b) {
  return pairwise_out(bridge.memory, out, a, b, wrap_sub);
}

// 0x4CAC30 Math_Vector3MulScalarOut (the scalar by address)
std::uint32_t CoreKit::vector_mul_out(std::uint32_t out, std::uint32_t v, std::uint32_t s) {
  return scalar_out(bridge.memory, out, v, s, wrap_mul);
}

// 0x4CAC60 Math_ScalarMulVector3Out (the scalar by address, first)
std::uint32_t CoreKit::scalar_mul_out(std::uint32_t out, std::uint32_t s, std::uint32_t v) {
  return scalar_out(bridge.memory, out, v, s, [](std::int32_t c, std::int32_t k) { return wrap_mul(k, c); });
}

// 0x4CAC90 Math_Vector3DivScalarOut (the scalar by address)
// A zero scalar stops before v is read; -2^31 / -1 wraps to -2^31.
std::uint32_t CoreKit::vector_div_out(std::uint32_t out, std::uint32_t v, std::uint32_t s) {
  constexpr std::string_view kName = "Math_Vector3DivScalarOut";
  if (mathkit::fields::i32_at(bridge.memory, s) == 0) fail_division(kName);
  return scalar_out(bridge.memory, out, v, s,
                    [&](std::int32_t c, std::int32_t k) { return wrapping_divide(c, k, kName); });
}

// 0x4CACD0 Math_Vector3ShiftRightOut (the count by address, taken mod 32)
std::uint32_t CoreKit::vector_shift_right_out(std::uint32_t out, std::uint32_t v, std::uint32_t n) {
  return scalar_out(bridge.memory, out, v, n, [](std::int32_t c, std::int32_t k) { return c >> (k & 31); });
}

// 0x4CAD00 Math_Vector3ShiftLeftOut (the count by address, taken mod 32)
std::uint32_t CoreKit::vector_shift_left_out(std::uint32_t out, std::uint32_t v, std::uint32_t n) {
  return scalar_out(bridge.memory, out, v, n, [](std::int32_t c, std::int32_t k) { return wrap_shl(c, k & 31); });
}

// 0x4CAD30 Math_Vector3NegateOut
std::uint32_t CoreKit::vector_negate_out(std::uint32_t source, std::uint32_t destination) {
  const RuntimeIntVector3View from(bridge.memory, source);
  const std::int32_t x = wrap_sub(0, component(from, 0));
  const std::int32_t y = wrap_sub(0, component(from, 1));
  const std::int32_t z = wrap_sub(0, component(from, 2));
  set_out(bridge.memory, destination, {x, y, z});
  return destination;
}

// 0x4CAD60 Math_Vector3sMask12
std::uint32_t CoreKit::vector_mask12(std::uint32_t angles) {
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::uint32_t at = angles + 2 * i;
    mathkit::fields::set_i16_at(bridge.memory, at, mathkit::fields::i16_at(bridge.memory, at) & 0xFFF);
  }
  return 4095;
}

}  // namespace plankrun::runtime::core
