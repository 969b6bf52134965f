#pragma once
// The Kits aggregate over a whole guest address space for park generation:
// the recording host's "alloc" is a bump heap over the arena (blocks filled
// with 0xCD, as the retail heap leaves them uncleared), "mem_delete" is
// recorded, and polygon points, rings and chains are laid straight into
// guest memory.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/genobjs/gen_layout.h"
#include "runtime/pcplatform/pc_kit.h"
#include "tests/support/kits_arena.h"

namespace plankrun::testing {

using Point3 = std::array<int, 3>;

class ParkArena : public KitsArena {
 protected:
  static constexpr std::uint32_t kHeap = 0x10000000;
  static constexpr std::uint8_t kUncleared = 0xCD;

  ParkArena() {
    a.host.during = [this](const SeenCall& seen) {
      if (seen.name == "alloc") {
        const std::uint32_t size = seen.args.at(0);
        a.host.answers["alloc"] = refuse_sizes.count(size) != 0 || heap_full ? 0 : block(size, kUncleared);
      } else if (seen.name == "mem_delete") {
        freed.push_back(seen.args.at(0));
      }
      if (also) also(seen);
    };
  }

  // A block of the bump heap, filled with `fill`.
  std::uint32_t block(std::uint32_t size, std::uint8_t fill = 0) {
    const std::uint32_t at = next_;
    const std::uint32_t span = size == 0 ? 16 : (size + 15) & ~15u;
    next_ += span;
    for (std::uint32_t i = 0; i < span; ++i) a.put<std::uint8_t>(at + i, fill);
    allocated.insert(at);
    return at;
  }
  // The blocks handed out and not freed.
  std::set<std::uint32_t> live() const {
    std::set<std::uint32_t> out = allocated;
    for (std::uint32_t b : freed) out.erase(b);
    return out;
  }

  // A GenPoint at (x, y, z), linked to nothing.
  std::uint32_t point(int x, int y, int z, std::uint32_t owner = 0xFFFFFFFFu, std::uint32_t attribute = 0) {
    namespace L = runtime::genobjs::layout;
    const std::uint32_t p = block(L::kPointBytes);
    a.put_i16s(p, {x, y, z});
    put_u32(p + L::kPointOwner, owner);
    put_u32(p + L::kPointAttribute, attribute);
    return p;
  }
  // A polygon of points (x, y, z), closed into a ring or left an open chain;
  // the box and count are measured here.
  std::uint32_t poly(const std::vector<Point3>& points, bool closed) {
    namespace L = runtime::genobjs::layout;
    const std::uint32_t g = block(L::kPolyBytes);
    std::uint32_t previous = 0, head = 0;
    std::array<int, 3> lo{10000, 10000, 10000}, hi{-10000, -10000, -10000};
    for (const Point3& v : points) {
      const std::uint32_t p = point(v[0], v[1], v[2]);
      if (previous == 0) {
        head = p;
      } else {
        put_u32(previous + L::kPointNext, p);
      }
      previous = p;
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
    }
    if (closed && previous != 0) put_u32(previous + L::kPointNext, head);
    put_u32(g + L::kPolyHead, head);
    a.put<std::uint8_t>(g + L::kPolyClosed, closed ? 1 : 0);
    put_u32(g + L::kPolyCount, static_cast<std::uint32_t>(points.size()));
    a.put_i16s(g, {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]});
    return g;
  }
  // Rings and chains in the x-z plane (y = 0).
  std::uint32_t ring(const std::vector<std::array<int, 2>>& xz) { return poly(flat(xz), true); }
  std::uint32_t chain(const std::vector<std::array<int, 2>>& xz) { return poly(flat(xz), false); }
  static std::vector<Point3> flat(const std::vector<std::array<int, 2>>& xz) {
    std::vector<Point3> out;
    for (const auto& v : xz) out.push_back({v[0], 0, v[1]});
    return out;
  }

  // The points of a polygon from its head, once round (at most 64).
  std::vector<Point3> points(std::uint32_t g) const {
    namespace L = runtime::genobjs::layout;
    std::vector<Point3> out;
    const std::uint32_t head = u32(g + L::kPolyHead);
    for (std::uint32_t p = head; p != 0 && out.size() < 64;) {
      out.push_back({a.i16(p), a.i16(p + 2), a.i16(p + 4)});
      p = u32(p + L::kPointNext);
      if (p == head) break;
    }
    return out;
  }
  std::vector<std::array<int, 2>> xz(std::uint32_t g) const {
    std::vector<std::array<int, 2>> out;
    for (const Point3& v : points(g)) out.push_back({v[0], v[2]});
    return out;
  }
  // Whether the last point links back to the head.
  bool links_round(std::uint32_t g) const {
    namespace L = runtime::genobjs::layout;
    const std::uint32_t head = u32(g + L::kPolyHead);
    std::uint32_t p = head;
    for (int i = 0; i < 64 && p != 0; ++i) {
      const std::uint32_t n = u32(p + L::kPointNext);
      if (n == head) return true;
      p = n;
    }
    return false;
  }

  // The calls by address of one retail routine, by their words.
  std::vector<std::vector<std::uint32_t>> engine_calls(std::uint32_t address) const {
    return args_of(runtime::pcplatform::engine_service_name(address));
  }

  std::set<std::uint32_t> refuse_sizes;  // "alloc" of these sizes answers 0
  bool heap_full = false;                // every "alloc" answers 0
  std::vector<std::uint32_t> freed;      // the blocks given to "mem_delete", in order
  std::set<std::uint32_t> allocated;
  std::function<void(const SeenCall&)> also;  // sees every call after the heap

 private:
  std::uint32_t next_ = kHeap;
};

}  // namespace plankrun::testing
