// The face overlap test of hidden-face removal: two flat faces as rings of
// face points in their common plane, and the area of the region both cover.
// The points come from one 48-point pool that each face pair rewinds.

#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/genobjs/gen_objs.h"
#include "runtime/worldkit/world_arithmetic.h"

namespace plankrun::runtime::genobjs {

namespace {

namespace views = core::views;
using namespace layout;
using worldkit::wrap_add;
using worldkit::wrap_mul;
using worldkit::wrap_sub;

// Retail assertion and log texts.
constexpr std::uint32_t kNoPool = 0x52B4FC;
constexpr std::uint32_t kNumeratorTooLarge = 0x52B55C;
constexpr std::uint32_t kZeroDenominator = 0x52B54C;
constexpr std::uint32_t kPointLine = 0x52B540;
constexpr std::uint32_t kRingHead = 0x52B578, kRingPoint = 0x52B56C, kRingTail = 0x52A848;

// Tolerances in coordinate units: two points count as equal when they differ by at most 3 on each
// axis, and two faces share a plane when their w differs by at most 1.
constexpr std::int32_t kEqualWithin = 3;
constexpr std::int32_t kPlaneWithin = 1;
// The largest numerator that can be multiplied by 64 in crossing without overflow: 33554431 * 64 =
// 2147483584 still fits a signed 32-bit word, and one more would not.
constexpr std::int32_t kNumeratorLimit = 0x1FFFFFF;

// A walk over pool points visits no more points than the pool holds; one
// that does has left its ring.
constexpr std::uint32_t kWalkLimit = kFacePoolPoints;

struct Point {
  std::int32_t u, v, w;
};

}  // namespace

// 0x4436E0 FaceRemoval_Setup
void GenObjs::face_setup() {
  auto& memory = bridge.memory;
  // The point count is not set here. points_reset sets it to 0, so it has to run before points are
  // drawn for a face pair.
  const std::uint32_t pool = alloc_block(kFacePoolBytes, 1, "face point pool", "FaceRemoval_Setup");
  views::set_global_word(memory, kFacePool, pool);
  views::set_global_word(memory, kFaceNextFree, pool);
  views::set_global_byte(memory, kFaceOverflow, 0);
}

// 0x443710 FaceRemoval_Cleanup
void GenObjs::face_cleanup() {
  free_block(views::global_word(bridge.memory, kFacePool));
  // With the pool word at 0, a later point_new stops at its first check instead of handing out
  // freed memory.
  views::set_global_word(bridge.memory, kFacePool, 0);
}

// 0x443730 FaceRemoval_NewPoint. Past the fortieth point the overflow flag
// is set and points are still handed out, up to the pool's 48; a pool that is
// not set up or has no room left stops the game instead of writing outside it.
std::uint32_t GenObjs::point_new() {
  auto& memory = bridge.memory;
  const std::uint32_t pool = views::global_word(memory, kFacePool);
  if (pool == 0) {
    bridge.services.assert_failed(kNoPool);
    throw RetailFailure("the face point pool is not set up in FaceRemoval_NewPoint");
  }
  const std::int32_t count = views::global_int(memory, kFaceCount);
  if (count > kFaceOverflowCount) views::set_global_byte(memory, kFaceOverflow, 1);
  const std::uint32_t point = views::global_word(memory, kFaceNextFree);
  // The first test keeps the unsigned subtraction from wrapping. The second lets a point start no
  // later than one point size before the pool's end, so that all of it fits.
  if (point < pool || point - pool > kFacePoolBytes - kFacePointBytes) {
    throw RetailFailure("the face point pool has no room for another of its " + std::to_string(kFacePoolPoints) +
                        " points in FaceRemoval_NewPoint");
  }
  views::set_global_word(memory, kFaceCount, static_cast<std::uint32_t>(count + 1));
  // The point starts unlinked and inside. Its coordinates still hold whatever the pool had there,
  // so the caller must write them.
  views::set_byte_at(memory, point + kFaceState, kFaceInside);
  views::set_word_at(memory, point + kFaceNext, 0);
  views::set_word_at(memory, point + kFaceCross, 0);
  views::set_global_word(memory, kFaceNextFree, point + kFacePointBytes);
  return point;
}

// 0x4437D0 FaceRemoval_ResetPoints
void GenObjs::points_reset() {
  auto& memory = bridge.memory;
  // Only the bookkeeping is rewound. Addresses handed out earlier will be handed out again, so
  // rings built before this call must no longer be used.
  views::set_global_word(memory, kFaceNextFree, views::global_word(memory, kFacePool));
  views::set_global_word(memory, kFaceCount, 0);
  views::set_global_byte(memory, kFaceOverflow, 0);
}

// 0x4437F0 FaceRemoval_PrintPoint
void GenObjs::point_print(std::uint32_t /*point*/) { log(kPointLine); }

// 0x443FC0 FaceRemoval_PrintRing
void GenObjs::ring_print(std::uint32_t first) {
  log(kRingHead);
  BoundedLoop walk("FaceRemoval_PrintRing", "a face ring", kObjectListLimit);
  std::uint32_t p = first;
  do {
    walk.step();
    log(kRingPoint);
    p = views::word_at(bridge.memory, p + kFaceNext);
  } while (p != first && p != 0);
  log(kRingTail);
}

// 0x443EB0 FaceRemoval_PointsEqual
bool GenObjs::points_equal(std::uint32_t a, std::uint32_t b) {
  // This equality does not carry over from point to point: u values 0 and 3 match, 3 and 6 match,
  // but 0 and 6 do not.
  for (const std::uint32_t axis : {kFaceU, kFaceV, kFaceW}) {
    const std::int32_t d = wrap_sub(views::int_at(bridge.memory, a + axis), views::int_at(bridge.memory, b + axis));
    if (d > kEqualWithin || d < -kEqualWithin) return false;
  }
  return true;
}

// 0x443F00 FaceRemoval_RingArea: half the shoelace sum, shifted before its sign goes.
std::int32_t GenObjs::points_area(std::uint32_t first) {
  auto& memory = bridge.memory;
  BoundedLoop walk("FaceRemoval_RingArea", "a face ring", kObjectListLimit);
  std::int32_t sum = 0;
  std::uint32_t p = first;
  do {
    walk.step();
    const std::uint32_t n = views::word_at(memory, p + kFaceNext);
    // An open chain ends here without its closing edge, and the sum so far is still used.
    if (n == 0) break;
    sum = wrap_add(sum, wrap_sub(wrap_mul(views::int_at(memory, p + kFaceU), views::int_at(memory, n + kFaceV)),
                                 wrap_mul(views::int_at(memory, p + kFaceV), views::int_at(memory, n + kFaceU))));
    p = n;
  } while (p != first);
  // The square (0,0), (10,0), (10,10), (0,10) sums to 200 and gives 100, and the other winding
  // gives the same. An odd sum depends on the winding because the shift rounds down: 5 gives 2,
  // but -5 gives 3.
  return worldkit::wrap_abs(sum >> 1);
}

// 0x443F30 FaceRemoval_Cross
std::int32_t GenObjs::points_cross(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  // The cross product of a->b and c->d. Called with an edge, its end again and a point, its sign
  // tells the point's side: for (0,0)->(10,0), the point (10,5) gives 50 and (10,-5) gives -50.
  auto& memory = bridge.memory;
  const auto u = [&](std::uint32_t p) { return views::int_at(memory, p + kFaceU); };
  const auto v = [&](std::uint32_t p) { return views::int_at(memory, p + kFaceV); };
  return wrap_add(wrap_mul(wrap_sub(u(b), u(a)), wrap_sub(v(d), v(c))),
                  wrap_mul(wrap_sub(u(d), u(c)), wrap_sub(v(a), v(b))));
}

// 0x443F70 FaceRemoval_SameSide
bool GenObjs::points_side(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  // True when the dot product of a->b and c->d is not negative. Called with p, pn, pn, q on one
  // line, it asks whether q lies at or beyond pn: with p at 0 and pn at 10, a q of 15 passes and a
  // q of 4 does not.
  auto& memory = bridge.memory;
  const auto u = [&](std::uint32_t p) { return views::int_at(memory, p + kFaceU); };
  const auto v = [&](std::uint32_t p) { return views::int_at(memory, p + kFaceV); };
  return wrap_add(wrap_mul(wrap_sub(v(d), v(c)), wrap_sub(v(b), v(a))),
                  wrap_mul(wrap_sub(u(d), u(c)), wrap_sub(u(b), u(a)))) >= 0;
}

// 0x443820 FaceRemoval_Overlap. A crossing whose denominator shifted by 4 is
// 0 is dropped; a ring or walk that runs longer than the pool's points ends
// the test with 0.
std::int32_t GenObjs::faces_overlap(std::uint32_t ring_a, std::uint32_t ring_b) {
  // Both rings are cut where their edges meet, equal points are then paired across the rings, and
  // a walk that changes rings at those pairs traces the common region. The links and states of the
  // input rings are overwritten on the way, so they cannot be tested a second time as they are.
  auto& memory = bridge.memory;
  const auto next = [&](std::uint32_t p) { return views::word_at(memory, p + kFaceNext); };
  const auto state = [&](std::uint32_t p) { return views::byte_at(memory, p + kFaceState); };
  const auto at = [&](std::uint32_t p) {
    return Point{views::int_at(memory, p + kFaceU), views::int_at(memory, p + kFaceV), views::int_at(memory, p + kFaceW)};
  };
  const std::int32_t wa = views::int_at(memory, ring_a + kFaceW), wb = views::int_at(memory, ring_b + kFaceW);
  // The faces are flat, so the w of one point stands for the whole ring.
  if (wrap_sub(wa, wb) > kPlaneWithin || wrap_sub(wb, wa) > kPlaneWithin) return 0;

  // A copy of a point, unless it equals either end of the P-edge; 0 when not used.
  const auto usable = [&](std::uint32_t x, std::uint32_t p, std::uint32_t pn) {
    return points_equal(x, p) || points_equal(x, pn) ? 0u : x;
  };
  const auto copy_of = [&](std::uint32_t source, std::uint32_t p, std::uint32_t pn) {
    // The point is drawn before it is known to be wanted, so a rejected copy still uses up pool
    // room and counts towards the overflow flag.
    const std::uint32_t x = point_new();
    const Point s = at(source);
    views::set_word_at(memory, x + kFaceU, static_cast<std::uint32_t>(s.u));
    views::set_word_at(memory, x + kFaceV, static_cast<std::uint32_t>(s.v));
    views::set_word_at(memory, x + kFaceW, static_cast<std::uint32_t>(s.w));
    return usable(x, p, pn);
  };
  // The crossing of P -> Pn with Q -> Qn, or 0.
  const auto crossing = [&](std::uint32_t p, std::uint32_t pn, std::uint32_t q, std::uint32_t qn) {
    const std::uint32_t x = point_new();
    const Point P = at(p), Pn = at(pn), Q = at(q), Qn = at(qn);
    const std::int32_t dpu = wrap_sub(Pn.u, P.u), dpv = wrap_sub(Pn.v, P.v);
    const std::int32_t dqu = wrap_sub(Qn.u, Q.u), dqv = wrap_sub(Qn.v, Q.v);
    // The meeting point is Q + (num / den) * (Qn - Q).
    const std::int32_t num = wrap_sub(wrap_mul(dpu, wrap_sub(Q.v, P.v)), wrap_mul(dpv, wrap_sub(Q.u, P.u)));
    const std::int32_t den = wrap_sub(wrap_mul(dqu, dpv), wrap_mul(dqv, dpu));
    if (num < -kNumeratorLimit || num > kNumeratorLimit) bridge.services.assert_failed(kNumeratorTooLarge);
    if (den == 0) bridge.services.assert_failed(kZeroDenominator);
    // Dividing den by 16 here and multiplying num by 64 below makes t a fraction in 1024ths. For P
    // (0,0)->(100,0) and Q (50,-50)->(50,50), num is -5000 and den -10000, so t is -320000 / -625
    // = 512, one half, and the result is (50,0).
    const std::int32_t divisor = den >> 4;
    // This drops a den from 0 to 15, nearly parallel edges. A den from -16 to -1 shifts to -1 and
    // goes on.
    if (divisor == 0) return 0u;
    const std::int32_t scaled = wrap_mul(num, 64);
    // Dividing the lowest 32-bit value by -1 overflows in C++, so that divisor is handled by a
    // wrapping negation.
    const std::int32_t t = divisor == -1 ? wrap_sub(0, scaled) : scaled / divisor;
    views::set_word_at(memory, x + kFaceU, static_cast<std::uint32_t>(wrap_add(Q.u, wrap_mul(dqu, t) >> 10)));
    views::set_word_at(memory, x + kFaceV, static_cast<std::uint32_t>(wrap_add(Q.v, wrap_mul(dqv, t) >> 10)));
    views::set_word_at(memory, x + kFaceW, static_cast<std::uint32_t>(Q.w));
    return usable(x, p, pn);
  };

  std::uint32_t start = 0, other = 0;
  // The second pass swaps the roles, and its Q ring already holds the points that the first pass
  // inserted.
  for (const auto& [p_ring, q_ring] : {std::pair{ring_a, ring_b}, std::pair{ring_b, ring_a}}) {
    std::uint32_t p = p_ring;
    for (std::uint32_t visited = 0;; ++visited) {
      if (visited == kWalkLimit || p == 0) return 0;
      std::uint32_t q = q_ring;
      for (std::uint32_t edges = 0;; ++edges) {
        const std::uint32_t qn = next(q);
        if (edges == kWalkLimit || qn == 0) return 0;
        // Read again for each Q-edge, because a point inserted after p shortens the P-edge. The
        // rest of the old edge is tested when the outer walk reaches the inserted point.
        const std::uint32_t pn = next(p);
        if (pn == 0) return 0;
        const std::int32_t c2 = points_cross(q, qn, qn, p);
        // A point is inside only if it is on the negative side of no Q-edge, which relies on
        // convex rings wound with their inside on the positive side. Made points keep their state,
        // so rounding cannot turn them outside.
        if (c2 < 0 && state(p) == kFaceInside) views::set_byte_at(memory, p + kFaceState, kFaceOutside);
        const std::int32_t c0 = points_cross(p, pn, pn, q), c1 = points_cross(p, pn, pn, qn);
        const std::int32_t c3 = points_cross(q, qn, qn, pn);
        std::uint32_t made[2] = {0, 0};
        if (c0 == 0 && c1 == 0 && c2 == 0 && c3 == 0) {
          const bool s1 = points_side(p, pn, pn, q), s2 = points_side(p, pn, pn, qn);
          const bool s3 = points_side(pn, p, p, q), s4 = points_side(pn, p, p, qn);
          const bool s5 = points_side(q, qn, qn, p), s6 = points_side(q, qn, qn, pn);
          const bool s7 = points_side(qn, q, q, p), s8 = points_side(qn, q, q, pn);
          // Both ends of Q lie within the P-edge. With P from 0 to 10 and Q from 3 to 7, copies of
          // 3 and 7 are inserted.
          if (s1 == s2 && s5 != s6 && s7 != s8 && s3 == s4) {
            made[0] = copy_of(q, p, pn);
            made[1] = copy_of(qn, p, pn);
          } else if (s1 == s2 && s7 == s8 && s3 != s4 && s5 != s6) {
            made[0] = copy_of(qn, p, pn);
          } else if (s1 != s2 && s7 != s8 && s3 == s4 && s5 == s6) {
            made[0] = copy_of(q, p, pn);
          }
        } else if (!points_equal(p, q) && !points_equal(p, qn) && !points_equal(pn, q) && !points_equal(pn, qn) &&
                   !(c0 > 0 && c1 > 0) && !(c0 < 0 && c1 < 0) && !(c2 > 0 && c3 > 0) && !(c2 < 0 && c3 < 0)) {
          made[0] = crossing(p, pn, q, qn);
        }
        if (views::global_byte(memory, kFaceOverflow) != 0) return 0;
        // Moving link along keeps two new points in order: p, made[0], made[1], pn.
        std::uint32_t link = p;
        for (const std::uint32_t x : made) {
          if (x == 0) continue;
          views::set_byte_at(memory, x + kFaceState, kFaceMade);
          views::set_word_at(memory, x + kFaceNext, next(link));
          views::set_word_at(memory, link + kFaceNext, x);
          link = x;
        }
        q = qn;
        if (q == q_ring) break;
      }
      // The state of p is settled only now, after all Q-edges were tested. The first point not
      // outside, from either ring, becomes the start, and the other ring is the one to pair it
      // with.
      if (state(p) != kFaceOutside && start == 0) {
        start = p;
        other = q_ring;
      }
      p = next(p);
      if (p == p_ring) break;
    }
  }
  // No point of either ring is inside the other and no usable crossing was made, so nothing is
  // shared.
  if (start == 0) return 0;

  std::uint32_t s = start;
  for (std::uint32_t visited = 0;; ++visited) {
    if (visited == kWalkLimit || s == 0) return 0;
    std::uint32_t t = other;
    for (std::uint32_t steps = 0; steps < kWalkLimit && t != 0; ++steps) {
      if (points_equal(s, t)) {
        views::set_byte_at(memory, s + kFaceState, kFaceInside);
        views::set_byte_at(memory, t + kFaceState, kFaceInside);
        // Each link leads to the point after the partner, so following it continues along the
        // other ring without visiting the shared place twice.
        views::set_word_at(memory, s + kFaceCross, next(t));
        views::set_word_at(memory, t + kFaceCross, next(s));
        break;
      }
      t = next(t);
      if (t == other) break;
    }
    s = next(s);
    if (s == start) break;
  }

  s = start;
  for (std::uint32_t steps = 0; steps < kWalkLimit && s != 0; ++steps) {
    const std::uint32_t cross = views::word_at(memory, s + kFaceCross);
    if (cross != 0) {
      // Both ways on from a shared point lead outside, so the faces only touch there.
      if (state(next(s)) == kFaceOutside && state(cross) == kFaceOutside) return 0;
      // The other ring is preferred whenever its next point is not outside. Squares from (0,0) to
      // (100,100) and from (50,50) to (150,150) start at (100,50), pass (100,100), change rings at
      // (50,100), pass (50,50) and close with area 2500.
      if (state(cross) != kFaceOutside) views::set_word_at(memory, s + kFaceNext, cross);
    }
    const std::uint32_t n = next(s);
    if (n == 0) return 0;
    // The walk may come back on the other ring's copy of the start, so coordinates are compared,
    // not addresses. The link is then set to start itself, which closes the ring for points_area.
    if (points_equal(n, start)) {
      views::set_word_at(memory, s + kFaceNext, start);
      return points_area(start);
    }
    s = n;
  }
  // The walk used up its steps without closing, so no region is reported.
  return 0;
}

}  // namespace plankrun::runtime::genobjs
