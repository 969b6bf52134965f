// A wall close beside a skater on the ground: a line from 30 units up the
// skater out along its right vector; on a wall (a face upright enough) the
// skater goes back to the frame's start, the collision response turns it
// away (with a bump on a head-on run), and it is pushed out from the wall
// along the wall's normal when that way is clear.

#include "runtime/bridge/scalar_views.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/probe_line.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;

constexpr std::uint32_t kWallNormal = 0x7FF01600;       // i32[3]
constexpr std::uint32_t kWallNormalAgain = 0x7FF01610;  // i32[3]
constexpr std::uint32_t kVelocityCopy = 0x7FF01620;     // i32[3]
constexpr std::int32_t kLift = 30;                      // units up the skater the side line starts
constexpr std::int32_t kUprightDot = 1023;              // largest |N . up| of a wall
constexpr std::uint32_t kBlockedText = 0x536DBC;        // retail log text of a blocked push-out
constexpr std::uint32_t kBlockedLine = 5799;
constexpr std::uint32_t kBumpWord = 5759;

}  // namespace

// The bump of a head-on run into a wall.
void SkaterKit::bump_reaction(std::uint32_t skater, std::uint32_t word) {
  thiscall(calls::kLandPending, skater);
  thiscall(calls::kClearTrickFlags, skater);
  thiscall(calls::kAnimationRequestStart, skater, {kBumpAnimation, word});
  bridge.engine(calls::kSfxGrunt, {skater});
}

// Whether a wall hit may bump: not while the bump plays, not slower than 7
// units, not during a trick, and only running into the wall.
bool SkaterKit::may_bump(std::uint32_t skater, std::uint32_t velocity_copy, std::uint32_t normal) {
  const SkaterFields f(bridge.memory, skater);
  if (f.u16(kCurrentAnimation) == kBumpAnimation) return false;
  if (velocity_copy != 0 && vector_length(velocity_copy) < 7) return false;
  if (f.u32(kTrickInputBlock) != 0 || f.u32(kTrickFlag) != 0) return false;
  return math.dot_q12(normal, f.at(kForward)) >= 2897;
}

// 0x4957C0 Skater_GroundedBounceProbe
std::uint32_t SkaterKit::grounded_bounce_probe(std::uint32_t skater, std::int32_t side, std::int32_t reach,
                                               std::uint32_t respond) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const guest::SLineInfoView line(memory, kProbeLine);
  const std::int32_t out = wrap_mul(side, reach);
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    const std::int32_t start = wrap_add(f.i32(kPosition + 4 * axis), wrap_mul(kLift, f.i32(kUp + 4 * axis)));
    line.set_line_start(axis, start);
    line.set_line_end(axis, wrap_add(start, wrap_mul(out, f.i32(kRight + 4 * axis))));
  }
  query_probe_line();
  const Hit wall = take_probe_hit();
  if (wall.body == 0) return 0;
  const Normal n = wall.normal();
  const std::int32_t normal[3] = {n.x, n.y, n.z};
  for (std::uint32_t i = 0; i < 3; ++i) guest::write_scalar(memory, kWallNormal + 4 * i, normal[i]);
  const std::int32_t upright = math.dot_q12(kWallNormal, f.at(kUp));
  if (upright < -kUprightDot || upright > kUprightDot) return 0;
  for (std::uint32_t axis = 0; axis < 3; ++axis) f.set32(kPosition + 4 * axis, f.i32(kOldPosition + 4 * axis));

  if (respond != 0) {
    for (std::uint32_t i = 0; i < 3; ++i) guest::write_scalar(memory, kVelocityCopy + 4 * i, f.i32(kVelocity + 4 * i));
    std::uint32_t turn = 0;
    for (std::uint32_t i = 0; i < 3; ++i) guest::write_scalar(memory, kWallNormalAgain + 4 * i, normal[i]);
    if (may_bump(skater, kVelocityCopy, kWallNormalAgain)) {
      bump_reaction(skater, kBumpWord);
      turn = 200;
    }
    thiscall(calls::kCollisionResponse, skater, {wall.normal_xy, wall.normal_z, turn});
  }

  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    const std::int32_t p = f.i32(kPosition + 4 * axis);
    line.set_line_end(axis, wrap_add(p, wrap_mul(reach, normal[axis])));
    line.set_line_start(axis, wrap_add(p, normal[axis]));
  }
  query_probe_line();
  if (take_probe_hit().body != 0) {
    if (core::views::global_byte(memory, kCustomPark) == 0) return 0;
    bridge.engine(calls::kLogLine, {kBlockedText, kBlockedLine});
    for (std::uint32_t axis = 0; axis < 3; ++axis) f.set32(kPosition + 4 * axis, f.i32(kLastSafePosition + 4 * axis));
    thiscall(calls::kTurnVelocityPhase, skater, {2200, 1, 0});
    return 0;
  }
  f.set32(kPosition + 4, line.line_end(1));
  f.set32(kPosition + 8, line.line_end(2));
  f.set32(kPositionPlaced, 1u);
  f.set32(kPosition, line.line_end(0));
  return 1;
}

}  // namespace plankrun::runtime::skaterkit
