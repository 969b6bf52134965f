// Q12 vectors, products and angles on guest records and words, computed in
// x87 extended precision and rounded by the kit's precision flag.

#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/math_kit.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/mathkit/q12_matrix_view.h"

namespace plankrun::runtime::mathkit {

namespace {

q12::Vector3 read_vector(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return {fields::i32_at(memory, address), fields::i32_at(memory, address + 4), fields::i32_at(memory, address + 8)};
}

void write_vector(flat_memory::RetailMemory& memory, std::uint32_t address, const q12::Vector3& v) {
  for (std::uint32_t i = 0; i < 3; ++i) fields::set_i32_at(memory, address + 4 * i, v[i]);
}

}  // namespace

// 0x4E83E0 Math_IntSqrt
std::int32_t MathKit::isqrt(std::int32_t value) { return q12::int_sqrt(value, precision); }

// 0x4E8480 Vector_NormalizeQ12
// Returns the truncated squared length; all of `in` is read before `out` is written.
std::int32_t MathKit::normalize(std::uint32_t in, std::uint32_t out) {
  const q12::Normalized n = q12::normalized(read_vector(bridge.memory, in), precision);
  write_vector(bridge.memory, out, n.unit);
  return n.squared;
}

// 0x4E8560 orig_ratan2
std::int32_t MathKit::ratan2(std::int32_t y, std::int32_t x) { return q12::arc_tangent2(y, x, precision); }

// 0x4E8580 Math_AtanSlopeQ12
std::int32_t MathKit::atan_slope(std::int32_t slope) { return q12::arc_tangent_slope(slope, precision); }

// No retail entry of its own: called by other kits.
std::int32_t MathKit::acos_ratio_to_angle(std::int32_t ratio) { return q12::arc_cosine_ratio(ratio, precision); }

// 0x4E85A0 Fixed_MatrixConvertQ12
// Leaves the matrix's nine elements in the coprocessor's rotation register.
std::uint32_t MathKit::convert_vector(std::uint32_t matrix, std::uint32_t in, std::uint32_t out) {
  using Gte = guest::RuntimeGteRegisterFileView;
  const guest::RuntimeQ12MatrixView m(bridge.memory, matrix);
  const Gte registers(bridge.memory);
  for (std::uint32_t i = 0; i < 9; ++i) registers.set16(Gte::kRotation + 2 * i, m.element(i));
  const q12::Vector3 v = read_vector(bridge.memory, in);
  q12::Matrix3 elements;
  for (std::uint32_t i = 0; i < 9; ++i) elements[i] = static_cast<std::int16_t>(m.element(i));
  write_vector(bridge.memory, out, q12::converted(elements, v, precision));
  return out;
}

// 0x4F5F50 Fixed_CrossSignQ12
std::int32_t MathKit::cross_sign(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  return q12::product_sum_sign(a, b, c, d, precision);
}

// 0x4F5F90 Fixed_DotProductQ12
std::int32_t MathKit::dot_q12(std::uint32_t a, std::uint32_t b) {
  const q12::Vector3 va = read_vector(bridge.memory, a);
  const q12::Vector3 vb = read_vector(bridge.memory, b);
  return q12::dot(va, vb, precision);
}

// 0x4F5FC0 Fixed_MulQ12
std::int32_t MathKit::mul_q12(std::int32_t a, std::int32_t b) { return q12::product(a, b, precision); }

}  // namespace plankrun::runtime::mathkit
