// M3dKit's face tests of one linked world object against a line query: the
// object's model is brought into the query frame (the line running along +z
// from the origin to the line length), rejected when all its vertices lie on
// one side of the line, and otherwise face by face tested for the nearest hit;
// a trigger face reports the object and fires its command point.

#include "runtime/bridge/retail_checks.h"
#include "runtime/m3d/clipped_vertex_view.h"
#include "runtime/m3d/collision_object_view.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/m3d/m3d_kit.h"
#include "runtime/m3d/psx_model_view.h"
#include "runtime/m3d/register_loads.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/guest_fields.h"

namespace plankrun::runtime::m3d {

using Gte = guest::RuntimeGteRegisterFileView;
using Object = guest::RuntimeCollisionObjectView;
using Vertex = guest::RuntimeClippedVertexView;
using Face = guest::CollisionFacePrefixView;
using mathkit::gte::wrap_sub;
namespace fields = mathkit::fields;

namespace {

constexpr char kTestLinkedModelFaces[] = "Collision_TestLinkedModelFaces";

constexpr std::uint32_t kVertexBuffer = 0x5620BC;      // u32: one outcode vertex record per model vertex
constexpr std::uint32_t kExclusionMask = 0x567A60;     // u32 face exclusion mask of the query
constexpr std::uint32_t kInclusionMask = 0x567A68;     // u32: a face needs every bit that is clear here
constexpr std::uint32_t kHitModelSlot = 0x567A64;      // u32: -1, or the model index a trigger face reported
constexpr std::uint32_t kObjectTransform = 0x567BB0;   // Q12 matrix record: object to query frame
constexpr std::uint32_t kLastHitFace = 0x56438C;       // u32
constexpr std::uint32_t kLastHitNormal = 0x564390;     // i32 x, y, z
constexpr std::uint32_t kCommandPointTables = 0x56D41C;  // u32 per environment index
constexpr std::uint32_t kCommandPointWord = 0x567C80;  // written 0 before a command point fires
constexpr std::uint32_t kEnvironmentWord = 0x56DB2C;   // written the environment index XOR 1
constexpr std::uint32_t kVertexOffset = 0x7FF00BE0;    // i32 x, y, z added to every vertex

// Retail assertion texts.
constexpr std::uint32_t kNoVerticesText = 0x533CA0;
constexpr std::uint32_t kNoEnvironmentText = 0x533AC0;

// Retail functions called by address.
constexpr std::uint32_t kSpoolGetEnvIndex = 0x4B3990;
constexpr std::uint32_t kTrigTriggerCommandPoint = 0x4C4BD0;

constexpr std::uint32_t kNoSlot = 0xFFFFFFFF;

// The outer product of (p.x, a.x, b.x) with (p.y, a.y, b.y): M1 = a.x b.y -
// b.x a.y, M2 = b.x p.y - p.x b.y, M3 = p.x a.y - a.x p.y.
struct Edges {
  std::int32_t m1, m2, m3;
};
Edges edges(mathkit::MathKit& math, const Gte& registers, const Vertex& p, const Vertex& a, const Vertex& b) {
  registers.set_matrix(Gte::kRotation, 0, 0, p.x());
  registers.set_matrix(Gte::kRotation, 1, 1, a.x());
  registers.set_matrix(Gte::kRotation, 2, 2, b.x());
  detail::set_triple(registers, Gte::kIr, p.y(), a.y(), b.y());
  math.cross_sf0();
  return {registers.mac(0), registers.mac(1), registers.mac(2)};
}

// Whether the query line (x = y = 0 in the query frame) passes the face:
// through P0 P1 P2, or for a quadrilateral through P3 P1 P2.
bool line_passes(mathkit::MathKit& math, const Gte& registers, const Vertex (&corner)[4], bool triangle) {
  const Edges first = edges(math, registers, corner[0], corner[1], corner[2]);
  if (first.m1 >= 0) return first.m2 >= 0 && first.m3 >= 0;
  if (triangle) return false;
  const Edges second = edges(math, registers, corner[3], corner[1], corner[2]);
  return wrap_sub(0, second.m2) >= 0 && wrap_sub(0, second.m3) >= 0;
}

}  // namespace

// 0x463E50 Collision_TestLinkedObjectFaces
void M3dKit::test_linked_object_faces(std::uint32_t object_address, std::uint32_t query_address) {
  auto& memory = bridge.memory;
  const Gte registers(memory);
  const Object object(memory, object_address);
  const guest::SLineInfoView query(memory, query_address);

  detail::load_matrix_register(memory, Gte::kLightColour, query.query_matrix());
  const std::uint32_t model = collision::views::model_of(memory, object);
  if (guest::RuntimePsxModelView(memory, model).vertex_count() == 0) bridge.services.assert_failed(kNoVerticesText);
  const std::uint32_t buffer = fields::u32_at(memory, kVertexBuffer);

  std::int32_t d[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis) d[axis] = wrap_sub(object.position(axis), query.line_start(axis)) >> 12;

  const bool unrotated = object.angle(0) == 0 && object.angle(1) == 0 && object.angle(2) == 0;
  const bool scaled = (object.flags() & Object::kScaled) != 0;
  if (unrotated && !scaled) {
    for (std::uint32_t axis = 0; axis < 3; ++axis) fields::set_i32_at(memory, kVertexOffset + 4 * axis, d[axis]);
    detail::set_words(registers, Gte::kTranslation, 0, 0, 0);
  } else {
    std::int32_t t[3];
    if (query.vertical_query() != 0) {
      // The query matrix is the fixed axis swap (x, -z, y).
      t[0] = d[0];
      t[1] = wrap_sub(query.line_start(2), object.position(2)) >> 12;
      t[2] = d[1];
    } else {
      detail::set_triple(registers, Gte::kVec0, d[0], d[1], d[2]);
      math.lcv0();
      for (std::uint32_t axis = 0; axis < 3; ++axis) t[axis] = registers.mac(axis);
    }
    const guest::RuntimeQ12MatrixView transform(memory, kObjectTransform);
    for (std::uint32_t axis = 0; axis < 3; ++axis) transform.set_translation(axis, t[axis]);
    detail::set_words(registers, Gte::kTranslation, t[0], t[1], t[2]);
    for (std::uint32_t axis = 0; axis < 3; ++axis) fields::set_i32_at(memory, kVertexOffset + 4 * axis, 0);

    if (!unrotated) {
      rotation_from_angles(object_address + Object::kAngles, kObjectTransform);
      if (scaled) scale_object_matrix(object_address, kObjectTransform);
    } else {
      set_identity_matrix(kObjectTransform);
      scale_object_matrix(object_address, kObjectTransform);
    }
    multiply_by_light(kObjectTransform, kObjectTransform);
    detail::load_matrix_register(memory, Gte::kLightColour, kObjectTransform);
  }

  if ((transform_vertices(model, buffer, query.line_length(), kVertexOffset) & Vertex::kAllSides) != 0) return;

  fields::set_i32_at(memory, kHitModelSlot, -1);
  test_linked_model_faces(model, buffer, query_address, object_address);
  const std::uint32_t slot = fields::u32_at(memory, kHitModelSlot);
  if (slot == kNoSlot) return;

  const std::uint32_t environment = bridge.engine_value(kSpoolGetEnvIndex, {object.model_slot()});
  if (environment == kNoSlot) bridge.services.assert_failed(kNoEnvironmentText);
  fields::set_i32_at(memory, kCommandPointWord, 0);
  fields::set_i32_at(memory, kEnvironmentWord, static_cast<std::int32_t>(environment ^ 1));
  // With no environment there is no command-point table to look in: the
  // retail lookup would read the word before the tables and fire whatever
  // that leads to, so nothing fires.
  if (environment == kNoSlot) return;
  const std::uint32_t table = fields::u32_at(memory, kCommandPointTables + 4 * environment);
  const std::uint32_t command_point = fields::u32_at(memory, table + 4 * slot);
  bridge.engine(kTrigTriggerCommandPoint, {command_point, 1});
}

// 0x4F4C50 Collision_TestLinkedModelFaces
// Keeps the nearest solid face hit in the query record; a trigger face only
// reports the object's model index to the hit model slot (when the query
// asks for it). The hit position is recomputed at the end, hit or not.
void M3dKit::test_linked_model_faces(std::uint32_t model_address, std::uint32_t buffer, std::uint32_t query_address,
                                     std::uint32_t object_address) {
  auto& memory = bridge.memory;
  const Gte registers(memory);
  const guest::RuntimePsxModelView model(memory, model_address);
  const guest::SLineInfoView query(memory, query_address);
  const Object object(memory, object_address);

  // light: row 3 column 3 = line length + 2, everything else 0.
  for (std::uint32_t i = 0; i < 8; ++i) registers.set16(Gte::kLight + 2 * i, 0);
  const std::int32_t length = query.line_length();
  registers.set_matrix(Gte::kLight, 2, 2, (length & 0xFFFF) + 2);

  const std::uint32_t exclusion = fields::u32_at(memory, kExclusionMask);
  const std::uint32_t inclusion = fields::u32_at(memory, kInclusionMask);
  const std::uint32_t normals = model.normals();
  const std::uint32_t face_count = model.face_count();
  std::uint32_t face_address = model.faces();
  for (std::uint32_t n = 0; n < face_count; ++n) {
    const Face face(memory, face_address);
    face_address += face.length();

    const std::uint32_t kind = face.surface_kind();
    const std::uint32_t normal_field = face.normal_offset();
    const std::uint32_t key = (kind << 16) | normal_field;
    if ((key & exclusion) != 0 || (kind & 3) == 1 || (key | inclusion) != 0xFFFFFFFF) continue;

    // All four records are read, also for a triangle.
    const auto corner_record = [&](std::uint32_t corner) {
      return Vertex::in_buffer(memory, buffer, face.vertex_index(corner));
    };
    const Vertex corner[4] = {corner_record(0), corner_record(1), corner_record(2), corner_record(3)};
    const std::uint32_t shared =
        corner[0].outcode() & corner[1].outcode() & corner[2].outcode() & corner[3].outcode();
    if ((shared & Vertex::kAllSides) != 0) continue;
    if (!line_passes(math, registers, corner, (face.flags() & Face::kTriangle) != 0)) continue;

    // The face's plane: ir = its normal in the query frame.
    const std::uint32_t normal = normals + (normal_field & ~7u);
    detail::set_triple(registers, Gte::kVec0, fields::i16_at(memory, normal), fields::i16_at(memory, normal + 2),
                       fields::i16_at(memory, normal + 4));
    math.lcv0();
    const std::int32_t nz = registers.ir(2);
    registers.set_matrix(Gte::kLight, 0, 0, corner[0].x());
    registers.set_matrix(Gte::kLight, 0, 1, corner[0].y());
    registers.set_matrix(Gte::kLight, 0, 2, corner[0].z());
    math.llir_sf0();
    const std::int32_t along = registers.mac(0);     // P0 . n
    const std::int32_t far_end = registers.mac(2);   // (length + 2) n.z
    if (along > 0 || along < far_end) continue;
    const std::int32_t h = nz == 0 ? along : checked_divide(along, nz, kTestLinkedModelFaces);

    if ((kind & Face::kTriggerSurface) != 0) {
      if (query.query_mask_mode() != 0) fields::set_i32_at(memory, kHitModelSlot, static_cast<std::int32_t>(object.model_index()));
      continue;
    }
    if (wrap_sub(query.hit_distance(), h) <= 0) continue;
    query.set_hit_body(object_address);
    query.set_hit_distance(h);
    query.set_hit_face_record(face.address);
    query.set_hit_model_index(object.model_index());
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      fields::set_i32_at(memory, kLastHitNormal + 4 * axis, fields::i16_at(memory, normal + 2 * axis));
    }
    fields::set_i32_at(memory, kLastHitFace, static_cast<std::int32_t>(face.address));
  }

  // The hit position: start + (end - start) x hit distance / length.
  const std::int32_t ratio = checked_divide(
      static_cast<std::int32_t>(static_cast<std::uint32_t>(query.hit_distance()) << 12), length, kTestLinkedModelFaces);
  detail::set_words(registers, Gte::kMac, query.line_start(0), query.line_start(1), query.line_start(2));
  detail::set_triple(registers, Gte::kIr, wrap_sub(query.line_end(0), query.line_start(0)) >> 12,
                     wrap_sub(query.line_end(1), query.line_start(1)) >> 12,
                     wrap_sub(query.line_end(2), query.line_start(2)) >> 12);
  registers.set16(Gte::kIr0, ratio);
  math.interpolate_gpl0();
  for (std::uint32_t axis = 0; axis < 3; ++axis) query.set_hit_position(axis, registers.mac(axis));
}

}  // namespace plankrun::runtime::m3d
