// M3dKit's matrix-record routines: set, copy, transpose and multiply guest
// Q12 matrices, load coprocessor registers from guest records, and one
// multiply-divide in floating point.

#include "runtime/m3d/m3d_kit.h"
#include "runtime/m3d/register_loads.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/mathkit/q12_matrix_view.h"

namespace plankrun::runtime::m3d {

using Gte = guest::RuntimeGteRegisterFileView;
using Matrix = guest::RuntimeQ12MatrixView;
namespace fields = mathkit::fields;
using detail::load_matrix_register;

namespace {

// The three i32 words of a vector record, each read and then stored into
// the register word `transform` makes of it.
template <typename Transform>
void load_vector_register(flat_memory::RetailMemory& memory, std::uint32_t offset, std::uint32_t vector,
                          Transform transform) {
  const Gte registers(memory);
  for (std::uint32_t i = 0; i < 3; ++i) registers.set32(offset + 4 * i, transform(fields::i32_at(memory, vector + 4 * i)));
}

}  // namespace

// 0x4F5390 M3D_RotationMatrixFromAngles
void M3dKit::rotation_from_angles(std::uint32_t angles, std::uint32_t matrix) {
  math.rotation_from_angles(angles, matrix);
}

// 0x4F50D0 GTE_SetBackgroundColour
void M3dKit::set_background_colour(std::uint32_t vector) {
  load_vector_register(bridge.memory, Gte::kBackground, vector, [](std::int32_t word) { return word; });
}

// 0x4F50F0 GTE_SetTranslationQ12
void M3dKit::set_translation(std::uint32_t vector) {
  load_vector_register(bridge.memory, Gte::kTranslation, vector, [](std::int32_t word) { return word >> 12; });
}

// 0x4F5F10 Math_MulDivTruncated
// Never traps: overflow, a zero divisor and NaN all give 0.
std::int32_t M3dKit::mul_div_truncated(std::int32_t a, std::int32_t b, std::int32_t c) {
  return mathkit::q12::mul_div_truncated(a, b, c, math.precision);
}

// 0x4F5430 Matrix_SetIdentityQ12
// The diagonal first (m22, m11, m00), then the other elements 7, 6, 5, 3, 2, 1;
// the translation is untouched.
void M3dKit::set_identity_matrix(std::uint32_t matrix) {
  const Matrix m(bridge.memory, matrix);
  for (std::uint32_t i : {8u, 4u, 0u}) m.set_element(i, 4096);
  for (std::uint32_t i : {7u, 6u, 5u, 3u, 2u, 1u}) m.set_element(i, 0);
}

// 0x4F53E0 Render_TransposeMatrixQ12
// Pair by pair, each element read and at once written: with `in` equal to
// `out` the lower triangle ends mirrored into the upper one, not transposed
// (kept as retail had it).
void M3dKit::transpose_matrix(std::uint32_t in, std::uint32_t out) {
  struct Pair {
    std::uint32_t source, target;
  };
  static constexpr Pair kMap[9] = {{0, 0}, {3, 1}, {6, 2}, {1, 3}, {4, 4}, {7, 5}, {2, 6}, {5, 7}, {8, 8}};
  const Matrix source(bridge.memory, in), target(bridge.memory, out);
  for (const Pair& pair : kMap) target.set_element(pair.target, source.element(pair.source));
}

// 0x4F5730 Matrix_CopyQ12
// The nine elements only; the spare bytes and the translation are not copied.
void M3dKit::copy_matrix(std::uint32_t in, std::uint32_t out) {
  const Matrix source(bridge.memory, in), target(bridge.memory, out);
  for (std::uint32_t i = 0; i < 9; ++i) target.set_element(i, source.element(i));
}

// 0x4F56C0 GTE_LoadRotationAndRotateIR
void M3dKit::load_rotation_and_rotate(std::uint32_t matrix) {
  load_matrix_register(bridge.memory, Gte::kRotation, matrix);
  math.rtir();
}

// 0x4F4FE0 GTE_LoadRotationAndTranslation
void M3dKit::load_rotation_and_translation(std::uint32_t transform) {
  load_matrix_register(bridge.memory, Gte::kRotation, transform);
  const Gte registers(bridge.memory);
  for (std::uint32_t i = 0; i < 3; ++i) {
    registers.set32(Gte::kTranslation + 4 * i, fields::i16_at(bridge.memory, transform + kShortTransformTranslation + 2 * i));
  }
}

// 0x4F5460 Matrix_MultiplyByRotationColumns
// out = rotation x in, column by column; each column is written before the
// next is read, so `out` may be `in`.
void M3dKit::multiply_by_rotation(std::uint32_t in, std::uint32_t out) {
  const Matrix source(bridge.memory, in), target(bridge.memory, out);
  const Gte registers(bridge.memory);
  for (std::uint32_t c = 0; c < 3; ++c) {
    for (std::uint32_t r = 0; r < 3; ++r) registers.set_ir(r, source.at(r, c));
    math.rtir();
    for (std::uint32_t r = 0; r < 3; ++r) target.set_at(r, c, registers.ir(r));
  }
}

// 0x4F5780 Matrix_MultiplyByLightColumns
// out = light colour x in; all nine results are written after the last column.
void M3dKit::multiply_by_light(std::uint32_t in, std::uint32_t out) {
  const Matrix source(bridge.memory, in), target(bridge.memory, out);
  const Gte registers(bridge.memory);
  std::int32_t result[3][3];  // [column][row]
  for (std::uint32_t c = 0; c < 3; ++c) {
    for (std::uint32_t r = 0; r < 3; ++r) registers.set_ir(r, source.at(r, c));
    math.lcir();
    for (std::uint32_t r = 0; r < 3; ++r) result[c][r] = registers.ir(r);
  }
  for (std::uint32_t c = 0; c < 3; ++c) {
    for (std::uint32_t r = 0; r < 3; ++r) target.set_at(r, c, result[c][r]);
  }
}

}  // namespace plankrun::runtime::m3d
