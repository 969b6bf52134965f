// RenderKit's object transforms: a world object's matrix record from its
// angles (or a skater's held orientation), scale and position; the rotation
// angles of a matrix; and the clearing of the runtime blockmap grid.

#include "runtime/mathkit/guest_fields.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/renderkit/render_kit.h"

namespace plankrun::runtime::renderkit {

namespace fields = mathkit::fields;

namespace {

// Object record fields.
constexpr std::uint32_t kFlags = 5;              // bit 1: scaled
constexpr std::uint32_t kPosition = 8;           // i32 x, y, z in 1/4096 units
constexpr std::uint32_t kAngles = 20;            // three i16 angles
constexpr std::uint32_t kAnimatedFlags = 216;    // bit 0: orientation from the held matrix
constexpr std::uint32_t kMatrix = 280;           // 32-byte matrix record
constexpr std::uint32_t kTranslation = 300;      // i32 x, y, z of the matrix record
constexpr std::uint32_t kHeldMatrix = 11864;     // a second matrix record

constexpr std::uint32_t kScaled = 0x02;
constexpr std::uint32_t kHeldOrientation = 0x01;

// The runtime blockmap grid's only row: its loaded flag, then 400 cell pointers at +32.
constexpr std::uint32_t kGridRow0 = 0x567F80;
constexpr std::uint32_t kCells = 32;
constexpr std::uint32_t kCellCount = 400;

}  // namespace

// 0x461BF0 M3d_BuildTransform
void RenderKit::build_transform(std::uint32_t object) {
  auto& memory = bridge.memory;
  const std::uint32_t matrix = object + kMatrix;
  if ((guest::read_scalar<std::uint8_t>(memory, object + kAnimatedFlags) & kHeldOrientation) != 0) {
    geometry.copy_matrix(object + kHeldMatrix, matrix);
    for (std::uint32_t row = 0; row < 3; ++row) {
      const std::uint32_t entry = matrix + 6 * row + 2;  // the second column
      fields::set_i16_at(memory, entry, -fields::i16_at(memory, entry));
    }
  } else {
    geometry.rotation_from_angles(object + kAngles, matrix);
  }
  if ((guest::read_scalar<std::uint8_t>(memory, object + kFlags) & kScaled) != 0) {
    geometry.scale_object_matrix(object, matrix);
  }
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    fields::set_i32_at(memory, object + kTranslation + 4 * axis,
                       fields::i32_at(memory, object + kPosition + 4 * axis) >> 12);
  }
}

// 0x4657C0 M3D_MatrixAngles
void RenderKit::matrix_angles(std::uint32_t angles, std::uint32_t matrix) {
  auto& memory = bridge.memory;
  const auto m = [&](std::uint32_t row, std::uint32_t column) {
    return fields::i16_at(memory, matrix + 6 * row + 2 * column);
  };
  const auto square = [](std::int32_t v) { return static_cast<std::uint32_t>(v * v); };
  // The 32-bit sum, as retail adds it; a wrapped (negative) sum has root 0.
  const std::int32_t d = mathkit::q12::floor_sqrt(static_cast<std::int32_t>(square(m(0, 2)) + square(m(2, 2))));
  auto& math = geometry.math;
  fields::set_i16_at(memory, angles, math.ratan2(-m(1, 2), d));
  fields::set_i16_at(memory, angles + 2, math.ratan2(m(0, 2), m(2, 2)));
  fields::set_i16_at(memory, angles + 4, math.ratan2(m(1, 0), m(1, 1)));
}

// 0x466030 Blockmap_ClearRuntimeGrid, 0x466080 Blockmap_ClearGrid0 (row 0)
void RenderKit::blockmap_clear_grid(std::uint32_t row) {
  if (row != 0) return;  // only row 0 exists
  auto& memory = bridge.memory;
  guest::write_scalar(memory, kGridRow0, std::uint32_t{0});
  for (std::uint32_t cell = 0; cell < kCellCount; ++cell) {
    guest::write_scalar(memory, kGridRow0 + kCells + 4 * cell, std::uint32_t{0});
  }
}

}  // namespace plankrun::runtime::renderkit
