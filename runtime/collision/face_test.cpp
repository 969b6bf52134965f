// The face test of one static collision object against the line: faces
// whose cached box touches the line's box (widened by four units) and that
// the face masks let count go on to the plane and edge tests; the nearest
// solid crossing becomes the query's hit. Command-point faces are not solid:
// a query that asks for them and crosses one fires the object's command
// point once, after its faces.

#include "runtime/collision/collision_kit.h"
#include "runtime/collision/collision_records.h"
#include "runtime/m3d/collision_object_view.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/m3d/psx_model_view.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/skaterkit/assertion_points.h"

namespace plankrun::runtime::collision {

namespace {

using Face = guest::CollisionFacePrefixView;
using Line = guest::SLineInfoView;
using mathkit::gte::dot3;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_sub;
using skaterkit::stamp_assertion;

constexpr std::uint32_t kUnitBits = ~0xFFFu;
constexpr std::int32_t kWidening = 0x4000;  // four units
constexpr std::int32_t kEndParameter = 0x4000;
constexpr std::uint32_t kMostFaces = 999;
constexpr std::int32_t kPlaneTolerance = 2047;
constexpr std::int32_t kNoModel = -1;
constexpr std::uint32_t kNoEnvironment = 0xFFFFFFFF;
constexpr std::uint32_t kSurfaceNever = 1;         // surface low bits 1: the face never counts
constexpr std::uint32_t kSurfaceCommandPoint = 2;  // bit 1: a command-point face

struct Vec {
  std::int32_t x, y, z;
};

Vec vertex_at(flat_memory::RetailMemory& memory, const guest::RuntimePsxModelView& model, std::uint32_t index) {
  const guest::CollisionVertexRecordView v(memory, model.vertex(index));
  return {views::component(v, 0), views::component(v, 1), views::component(v, 2)};
}

Vec minus(const Vec& a, const Vec& b) { return {wrap_sub(a.x, b.x), wrap_sub(a.y, b.y), wrap_sub(a.z, b.z)}; }

// (p x q) . d in double precision, each step rounded to double.
double triple(const Vec& p, const Vec& q, const Vec& d) {
  const double px = p.x, py = p.y, pz = p.z, qx = q.x, qy = q.y, qz = q.z;
  return (py * qz - pz * qy) * d.x + (pz * qx - px * qz) * d.y + (px * qy - py * qx) * d.z;
}

std::int32_t magnitude(std::int32_t value) { return value < 0 ? wrap_sub(0, value) : value; }

}  // namespace

// 0x462A20 M3D_CollisionFaceTest
void CollisionKit::collision_face_test(std::uint32_t object_address, std::uint32_t line_address,
                                       std::uint32_t slot_address) {
  auto& memory = bridge.memory;
  auto& services = bridge.services;
  const guest::RuntimeCollisionObjectView object(memory, object_address);
  const Line line(memory, line_address);
  const CollisionCacheSlotView slot(memory, slot_address);

  stamp_assertion(bridge, 510, texts::kColijFile);
  if (object.angle(2) != 0 || object.angle(1) != 0 || object.angle(0) != 0) services.assert_failed(texts::kRotatedObject);
  std::int32_t low[3], high[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    low[axis] = views::line_low(line, axis);
    high[axis] = views::line_high(line, axis);
  }
  stamp_assertion(bridge, 584, texts::kColijFile);
  if (slot.object() != object_address) services.assert_failed(texts::kSlotObject);

  const std::uint32_t n = slot.face_count();
  const std::int32_t first = slot.first_box();
  const std::uint32_t model_address = views::model_of(memory, object);
  const guest::RuntimePsxModelView model(memory, model_address);
  stamp_assertion(bridge, 611, texts::kColijFile);
  if (slot.model() != model_address) services.assert_failed(texts::kSlotModel);
  stamp_assertion(bridge, 612, texts::kColijFile);
  if (n != model.face_count()) services.assert_failed(texts::kSlotFaceCount);
  stamp_assertion(bridge, 613, texts::kColijFile);
  if (n > kMostFaces) services.assert_failed(texts::kTooManyFaces);

  std::int32_t best = line.hit_parameter();
  if (static_cast<std::int32_t>(n) < 1) return;

  std::int32_t lo[3], hi[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    lo[axis] = wrap_sub(static_cast<std::int32_t>(static_cast<std::uint32_t>(low[axis]) & kUnitBits), kWidening);
    hi[axis] = wrap_add(static_cast<std::int32_t>(static_cast<std::uint32_t>(high[axis]) & kUnitBits), kWidening);
  }
  const std::uint32_t exclude = guest::read_scalar<std::uint32_t>(memory, globals::kExcludeMask);
  const std::uint32_t require = guest::read_scalar<std::uint32_t>(memory, globals::kRequireMask);
  const std::uint32_t mask_mode = line.query_mask_mode();
  const std::uint32_t model_index = object.model_index();

  // The line in the object's frame, in whole units.
  std::int32_t from[3], to[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    const std::int32_t origin = object.position(axis) >> 12;
    from[axis] = wrap_sub(line.line_start(axis) >> 12, origin);
    to[axis] = wrap_sub(line.line_end(axis) >> 12, origin);
  }
  const Vec start{from[0], from[1], from[2]}, end{to[0], to[1], to[2]};
  const Vec along = minus(end, start);

  std::int32_t command_model = kNoModel;
  const std::uint32_t normals = model.normals();
  std::uint32_t face_address = model.faces();
  for (std::uint32_t i = 0; i < n; ++i) {
    const Face face(memory, face_address);
    face_address += face.aligned_length();
    const CollisionFaceBoxView box(memory, cache::box_address(static_cast<std::uint32_t>(first) + i));
    if (!(box.min(1) <= hi[1] && box.max(1) >= lo[1] && box.min(0) <= hi[0] && box.max(0) >= lo[0] &&
          box.min(2) <= hi[2] && box.max(2) >= lo[2])) {
      continue;
    }

    const std::uint32_t flag_word = face.flag_word();
    const std::uint32_t surface = face.surface_kind();
    if ((flag_word & exclude) != 0 || (surface & 3) == kSurfaceNever || (flag_word | require) != 0xFFFFFFFF ||
        ((surface & kSurfaceCommandPoint) != 0 && mask_mode == 0)) {
      continue;
    }

    // The plane: the start must lie in front of the face (or on it) and the
    // end behind it, by more than the tolerance unless both do.
    const guest::CollisionNormalRecordView normal_record(memory, normals + 8 * (face.normal_offset() >> 3));
    const Vec normal{views::component(normal_record, 0), views::component(normal_record, 1),
                     views::component(normal_record, 2)};
    const Vec v0 = vertex_at(memory, model, face.vertex_index(0));
    const Vec to_start = minus(start, v0), to_end = minus(end, v0);
    const std::int32_t d0 = dot3(to_start.x, normal.x, to_start.y, normal.y, to_start.z, normal.z);
    const std::int32_t d1 = dot3(to_end.x, normal.x, to_end.y, normal.y, to_end.z, normal.z);
    if (d0 < 0 || d1 > 0) continue;
    if (d0 == 0 && d1 == 0) continue;
    if (!(d0 > kPlaneTolerance || d1 < -kPlaneTolerance)) continue;

    // The edges: the line passes inside every edge of the outline (a quad's
    // outline runs V0, V1, V3, V2).
    const Vec a = minus(v0, start);
    const Vec b = minus(vertex_at(memory, model, face.vertex_index(1)), start);
    const Vec c = minus(vertex_at(memory, model, face.vertex_index(2)), start);
    if (triple(c, a, along) < 0 || triple(a, b, along) < 0) continue;
    if ((face.base_flags() & Face::kTriangle) != 0) {
      if (triple(b, c, along) < 0) continue;
    } else {
      const Vec f = minus(vertex_at(memory, model, face.vertex_index(3)), start);
      if (triple(b, f, along) < 0 || triple(f, c, along) < 0) continue;
    }

    // Every crossed face names its object, before the distance decides.
    line.set_hit_model_index(model_index);
    if ((surface & kSurfaceCommandPoint) != 0) {
      stamp_assertion(bridge, 967, texts::kColijFile);
      if (command_model != kNoModel && command_model != static_cast<std::int32_t>(model_index)) {
        services.assert_failed(texts::kTwoCommandModels);
      }
      command_model = static_cast<std::int32_t>(model_index);
      continue;
    }

    // A later face at the same parameter does not replace the first.
    const std::int32_t t = mul_div(d0, kEndParameter, wrap_sub(d0, d1));
    if (t >= best) continue;
    best = t;
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      const std::int32_t from = line.line_start(axis);
      const std::int32_t delta = wrap_sub(line.line_end(axis), from);
      const std::int32_t part = mul_div(magnitude(delta), t, kEndParameter);
      line.set_hit_position(axis, delta >= 0 ? wrap_add(from, part) : wrap_sub(from, part));
    }
    line.set_hit_parameter(t);
    line.set_hit_body(object_address);
    line.set_hit_face_record(face.address);
    line.set_hit_model_index(model_index);
    line.set_hit_distance(mathkit::q12::product(line.line_length(), t, 1) >> 2);
    guest::write_scalar(memory, globals::kHitNormal + 0, normal.x);
    guest::write_scalar(memory, globals::kHitNormal + 4, normal.y);
    guest::write_scalar(memory, globals::kHitNormal + 8, normal.z);
    guest::write_scalar(memory, globals::kHitFace, face.address);
  }

  if (command_model == kNoModel) return;
  const std::uint32_t environment = bridge.engine_value(address::kSpoolGetEnvIndex, {object.model_slot()});
  stamp_assertion(bridge, 1151, texts::kColijFile);
  if (environment == kNoEnvironment) services.assert_failed(texts::kNoEnvironment);
  guest::write_scalar<std::uint32_t>(memory, globals::kOptionNeedCommandPoint, 0);
  guest::write_scalar<std::uint32_t>(memory, globals::kCommandPointEnvironment, environment ^ 1);
  // A region without an environment has no command-point table: the retail
  // lookup would read the word before the tables, so nothing fires.
  if (environment == kNoEnvironment) return;
  const std::uint32_t table = guest::read_scalar<std::uint32_t>(memory, globals::kCommandPointTables + 4 * environment);
  const std::uint32_t point =
      guest::read_scalar<std::uint32_t>(memory, table + 4 * static_cast<std::uint32_t>(command_model));
  bridge.engine(address::kTriggerCommandPoint, {point, 1});
}

}  // namespace plankrun::runtime::collision
