// M3dKit's box tests: Q12 corner pairs to ordered boxes in whole units, model
// bounds brought into a box's frame, the test whether the segment across a
// box passes through an object's bounds, the cull of an object list against
// a line query's box, and the screen projection of a box's two corners.

#include <algorithm>

#include "runtime/bridge/retail_checks.h"
#include "runtime/m3d/collision_object_view.h"
#include "runtime/m3d/m3d_kit.h"
#include "runtime/m3d/psx_model_view.h"
#include "runtime/m3d/register_loads.h"
#include "runtime/mathkit/gte_arithmetic.h"

namespace plankrun::runtime::m3d {

using Gte = guest::RuntimeGteRegisterFileView;
using Object = guest::RuntimeCollisionObjectView;
using detail::set_triple;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_sub;
namespace fields = mathkit::fields;

namespace {

// Scratch slots of the box cull: box low and high point, swap flags, object
// low and high point.
constexpr std::uint32_t kBoxLow = 0x7FF00A00;
constexpr std::uint32_t kBoxHigh = 0x7FF00A20;
constexpr std::uint32_t kBoxFlags = 0x7FF00A40;
constexpr std::uint32_t kObjectLow = 0x7FF00A60;
constexpr std::uint32_t kObjectHigh = 0x7FF00A80;

constexpr char kCullObjectsInBox[] = "Collision_CullObjectsAgainstBox";

// Component `axis` of a unit point (three i32 words).
std::int32_t unit(flat_memory::RetailMemory& memory, std::uint32_t point, std::uint32_t axis) {
  return fields::i32_at(memory, point + 4 * axis);
}
void set_unit(flat_memory::RetailMemory& memory, std::uint32_t point, std::uint32_t axis, std::int32_t value) {
  fields::set_i32_at(memory, point + 4 * axis, value);
}

// Loads ir with the low 16 bits of three values and runs the outer product of
// the rotation diagonal with it; the mac results are read back.
struct Mac {
  std::int32_t m0, m1, m2;
};
Mac cross(mathkit::MathKit& math, const Gte& registers, std::int32_t x, std::int32_t y, std::int32_t z) {
  set_triple(registers, Gte::kIr, x, y, z);
  math.cross_sf0();
  return {registers.mac(0), registers.mac(1), registers.mac(2)};
}

}  // namespace

// 0x4F4050 Box_OrderCorners
// Afterwards p <= q on every axis, the exchanged axes are toggled in the
// flags word, and the extents are in the rotation diagonal (R22 first).
void M3dKit::order_corners(std::uint32_t p, std::uint32_t q, std::uint32_t flags) {
  auto& memory = bridge.memory;
  std::int32_t low[3], high[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    low[axis] = unit(memory, p, axis);
    high[axis] = unit(memory, q, axis);
    if (high[axis] < low[axis]) {
      std::swap(low[axis], high[axis]);
      set_unit(memory, p, axis, low[axis]);
      set_unit(memory, q, axis, high[axis]);
      fields::set_i32_at(memory, flags, fields::i32_at(memory, flags) ^ (1 << axis));
    }
  }
  const Gte registers(memory);
  registers.set_matrix(Gte::kRotation, 1, 1, wrap_sub(high[1], low[1]));
  registers.set_matrix(Gte::kRotation, 0, 0, wrap_sub(high[0], low[0]));
  registers.set_matrix(Gte::kRotation, 2, 2, wrap_sub(high[2], low[2]));
}

// 0x4F40D0 Box_CornersToUnits
void M3dKit::corners_to_units(std::uint32_t corners, std::uint32_t p, std::uint32_t q, std::uint32_t flags) {
  auto& memory = bridge.memory;
  for (std::uint32_t axis = 0; axis < 3; ++axis) set_unit(memory, p, axis, unit(memory, corners, axis) >> 12);
  for (std::uint32_t axis = 0; axis < 3; ++axis) set_unit(memory, q, axis, unit(memory, corners + 12, axis) >> 12);
  fields::set_i32_at(memory, flags, 0);
  order_corners(p, q, flags);
}

// 0x4F3F30 Camera_ProjectBoxCorners
// Uses rotation, translation and the projection registers as the caller set
// them for the camera's view. Returns the smaller depth / 4, at most 4095; a
// negative value comes back unchanged.
std::int32_t M3dKit::project_box_corners(std::uint32_t box, std::uint32_t camera) {
  auto& memory = bridge.memory;
  const Gte registers(memory);
  std::int32_t c[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis) c[axis] = fields::i32_at(memory, camera + 4 + 4 * axis) & 0xFFFF;

  struct Projected {
    std::uint32_t screen;
    std::int32_t depth;
  };
  auto project = [&](std::uint32_t corner) {
    set_triple(registers, Gte::kVec0, wrap_sub(unit(memory, corner, 0) >> 12, c[0]),
               wrap_sub(unit(memory, corner, 1) >> 12, c[1]), wrap_sub(unit(memory, corner, 2) >> 12, c[2]));
    math.rtps();
    const auto sx = static_cast<std::uint32_t>(registers.screen_xy(2)) & 0xFFFF;
    const auto sy = static_cast<std::uint32_t>(registers.screen_xy(3)) & 0xFFFF;
    return Projected{(sy << 16) | sx, registers.mac(2)};
  };
  const Projected first = project(box);
  const Projected second = project(box + 12);

  fields::set_i32_at(memory, box + 28, static_cast<std::int32_t>(second.screen));
  fields::set_i32_at(memory, box + 40, first.depth);
  fields::set_i32_at(memory, box + 24, static_cast<std::int32_t>(first.screen));
  fields::set_i32_at(memory, box + 32, 0);
  fields::set_i32_at(memory, box + 36, 4096);
  fields::set_i32_at(memory, box + 44, second.depth);

  const std::int32_t m = std::min(first.depth, second.depth) >> 2;
  return m >= 4095 ? 4095 : m;
}

// 0x4F4130 Box_ObjectCornersRelativeToBox
// The model bounds plus the position, widened by 2 units on every side, then
// mirrored on every axis whose swap flag is set, so that they come out in the
// frame in which the box's second corner is on the high side.
void M3dKit::object_corners_in_box(std::uint32_t model, std::int32_t lx, std::int32_t ly, std::int32_t lz,
                                   std::int32_t hx, std::int32_t hy, std::int32_t hz, std::int32_t px,
                                   std::int32_t py, std::int32_t pz, std::uint32_t flags, std::uint32_t low,
                                   std::uint32_t high) {
  auto& memory = bridge.memory;
  const guest::RuntimePsxModelView psx(memory, model);
  const std::int32_t position[3] = {px, py, pz};
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    set_unit(memory, low, axis, wrap_add(psx.low(axis), position[axis]));
    set_unit(memory, high, axis, wrap_add(psx.high(axis), position[axis]));
  }
  for (std::uint32_t axis = 0; axis < 3; ++axis) set_unit(memory, low, axis, wrap_sub(unit(memory, low, axis), 2));
  for (std::uint32_t axis = 0; axis < 3; ++axis) set_unit(memory, high, axis, wrap_add(unit(memory, high, axis), 2));

  const std::int32_t box_low[3] = {lx, ly, lz}, box_high[3] = {hx, hy, hz};
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    if ((flags & (1u << axis)) == 0) continue;
    const std::int32_t s = wrap_add(box_low[axis], box_high[axis]);
    const std::int32_t old_low = unit(memory, low, axis), old_high = unit(memory, high, axis);
    set_unit(memory, low, axis, wrap_sub(s, old_high));
    set_unit(memory, high, axis, wrap_sub(s, old_low));
  }
}

// Decides from the outer products of the box extent with the corners of the
// object box relative to L. With every extent component at least 1 a segment
// crossing the inside of [A, B] gives 1 and one missing the closed box 0;
// with a zero extent component the steps may also give 1 for a miss (kept as
// retail had it).
std::uint32_t M3dKit::box_overlap_test(const std::int32_t (&v)[15]) {
  const std::int32_t* l = v + 0;
  const std::int32_t* h = v + 3;
  const std::int32_t* a = v + 6;
  const std::int32_t* b = v + 9;
  const std::int32_t* e = v + 12;
  const Gte registers(bridge.memory);
  registers.set_matrix(Gte::kRotation, 0, 0, e[0]);
  registers.set_matrix(Gte::kRotation, 1, 1, e[1]);
  registers.set_matrix(Gte::kRotation, 2, 2, e[2]);

  if (!(a[0] < h[0] && a[1] < h[1] && a[2] < h[2])) return 0;
  const std::int32_t d[3] = {wrap_sub(b[0], l[0]), wrap_sub(b[1], l[1]), wrap_sub(b[2], l[2])};
  if (d[0] < 0 || d[1] < 0 || d[2] < 0) return 0;

  const Mac m = cross(math, registers, d[0], d[1], d[2]);
  const std::int32_t ax = wrap_sub(a[0], l[0]), ay = wrap_sub(a[1], l[1]), az = wrap_sub(a[2], l[2]);
  const std::int32_t bx = d[0], by = d[1], bz = d[2];
  if (m.m0 >= 0) {
    if (m.m2 < 0) {
      const Mac n = cross(math, registers, ax, by, az);
      return n.m0 <= 0 && n.m2 >= 0 ? 1 : 0;
    }
    const Mac n = cross(math, registers, bx, ay, az);
    return n.m1 >= 0 && n.m2 <= 0 ? 1 : 0;
  }
  if (m.m1 < 0) {
    const Mac n = cross(math, registers, bx, ay, az);
    return n.m1 >= 0 && n.m2 <= 0 ? 1 : 0;
  }
  const Mac n = cross(math, registers, ax, ay, bz);
  return n.m0 >= 0 && n.m1 <= 0 ? 1 : 0;
}

// 0x4F4940 Collision_CullObjectsAgainstBox
// Stamps (low 16 bits of `mark`) every object of the zero-ended list of
// object words that the query segment cannot touch; objects it may touch
// keep their stamp. The second argument is never read.
void M3dKit::cull_objects_in_box(std::uint32_t list, std::uint32_t /*unused*/, std::uint32_t corners,
                                 std::uint32_t mark) {
  auto& memory = bridge.memory;
  if (fields::u32_at(memory, list) == 0) return;
  corners_to_units(corners, kBoxLow, kBoxHigh, kBoxFlags);
  std::int32_t extent[3];
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    extent[axis] = wrap_sub(unit(memory, kBoxHigh, axis), unit(memory, kBoxLow, axis));
  }
  const auto stamp = static_cast<std::int16_t>(mark & 0xFFFF);

  BoundedLoop walk(kCullObjectsInBox, "the object list", kObjectListLimit);
  for (std::uint32_t entry = list;; entry += 4) {
    const std::uint32_t address = fields::u32_at(memory, entry);
    if (address == 0) break;
    walk.step();
    const Object object(memory, address);
    if (object.skipped_by_queries()) {
      object.set_stamp(mark);
      continue;
    }
    if (object.stamp() == stamp) continue;

    const std::uint32_t model = collision::views::model_of(memory, object);
    const std::int32_t px = object.position(0) >> 12, py = object.position(1) >> 12, pz = object.position(2) >> 12;
    std::int32_t l[3], h[3];
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      l[axis] = unit(memory, kBoxLow, axis);
      h[axis] = unit(memory, kBoxHigh, axis);
    }
    object_corners_in_box(model, l[0], l[1], l[2], h[0], h[1], h[2], px, py, pz, fields::u32_at(memory, kBoxFlags),
                          kObjectLow, kObjectHigh);
    const std::int32_t v[15] = {l[0],
                                l[1],
                                l[2],
                                h[0],
                                h[1],
                                h[2],
                                unit(memory, kObjectLow, 0),
                                unit(memory, kObjectLow, 1),
                                unit(memory, kObjectLow, 2),
                                unit(memory, kObjectHigh, 0),
                                unit(memory, kObjectHigh, 1),
                                unit(memory, kObjectHigh, 2),
                                extent[0],
                                extent[1],
                                extent[2]};
    if (box_overlap_test(v) == 0) object.set_stamp(mark);
  }
}

}  // namespace plankrun::runtime::m3d
