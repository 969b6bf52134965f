// Q12 matrices on guest records: rotations about one axis through the
// coprocessor, rotation matrices from three 12-bit angles, product,
// transpose and translation.

#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/math_kit.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/mathkit/q12_matrix_view.h"

namespace plankrun::runtime::mathkit {

using Gte = guest::RuntimeGteRegisterFileView;
using Matrix = guest::RuntimeQ12MatrixView;

namespace {

// Scratch slot of the natives' scratch window for the chained rotation's
// temporary 3x3 matrix (nine i16).
constexpr std::uint32_t kChainScratch = 0x7FF00A00;

// Angle record: i16 angles about x, y, z at +0, +2, +4.
enum Axis : std::uint32_t { kX = 0, kY = 1, kZ = 2 };

std::int32_t angle_about(const flat_memory::RetailMemory& memory, std::uint32_t angles, Axis axis) {
  return fields::i16_at(memory, angles + 2 * axis);
}

// Writes nine elements, element order 0 to 8.
void write_elements(const Matrix& m, const std::int32_t (&elements)[9]) {
  for (std::uint32_t i = 0; i < 9; ++i) m.set_element(i, elements[i]);
}

// The rotation part becomes the identity; the translation is not touched.
void set_identity_rotation(const Matrix& m) {
  for (std::uint32_t i = 0; i < 9; ++i) m.set_element(i, 0);
  for (std::uint32_t d = 0; d < 3; ++d) m.set_at(d, d, 4096);
}

}  // namespace

void MathKit::rotate_columns(std::uint32_t matrix, const std::int32_t (&columns)[3][3]) {
  const Matrix m(bridge.memory, matrix);
  const Gte registers(bridge.memory);
  for (std::uint32_t i = 0; i < 9; ++i) registers.set16(Gte::kRotation + 2 * i, m.element(i));
  for (std::uint32_t column = 0; column < 3; ++column) {
    for (std::uint32_t k = 0; k < 3; ++k) registers.set_ir(k, gte::low16(columns[column][k]));
    rtir();
    for (std::uint32_t row = 0; row < 3; ++row) m.set_at(row, column, registers.ir(row));
  }
}

// 0x4E7C60 Math_RotateMatrixX
std::uint32_t MathKit::rotate_matrix_x(std::int32_t angle, std::uint32_t matrix) {
  const auto [s, c] = q12::sine_cosine(angle, precision);
  const std::int32_t v[3][3] = {{4096, 0, 0}, {0, c, s}, {0, -s, c}};
  rotate_columns(matrix, v);
  return matrix;
}

// 0x4E7DE0 Math_RotateMatrixY
std::uint32_t MathKit::rotate_matrix_y(std::int32_t angle, std::uint32_t matrix) {
  const auto [s, c] = q12::sine_cosine(angle, precision);
  const std::int32_t v[3][3] = {{c, 0, -s}, {0, 4096, 0}, {s, 0, c}};
  rotate_columns(matrix, v);
  return matrix;
}

// 0x4E7F60 Math_RotateMatrixZ
std::uint32_t MathKit::rotate_matrix_z(std::int32_t angle, std::uint32_t matrix) {
  const auto [s, c] = q12::sine_cosine(angle, precision);
  const std::int32_t v[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 4096}};
  rotate_columns(matrix, v);
  return matrix;
}

// 0x4E80E0 Math_RotationMatrixFromAngles
// m = Ry(A.y) x Rx(A.x) x Rz(A.z), rounded step by step; translation untouched.
std::uint32_t MathKit::rotation_from_angles(std::uint32_t angles, std::uint32_t matrix) {
  set_identity_rotation(Matrix(bridge.memory, matrix));
  rotate_matrix_y(angle_about(bridge.memory, angles, kY), matrix);
  rotate_matrix_x(angle_about(bridge.memory, angles, kX), matrix);
  rotate_matrix_z(angle_about(bridge.memory, angles, kZ), matrix);
  return matrix;
}

// 0x4E8140 Math_RotationMatrixFromAnglesZYX
// m = Rz(A.z) x Ry(A.y) x Rx(A.x).
std::uint32_t MathKit::rotation_from_angles_zyx(std::uint32_t angles, std::uint32_t matrix) {
  set_identity_rotation(Matrix(bridge.memory, matrix));
  rotate_matrix_z(angle_about(bridge.memory, angles, kZ), matrix);
  rotate_matrix_y(angle_about(bridge.memory, angles, kY), matrix);
  rotate_matrix_x(angle_about(bridge.memory, angles, kX), matrix);
  return matrix;
}

// 0x4E81A0 Math_RotationMatrixFromAnglesAgain
std::uint32_t MathKit::rotation_from_angles_again(std::uint32_t angles, std::uint32_t matrix) {
  return rotation_from_angles(angles, matrix);
}

// 0x4E8280 Math_RotationMatrixChain
// Rz x Rx x Ry by full truncating products instead of the coprocessor.
std::uint32_t MathKit::rotation_chain(std::uint32_t angles, std::uint32_t matrix) {
  const Matrix m(bridge.memory, matrix);
  const Matrix scratch(bridge.memory, kChainScratch);

  const auto y = q12::sine_cosine(angle_about(bridge.memory, angles, kY), precision);
  for (std::uint32_t i = 0; i < 9; ++i) m.set_element(i, 0);
  m.set_at(0, 2, y.sine);
  m.set_at(0, 0, y.cosine);
  m.set_at(1, 1, 4096);
  m.set_at(2, 0, -y.sine);
  m.set_at(2, 2, y.cosine);

  const auto x = q12::sine_cosine(angle_about(bridge.memory, angles, kX), precision);
  write_elements(scratch, {4096, 0, 0, 0, x.cosine, -x.sine, 0, x.sine, x.cosine});
  matrix_multiply(matrix, kChainScratch, matrix);

  const auto z = q12::sine_cosine(angle_about(bridge.memory, angles, kZ), precision);
  write_elements(scratch, {z.cosine, -z.sine, 0, z.sine, z.cosine, 0, 0, 0, 4096});
  matrix_multiply(matrix, kChainScratch, matrix);
  return matrix;
}

// 0x4E8200 Math_MatrixMultiplyQ12
// Each element is the low 16 bits of the wrapping row-column sum >> 12, with
// no saturation. Everything is read before anything is written, so `out` may
// be either input.
void MathKit::matrix_multiply(std::uint32_t out, std::uint32_t left, std::uint32_t right) {
  const Matrix l(bridge.memory, left), r(bridge.memory, right), o(bridge.memory, out);
  std::int32_t a[9], b[9];
  for (std::uint32_t i = 0; i < 9; ++i) a[i] = l.element(i);
  for (std::uint32_t i = 0; i < 9; ++i) b[i] = r.element(i);
  std::int32_t product[9];
  for (std::uint32_t i = 0; i < 3; ++i) {
    for (std::uint32_t j = 0; j < 3; ++j) {
      product[3 * i + j] = gte::low16(gte::dot3(a[3 * i], b[j], a[3 * i + 1], b[3 + j], a[3 * i + 2], b[6 + j]) >> 12);
    }
  }
  write_elements(o, product);
}

// 0x4E8410 Math_MatrixTranspose
// One element at a time: with `out` equal to `in` the result is the lower
// triangle mirrored into the upper one, not a transpose (kept as retail had it).
void MathKit::matrix_transpose(std::uint32_t in, std::uint32_t out) {
  static constexpr std::uint32_t kFrom[9] = {0, 3, 6, 1, 4, 7, 2, 5, 8};
  const Matrix source(bridge.memory, in), target(bridge.memory, out);
  for (std::uint32_t i = 0; i < 9; ++i) target.set_element(i, source.element(kFrom[i]));
}

// 0x4E8460 Matrix_SetTranslation
void MathKit::matrix_set_translation(std::uint32_t matrix, std::uint32_t vector) {
  std::int32_t t[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis) t[axis] = fields::i32_at(bridge.memory, vector + 4 * axis);
  const Matrix m(bridge.memory, matrix);
  for (std::uint32_t axis = 0; axis < 3; ++axis) m.set_translation(axis, t[axis]);
}

}  // namespace plankrun::runtime::mathkit
