// Platforms: the moving solid pieces of a level, on the platform list. Built
// at a position or from a trigger node, each frame a platform scales, counts
// its signals, runs its script (or finishes a timed move), steers towards its
// target point with a turn rate and a bank into turns, falls under gravity,
// steps its motion in its mode and keeps its looping sound at its position.
// Hits wear it down until it dies and shatters.

#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/worldkit/baddy_record.h"
#include "runtime/worldkit/object_record.h"
#include "runtime/worldkit/platform_record.h"
#include "runtime/worldkit/world_arithmetic.h"
#include "runtime/worldkit/world_kit.h"

namespace plankrun::runtime::worldkit {

namespace {

using core::views::byte_at;
using core::views::global_int;
using core::views::global_word;
using core::views::half_at;
using core::views::int_at;
using core::views::set_byte_at;
using core::views::set_half_at;
using core::views::set_word_at;
using core::views::short_at;
using core::views::word_at;
using namespace platform;

// Retail routines reached by address.
constexpr std::uint32_t kPushHead = 0x4801D0;       // ObjectList_PushHead
constexpr std::uint32_t kRemove = 0x4801F0;         // ObjectList_Remove
constexpr std::uint32_t kStopVoice = 0x4AD9F0;      // SFX_StopVoice
constexpr std::uint32_t kModifyPos = 0x4AD8B0;      // SFX_ModifyPos
constexpr std::uint32_t kObjectFree = 0x47FD60;     // Object_Free
constexpr std::uint32_t kRunScript = 0x401520;      // TRG_RunScriptStream
constexpr std::uint32_t kBouncyAi = 0x49F780;       // CPlatform__BouncyAI
constexpr std::uint32_t kDoPhysics = 0x4A03E0;      // CPlatform__DoPhysics
constexpr std::uint32_t kItemFlash = 0x47FE90;      // CItem__Flash
constexpr std::uint32_t kShatterItem = 0x4AF0B0;    // Shatter_Item

constexpr std::uint32_t kUnknownModeText = 0x536FB0;
constexpr std::uint32_t kUnknownModeLine = 906;

constexpr std::uint32_t kFlagsKept = 0xFEEC;
constexpr std::uint32_t kPlatformFlags = 0x111;
constexpr std::uint16_t kSpeedAtStart = 32;
// The steering's turn rate: this over the distance, within 4..256 (0 stays 0).
constexpr std::int32_t kTurnReach = 8160;
constexpr std::int32_t kFastestTurn = 256;
constexpr std::int32_t kSlowestTurn = 4;
constexpr std::int32_t kWidestBank = 1024;

std::int32_t s16(std::uint32_t value) { return static_cast<std::int16_t>(value & 0xFFFF); }
std::uint32_t u(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// -2048..2048 of a 16-bit angle difference, one correction each way.
std::int32_t wrapped_turn(std::int32_t difference) {
  std::int32_t d = s16(u(difference));
  if (d < -2048) d += 4096;
  if (d > 2048) d -= 4096;
  return d;
}

bool in_dead_zone(std::int32_t value) { return value >= -2048 && value <= 2048; }

}  // namespace

// 0x49F360 Platform_ConstructAt
std::uint32_t WorldKit::platform_construct_at(std::uint32_t object, std::uint32_t position) {
  auto& memory = bridge.memory;
  baddy_construct(object);
  for (std::uint32_t i = 0; i < 6; i += 2) set_half_at(memory, object + kBounceTargets + i, 0);
  for (std::uint32_t i = 0; i < 12; i += 4) set_word_at(memory, object + kScriptVector + i, 0);
  set_word_at(memory, object + record::kClassTable, kPlatformClass);
  select_psx_region(object, global_word(memory, kRegionName));
  for (std::uint32_t i = 0; i < 12; i += 4) {
    set_word_at(memory, object + record::kPosition + i, word_at(memory, position + i));
  }
  thiscall(kPushHead, object, {baddy::kPlatformList});
  set_half_at(memory, object + record::kFlags, (half_at(memory, object + record::kFlags) & kFlagsKept) | kPlatformFlags);
  set_half_at(memory, object + kKind, kPlatformKind);
  set_word_at(memory, object + baddy::kCursor, 0);
  set_word_at(memory, object + kRefresh, kNoVoice);
  set_half_at(memory, object + kSpeed, kSpeedAtStart);
  set_byte_at(memory, object + baddy::kRunning, 0);
  return object;
}

// 0x49F440 Platform_Destruct: its looping sound stops with it.
void WorldKit::platform_destruct(std::uint32_t object) {
  auto& memory = bridge.memory;
  set_word_at(memory, object + record::kClassTable, kPlatformClass);
  thiscall(kRemove, object, {baddy::kPlatformList});
  const std::uint32_t voice = word_at(memory, object + kVoice);
  if (voice != kNoVoice) {
    bridge.engine(kStopVoice, {voice});
    set_word_at(memory, object + kVoice, kNoVoice);
  }
  baddy_destruct(object);
}

// 0x49F340 Platform_ScalarDelete
std::uint32_t WorldKit::platform_scalar_delete(std::uint32_t object, std::uint32_t flags) {
  platform_destruct(object);
  if ((flags & 1) != 0) bridge.engine(kObjectFree, {object});
  return object;
}

namespace {

// The steering and the roll of one platform update.
class PlatformSteering {
 public:
  PlatformSteering(WorldKit& kit, std::uint32_t object) : kit(kit), memory(kit.bridge.memory), object(object) {}

  void steer() {
    const std::uint32_t mode = half_at(memory, object + kMode);
    const std::uint32_t flags = word_at(memory, object + baddy::kScriptFlags);
    if ((flags & kToTarget) == 0) {
      if (mode == 1) roll_towards(0);
      return;
    }
    const std::int32_t speed = static_cast<std::int32_t>(half_at(memory, object + kSpeed));
    if (distance_to_target() <= speed) {
      arrive(mode);
      return;
    }
    if (mode == 0) {
      look_at_target();
      kit.core.direction_from_angles(object + baddy::kVelocity, speed, kScratchAngles);
    } else if (mode == 1 || mode == 2) {
      turn(speed);
      if (mode == 1) roll_towards((flags & kBankOrBouncing) != 0 ? bank_angle() : 0);
    }
  }

  // The spin change z turns the roll towards `bank`; at the bank the roll spin stops.
  void roll_towards(std::int32_t bank) {
    const std::int32_t d = wrapped_turn(bank - short_at(memory, object + kRoll));
    if (d != 0) {
      set_half_at(memory, object + baddy::kSpinAcceleration + 4, u(d >> 3) & 0xFFFF);
    } else {
      set_half_at(memory, object + baddy::kSpin + 4, 0);
    }
  }

 private:
  std::int32_t distance_to_target() {
    kit.core.vector_subtract_out(kScratchVector, object + kTarget, object + record::kPosition);
    return kit.core.vector_length(kScratchVector);
  }

  void arrive(std::uint32_t mode) {
    for (std::uint32_t i = 0; i < 12; i += 4) {
      set_word_at(memory, object + record::kPosition + i, word_at(memory, object + kTarget + i));
    }
    if (mode == 0 || mode == 1) {
      for (std::uint32_t i = 0; i < 12; i += 4) set_word_at(memory, object + baddy::kVelocity + i, 0);
    }
    set_word_at(memory, object + baddy::kScriptFlags, word_at(memory, object + baddy::kScriptFlags) & ~kToTarget);
  }

  void look_at_target() {
    for (std::uint32_t i = 0; i < 6; i += 2) set_half_at(memory, kScratchAngles + i, 0);
    kit.core.look_angles(kScratchAngles, object + record::kPosition, object + kTarget);
  }

  // Turns the heading and pitch towards the target, faster the nearer it is,
  // and pulls the platform towards it.
  void turn(std::int32_t speed) {
    look_at_target();
    std::int32_t rate = world_divide(kTurnReach, distance_to_target());
    if (rate > kFastestTurn) {
      rate = kFastestTurn;
    } else if (rate >= 1 && rate < kSlowestTurn) {
      rate = kSlowestTurn;
    }
    kit.core.turn_towards(word_at(memory, object + kPitch), half_at(memory, object + kRoll),
                          object + baddy::kSpin, object + baddy::kSpinAcceleration, word_at(memory, kScratchAngles),
                          half_at(memory, kScratchAngles + 4), rate);
    set_half_at(memory, object + kPitch, 0);
    kit.core.direction_from_angles(object + baddy::kAcceleration, speed, kScratchAngles);
  }

  // Half the heading error, the other way, within a quarter turn either side.
  std::int32_t bank_angle() const {
    std::int32_t e = static_cast<std::int32_t>(
        u(short_at(memory, kScratchAngles + 2) - short_at(memory, object + kHeading)) & 0xFFF);
    if (e > 2048) e -= 4096;
    if (e > kWidestBank) e = kWidestBank;
    if (e < -kWidestBank) e = -kWidestBank;
    return static_cast<std::int32_t>(u((-e) >> 1) & 0xFFF);
  }

  WorldKit& kit;
  flat_memory::RetailMemory& memory;
  std::uint32_t object;
};

}  // namespace

// 0x49FEF0 CPlatform__Update
void WorldKit::platform_update(std::uint32_t object) {
  auto& memory = bridge.memory;
  const PlatformStepScope scope(core, caller_precision());

  for (std::uint32_t i = 0; i < 6; i += 2) {
    const std::uint32_t frames = half_at(memory, object + kScaleFrames + i);
    if (frames == 0) continue;
    set_half_at(memory, object + kScale + i,
                (half_at(memory, object + kScale + i) + half_at(memory, object + kScaleSteps + i)) & 0xFFFF);
    set_half_at(memory, object + kScaleFrames + i, frames - 1);
  }
  for (std::uint32_t i = 12; i > 0; i -= 4) set_word_at(memory, object + baddy::kAcceleration + i - 4, 0);

  // A signal shows for exactly the frame that saw it, however many came.
  const std::uint32_t signal = half_at(memory, object + record::kInput);
  set_half_at(memory, object + baddy::kSignalCopy, signal);
  if ((signal & 1) != 0) {
    set_byte_at(memory, object + baddy::kSignalCounter, (byte_at(memory, object + baddy::kSignalCounter) + 1) & 0xFF);
    set_half_at(memory, object + record::kInput, signal & ~1u);
  }

  if ((word_at(memory, object + baddy::kScriptFlags) & kBouncy) != 0) {
    thiscall(kBouncyAi, object);
    return;
  }

  if (byte_at(memory, object + baddy::kRunning) != 0) {
    if (word_at(memory, object + kTimedLength) != 0) {
      if (word_at(memory, object + kTimedDone) >= word_at(memory, object + kTimedLength)) {
        for (std::uint32_t offset : {kTimedLength, kTimedDone, kTimedStart}) set_word_at(memory, object + offset, 0);
      }
    } else {
      thiscall(kRunScript, object, {word_at(memory, object + baddy::kCursor)});
    }
  }

  PlatformSteering(*this, object).steer();
  if (byte_at(memory, object + kGravityOn) != 0) vec3_add(object + baddy::kAcceleration, kGravity);
  thiscall(kDoPhysics, object);

  const std::int32_t period = int_at(memory, object + kRefresh);
  if (period == -1) return;
  if (period == 0) throw RetailFailure(std::string(kWorldDivisionFault));
  if (global_int(memory, kFrameCounter) % period == 0) {
    bridge.engine(kModifyPos, {word_at(memory, object + kVoice), object + record::kPosition});
  }
}

// 0x4A03E0 CPlatform__DoPhysics
void WorldKit::platform_do_physics(std::uint32_t object) {
  auto& memory = bridge.memory;
  for (std::uint32_t i = 6; i > 0; i -= 2) set_half_at(memory, object + kCleared80 + i - 2, 0);
  const std::uint32_t mode = half_at(memory, object + kMode);
  if (mode == 1 || mode == 2) {
    damped_motion_step(object);
    return;
  }
  if (mode > 2) {
    source_stamp(kUnknownModeLine, kPlatformFile);
    bridge.services.assert_failed(kUnknownModeText);
    return;
  }

  // Mode 0: whole steps without decay, two gameplay-clock ticks each while a
  // timed move catches up with the clock.
  const auto direct_step = [&] {
    for (std::uint32_t i = 0; i < 12; i += 4) {
      std::int32_t v = wrap_add(int_at(memory, object + baddy::kVelocity + i),
                                int_at(memory, object + baddy::kAcceleration + i));
      if (in_dead_zone(v)) v = 0;
      set_word_at(memory, object + baddy::kVelocity + i, u(v));
      set_word_at(memory, object + record::kPosition + i, u(wrap_add(int_at(memory, object + record::kPosition + i), v)));
    }
    for (std::uint32_t i = 0; i < 6; i += 2) {
      const std::int32_t spin = short_at(memory, object + baddy::kSpin + i);
      set_half_at(memory, object + record::kAngles + i, u(short_at(memory, object + record::kAngles + i) + spin) & 0xFFF);
      std::int32_t next = s16(u(spin + short_at(memory, object + baddy::kSpinAcceleration + i)));
      if (next >= -1 && next <= 1) next = 0;
      set_half_at(memory, object + baddy::kSpin + i, u(next) & 0xFFFF);
    }
  };
  const std::uint32_t length = word_at(memory, object + kTimedLength);
  if (length == 0) {
    direct_step();
    return;
  }
  for (;;) {
    const std::uint32_t done = word_at(memory, object + kTimedDone);
    if (!(global_word(memory, kGameplayClock) > word_at(memory, object + kTimedStart) + 2 * done)) return;
    set_word_at(memory, object + kTimedDone, done + 1);
    if (done + 1 == length) return;
    direct_step();
  }
}

// 0x4A0360 CPlatform__Hit: every hit counts; a breakable platform with hit
// points left loses `damage` of them, flashing, or dies and shatters.
std::uint32_t WorldKit::platform_hit(std::uint32_t object, std::uint32_t damage, std::uint32_t, std::uint32_t) {
  auto& memory = bridge.memory;
  set_byte_at(memory, object + baddy::kHitCounter, (byte_at(memory, object + baddy::kHitCounter) + 1) & 0xFF);
  if (half_at(memory, object + kBreakable) == 0 || short_at(memory, object + baddy::kHitPoints) <= 0) return 1;
  const std::uint32_t left = (half_at(memory, object + baddy::kHitPoints) - damage) & 0xFFFF;
  set_half_at(memory, object + baddy::kHitPoints, left);
  if (s16(left) > 0) {
    thiscall(kItemFlash, object, {3, 255, 255, 255});
  } else {
    bridge.virtual_call(object, baddy::kSlotDie);
    bridge.engine(kShatterItem, {object, 0, 1});
  }
  return 1;
}

}  // namespace plankrun::runtime::worldkit
