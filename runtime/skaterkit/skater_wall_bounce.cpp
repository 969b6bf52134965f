// The wall bounce of a skater on the ground: a head probe along the up vector
// stands a skater who has its head in a surface upright and bounces it off;
// a side probe, while the skater reaches sideways in a turn, shortens the
// reach to the nearest wall and pushes the skater off a wall very close.

#include <cstdlib>
#include <initializer_list>

#include "runtime/bridge/scalar_views.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/worldkit/call_text.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

// Casts two lines through the level from the skater's position and corrects the skater record from
// what they hit. Both probes share one line record: wall_probe_line writes its ends,
// wall_probe_hits runs the query, and wall_bounce has to read the distance and normal before the
// next probe reuses the record. The head probe goes first, so the side probe is laid along the
// axes it may have rebuilt.
constexpr std::uint32_t kZoneBroadphase = 0x4660B0;  // M3D_ZoneCollisionBroadphase (line, 1)
constexpr std::uint32_t kPublishBasis = 0x49C850;    // Skater_PublishOrientationBasis
constexpr std::uint32_t kTilt = 0x3130;              // i32
constexpr std::uint32_t kTurnMirror = 0x3148;        // i32: the turn accumulator the action step leaves
constexpr std::uint32_t kLineTextBytes = 24;         // start and end points
constexpr std::uint32_t kHitBody = 104, kHitDistance = 64, kNormalXy = 120, kNormalZ = 124;
constexpr std::int32_t kHeadReach = 60, kSideLift = 100, kFrameScale = 90, kPushDistance = 59;

}  // namespace

// Points carry 4096 to the whole unit, as do the axes, so lift and side count whole units. A
// positive side runs against the right vector, a negative one along it.
void SkaterKit::wall_probe_line(std::uint32_t skater, std::int32_t lift, std::int32_t side) {
  const SkaterFields f(bridge.memory, skater);
  const guest::SLineInfoView line(bridge.memory, kProbeLine);
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    const std::int32_t p = f.i32(kPosition + 4 * axis), up = f.i32(kUp + 4 * axis);
    if (side == 0 && lift == kHeadReach) {
      line.set_line_start(axis, p);
      line.set_line_end(axis, wrap_add(p, wrap_mul(kHeadReach, up)));
    } else {
      const std::int32_t start = wrap_add(p, wrap_mul(lift, up));
      line.set_line_start(axis, start);
      line.set_line_end(axis, wrap_sub(start, wrap_mul(side, f.i32(kRight + 4 * axis))));
    }
  }
}

bool SkaterKit::wall_probe_hits(std::uint32_t query, std::initializer_list<std::uint32_t> results) {
  auto& memory = bridge.memory;
  bridge.engine(calls::kInitCollisionQuery, {kProbeLine});
  bridge.engine(query, {kProbeLine, 1}, worldkit::call_text(memory, kProbeLine, kLineTextBytes));
  if (replaying()) {
    // In a replay one scripted word is drawn per offset, so the order of a caller's list matters.
    for (const std::uint32_t offset : results) core::views::set_word_at(memory, kProbeLine + offset, scripted_word(query));
  }
  return core::views::word_at(memory, kProbeLine + kHitBody) != 0;
}

void SkaterKit::wall_bounce(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);

  // An up vector already on the y axis needs no head probe.
  if (f.i32(kUp) != 0 || f.i32(kUp + 8) != 0) {
    wall_probe_line(skater, kHeadReach, 0);
    if (wall_probe_hits(calls::kQueryZoneCollision, {kHitBody, kNormalXy, kNormalZ})) {
      f.set32(kUp, 0u);
      f.set32(kUp + 4, -4096);
      f.set32(kUp + 8, 0u);
      normalize_fixed12(f.at(kForward));
      normalize_fixed12(f.at(kUp));
      // Forward still belongs to the tilted frame: right comes from it and the new up, then
      // forward is rebuilt from those two, which leaves the axes perpendicular without moving up.
      gte_cross(f.at(kForward), f.at(kUp), f.at(kRight));
      normalize_fixed12(f.at(kRight));
      gte_cross(f.at(kUp), f.at(kRight), f.at(kForward));
      bridge.engine(kPublishBasis, {skater});
      thiscall(calls::kCollisionResponse, skater,
               {core::views::word_at(memory, kProbeLine + kNormalXy), core::views::word_at(memory, kProbeLine + kNormalZ),
                512});
      f.set32(kTilt, 0u);
    }
  }

  const std::int32_t turn = f.i32(kTurnMirror);
  if (turn == 0 || core::views::global_word(memory, kCheatFlagWord) != 0) return;
  std::int32_t reach = 0;
  switch (f.i16(kCurrentAnimation)) {
    case 6:
    case 7:
      reach = 22;
      break;
    case 9:
    case 10:
      reach = 12;
      break;
    default:
      return;
  }
  // The sign of the turn picks the side probed. Other animations have returned above, so r is
  // never zero as a divisor. Frame 11 with reach 22 probes 11 * 90 / 22 = 45 units.
  const std::int32_t r = turn >= 0 ? reach : -reach;
  wall_probe_line(skater, kSideLift, wrap_mul(f.i16(rec::kAnimationFrame), kFrameScale) / r);
  if (!wall_probe_hits(kZoneBroadphase, {kHitBody, kHitDistance, kNormalXy, kNormalZ})) return;
  const auto h = static_cast<std::int32_t>(core::views::word_at(memory, kProbeLine + kHitDistance));
  // The inverse of the probe length: a wall at 45 gives back frame 22 * 45 / 90 = 11, one at 30
  // gives frame 7. The absolute value drops the sign r took from the turn.
  f.set16(rec::kAnimationFrame, static_cast<std::uint32_t>(std::abs(wrap_mul(r, h) / kFrameScale)));
  if (h > kPushDistance) return;
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    // The normal is three packed 16-bit components; doubled, a component of 4096 moves the
    // position by two whole units.
    const std::int32_t n = guest::read_scalar<std::int16_t>(memory, kProbeLine + kNormalXy + 2 * axis);
    f.set32(kPosition + 4 * axis, wrap_add(f.i32(kPosition + 4 * axis), 2 * n));
  }
}

}  // namespace plankrun::runtime::skaterkit
