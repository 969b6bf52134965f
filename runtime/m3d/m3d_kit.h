#pragma once
// M3dKit: the game's small matrix routines on guest Q12 matrices and the
// coprocessor loads from guest records (rotation, translation, background),
// the transforms between frames, the box tests, the culling of world objects
// against the view and against line queries, the face tests of linked
// objects and the line-to-sphere search. It computes with an embedded
// MathKit that carries the precision flag the entry thunks set. Every M3dKit
// works on the same guest register block and the same scratch slots. It
// begins with the collision kit (its bridge and maths kit), on which the
// face cache natives run.

#include <cstdint>

#include "runtime/collision/collision_kit.h"
#include "runtime/mathkit/math_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::m3d {

class M3dKit : public collision::CollisionKit {
 public:
  M3dKit(flat_memory::RetailMemory& memory, RetailServices& services) : CollisionKit(memory, services) {}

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

  // --- Transforms (transforms.cpp) ---
  std::uint32_t transform_vertices(std::uint32_t model, std::uint32_t out, std::int32_t limit, std::uint32_t position);
  void apply_hook_transform(std::uint32_t offset, std::uint32_t pose, std::uint32_t matrix);
  void scale_object_matrix(std::uint32_t object, std::uint32_t matrix);
  void compose_transforms(std::uint32_t out, std::uint32_t a, std::uint32_t b);
  void compose_with_transpose(std::uint32_t out, std::uint32_t a, std::uint32_t b);

  // --- Box tests and box culling (box_tests.cpp) ---
  void order_corners(std::uint32_t p, std::uint32_t q, std::uint32_t flags);
  void corners_to_units(std::uint32_t corners, std::uint32_t p, std::uint32_t q, std::uint32_t flags);
  std::int32_t project_box_corners(std::uint32_t box, std::uint32_t camera);
  void object_corners_in_box(std::uint32_t model, std::int32_t lx, std::int32_t ly, std::int32_t lz, std::int32_t hx,
                             std::int32_t hy, std::int32_t hz, std::int32_t px, std::int32_t py, std::int32_t pz,
                             std::uint32_t flags, std::uint32_t low, std::uint32_t high);
  void cull_objects_in_box(std::uint32_t list, std::uint32_t unused, std::uint32_t corners, std::uint32_t mark);

  // --- View culling (view_culling.cpp) ---
  void cull_objects_to_view(std::uint32_t list, std::uint32_t area_bit);

  // --- Linked-object collision culling (collision_culling.cpp) ---
  void cull_linked_objects(std::uint32_t list, std::uint32_t unused, std::uint32_t query, std::uint32_t stamp);

  // --- Linked model and object face tests (face_tests.cpp) ---
  void test_linked_object_faces(std::uint32_t object, std::uint32_t query);
  void test_linked_model_faces(std::uint32_t model, std::uint32_t buffer, std::uint32_t query, std::uint32_t object);

  // --- Line to sphere (line_to_sphere.cpp) ---
  std::uint32_t line_to_sphere(std::uint32_t start, std::uint32_t end, std::uint32_t result, std::uint32_t list,
                               std::uint32_t excluded, std::int32_t radius_multiplier);

 private:
  // Whether the segment from the box low point L to the box high point H may
  // pass through the object box [A, B]: v holds L, H, A, B and the extent
  // E = H - L, three values each, in whole units. Reads only the registers.
  std::uint32_t box_overlap_test(const std::int32_t (&v)[15]);
};

// The short transform record (24 bytes): rotation i16 [3][3] at +0, as in the
// Q12 matrix record, and an i16 translation x, y, z at +18.
inline constexpr std::uint32_t kShortTransformTranslation = 18;
inline constexpr std::uint32_t kShortTransformSize = 24;

}  // namespace plankrun::runtime::m3d
