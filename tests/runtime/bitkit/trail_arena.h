#pragma once
// The effect arena with the vtables of ribbons, their links, smoke trails,
// chunks and debris emitters laid at their retail words, and one chosen
// allocation that the heap refuses.

#include <cstdint>
#include <vector>

#include "tests/runtime/bitkit/effect_arena.h"

namespace plankrun::testing {

inline constexpr TestVtable kTrailVtables[] = {
    {0x518464, 0x406960, 0x406990},  // ribbon link
    {0x51846C, 0x406B10, 0x403F90},  // ribbon
    {0x518474, 0x406DB0, 0x406DE0},  // smoke trail
    {0x51840C, 0x405390, 0x403F90},  // chunk
    {0x51972C, 0x4ADE60, 0x4AE020},  // debris emitter
};

inline constexpr std::uint32_t kRibbonLinkVtable = 0x518464, kRibbonVtable = 0x51846C;
inline constexpr std::uint32_t kSmokeTrailVtable = 0x518474, kEmitterVtable = 0x51972C;
inline constexpr std::uint32_t kChunkList = 0x55F6C0;

class TrailArena : public EffectArena {
 protected:
  TrailArena() {
    for (const TestVtable& t : kTrailVtables) {
      put_u32(t.vtable, t.scalar_delete);
      put_u32(t.vtable + 4, t.move);
    }
    auto serve = a.host.during;
    a.host.during = [this, serve](const SeenCall& call) {
      const bool counted = call.name == "alloc" && refused_alloc != 0;
      if (counted) heap_full = ++allocs == refused_alloc;
      serve(call);
      if (counted) heap_full = false;
    };
  }

  // The words of a ribbon's link table.
  std::vector<std::uint32_t> links_of(std::uint32_t ribbon) const {
    std::vector<std::uint32_t> links;
    for (std::int32_t n = 0; n < i32(ribbon + 60); ++n) links.push_back(u32(u32(ribbon + 80) + 4 * n));
    return links;
  }
  std::uint32_t rgb(std::uint32_t bit) const { return u32(bit + 64) & 0xFFFFFFu; }

  // A pattern over the first guest bytes, to show that nothing was written
  // through a 0 address.
  void mark_low_memory() {
    for (std::uint32_t at = 0; at < kLowBytes; at += 4) put_u32(at, kLowPattern);
  }
  bool low_memory_untouched() const {
    for (std::uint32_t at = 0; at < kLowBytes; at += 4) {
      if (u32(at) != kLowPattern) return false;
    }
    return true;
  }
  static constexpr std::uint32_t kLowBytes = 256, kLowPattern = 0xA5A5A5A5u;

  std::uint32_t refused_alloc = 0;  // 1-based allocation the heap refuses, 0: none
  std::uint32_t allocs = 0;
};

}  // namespace plankrun::testing
