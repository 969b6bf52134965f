// What a query's hit becomes for the physics: the hit face's normal turned
// by the hit object's rotation into the record, and the hit face's surface
// properties published into the globals the ground and air physics read.

#include "runtime/bridge/scalar_views.h"
#include "runtime/collision/collision_kit.h"
#include "runtime/collision/collision_records.h"
#include "runtime/m3d/collision_object_view.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/m3d/psx_model_view.h"
#include "runtime/m3d/register_loads.h"
#include "runtime/mathkit/q12_matrix_view.h"

namespace plankrun::runtime::collision {

using Gte = guest::RuntimeGteRegisterFileView;

// 0x463D50 M3D_CommitCollisionSurface
// 1 when the query hit something, else 0 (the normal is then left as it was).
std::uint32_t CollisionKit::commit_collision_surface(std::uint32_t line_address) {
  auto& memory = bridge.memory;
  const guest::SLineInfoView line(memory, line_address);
  const std::uint32_t body = line.hit_body();
  if (body == 0) return 0;

  // Zero angles (every blockmap object) give the identity: the angle
  // functions, the dearest part of a query, are skipped for them.
  const guest::RuntimeCollisionObjectView object(memory, body);
  if (object.angle(0) == 0 && object.angle(1) == 0 && object.angle(2) == 0) {
    const guest::RuntimeQ12MatrixView scratch(memory, globals::kYawMatrix);
    for (std::uint32_t i = 0; i < 9; ++i) scratch.set_element(i, i % 4 == 0 ? 4096 : 0);
  } else {
    math.rotation_from_angles(body + guest::RuntimeCollisionObjectView::kAngles, globals::kYawMatrix);
  }
  m3d::detail::load_matrix_register(memory, Gte::kRotation, globals::kYawMatrix);
  const Gte registers(memory);
  m3d::detail::set_triple(registers, Gte::kVec0, core::views::global_int(memory, globals::kHitNormal),
                          core::views::global_int(memory, globals::kHitNormal + 4),
                          core::views::global_int(memory, globals::kHitNormal + 8));
  math.rtv0();
  for (std::uint32_t axis = 0; axis < 3; ++axis) line.set_hit_normal(axis, registers.ir(axis));
  return 1;
}

// 0x48EA80 M3D_ReadSurfaceFlags
// The hit face's address; the record's own address when nothing was hit (the
// globals then keep the last hit's values).
std::uint32_t CollisionKit::read_surface_flags(std::uint32_t line_address) {
  auto& memory = bridge.memory;
  const guest::SLineInfoView line(memory, line_address);
  if (line.hit_body() == 0) return line_address;

  const guest::CollisionFacePrefixView face(memory, line.hit_face_record());
  const std::uint32_t surface = face.surface_kind();
  const std::uint32_t base = face.base_flags();
  using core::views::set_global_word;
  namespace g = globals;
  set_global_word(memory, g::kSurfaceBit40, surface & 0x40);
  set_global_word(memory, g::kSurfaceNot100, (surface & 0x100) == 0 ? 1 : 0);
  set_global_word(memory, g::kSurfaceNot80, (surface & 0x80) == 0 ? 1 : 0);
  set_global_word(memory, g::kBaseBit80, base & 0x80);
  set_global_word(memory, g::kSurfaceTerrain, (surface >> 9) & 0xF);
  set_global_word(memory, g::kSurfaceFace, face.address);
  return face.address;
}

}  // namespace plankrun::runtime::collision
