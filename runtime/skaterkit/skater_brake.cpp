// Braking on the ground: holding the brake slows a rolling skater, stops it
// on level enough ground (physics state 7) and plays the braking animations
// and sounds. A physics layer decelerates or stops the skater; the brake mode
// sequences the animations: 0 idle, 1 braking hard, 2 inert, 3 turning back
// from hard braking, 4 waiting for release, 5 braking gently, 6 turning back
// from gentle braking.

#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/skaterkit/assertion_points.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/skater_step.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

constexpr std::uint32_t kBrakeMode = 0x2DF8;            // u32 0..6
constexpr std::uint32_t kPushCooldown = 0x2F2C;         // i32
constexpr std::uint32_t kStickX = 0x31A1;               // u8
constexpr std::uint32_t kStickY = 0x31A2;               // i8
constexpr std::uint32_t kGroundNormalY = 0x312A;        // i16
constexpr std::uint32_t kHighSpeed = 0x2DD8;            // u32
constexpr std::uint32_t kStartFrame = 0x114;            // i16

// Pad button records (16 bytes each, byte 0 held).
constexpr std::uint32_t kBrakeRecord = 0xB0;            // action 11
constexpr std::uint32_t kLeftRecord = 0x80;             // action 8
constexpr std::uint32_t kRightRecord = 0x90;            // action 9

// Caps the threshold on steep or overhanging ground: smaller slope words, negative ones included,
// count as 768.
constexpr std::int32_t kFlattest = 768;                 // the smallest slope word of the threshold
constexpr std::int32_t kThresholdFloor = 40960;
constexpr std::int32_t kLevelEnough = 2710;             // -ny of ground a skater can stop on
constexpr std::int32_t kFastBrake = 0x2FFFF;
constexpr std::uint32_t kHardAnimation = 131, kGentleAnimation = 49;
constexpr std::uint32_t kRollAnimation = 8;
constexpr std::uint32_t kVolume = 0x2000;
constexpr std::uint32_t kBrakeDust = 2;
constexpr std::uint32_t kBadModeLine = 11473;
constexpr std::uint32_t kBadModeText = 0x536EE8;

constexpr std::uint32_t kDustReset = 0x431260;          // Dust_Reset (terrain, kind), on the dust record
constexpr std::uint32_t kRequestRange = 0x490450;       // Animation_RequestRange (id, start, end, line)
constexpr std::uint32_t kRequestFull = 0x490480;        // Animation_RequestFull (id, start, end, other, line)

}  // namespace

// An instance lives for one update; what must survive to the next, such as the mode and the
// animation fields, is kept in the skater's memory. run() fills braking, threshold and speed
// before slow_down() and step_mode() read them.
class BrakeMode : SkaterStep {
 public:
  BrakeMode(SkaterKit& kit, std::uint32_t skater) : SkaterStep(kit, skater) {}

  void run() {
    if (f.u32(rec::kScriptRunning) != 0 || f.u32(rec::kFlipCancel) != 0 || f.u32(rec::kManual) != 0 ||
        f.u32(rec::kBailFlag) != 0 || (state() != 0 && state() != 7)) {
      leave_brake();
      return;
    }
    // Either direction button cancels the brake button. The stick below can still brake by itself,
    // but only with Y positive and X exactly 0.
    braking = held(kBrakeRecord) && !held(kLeftRecord) && !held(kRightRecord);
    if (!braking) {
      braking = f.i8(kStickY) > 0 && f.u8(kStickX) == 0;
      // State 7 lasts only while the brake is held; releasing it returns the skater to state 0.
      if (!braking && state() == 7) call(calls::kStateTransition, {0, 11297});
    }
    const std::int32_t slope = wrap_sub(0, f.i16(kGroundNormalY));
    // The threshold grows with steepness: a slope word of 4096 gives 0, raised to the floor of
    // 40960, while 768 gives 3328 * 6144 / 208 = 98304.
    const std::int32_t a = slope >= kFlattest + 1 ? slope : kFlattest;
    threshold = wrap_mul(wrap_sub(4096, a), 6144) / 208;
    if (threshold < kThresholdFloor + 1) threshold = kThresholdFloor;
    speed = kit.speed(skater);
    // speed is measured before this call and not refreshed, so step_mode() judges the speed from
    // before this update's slowdown or stop.
    if (state() == 0 && braking) slow_down(slope);
    step_mode();
  }

 private:
  bool held(std::uint32_t record) const { return views::byte_at(memory, f.u32(rec::kPadRecord) + record) != 0; }
  std::int32_t current_frame() const { return f.i16(rec::kAnimationFrame); }
  bool may_animate() const {
    const std::int32_t id = f.i16(rec::kAnimationId);
    return id != 93 && id != 95;
  }
  void set_mode(std::uint32_t mode) { f.set32(kBrakeMode, mode); }
  void hold() { f.set32(kPushCooldown, 2u); }
  // The allowance widens as the animation advances: at frame 10 it is the threshold plus 40960, so
  // a long brake ends at a higher speed than one just begun.
  bool slowed_enough() const { return speed < wrap_add(threshold, wrap_mul(4096, current_frame())); }
  void play(std::uint32_t sound) { kit.bridge.engine(calls::kSfxPlay, {sound, kVolume, 0}); }

  void leave_brake() {
    if (state() == 7) call(calls::kStateTransition, {0, 11279});
    set_mode(0);
  }
  // Reverses the running animation by swapping its start and end frames and setting the step to
  // 0xFF, -1 as a signed byte. The current frame is untouched, so playback goes back from where it
  // had got to. The done flag must be cleared here because modes 3 and 6 wait for it.
  void turn_back(std::uint32_t mode) {
    const std::uint32_t start = f.u16(kStartFrame);
    f.set16(kStartFrame, static_cast<std::uint32_t>(f.i8(rec::kAnimationEnd)));
    f.set8(rec::kAnimationEnd, start);
    f.set8(rec::kAnimationDone, 0);
    f.set8(rec::kAnimationStep, 0xFF);
    set_mode(mode);
  }

  void slow_down(std::int32_t slope);
  void step_mode();

  bool braking = false;
  std::int32_t threshold = 0;
  std::int32_t speed = 0;
};

void BrakeMode::slow_down(std::int32_t slope) {
  if (speed > threshold) {
    const std::int32_t t = views::global_int(memory, kFrameTimeScale);
    const std::int32_t stick = f.i8(kStickY);
    // With the stick positive this is 0 to 7, so a push below 16 takes nothing off the velocity.
    const std::int32_t q = static_cast<std::int32_t>(f.u8(kStickY) >> 4);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::int32_t c = f.i32(kVelocity + 4 * i);
      // Stick braking scales with the push, button braking takes a sixteenth. With a time scale of
      // 256, a component of 65536 loses 3584 at full stick and 4096 by button.
      const std::int32_t part = stick > 0 ? wrap_mul(c, q) / 128 : c >> 4;
      f.set32(kVelocity + 4 * i, wrap_sub(c, wrap_mul(part, t) >> 8));
    }
    return;
  }
  // On steeper ground a skater at or below the threshold is neither slowed nor stopped and keeps
  // its velocity.
  if (slope < kLevelEnough) return;
  call(calls::kStateTransition, {7, 11350});
  for (std::uint32_t i = 0; i < 3; ++i) f.set32(kVelocity + 4 * i, 0u);
}

// Cases that break refresh the push cooldown at the end; those that return leave it alone.
void BrakeMode::step_mode() {
  switch (f.u32(kBrakeMode)) {
    case 0:
      if (!braking) return;
      // Already slow enough: no animation starts, but the cooldown is still refreshed.
      if (speed <= threshold) {
        set_mode(0);
      } else if (speed > kFastBrake || f.u32(kHighSpeed) != 0) {
        if (may_animate()) call(calls::kAnimationRequestStart, {kHardAnimation, 11376});
        // The mode advances even when may_animate() refused the request, so the later steps run on
        // whatever animation is playing.
        set_mode(1);
      } else {
        if (may_animate()) call(calls::kAnimationRequestStart, {kGentleAnimation, 11370});
        set_mode(5);
      }
      break;
    case 1:
      if (!braking) {
        turn_back(3);
      } else if (slowed_enough()) {
        // Sound and dust belong to a brake that did its work; an early release above turns back
        // silently.
        turn_back(3);
        const std::uint32_t r = kit.bridge.engine_value(calls::kRandom, {128});
        play(r >= 64 ? 176 : 177);
        kit.thiscall(kDustReset, f.at(rec::kDust), {f.u32(kLandingTerrain), kBrakeDust});
      }
      break;
    case 2:
      return;
    case 3:
      if (f.u8(rec::kAnimationDone) != 0) {
        if (f.u32(kHighSpeed) != 0) {
          call(kRequestFull, {kRollAnimation, 19, 26, 19, 11450});
        } else {
          call(kRequestRange, {kRollAnimation, 19, 0, 11448});
        }
        set_mode(4);
      }
      break;
    case 4:
      // Waiting for release keeps a brake that is still held from starting the animation again.
      if (!braking) set_mode(0);
      return;
    case 5:
      if (!braking) {
        turn_back(6);
      } else if (slowed_enough()) {
        turn_back(6);
        // turn_back() leaves the current frame alone, so this still tests how far the braking
        // animation got; one cut short before frame 5 stays silent.
        if (current_frame() >= 5) play(2);
      }
      break;
    case 6:
      if (f.u8(rec::kAnimationDone) != 0) {
        call(calls::kAnimationRequestStart, {0, 11460});
        set_mode(4);
      }
      break;
    default:
      assertion_point(kit.bridge, kBadModeLine, kPhysicsFile, false, kBadModeText);
      return;
  }
  hold();
}

// 0x49DF00 Skater_UpdateBrakeMode
void SkaterKit::update_brake_mode(std::uint32_t skater) { BrakeMode(*this, skater).run(); }

}  // namespace plankrun::runtime::skaterkit
