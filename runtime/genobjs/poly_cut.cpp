// Cutting polygons: a chain taking over a straight stretch of another
// polygon's outline (trim, cut out, join), and a pinched ring split in two.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/genobjs/gen_objs.h"
#include "runtime/genobjs/poly_fields.h"

namespace plankrun::runtime::genobjs {

namespace {

using namespace layout;

// Retail assertion texts.
constexpr std::uint32_t kCutBothClosed = 0x52B2C4;
constexpr std::uint32_t kTrimShort = 0x52B44C;
constexpr std::uint32_t kCutOutShortA = 0x52B434;
constexpr std::uint32_t kCutOutShortB = 0x52B410;
constexpr std::uint32_t kCutOutClosedB = 0x52B3F0;
constexpr std::uint32_t kCutOutNoStretch = 0x52B3C0;
constexpr std::uint32_t kCutOutBrokenLink = 0x52B3DC;
constexpr std::uint32_t kCutOutOnePoint = 0x52B39C;
constexpr std::uint32_t kCutOutShortPart = 0x52B36C;

constexpr std::int32_t kTrimTolerance = 2896;  // a turn of less than about 45 degrees

}  // namespace

std::uint32_t GenObjs::copy_point(std::uint32_t point, std::string_view routine) {
  const std::uint32_t copy = new_block(kPointBytes, "polygon point", routine);
  mem_copy(copy, point, kPointBytes);
  return copy;
}

std::uint32_t GenObjs::new_poly(std::string_view routine) {
  return poly_init(new_block(kPolyBytes, "polygon", routine));
}

bool GenObjs::poly_cut_by(std::uint32_t a, std::uint32_t b, std::uint32_t& piece) {
  const PolyFields f(bridge.memory);
  if (f.closed(a) && f.closed(b)) bridge.services.assert_failed(kCutBothClosed);
  if (!boxes_meet(a, b)) return false;
  const std::uint32_t h = poly_trim(a, b);
  if (h == 0) return false;
  poly_cut_out(b, h, piece);
  poly_update_bounds(a);
  const bool joined = poly_join_ends(a, h);
  poly_free_ring(h);
  delete_block(h);
  return joined;
}

// 0x442670 GenPoly_CutBy
bool GenObjs::poly_cut_by_at(std::uint32_t a, std::uint32_t b, std::uint32_t piece_word) {
  std::uint32_t piece = core::views::word_at(bridge.memory, piece_word);
  const bool cut = poly_cut_by(a, b, piece);
  core::views::set_word_at(bridge.memory, piece_word, piece);
  return cut;
}

// 0x442F40 GenPoly_Trim. The copies follow b from the point where it meets
// one of a's ends for as long as b turns away from a's direction; they stop
// after as many copies as b has points, where a ring could lead round and
// round.
std::uint32_t GenObjs::poly_trim(std::uint32_t a, std::uint32_t b) {
  const PolyFields f(bridge.memory);
  if (f.closed(a)) return 0;
  const std::uint32_t ha = f.head(a);
  if (ha == 0 || f.next(ha) == 0) {
    bridge.services.assert_failed(kTrimShort);
    return 0;
  }
  const std::uint32_t tail = f.last(a), before_tail = f.before(a, tail);
  const std::uint32_t g = new_poly("GenPoly_Trim");
  const std::uint32_t hb = f.head(b);
  std::uint32_t l = 0, end = 0, d = 0, b_points = 0;
  BoundedLoop walk("GenPoly_Trim", "a polygon's points", kObjectListLimit);
  for (std::uint32_t p = hb; p != 0;) {
    walk.step();
    ++b_points;
    if (l == 0) {
      if (point_near(ha, p)) {
        l = p, end = ha, d = f.next(ha);
      } else if (point_near(tail, p)) {
        l = p, end = tail, d = before_tail;
      }
    }
    p = f.next(p);
    if (p == hb) break;
  }
  if (l == 0) {
    delete_block(g);
    return 0;
  }
  const std::uint32_t first = copy_point(l, "GenPoly_Trim");
  f.set_next(first, 0);
  f.set_head(g, first);
  for (std::uint32_t copies = 1; copies < b_points; ++copies) {
    const std::uint32_t e = f.before(b, l), n = f.next(l);
    if (e != 0 && n != 0 && edge_straight(e, l, n, kTrimTolerance)) break;
    std::uint32_t chosen = 0;
    if (e != 0 && edge_straight(d, end, e, kTrimTolerance)) {
      chosen = e;
    } else if (n != 0 && edge_straight(d, end, n, kTrimTolerance)) {
      chosen = n;
    } else {
      break;
    }
    const std::uint32_t copy = copy_point(chosen, "GenPoly_Trim");
    f.set_next(copy, 0);
    poly_append(g, copy, 0);
    d = end;
    end = copy;
    l = chosen;
  }
  if (f.next(f.head(g)) != 0) {
    poly_update_bounds(g);
    return g;
  }
  poly_free_ring(g);
  delete_block(g);
  return 0;
}

// 0x442AE0 GenPoly_CutOut. A chain that b covers from end to end is left
// empty (head 0); a cut that finds no stretch of two points changes nothing.
bool GenObjs::poly_cut_out(std::uint32_t a, std::uint32_t b, std::uint32_t& piece) {
  const PolyFields f(bridge.memory);
  piece = 0;
  const std::uint32_t ha = f.head(a), hb = f.head(b);
  if (ha == 0 || f.next(ha) == 0) bridge.services.assert_failed(kCutOutShortA);
  if (hb == 0 || f.next(hb) == 0) bridge.services.assert_failed(kCutOutShortB);
  if (f.closed(b)) bridge.services.assert_failed(kCutOutClosedB);
  if (ha == 0) return true;
  // Mark a's points near any point of b.
  BoundedLoop walk("GenPoly_CutOut", "a polygon's points", kObjectListLimit);
  for (std::uint32_t p = ha; p != 0;) {
    walk.step();
    bool near = false;
    BoundedLoop inner("GenPoly_CutOut", "a polygon's points", kObjectListLimit);
    for (std::uint32_t q = hb; q != 0 && !near;) {
      inner.step();
      near = point_near(p, q);
      q = f.next(q);
      if (q == hb) break;
    }
    f.set_mark(p, near);
    p = f.next(p);
    if (p == ha) break;
  }
  const bool ring = f.closed(a);
  const std::int32_t n = ring ? 2 * f.count(a) : f.count(a);
  if (n < 1) bridge.services.assert_failed(kCutOutNoStretch);
  int state = ring ? 0 : 1;
  std::uint32_t g = 0, d = 0, p = ha;
  for (std::int32_t i = 0; i < n; ++i) {
    const bool mark = f.marked(p);
    if (state == 0 && !mark) {
      state = 1;
    } else if (state == 1 && mark) {
      state = 2;
      g = p;
    } else if (state == 2) {
      if (mark) {
        d = p;
      } else {
        state = 3;
      }
    }
    if (i + 1 == n) break;
    p = f.next(p);
    if (p == 0) {
      bridge.services.assert_failed(kCutOutBrokenLink);
      break;
    }
  }
  if (g == 0 || d == 0) {
    bridge.services.assert_failed(kCutOutNoStretch);
    return true;
  }
  if (g == d) {
    bridge.services.assert_failed(kCutOutOnePoint);
    return true;
  }
  free_between(g, d);
  f.set_next(g, 0);
  if (ring) {
    // The ring opens at the stretch: d through the old head to g.
    f.set_closed(a, false);
    f.set_head(a, d);
    poly_update_bounds(a);
    return true;
  }
  if (f.next(ha) == 0) {
    delete_block(g);  // the first part was g alone
    f.set_head(a, d);
  }
  if (f.next(d) == 0) {
    delete_block(d);  // the second part was d alone
    if (f.head(a) == d) {
      f.set_head(a, 0);
      f.set_count(a, 0);
      return true;
    }
  } else if (d != f.head(a)) {
    const std::uint32_t y = new_poly("GenPoly_CutOut");
    f.set_head(y, d);
    if (poly_update_bounds(y) <= 1) bridge.services.assert_failed(kCutOutShortPart);
    piece = y;
  }
  poly_update_bounds(a);
  return true;
}

// 0x442780 GenPoly_Split: the first run of self-touching points after a point
// that touches nothing becomes the seam of the two rings.
std::uint32_t GenObjs::poly_split(std::uint32_t a) {
  const PolyFields f(bridge.memory);
  if (!f.closed(a)) return 0;
  const std::int32_t count = f.count(a);
  if (static_cast<std::int32_t>(2u * static_cast<std::uint32_t>(count)) <= 0) return 0;
  const std::uint32_t head = f.head(a);
  bool flag = false;
  std::uint32_t p1 = 0, q1 = 0, plast = 0, qlast = 0;
  std::uint32_t t = head;
  for (std::int32_t i = 0; i < 2 * count && t != 0; ++i, t = f.next(t)) {
    std::uint32_t q = 0;
    std::uint32_t s = head;
    for (std::int32_t j = 0; j < count && s != 0; ++j, s = f.next(s)) {
      if (s != t && point_near(t, s)) {
        q = s;
        break;
      }
    }
    if (q != 0 && flag) {
      if (p1 == 0) p1 = t, q1 = q;
      plast = t, qlast = q;
    } else if (q != 0) {
      flag = false;
    } else {
      flag = plast == 0;
    }
  }
  if (p1 == 0 || plast == 0) return 0;
  if (plast == p1) {
    plast = copy_point(p1, "GenPoly_Split");  // keeps p1's next
    f.set_next(p1, plast);
  }
  std::uint32_t joint = q1;
  if (qlast == q1) {
    joint = copy_point(qlast, "GenPoly_Split");
    f.set_next(qlast, joint);
  }
  free_between(p1, plast);
  free_between(qlast, joint);
  const std::uint32_t split = new_poly("GenPoly_Split");
  f.set_head(split, qlast);
  f.set_next(qlast, f.next(plast));
  delete_block(plast);
  f.set_closed(split, true);
  poly_update_bounds(split);
  f.set_head(a, p1);
  f.set_next(p1, f.next(joint));
  delete_block(joint);
  poly_update_bounds(a);
  return split;
}

}  // namespace plankrun::runtime::genobjs
