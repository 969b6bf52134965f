// Traffic cars: their clean-up, and one frame of a car: the paced refresh of
// its engine sound, the replay's recorded position while one plays back, and
// otherwise the drive along its chain of path nodes, the turn toward the
// segment it drives on and the horn for a player ahead of it. The collision
// check against the players lives in traffic_contact.cpp.

#include <array>
#include <optional>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/traffic_record.h"
#include "runtime/worldkit/world_arithmetic.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

// The retail source-file name the car code stamps before its checks.
const std::string kCarFile = "car";

namespace {

using skaterkit::SkaterFields;
using namespace traffic;
using Vector = std::array<std::int32_t, 3>;

constexpr std::uint32_t kObjectFree = 0x47FD60;         // Object_Free
constexpr std::uint32_t kListRemove = 0x4801F0;         // ObjectList_Remove
constexpr std::uint32_t kModifyPosition = 0x4AD8B0;     // SFX_ModifyPos
constexpr std::uint32_t kBuildTransform = 0x461BF0;     // M3d_BuildTransform
constexpr std::uint32_t kLoadCarPosition = 0x4CDEF0;    // Replay_LoadCarPosition
constexpr std::uint32_t kStoreCarPosition = 0x4CDE80;   // Replay_StoreCarPosition
constexpr std::uint32_t kTrafficCheck = 0x412EF0;       // Traffic_Check
constexpr std::uint32_t kGetNodeLinks = 0x4C8550;       // TRG_GetNodeLinks
constexpr std::uint32_t kDecodePosition = 0x4C8650;     // TRG_DecodeNodePosition
constexpr std::uint32_t kCrapDistance = 0x4C9620;       // Utils_CrapDist
constexpr std::uint32_t kRandom = 0x4C9340;             // Rnd

// Guest words.
constexpr std::uint32_t kSfxVolume = 0x52BE44;
constexpr std::uint32_t kEngineVolume = 0x55FAE8;  // percent
constexpr std::uint32_t kFrameCounter = 0x5685F4;
constexpr std::uint32_t kFrameTime = 0x56865C;     // 256 for one frame step

// Retail checks of the path step, with their source lines.
constexpr std::uint32_t kNodeLinksLine = 678, kNodeLinksText = 0x524EB8;
constexpr std::uint32_t kBehindLine = 782, kBehindText = 0x524E9C;
constexpr std::uint32_t kNextLinksLine = 786, kNextLinksText = 0x524E7C;

constexpr std::int32_t kNodeHeight = 0x6E000;     // cars drive 110 units above their nodes
constexpr std::int32_t kDirectionRange = 26754;   // components beyond it are halved before squaring
constexpr std::int32_t kUnit = 4096;
constexpr std::int32_t kTopSpeed = 0x50000;       // from here up a car no longer gains speed
constexpr std::uint32_t kNoVoice = 0xFFFFFFFF;
constexpr std::int32_t kNoSound = -1;
constexpr std::int32_t kHornReach = 1999;
constexpr std::int32_t kSnapAngle = 127;
// More segment passes in one frame than any path gives: only a loop of
// zero-length segments (a node linking to itself) needs them.
constexpr std::uint64_t kPassLimit = 4096;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

Vector read_vector(const SkaterFields& record, std::uint32_t offset) {
  return {record.i32(offset), record.i32(offset + 4), record.i32(offset + 8)};
}
void write_vector(const SkaterFields& record, std::uint32_t offset, const Vector& v) {
  for (std::uint32_t i = 0; i < 3; ++i) record.set32(offset + 4 * i, v[i]);
}

// The dominant axis of a unit direction: z, then y, then x.
std::uint32_t dominant_axis(const Vector& d) {
  const std::int32_t x = wrap_abs(d[0]), y = wrap_abs(d[1]), z = wrap_abs(d[2]);
  if (z > std::max(x, y)) return 2;
  if (y > x) return 1;
  return 0;
}

// The unit direction from a to b: the difference halved until it can be
// squared in 32 bits, over its floor root; (4096, 0, 0) for no length.
Vector unit_direction(const Vector& a, const Vector& b) {
  Vector d{wrap_sub(b[0], a[0]), wrap_sub(b[1], a[1]), wrap_sub(b[2], a[2])};
  const auto outside = [](std::int32_t c) { return c < -kDirectionRange || c > kDirectionRange; };
  while (outside(d[0]) || outside(d[1]) || outside(d[2])) {
    for (std::int32_t& c : d) c >>= 1;
  }
  const std::int32_t squared = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  const std::int32_t root = mathkit::q12::floor_sqrt(squared);
  if (squared == 0 || root == 0) return {kUnit, 0, 0};
  return {world_divide(d[0] * kUnit, root), world_divide(d[1] * kUnit, root), world_divide(d[2] * kUnit, root)};
}

// An angle turned toward a target: snapped when within 127, else moved by
// the wrapped difference shifted right by `shift`.
std::uint32_t turned(std::uint32_t angle, std::int32_t target, std::uint32_t shift) {
  const std::int32_t to = target & 0xFFF;
  std::int32_t diff = to - static_cast<std::int32_t>(angle);
  diff = ((diff + 2048) & 0xFFF) - 2048;
  if (diff >= -kSnapAngle && diff <= kSnapAngle) return static_cast<std::uint32_t>(to);
  return (angle + static_cast<std::uint32_t>(diff >> shift)) & 0xFFF;
}

}  // namespace

// 0x4128A0 TRG_DeleteTrafficObject
std::uint32_t WorldKit::traffic_scalar_delete(std::uint32_t car, std::uint32_t flags) {
  traffic_destruct(car);
  if ((flags & 1) != 0) bridge.engine(kObjectFree, {car});
  return car;
}

// 0x4128C0 TRG_DestroyTrafficObject: off the count and the car list, then the
// baddy's clean-up, which stops the engine voice.
void WorldKit::traffic_destruct(std::uint32_t car) {
  auto& memory = bridge.memory;
  core::views::set_word_at(memory, car + record::kClassTable, kCarClass);
  core::views::set_global_word(memory, kCarCount, core::views::global_word(memory, kCarCount) - 1);
  thiscall(kListRemove, car, {kCarList});
  baddy_destruct(car);
}

// 0x412960 TRG_UpdateTrafficObject
void WorldKit::update_traffic_object(std::uint32_t car) {
  auto& memory = bridge.memory;
  const SkaterFields c(memory, car);
  const SkaterFields globals(memory, 0);

  // The engine sound follows the car every interval's frame, at the engine
  // volume's share of the sound volume.
  const std::int32_t interval = c.i32(kSoundInterval);
  if (word(interval) != kNoVoice && c.u32(kVoice) != kNoVoice) {
    const std::int32_t saved = globals.i32(kSfxVolume);
    globals.set32(kSfxVolume, world_divide(wrap_mul(saved, globals.i32(kEngineVolume)), 100));
    const std::uint32_t pacing_mask = framepacing::pacing().fine_steps ? 1 : 0;
    const auto frame = static_cast<std::int32_t>(globals.u32(kFrameCounter) & ~pacing_mask);
    if (wrap_sub(frame, wrap_mul(world_divide(frame, interval), interval)) == 0) {
      bridge.engine(kModifyPosition, {c.u32(kVoice), car + record::kPosition});
    }
    globals.set32(kSfxVolume, saved);
  }

  const std::uint32_t player_one = globals.u32(kPlayerOne);
  if (bridge.engine_value(kVideoPlaying, {}) != 0) {
    bridge.engine(kBuildTransform, {car});
    bridge.engine(kLoadCarPosition, {player_one, c.u32(kCarIndex), car + record::kPosition, car + record::kAngles});
    return;
  }
  bridge.engine(kBuildTransform, {car});
  thiscall(kTrafficCheck, car);
  if (const std::optional<Vector> d = drive_traffic_path(car)) {
    const int precision = caller_precision();
    c.set16(record::kAngles + 2,
            turned(c.u16(record::kAngles + 2), mathkit::q12::arc_tangent2(-(*d)[0], -(*d)[2], precision), 2));
    c.set16(record::kAngles, turned(c.u16(record::kAngles), mathkit::q12::arc_tangent2((*d)[1], kUnit, precision), 3));
    traffic_proximity(car, (*d)[0], (*d)[2]);
  }
  bridge.engine(kStoreCarPosition, {player_one, c.u32(kCarIndex), c.u32(record::kPosition),
                                    c.u32(record::kPosition + 4), c.u32(record::kPosition + 8),
                                    c.u32(record::kAngles), c.u16(record::kAngles + 4)});
}

// The drive along the path, one segment a pass: the car speeds up along its
// segment, slows over the segment's last sixteenth and passes on to the next
// node with what is left of its step. Gives the last pass's unit direction,
// or nothing when the path node has no link to drive to.
std::optional<std::array<std::int32_t, 3>> WorldKit::drive_traffic_path(std::uint32_t car) {
  auto& memory = bridge.memory;
  const SkaterFields c(memory, car);
  const SkaterFields globals(memory, 0);
  const int precision = caller_precision();
  const auto links_of = [&](std::uint32_t node, std::uint32_t line, std::uint32_t text) -> std::optional<std::uint32_t> {
    const std::uint32_t links = bridge.engine_value(kGetNodeLinks, {node});
    source_stamp(line, kCarFile);
    const std::int32_t count = links != 0 ? core::views::half_at(memory, links) : 0;
    if (static_cast<std::int16_t>(count) != 1) bridge.services.assert_failed(text);
    if (links == 0 || static_cast<std::int16_t>(count) < 1) return std::nullopt;
    return core::views::half_at(memory, links + 2);
  };

  BoundedLoop passes("TRG_UpdateTrafficObject", "the path passes", kPassLimit);
  bool first = true;
  std::int32_t speed = 0, distance = 0;
  for (;;) {
    passes.step();
    const std::uint32_t node = c.u32(kPathNode);
    const std::optional<std::uint32_t> next = links_of(node, kNodeLinksLine, kNodeLinksText);
    // A node without a link leaves the car standing (after the check).
    if (!next) return std::nullopt;
    bridge.engine(kDecodePosition, {kSegmentStart, node});
    bridge.engine(kDecodePosition, {kSegmentEnd, *next});
    const SkaterFields scratch(memory, 0);
    Vector a = read_vector(scratch, kSegmentStart), b = read_vector(scratch, kSegmentEnd);
    a[1] = wrap_sub(a[1], kNodeHeight);
    b[1] = wrap_sub(b[1], kNodeHeight);
    write_vector(scratch, kSegmentStart, a);
    write_vector(scratch, kSegmentEnd, b);
    const Vector d = unit_direction(a, b);
    write_vector(scratch, kSegmentDirection, d);

    if (first) {
      const std::int32_t v = mathkit::q12::dot(d, read_vector(c, kVelocity), precision);
      speed = v < 0 ? kUnit : v < kTopSpeed ? v + kUnit : v;
      distance = speed;
    }
    Vector velocity{};
    for (std::uint32_t i = 0; i < 3; ++i) velocity[i] = mathkit::q12::product(d[i], speed, precision);

    const std::uint32_t g = dominant_axis(d);
    const Vector position = read_vector(c, record::kPosition);
    const std::int32_t length = world_divide(wrap_sub(b[g], a[g]), d[g]) << 12;
    std::int32_t progress = world_divide(wrap_sub(position[g], a[g]), d[g]) << 12;
    const std::int32_t frame_time = globals.i32(kFrameTime);
    std::int32_t step = wrap_mul(distance, frame_time) >> 8;
    if (progress > wrap_sub(length, length >> 4)) {
      for (std::int32_t& component : velocity) component = wrap_sub(component, component >> 4);
      step = wrap_sub(step, wrap_mul(distance, frame_time) >> 12);
    }
    write_vector(c, kVelocity, velocity);

    progress = wrap_add(progress, step);
    if (progress >= 0 && progress <= length) {
      Vector moved = position;
      for (std::uint32_t i = 0; i < 3; ++i) moved[i] = wrap_add(moved[i], mathkit::q12::product(d[i], step, precision));
      write_vector(c, record::kPosition, moved);
      return d;
    }

    // The car passes the node at the segment's end.
    source_stamp(kBehindLine, kCarFile);
    if (progress < 0) bridge.services.assert_failed(kBehindText);
    links_of(*next, kNextLinksLine, kNextLinksText);
    c.set32(kPathNode, *next);
    write_vector(c, record::kPosition, b);
    distance = wrap_sub(progress, length);
    first = false;
    // A step that left the car behind its segment has nothing left to drive.
    if (distance <= 0) return d;
  }
}

// The horn: once when a player comes within 45 degrees of the car's heading
// and 1999 units of it; again only after every player has left that cone.
void WorldKit::traffic_proximity(std::uint32_t car, std::int32_t dx, std::int32_t dz) {
  auto& memory = bridge.memory;
  if (bridge.engine_value(kVideoPlaying, {}) != 0) return;
  const SkaterFields c(memory, car);
  const SkaterFields globals(memory, 0);
  const int precision = caller_precision();
  const std::int32_t players = globals.i32(kPlayerCount);
  for (std::int32_t i = 0; i < players; ++i) {
    const std::uint32_t skater = globals.u32(kPlayerOne + 4 * static_cast<std::uint32_t>(i));
    if (skater == 0) continue;
    if (static_cast<std::int32_t>(bridge.engine_value(kCrapDistance, {car + record::kPosition,
                                                                      skater + record::kPosition})) > kHornReach) {
      continue;
    }
    const SkaterFields s(memory, skater);
    const std::int32_t sx = wrap_sub(s.i32(kSkaterPosition), c.i32(record::kPosition));
    const std::int32_t sz = wrap_sub(s.i32(kSkaterPosition + 8), c.i32(record::kPosition + 8));
    if (mathkit::q12::product_sum_sign(wrap_sub(dx, dz), sx, wrap_add(dx, dz), sz, precision) <= 0 ||
        mathkit::q12::product_sum_sign(wrap_add(dx, dz), sx, wrap_sub(dz, dx), sz, precision) <= 0) {
      continue;
    }
    if (c.u32(kHornLatch) != 0) return;
    const auto random = [&](std::uint32_t n) { return static_cast<std::int32_t>(bridge.engine_value(kRandom, {n})); };
    std::int32_t sound = kNoSound;
    switch (c.u16(kSubtype)) {
      case kFirstCar: {
        const std::int32_t draw = random(3);
        if (draw >= 0 && draw < 3) sound = 110 + draw;
        break;
      }
      case kSilentCar: sound = 122; break;
      case kPushingCar: sound = 290 + (random(2) != 0 ? 1 : 0); break;
      case kTallCar: sound = 251; break;
      case kTwoToneCar: sound = random(2) == 0 ? 272 : 286; break;
      case kThrowingCar: sound = 328 + (random(2) != 0 ? 1 : 0); break;
      default: break;
    }
    if (sound != kNoSound) bridge.engine(kPlaySound, {word(sound), kSoundVolume, 0});
    c.set32(kHornLatch, 1u);
    return;
  }
  c.set32(kHornLatch, 0u);
}

}  // namespace plankrun::runtime::worldkit
