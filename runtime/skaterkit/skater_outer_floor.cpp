// The frame's check that the skater still stands over the level's floor: a
// floor within 500 units below sets the height budget and shades the skater
// (in a custom park a skater under a park piece's face has fallen through it
// and goes back to the last good position); with none, the skater is snapped
// onto a floor near it or moved back toward the last good position, axis by
// axis, until a floor lies under it.

#include "runtime/bridge/scalar_views.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/skaterkit/guest_triples.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;
using guest::SLineInfoView;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_sub;

constexpr std::uint32_t kFloorLine = kProbeLine;        // A: the line under and over the skater
constexpr std::uint32_t kCeilingLine = 0x7FF00B00;      // B: the line up from the skater
constexpr std::uint32_t kShade = 0x46D2E0;              // Skater_Shade (face, body, x, z), on the skater

constexpr std::int32_t kBelow = 0x1F40000;              // 500 units
constexpr std::int32_t kAbove = 0x7D0000;               // 2000 units
constexpr std::int32_t kSnapAbove = 0x12C000;           // 300 units
constexpr std::int32_t kSnapBelow = 0x64000;            // 100 units
constexpr std::int32_t kFallbackBelow = 0x190000;       // 400 units
constexpr std::int32_t kStandHeight = 0x1E000;          // 30 units
constexpr std::int32_t kLookThrough = 0x6000;           // 6 units under a face the upward line looks through
constexpr std::int32_t kParkBase = 0x176F;              // largest |floor y| of the park's base
constexpr std::uint32_t kFaceSurfaceWord = 14;          // u16 of a face record
constexpr std::uint32_t kSeeThrough = 0x4;
constexpr std::uint32_t kFallenThroughTurn = 1200;

}  // namespace

// A line query of the floor check on the line as it stands: the set-up and
// the zone query with the end points as the text; without a live host its
// five answer words (hit body, hit position, hit face) from the script.
bool SkaterKit::floor_line_hits(std::uint32_t line_address) {
  const SLineInfoView line(bridge.memory, line_address);
  query_probe_line(line_address);
  if (replaying()) {
    line.set_hit_body(scripted_word(calls::kQueryZoneCollision));
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      line.set_hit_position(axis, static_cast<std::int32_t>(scripted_word(calls::kQueryZoneCollision)));
    }
    line.set_hit_face_record(scripted_word(calls::kQueryZoneCollision));
  }
  return line.hit_body() != 0;
}

// 0x490730 Skater_OuterFloorRecoveryCheck
void SkaterKit::outer_floor_recovery(std::uint32_t skater, std::int32_t x, std::int32_t y, std::int32_t z) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  if (f.u32(rec::kPositionWriteHold) != 0) return;
  const SLineInfoView floor(memory, kFloorLine), ceiling(memory, kCeilingLine);
  const auto shade = [&] {
    thiscall(kShade, skater,
             {floor.hit_face_record(), floor.hit_body(), static_cast<std::uint32_t>(floor.hit_position(0) >> 12),
              static_cast<std::uint32_t>(floor.hit_position(2) >> 12)});
  };
  const auto see_through = [&] {
    return (views::half_at(memory, ceiling.hit_face_record() + kFaceSurfaceWord) & kSeeThrough) != 0;
  };
  const auto set_axis = [&](std::uint32_t axis, std::int32_t value) {
    f.set32(kPosition + 4 * axis, value);
    f.set32(kOldPosition + 4 * axis, value);
  };
  const auto vertical_line_hits = [&](std::uint32_t line_address, std::int32_t lx, std::int32_t y1, std::int32_t lz,
                                      std::int32_t y2) {
    const SLineInfoView line(memory, line_address);
    const std::int32_t start[3] = {lx, y1, lz}, end[3] = {lx, y2, lz};
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
      line.set_line_start(axis, start[axis]);
      line.set_line_end(axis, end[axis]);
    }
    return floor_line_hits(line_address);
  };
  const std::int32_t last[3] = {f.i32(kLastSafePosition), f.i32(kLastSafePosition + 4), f.i32(kLastSafePosition + 8)};

  if (vertical_line_hits(kFloorLine, x, y, z, wrap_add(y, kBelow))) {
    const std::int32_t floor_y = floor.hit_position(1);
    f.set32(kFloorDistance, wrap_sub(wrap_sub(floor_y, f.i32(kPosition + 4)), kStandHeight));
    if (views::global_byte(memory, kCustomPark) == 0 || floor_y > kParkBase || floor_y < -kParkBase ||
        !vertical_line_hits(kCeilingLine, x, wrap_sub(y, kAbove), z, y)) {
      shade();
      return;
    }
    if (see_through()) {
      ceiling.set_line_start(1, wrap_add(ceiling.hit_position(1), kLookThrough));
      if (!floor_line_hits(kCeilingLine) || see_through()) {
        shade();
        return;
      }
    }
    for (std::uint32_t axis = 0; axis < 3; ++axis) set_axis(axis, last[axis]);
    thiscall(calls::kTurnVelocityPhase, skater, {kFallenThroughTurn, 1, 0});
    return;
  }

  if (vertical_line_hits(kFloorLine, x, wrap_sub(y, kSnapAbove), z, wrap_add(y, kSnapBelow))) {
    set_axis(0, floor.hit_position(0));
    set_axis(1, wrap_sub(floor.hit_position(1), kStandHeight));
    set_axis(2, floor.hit_position(2));
    return;
  }
  const std::int32_t entry_x = f.i32(kPosition), entry_old_x = f.i32(kOldPosition);
  set_axis(0, last[0]);
  if (vertical_line_hits(kFloorLine, last[0], y, z, wrap_add(y, kFallbackBelow))) return;
  f.set32(kPosition, entry_x);
  f.set32(kOldPosition, entry_old_x);
  set_axis(2, last[2]);
  if (vertical_line_hits(kFloorLine, x, y, last[2], wrap_add(y, kFallbackBelow))) return;
  set_axis(0, last[0]);
  set_axis(1, last[1]);
  f.set32(kVelocity, -(f.i32(kVelocity + 8) / 2));
  f.set32(kVelocity + 8, f.i32(kVelocity) / 2);
}

}  // namespace plankrun::runtime::skaterkit
