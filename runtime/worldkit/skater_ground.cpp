// The skater's look at the level around it each frame: the water contact
// (the splash sound on entry, the in-water flag and a splash ring every
// fourth frame while in) and the ground probe, a vertical line down whose
// hit, when its surface suits the physics state, places the skater's shadow
// and sets the grey of its ground light from the distance.

#include "runtime/m3d/line_query_view.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/worldkit/caller_precision.h"
#include "runtime/worldkit/call_text.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/skater_object_record.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using guest::SLineInfoView;
using skaterkit::SkaterFields;
using namespace skater_object;
namespace gs = guest::skater;

constexpr std::int32_t kWaterDepth = 0x19000;
constexpr std::uint32_t kInWater = 8;  // bit of the object flags word
constexpr std::uint32_t kSplashSound = 43;
constexpr std::uint32_t kSoundVolume = 0x2000;
constexpr std::uint32_t kSplashBitSize = 0x68;
constexpr std::int32_t kProbeLength = 0xFA0000;
constexpr std::uint32_t kFilledFrom = 0x40;  // the bytes of the record a scripted run replays
constexpr std::uint32_t kFilledBytes = 80;
constexpr std::int32_t kGrindGrace = 7;
constexpr std::int32_t kGreyBase = 0x86600;

// The steepest normal y (signed, y down) a probe accepts in the state.
std::int32_t normal_threshold(std::uint32_t state, std::int32_t normal_y, std::int32_t stored_y) {
  if (state == 1) {
    // The stored y is the one probe_ground saved at its last accepted hit, unless something else
    // has changed it. A normal of -2000 against a stored -2500 is 500 apart, so the limit is -1500
    // and the hit passes; against -3500 it is 1500 apart, so the limit is -4096 and the hit fails.
    const std::int64_t apart = std::int64_t{normal_y} - stored_y;
    return apart >= -1000 && apart <= 1000 ? -1500 : -4096;
  }
  if (state == 2) return -500;
  return -1000;
}

}  // namespace

// 0x46E080 CBrolk__HandleWater
void WorldKit::handle_water(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields s(memory, skater);
  const SkaterFields globals(memory, 0);
  // With two players the whole routine is skipped, and the in-water flag keeps its value.
  if (globals.u32(kPlayerCount) == 2) return;
  // The first skater in the list uses the first water level, any other skater the second.
  const bool head = skater == globals.u32(kSkaterList);
  const std::int32_t water = globals.i32(kWaterLevels[head ? 0 : 1]);
  // Y grows downward, so a smaller sum means above the water. At a level of 0x64000, a skater at y
  // 0x4B000 is just dry (0x4B000 + 0x19000 = 0x64000) and one unit lower is in. The 64-bit sum
  // cannot overflow.
  if (std::int64_t{s.i32(record::kPosition + 4)} + kWaterDepth <= water) {
    s.set16(record::kFlags, s.u16(record::kFlags) & ~kInWater);
    return;
  }
  // The flag still holds last time's state here, which is how entry is told from staying in.
  // Setting it before this test would silence the splash.
  if ((s.u16(record::kFlags) & kInWater) == 0) bridge.engine(kPlaySound, {kSplashSound, kSoundVolume, 0});
  s.set16(record::kFlags, s.u16(record::kFlags) | kInWater);
  if ((globals.u32(kFrameCounter) & 3) != 0) return;
  // With sub-ticks on, a call with a zero frame step adds no ring; the sound and the flag have
  // been handled by then.
  if (framepacing::pacing().sub_ticks && globals.u32(kFrameStep) == 0) return;

  std::int32_t x = s.i32(record::kPosition);
  std::int32_t z = s.i32(record::kPosition + 8);
  const std::int32_t radius = static_cast<std::int32_t>(16 + rnd(24));
  const std::uint32_t angle = rnd(4096) & 0xFFF;
  const int precision = caller_precision();
  // One angle and one radius serve both axes, placing the ring on a circle around the skater. The
  // products are not shifted down, so the wave's fixed-point scale carries into the coordinates.
  x += radius * turn_wave(angle, false, precision);
  z += radius * turn_wave(angle, true, precision);
  globals.set32(kEffectOrigin, x);
  // The ring lies on the water surface, not at the skater's height.
  globals.set32(kEffectOrigin + 4, water);
  globals.set32(kEffectOrigin + 8, z);

  const std::uint32_t bit = bridge.engine_value(kBitNew, {kSplashBitSize});
  if (bit == 0) return;
  // Separate statements fix the order of the random draws: radius, angle, count, size. The last
  // two are not drawn when the allocation fails.
  const std::uint32_t count = 4 + rnd(3);
  const std::uint32_t size = 40 + rnd(24);
  bridge.engine(kExpConstruct, {bit, kEffectOrigin, size, 0xDD, 0xEE, 0xFF, 0x0C, count},
                call_text(memory, kEffectOrigin, 12));
}

// 0x46D7A0 Skater_ProbeGround
void WorldKit::probe_ground(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields s(memory, skater);
  const SkaterFields globals(memory, 0);
  thiscall(kFruFromMatrix, skater);
  const SLineInfoView line(memory, kLineRecord);
  const std::int32_t x = s.i32(record::kPosition);
  const std::int32_t y = s.i32(record::kPosition + 4);
  const std::int32_t z = s.i32(record::kPosition + 8);
  line.set_line_start(0, x);
  line.set_line_end(0, x);
  line.set_line_start(1, y);
  // The end lies below the start because y grows downward. The unsigned addition wraps where a
  // signed one would be undefined.
  line.set_line_end(1, static_cast<std::int32_t>(static_cast<std::uint32_t>(y) + kProbeLength));
  line.set_line_start(2, z);
  line.set_line_end(2, z);
  // The query is initialised after the line's ends are written and before it runs; the hit fields
  // are read only after both calls.
  bridge.engine(kInitCollisionQuery, {kLineRecord});
  bridge.engine(kQueryZoneCollision, {kLineRecord, 1});
  take_filled(kLineRecord + kFilledFrom, kFilledBytes, pcplatform::engine_service_name(kQueryZoneCollision));

  const std::uint32_t state = s.u32(gs::kPhysicsState);
  const std::int32_t normal_y = line.hit_normal(1);
  const std::int32_t threshold = normal_threshold(state, normal_y, s.i16(record::kOrientation + 2));
  // Subtracting as unsigned and then reading the result as signed survives a clock wrap: clock 3
  // and last grind 0xFFFFFFFE are 5 apart, still within the grace of 7.
  const bool after_grind =
      state == 1 && static_cast<std::int32_t>(globals.u32(kAnimationClock) - s.u32(kLastGrindFrame)) < kGrindGrace;
  // A refused hit only turns the ground light off. The anchor and orientation keep the values of
  // the last accepted hit.
  if (line.hit_body() == 0 || !(normal_y < threshold) || after_grind || state == 4 || state == 8) {
    s.set8(kGroundLight, 0);
    return;
  }
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    s.set32(record::kAnchor + 4 * axis, line.hit_position(axis));
    // This normal also becomes the stored y that the next probe in state 1 is compared with.
    s.set16(record::kOrientation + 2 * axis, static_cast<std::uint32_t>(line.hit_normal(axis)));
  }
  // The shadow is placed for any number of players, but the light is updated only with exactly
  // one.
  if (globals.u32(kPlayerCount) != 1) return;
  s.set8(kGroundLight, 1);
  const std::int32_t distance = line.hit_distance();
  // Grey falls as the ground gets further away: a distance of 3000 gives (550400 - 384000) / 1000
  // = 166, and 4300 gives 0.
  const std::int32_t grey =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(kGreyBase) - 128u * static_cast<std::uint32_t>(distance)) /
      1000;
  const std::uint32_t block = s.u32(kGroundLightColour);
  if (block == 0) return;
  const SkaterFields colour(memory, block);
  // The same value in all three colour bytes makes the light a neutral grey.
  for (std::uint32_t i = 3; i-- > 0;) colour.set8(i, static_cast<std::uint32_t>(grey));
}

}  // namespace plankrun::runtime::worldkit
