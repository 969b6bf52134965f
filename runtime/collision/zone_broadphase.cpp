// The zone broad phase of a prepared line query: the face masks from the
// query option words, the linked objects, then the blockmap cells the line
// crosses in the X-Z plane, in the order the line meets them, each handed to
// the cell walk; at the end the hit surface is committed.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/collision/collision_kit.h"
#include "runtime/collision/collision_records.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/skaterkit/assertion_points.h"

namespace plankrun::runtime::collision {

namespace {

using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;
using skaterkit::stamp_assertion;

constexpr char kBroadphase[] = "M3D_ZoneCollisionBroadphase";

constexpr std::uint32_t kAllBits = 0xFFFFFFFF;
constexpr std::uint32_t kSurface10 = 0x100000;
constexpr std::uint32_t kSurface20 = 0x200000;
constexpr std::uint32_t kSurface40 = 0x400000;
constexpr std::uint32_t kCommandPoint = 0x20000;

std::int32_t magnitude(std::int32_t value) {
  return value < 0 ? wrap_sub(0, value) : value;
}

// A point of the X-Z plane.
struct Point {
  std::int32_t x, z;
};

// Moves P onto the plane where its coordinate `a` equals `plane`; Q is the
// other end point. The other coordinate `b` becomes the exact intersection,
// truncated toward the end point with the smaller b.
void clip(Point& p, const Point& q, std::int32_t Point::*a, std::int32_t Point::*b, std::int32_t plane) {
  const Point& low = p.*b <= q.*b ? p : q;
  const Point& high = &low == &p ? q : p;
  const std::int32_t along = CollisionKit::mul_div(magnitude(wrap_sub(plane, low.*a)), wrap_sub(high.*b, low.*b),
                                                   magnitude(wrap_sub(p.*a, q.*a)));
  p.*b = wrap_add(low.*b, along);
  p.*a = plane;
}

// Hands each blockmap cell the line crosses in the X-Z plane, in the order
// the line meets them, to the cell walk.
void visit_crossed_cells(pcplatform::PcKit& bridge, const RuntimeBlockmapView& blockmap, std::uint32_t line_address) {
  auto& memory = bridge.memory;
  const guest::SLineInfoView line(memory, line_address);
  const std::int32_t x0 = blockmap.x0(), z0 = blockmap.z0(), x1 = blockmap.x1(), z1 = blockmap.z1();
  const std::int32_t size = blockmap.cell_size();
  Point s{views::line_start(line, 0), views::line_start(line, 2)};
  Point e{views::line_end(line, 0), views::line_end(line, 2)};
  const std::int32_t nx = blockmap.count_x(), nz = blockmap.count_z();
  const auto inside = [&](std::int32_t cx, std::int32_t cz) { return cx >= 0 && cx < nx && cz >= 0 && cz < nz; };
  const auto visit = [&](std::int32_t cx, std::int32_t cz) {
    bridge.engine(address::kCollisionCell, {blockmap.cell(cx, cz), line_address});
  };

  // Lines wholly beside the grid meet no cell.
  if ((s.x < x0 && e.x < x0) || (s.x > x1 && e.x > x1) || (s.z < z0 && e.z < z0)) return;
  if (e.x == s.x && e.z == s.z && s.z <= z1) {
    // A vertical line: one cell; a point on the high edge belongs to the
    // last row or column.
    std::int32_t cx = checked_divide(wrap_sub(s.x, x0), size, kBroadphase);
    std::int32_t cz = checked_divide(wrap_sub(s.z, z0), size, kBroadphase);
    stamp_assertion(bridge, 329, texts::kZoneFile);
    if (cx == nx) --cx;
    if (cz == nz) --cz;
    // A cell outside the grid (counts that disagree with the corners) is
    // reported and not visited: its word would lie outside the grid.
    if (inside(cx, cz)) {
      visit(cx, cz);
    } else {
      bridge.services.assert_failed(texts::kCellOutsideGrid);
    }
    return;
  }
  if (s.z > z1 && e.z > z1) return;

  // The segment clipped to the grid, each test on the current values.
  if (s.x < x0) clip(s, e, &Point::x, &Point::z, x0);
  if (e.x < x0) clip(e, s, &Point::x, &Point::z, x0);
  if (s.x > x1) clip(s, e, &Point::x, &Point::z, x1);
  if (e.x > x1) clip(e, s, &Point::x, &Point::z, x1);
  if (s.z < z0) clip(s, e, &Point::z, &Point::x, z0);
  if (e.z < z0) clip(e, s, &Point::z, &Point::x, z0);
  if (s.z > z1) clip(s, e, &Point::z, &Point::x, z1);
  if (e.z > z1) clip(e, s, &Point::z, &Point::x, z1);

  // A grid walk in the manner of a line rasteriser: err tracks which
  // cell border the line crosses next; on a tie (a cell corner) it steps
  // along X first.
  const std::int32_t adx = magnitude(wrap_sub(e.x, s.x)), adz = magnitude(wrap_sub(e.z, s.z));
  const std::int32_t step_x = wrap_sub(e.x, s.x) >= 0 ? 1 : -1;
  const std::int32_t step_z = wrap_sub(e.z, s.z) >= 0 ? 1 : -1;
  const std::int32_t rel_x = wrap_sub(s.x, x0), rel_z = wrap_sub(s.z, z0);
  std::int32_t cx = checked_divide(rel_x, size, kBroadphase);
  std::int32_t fx = wrap_sub(rel_x, wrap_mul(cx, size));
  std::int32_t cz = checked_divide(rel_z, size, kBroadphase);
  std::int32_t fz = wrap_sub(rel_z, wrap_mul(cz, size));
  std::int32_t tx = checked_divide(wrap_sub(e.x, x0), size, kBroadphase);
  std::int32_t tz = checked_divide(wrap_sub(e.z, z0), size, kBroadphase);
  if (cx == nx) {
    --cx;
    fx = wrap_add(fx, size);
  }
  if (cz == nz) {
    --cz;
    fz = wrap_add(fz, size);
  }
  if (tx == nx) --tx;
  if (tz == nz) --tz;

  const std::int32_t a = CollisionKit::mul_div(adx, fz, size), b = CollisionKit::mul_div(adz, fx, size);
  std::int32_t err = wrap_add(e.z > s.z ? wrap_sub(adx, a) : a, e.x > s.x ? wrap_sub(b, adz) : wrap_sub(0, b));

  // Each step moves one cell in a fixed direction, so the walk leaves
  // the grid (and stops) at the latest after nx + nz steps.
  bool left_grid = false;
  while (cx != tx || cz != tz) {
    if (!inside(cx, cz)) {
      left_grid = true;
      break;
    }
    visit(cx, cz);
    if (err >= 0) {
      cx += step_x;
      err = wrap_sub(err, adz);
    } else {
      cz += step_z;
      err = wrap_add(err, adx);
    }
  }
  if (!left_grid && inside(tx, cz)) visit(tx, cz);
}

}  // namespace

// 0x4660B0 M3D_ZoneCollisionBroadphase
void CollisionKit::zone_collision_broadphase(std::uint32_t line_address, std::uint32_t prepare_objects) {
  auto& memory = bridge.memory;
  namespace g = globals;
  using core::views::global_word;
  const RuntimeBlockmapView blockmap(memory);

  stamp_assertion(bridge, 262, texts::kZoneFile);
  if (blockmap.present() == 0) bridge.services.assert_failed(texts::kNoBlockmap);

  std::uint32_t exclude = 0, require = kAllBits;
  if (global_word(memory, g::kOptionLineOfSight) != 0) exclude = kSurface40;
  if (global_word(memory, g::kOptionFlipSurface40) != 0) exclude ^= kSurface40;
  if (global_word(memory, g::kOptionAllowSurface20) == 0) exclude ^= kSurface20;
  if (global_word(memory, g::kOptionNeedSurface10) != 0) require = kAllBits & ~kSurface10;
  if (global_word(memory, g::kOptionNeedCommandPoint) != 0) require ^= kCommandPoint;
  core::views::set_global_word(memory, g::kExcludeMask, exclude);
  core::views::set_global_word(memory, g::kRequireMask, require);

  if (prepare_objects != 0) {
    bridge.engine(address::kPrepareCollisionObjects, {global_word(memory, g::kLinkedObjects), line_address});
  }

  if (blockmap.present() != 0) visit_crossed_cells(bridge, blockmap, line_address);

  bridge.engine(address::kCommitCollisionSurface, {line_address});
}

}  // namespace plankrun::runtime::collision
