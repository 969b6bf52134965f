// Blood splats and droplets. A bail or a collision files a splat request in
// the skater record; the display stage later turns it into a burst of dark
// red sparks from a hook of the skater's model, recorded for replays, whose
// floor is the ground found below the hook. Droplets are plain world objects
// that spin and bob on a sine wave about their home position.

#include <algorithm>

#include "runtime/bridge/retail_checks.h"
#include "runtime/collision/collision_kit.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/skaterkit/assertion_points.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/worldkit/caller_precision.h"
#include "runtime/worldkit/call_text.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/skater_object_record.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using skaterkit::SkaterFields;
using namespace skater_object;

constexpr std::uint32_t kBloodBlockBit = 1;   // bit 0 of byte 1 of a character record
// This is the ceiling on live particles, so a burst only gets the room left under it.
constexpr std::uint32_t kMostBits = 250;
constexpr std::uint32_t kSparkBitSize = 0x50;
constexpr std::uint32_t kLowMemory = 9999;
constexpr std::uint32_t kSparkVelocity = 0x1C;  // i32 x 3 of a spark
constexpr std::uint32_t kSparkFloor = 0x4C;     // i32 of a spark
constexpr std::int32_t kLineAbove = 0x28000;
constexpr std::int32_t kLineBelow = 0x320000;
constexpr std::int32_t kOriginAbove = 0x1E000;
constexpr std::int32_t kFloorAbove = 0x4000;
constexpr std::uint32_t kDropletLine = 0x9F;

// The values go to consecutive 16-bit slots from an absolute guest address, since globals has base
// 0. A negative value keeps its low half, so -1024 is stored as 0xFC00.
void put_halves(const SkaterFields& globals, std::uint32_t address, std::initializer_list<std::int32_t> values) {
  std::uint32_t offset = 0;
  for (std::int32_t v : values) {
    globals.set16(address + offset, static_cast<std::uint32_t>(v));
    offset += 2;
  }
}

}  // namespace

// 0x46DD20 Skater_RequestBloodSplat
void WorldKit::request_blood_splat(std::uint32_t skater, std::uint32_t kind, std::uint32_t count) {
  const SkaterFields s(bridge.memory, skater);
  const SkaterFields globals(bridge.memory, 0);
  const std::uint32_t character = kCharacterRecords + kCharacterRecordSize * s.u32(guest::skater::kCharacter);
  // A blocked character leaves before any field is written, so a request already waiting in the
  // record stays as it was.
  if ((globals.u8(character + 1) & kBloodBlockBit) != 0) return;
  // The record holds one request. A second one filed before blood_splat runs replaces the kind and
  // count of the first; the two are not added up.
  s.set32(kSplatKind, kind);
  s.set32(kSplatCount, count);
  s.set32(kSplatRequest, 1u);
}

// 0x46DA70 CBrolk__BloodSplat
void WorldKit::blood_splat(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields s(memory, skater);
  const SkaterFields globals(memory, 0);
  if (s.u32(kSplatRequest) == 0) return;
  // The request is cleared ahead of the other checks, so one refused because blood is off or the
  // particle limit is reached is dropped and not tried again next frame.
  s.set32(kSplatRequest, 0u);
  if (globals.u32(kBloodFlag) == 0) return;
  const std::uint32_t kind = s.u32(kSplatKind);
  // The recording gets the count as requested, before the particle limit cuts it, and is made even
  // when no spark can follow.
  bridge.engine(kRecordSplat, {skater, kind, s.u32(kSplatCount)});
  const std::uint32_t live = globals.u32(kActiveBits);
  // From here live is at most 249, so the unsigned subtraction from kMostBits below gives at least
  // 1 and cannot wrap.
  if (live > kMostBits - 1) return;

  // The engine calls take guest addresses, so each vector has to be in guest memory before the
  // call that reads it.
  put_halves(globals, kSparkTrajectory, {-1024, 0, 0});
  bridge.engine(kSetSparkTrajectory, {kSparkTrajectory});
  const bool kind_one = kind == 1;
  put_halves(globals, kSparkCone, kind_one ? std::initializer_list<std::int32_t>{1600, 1600, 0}
                                         : std::initializer_list<std::int32_t>{1200, 800, 0});
  bridge.engine(kSetSparkCone, {kSparkCone});
  bridge.engine(kSetSparkRgb, {0x48, 0, 0});
  bridge.engine(kSetSparkFadeRgb, {0, 0, 0});
  // The fourth half picks the hook: 0 for kind 1, 15 for every other kind.
  put_halves(globals, kHookRequest, {0, 0, 0, kind_one ? 0 : 15});
  bridge.engine(kHookPositionCall, {kHookPosition, skater, kHookRequest});
  take_filled(kHookPosition, 12, pcplatform::engine_service_name(kHookPositionCall));
  const std::int32_t px = globals.i32(kHookPosition);
  const std::int32_t py = globals.i32(kHookPosition + 4);
  const std::int32_t pz = globals.i32(kHookPosition + 8);

  // With 245 live and 20 requested, only 5 sparks are made.
  const std::uint32_t n = std::min(kMostBits - live, s.u32(kSplatCount));
  globals.set8(kSparkFlag, 0);
  globals.set32(kEffectsBusy, 0u);

  collision::CollisionKit lines(memory, bridge.services);
  // Y grows downward, so the line starts 0x28000 above the hook and can still find ground lying
  // slightly higher than the hook. When nothing is hit, the hook's own height serves as the
  // ground.
  const std::uint32_t hit = lines.query_line({px, py - kLineAbove, pz}, {px, py + kLineBelow, pz}, kLineRecord);
  const std::int32_t ground = hit != 0 ? globals.i32(kLineRecord + guest::SLineInfoView::kHitPosition + 4) : py;
  globals.set32(kEffectOrigin, px);
  globals.set32(kEffectOrigin + 4, py - kOriginAbove);
  globals.set32(kEffectOrigin + 8, pz);

  for (std::uint32_t i = 0; i < n; ++i) {
    // Free memory is asked for again before each spark, because every pass may allocate one.
    if (bridge.engine_value(kMemGetFree, {1}) <= kLowMemory) return;
    bridge.engine(kSetSparkSize, {1 + (i & 1)});
    const std::uint32_t bit = bridge.engine_value(kBitNew, {kSparkBitSize});
    // A failed allocation costs only this spark; the loop goes on with the next index.
    if (bit == 0) continue;
    // The index spreads the burst out. For i = 5 the three values are 14 + 1 = 15, 0x2800 + 1280 =
    // 0x2D00 and 50 + 5 = 55; the first rises every fourth spark and the last repeats every eight.
    const std::uint32_t spark = bridge.engine_value(
        kSparkConstruct, {bit, kEffectOrigin, 14 + i / 4, 0x2800 + 256 * i, 50 + (i & 7)},
        call_text(memory, kEffectOrigin, 12));
    const SkaterFields sp(memory, spark);
    for (std::uint32_t k = 0; k < 3; ++k) {
      // The skater's velocity is added to what the constructor left, so the burst travels with the
      // skater. This must come after construction, and the unsigned sum wraps on overflow.
      sp.set32(kSparkVelocity + 4 * k, sp.u32(kSparkVelocity + 4 * k) + s.u32(guest::skater::kVelocity + 4 * k));
    }
    // Subtracting raises the floor, so sparks stop 0x4000 above the ground that was found.
    sp.set32(kSparkFloor, ground - kFloorAbove);
  }
  globals.set32(kEffectsBusy, 1u);
  globals.set8(kSparkFlag, 1);
}

// 0x46E470 Droplet_Update
void WorldKit::droplet_update(std::uint32_t droplet) {
  const SkaterFields d(bridge.memory, droplet);
  for (std::uint32_t i = 0; i < 3; ++i) {
    // A full turn is 4096 steps and the mask wraps the angle: 4000 plus a spin of 200 gives 104.
    d.set16(record::kAngles + 2 * i, (d.u16(record::kAngles + 2 * i) + d.u16(kDropletSpin + 2 * i)) & 0xFFF);
  }
  // The position is rebuilt from home every update, so the bob added below is an offset and never
  // accumulates.
  for (std::uint32_t i = 0; i < 3; ++i) d.set32(record::kPosition + 4 * i, d.u32(kDropletHome + 4 * i));
  const std::uint32_t phase = d.u16(kDropletPhase);
  const std::int32_t wave = turn_wave(phase & 0xFFF, false, caller_precision());
  // The wave above used the phase from before this step. The stored phase is not masked to a turn;
  // its 16-bit wrap falls on a multiple of 4096, so the wave does not jump.
  d.set16(kDropletPhase, phase + d.u16(kDropletPhaseStep));
  // The product is cut toward zero to a multiple of 4096: 10000 becomes 8192 and -10000 becomes
  // -8192. The 64-bit type keeps the multiplication from overflowing.
  const std::int64_t bob = std::int64_t{wave} * d.u16(kDropletAmplitude) / 4096 * 4096;
  d.set32(record::kPosition + 4, static_cast<std::uint32_t>(d.i32(record::kPosition + 4) + static_cast<std::int32_t>(bob)));
}

// 0x46E4F0 Droplet_CheckedUpdate
void WorldKit::droplet_checked_update(std::uint32_t droplet) {
  const bool awake = (SkaterFields(bridge.memory, droplet).u16(record::kState) & 4) == 0;
  // The result of the check is not used, so the update below runs for a sleeping droplet too if
  // the assertion point returns.
  skaterkit::assertion_point(bridge, kDropletLine, kMedalsFile, awake, kDropletSleepingText);
  droplet_update(droplet);
}

// 0x46E410 Droplet_Destruct
void WorldKit::droplet_destruct(std::uint32_t droplet) {
  // The droplet's own class table goes back in before the base teardown, as in a C++ destructor,
  // so virtual calls made there resolve at this level.
  SkaterFields(bridge.memory, droplet).set32(record::kClassTable, kDropletClass);
  object_destruct(droplet);
}

// 0x46E3F0 Droplet_ScalarDelete
std::uint32_t WorldKit::droplet_scalar_delete(std::uint32_t droplet, std::uint32_t flags) {
  droplet_destruct(droplet);
  // Bit 0 asks for the storage to be freed as well. The address returned afterwards is then only a
  // value and must not be read through.
  if ((flags & 1) != 0) bridge.engine(kObjectFree, {droplet});
  return droplet;
}

}  // namespace plankrun::runtime::worldkit
