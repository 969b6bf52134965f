// After the motion of a frame: the landing cleanup (rail search, landing
// timers, the break-off test of a running trick and the grind start) and
// the ground post-collision step of a manual (its point timer, the balance
// drift carried between sub-ticks, the player's balance input and a random
// wobble, and the manual's end with or without a fall).

#include <cstdlib>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/options/frame_count.h"
#include "runtime/options/pacing_carry.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

namespace rec = guest::skater;
namespace views = core::views;

// Skater fields of the landing and the manual balance.
constexpr std::uint32_t kVelocityY = rec::kVelocity + 4;
constexpr std::uint32_t kSurfaceNormalY = 0x82;           // i16
constexpr std::uint32_t kResumeInputStamp = 0x2E30;       // u32
constexpr std::uint32_t kResumeGrindStamp = 0x2E34;       // u32
constexpr std::uint32_t kGrinding = rec::kPositionWriteHold;
constexpr std::uint32_t kRailFound = rec::kWord2E94;
constexpr std::uint32_t kLandingCounter = rec::kContactWord;
constexpr std::uint32_t kRailTimer = rec::kWord2EC4;
constexpr std::uint32_t kGroundTrickPoints = 0x2F00;      // u32
constexpr std::uint32_t kTrickRun = rec::kWord3064;
constexpr std::uint32_t kStickHorizontal = 0x31A2;        // i8

// Pad button records (16 bytes, byte +0 held): grind, left, right.
constexpr std::uint32_t kGrindButton = 0x00, kLeftButton = 0xA0, kRightButton = 0xB0;

constexpr std::uint32_t kFrameTimeScale = 0x56865C;  // u32, 256 a 30 Hz tick
constexpr std::uint32_t kFrameTime = 0x56A93C;       // i32

constexpr std::uint32_t kRailUpdate = 0x4AAF70, kSelectSequence = 0x4925E0, kStartGrind = 0x490EF0,
                        kAdvancePointTimer = 0x48F720, kGetCheat = 0x416980, kRnd = 0x4C9340,
                        kLandPending = 0x48F7C0, kAnimationRequestStart = 0x4903F0;
constexpr std::uint32_t kBalanceStat = 9, kPerfectBalanceCheat = 5;
constexpr std::int32_t kBalanceLimit = 4001;
constexpr char kPostCollisionFault[] = "division fault in Skater_GroundPostCollision";

// Signed overflow is undefined in C++, so the three helpers compute in unsigned and wrap modulo
// 2^32: 0x7FFFFFFF plus 1 gives the most negative i32.
std::int32_t wrap_mul(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
std::int32_t wrap_add(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
std::int32_t wrap_sub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
// The most negative i32 has no positive counterpart and comes back unchanged, still negative, so
// it passes a less-than test against a limit.
std::int32_t magnitude(std::int32_t v) { return v < 0 ? wrap_sub(0, v) : v; }

}  // namespace

// 0x4914D0 Skater_LandingCleanup
void SkaterKit::landing_cleanup(std::uint32_t skater) {
  // Works as a chain of early exits. The timers count down first, then the reasons against a grind
  // drop kRailFound and return. A found rail that gets past them starts the grind, or becomes a
  // bail when trick_breaks_off() refuses.
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const auto step = [&] {
    return static_cast<std::int32_t>(
        framepacing::frame_count_step([&] { return views::global_word(memory, physics::kWholeFrames); }));
  };
  bridge.engine(kRailUpdate, {skater});
  const std::uint32_t bank = f.u32(rec::kPadRecord);
  const bool grind_held = views::byte_at(memory, bank + kGrindButton) != 0;
  if (!grind_held && f.u32(kGrinding) != 0) f.set32(kResumeInputStamp, 0u);
  if (f.i32(kRailTimer) != 0) f.set32(kRailTimer, wrap_sub(f.i32(kRailTimer), step()));
  // The ollie's take_off() writes 5 here and to kRailTimer when it leaves a grind. With a step of
  // 1 the next five calls end in this branch, so the rail just left cannot be caught again at
  // once. A step larger than the rest makes the counter negative, which counts as run out.
  if (f.i32(kLandingCounter) > 0) {
    f.set32(kGrinding, 0u);
    f.set32(kLandingCounter, wrap_sub(f.i32(kLandingCounter), step()));
    f.set32(kRailFound, 0u);
    return;
  }
  const auto state = f.u32(rec::kPhysicsState);
  // Positive y points down, so in state 2 a rail is refused while the skater falls but not while
  // he still rises.
  if (!grind_held || f.u32(rec::kBailFlag) != 0 || (state == 2 && f.i32(kVelocityY) > 0) ||
      f.u32(kResumeGrindStamp) != 0) {
    f.set32(kRailFound, 0u);
    return;
  }
  if (f.u32(kRailFound) == 0) return;
  if (f.u32(kGrinding) != 0) {
    f.set32(kRailFound, 0u);
    return;
  }
  // The counter is zero or below at this point, so this clears a negative remainder left by a step
  // that overshot.
  f.set32(kLandingCounter, 0u);
  if (state == 0) {
    f.set32(rec::kSpinCount, 0u);
    f.set32(rec::kHalfTurnAngle, 0u);
  }
  if (!trick_breaks_off(skater)) {
    // The kind is read before it is reset below, while kFlipBailCounter is read after the bail
    // call, so a change made by that call is kept and one is added to it.
    const auto kind = static_cast<std::uint32_t>(f.i16(rec::kLandingBailKind));
    thiscall(physics::calls::kBail, skater, {kind, 0});
    const std::uint32_t refused = f.u32(rec::kFlipBailCounter);
    f.set16(rec::kLandingBailKind, 0);
    f.set32(rec::kFlipBailCounter, refused + 1);
    return;
  }
  // With 4096 as one, the flag asks for upward motion, a forward vector whose y is above one half,
  // and a surface normal whose y stays within about 0.37, which means a steep face.
  std::uint32_t grind_flag = 0;
  if (f.i32(kVelocityY) < 0 && magnitude(f.i32(rec::kUp + 4)) <= 2999 && f.i32(rec::kForward + 4) >= 2049 &&
      f.i16(kSurfaceNormalY) >= -1499 && f.i16(kSurfaceNormalY) <= 1499 && magnitude(f.i32(rec::kRight + 4)) < 2048) {
    grind_flag = 1;
  }
  // Must run before the test of kTrickRun, which is read after the call: a zero there gives up the
  // rail instead of starting a grind.
  thiscall(kSelectSequence, skater);
  if (f.u32(kTrickRun) == 0) {
    f.set32(kRailFound, 0u);
    return;
  }
  thiscall(kStartGrind, skater, {grind_flag});
}

// Whether a running trick may be broken off for a grind (marking it broken
// off where it is); false: the skater bails.
bool SkaterKit::trick_breaks_off(std::uint32_t skater) {
  // With neither a script nor a flip the answer is yes. A flip alone must be nearly round or
  // inside the frame window. An active script needs kScriptLanded and no unfinished flip, or else
  // the window, and is marked through kTakeOffTrick when it passes.
  const SkaterFields f(bridge.memory, skater);
  const bool started = f.u32(rec::kScriptActive) != 0;
  bool unfinished = false;  // R: the flip is not yet round
  if (f.u32(rec::kFlipping) != 0) {
    const std::uint32_t angle = f.u32(rec::kFlipAngle) & 0xFFF;
    // A full turn is 4096, and 300 units of slack are allowed at its end. Turning forward, 3796
    // and up count as round; turning backward, 300 and below do. An angle of 3900 is therefore
    // finished forward but unfinished backward.
    unfinished = f.i32(rec::kFlipDirection) > 0 ? angle < 3796 : angle >= 301;
    if (!started) return !unfinished || frame_window_passes(skater, false);
  } else if (!started) {
    return true;
  }
  if (f.u32(rec::kScriptLanded) != 0 && !unfinished) {
    f.set32(rec::kTakeOffTrick, 1u);
    return true;
  }
  return frame_window_passes(skater, true);
}

// The running trick's animation lies within its frame window of the end
// frame; with `mark` the trick is then marked broken off.
bool SkaterKit::frame_window_passes(std::uint32_t skater, bool mark) {
  const SkaterFields f(bridge.memory, skater);
  // A zero window refuses every frame. With end 20 and window 5, an animation stepping forward
  // passes from frame 15 on; one stepping backward to end 0 passes from frame 5 down.
  const std::int32_t window = f.i32(rec::kTrickWindow);
  if (window == 0) return false;
  const std::int32_t end = f.i8(rec::kAnimationEnd);
  const std::int32_t frame = f.i16(rec::kAnimationFrame);
  const bool forward = f.u8(rec::kAnimationStep) == 1;
  if (forward ? wrap_sub(end, window) > frame : wrap_add(end, window) < frame) return false;
  if (mark) f.set32(rec::kTakeOffTrick, 1u);
  return true;
}

// 0x495CC0 Skater_GroundPostCollision
void SkaterKit::ground_post_collision(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  // The order matters below: drift and speed move the balance angle first, then the input sets the
  // speed for the next call, and the limit test comes last.
  if (f.i32(rec::kManual) == 0) return;
  if (f.u32(rec::kBalancePush) != 0) {
    const std::int32_t push = wrap_sub(f.i32(rec::kBalancePush), 200);
    f.set32(rec::kBalancePush, push < 0 ? 0 : push);
  }
  thiscall(kAdvancePointTimer, skater, {f.u32(kGroundTrickPoints)});
  // Time spent in the manual accumulates here and feeds the factor (value >> 12) + 30 below, so
  // the balance gets harder to hold the longer the manual lasts.
  f.set32(rec::kBalanceFactor, wrap_add(f.i32(rec::kBalanceFactor), views::global_int(memory, kFrameTime)));
  const auto stat = [&] { return profile_value(skater, kBalanceStat); };
  const auto carried = [&](framepacing::CarrySite site, std::int32_t value) {
    const std::int32_t balance = f.i32(rec::kBalanceAngle);
    f.set32(rec::kBalanceAngle, wrap_add(balance, framepacing::scaled_carry(memory, site, skater, value)));
  };

  // The drift follows the present lean, so it feeds on itself, and a higher stat weakens it
  // through both divisors. For angle 1000 and factor 0, stat 0 gives 1000 / 28 = 35, times 30, /
  // 20 = 52; stat 100 gives 1000 / 61 = 16, times 30, / 80 = 6.
  const std::int32_t d1 = wrap_add(wrap_mul(3300, stat()), 280000) / 10000;
  const std::int32_t q = guarded_divide(f.i32(rec::kBalanceAngle), d1, kPostCollisionFault);
  const std::int32_t d2 = wrap_add(wrap_mul(6000, stat()), 200000) / 10000;
  const std::int32_t drift = wrap_mul(wrap_add(f.i32(rec::kBalanceFactor) >> 12, 30), q);
  carried(framepacing::CarrySite::kManualBalanceDrift, guarded_divide(drift, d2, kPostCollisionFault));
  const std::int32_t d3 = wrap_add(wrap_mul(6000, stat()), 200000) / 10000;
  const std::int32_t push = wrap_mul(wrap_add(f.i32(rec::kBalanceFactor) >> 12, 30), f.i32(rec::kBalanceSpeed));
  carried(framepacing::CarrySite::kManualBalanceRate, guarded_divide(push, d3, kPostCollisionFault));

  if ((bridge.engine_value(kGetCheat, {kPerfectBalanceCheat}) & 0xFF) != 0) f.set32(rec::kBalanceAngle, 0u);

  const std::uint32_t bank = f.u32(rec::kPadRecord);
  const bool left = views::byte_at(memory, bank + kLeftButton) != 0;
  const bool right = views::byte_at(memory, bank + kRightButton) != 0;
  const std::int32_t stick = f.i8(kStickHorizontal);
  // Input counts once the buttons and the stick have been seen at rest. A direction still held
  // from before the manual therefore does not tip the balance until it is let go.
  if (!left && !right && stick >= -40 && stick <= 40) f.set32(rec::kManualTimer, 1u);
  // Scales the input to the length of the tick: 20 at a scale of 256, 10 at 128, so the speed
  // gained over the same time stays equal.
  const std::int32_t k = wrap_mul(views::global_int(memory, kFrameTimeScale), 20) >> 8;
  const bool armed = f.u32(rec::kManualTimer) != 0;
  if ((left || stick <= -41) && armed) {
    f.set32(rec::kBalanceSpeed, wrap_sub(f.i32(rec::kBalanceSpeed), k));
  } else if ((right || stick >= 41) && armed) {
    f.set32(rec::kBalanceSpeed, wrap_add(f.i32(rec::kBalanceSpeed), k));
  } else if (framepacing::frame_count_step([&] { return views::global_word(memory, physics::kWholeFrames); }) != 0) {
    // A speed below this floor is replaced by a fresh random one, a larger one is just nudged.
    // Stat 0 gives a floor of 20, a draw with argument 80 and an offset of -40; stat 100 gives 10,
    // 47 and -23.
    const std::int32_t least = wrap_mul(wrap_sub(200, stat()), 1000) / 10000;
    if (magnitude(f.i32(rec::kBalanceSpeed)) < least) {
      const std::int32_t s = stat();
      const std::uint32_t r = bridge.engine_value(kRnd, {static_cast<std::uint32_t>(wrap_sub(800000, wrap_mul(3300, s)) / 10000)});
      const std::int32_t s2 = stat();
      f.set32(rec::kBalanceSpeed, wrap_add(wrap_sub(wrap_mul(3300, s2), 800000) / 10000 / 2, static_cast<std::int32_t>(r)));
    } else {
      const std::uint32_t r = bridge.engine_value(kRnd, {4});
      f.set32(rec::kBalanceSpeed, wrap_sub(wrap_add(f.i32(rec::kBalanceSpeed), static_cast<std::int32_t>(r)), 2));
    }
  }

  const std::int32_t balance = f.i32(rec::kBalanceAngle);
  if (magnitude(balance) < kBalanceLimit) return;
  const std::int32_t hold = f.i32(rec::kManual);
  // Hold 1 falls on the positive side and hold 2 on the negative; tipping the other way ends the
  // manual without a bail. A nonzero kBailKind overrides the default kinds 6 and 0.
  if ((balance > 0 && hold == 1) || (balance < 0 && hold == 2)) {
    const std::int32_t kind = f.i16(rec::kBailKind);
    f.set32(rec::kBalanceAngle, 0u);
    thiscall(physics::calls::kBail, skater, {static_cast<std::uint32_t>(kind != 0 ? kind : (balance > 0 ? 6 : 0)), 0});
    return;
  }
  f.set32(rec::kBalanceAngle, 0u);
  thiscall(kLandPending, skater);
  const std::uint32_t exit = f.u32(rec::kExitScript);
  if (exit != 0) {
    trick_script_start(skater, exit);
    f.set32(rec::kExitScript, 0u);
  } else {
    thiscall(kAnimationRequestStart, skater, {5, 6003});
  }
}

}  // namespace plankrun::runtime::skaterkit
