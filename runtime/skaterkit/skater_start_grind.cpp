// The grind code's node helpers and the rail search: while the grind button
// is held and the skater is not grinding, every active rail near this
// frame's move is measured segment by segment against it, and the segment
// nearest the move, weighted by how well it lines up with the horizontal
// velocity, fills the grind snap fields; ground probes beside it find the
// ledge side.

#include <algorithm>
#include <array>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/rail/node_decode.h"
#include "runtime/rail/rail_kit.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

namespace rec = guest::skater;
namespace views = core::views;
using Point = std::array<std::int32_t, 3>;

constexpr std::uint32_t kDecoded = 0x7FF00C00;
constexpr std::uint32_t kUnitScratch = 0x7FF01210;

// Skater fields of the rail search.
constexpr std::uint32_t kOldPosition = 0xBC;
constexpr std::uint32_t kLedgeSide = 0x2BFC, kRailSign = 0x2C00;
constexpr std::uint32_t kResumeGrindStamp = 0x2E34, kRailTypeWord = 0x2E8C, kGrinding = 0x2E90,
                        kRailFound = 0x2E94, kGrindStartNode = 0x2E9C, kGrindNode = 0x2EA0, kScore = 0x2EA4,
                        kContact = 0x2EA8, kRailDirection = 0x2EB4, kLandingCounter = 0x2EC0, kRailTimer = 0x2EC4,
                        kLastRailStart = 0x2EC8;

// Rail records and the rail list.
constexpr std::uint32_t kRailHead = 0x56B860;
constexpr std::uint32_t kRailState = 0x04, kRailStart = 0x06, kRailBoxMin = 0x08, kRailBoxMax = 0x14,
                        kRailNext = 0x24;

// Scratch of the search.
constexpr std::uint32_t kSegmentStart = 0x7FF01400, kSegmentEnd = 0x7FF01410, kClosest = 0x7FF01440;
constexpr std::uint32_t kSkaterDirection = 0x7FF01270, kRailScratch = 0x7FF01280;
constexpr std::uint32_t kSideLine = 0x7FF00D00;

constexpr std::uint32_t kSegmentDistance = 0x465830;  // M3D_SegmentDistance
constexpr std::uint32_t kCollisionOption = 0x567C7C;
constexpr std::uint32_t kRegrindLog = 0x5376E0;
constexpr std::int32_t kReach = 409600;  // 100 units round the move
constexpr std::int32_t kNoScore = 100000000;

std::int32_t add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int32_t mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
std::int32_t magnitude(std::int32_t v) { return v < 0 ? sub(0, v) : v; }

void put(flat_memory::RetailMemory& memory, std::uint32_t address, const Point& p) {
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(memory, address + 4 * i, static_cast<std::uint32_t>(p[i]));
}
Point get(const flat_memory::RetailMemory& memory, std::uint32_t address) {
  return {views::int_at(memory, address), views::int_at(memory, address + 4), views::int_at(memory, address + 8)};
}

}  // namespace

Point SkaterKit::decode_node_position(std::uint32_t node) {
  rail::decode_node(bridge, node);
  return get(bridge.memory, kDecoded);
}

Point SkaterKit::unit_of(const Point& vector) {
  put(bridge.memory, kUnitScratch, vector);
  normalize_fixed12(kUnitScratch);
  return get(bridge.memory, kUnitScratch);
}

// 0x4AAF70 Rail_Update
void SkaterKit::rail_update(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  rail::RailKit rails(memory, bridge.services);
  if (views::byte_at(memory, f.u32(rec::kPadRecord)) == 0) {
    f.set32(kResumeGrindStamp, 0u);
    return;
  }
  if (f.u32(kGrinding) != 0 || f.u32(rec::kBailFlag) != 0 || f.u32(kResumeGrindStamp) != 0) return;
  const Point now = get(memory, f.at(rec::kPosition));
  const Point before = get(memory, f.at(kOldPosition));
  Point lo{}, hi{};
  for (std::uint32_t i = 0; i < 3; ++i) {
    lo[i] = sub(std::min(before[i], now[i]), kReach);
    hi[i] = add(std::max(before[i], now[i]), kReach);
  }
  const auto outside = [&](const Point& low, const Point& high) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      if (low[i] > hi[i] || lo[i] > high[i]) return true;
    }
    return false;
  };
  f.set32(kScore, kNoScore);

  BoundedLoop list("Rail_Update", "the rail list", kObjectListLimit);
  for (std::uint32_t r = views::global_word(memory, kRailHead); r != 0; r = views::word_at(memory, r + kRailNext)) {
    list.step();
    if (views::byte_at(memory, r + kRailState) == 0) continue;
    if (outside(get(memory, r + kRailBoxMin), get(memory, r + kRailBoxMax))) continue;
    const auto start = static_cast<std::uint32_t>(static_cast<std::int16_t>(views::half_at(memory, r + kRailStart)));
    if (f.i32(kRailTimer) > 0 && f.u32(kLastRailStart) == start) continue;
    BoundedLoop walk("Rail_Update", "the segment walk", 0x10000);
    for (std::uint32_t a = start;;) {
      walk.step();
      const std::uint32_t b = rails.next_node(a);
      if ((b & 0xFFFF) == 0) break;
      search_segment(skater, rails, r, a, b, lo, hi);
      if ((b & 0xFFFF) == (start & 0xFFFF)) break;
      a = b;
    }
  }
}

// One segment A-B of rail `r` against the move: scored, tested and, when it
// is the best so far, taken into the grind snap fields.
void SkaterKit::search_segment(std::uint32_t skater, rail::RailKit& rails, std::uint32_t r, std::uint32_t a,
                               std::uint32_t b, const Point& lo, const Point& hi) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const Point pa = decode_node_position(a);
  const Point pb = decode_node_position(b);
  for (std::uint32_t i = 0; i < 3; ++i) {
    if (std::min(pa[i], pb[i]) > hi[i] || lo[i] > std::max(pa[i], pb[i])) return;
  }
  put(memory, kSegmentStart, pa);
  put(memory, kSegmentEnd, pb);
  const std::string name = pcplatform::engine_service_name(kSegmentDistance);
  bridge.services.note(name,
                       {f.at(kOldPosition), f.at(rec::kPosition), kSegmentStart, kSegmentEnd, 0x7FF01420, 0x7FF01430,
                        kClosest, 0x7FF01450},
                       {});
  Point c = get(memory, kClosest);
  if (replaying()) {
    for (std::int32_t& axis : c) axis = static_cast<std::int32_t>(bridge.services.value(name, 0));
  }
  const auto d = static_cast<std::int32_t>(bridge.services.value(name, 0));

  const Point velocity = get(memory, f.at(rec::kVelocity));
  put(memory, kSkaterDirection, unit_of({velocity[0], 0, velocity[2]}));
  put(memory, kRailScratch, unit_of({sub(pb[0], pa[0]), 0, sub(pb[2], pa[2])}));
  const std::int32_t h = magnitude(math.dot_q12(kRailScratch, kSkaterDirection));
  const std::int32_t score = mul(sub(4146, h), d);
  if (score >= f.i32(kScore)) return;
  const auto state = f.u32(rec::kPhysicsState);
  if ((state == 0 || state == 2) && !(f.i32(rec::kPosition + 4) < c[1])) return;
  if (mul(sub(8192, h), d) / 4096 > 100) {
    f.set32(kScore, score);
    f.set32(kRailFound, 0u);
    return;
  }
  if (h >= 3501 && f.i32(kLandingCounter) == 1) {
    bridge.log_line(kRegrindLog);
    f.set32(kLandingCounter, 0u);
  }
  const Point w = unit_of({sub(pb[0], pa[0]), sub(pb[1], pa[1]), sub(pb[2], pa[2])});
  put(memory, kRailScratch, w);
  put(memory, kSkaterDirection, velocity);
  std::int32_t m = math.dot_q12(kRailScratch, kSkaterDirection);
  if (magnitude(m) <= 4095) {
    put(memory, kSkaterDirection, get(memory, f.at(rec::kForward)));
    m = sub(0, math.dot_q12(kRailScratch, kSkaterDirection));
  }
  if (m > 0) {
    put(memory, f.at(kRailDirection), {sub(0, w[0]), sub(0, w[1]), sub(0, w[2])});
    f.set32(kRailSign, -1);
    if (c != pa && c == pb && (rails.next_node(b) & 0xFFFF) == 0) return;
  } else {
    f.set32(kRailSign, 1);
    put(memory, f.at(kRailDirection), w);
    if (c != pb && c == pa && (rails.prev_node(a) & 0xFFFF) == 0) return;
  }
  f.set32(kScore, score);
  f.set32(kRailFound, 1u);
  f.set32(kGrindStartNode, static_cast<std::uint32_t>(static_cast<std::int16_t>(views::half_at(memory, r + kRailStart))));
  put(memory, f.at(kContact), c);
  f.set32(kGrindNode, a);
  f.set32(kRailTypeWord, rails.rail_type(a & 0xFFFF));
  probe_ledge_sides(skater, a, b);
}

// The ground beside the accepted segment, a quarter of the way along it and
// ten units up: 20 units out to either side 30 units down, then 5 units out
// 15 units down. Ledge side 1 or 2 names the side with ground.
void SkaterKit::probe_ledge_sides(std::uint32_t skater, std::uint32_t a, std::uint32_t b) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const Point pa = decode_node_position(a);
  const Point pb = decode_node_position(b);
  const Point u = unit_of({sub(pb[0], pa[0]), 0, sub(pb[2], pa[2])});
  views::set_global_word(memory, kCollisionOption, 1);
  Point q{};
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t mid = add(pa[i], pb[i]) / 2;
    q[i] = add(pa[i], sub(mid, pa[i]) / 2);
  }
  q[1] = sub(q[1], 40960);
  const guest::SLineInfoView line(memory, kSideLine);
  const auto probe = [&](std::int32_t out, std::int32_t depth) {
    const std::int32_t x = add(q[0], mul(out, u[2])), z = sub(q[2], mul(out, u[0]));
    line.set_line_start(0, x);
    line.set_line_start(1, q[1]);
    line.set_line_start(2, z);
    line.set_line_end(0, x);
    line.set_line_end(1, add(q[1], depth));
    line.set_line_end(2, z);
    line.set_hit_body(0);
    zone_query(kSideLine);
    return line.hit_body() != 0;
  };
  const bool r1 = probe(-20, 122880);
  const bool r2 = probe(20, 122880);
  if (r1 || r2) {
    if (r2) f.set32(kLedgeSide, 2u);
    if (r1) f.set32(kLedgeSide, 1u);
  } else {
    const bool r3 = probe(-5, 61440);
    const bool r4 = probe(5, 61440);
    f.set32(kLedgeSide, r3 == r4 ? 0u : (r3 ? 1u : 2u));
  }
  views::set_global_word(memory, kCollisionOption, 0);
}

}  // namespace plankrun::runtime::skaterkit
