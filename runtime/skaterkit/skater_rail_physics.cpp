// One frame of a grinding skater (physics state 4): the slide along the
// rail, moving on to the next or previous segment past an end (at most four
// changes a frame) and leaving the rail at a rail end, a sharp bend or the
// fifth change; the facing along the rail; the rail balance's drift, wobble
// and the player's push; the fall past 4000 (a bail, or a step off onto the
// ledge beside the rail); the roll by the balance; and, on a rail ground
// again in a row, the probe for a wall ahead.

#include <cstdint>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/options/frame_count.h"
#include "runtime/options/pacing_carry.h"
#include "runtime/rail/rail_kit.h"
#include "runtime/skaterkit/grind_fields.h"
#include "runtime/skaterkit/guest_triples.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_step.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace grind;
namespace calls = physics::calls;
namespace views = core::views;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_neg;
using mathkit::gte::wrap_shl;
using mathkit::gte::wrap_sub;

// Skater fields of the rail step beside the grind fields.
constexpr std::uint32_t kAcceleration = physics::kAcceleration;
constexpr std::uint32_t kSurfaceNormal = physics::kSurfaceNormal;  // i16[3]
constexpr std::uint32_t kOldPosition = physics::kOldPosition;
constexpr std::uint32_t kManualBalance = 0x2F14;                  // i32
constexpr std::uint32_t kSweptContactFrame = physics::kSweptContactFrame;
constexpr std::uint32_t kStickVertical = 0x31A1;                  // i8
// Pad button records (16 bytes, byte +0 held) that lean the balance.
constexpr std::uint32_t kLeanBackButton = 0x80, kLeanForwardButton = 0x90;

// Scratch.
constexpr std::uint32_t kSegment = 0x7FF01200;       // U: the current segment's unit direction
constexpr std::uint32_t kFacing = grind::kUnitScratch;  // rail direction times the facing sign
constexpr std::uint32_t kNeighbour = 0x7FF01220;
constexpr std::uint32_t kNextHorizontal = 0x7FF01230;
constexpr std::uint32_t kAngles = 0x7FF01240;        // i16[3]
constexpr std::uint32_t kMatrix = 0x7FF01250;
constexpr std::uint32_t kLine = 0x7FF00D00;          // SLineInfo

// Retail texts.
constexpr std::uint32_t kNoGrindNodeText = 0x536DA0, kNoSuccessorText = 0x536D7C;
constexpr std::uint32_t kLedgeHitLog = 0x536D5C, kLedgeHighHitLog = 0x536D3C, kWallHitLog = 0x536D14;

constexpr std::uint32_t kHeavyGravityCheat = 12, kHalfGravityCheat = 14, kPerfectBalanceCheat = 5;
constexpr std::int32_t kGravity = 13000, kHeavyGravity = 19500;
constexpr std::int32_t kBendLimit = 2633;   // cos of about 50 degrees, Q12
constexpr std::uint32_t kSegmentChanges = 5;  // the fifth change of a frame leaves the rail
constexpr std::int32_t kFallLimit = 4001;
constexpr std::int32_t kLedgeDrop = 163840, kLedgeRise = 327680, kWallDrop = 204800;
constexpr char kRailFault[] = "division fault in Skater_UpdateRailPhysics";

Triple difference(const Triple& a, const Triple& b) {
  return {wrap_sub(a[0], b[0]), wrap_sub(a[1], b[1]), wrap_sub(a[2], b[2])};
}

// The axis of U's largest component (ties keep x over y and z, y over z).
std::uint32_t dominant_axis(const Triple& u) {
  const auto size = [](std::int32_t v) { return v < 0 ? wrap_neg(v) : v; };
  if (size(u[0]) < size(u[1])) return size(u[1]) < size(u[2]) ? 2 : 1;
  return size(u[0]) < size(u[2]) ? 2 : 0;
}

std::int32_t magnitude(std::int32_t v) { return v < 0 ? wrap_neg(v) : v; }

}  // namespace

class RailStep : SkaterStep {
 public:
  RailStep(SkaterKit& kit, std::uint32_t skater)
      : SkaterStep(kit, skater), rails(memory, kit.bridge.services),
        frame_scale(views::global_int(memory, physics::kFrameTimeScale)) {}

  void run() {
    set_up();
    slide();
    face_along_rail();
    drift();
    lean_input();
    if (magnitude(f.i32(kRailBalance)) >= kFallLimit && fall()) return;
    roll(f.i32(kRailBalance));
    wall_probe();
  }

 private:
  bool cheat(std::uint32_t number) {
    return (kit.bridge.engine_value(calls::kCareerGetCheat, {number}) & 0xFF) != 0;
  }
  std::int32_t stat() { return kit.profile_value(skater, kRailBalanceStat); }
  std::int32_t random(std::int32_t bound) {
    return static_cast<std::int32_t>(kit.bridge.engine_value(calls::kRandom, {static_cast<std::uint32_t>(bound)}));
  }
  bool whole_frame() {
    return framepacing::frame_count_step([&] { return word(physics::kWholeFrames); }) != 0;
  }
  Triple triple(std::uint32_t offset) const { return load_triple(memory, f.at(offset)); }
  void set_triple(std::uint32_t offset, const Triple& v) { store_triple(memory, f.at(offset), v); }
  // The unit direction from node a to node b.
  Triple segment(std::uint32_t a, std::uint32_t b) {
    const Triple from = kit.decode_node_position(a);
    return kit.unit_of(difference(kit.decode_node_position(b), from));
  }
  // A node position written as the skater's, lifted onto the rail.
  void stand_at(const Triple& node) { set_triple(rec::kPosition, {node[0], wrap_sub(node[1], kRailLift), node[2]}); }
  bool line_hits() const { return guest::SLineInfoView(memory, kLine).hit_body() != 0; }

  void set_up();
  void slide();
  bool slide_pass(bool first);
  bool change_backward();
  bool change_forward(std::uint32_t b);
  void face_along_rail();
  void drift();
  void lean_input();
  bool fall();
  void bail();
  void ledge_step(std::int32_t balance);
  void turn(std::int16_t yaw, std::int16_t roll);
  void roll(std::int32_t balance) { turn(0, static_cast<std::int16_t>((balance / 10) & 0xFFF)); }
  void wall_probe();

  rail::RailKit rails;
  const std::int32_t frame_scale;
  std::int32_t gravity = 0;
  Triple u{};          // the last pass's segment direction
  std::int32_t k = 0;  // and its speed along it
  bool changed = false;
};

void RailStep::set_up() {
  f.set32(kRailFrameStamp, word(physics::kGameFrame));
  f.set32(kManualBalance, 0u);
  kit.vibrate(skater, 2, 0, 1);
  if (f.u32(kGrindVariant) != 0) kit.spawn_tag_glass(skater);
  set_triple(kAcceleration, {0, 0, 0});
  std::uint32_t g = cheat(kHeavyGravityCheat) ? kHeavyGravity : kGravity;
  if (cheat(kHalfGravityCheat)) g >>= 1;
  if (word(physics::kLowGravityCheat) != 0) g >>= 2;
  gravity = static_cast<std::int32_t>(g);
  kit.advance_point_timer_when_moved(skater);
}

void RailStep::slide() {
  for (std::uint32_t changes = 0; slide_pass(changes == 0); ) {
    changed = true;
    if (++changes == kSegmentChanges) {
      kit.leave_rail(skater);
      return;
    }
  }
}

// One pass on the grind node's segment: true when the skater moved on to a
// neighbouring segment (and another pass follows), false when the slide ends.
bool RailStep::slide_pass(bool first) {
  const std::uint32_t node = f.u32(kGrindNode);
  kit.register_rail_trick_object(skater, node & 0xFFFF);
  if (node == 0) kit.bridge.services.assert_failed(kNoGrindNodeText);
  const std::uint32_t b = rails.next_node(node & 0xFFFF) & 0xFFFF;
  if (b == 0) kit.bridge.services.assert_failed(kNoSuccessorText);
  const Triple pa = kit.decode_node_position(node);
  const Triple pb = kit.decode_node_position(b);
  u = kit.unit_of(difference(pb, pa));
  store_triple(memory, kSegment, u);
  const std::uint32_t i = dominant_axis(u);
  k = kit.math.dot_q12(kSegment, f.at(rec::kVelocity));
  if (first) {
    f.set32(kAcceleration + 4, wrap_add(f.i32(kAcceleration + 4), gravity));
    if (k == 0) k = 1000;
    if (magnitude(k) <= 59999) {
      if (u[1] != 0) {
        k = u[1] < 0 ? wrap_sub(k, 2000) : wrap_add(k, 2000);
      } else {
        k = wrap_mul(5, k) / 4;
      }
    }
  }
  const std::int32_t a = kit.math.dot_q12(kSegment, f.at(kAcceleration));
  for (std::uint32_t j = 0; j < 3; ++j) f.set32(kAcceleration + 4 * j, kit.math.mul_q12(u[j], a));
  for (std::uint32_t j = 0; j < 3; ++j) f.set32(rec::kVelocity + 4 * j, kit.math.mul_q12(u[j], k));

  const std::int32_t length = guarded_divide(wrap_sub(pb[i], pa[i]), u[i], kRailFault);
  const std::int32_t along = f.i32(rec::kPosition + 4 * i);
  const std::int32_t t = wrap_add(wrap_shl(guarded_divide(wrap_sub(along, pa[i]), u[i], kRailFault), 12), k);
  if (t < 0) return change_backward();
  if (t > wrap_shl(length, 12)) return change_forward(b);
  const std::int32_t squared = views::global_int(memory, physics::kFrameTimeSquared);
  for (std::uint32_t j = 0; j < 12; j += 4) {
    const std::int32_t step = wrap_add(wrap_mul(f.i32(rec::kVelocity + j), frame_scale) >> 8,
                                       (wrap_mul(f.i32(kAcceleration + j), squared) >> 8) / 2);
    f.set32(rec::kPosition + j, wrap_add(f.i32(rec::kPosition + j), step));
  }
  return false;
}

// Past the segment start: on to the previous segment unless there is none
// or the bend is too sharp (the full directions compared).
bool RailStep::change_backward() {
  const std::uint32_t node = f.u32(kGrindNode);
  const std::uint32_t p = rails.prev_node_quick(node & 0xFFFF, f.u32(kGrindStartNode) & 0xFFFF) & 0xFFFF;
  if (p == 0) {
    kit.leave_rail(skater);
    return false;
  }
  const Triple pp = kit.decode_node_position(p);
  const Triple start = kit.decode_node_position(node);
  store_triple(memory, kNeighbour, kit.unit_of(difference(start, pp)));
  if (kit.math.dot_q12(kSegment, kNeighbour) < kBendLimit) {
    kit.leave_rail(skater);
    return false;
  }
  f.set32(kGrindNode, p);
  f.set32(kRailTypeWord, rails.rail_type(p));
  stand_at(start);
  return true;
}

// Past the segment end: on to the next segment unless there is none or the
// bend is too sharp (the horizontal directions compared).
bool RailStep::change_forward(std::uint32_t b) {
  const std::uint32_t n = rails.next_node(b) & 0xFFFF;
  if (n == 0) {
    kit.leave_rail(skater);
    return false;
  }
  const Triple end = kit.decode_node_position(b);
  const Triple next = kit.unit_of(difference(kit.decode_node_position(n), end));
  store_triple(memory, kNeighbour, kit.unit_of({u[0], 0, u[2]}));
  store_triple(memory, kNextHorizontal, kit.unit_of({next[0], 0, next[2]}));
  if (kit.math.dot_q12(kNeighbour, kNextHorizontal) < kBendLimit) {
    kit.leave_rail(skater);
    return false;
  }
  f.set32(kGrindNode, b);
  f.set32(kRailTypeWord, rails.rail_type(b));
  stand_at(end);
  return true;
}

// The rail direction against the travel, and the board turned round when
// the travel turned against it (not on the spot where the grind began).
void RailStep::face_along_rail() {
  set_triple(kRailDirection, k >= 0 ? Triple{wrap_neg(u[0]), wrap_neg(u[1]), wrap_neg(u[2])} : u);
  const auto facing = [&] {
    const Triple d = triple(kRailDirection);
    const std::int32_t sign = f.i32(kFacingSign);
    return Triple{wrap_mul(d[0], sign), wrap_mul(d[1], sign), wrap_mul(d[2], sign)};
  };
  store_triple(memory, kFacing, facing());
  if (kit.math.dot_q12(kFacing, f.at(rec::kForward)) < 0 && triple(kOldPosition) != triple(kGrindEntry)) {
    f.set32(kFacingSign, wrap_neg(f.i32(kFacingSign)));
    f.set32(kFacingToggleA, f.u32(kFacingToggleA) == 0 ? 1u : 0u);
    f.set32(kFacingToggleB, f.u32(kFacingToggleB) == 0 ? 1u : 0u);
  }
  set_triple(rec::kForward, facing());
  kit.rebuild_sideways_basis(skater);
}

// The balance drifts out faster the further out it is and the more often
// the rail was ground in a row; the rate wobbles at random.
void RailStep::drift() {
  const auto grow = [&](framepacing::CarrySite site, std::int32_t value) {
    f.set32(kRailBalance, wrap_add(f.i32(kRailBalance), framepacing::scaled_carry(memory, site, skater, value)));
  };
  const std::int32_t repeats = wrap_add(f.i32(kRepeatPenalty) >> 12, 60);
  const std::int32_t b1 = guarded_divide(f.i32(kRailBalance), wrap_add(wrap_mul(2100, stat()), 400000) / 10000,
                                         kRailFault);
  grow(framepacing::CarrySite::kRailBalanceDrift,
       guarded_divide(wrap_mul(repeats, b1), wrap_add(wrap_mul(2000, stat()), 700000) / 10000, kRailFault));
  grow(framepacing::CarrySite::kRailBalanceRate,
       guarded_divide(wrap_mul(repeats, f.i32(kRailBalanceRate)), wrap_add(wrap_mul(2000, stat()), 700000) / 10000,
                      kRailFault));
  if (whole_frame()) {
    const std::int32_t n = magnitude(f.i32(kRailBalanceRate));
    const std::int32_t r = random(n);
    f.set32(kRailBalanceRate, wrap_add(f.i32(kRailBalanceRate), wrap_sub(r, n >> 1) / 10));
  }
  if (cheat(kPerfectBalanceCheat)) f.set32(kRailBalance, 0u);
}

// Two buttons or the stick push the balance rate once released and centred
// in between; left alone, a small rate is replaced by a random one.
void RailStep::lean_input() {
  const std::uint32_t bank = f.u32(rec::kPadRecord);
  const bool back = views::byte_at(memory, bank + kLeanBackButton) != 0;
  const bool forward = views::byte_at(memory, bank + kLeanForwardButton) != 0;
  const std::int32_t stick = f.i8(kStickVertical);
  const std::int32_t push = wrap_mul(wrap_mul(frame_scale, f.i32(kFacingSign)), 20) >> 8;
  if (!back && !forward && stick >= -40 && stick <= 40) f.set32(kBalanceInputArmed, 1u);
  const bool armed = f.u32(kBalanceInputArmed) != 0;
  if ((back || stick <= -41) && armed) {
    f.set32(kRailBalanceRate, wrap_sub(f.i32(kRailBalanceRate), push));
  } else if ((forward || stick >= 41) && armed) {
    f.set32(kRailBalanceRate, wrap_add(f.i32(kRailBalanceRate), push));
  } else if (magnitude(f.i32(kRailBalanceRate)) < wrap_mul(wrap_sub(200, stat()), 1000) / 10000 && whole_frame()) {
    const std::int32_t v1 = stat();
    const std::int32_t v2 = stat();
    const std::int32_t r = random(wrap_sub(800000, wrap_mul(3300, v1)) / 10000);
    f.set32(kRailBalanceRate, wrap_add(r, wrap_sub(wrap_mul(3300, v2), 800000) / 20000));
  }
}

// Past the balance limit: a step onto the ledge on the side the skater
// falls toward when it lies there (true: the step is over), else a bail.
bool RailStep::fall() {
  const std::uint32_t option = word(physics::kQueryOption);
  const std::int32_t balance = f.i32(kRailBalance);
  if (const std::int32_t ledge = f.i32(kLedgeSide); ledge != 0) {
    const std::uint32_t node = f.u32(kGrindNode);
    const std::uint32_t b = rails.next_node(node & 0xFFFF) & 0xFFFF;
    const Triple from = kit.decode_node_position(node);
    store_triple(memory, kNeighbour, kit.unit_of(difference(kit.decode_node_position(b), from)));
    const std::int32_t m = kit.math.dot_q12(kNeighbour, f.at(rec::kVelocity));
    if ((wrap_sub(ledge, 2) ^ m ^ balance) < 0) {
      const Triple p = triple(rec::kPosition);
      const std::int32_t sx = balance < 0 ? f.i32(rec::kRight) : wrap_neg(f.i32(rec::kRight));
      const std::int32_t sz = balance < 0 ? f.i32(rec::kRight + 8) : wrap_neg(f.i32(rec::kRight + 8));
      const guest::SLineInfoView line(memory, kLine);
      const std::int32_t y = wrap_sub(p[1], kLedgeDrop);
      store_triple(memory, kLine + guest::SLineInfoView::kStart, {wrap_add(p[0], wrap_mul(20, sx)), y, wrap_add(p[2], wrap_mul(20, sz))});
      store_triple(memory, kLine + guest::SLineInfoView::kEnd, {wrap_sub(p[0], wrap_mul(20, sx)), y, wrap_sub(p[2], wrap_mul(20, sz))});
      views::set_global_word(memory, physics::kQueryOption, 0);
      kit.zone_query(kLine);
      if (line_hits()) {
        ledge_step(balance);
        return true;
      }
      views::set_global_word(memory, physics::kQueryOption, option);
    }
  }
  bail();
  return false;
}

void RailStep::bail() {
  kit.bail(skater, static_cast<std::uint32_t>(f.i16(rec::kLandingBailKind)), 0);
  f.set16(rec::kLandingBailKind, 0);
  f.set32(kRailBailCount, f.u32(kRailBailCount) + 1);
}

// The skater turned an eighth of a turn toward the ledge, stood on the
// probe's hit 30 units up its up vector, moving forward at its speed, and
// put on the ground.
void RailStep::ledge_step(std::int32_t balance) {
  const guest::SLineInfoView line(memory, kLine);
  kit.bridge.log_line(kLedgeHitLog);
  line.set_line_start(1, wrap_add(line.line_start(1), kLedgeRise));
  line.set_line_end(1, wrap_add(line.line_end(1), kLedgeRise));
  kit.zone_query(kLine);
  if (line_hits()) kit.bridge.log_line(kLedgeHighHitLog);
  turn(balance >= 0 ? 512 : 3584, 0);

  const std::int32_t nx = line.hit_normal(0), ny = line.hit_normal(1), nz = line.hit_normal(2);
  f.set16(kSurfaceNormal, static_cast<std::uint32_t>(nx));
  f.set16(kSurfaceNormal + 2, static_cast<std::uint32_t>(ny));
  f.set32(physics::kSameNormalTime, 0u);
  f.set16(kSurfaceNormal + 4, static_cast<std::uint32_t>(nz));
  f.set32(physics::kSurfaceNormalWide + 4, ny);
  f.set32(physics::kSurfaceNormalWide, nx);
  f.set32(physics::kSurfaceNormalWide + 8, nz);
  call(calls::kRebuildOrientation);

  const std::int32_t speed = kit.speed(skater);
  for (std::uint32_t j = 0; j < 12; j += 4) {
    f.set32(rec::kVelocity + j, wrap_neg(kit.math.mul_q12(f.i32(rec::kForward + j), speed)));
  }
  for (std::uint32_t j = 0; j < 3; ++j) {
    f.set32(rec::kPosition + 4 * j, wrap_add(line.hit_position(j), wrap_mul(30, f.i32(rec::kUp + 4 * j))));
  }
  f.set32(kBalanceExitScript, 0u);
  kit.leave_rail(skater);
  kit.state_transition(skater, 0);
}

// The skater's orientation turned by the angles (0, yaw, roll).
void RailStep::turn(std::int16_t yaw, std::int16_t roll) {
  guest::write_scalar(memory, kAngles, std::int16_t{0});
  guest::write_scalar(memory, kAngles + 2, yaw);
  guest::write_scalar(memory, kAngles + 4, roll);
  kit.math.rotation_from_angles(kAngles, kMatrix);
  kit.rotate_orientation(skater, kMatrix);
  kit.fru_from_rotation_matrix(skater);
}

// On a rail ground again in a row, a wall within 120 units ahead (50 units
// down) stops the grind where the frame began.
void RailStep::wall_probe() {
  if (f.u32(kGrinding) == 0) return;
  if (static_cast<std::int32_t>(f.u32(kRepeatPenalty) & 0xFFFFF000u) < 0x2001 || changed) return;
  const guest::SLineInfoView line(memory, kLine);
  const Triple old = triple(kOldPosition);
  const Triple p = triple(rec::kPosition);
  const Triple d = triple(kRailDirection);
  store_triple(memory, kLine + guest::SLineInfoView::kStart, old);
  store_triple(memory, kLine + guest::SLineInfoView::kEnd,
               {wrap_sub(p[0], wrap_mul(120, d[0])), wrap_sub(p[1], wrap_mul(120, d[1])),
                wrap_sub(p[2], wrap_mul(120, d[2]))});
  if (difference(p, old) == load_triple(memory, physics::kZeroVector)) return;
  line.set_line_end(1, wrap_sub(line.line_end(1), kWallDrop));
  line.set_line_start(1, wrap_sub(line.line_start(1), kWallDrop));
  const std::uint32_t option = word(physics::kQueryOption);
  views::set_global_word(memory, physics::kQueryOption, 1);
  kit.zone_query(kLine);
  views::set_global_word(memory, physics::kQueryOption, option);
  if (!line_hits()) return;
  kit.bridge.log_line(kWallHitLog);
  set_triple(rec::kPosition, old);
  f.set32(kSweptContactFrame, word(physics::kGameFrame));
  kit.leave_rail(skater);
}

// 0x494210 Skater_UpdateRailPhysics
void SkaterKit::update_rail_physics(std::uint32_t skater) { RailStep(*this, skater).run(); }

}  // namespace plankrun::runtime::skaterkit
