// Polygon lists and the list merge that combines a work list pairwise into a
// result list, ticking the loading screen for each polygon that finds no
// partner.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"
#include "runtime/genobjs/gen_objs.h"
#include "runtime/genobjs/poly_fields.h"

namespace plankrun::runtime::genobjs {

namespace {

using namespace layout;

// Retail assertion texts.
constexpr std::uint32_t kPopEmpty = 0x52B4B0;
constexpr std::uint32_t kAppendNone = 0x52B4E8;
constexpr std::uint32_t kAppendNoPoints = 0x52B4C8;
constexpr std::uint32_t kMergeNoList = 0x52B4A0;
constexpr std::uint32_t kMergeEmptyList = 0x52B490;
constexpr std::uint32_t kMergeNoPoints = 0x52B47C;

constexpr std::uint32_t kTickPatience = 60;  // frame ticks before the loading screen is told time passed

// Links `poly` at the end of the list.
void link_last(const PolyFields& f, std::uint32_t list, std::uint32_t poly) {
  std::uint32_t p = f.first(list);
  if (p == 0) {
    f.set_first(list, poly);
    return;
  }
  BoundedLoop walk("GenPolyList", "a polygon list", kObjectListLimit);
  for (std::uint32_t n = f.poly_next(p); n != 0; n = f.poly_next(p)) {
    walk.step();
    p = n;
  }
  f.set_poly_next(p, poly);
}

}  // namespace

// 0x4431F0 GenPolyList_Init
std::uint32_t GenObjs::plist_init(std::uint32_t list) {
  PolyFields(bridge.memory).set_first(list, 0);
  return list;
}

// 0x443210 GenPolyList_NewPoly
std::uint32_t GenObjs::plist_new(std::uint32_t list) {
  const PolyFields f(bridge.memory);
  const std::uint32_t poly = new_zeroed(kPolyBytes);
  if (poly != 0) poly_init(poly);
  core::views::set_word_at(bridge.memory, list + kListNewest, poly);
  if (poly != 0) link_last(f, list, poly);
  return poly;
}

// 0x443250 GenPolyList_FreeAll: the newest word and the stamp stay.
void GenObjs::plist_free_all(std::uint32_t list) {
  const PolyFields f(bridge.memory);
  BoundedLoop walk("GenPolyList_FreeAll", "a polygon list", kObjectListLimit);
  for (std::uint32_t p = f.first(list); p != 0;) {
    walk.step();
    const std::uint32_t n = f.poly_next(p);
    poly_free_ring(p);
    delete_block(p);
    p = n;
  }
  f.set_first(list, 0);
}

// 0x443290 GenPolyList_Count
std::uint32_t GenObjs::plist_count(std::uint32_t list) {
  const PolyFields f(bridge.memory);
  std::uint32_t count = 0;
  BoundedLoop walk("GenPolyList_Count", "a polygon list", kObjectListLimit);
  for (std::uint32_t p = f.first(list); p != 0; p = f.poly_next(p)) {
    walk.step();
    ++count;
  }
  return count;
}

// 0x4432B0 GenPolyList_CountPoints
std::uint32_t GenObjs::plist_points(std::uint32_t list) {
  const PolyFields f(bridge.memory);
  std::uint32_t points = 0;
  BoundedLoop walk("GenPolyList_CountPoints", "a polygon list", kObjectListLimit);
  for (std::uint32_t p = f.first(list); p != 0; p = f.poly_next(p)) {
    walk.step();
    points += poly_update_bounds(p);
  }
  return points;
}

// 0x443580 GenPolyList_Pop
std::uint32_t GenObjs::plist_pop(std::uint32_t list) {
  const PolyFields f(bridge.memory);
  const std::uint32_t poly = f.first(list);
  if (poly == 0) {
    bridge.services.assert_failed(kPopEmpty);
    return 0;
  }
  f.set_first(list, f.poly_next(poly));
  f.set_poly_next(poly, 0);
  return poly;
}

// 0x4435E0 GenPolyList_Append
void GenObjs::plist_append(std::uint32_t list, std::uint32_t poly) {
  const PolyFields f(bridge.memory);
  if (poly == 0) {
    bridge.services.assert_failed(kAppendNone);
    return;
  }
  if (f.head(poly) == 0) bridge.services.assert_failed(kAppendNoPoints);
  f.set_poly_next(poly, 0);
  link_last(f, list, poly);
}

// 0x4434E0 GenPolyList_Pair: the list's first polygon e against b.
std::uint32_t GenObjs::plist_pair(std::uint32_t list, std::uint32_t b, std::uint8_t mode) {
  const PolyFields f(bridge.memory);
  const std::uint32_t e = f.first(list);
  if (e == 0) return 0;
  if (poly_try_merge(e, b, mode) != 0) {
    const std::uint32_t split = poly_split(e);
    if (split != 0) plist_append(list, split);
    return 1;
  }
  if (mode != 1) return 0;
  if (f.closed(e) && f.closed(b)) return 0;
  std::uint32_t piece = 0;
  std::uint32_t result = 0;
  if (poly_cut_by(e, b, piece)) {
    result = 3;
  } else if (poly_cut_by(b, e, piece)) {
    result = 2;
  }
  if (piece != 0) plist_append(list, piece);
  return result;
}

// 0x4432D0 GenPolyList_Merge
void GenObjs::plist_merge(std::uint32_t result, std::uint32_t work, std::uint8_t mode) {
  const PolyFields f(bridge.memory);
  if (work == 0) {
    bridge.services.assert_failed(kMergeNoList);
    return;
  }
  const std::uint32_t first = f.first(work);
  if (first == 0) {
    bridge.services.assert_failed(kMergeEmptyList);
    return;
  }
  if (f.head(first) == 0) bridge.services.assert_failed(kMergeNoPoints);
  BoundedLoop steps("GenPolyList_Merge", "the list merge", kObjectListLimit);
  while (f.first(work) != 0) {
    steps.step();
    std::uint32_t previous = 0, u = f.first(result), code = 0;
    BoundedLoop walk("GenPolyList_Merge", "the result list", kObjectListLimit);
    for (; u != 0; previous = u, u = f.poly_next(u)) {
      walk.step();
      code = plist_pair(work, u, mode);
      if (code != 0) break;
    }
    if (code == 0) {
      link_last(f, result, plist_pop(work));
      const std::uint32_t tick = core::views::global_word(bridge.memory, kFrameTick);
      const std::uint32_t stamp = core::views::word_at(bridge.memory, result + kListStamp);
      bridge.engine(kLoadingTick, {tick > stamp + kTickPatience ? 1u : 0u});
      continue;
    }
    if (code == 3) continue;  // the work list's first took an edge from u, which stays
    // u leaves the result list: freed when it was merged away, tried again when it took an edge.
    const std::uint32_t after = f.poly_next(u);
    if (previous == 0) {
      f.set_first(result, after);
    } else {
      f.set_poly_next(previous, after);
    }
    f.set_poly_next(u, 0);
    if (code == 1) {
      poly_free_ring(u);
      delete_block(u);
    } else {
      link_last(f, work, u);
    }
  }
}

}  // namespace plankrun::runtime::genobjs
