// M3dKit's linked-object collision cull: before the face tests of a line
// query, every object of a linked list that the query segment cannot touch
// gets the query's stamp, so that the face tests pass it over. Rotated
// objects get a radius pre-test and see the segment in their own frame;
// scaled ones have their model box scaled.

#include "runtime/bridge/retail_checks.h"
#include "runtime/m3d/collision_object_view.h"
#include "runtime/m3d/m3d_kit.h"
#include "runtime/m3d/psx_model_view.h"
#include "runtime/m3d/register_loads.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/guest_fields.h"

namespace plankrun::runtime::m3d {

using Gte = guest::RuntimeGteRegisterFileView;
using Object = guest::RuntimeCollisionObjectView;
using mathkit::gte::wrap_sub;
namespace fields = mathkit::fields;

namespace {

constexpr char kCullLinkedObjects[] = "Collision_CullLinkedObjects";

// Scratch slots, overwritten on every call.
constexpr std::uint32_t kQueryLow = 0x7FF00B00;    // unit point: query box low point
constexpr std::uint32_t kQueryHigh = 0x7FF00B20;   // unit point: query box high point
constexpr std::uint32_t kSwapFlags = 0x7FF00B40;   // the query's, then a rotated object's, swap flags
constexpr std::uint32_t kWorkFirst = 0x7FF00B60;   // rotated segment start, then the object's low corner
constexpr std::uint32_t kWorkSecond = 0x7FF00B80;  // rotated segment end, then the object's high corner
constexpr std::uint32_t kAngles = 0x7FF00BA0;      // i16 x, y, z: the object's rotation angles
constexpr std::uint32_t kRotation = 0x7FF00BC0;    // Q12 matrix record: the object's rotation

struct Box {
  std::int32_t low[3];
  std::int32_t high[3];
};

std::int32_t unit(flat_memory::RetailMemory& memory, std::uint32_t point, std::uint32_t axis) {
  return fields::i32_at(memory, point + 4 * axis);
}
void set_unit(flat_memory::RetailMemory& memory, std::uint32_t point, std::uint32_t axis, std::int32_t value) {
  fields::set_i32_at(memory, point + 4 * axis, value);
}

// The whole query box lies more than the bounding radius away from the
// object's position on some axis.
bool beyond_radius(std::int32_t r, const Box& q) {
  return r < q.low[0] || r < q.low[1] || r < q.low[2] || q.high[0] < -r || q.high[1] < -r || q.high[2] < -r;
}

}  // namespace

// 0x4F43E0 Collision_CullLinkedObjects
// Only the low 16 bits of the stamp are used; the second argument is ignored.
void M3dKit::cull_linked_objects(std::uint32_t list, std::uint32_t /*unused*/, std::uint32_t query,
                                 std::uint32_t stamp) {
  if (list == 0) return;
  auto& memory = bridge.memory;
  const Gte registers(memory);
  corners_to_units(query, kQueryLow, kQueryHigh, kSwapFlags);
  Box box;
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    box.low[axis] = unit(memory, kQueryLow, axis);
    box.high[axis] = unit(memory, kQueryHigh, axis);
  }
  // Bit k set: the segment's start is the larger point on axis k.
  const std::uint32_t segment_flags = fields::u32_at(memory, kSwapFlags);
  const auto own_stamp = static_cast<std::int16_t>(stamp & 0xFFFF);

  BoundedLoop walk(kCullLinkedObjects, "the object list", kObjectListLimit);
  for (std::uint32_t address = list; address != 0; address = Object(memory, address).next()) {
    walk.step();
    const Object object(memory, address);
    const std::uint32_t flags = object.flags();
    if (object.skipped_by_queries()) {
      object.set_stamp(stamp);
      continue;
    }
    if (object.stamp() == own_stamp) continue;

    const guest::RuntimePsxModelView model(memory, collision::views::model_of(memory, object));
    Box q;  // the query box relative to the object's position
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      const std::int32_t p = object.position(axis) >> 12;
      q.low[axis] = wrap_sub(box.low[axis], p);
      q.high[axis] = wrap_sub(box.high[axis], p);
    }

    Box work = q;
    std::uint32_t object_flags = segment_flags;
    const bool unrotated = object.angle(0) == 0 && object.angle(1) == 0 && object.angle(2) == 0;
    if (!unrotated) {
      if (beyond_radius(model.radius() >> 12, q)) {
        object.set_stamp(stamp);
        continue;
      }
      for (std::uint32_t axis = 0; axis < 3; ++axis) fields::set_i16_at(memory, kAngles + 2 * axis, object.angle(axis));
      math.rotation_from_angles(kAngles, kRotation);
      transpose_matrix(kRotation, kRotation);  // in place: the retail result, not the transpose
      detail::load_matrix_register(memory, Gte::kRotation, kRotation);

      // The segment's two ends, rotated into the object's frame.
      std::int32_t start[3], end[3];
      for (std::uint32_t axis = 0; axis < 3; ++axis) {
        const bool start_high = (segment_flags & (1u << axis)) != 0;
        start[axis] = start_high ? q.high[axis] : q.low[axis];
        end[axis] = start_high ? q.low[axis] : q.high[axis];
      }
      const auto rotate = [&](const std::int32_t (&point)[3], std::uint32_t out) {
        detail::set_triple(registers, Gte::kIr, point[0], point[1], point[2]);
        math.rtir();
        for (std::uint32_t axis = 0; axis < 3; ++axis) set_unit(memory, out, axis, registers.ir(axis));
      };
      rotate(start, kWorkFirst);
      rotate(end, kWorkSecond);
      fields::set_i32_at(memory, kSwapFlags, 0);
      order_corners(kWorkFirst, kWorkSecond, kSwapFlags);
      for (std::uint32_t axis = 0; axis < 3; ++axis) {
        work.low[axis] = unit(memory, kWorkFirst, axis);
        work.high[axis] = unit(memory, kWorkSecond, axis);
      }
      object_flags = fields::u32_at(memory, kSwapFlags);
    }

    object_corners_in_box(model.address, work.low[0], work.low[1], work.low[2], work.high[0], work.high[1],
                          work.high[2], 0, 0, 0, object_flags, kWorkFirst, kWorkSecond);
    if ((flags & Object::kScaled) != 0) {
      for (std::uint32_t axis = 0; axis < 3; ++axis) {
        const std::int64_t s = object.scale(axis);
        for (const std::uint32_t point : {kWorkFirst, kWorkSecond}) {
          const std::int64_t scaled = s * unit(memory, point, axis) / 4096;  // exact, truncated toward zero
          set_unit(memory, point, axis, static_cast<std::int32_t>(static_cast<std::uint32_t>(scaled)));
        }
      }
    }

    const std::int32_t v[15] = {work.low[0],
                                work.low[1],
                                work.low[2],
                                work.high[0],
                                work.high[1],
                                work.high[2],
                                unit(memory, kWorkFirst, 0),
                                unit(memory, kWorkFirst, 1),
                                unit(memory, kWorkFirst, 2),
                                unit(memory, kWorkSecond, 0),
                                unit(memory, kWorkSecond, 1),
                                unit(memory, kWorkSecond, 2),
                                wrap_sub(work.high[0], work.low[0]),
                                wrap_sub(work.high[1], work.low[1]),
                                wrap_sub(work.high[2], work.low[2])};
    if (box_overlap_test(v) == 0) object.set_stamp(stamp);
  }
}

}  // namespace plankrun::runtime::m3d
