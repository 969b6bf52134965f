#pragma once
// M3dKit: the game's small matrix routines on guest Q12 matrices and the
// coprocessor loads from guest records (rotation, translation, background),
// computed with an embedded MathKit that carries the precision flag the entry
// thunks set. Every M3dKit works on the same guest register block.
//
// This file holds the class and its matrix-record routines; it belongs with
// the rest of the kit's family (transforms, box tests and culling) once that
// family has its own folder.

#include <cstdint>

#include "runtime/mathkit/math_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::m3d {

class M3dKit {
 public:
  M3dKit(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services), math(memory, services) {}

  // --- Matrix records and coprocessor loads (m3d_matrix_records.cpp) ---
  void rotation_from_angles(std::uint32_t angles, std::uint32_t matrix);
  void set_background_colour(std::uint32_t vector);
  void set_translation(std::uint32_t vector);
  std::int32_t mul_div_truncated(std::int32_t a, std::int32_t b, std::int32_t c);
  void set_identity_matrix(std::uint32_t matrix);
  void transpose_matrix(std::uint32_t in, std::uint32_t out);
  void copy_matrix(std::uint32_t in, std::uint32_t out);
  void load_rotation_and_rotate(std::uint32_t matrix);
  void load_rotation_and_translation(std::uint32_t transform);
  void multiply_by_rotation(std::uint32_t in, std::uint32_t out);
  void multiply_by_light(std::uint32_t in, std::uint32_t out);

  pcplatform::PcKit bridge;
  mathkit::MathKit math;
};

// The short transform record (24 bytes): rotation i16 [3][3] at +0, as in the
// Q12 matrix record, and an i16 translation x, y, z at +18.
inline constexpr std::uint32_t kShortTransformTranslation = 18;
inline constexpr std::uint32_t kShortTransformSize = 24;

}  // namespace plankrun::runtime::m3d
