#pragma once
// The fields of the polygon records (GenPoint, GenPoly, GenPolyList) by name,
// for the polygon code of the generated-objects kit. Each accessor is one
// guest read or write through RetailMemory.

#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/genobjs/gen_layout.h"

namespace plankrun::runtime::genobjs {

class PolyFields {
 public:
  explicit PolyFields(flat_memory::RetailMemory& memory) : m(memory) {}

  // Points.
  std::int32_t x(std::uint32_t p) const { return core::views::short_at(m, p + layout::kPointX); }
  std::int32_t y(std::uint32_t p) const { return core::views::short_at(m, p + layout::kPointY); }
  std::int32_t z(std::uint32_t p) const { return core::views::short_at(m, p + layout::kPointZ); }
  void set_xyz(std::uint32_t p, std::int32_t x, std::int32_t y, std::int32_t z) const {
    core::views::set_half_at(m, p + layout::kPointX, static_cast<std::uint32_t>(x));
    core::views::set_half_at(m, p + layout::kPointY, static_cast<std::uint32_t>(y));
    core::views::set_half_at(m, p + layout::kPointZ, static_cast<std::uint32_t>(z));
  }
  std::uint32_t next(std::uint32_t p) const { return core::views::word_at(m, p + layout::kPointNext); }
  void set_next(std::uint32_t p, std::uint32_t v) const { core::views::set_word_at(m, p + layout::kPointNext, v); }
  std::uint32_t owner(std::uint32_t p) const { return core::views::word_at(m, p + layout::kPointOwner); }
  void set_owner(std::uint32_t p, std::uint32_t v) const { core::views::set_word_at(m, p + layout::kPointOwner, v); }
  std::uint32_t attribute(std::uint32_t p) const { return core::views::word_at(m, p + layout::kPointAttribute); }
  void set_attribute(std::uint32_t p, std::uint32_t v) const {
    core::views::set_word_at(m, p + layout::kPointAttribute, v);
  }
  bool marked(std::uint32_t p) const { return core::views::byte_at(m, p + layout::kPointMark) != 0; }
  void set_mark(std::uint32_t p, bool v) const { core::views::set_byte_at(m, p + layout::kPointMark, v ? 1 : 0); }

  // Polygons.
  std::uint32_t head(std::uint32_t poly) const { return core::views::word_at(m, poly + layout::kPolyHead); }
  void set_head(std::uint32_t poly, std::uint32_t v) const { core::views::set_word_at(m, poly + layout::kPolyHead, v); }
  std::uint32_t poly_next(std::uint32_t poly) const { return core::views::word_at(m, poly + layout::kPolyNext); }
  void set_poly_next(std::uint32_t poly, std::uint32_t v) const {
    core::views::set_word_at(m, poly + layout::kPolyNext, v);
  }
  bool closed(std::uint32_t poly) const { return core::views::byte_at(m, poly + layout::kPolyClosed) != 0; }
  void set_closed(std::uint32_t poly, bool v) const {
    core::views::set_byte_at(m, poly + layout::kPolyClosed, v ? 1 : 0);
  }
  std::int32_t count(std::uint32_t poly) const { return core::views::int_at(m, poly + layout::kPolyCount); }
  void set_count(std::uint32_t poly, std::int32_t v) const {
    core::views::set_word_at(m, poly + layout::kPolyCount, static_cast<std::uint32_t>(v));
  }
  // A bound of the measured box: kPolyMinX .. kPolyMaxZ.
  std::int32_t bound(std::uint32_t poly, std::uint32_t field) const { return core::views::short_at(m, poly + field); }

  // Lists.
  std::uint32_t first(std::uint32_t list) const { return core::views::word_at(m, list + layout::kListFirst); }
  void set_first(std::uint32_t list, std::uint32_t v) const {
    core::views::set_word_at(m, list + layout::kListFirst, v);
  }

  // The last point of a chain (the one whose next is 0) or of a ring (the one
  // that links back to the head); 0 for an empty polygon.
  std::uint32_t last(std::uint32_t poly) const {
    const std::uint32_t h = head(poly);
    if (h == 0) return 0;
    BoundedLoop walk("GenPoly", "a polygon's points", kObjectListLimit);
    std::uint32_t p = h;
    for (std::uint32_t n = next(p); n != 0 && n != h; n = next(p)) {
      walk.step();
      p = n;
    }
    return p;
  }
  // The point whose next is `p`, searched from the head; 0 when none.
  std::uint32_t before(std::uint32_t poly, std::uint32_t p) const {
    const std::uint32_t h = head(poly);
    BoundedLoop walk("GenPoly", "a polygon's points", kObjectListLimit);
    for (std::uint32_t q = h; q != 0;) {
      walk.step();
      const std::uint32_t n = next(q);
      if (n == p) return q;
      if (n == h) return 0;
      q = n;
    }
    return 0;
  }

  flat_memory::RetailMemory& m;
};

}  // namespace plankrun::runtime::genobjs
