// The grind code: a level node's position and a unit vector, the rail
// search and the grind start. While the grind button is held and the skater
// is not grinding, every active rail near this frame's move is measured
// segment by segment against it, and the segment nearest the move, weighted
// by how well it lines up with the horizontal velocity, fills the grind snap
// fields; ground probes beside it find the ledge side. The grind start then
// snaps the skater onto that rail, works out the grind side flags, starts the
// grind trick and, while its script keeps the skater grinding, turns the
// velocity along the rail in the rail state.

#include <algorithm>
#include <array>
#include <string>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/rail/node_decode.h"
#include "runtime/rail/rail_kit.h"
#include "runtime/skaterkit/assertion_points.h"
#include "runtime/skaterkit/grind_fields.h"
#include "runtime/skaterkit/guest_triples.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

namespace rec = guest::skater;
namespace views = core::views;
using namespace grind;
using Point = Triple;

// Skater fields of the rail search.
constexpr std::uint32_t kOldPosition = 0xBC;
constexpr std::uint32_t kResumeGrindStamp = 0x2E34, kScore = 0x2EA4, kLandingCounter = 0x2EC0, kRailTimer = 0x2EC4,
                        kLastRailStart = kSideFlagsRail;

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

// The grind start's retail callees, its scratch and its texts.
constexpr std::uint32_t kDerivePattern = 0x492120;    // TrickInput_DerivePattern
constexpr std::uint32_t kStartGrindTrick = 0x491C10;  // Skater_StartGrindTrick (index)
constexpr std::uint32_t kTrickScriptExecute = 0x4BE450;
constexpr std::uint32_t kApproachPerpendicular = 0x7FF04E00, kPushVector = 0x7FF04E10, kPushFactor = 0x7FF04E20,
                        kPushDivisor = 0x7FF04E24;
constexpr std::uint32_t kBadRailTypeText = 0x536B94;
constexpr std::uint32_t kBadRailTypeLine = 2840;
constexpr std::uint32_t kGrindAnimation = 14, kGrindAnimationTag = 2517, kRailState4 = 4, kRailStateTag = 2844;
constexpr std::uint32_t kPushStat = 3;
constexpr std::int32_t kRepeatStep = 0x28000;  // 40.0 regrinds
constexpr std::int32_t kAlongRail = 2866;      // |right . direction| at most this: the board lies along the rail
constexpr std::int32_t kFreshRequestFrames = 29;
constexpr std::uint32_t kRequestTrickCode = 12;
constexpr char kStartGrindFault[] = "division fault in Skater_StartGrind";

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

void put(flat_memory::RetailMemory& memory, std::uint32_t address, const Point& p) { store_triple(memory, address, p); }
Point get(const flat_memory::RetailMemory& memory, std::uint32_t address) { return load_triple(memory, address); }

void negate_in_place(flat_memory::RetailMemory& memory, std::uint32_t address) {
  const Point p = get(memory, address);
  put(memory, address, {sub(0, p[0]), sub(0, p[1]), sub(0, p[2])});
}

// The grind start sound of the rail type word; 0 for a type without one.
std::uint32_t grind_start_sound(std::uint32_t type, bool variant) {
  switch (type) {
    case 0: return 5;
    case 1: return variant ? 213 : 214;
    case 2: return 200;
    case 3: return variant ? 215 : 214;
    default: return 0;
  }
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

// 0x490EF0 Skater_StartGrind
// The rail direction points along the travel while the grind starts and
// against it again at the end.
void SkaterKit::start_grind(std::uint32_t skater, std::uint32_t grind_flag) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const auto stat = [&](std::uint32_t number) {
    return static_cast<std::int32_t>(thiscall_value(physics::calls::kProfileValue, skater, {number}));
  };
  const std::uint32_t direction = f.at(kRailDirection);
  negate_in_place(memory, direction);
  thiscall(physics::calls::kAnimationRequestStart, skater, {kGrindAnimation, kGrindAnimationTag});
  if (grind_flag != 0) {
    f.set32(kFacingToggleA, 0u);
    f.set32(kFacingToggleB, 0u);
    for (std::uint32_t i = 0; i < kScriptSlotCount; ++i) f.set32(kScriptSlots + 4 * i, 0u);
    f.set32(kGrindStartCleared, 0u);
  }
  f.set32(kBalanceInputArmed, 0u);

  // Snap onto the contact point.
  const Point contact = get(memory, f.at(kContact));
  put(memory, f.at(rec::kPosition), {contact[0], sub(contact[1], kRailLift), contact[2]});
  f.set32(kRailFound, 0u);
  f.set32(kGrinding, 1u);
  copy_triple(memory, f.at(kGrindStartPosition), f.at(rec::kPosition));
  copy_triple(memory, f.at(kGrindEntry), f.at(rec::kPosition));

  // The repeat penalty grows on a regrind of the same rail; another rail
  // takes it down and drops the balance rate.
  const std::uint32_t rail = f.u32(kGrindStartNode);
  if (rail == f.u32(kRepeatRailNode)) {
    f.set32(kRepeatPenalty, add(f.i32(kRepeatPenalty), kRepeatStep));
  } else {
    const std::int32_t lowered = sub(f.i32(kRepeatPenalty), kRepeatStep);
    f.set32(kRepeatPenalty, lowered < 0 ? 0 : lowered);
    f.set32(kRepeatRailNode, rail);
    f.set32(kRailBalanceRate, 0u);
  }
  const std::int32_t kept = mul(sub(300000, mul(1800, stat(kRailBalanceStat))) / 10000, f.i32(kRailBalanceRate));
  const std::int32_t penalty = f.i32(kRepeatPenalty);
  const std::int32_t v2 = stat(kRailBalanceStat);
  f.set32(kTrickStarted, 1u);
  f.set32(kGrindStartCount, f.u32(kGrindStartCount) + 1);
  f.set32(kGrindTotalCount, f.u32(kGrindTotalCount) + 1);
  f.set32(kGrindStatCount, f.u32(kGrindStatCount) + 1);
  const std::int32_t divisor = add(mul(2000, v2), 700000) / 10000;
  const std::int32_t scaled = mul(add(penalty >> 12, 60), kept / 100);
  f.set32(kRailBalanceRate, guarded_divide(scaled, divisor, kStartGrindFault));

  // The grind side flags.
  const Point before = get(memory, f.at(kPreviousPosition));
  put(memory, kApproachPerpendicular, {sub(contact[2], before[2]), 0, sub(before[0], contact[0])});
  const std::int32_t fa = math.dot_q12(direction, f.at(rec::kForward));
  const std::int32_t ra = math.dot_q12(direction, f.at(rec::kRight));
  const std::int32_t ap = math.dot_q12(direction, kApproachPerpendicular);
  if (f.u32(kSideFlagsRail) != rail) {
    f.set32(kApproachSide, 0u);
    f.set32(kSideMismatch, 0u);
    if (ap > 0) f.set32(kApproachSide, 1u);
    f.set32(kStanceFlag, 0u);
    if ((f.u8(physics::kAnimationFlags) & 0x02) != 0) f.set32(kStanceFlag, 1u);
    if (f.u32(kApproachSide) != f.u32(kStanceFlag)) f.set32(kSideMismatch, 1u);
  }
  f.set32(kGrindFacing, 0u);
  f.set32(kGrindAligned, 0u);
  if (magnitude(ra) <= kAlongRail) {
    f.set32(kGrindAligned, 1u);
    if (fa > 0) f.set32(kGrindFacing, 1u);
  } else if (ra < 0) {
    f.set32(kGrindFacing, 1u);
  }
  f.set32(kSideFlagsRail, rail);
  const std::uint32_t pattern = thiscall_value(kDerivePattern, skater);
  f.set32(kLedgeSideFlag, 0u);
  if (const std::int32_t ledge = f.i32(kLedgeSide); ledge != 0) {
    const std::int32_t side = (sub(1, f.i32(kRailSign)) ^ ledge) >> 1;
    f.set32(kLedgeSideFlag, side ^ f.i32(kApproachSide));
  }
  f.set32(kFacingSign, 1);
  f.set32(kGrindVariant, 0u);

  // The grind trick: a fresh grind request's script, else the grind trick
  // table by pattern and side flags.
  const std::uint32_t script = f.u32(kGrindTrickScript);
  const std::int32_t age = sub(views::global_int(memory, physics::kGameFrame), f.i32(kGrindRequestFrame));
  if (script != 0 && age <= kFreshRequestFrames && (grind_flag != 0 || f.u32(kGrindRequestExtended) == 0)) {
    f.set32(kStartedTrickCode, kRequestTrickCode);
    f.set32(kStartedTrickFrame, f.u32(kGrindRequestFrame));
    trick_script_start(skater, script);
    f.set32(kGrindTrickScript, 0u);
  } else {
    if (f.u32(kScriptLatch) != 0) {
      f.set32(kGrindFacing, f.u32(kGrindFacing) ^ 1);
      f.set32(kStanceFlag, f.u32(kStanceFlag) ^ 1);
    }
    const std::uint32_t index = 16 * pattern + 8 * f.u32(kStanceFlag) + 4 * f.u32(kGrindFacing) +
                                2 * f.u32(kGrindAligned) + f.u32(kApproachSide);
    thiscall(kStartGrindTrick, skater, {index});
  }
  thiscall(kTrickScriptExecute, skater);
  if (replaying()) {
    // The script did not run: its effect on the two flags is scripted.
    f.set32(kGrinding, scripted_word(kTrickScriptExecute));
    f.set32(kGrindVariant, scripted_word(kTrickScriptExecute));
  }

  if (f.u32(kGrinding) != 0) {
    const std::uint32_t type = f.u32(kRailTypeWord);
    if (type > 3) {
      stamp_assertion(bridge, kBadRailTypeLine, kPhysicsFile);
      bridge.services.assert_failed(kBadRailTypeText);
    } else {
      bridge.engine(physics::calls::kSfxPlay, {grind_start_sound(type, f.u32(kGrindVariant) != 0), 8192, 0});
    }
    thiscall(physics::calls::kStateTransition, skater, {kRailState4, kRailStateTag});
    // The velocity along the rail, then pushed along it by the push stat.
    copy_triple(memory, kPushVector, direction);
    const std::int32_t along = math.dot_q12(direction, f.at(rec::kVelocity));
    for (std::uint32_t j = 0; j < 12; j += 4) {
      f.set32(rec::kVelocity + j, math.mul_q12(views::int_at(memory, direction + j), along));
    }
    const std::int32_t factor = add(mul(5000, stat(kPushStat)), 500000) / 10000;
    views::set_word_at(memory, kPushFactor, static_cast<std::uint32_t>(factor));
    views::set_word_at(memory, kPushDivisor, 10u);
    for (std::uint32_t j = 0; j < 12; j += 4) {
      const std::int32_t push = mul(views::int_at(memory, kPushVector + j), factor) / 10;
      views::set_word_at(memory, kPushVector + j, static_cast<std::uint32_t>(push));
    }
    for (std::uint32_t j = 0; j < 12; j += 4) {
      f.set32(rec::kVelocity + j, add(f.i32(rec::kVelocity + j), views::int_at(memory, kPushVector + j)));
    }
  }
  negate_in_place(memory, direction);
}

}  // namespace plankrun::runtime::skaterkit
