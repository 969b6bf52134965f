// The debris of a broken face: its triangles split along their longest edge
// at a random point as deep as asked and made into chunks, each pushed out a
// little along the face normal; or a shower of glass shards over the face,
// bouncing on the floor found below it, whose burst is heard once a frame
// from the burst nearest the camera.

#include <algorithm>
#include <array>

#include "runtime/bitkit/bit_kit.h"
#include "runtime/bitkit/display_layout.h"
#include "runtime/bitkit/glass_layout.h"
#include "runtime/bitkit/shatter_layout.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/heap/heap_kit.h"
#include "runtime/m3d/line_query_view.h"

namespace plankrun::runtime::bitkit {

namespace views = core::views;

namespace {

// Scratch of the triangle split: one slot of 48 bytes per nesting level
// (split point, difference vector, shift word, fraction word).
constexpr std::uint32_t kSplitSlots = 0x7FF016E0;
constexpr std::uint32_t kSplitSlotSize = 48;
constexpr std::uint32_t kSlotDifference = 16, kSlotShift = 32, kSlotFraction = 36;
constexpr std::uint32_t kSplitLevels = 8;
constexpr std::uint32_t kFractionRange = 9;  // eighths, 0..8
constexpr std::uint32_t kFractionShift = 3;

// Scratch of one chunk.
constexpr std::uint32_t kRelativeCorners = 0x7FF01640;  // 3 x (3 x i16 + pad)
constexpr std::uint32_t kChunkCentre = 0x7FF01660;
constexpr std::uint32_t kWholeCorners = 0x7FF01670;     // 3 x (3 x i32), 16 bytes apart
constexpr std::uint32_t kPushLength = 0x7FF016A0;       // i16
constexpr std::uint32_t kPushOut = 0x7FF016B0;          // 3 x i16
constexpr std::uint32_t kPushRange = 100;

// Scratch of the glass.
constexpr std::uint32_t kGlassShift = 0x7FF01700;
constexpr std::uint32_t kGlassCentre = 0x7FF01710;
constexpr std::uint32_t kGlassSum = 0x7FF01720;
constexpr std::uint32_t kEdge1 = 0x7FF01730, kEdge2 = 0x7FF01740;
constexpr std::uint32_t kShardPoint = 0x7FF01750;
constexpr std::uint32_t kShardOffset = 0x7FF01760, kShardDirection = 0x7FF01770;
constexpr std::uint32_t kShardVelocity = 0x7FF01780;
constexpr std::uint32_t kShardDraws = 0x7FF01790;       // s, t, a, b
constexpr std::uint32_t kCameraPoint = 0x7FF017B0;
constexpr std::uint32_t kLiveLine = 0x7FF01880, kScriptedLine = 0x7FF00D00;
constexpr std::int32_t kProbeLift = 500;
constexpr std::int32_t kProbeDrop = 0xBB8000;  // 3000 units down
constexpr std::int32_t kNoFloor = 0x7FFFFFFF;
constexpr std::uint32_t kShardSize = glass::kSize;
constexpr std::uint32_t kShardSpread = 100;
constexpr std::uint32_t kShardPlace = 4096, kShardSpeed = 40;

constexpr std::uint32_t kEffectsBusy = 0x5244CC;
constexpr std::uint32_t kReplaySkip = 0x56E770;
constexpr std::uint32_t kSfxPlay = 0x4AD620;  // SFX_PlayX
constexpr std::uint32_t kGlassSound = 42, kGlassVolume = 0x2000;

void set_vector(flat_memory::RetailMemory& memory, std::uint32_t at, const std::int32_t (&v)[3]) {
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, at + 4 * i, static_cast<std::uint32_t>(v[i]));
}

// The shatter depth counter, given back on every way out of a split.
class DepthGuard {
 public:
  explicit DepthGuard(std::int32_t& depth) : depth_(depth), level_(depth++) {}
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  std::uint32_t level() const { return static_cast<std::uint32_t>(level_); }

 private:
  std::int32_t& depth_;
  std::int32_t level_;
};

}  // namespace

// 0x4AE730 Shatter_Triangle
// Above depth 0 the triangle splits on its longest edge (on equal lengths
// p1-p2 before p0-p2, both before p0-p1) at a random eighth of it, and each
// half splits again one level shallower; at depth 0 it becomes one chunk.
void BitKit::shatter_triangle(std::uint32_t p0, std::uint32_t p1, std::uint32_t p2, std::uint32_t u0,
                              std::uint32_t v0, std::uint32_t u1, std::uint32_t v1, std::uint32_t u2, std::uint32_t v2,
                              std::uint32_t window, std::int32_t depth, std::uint32_t material) {
  auto& memory = bridge.memory;
  if (views::global_word(memory, heap::kLowFlag) != 0) return;
  const DepthGuard guard(shatter_depth);
  const std::uint32_t slot = kSplitSlots + kSplitSlotSize * (guard.level() & (kSplitLevels - 1));
  const std::uint32_t difference = slot + kSlotDifference;

  if (depth > 0) {
    const auto length = [&](std::uint32_t a, std::uint32_t b) {
      core.vector_subtract_out(difference, a, b);
      return core.vector_length(difference);
    };
    const std::int32_t l0 = length(p1, p2), l1 = length(p0, p2), l2 = length(p0, p1);
    enum class Edge { p0p1, p0p2, p1p2 };
    const Edge edge = l2 > std::max(l0, l1) ? Edge::p0p1 : l1 > l0 ? Edge::p0p2 : Edge::p1p2;
    struct End {
      std::uint32_t p, u, v;
    };
    const End ends[3] = {{p0, u0, v0}, {p1, u1, v1}, {p2, u2, v2}};
    // The split edge (a, b) and the corner opposite it.
    const End& a = ends[edge == Edge::p1p2 ? 1 : 0];
    const End& b = ends[edge == Edge::p0p1 ? 1 : 2];
    const End& apex = ends[edge == Edge::p1p2 ? 0 : edge == Edge::p0p2 ? 1 : 2];

    const std::uint32_t f = rnd(kFractionRange);
    views::set_word_at(memory, slot + kSlotFraction, f);
    views::set_word_at(memory, slot + kSlotShift, kFractionShift);
    core.vector_subtract_out(difference, b.p, a.p);
    core.vector_mul_out(difference, difference, slot + kSlotFraction);
    core.vector_shift_right_out(difference, difference, slot + kSlotShift);
    core.vector_add_out(slot, a.p, difference);
    const auto between = [&](std::uint32_t from, std::uint32_t to) {
      return from + static_cast<std::uint32_t>(static_cast<std::int32_t>((to - from) * f) >> kFractionShift);
    };
    const std::uint32_t um = between(a.u, b.u), vm = between(a.v, b.v);
    // Both halves share the split point and the opposite corner; each keeps
    // one end of the split edge.
    shatter_triangle(apex.p, a.p, slot, apex.u, apex.v, a.u, a.v, um, vm, window, depth - 1, material);
    shatter_triangle(apex.p, b.p, slot, apex.u, apex.v, b.u, b.v, um, vm, window, depth - 1, material);
    return;
  }

  std::int32_t centre[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    std::int32_t q[3];
    for (std::uint32_t k = 0; k < 3; ++k) {
      const std::uint32_t p = k == 0 ? p0 : k == 1 ? p1 : p2;
      q[k] = views::int_at(memory, p + 4 * i) >> 12;
      views::set_word_at(memory, kWholeCorners + 16 * k + 4 * i, static_cast<std::uint32_t>(q[k]));
    }
    centre[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(q[0]) + static_cast<std::uint32_t>(q[1]) +
                                          static_cast<std::uint32_t>(q[2])) /
                3;
    for (std::uint32_t k = 0; k < 3; ++k) {
      views::set_half_at(memory, kRelativeCorners + 8 * k + 2 * i,
                         (static_cast<std::uint32_t>(q[k]) - static_cast<std::uint32_t>(centre[i])) & 0xFFFFu);
    }
  }
  // The push-out product is kept to 16 bits before its shift.
  for (std::uint32_t k = 0; k < 3; ++k) {
    const std::uint32_t s = rnd(kPushRange);
    views::set_half_at(memory, kPushLength, s & 0xFFFFu);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const auto push = static_cast<std::int16_t>(
          static_cast<std::uint16_t>(s * views::half_at(memory, shatter::kNormal + 2 * i)));
      views::set_half_at(memory, kPushOut + 2 * i, static_cast<std::uint16_t>(push));
      const std::uint32_t r = kRelativeCorners + 8 * k + 2 * i;
      views::set_half_at(memory, r, (views::half_at(memory, r) + static_cast<std::uint32_t>(push >> 12)) & 0xFFFFu);
    }
  }
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, kChunkCentre + 4 * i, static_cast<std::uint32_t>(centre[i]) << 12);

  views::set_global_word(memory, kEffectsBusy, 0);
  const std::uint32_t chunk = bit_new(shatter::kEmitterSize);
  if (chunk != 0) {
    emitter_construct(chunk, kRelativeCorners, kRelativeCorners + 8, kRelativeCorners + 16, kChunkCentre, 0);
  }
  views::set_global_word(memory, kEffectsBusy, 1);
  if (chunk == 0) return;
  chunk_set_rgb(chunk, views::global_byte(memory, shatter::kRed), views::global_byte(memory, shatter::kGreen),
                views::global_byte(memory, shatter::kBlue));
  chunk_set_texture(chunk, views::global_word(memory, shatter::kClut) & 0xFFFFu,
                    views::global_word(memory, shatter::kTpage) & 0xFFFFu, u0, v0, u1, v1, u2, v2);
  views::set_word_at(memory, chunk + shatter::kChunkWindow, window);
  views::set_word_at(memory, chunk + shatter::kChunkMaterial, material);
}

// 0x4AF1C0 Shatter_Glass
// The shards stand at random points of the parallelogram spanned from g0 by
// g1 and g2 and fly off along the normal and away from the middle of g1 and
// g2. Every draw is made even while a replay skips frames and no shard is
// made.
void BitKit::shatter_glass(std::uint32_t count, std::uint32_t g0, std::uint32_t g1, std::uint32_t g2,
                           std::uint32_t normal, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, kGlassShift, 1);
  core.vector_add_out(kGlassSum, g1, g2);
  core.vector_shift_right_out(kGlassCentre, kGlassSum, kGlassShift);

  std::array<std::int32_t, 3> start{}, end{};
  for (std::uint32_t i = 0; i < 3; ++i) {
    start[i] = static_cast<std::int32_t>(views::word_at(memory, kGlassCentre + 4 * i) +
                                         static_cast<std::uint32_t>(kProbeLift) * views::word_at(memory, normal + 4 * i));
    end[i] = start[i];
  }
  end[1] = static_cast<std::int32_t>(static_cast<std::uint32_t>(end[1]) + static_cast<std::uint32_t>(kProbeDrop));
  const std::uint32_t line = bridge.services.host != nullptr ? kLiveLine : kScriptedLine;
  const std::int32_t floor = geometry.query_line(start, end, line) != 0
                                 ? views::int_at(memory, line + guest::SLineInfoView::kHitPosition + 4)
                                 : kNoFloor;

  std::int32_t e1[3], e2[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    e2[i] = static_cast<std::int32_t>(views::word_at(memory, g2 + 4 * i) - views::word_at(memory, g0 + 4 * i)) >> 12;
    e1[i] = static_cast<std::int32_t>(views::word_at(memory, g1 + 4 * i) - views::word_at(memory, g0 + 4 * i)) >> 12;
  }
  set_vector(memory, kEdge1, e1);
  set_vector(memory, kEdge2, e2);

  const bool skipping = views::global_word(memory, kReplaySkip) != 0;
  for (std::uint32_t n = 0; n < count; ++n) {
    const std::uint32_t s = rnd(kShardPlace);
    const std::uint32_t t = rnd(kShardPlace);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::uint32_t sum = t * static_cast<std::uint32_t>(e1[i]) + s * static_cast<std::uint32_t>(e2[i]);
      const std::uint32_t offset = static_cast<std::uint32_t>(static_cast<std::int32_t>(sum) >> 12) << 12;
      views::set_word_at(memory, kShardPoint + 4 * i, views::word_at(memory, g0 + 4 * i) + offset);
    }
    core.vector_subtract_out(kShardOffset, kShardPoint, kGlassCentre);
    core.unit_vector(kShardDirection, kShardOffset);
    const std::uint32_t a = rnd(kShardSpeed);
    const std::uint32_t b = rnd(kShardSpeed);
    const std::uint32_t draws[4] = {s, t, a, b};
    for (std::uint32_t i = 0; i < 4; ++i) views::set_word_at(memory, kShardDraws + 4 * i, draws[i]);
    for (std::uint32_t i = 0; i < 3; ++i) {
      views::set_word_at(memory, kShardVelocity + 4 * i,
                         a * views::word_at(memory, normal + 4 * i) + b * views::word_at(memory, kShardDirection + 4 * i));
    }
    if (skipping) continue;
    const std::uint32_t shard = bit_new(kShardSize);
    if (shard == 0) continue;
    glass_construct(shard, kShardPoint, kShardVelocity, floor, red, green, blue, kShardSpread, kShardSpread,
                    kShardSpread);
  }

  // The pending burst follows the burst nearest the camera.
  if (views::global_word(memory, shatter::kBurstPending) == 0) {
    memory.copy(shatter::kBurstPos, kGlassCentre, 12);
    views::set_global_word(memory, shatter::kBurstPending, 1);
    return;
  }
  const std::uint32_t view = display::kRenderViews + display::kRenderViewSize * views::global_word(memory, display::kViewIndex);
  for (std::uint32_t i = 0; i < 3; ++i) {
    views::set_word_at(memory, kCameraPoint + 4 * i, views::word_at(memory, view + display::kCameraPosition + 4 * i) << 12);
  }
  const auto to_new = static_cast<std::uint32_t>(core.crap_distance(kCameraPoint, kGlassCentre));
  const auto to_pending = static_cast<std::uint32_t>(core.crap_distance(kCameraPoint, shatter::kBurstPos));
  if (to_new < to_pending) memory.copy(shatter::kBurstPos, kGlassCentre, 12);
}

// 0x4AF1A0 Shatter_ForgetBurst (also its thunk at 0x4AF190)
// The pending flag is left as it is.
void BitKit::shatter_forget_burst() {
  for (std::uint32_t i = 0; i < 3; ++i) views::set_global_word(bridge.memory, shatter::kBurstPos + 4 * i, 0);
}

// 0x4AF630 Shatter_BurstSound
// One glass sound for all the bursts since the last call.
void BitKit::shatter_burst_sound() {
  auto& memory = bridge.memory;
  if (views::global_word(memory, shatter::kBurstPending) != 0) bridge.engine(kSfxPlay, {kGlassSound, kGlassVolume, 0});
  views::set_global_word(memory, shatter::kBurstPending, 0);
}

}  // namespace plankrun::runtime::bitkit
