// The ollie of one skater's frame: the crouch kept in step with the
// high-speed flag, the next animation chained when one ends, the landing of
// a take-off, the charge while the ollie button is held, and on release the
// take-off: the impulse from the stats and the charge, the airborne state,
// and the take-off trick read from the press history.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/options/frame_count.h"
#include "runtime/skaterkit/guest_triples.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_globals.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/skater_step.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

constexpr std::uint32_t kOtherEnd = 0x102;             // u8, 0xFF: none
constexpr std::uint32_t kTransitionTakeOffSource = 0x2DB4;
constexpr std::uint32_t kTransitionTakeOff = 0x2DB8;
constexpr std::uint32_t kBoostCountdown = 0x2DCC;
constexpr std::uint32_t kHighSpeed = 0x2DD8;
constexpr std::uint32_t kLaunched = rec::kLaunchFlag;
constexpr std::uint32_t kArmed = rec::kOllieArmed;
constexpr std::uint32_t kAirTimeStamp = 0x2DE4;
constexpr std::uint32_t kCharge = rec::kOllieCharge;
constexpr std::uint32_t kTakeOffCharge = 0x2DEC;
constexpr std::uint32_t kStateFiveTakeOff = 0x2DF4;
constexpr std::uint32_t kTimedWord = 0x2E30;
constexpr std::uint32_t kSavedForward = 0x2EB4;        // i32[3]
constexpr std::uint32_t kTakeOffSpeed = 0x2F30;
constexpr std::uint32_t kTakeOffStamp = kStateThreeStart;
constexpr std::uint32_t kUprightHeight = 0x2F48;
constexpr std::uint32_t kGroundHeight = 0x2F4C;
constexpr std::uint32_t kStateThreeStamp = 0x2DA0;
constexpr std::uint32_t kOllieCount = 0x303C;
constexpr std::uint32_t kShortOllieCount = 0x3040;
constexpr std::uint32_t kStanceWord = 0x31F0;
constexpr std::uint32_t kNollie = 0x31F4;
constexpr std::uint32_t kNollieTakeOff = 0x31F8;
constexpr std::uint32_t kSwitchTakeOff = 0x31FC;
constexpr std::uint32_t kOllieButton = 0x30;           // record 3's held byte
constexpr std::uint32_t kTurnLeftButton = 0x80;
constexpr std::uint32_t kTurnRightButton = 0x90;
constexpr std::uint32_t kHistoryCount = 32;
constexpr std::uint32_t kHistoryEntry = 8;

constexpr std::uint32_t kDustReset = 0x431260;
constexpr std::uint32_t kLandedValue = 0x48CD40;
constexpr std::uint32_t kMatchHistory = 0x492560;
constexpr std::uint32_t kConsumeRecord = 0x492030;
constexpr std::uint32_t kTakeOffSound = 0x49A1B0;
constexpr std::uint32_t kLandingSound = 0x49A1E0;

constexpr std::uint32_t kContactGapText = 0x536E98;
constexpr std::uint32_t kSwitchNollieText = 0x536E60;
constexpr std::uint32_t kNollieText = 0x5330D4;
constexpr std::uint32_t kSingleText = 0x536E6C;
constexpr std::uint32_t kDoubleText = 0x536E78;

constexpr char kChargeFault[] = "division fault in Skater_PrePhysicsOllie";
constexpr std::int32_t kLateOllieFrames = 21;
constexpr std::int32_t kCrouchTurnLimit = 0x9FFF;
constexpr std::uint32_t kTapCode = 1;

}  // namespace

// One object serves one call for one skater. What must last between frames, such as the charge,
// the armed flag and the time stamps, is kept in the skater's fields, not in members.
class PrePhysicsOllie : SkaterStep {
 public:
  PrePhysicsOllie(SkaterKit& kit, std::uint32_t skater)
      : SkaterStep(kit, skater) {}

  void run() {
    if (f.u32(rec::kBailFlag) != 0) return;
    crouch_upkeep();
    if (f.u8(rec::kAnimationDone) != 0) chain_animation();
    // The launched flag is set by take_off() and cleared by land(), so a landing is handled once
    // for each take-off, when state 0 or 7 follows a nonzero previous state.
    if (f.u32(kLaunched) != 0 && f.u32(rec::kPreviousState) != 0 && (state() == 0 || state() == 7)) land();
    // The bail flag is tested again because the landing just above can end in a bail; the frame
    // then goes through release() even with the button held.
    if (held(kOllieButton) && f.u32(rec::kBailFlag) == 0) {
      charge();
    } else {
      release();
    }
  }

 private:
  std::int32_t animation() const { return static_cast<std::int32_t>(f.u16(kCurrentAnimation)); }
  bool high_speed() const { return f.u32(kHighSpeed) != 0; }
  bool manual() const { return f.u32(rec::kManual) != 0; }
  std::uint32_t clock() const { return views::global_word(memory, kGameFrame); }
  bool held(std::uint32_t button) const { return views::byte_at(memory, f.u32(rec::kPadRecord) + button) != 0; }
  std::int32_t stat(std::uint32_t number) { return kit.profile_value(skater, number); }
  // Better stats shorten the time to a full charge: both at 0 give 15 frames, both at 100 give 5.
  // The result is also the divisor in impulse(), so it must not reach zero.
  std::int32_t charge_limit() { return wrap_sub(15, wrap_add(stat(2), stat(0)) / 20); }

  void start(std::uint32_t id) { kit.animation_request_start(skater, id); }
  void crouch_hold() { kit.animation_request_full(skater, 8, 19, 26, 19); }
  void gap(std::uint32_t text, std::uint32_t points, std::uint32_t flag) {
    kit.thiscall(calls::kApplyGap, skater, {text, points, flag, 0xFFFFFFFFu});
  }
  // The script word is cleared after the start, so a take-off script runs once even though
  // take_off() has two places that may start it.
  void start_take_off_script() {
    if (f.u32(rec::kTakeOffScript) == 0) return;
    kit.trick_script_start(skater, f.u32(rec::kTakeOffScript));
    f.set32(rec::kTakeOffScript, 0u);
  }

  void crouch_upkeep();
  void chain_animation();
  void land();
  void charge();
  void release();
  void take_off();
  std::int32_t impulse();
  // The press history's take-off taps: none, one or two of the tap code.
  enum class Taps { kNone, kSingle, kDouble };
  Taps history_taps();

};

void PrePhysicsOllie::crouch_upkeep() {
  // Keeps animations 0 and 8 matched to the high-speed flag. On the way out of 8 a range back to
  // frame 0 is requested first, and animation 0 starts when frame 0 is reached with no other end
  // set.
  if (high_speed() && animation() == 0) {
    kit.animation_request_full(skater, 8, 0, 26, 19);
  } else if (!high_speed() && animation() == 8) {
    if (f.u8(kOtherEnd) == 0xFF) {
      if (f.i16(rec::kAnimationFrame) == 0) start(0);
    } else {
      kit.animation_request_range(skater, 8, 19, 0);
    }
  }
}

void PrePhysicsOllie::chain_animation() {
  const std::int32_t a = animation();
  switch (a) {
    case 162:
    case 163:
      // The stance word depends on the frame at which the animation ended: 250 for a nonzero
      // frame, 0 for frame 0. The follow-up is then chosen as for the cases below.
      f.set32(kStanceWord, f.i16(rec::kAnimationFrame) != 0 ? 250u : 0u);
      [[fallthrough]];
    case 0:
    case 5:
    case 25:
      if (high_speed()) {
        crouch_hold();
      } else {
        start(0);
      }
      return;
    // These are the animations take_off() starts for a plain ollie and a nollie. They pass into
    // 14, which then repeats itself through its own case.
    case 4:
    case 175:
      if (!high_speed()) start(14);
      return;
    case 8:
      // The end frame tells the direction: ending away from frame 0 keeps the crouch, ending at
      // frame 0 means it has been played back, and animation 0 takes over.
      if (f.i16(rec::kAnimationFrame) != 0) {
        crouch_hold();
      } else {
        start(0);
      }
      return;
    case 14:
      start(14);
      return;
    case 34: case 48: case 123: case 124: case 125: case 126: case 147: case 148: case 149: case 151: case 152:
    case 168: case 181:
      if (high_speed()) {
        crouch_hold();
      } else {
        kit.animation_request_range(skater, 8, 19, 0);
      }
      return;
    case 130:
      f.set32(rec::kFlipCancel, 0u);
      if (high_speed()) {
        kit.animation_request_full(skater, 8, 0, 26, 19);
      } else {
        start(0);
      }
      return;
    default:
      if ((state() == 1 || state() == 2) && f.u32(rec::kScriptRunning) == 0 && f.u32(rec::kBailFlag) == 0) start(14);
      return;
  }
}

void PrePhysicsOllie::land() {
  // A landing into a manual keeps the script running and skips the landing animation and the kLand
  // call, so the trick sequence goes on.
  if (!manual()) f.set32(rec::kScriptRunning, 0u);
  f.set32(kLaunched, 0u);
  f.set32(kTransitionTakeOff, 0u);
  if (f.u32(rec::kBailFlag) == 0) {
    kit.bridge.engine(kLandingSound, {f.u32(kLandingTerrain)});
    kit.vibrate(skater, 2, 1, 255);
    if (!manual()) {
      kit.animation_request_start_default_end(skater, high_speed() ? 25 : 5, high_speed() ? 3 : 0);
      kit.bail_when_flipping(skater);
    }
  }
  // Tested a second time because bail_when_flipping() may have turned the landing into a bail,
  // which earns no boost and does not reach kLand.
  if (f.u32(rec::kBailFlag) == 0) {
    const auto value = static_cast<std::int32_t>(kit.thiscall_value(kLandedValue, f.at(rec::kPanel)));
    // One unit for each 100 of the landed value, at most 20: 1500 adds 15, 5000 adds 20. It adds
    // to what is left of the countdown.
    f.set32(kBoostCountdown, wrap_add(f.i32(kBoostCountdown), std::min(value / 100, 20)));
    if (!manual()) {
      kit.thiscall(calls::kLand, skater);
      kit.thiscall(kDustReset, f.at(rec::kDust), {f.u32(kLandingTerrain), 0});
    }
  }
  f.set32(rec::kScriptActive, 0u);
}

void PrePhysicsOllie::charge() {
  // Counts frames, not calls, so a sub-tick with step 0 adds no charge and the time to a full
  // charge does not depend on the frame rate.
  const auto n = static_cast<std::int32_t>(
      framepacing::frame_count_step([&] { return views::global_word(memory, kWholeFrames); }));
  f.set32(kCharge, wrap_add(f.i32(kCharge), n));
  const std::int32_t limit = charge_limit();
  if (f.i32(kCharge) > limit || views::global_word(memory, globals::kCheatFourFlag) != 0) f.set32(kCharge, limit);
  // This is the word landing_cleanup() holds as kResumeInputStamp. While it is nonzero a held
  // button does not arm the ollie; release() clears it, and so does landing_cleanup() when the
  // grind button is let go during a grind.
  const bool timed = f.u32(kTimedWord) != 0;
  switch (state()) {
    case 0:
    case 7:
      if (timed) break;
      f.set32(kArmed, 1u);
      if (!high_speed()) {
        // Only a small turn, within 40959 either way, is zeroed and goes into the crouch
        // animation; a stronger turn keeps both its accumulator and its animation.
        const std::int32_t turn = f.i32(kTurnAccumulator);
        if (turn >= -kCrouchTurnLimit && turn <= kCrouchTurnLimit) {
          f.set32(kTurnAccumulator, 0u);
          if (!manual()) kit.animation_request_full(skater, 8, 0, 26, 19);
        }
      }
      break;
    case 4:
      if (!timed) f.set32(kArmed, 1u);
      break;
    case 5:
      if (timed) return;
      f.set32(kArmed, 1u);
      break;
    // Other states, such as 1 and 2, gather charge and set the high-speed flag but do not arm, so
    // a press begun in the air gives no take-off there.
    default:
      break;
  }
  if (f.u32(kTimedWord) == 0) f.set32(kHighSpeed, 1u);
}

void PrePhysicsOllie::release() {
  f.set32(kTimedWord, 0u);
  f.set32(kHighSpeed, 0u);
  // An ollie may still come shortly after the skater has left the ground. With stamp 1000, a
  // release at frame 1020 takes off and one at 1021 is disarmed. A stamp of 0 or less sets no
  // limit. The unsigned subtraction keeps the difference right when the clock wraps.
  const std::int32_t stamp = f.i32(kAirTimeStamp);
  if (stamp > 0 && static_cast<std::int32_t>(clock() - static_cast<std::uint32_t>(stamp)) >= kLateOllieFrames) {
    f.set32(kArmed, 0u);
  }
  if (f.u32(kArmed) == 0) {
    f.set32(kCharge, 0u);
    return;
  }
  // Once the run has ended, an armed release just drops the charge and returns to animation 0,
  // except in states 4 and 5 and during a manual.
  if (state() != 4 && state() != 5 && views::global_word(memory, kRunEnd) == 1 && !manual()) {
    f.set32(kArmed, 0u);
    start(0);
    f.set32(kCharge, 0u);
    return;
  }
  take_off();
}

void PrePhysicsOllie::take_off() {
  // The entry state is kept because later calls can change it: the tests on st ask where the ollie
  // began, while state() further down asks where the skater is now. Charge and speed are saved
  // here before the steps below alter the charge and the velocity.
  const std::uint32_t st = state();
  f.set32(kTakeOffCharge, f.u32(kCharge));
  f.set32(kArmed, 0u);
  f.set32(kLaunched, 1u);
  f.set32(rec::kFlipHold, 0u);
  f.set32(kTakeOffSpeed, kit.speed(skater));
  // Leaving a grind: the hold is the same field landing_cleanup() treats as grinding, and the two
  // fives are the timers it counts down before a rail can be caught again.
  if (f.u32(rec::kPositionWriteHold) != 0) {
    f.set32(rec::kScriptRunning, 0u);
    f.set32(rec::kContactWord, 5u);
    f.set32(rec::kWord2EC4, 5u);
    f.set32(rec::kPositionWriteHold, 0u);
    f.set32(rec::kWord2E94, 0u);
    f.set32(rec::kScriptActive, 0u);
    copy_triple(memory, f.at(kForward), f.at(kSavedForward));
    kit.rebuild_sideways_basis(skater);
    // Keeps just the part of the velocity along the saved forward vector. In Q12, forward (4096,
    // 0, 0) and velocity (5000, 0, 300) give d = 5000 and a new velocity of (5000, 0, 0). The dot
    // product must be taken before the loop overwrites the velocity.
    const std::int32_t d = kit.math.dot_q12(f.at(kSavedForward), f.at(kVelocity));
    for (std::uint32_t i = 0; i < 3; ++i) f.set32(kVelocity + 4 * i, kit.math.mul_q12(f.i32(kSavedForward + 4 * i), d));
    const std::int32_t angle = held(kTurnRightButton) ? 200 : held(kTurnLeftButton) ? -200 : 0;
    kit.thiscall(calls::kTurnVelocityPhase, skater, {static_cast<std::uint32_t>(angle), 1, 0});
  }
  f.set32(kTransitionTakeOff, f.u32(kTransitionTakeOffSource));
  f.set32(kStateFiveTakeOff, st == 5 ? 1u : 0u);
  if (st == 5) {
    gap(kContactGapText, 200, 1);
    // State 5 gets the full charge however short the press, so its impulse is at the maximum and
    // it does not add to the short ollie count.
    f.set32(kCharge, charge_limit());
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::int32_t normal = f.i16(kGroundNormalXy + 2 * i);
      f.set32(kAcceleration + 4 * i, wrap_add(f.i32(kAcceleration + 4 * i), wrap_mul(2, normal)));
    }
    f.set32(kVelocity + 4, wrap_add(f.i32(kVelocity + 4), -0xF000));
  }
  bool from_grind = false;
  if (st == 4 && f.u32(rec::kTakeOffScript) != 0) {
    start_take_off_script();
    kit.grind_off_sound(skater);
    from_grind = true;
  } else if (st == 0 && !manual() && f.u32(rec::kScriptActive) != 0) {
    f.set32(rec::kScriptRunning, 0u);
    f.set32(rec::kScriptActive, 0u);
    kit.thiscall(calls::kLand, skater);
  }
  // Must come after the charge is settled and the take-off speed stored, since impulse() reads
  // both, and before the charge is zeroed at the end.
  f.set32(kVelocity + 4, wrap_add(f.i32(kVelocity + 4), impulse()));

  f.set32(kOllieCount, wrap_add(f.i32(kOllieCount), 1));
  if (f.i32(kCharge) < charge_limit()) f.set32(kShortOllieCount, wrap_add(f.i32(kShortOllieCount), 1));
  f.set32(rec::kHalfTurnAngle, 0u);
  f.set32(rec::kSpinCount, 0u);
  if (state() != 2) {
    if (st == 0 && f.u32(kTransitionTakeOff) != 0) {
      kit.state_transition(skater, 3);
      f.set32(kStateThreeStamp, clock());
    } else {
      kit.state_transition(skater, 1);
    }
  }
  if (manual()) {
    // The flags are cleared before the take-off script starts; the other way round would wipe what
    // the script start sets in them.
    f.set32(rec::kScriptActive, 0u);
    f.set32(rec::kScriptRunning, 0u);
    start_take_off_script();
    f.set32(rec::kQueuedScript, 0u);
    f.set32(rec::kBalancePush, 0u);
  }
  f.set32(rec::kQueuedScript, 0u);
  f.set32(kNollieTakeOff, 0u);

  // A script already running, for instance one just started from a grind or a manual, replaces the
  // default take-off trick, so the press history is not read.
  if (f.u32(rec::kScriptRunning) == 0) {
    const Taps taps = history_taps();
    // The plain ollie. State 5 and manuals ignore the taps, but a set nollie word leads to the
    // other branch in either case.
    if (f.u32(kNollie) == 0 && (st == 5 || manual() || taps == Taps::kNone)) {
      kit.thiscall(calls::kTakeOff, skater);
      start(4);
    } else {
      f.set32(rec::kHalfTurnAngle, 0u);
      f.set32(rec::kSpinCount, 0u);
      kit.thiscall(calls::kTakeOff, skater);
      if (taps != Taps::kDouble) {
        if (f.u32(kNollie) != 0) {
          if (((f.u32(rec::kClassWord) >> 1) & 1) != f.u8(rec::kNaturalStance)) f.set32(kSwitchTakeOff, 1u);
          gap(f.u32(kSwitchTakeOff) != 0 ? kSwitchNollieText : kNollieText, 200, 0);
          start(175);
          kit.thiscall(kConsumeRecord, skater, {1, 1});
          f.set32(kNollieTakeOff, 1u);
        } else {
          gap(kSingleText, 200, 0);
          kit.animation_request_start_default_end(skater, 216, 0);
        }
      } else {
        // The double tap adds 0x5000 of upward speed, 5 units in Q12, on top of the impulse, and
        // consumes two records to match its two taps.
        f.set32(kVelocity + 4, wrap_add(f.i32(kVelocity + 4), -0x5000));
        gap(kDoubleText, 250, 0);
        kit.animation_request_start_default_end(skater, 145, 5);
        kit.bridge.engine(calls::kSfxPlay, {180, 0x2000, 0});
        kit.thiscall(kConsumeRecord, skater, {1, 1});
        kit.thiscall(kConsumeRecord, skater, {1, 1});
      }
      // The same mark trick_breaks_off() sets on a broken-off trick; a plain ollie does not get
      // it.
      f.set32(rec::kTakeOffTrick, 1u);
    }
  }
  if (!from_grind) kit.bridge.engine(kTakeOffSound, {f.u32(kLandingTerrain)});
  f.set32(kTakeOffStamp, clock());
  f.set32(kCharge, 0u);
}

// The jump impulse (negative y is up): from stat 0 on a steep face, with
// the boost of a high drop taken fast, else from stat 2; both grow with the
// charge over the charge limit.
std::int32_t PrePhysicsOllie::impulse() {
  // With both stats at 0 on a level surface, k is 270 - 147 = 123 and base is -27648. No charge
  // gives 3 x -27648 = -82944; the full charge of 15 makes e 12595 and the result -120729, nearly
  // half as much again.
  const std::int32_t c = f.i32(kCharge);
  const std::int32_t limit = charge_limit();
  const std::int32_t up_y = f.i32(kUp + 4);
  const bool steep = up_y >= -2499 && up_y <= 2499;
  const std::int32_t s = steep ? stat(0) : stat(2);
  const std::int32_t factor = steep ? 3000 : 5000;
  const std::int32_t floor = steep ? -900 : -540;
  const std::int32_t k = wrap_add(wrap_mul(factor, s), 2700000) / 10000 - wrap_add(wrap_mul(3300, s), 1470000) / 10000;
  const std::int32_t e = guarded_divide(wrap_mul(wrap_mul(k, c), 1024) / 10, limit, kChargeFault);
  const std::int32_t base = wrap_mul(wrap_mul(wrap_sub(floor, s), factor) / 10000, 1024) / 10;
  std::int32_t value = wrap_mul(3, wrap_sub(base, e));
  if (steep) {
    const std::int32_t h = wrap_sub(f.i32(kUprightHeight), f.i32(kGroundHeight)) >> 12;
    // The boost needs a height of at least 501 and a speed of at least 40 in Q12. It multiplies by
    // (h - 300) / 200 and then 1.2: about 1.2 times at 501, and 2.4 times from 700 on, where the
    // height is capped.
    if (h >= 501 && f.i32(kTakeOffSpeed) >= 0x28000) {
      value = wrap_mul(wrap_mul(wrap_sub(std::min(h, 700), 300), value) / 200, 120) / 100;
    }
  }
  return value;
}

PrePhysicsOllie::Taps PrePhysicsOllie::history_taps() {
  // The write index points at the next free entry of the ring, so the newest press lies one before
  // it; index 0 wraps to entry 31.
  const std::int32_t index = wrap_sub(f.i32(rec::kPressWriteIndex), 1);
  const std::uint32_t newest = index < 0 ? kHistoryCount - 1 : static_cast<std::uint32_t>(index);
  const auto match = [&](std::uint32_t from, std::uint32_t back, std::uint32_t window) {
    return static_cast<std::int32_t>(kit.thiscall_value(kMatchHistory, skater, {from, back, window, newest, 0}));
  };
  std::int32_t m = match(newest, 0, 20);
  if (m < 0) return Taps::kNone;
  std::int32_t first = -1;
  std::uint32_t window = 20;
  // The ring has no end of its own, so the walk is bounded at 64 steps, twice its length, in case
  // the match keeps answering entries.
  BoundedLoop walk("Skater_PrePhysicsOllie", "the press history match", 2 * kHistoryCount);
  for (;;) {
    walk.step();
    const std::uint32_t entry = f.at(rec::kPressHistory) + kHistoryEntry * static_cast<std::uint32_t>(m);
    // Entries with other codes are passed over. The first tap widens the window from 20 to 35 for
    // the search further back, and a second tap ends the walk as a double.
    if (views::byte_at(memory, entry) == kTapCode) {
      if (first >= 0) return Taps::kDouble;
      first = m;
      window = 35;
    }
    m = match(static_cast<std::uint32_t>(m), 1, window);
    if (m < 0) break;
  }
  return first < 0 ? Taps::kNone : Taps::kSingle;
}

void SkaterKit::pre_physics_ollie(std::uint32_t skater) { PrePhysicsOllie(*this, skater).run(); }

}  // namespace plankrun::runtime::skaterkit
