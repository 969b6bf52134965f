// Bouncy platforms: a platform of a bouncy kind rests until a skater or a
// kill command knocks it; then it is thrown up with the skater's speed,
// tumbles towards random target angles, falls, ricochets off the level's
// surfaces with its kind's sound and, after enough collisions, settles on its
// target tilt and dies ten frames later.

#include <array>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/pcplatform/pc_kit.h"
#include "runtime/worldkit/baddy_record.h"
#include "runtime/worldkit/call_text.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/platform_record.h"
#include "runtime/worldkit/world_arithmetic.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::short_at;
using core::views::word_at;
using namespace platform;
using Vector = std::array<std::int32_t, 3>;

constexpr std::uint32_t kPlayX = 0x4AD620;             // SFX_PlayX
constexpr std::uint32_t kGrunt = 0x46E1D0;             // SFX_Grunt
constexpr std::uint32_t kVibrate = 0x48FFC0;           // CBrolk__Vibrate
constexpr std::uint32_t kInitQuery = 0x4624D0;         // M3D_InitCollisionQuery
constexpr std::uint32_t kQueryZone = 0x466090;         // M3D_QueryZoneCollision

constexpr std::uint32_t kUnknownKindText = 0x536F70;
constexpr std::uint32_t kUnknownKindLine = 228;

constexpr std::int32_t kSlowKnock = 17;     // at most this fast: the tilts snap to quarter turns
constexpr std::int32_t kFastKnock = 40;     // at least this fast: thrown twice as high
constexpr std::int32_t kStepGravity = 0x8000;
constexpr std::int32_t kSoftHit = 0xBFFF;
constexpr std::uint32_t kLoudCollisions = 5;
constexpr std::uint32_t kSettlingCollision = 19;
constexpr std::uint32_t kSettleFrames = 10;
constexpr int kPasses = 3;

std::uint32_t u(std::int32_t value) { return static_cast<std::uint32_t>(value); }
std::int32_t s16(std::int32_t value) { return static_cast<std::int16_t>(u(value) & 0xFFFF); }
std::int32_t magnitude(std::int32_t value) { return value < 0 ? -value : value; }

Vector read_vector(const flat_memory::RetailMemory& memory, std::uint32_t at) {
  return {int_at(memory, at), int_at(memory, at + 4), int_at(memory, at + 8)};
}
void write_vector(flat_memory::RetailMemory& memory, std::uint32_t at, const Vector& v) {
  for (std::uint32_t i = 0; i < 3; ++i) set_word_at(memory, at + 4 * i, u(v[i]));
}

// The bounce of one platform: its fields and the kit it runs in.
class Bounce {
 public:
  Bounce(WorldKit& kit, std::uint32_t object)
      : kit(kit), memory(kit.bridge.memory), object(object), precision(kit.caller_precision()) {}

  std::int32_t angle(std::uint32_t axis) const { return short_at(memory, object + record::kAngles + 2 * axis); }
  std::int32_t target(std::uint32_t axis) const { return short_at(memory, object + kBounceTargets + 2 * axis); }
  void set_target(std::uint32_t axis, std::int32_t value) {
    set_half_at(memory, object + kBounceTargets + 2 * axis, u(value) & 0xFFFF);
  }
  std::int32_t rnd(std::uint32_t n) { return static_cast<std::int32_t>(kit.rnd(n)); }
  std::uint32_t kind() const { return half_at(memory, object + kKind); }
  bool kind_2_or_4() const { return kind() == 2 || kind() == 4; }

  void play(std::int32_t sound) { kit.bridge.engine(kPlayX, {u(sound), 0x2000, 0}); }
  void grunt(std::uint32_t skater) { kit.bridge.engine(kGrunt, {skater}); }
  void rumble(std::uint32_t skater, std::uint32_t strength, std::uint32_t time) {
    kit.thiscall(kVibrate, skater, {strength, 1, time});
  }

  // The length in whole units of (x, 0, z).
  std::int32_t flat_speed(const Vector& v) {
    write_vector(memory, kScratchFlat, {v[0], 0, v[2]});
    return kit.core.vector_length(kScratchFlat);
  }

  // A slow knock: a heading within 512 of the current one, the tilts
  // snapped to the nearest quarter turn.
  void snap_targets() {
    set_target(1, rnd(1024) + angle(1) - 512);
    set_target(0, (angle(0) + 512) & 0xC00);
    set_target(2, (angle(2) + 512) & 0xC00);
  }

  void settle() {
    set_half_at(memory, object + kPitch, u(target(0)) & 0xFFFF);
    set_half_at(memory, object + kRoll, u(target(2)) & 0xFFFF);
    set_half_at(memory, object + kSettle, kSettleFrames);
    set_word_at(memory, object + baddy::kScriptFlags,
                word_at(memory, object + baddy::kScriptFlags) & ~kBankOrBouncing);
  }

  // One line query from `from` to `to` on the scratch line record; without a
  // live host its seven result fields are the query's recorded values.
  bool query(const Vector& from, const Vector& to) {
    const guest::SLineInfoView line(memory, kScratchLine);
    for (std::uint32_t i = 0; i < 3; ++i) {
      line.set_line_start(i, from[i]);
      line.set_line_end(i, to[i]);
    }
    kit.bridge.engine(kInitQuery, {kScratchLine});
    kit.bridge.engine(kQueryZone, {kScratchLine, 1}, call_text(memory, kScratchLine, 24));
    if (kit.bridge.services.host == nullptr) {
      const std::string name = pcplatform::engine_service_name(kQueryZone);
      line.set_hit_body(kit.bridge.services.value(name, 0));
      for (std::uint32_t i = 0; i < 3; ++i) {
        line.set_hit_position(i, static_cast<std::int32_t>(kit.bridge.services.value(name, 0)));
      }
      for (std::uint32_t i = 0; i < 3; ++i) {
        line.set_hit_normal(i, s16(static_cast<std::int32_t>(kit.bridge.services.value(name, 0))));
      }
    }
    return line.hit_body() != 0;
  }

  // The collision's sound: one of the kind's, for the first five collisions.
  void collision_sound() {
    switch (kind()) {
      case 1: play(102 + rnd(2)); break;
      case 2: play(106 + rnd(2)); break;
      case 3: play(69); break;
      case 4: play(80 + rnd(2)); break;
      case 5: play(83 + rnd(2)); break;
      default: break;
    }
  }

  // A hard hit tumbles the platform towards new targets; the first one of a
  // bounce also turns its tilts.
  void new_targets(std::uint32_t count, std::int32_t speed) {
    set_target(1, rnd(4096));
    if (count != 1) return;
    set_target(0, target(0) + rnd(2) * 2048 - 1024);
    if (kind_2_or_4() && ((target(0) == 0 && target(2) == 2048) || (target(0) == 2048 && target(2) == 0))) {
      set_target(0, rnd(2) * 2048 - 1024);
    }
    set_target(2, target(2) + rnd(3) * 1024 - 1024);
    if (kind_2_or_4() && ((magnitude(target(0)) == 2048 && target(2) == 0) ||
                          (target(0) == 0 && magnitude(target(2)) == 2048))) {
      set_target(2, rnd(2) * 2048 - 1024);
    }
    if (speed <= kSlowKnock) snap_targets();
  }

  WorldKit& kit;
  flat_memory::RetailMemory& memory;
  std::uint32_t object;
  int precision;
};

}  // namespace

// 0x49F4C0 CPlatform__Bounce: a resting bouncy platform knocked by `skater`
// moving at `velocity`.
void WorldKit::platform_bounce(std::uint32_t object, std::uint32_t skater, std::uint32_t velocity) {
  auto& memory = bridge.memory;
  const PlatformStepScope scope(core, caller_precision());
  if ((word_at(memory, object + baddy::kScriptFlags) & (kBouncy | kBankOrBouncing)) != kBouncy) return;
  Bounce b(*this, object);
  const Vector v = read_vector(memory, velocity);
  const std::int32_t s = b.flat_speed(v);

  set_half_at(memory, object + record::kFlags, half_at(memory, object + record::kFlags) | kFlagBounced);
  set_word_at(memory, object + baddy::kScriptFlags, word_at(memory, object + baddy::kScriptFlags) | kBankOrBouncing);
  set_half_at(memory, object + kBounceCount, 0);
  b.set_target(1, b.rnd(4096));
  b.set_target(0, b.rnd(2) * 2048 + b.angle(0) - 1024);
  b.set_target(2, b.rnd(2) * 2048 + b.angle(2) - 1024);

  const std::uint32_t kind = b.kind();
  if (kind == 1 || kind == 3) {
    b.play(kind == 1 ? 104 : 60);
    b.grunt(skater);
    b.rumble(skater, 6, 120);
    if (s <= kSlowKnock) b.snap_targets();
    write_vector(memory, object + baddy::kVelocity, {v[0], s < kFastKnock ? -0x20000 : -0x40000, v[2]});
    return;
  }
  if (kind == 2 || kind == 4 || kind == 5) {
    if (kind == 2) b.play(106);
    if (kind == 4) {
      b.grunt(skater);
      b.play(82);
    }
    b.rumble(skater, 2, 180);
    write_vector(memory, object + baddy::kVelocity, {wrap_add(v[0], v[0] >> 1), -0x50000, wrap_add(v[2], v[2] >> 1)});
    // A half turn of pitch with no roll keeps the roll, and the other way round.
    const std::int32_t pitch = b.target(0);
    if (magnitude(pitch) == 2048 && b.target(2) == 0) b.set_target(2, b.angle(2));
    if (pitch == 0 && magnitude(b.target(2)) == 2048) b.set_target(0, b.angle(0));
    return;
  }
  source_stamp(kUnknownKindLine, kPlatformFile);
  bridge.services.assert_failed(kUnknownKindText);
  write_vector(memory, object + baddy::kVelocity, {v[0], -0x40000, v[2]});
}

// 0x49F780 CPlatform__BouncyAI
void WorldKit::platform_bouncy_ai(std::uint32_t object) {
  auto& memory = bridge.memory;
  const PlatformStepScope scope(core, caller_precision());
  Bounce b(*this, object);

  const std::uint32_t settle = half_at(memory, object + kSettle);
  if (settle != 0) {
    set_half_at(memory, object + kSettle, settle - 1);
    if (settle == 1) {
      bridge.virtual_call(object, baddy::kSlotDie);
      return;
    }
  }
  if ((word_at(memory, object + baddy::kScriptFlags) & kBankOrBouncing) == 0) return;

  // Tumble towards the targets, at least 40 a frame while more than 40 away.
  core.vector_mask12(object + kBounceTargets);
  for (std::uint32_t i = 0; i < 3; ++i) {
    set_half_at(memory, object + baddy::kSpin + 2 * i, u(s16(b.target(i) - b.angle(i)) >> 5) & 0xFFFF);
  }
  vec3s_snap_near_zero(object + baddy::kSpin);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t spin = short_at(memory, object + baddy::kSpin + 2 * i);
    if (spin >= -39 && spin <= 39 && magnitude(s16(b.target(i) - b.angle(i))) > 40) {
      set_half_at(memory, object + baddy::kSpin + 2 * i, spin >= 0 ? 40 : u(-40) & 0xFFFF);
    }
  }
  vec3s_add(object + record::kAngles, object + baddy::kSpin);
  vec3s_mask12(object + record::kAngles);

  // The box's half-height along the world's y axis.
  math.rotation_from_angles(object + record::kAngles, kScratchMatrix);
  std::int32_t half_height = 0;
  for (std::uint32_t i = 0; i < 3; ++i) {
    half_height = wrap_add(half_height, wrap_mul(magnitude(short_at(memory, kScratchMatrix + 6 + 2 * i)),
                                                 static_cast<std::int32_t>(half_at(memory, object + kBox + 2 * i))));
  }
  half_height >>= 1;

  // The frame's velocity, with gravity and drag, and where it leads.
  Vector w = read_vector(memory, object + baddy::kVelocity);
  w[1] = wrap_add(w[1], kStepGravity);
  write_vector(memory, kScratchWork, w);
  for (std::uint32_t i = 0; i < 3; ++i) set_byte_at(memory, kScratchShifts + i, 6);
  vec3_decay_shift(kScratchWork, kScratchShifts);
  core.vector_dead_zone(kScratchWork);
  core.vector_add_out(kScratchPoint, object + record::kPosition, kScratchWork);
  w = read_vector(memory, kScratchWork);
  const std::int32_t s = b.flat_speed(w);
  Vector p = read_vector(memory, kScratchPoint);
  const Vector position = read_vector(memory, object + record::kPosition);

  const guest::SLineInfoView line(memory, kScratchLine);
  for (int pass = 0; pass < kPasses; ++pass) {
    bool hit = b.query(position, p);
    if (!hit && w[1] > 0) {
      hit = b.query({p[0], wrap_sub(p[1], half_height), p[2]}, {p[0], wrap_add(p[1], half_height), p[2]});
    }
    if (!hit) {
      write_vector(memory, object + record::kPosition, p);
      write_vector(memory, object + baddy::kVelocity, w);
      break;
    }
    std::uint32_t count = half_at(memory, object + kBounceCount);
    if (count < kLoudCollisions) b.collision_sound();
    count = (count + 1) & 0xFFFF;
    set_half_at(memory, object + kBounceCount, count);

    // Reflect off the surface, then lose speed: a soft hit stops the fall.
    const Vector n = {line.hit_normal(0), line.hit_normal(1), line.hit_normal(2)};
    write_vector(memory, kScratchNormal, n);
    write_vector(memory, kScratchWork, w);
    const std::int32_t d = mathkit::q12::dot(w, n, b.precision);
    for (std::uint32_t i = 0; i < 3; ++i) w[i] = wrap_sub(w[i], wrap_mul(2, mathkit::q12::product(n[i], d, b.precision)));
    const bool soft = magnitude(w[1]) <= kSoftHit;
    const std::uint8_t shifts[3] = {static_cast<std::uint8_t>(soft ? 2 : 3), static_cast<std::uint8_t>(soft ? 0 : 2),
                                    static_cast<std::uint8_t>(soft ? 2 : 3)};
    if (!soft) b.new_targets(count, s);
    for (std::uint32_t i = 0; i < 3; ++i) set_byte_at(memory, kScratchShifts + i, shifts[i]);
    write_vector(memory, kScratchWork, w);
    vec3_decay_shift(kScratchWork, kScratchShifts);
    core.vector_dead_zone(kScratchWork);
    w = read_vector(memory, kScratchWork);
    if (count >= kSettlingCollision) {
      b.settle();
      return;
    }
    for (std::uint32_t i = 0; i < 3; ++i) {
      p[i] = wrap_add(line.hit_position(i), mathkit::q12::product(n[i], half_height, b.precision));
    }
    write_vector(memory, kScratchPoint, p);
  }
  if (half_at(memory, object + kBounceCount) >= kSettlingCollision) b.settle();
}

}  // namespace plankrun::runtime::worldkit
