// Polygon points and rings: making, extending, turning around, copying and
// measuring one polygon of a park's rail geometry.

#include "runtime/bridge/retail_checks.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/genobjs/gen_objs.h"
#include "runtime/worldkit/world_arithmetic.h"
#include "runtime/genobjs/poly_fields.h"

namespace plankrun::runtime::genobjs {

namespace {

using namespace layout;

// Retail assertion texts.
constexpr std::uint32_t kAppendNoPoint = 0x52B158;
constexpr std::uint32_t kCloseEmpty = 0x52B144;
constexpr std::uint32_t kAppendClosed = 0x52B124;
constexpr std::uint32_t kNoTurn = 0x52B16C;
constexpr std::uint32_t kCopyNoSource = 0x52B1A4;
constexpr std::uint32_t kCopyEmptySource = 0x52B190;
constexpr std::uint32_t kCopyBadTurn = 0x52B180;
constexpr std::uint32_t kBoundsEmpty = 0x52B344;
constexpr std::uint32_t kBoundsOnePoint = 0x52B318;
constexpr std::uint32_t kBoundsFewPoints = 0x52B2EC;

// Inclusive limit for each axis: a difference of 6 is near, 7 is not. The slack of the box test in
// poly_merge.cpp must not be smaller.
constexpr std::int32_t kNear = 6;
// Start value for the minimums and, negated, for the maximums. The measured box is exact for
// coordinates from -10000 to 10000.
constexpr std::int32_t kBoundStart = 10000;


}  // namespace

// 0x4417C0 GenPoint_Init
std::uint32_t GenObjs::point_init(std::uint32_t point) {
  // Coordinates and mark are not set here. The caller writes the coordinates, and poly_merge_loops
  // clears the marks before it reads them.
  const PolyFields f(bridge.memory);
  f.set_next(point, 0);
  f.set_owner(point, 0xFFFFFFFFu);
  f.set_attribute(point, 0);
  return point;
}

// 0x4417E0 GenPoint_Near
bool GenObjs::point_near(std::uint32_t a, std::uint32_t b) {
  const PolyFields f(bridge.memory);
  // Each axis is tested alone, so points 6 apart on all three axes are still near. Nearness does
  // not carry over: 0 is near 6 and 6 near 12, but 0 is not near 12.
  const auto close = [](std::int32_t u, std::int32_t v) { return u - v >= -kNear && u - v <= kNear; };
  return close(f.x(a), f.x(b)) && close(f.y(a), f.y(b)) && close(f.z(a), f.z(b));
}

// 0x441830 GenPoly_Init: the box is left as it was.
std::uint32_t GenObjs::poly_init(std::uint32_t poly) {
  const PolyFields f(bridge.memory);
  f.set_head(poly, 0);
  f.set_poly_next(poly, 0);
  f.set_closed(poly, false);
  f.set_count(poly, 0);
  return poly;
}

// 0x441850 GenPoly_FreePoints
void GenObjs::poly_free_ring(std::uint32_t poly) {
  const PolyFields f(bridge.memory);
  std::uint32_t p = f.head(poly);
  BoundedLoop walk("GenPoly_FreePoints", "a polygon's points", kObjectListLimit);
  while (p != 0) {
    walk.step();
    // Read before the block is freed, since the link lives in that block.
    const std::uint32_t n = f.next(p);
    delete_block(p);
    // Ends a closed ring. The head word is not cleared, so the polygon must be deleted or set up
    // again before its points are used.
    if (n == f.head(poly)) break;
    p = n;
  }
}

// 0x441880 GenPoly_Append. A point of 0 and a ring that is already closed are
// reported and left as they are (the point stays unlinked).
void GenObjs::poly_append(std::uint32_t poly, std::uint32_t point, std::uint8_t close) {
  const PolyFields f(bridge.memory);
  const std::uint32_t head = f.head(poly);
  if (point == 0) bridge.services.assert_failed(kAppendNoPoint);
  if (close != 0 && head == 0) bridge.services.assert_failed(kCloseEmpty);
  // Read before the flag is overwritten below, so that a closed ring can be refused unchanged.
  const bool was_closed = f.closed(poly);
  if (was_closed) bridge.services.assert_failed(kAppendClosed);
  if (point == 0 || was_closed) return;
  f.set_closed(poly, close != 0);
  // A closing point links back to the head, while any other ends the chain with 0.
  f.set_next(point, close != 0 ? head : 0);
  if (head == 0) {
    f.set_head(poly, point);
    f.set_count(poly, 1);
    return;
  }
  // The tail is found by walking from the head. Adding P to H, Q with close set gives H, Q, P and
  // back to H, and the count goes from 2 to 3. The box is not measured here.
  f.set_next(f.last(poly), point);
  f.set_count(poly, f.count(poly) + 1);
}

// 0x4419C0 GenPoly_FixWinding. The centre sums wrap at 16 bits, as the
// retail accumulators did.
void GenObjs::poly_fix_winding(std::uint32_t poly) {
  const PolyFields f(bridge.memory);
  const std::uint32_t head = f.head(poly);
  // An open chain has no winding to correct.
  if (!f.closed(poly) || head == 0) return;
  std::int32_t sum_x = 0, sum_z = 0;
  {
    BoundedLoop walk("GenPoly_FixWinding", "a polygon's points", kObjectListLimit);
    std::uint32_t p = head;
    do {
      walk.step();
      sum_x = worldkit::wrap16(sum_x + f.x(p));
      sum_z = worldkit::wrap16(sum_z + f.z(p));
      p = f.next(p);
    } while (p != 0 && p != head);
  }
  // The stored count is the divisor, not the number of points just walked, so it must be up to
  // date.
  const std::int32_t cx = worldkit::wrap16(checked_divide(sum_x, f.count(poly), "GenPoly_FixWinding"));
  const std::int32_t cz = worldkit::wrap16(checked_divide(sum_z, f.count(poly), "GenPoly_FixWinding"));
  BoundedLoop walk("GenPoly_FixWinding", "a polygon's edges", kObjectListLimit);
  for (std::uint32_t p = head;;) {
    walk.step();
    const std::uint32_t q = f.next(p);
    if (q == 0) return;
    // The sign tells which way the edge passes the centre. With the centre at (0,0), the edge from
    // (10,-10) to (10,10) gives 200 and is kept; the opposite edge gives -200 and reverses the
    // ring. An edge in line with the centre gives 0 and leaves the choice to the next one.
    const std::int32_t turn = worldkit::wrap_add(worldkit::wrap_mul(cz - f.z(p), f.x(q) - f.x(p)),
                                                 worldkit::wrap_mul(f.x(p) - cx, f.z(q) - f.z(p)));
    const bool last_edge = q == head;
    if (last_edge && turn <= 0) bridge.services.assert_failed(kNoTurn);
    if (turn < 0) poly_reverse(poly);
    // The first turning edge decides for the whole ring. Walking on after a reversal would follow
    // changed links.
    if (turn != 0 || last_edge) return;  // a ring without a turning edge stays as it is
    p = q;
  }
}

// 0x441AA0 GenPoly_Reverse: a ring keeps its head, a chain's tail becomes its head.
void GenObjs::poly_reverse(std::uint32_t poly) {
  const PolyFields f(bridge.memory);
  const std::uint32_t head = f.head(poly);
  if (head == 0) return;
  std::uint32_t previous = 0, p = head;
  BoundedLoop walk("GenPoly_Reverse", "a polygon's points", kObjectListLimit);
  while (true) {
    walk.step();
    // The old link is saved before it is turned to the previous point. Only links change; owner
    // and attribute stay with their points.
    const std::uint32_t n = f.next(p);
    f.set_next(p, previous);
    if (n == 0 || n == head) break;
    previous = p;
    p = n;
  }
  if (f.closed(poly)) {
    // The head's link was set to 0 in the first pass and must now name the old last point. H, A, B
    // becomes H, B, A as a ring, but B, A, H as a chain.
    f.set_next(head, p);
  } else {
    f.set_head(poly, p);
  }
}

// 0x441AE0 GenPoly_CopyTransformed: quarter turns in x-z, then the move, all
// in 16 bits. A missing source is reported and copies nothing.
std::uint32_t GenObjs::poly_copy_transformed(std::uint32_t destination, std::uint32_t source, std::uint32_t dx,
                                             std::uint32_t dy, std::uint32_t dz, std::uint32_t turn,
                                             std::uint32_t owner) {
  const PolyFields f(bridge.memory);
  if (source == 0) {
    bridge.services.assert_failed(kCopyNoSource);
    return 0;
  }
  if (f.head(source) == 0) bridge.services.assert_failed(kCopyEmptySource);
  if (turn > 3) bridge.services.assert_failed(kCopyBadTurn);
  // The destination should be empty, because its head is overwritten without freeing earlier
  // points. The flag is copied first since the closing step below reads it.
  f.set_closed(destination, f.closed(source));
  // Only the low 16 bits of the move count, taken as signed: 0xFFFF moves by -1.
  const auto mx = static_cast<std::int16_t>(dx), my = static_cast<std::int16_t>(dy),
             mz = static_cast<std::int16_t>(dz);
  std::uint32_t s = f.head(source), made = 0;
  // The count ends the walk on a ring, which has no 0 link.
  for (std::int32_t i = 0; i < f.count(source) && s != 0; ++i) {
    const std::uint32_t point = point_init(new_block(kPointBytes, "polygon point", "GenPoly_CopyTransformed"));
    f.set_next(point, 0);
    if (made == 0) {
      f.set_head(destination, point);
    } else {
      f.set_next(made, point);
    }
    made = point;
    const std::int32_t sx = f.x(s), sz = f.z(s);
    std::int32_t nx = 0, nz = 0;
    // For x 10 and z 3, turn 1 gives (-3, 10), turn 2 (-10, -3) and turn 3 (3, -10). Height is not
    // affected.
    switch (turn) {
      case 0: nx = sx; nz = sz; break;
      case 1: nx = -sz; nz = sx; break;
      case 2: nx = -sx; nz = -sz; break;
      case 3: nx = sz; nz = -sx; break;
      default: break;
    }
    f.set_xyz(point, nx + mx, f.y(s) + my, nz + mz);
    // The owner comes from the caller, while the attribute is carried over from the source point.
    f.set_owner(point, owner);
    f.set_attribute(point, f.attribute(s));
    s = f.next(s);
  }
  // Links the last copy back to the first; an open chain keeps its final 0.
  if (made != 0 && f.closed(destination)) f.set_next(made, f.head(destination));
  return poly_update_bounds(destination);
}

// 0x442970 GenPoly_UpdateBounds
std::uint32_t GenObjs::poly_update_bounds(std::uint32_t poly) {
  // Call this after links or coordinates change: it recounts the points and measures the box anew.
  // Problems are reported, but the results are still written.
  const PolyFields f(bridge.memory);
  const std::uint32_t head = f.head(poly);
  if (head == 0) {
    bridge.services.assert_failed(kBoundsEmpty);
  } else if (f.next(head) == 0) {
    bridge.services.assert_failed(kBoundsOnePoint);
  }
  std::int32_t lo[3] = {kBoundStart, kBoundStart, kBoundStart};
  std::int32_t hi[3] = {-kBoundStart, -kBoundStart, -kBoundStart};
  std::int32_t count = 0;
  BoundedLoop walk("GenPoly_UpdateBounds", "a polygon's points", kObjectListLimit);
  for (std::uint32_t p = head; p != 0;) {
    walk.step();
    const std::int32_t v[3] = {f.x(p), f.y(p), f.z(p)};
    for (int k = 0; k < 3; ++k) {
      if (v[k] < lo[k]) lo[k] = v[k];
      if (v[k] > hi[k]) hi[k] = v[k];
    }
    ++count;
    p = f.next(p);
    // Tested after the step, so the head of a ring is measured once and a chain ends at its 0
    // link.
    if (p == head) break;
  }
  const std::uint32_t fields[6] = {kPolyMinX, kPolyMinY, kPolyMinZ, kPolyMaxX, kPolyMaxY, kPolyMaxZ};
  const std::int32_t values[6] = {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]};
  // An empty polygon stores minimums of 10000 and maximums of -10000, a box turned inside out.
  for (int k = 0; k < 6; ++k) core::views::set_half_at(f.m, poly + fields[k], static_cast<std::uint32_t>(values[k]));
  f.set_count(poly, count);
  if (count <= 1) bridge.services.assert_failed(kBoundsFewPoints);
  return static_cast<std::uint32_t>(count);
}

}  // namespace plankrun::runtime::genobjs
