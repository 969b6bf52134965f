// M3dKit's line-to-sphere search: among the world objects of a linked list,
// the one whose bounding sphere the segment touches and whose centre projects
// onto the line nearest to the segment start, with that projection point.

#include <algorithm>
#include <cmath>

#include "runtime/bridge/int_vector3_view.h"
#include "runtime/bridge/retail_checks.h"
#include "runtime/m3d/collision_object_view.h"
#include "runtime/m3d/m3d_kit.h"
#include "runtime/m3d/register_loads.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/guest_fields.h"

namespace plankrun::runtime::m3d {

using Gte = guest::RuntimeGteRegisterFileView;
using Object = guest::RuntimeCollisionObjectView;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;
namespace fields = mathkit::fields;

namespace {

constexpr char kLineToSphere[] = "M3dColij_LineToSphere";

constexpr std::uint32_t kHitObject = 0x567A6C;     // u32: the object found, or 0
constexpr std::uint32_t kBestDistance = 0x5643A8;  // i32: along-line distance of the hit (whole units)
constexpr std::int32_t kNoDistance = 0x7FFFFFFF;

// The sum of the three squares of `sqr0` on ir = (x, y, z), 32-bit.
std::int32_t squares(mathkit::MathKit& math, const Gte& registers, const std::int32_t (&v)[3]) {
  detail::set_triple(registers, Gte::kIr, v[0], v[1], v[2]);
  math.sqr0();
  return wrap_add(wrap_add(registers.mac(2), registers.mac(1)), registers.mac(0));
}

// The integer square root of a positive value, rounded down: computed in
// double precision, then corrected to the exact floor.
std::int32_t floor_sqrt(std::int32_t value) {
  auto root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(value)));
  while (root * root > value) --root;
  while ((root + 1) * (root + 1) <= value) ++root;
  return static_cast<std::int32_t>(root);
}

}  // namespace

// 0x464200 M3dColij_LineToSphere
// Returns the hit object (also left at 0x567A6C with its distance at
// 0x5643A8) and writes the projection of its centre onto the line to
// `result`; returns 0 and leaves `result` alone when no sphere is touched.
// On an equal distance the object met first in the list stays.
std::uint32_t M3dKit::line_to_sphere(std::uint32_t start_address, std::uint32_t end_address,
                                     std::uint32_t result_address, std::uint32_t list, std::uint32_t excluded,
                                     std::int32_t radius_multiplier) {
  auto& memory = bridge.memory;
  const Gte registers(memory);
  fields::set_i32_at(memory, kHitObject, 0);
  fields::set_i32_at(memory, kBestDistance, kNoDistance);

  const guest::RuntimeIntVector3View start_view(memory, start_address), end_view(memory, end_address);
  const std::int32_t start[3] = {start_view.x(), start_view.y(), start_view.z()};
  const std::int32_t end[3] = {end_view.x(), end_view.y(), end_view.z()};
  std::int32_t delta[3], span[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    delta[axis] = wrap_sub(end[axis], start[axis]);
    span[axis] = delta[axis] >> 12;
  }
  const std::int32_t s = squares(math, registers, span);
  if (s <= 0) return 0;
  const std::int32_t length = floor_sqrt(s);
  if (length == 0) return 0;

  // The segment direction as a Q12 unit vector, in the rotation diagonal (for
  // the outer products) and the first row of light (for the projection).
  std::int32_t dir[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    dir[axis] = checked_divide(static_cast<std::int32_t>(static_cast<std::uint32_t>(delta[axis]) & ~0xFFFu), length,
                               kLineToSphere);
    registers.set_matrix(Gte::kRotation, axis, axis, dir[axis]);
    registers.set_matrix(Gte::kLight, 0, axis, dir[axis]);
  }
  registers.set_matrix(Gte::kLight, 1, 0, 0);
  std::int32_t box_min[3], box_max[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    box_min[axis] = std::min(start[axis], end[axis]);
    box_max[axis] = std::max(start[axis], end[axis]);
  }

  std::uint32_t hit = 0;
  BoundedLoop walk(kLineToSphere, "the object list", kObjectListLimit);
  for (std::uint32_t address = list; address != 0; address = Object(memory, address).next()) {
    walk.step();
    const Object object(memory, address);
    if (address == excluded || (object.state() & Object::kBeingDestroyed) != 0) continue;

    const std::int32_t r = wrap_mul(static_cast<std::int32_t>(object.radius()), radius_multiplier);
    bool overlaps = true;
    for (std::uint32_t axis = 0; axis < 3 && overlaps; ++axis) {
      const std::int32_t p = object.position(axis);
      overlaps = wrap_add(p, r) >= box_min[axis] && wrap_sub(p, r) <= box_max[axis];
    }
    if (!overlaps) continue;

    std::int32_t rel[3];
    for (std::uint32_t axis = 0; axis < 3; ++axis) rel[axis] = wrap_sub(object.position(axis), start[axis]) >> 12;
    // Squared distance of the centre from the line.
    detail::set_triple(registers, Gte::kIr, rel[0], rel[1], rel[2]);
    math.cross_sf12();
    math.sqr0();
    const std::int32_t off_line = wrap_add(wrap_add(registers.mac(2), registers.mac(1)), registers.mac(0));
    const std::int32_t r_units = r >> 12;
    const std::int32_t rr = wrap_mul(r_units, r_units);
    if (off_line >= rr) continue;

    // Along-line distance of the centre's projection.
    detail::set_triple(registers, Gte::kVec0, rel[0], rel[1], rel[2]);
    math.llv0();
    const std::int32_t p = registers.mac(0);
    if (p >= fields::i32_at(memory, kBestDistance)) continue;

    if (p < 0) {
      if (squares(math, registers, rel) >= rr) continue;  // behind the start: the start must be inside
    } else if (p > length) {
      std::int32_t beyond[3];
      for (std::uint32_t axis = 0; axis < 3; ++axis) beyond[axis] = wrap_sub(object.position(axis), end[axis]) >> 12;
      if (squares(math, registers, beyond) >= rr) continue;  // beyond the end: the end must be inside
    }
    fields::set_i32_at(memory, kBestDistance, p);
    fields::set_i32_at(memory, kHitObject, static_cast<std::int32_t>(address));
    hit = address;
  }
  if (hit == 0) return 0;

  // The point on the line at the best distance.
  detail::set_triple(registers, Gte::kIr, dir[0], dir[1], dir[2]);
  registers.set16(Gte::kIr0, fields::i32_at(memory, kBestDistance));
  math.interpolate_gpf12();
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    const auto shifted = static_cast<std::int32_t>(static_cast<std::uint32_t>(registers.mac(axis)) << 12);
    mathkit::views::set_component(guest::RuntimeIntVector3View(memory, result_address), axis,
                                  wrap_add(shifted, start[axis]));
  }
  return hit;
}

}  // namespace plankrun::runtime::m3d
