// Pairs of polygons: the box test, rings merged along a shared run of edges,
// chains joined where their ends meet straight on, and the straightness test.

#include "runtime/bridge/retail_checks.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/genobjs/gen_objs.h"
#include "runtime/worldkit/world_arithmetic.h"
#include "runtime/genobjs/poly_fields.h"
#include "runtime/guest/gen_polygon_view.h"
#include "runtime/mathkit/x87.h"

namespace plankrun::runtime::genobjs {

namespace {

using namespace layout;

// Retail assertion texts.
constexpr std::uint32_t kMergeOpen = 0x52B2A8;
constexpr std::uint32_t kMergeShortB = 0x52B294;
constexpr std::uint32_t kMergeShortA = 0x52B284;
constexpr std::uint32_t kMergeShortB2 = 0x52B26C;
constexpr std::uint32_t kMergeShortA2 = 0x52B258;
constexpr std::uint32_t kMergeNoRunA = 0x52B240;
constexpr std::uint32_t kMergeNoRunB = 0x52B224;
constexpr std::uint32_t kJoinClosed = 0x52B204;
constexpr std::uint32_t kJoinNoNext = 0x52B1F0;
constexpr std::uint32_t kJoinNoBefore = 0x52B1D4;
constexpr std::uint32_t kJoinNoBeforeTail = 0x52B1B8;

// Same distance that point_near allows on an axis, so near points cannot be ruled out by boxes
// that are up to date. A maximum of 100 still meets a minimum of 106; 107 is apart.
constexpr std::int32_t kBoxSlack = 6;
constexpr std::int32_t kJoinTolerance = 2048;  // a turn of less than 60 degrees


// The x-z length of a step, as the retail code took it: the double square
// root of the 32-bit sum, rounded to single precision, truncated.
std::int32_t step_length(std::int32_t dx, std::int32_t dz) {
  namespace x87 = mathkit::x87;
  // Squared as unsigned so that a long step wraps instead of overflowing a signed product. Steps
  // of 3 and 4 sum to 25, a length of 5.
  const auto square = [](std::int32_t v) { return static_cast<std::uint32_t>(v) * static_cast<std::uint32_t>(v); };
  const auto sum = static_cast<std::int32_t>(square(dx) + square(dz));
  const x87::Extended root = x87::round_double(x87::fsqrt(static_cast<x87::Extended>(sum)));
  return x87::truncate(x87::round_mode(root, 0));
}

}  // namespace

// A gap on one axis is enough to refuse the pair. The boxes are only as current as the last
// poly_update_bounds, since poly_append does not touch them.
bool GenObjs::boxes_meet(std::uint32_t a, std::uint32_t b) {
  const PolyFields f(bridge.memory);
  const auto apart = [](std::int32_t a_min, std::int32_t a_max, std::int32_t b_min, std::int32_t b_max) {
    return b_max < a_min - kBoxSlack || a_max + kBoxSlack < b_min;
  };
  if (apart(f.bound(a, kPolyMinX), f.bound(a, kPolyMaxX), f.bound(b, kPolyMinX), f.bound(b, kPolyMaxX))) return false;
  if (apart(f.bound(a, kPolyMinY), f.bound(a, kPolyMaxY), f.bound(b, kPolyMinY), f.bound(b, kPolyMaxY))) return false;
  const guest::RuntimeGenPolygonView va(bridge.memory, a), vb(bridge.memory, b);
  return !apart(static_cast<std::int16_t>(va.field_4()), static_cast<std::int16_t>(va.field_a()),
                static_cast<std::int16_t>(vb.field_4()), static_cast<std::int16_t>(vb.field_a()));
}

// Frees the points strictly between the two, reading each link before its block goes. The link of
// `from` then still names a freed point, or `to`, until the caller overwrites it, as take_over
// does.
void GenObjs::free_between(std::uint32_t from, std::uint32_t to) {
  const PolyFields f(bridge.memory);
  BoundedLoop walk("GenPoly", "the points between two points", kObjectListLimit);
  for (std::uint32_t p = f.next(from); p != 0 && p != to && p != from;) {
    walk.step();
    const std::uint32_t n = f.next(p);
    delete_block(p);
    p = n;
  }
}

// The survivor keeps its own coordinates and mark but continues where `gone` led, with that
// point's owner and attribute. Whatever linked to `gone` is not mended here, so the caller must
// already have freed or bypassed it.
void GenObjs::take_over(std::uint32_t survivor, std::uint32_t gone) {
  const PolyFields f(bridge.memory);
  f.set_next(survivor, f.next(gone));
  f.set_owner(survivor, f.owner(gone));
  f.set_attribute(survivor, f.attribute(gone));
  delete_block(gone);
}

// 0x441CD0 GenPoly_TryMerge
std::uint32_t GenObjs::poly_try_merge(std::uint32_t a, std::uint32_t b, std::uint8_t mode) {
  const PolyFields f(bridge.memory);
  if (f.head(b) == 0 || f.head(a) == 0) return 0;
  if (!boxes_meet(a, b)) return 0;
  // Mode 1 joins two open chains and mode 0 merges two rings; a chain and a ring are refused in
  // both. On a result of 1 the points of b belong to a.
  if (mode == 1) return !f.closed(a) && !f.closed(b) && poly_join_ends(a, b) ? 1 : 0;
  if (mode == 0) return f.closed(a) && f.closed(b) ? poly_merge_loops(a, b) : 0;
  return 0;
}

// 0x442210 GenPoly_MergeLoops: the merged ring runs A1, b after B2 up to B1,
// then a after A2 back to A1.
std::uint32_t GenObjs::poly_merge_loops(std::uint32_t a, std::uint32_t b) {
  const PolyFields f(bridge.memory);
  const std::uint32_t ha = f.head(a), hb = f.head(b);
  if (!f.closed(a) || !f.closed(b)) bridge.services.assert_failed(kMergeOpen);
  if (ha == 0 || hb == 0) return 0;
  if (f.next(hb) == 0) bridge.services.assert_failed(kMergeShortB);
  if (f.next(ha) == 0) bridge.services.assert_failed(kMergeShortA);
  if (f.next(hb) != 0 && f.next(f.next(hb)) == 0) bridge.services.assert_failed(kMergeShortB2);
  if (f.next(ha) != 0 && f.next(f.next(ha)) == 0) bridge.services.assert_failed(kMergeShortA2);
  // The stored counts limit the walks below, because a ring has no 0 link to stop at. They must
  // match the links, or points are skipped or visited twice.
  const std::int32_t na = f.count(a), nb = f.count(b);
  // Mark the points of each ring near a point of the other.
  std::uint32_t q = hb;
  for (std::int32_t j = 0; j < nb && q != 0; ++j, q = f.next(q)) f.set_mark(q, false);
  std::uint32_t c = ha;
  for (std::int32_t i = 0; i < na && c != 0; ++i, c = f.next(c)) {
    f.set_mark(c, false);
    q = hb;
    for (std::int32_t j = 0; j < nb && q != 0; ++j, q = f.next(q)) {
      if (point_near(c, q)) {
        f.set_mark(c, true);
        f.set_mark(q, true);
      }
    }
  }
  std::uint32_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
  // The second try swaps the roles. A ring whose points are all marked has no unmarked point to
  // start a run after, but the other ring may have one.
  if (!poly_edge_runs(ha, hb, static_cast<std::uint32_t>(na), static_cast<std::uint32_t>(nb), a1, a2, b1, b2) &&
      !poly_edge_runs(hb, ha, static_cast<std::uint32_t>(nb), static_cast<std::uint32_t>(na), b1, b2, a1, a2)) {
    return 0;
  }
  if (a1 == 0 || a2 == 0) bridge.services.assert_failed(kMergeNoRunA);
  if (b1 == 0 || b2 == 0) bridge.services.assert_failed(kMergeNoRunB);
  if (a1 == 0 || a2 == 0 || b1 == 0 || b2 == 0) return 0;
  // With a as A1 P A2 Q R and b as B1 S B2 T, P and S are freed here. A1 then continues to T and
  // B1 to Q, which leaves the ring A1 T B1 Q R.
  free_between(a1, a2);
  free_between(b1, b2);
  take_over(a1, b2);
  take_over(b1, a2);
  // The old head may be among the freed points, while A1 is kept in every case.
  f.set_head(a, a1);
  poly_update_bounds(a);
  // An empty b keeps poly_free_ring from freeing points that are now linked into a, as plist_merge
  // calls it on b afterwards.
  f.set_head(b, 0);
  return 1;
}

// A run on ring 1 (at least two marked points after an unmarked one) and its
// partner on ring 2, met the other way round. Two laps at most on each.
bool GenObjs::poly_edge_runs(std::uint32_t p, std::uint32_t q, std::uint32_t np, std::uint32_t nq,
                             std::uint32_t& a1, std::uint32_t& a2, std::uint32_t& b1, std::uint32_t& b2) {
  const PolyFields f(bridge.memory);
  // Two laps are needed because the head may lie inside the run. With points 0, 1 and 4 of five
  // marked, the first lap finds the start at 4, and the second finds the end at 1 when it meets
  // point 2.
  const auto laps = [](std::uint32_t n) { return static_cast<std::int32_t>(2 * n); };
  if (laps(np) <= 0) return false;
  int state = 0;
  bool run_ended = false;
  std::uint32_t t = p;
  for (std::int32_t i = 0; i < laps(np) && t != 0; ++i, t = f.next(t)) {
    const bool mark = f.marked(t);
    if (state == 0) {
      if (!mark) state = 1;
    } else if (state == 1) {
      // The next point must be marked too, so rings that touch at a single point do not count as
      // sharing an edge.
      if (mark && f.next(t) != 0 && f.marked(f.next(t))) {
        a1 = t;
        state = 2;
      }
    } else if (mark) {
      a2 = t;
    } else {
      run_ended = true;
      break;
    }
  }
  if (!run_ended) return false;
  if (laps(nq) <= 0) return false;
  bool found = false;
  std::uint32_t s = q;
  for (std::int32_t i = 0; i < laps(nq) && s != 0; ++i, s = f.next(s)) {
    if (!found) {
      // Ring 2 has to reach the end of the run first and its start later, so b1 lies near a2 and
      // b2 near a1. The relinking in poly_merge_loops depends on this opposite direction.
      if (point_near(s, a2)) {
        b1 = s;
        found = true;
      }
      continue;
    }
    // An unmarked point on the way means ring 2 leaves the shared run before reaching its start.
    // The output points count only when the result is true.
    if (!f.marked(s)) return false;
    if (point_near(s, a1)) {
      b2 = s;
      return true;
    }
  }
  return false;
}

// 0x441DA0 GenPoly_JoinEnds
bool GenObjs::poly_join_ends(std::uint32_t a, std::uint32_t b) {
  const PolyFields f(bridge.memory);
  if (f.closed(a) || f.closed(b)) bridge.services.assert_failed(kJoinClosed);
  std::uint32_t q = f.head(b);
  const std::uint32_t r = f.head(a);
  if (q == 0 || r == 0) return false;
  std::uint32_t u = f.last(b);
  // c is the point before b's tail and d the one before a's tail. They give the direction of the
  // edge that arrives at a joint, and are 0 for a chain of one point.
  std::uint32_t c = f.before(b, u);
  const std::uint32_t x = f.last(a);
  const std::uint32_t d = f.before(a, x);
  if (point_near(q, r) || point_near(u, x)) {
    // Head to head or tail to tail: b runs the other way first.
    c = f.next(q);
    // The old head becomes the tail u, and its former next, saved in c, now comes before it. The
    // reversal stays even if the join is refused further down.
    poly_reverse(b);
    u = q;
    q = f.head(b);
  }
  if (point_near(r, u)) {
    const std::uint32_t r_next = f.next(r);
    if (r_next == 0) bridge.services.assert_failed(kJoinNoNext);
    if (c == 0) bridge.services.assert_failed(kJoinNoBefore);
    if (r_next == 0 || c == 0) return false;
    // Near points here mean both chains run along the same edge, so joining them would double back
    // on it.
    if (point_near(c, r_next)) return false;
    if (!edge_straight(c, u, r_next, kJoinTolerance)) return false;
    // b now leads into a: its tail takes the place of a's head, and the joined chain starts at b's
    // head.
    take_over(u, r);
    f.set_head(a, q);
    // The free ends meet as well, so a's tail takes the place of b's head and the chain becomes a
    // ring. The next point is read first because take_over frees q.
    if (point_near(q, x)) {
      const std::uint32_t q_next = f.next(q);
      take_over(x, q);
      f.set_head(a, q_next);
      f.set_closed(a, true);
    }
  } else if (point_near(q, x)) {
    const std::uint32_t q_next = f.next(q);
    if (q_next == 0) bridge.services.assert_failed(kJoinNoNext);
    if (d == 0) bridge.services.assert_failed(kJoinNoBeforeTail);
    if (q_next == 0 || d == 0) return false;
    if (point_near(d, q_next)) return false;
    if (!edge_straight(d, x, q_next, kJoinTolerance)) return false;
    // a leads into b here, so a keeps its head and its tail takes the place of b's head.
    take_over(x, q);
    if (point_near(r, u)) {
      const std::uint32_t r_next = f.next(r);
      take_over(u, r);
      f.set_head(a, r_next);
      f.set_closed(a, true);
    }
  } else {
    return false;
  }
  // The count and box of a still describe it before the join, and later merges rely on both.
  poly_update_bounds(a);
  f.set_head(b, 0);
  return true;
}

// 0x442E90 GenPoint_EdgeStraight. A step of no length has no direction: the
// points are then taken as not straight.
bool GenObjs::edge_straight(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::int32_t tolerance) {
  const PolyFields f(bridge.memory);
  // Only x and z are used, so a change of height does not affect the result.
  const std::int32_t d1x = worldkit::wrap_sub(f.x(b), f.x(a)), d1z = worldkit::wrap_sub(f.z(b), f.z(a));
  const std::int32_t d2x = worldkit::wrap_sub(f.x(c), f.x(b)), d2z = worldkit::wrap_sub(f.z(c), f.z(b));
  const std::int32_t l1 = step_length(d1x, d1z), l2 = step_length(d2x, d2z);
  if (l1 <= 0 || l2 <= 0) return false;
  // Directions are scaled so that 4096 stands for 1. From (0,0) over (100,0) to (200,100) the
  // second length is 141 and its x part 2904; the dot product is 2904, above 2048, so the points
  // pass. A right angle gives 0 and fails.
  const std::int32_t u1x = d1x * 4096 / l1, u1z = d1z * 4096 / l1;
  const std::int32_t u2x = d2x * 4096 / l2, u2z = d2z * 4096 / l2;
  const std::int32_t dot = static_cast<std::int32_t>(static_cast<std::uint32_t>(u2x * u1x) +
                                                     static_cast<std::uint32_t>(u2z * u1z)) >> 12;
  return dot > tolerance;
}

}  // namespace plankrun::runtime::genobjs
