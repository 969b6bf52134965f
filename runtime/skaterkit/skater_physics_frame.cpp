// One skater's frame of motion, in its fixed order: the per-frame tuning from
// stats and cheats, the timers, the control steps, the frame-start pose, the
// speed limit and boost, the board and bail effects, the physics states, the
// other player and the surroundings, the position write, the landing and
// trigger bookkeeping, the integration of the acceleration and the nollie
// flip. Each field is read again where a step uses it: later steps see what
// the earlier ones wrote.

#include <cstdint>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/options/frame_count.h"
#include "runtime/skaterkit/assertion_points.h"
#include "runtime/skaterkit/guest_triples.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/skater_step.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

// Fields of the frame.
constexpr std::uint32_t kAnimationFrame = rec::kAnimationFrame;  // i16
constexpr std::uint32_t kAnimationDone = rec::kAnimationDone;    // u8
constexpr std::uint32_t kGravityPercent = rec::kGravityPercent;  // i16, 100 normal
constexpr std::uint32_t kGravityVector = 0x2DA8;                 // i32[3]
constexpr std::uint32_t kFrameStartVelocity = 0x2DBC;            // i32[3]
constexpr std::uint32_t kSpeedLimit = 0x2DC8;                    // i32
constexpr std::uint32_t kBoostCountdown = 0x2DCC;                // i32
constexpr std::uint32_t kHighSpeed = 0x2DD8;                     // u32
constexpr std::uint32_t kCountdown = 0x2DA4;                     // i32
constexpr std::uint32_t kUpHeldStamp = 0x2D8C;                   // u32: clock value, 0 while not held
constexpr std::uint32_t kAirTimeStamp = 0x2DE4;                  // u32
constexpr std::uint32_t kPositionBefore = 0x2E00;                // i32[3]
constexpr std::uint32_t kRecoveredPosition = 0x2E0C;             // i32[3]
constexpr std::uint32_t kPreviousMatrix = 0x2E38;                // 32 bytes
constexpr std::uint32_t kBalanceLimitField = 0x2F3C;             // i32
constexpr std::uint32_t kHeightBudget = 0x2F40;                  // i32
constexpr std::uint32_t kUprightTick = 0x2F44;                   // u32
constexpr std::uint32_t kUprightY = 0x2F48;                      // i32
constexpr std::uint32_t kGroundHeight = 0x2F4C;                  // i32
constexpr std::uint32_t kBalanceWord = 0x2F1C;                   // i32
constexpr std::uint32_t kAirWord = 0x29B8;                       // u32
constexpr std::uint32_t kSpinAccumulators = 0x2CAC;              // i32[3]
constexpr std::uint32_t kStickX = 0x31A1;                        // i8
constexpr std::uint32_t kStickY = 0x31A2;                        // i8
constexpr std::uint32_t kTerrainKind = 0x30B0;                   // u32

// Pad button records (16 bytes each, byte 0 held).
constexpr std::uint32_t kLeftRecord = 0x80;
constexpr std::uint32_t kRightRecord = 0x90;
constexpr std::uint32_t kUpRecord = 0xA0;

// Guest globals.
constexpr std::uint32_t kTickCounter = 0x56E320;
constexpr std::uint32_t kLevelIndex = 0x56A898;
constexpr std::uint32_t kGameMode = 0x533F38;
constexpr std::uint32_t kLevelEvent = 0x56DB64;
constexpr std::uint32_t kNetworkGame = 0x6A3B21;   // u8
constexpr std::uint32_t kCheatFlag = kCheatFlagWord;
constexpr std::uint32_t kQueryMode = 0x567C78;
constexpr std::uint32_t kImpactFrames = 0x5347B0;  // i16 per character

// Retail routines of the frame.
constexpr std::uint32_t kDustUpdate = 0x431320;
constexpr std::uint32_t kDustReset = 0x431260;
constexpr std::uint32_t kSetPanelNumber = 0x48F5D0;
constexpr std::uint32_t kHandleTimer = 0x49E480;
constexpr std::uint32_t kHandleFlips = 0x49E430;
constexpr std::uint32_t kFruFromMatrix = 0x49C7D0;
constexpr std::uint32_t kActionStep = 0x493370;
constexpr std::uint32_t kUpdateAcceleration = 0x49B010;
constexpr std::uint32_t kPrePhysicsOllie = 0x49A280;
constexpr std::uint32_t kAnimationRequestFull = 0x490480;
constexpr std::uint32_t kTrickScriptUpdate = 0x492EA0;
constexpr std::uint32_t kBrakeMode = 0x49DF00;
constexpr std::uint32_t kContinuousSounds = 0x49C970;
constexpr std::uint32_t kOuterFloorCheck = 0x490730;
constexpr std::uint32_t kBoardOn = 0x46C630;
constexpr std::uint32_t kBloodSplat = 0x46DD20;
constexpr std::uint32_t kDispatcher = 0x49DB80;
constexpr std::uint32_t kBlockedReset = 0x49D8A0;
constexpr std::uint32_t kTagCheckCaught = 0x4B8560;
constexpr std::uint32_t kCollideWithOther = 0x49D2F0;
constexpr std::uint32_t kCheckForTriggers = 0x49D740;
constexpr std::uint32_t kDampResponse = 0x49D480;
constexpr std::uint32_t kNollieFlip = 0x49E570;

// Retail texts and words passed by address.
constexpr std::uint32_t kMovedBeforeControlsText = 0x536F4C;
constexpr std::uint32_t kMovedBeforeFloorText = 0x536F00;
constexpr std::uint32_t kOuterFloorWord = 0x536F24;
constexpr std::uint32_t kFirstAssertionLine = 11838;
constexpr std::uint32_t kSecondAssertionLine = 11879;

// Tuning.
constexpr std::int32_t kGravityPerPercent = 130;
constexpr std::int32_t kClimbGravityStat = 1;
constexpr std::int32_t kBalanceStat = 5;
constexpr std::int32_t kSpeedStat = 3;
constexpr std::uint32_t kHeavyCheat = 12;
constexpr std::uint32_t kFloatCheat = 14;
constexpr std::int32_t kBalanceLimit = 963;
constexpr std::int32_t kWideBalanceLimit = 1926;
constexpr std::uint32_t kTagMode = 9;
constexpr std::uint32_t kTagCaughtEvent = 2;
constexpr std::uint32_t kNetworkContactClock = 181;
// A meter that drops to this value or below is emptied to zero instead of lingering.
constexpr std::int32_t kMeterFloor = 4095;

}  // namespace

// One frame's worth of steps over the skater record. It keeps no state of its own, so the steps
// pass results to each other through the record and the guest globals, and their order in run is
// part of the behaviour.
class PhysicsFrame : SkaterStep {
 public:
  PhysicsFrame(SkaterKit& kit, std::uint32_t skater)
      : SkaterStep(kit, skater) {}

  // The acceleration is built in the control steps, raised by the boost and turned into velocity
  // in the bookkeeping, so these must stay in this order. The word kPositionPlaced is cleared
  // last, which leaves it readable to the whole frame.
  void run() {
    tuning_and_timers();
    control_steps();
    frame_start_pose();
    speed_and_boost();
    outer_floor();
    board_and_bail_effects();
    physics();
    other_player_and_surroundings();
    bookkeeping();
    f.set32(kPositionPlaced, 0u);
  }

 private:
  void set_word(std::uint32_t address, std::uint32_t value) { views::set_global_word(memory, address, value); }
  std::int32_t profile(std::int32_t stat) {
    return static_cast<std::int32_t>(kit.thiscall_value(calls::kProfileValue, skater, {static_cast<std::uint32_t>(stat)}));
  }
  // Only the low byte of the answer counts; the upper bits are masked off before the test.
  bool cheat(std::uint32_t number) { return (kit.bridge.engine_value(calls::kCareerGetCheat, {number}) & 0xFF) != 0; }
  // Whole retail frames this frame completes: the frame-count step word with
  // sub-tick steps, otherwise one.
  std::int32_t step() const {
    return static_cast<std::int32_t>(framepacing::frame_count_step([&] { return word(kWholeFrames); }));
  }
  bool held(std::uint32_t record) const { return views::byte_at(memory, f.u32(rec::kPadRecord) + record) != 0; }
  bool position_unmoved() const {
    for (std::uint32_t i = 0; i < 3; ++i) {
      if (f.i32(kPosition + 4 * i) != f.i32(kOldPosition + 4 * i)) return false;
    }
    return true;
  }
  // Passes on whether the current and old positions agree on all three axes. That holds only at
  // points where no step has moved the skater since the two were made equal.
  void assertion(std::uint32_t line, std::uint32_t text) {
    assertion_point(kit.bridge, line, kPhysicsFile, position_unmoved(), text);
  }
  void clear_acceleration() const {
    f.set32(kAcceleration + 8, 0u);
    f.set32(kAcceleration + 4, 0u);
    f.set32(kAcceleration, 0u);
  }

  void tuning_and_timers();
  void gravity();
  void balance_limit();
  void timers();
  void up_held_stamp();
  void control_steps();
  void frame_start_pose();
  void speed_and_boost();
  void outer_floor();
  void board_and_bail_effects();
  void physics();
  void other_player_and_surroundings();
  void bookkeeping();

};

void PhysicsFrame::tuning_and_timers() {
  // With fine steps, a frame that completes no whole retail frame skips the dust, so it does not
  // run faster than at the retail rate.
  if (!(framepacing::pacing().fine_steps && word(kWholeFrames) == 0)) {
    kit.thiscall(kDustUpdate, f.at(rec::kDust), {skater});
  }
  store_triple(memory, kWorldUp, 0, -4096, 0);
  gravity();
  balance_limit();
  timers();
  up_held_stamp();
  // Taken before the control steps and the physics, so it is the velocity the skater brought into
  // the frame.
  copy_triple(memory, f.at(kFrameStartVelocity), f.at(kVelocity));
  // Sets the query globals for the frame; the wall bounce later changes the option for its own
  // call and puts it back.
  set_word(kQueryMode, 1);
  set_word(kQueryOption, 0);
}

// Rebuilds the vector from the percentage on each call, so the scalings below do not pile up over
// frames. 100 percent gives 13000, and the positive sign pulls down because y grows downward.
void PhysicsFrame::gravity() {
  f.set32(kGravityVector, 0u);
  f.set32(kGravityVector + 4, wrap_mul(f.i16(kGravityPercent), kGravityPerPercent));
  f.set32(kGravityVector + 8, 0u);
  const auto scale = [&](std::int32_t times, std::int32_t over) {
    f.set32(kGravityVector + 4, wrap_mul(f.i32(kGravityVector + 4), times) / over);
  };
  if (state() == 2) {
    // A stat of 0 leaves gravity as it is, since 500 * 20 / 10000 is 1; a stat of 50 turns 13000
    // into 11700.
    const std::int32_t p = profile(kClimbGravityStat);
    f.set32(kGravityVector + 4, wrap_mul(wrap_mul(wrap_sub(500, p), f.i32(kGravityVector + 4)), 20) / 10000);
  }
  // The cheats multiply together: from 13000 the first gives 19500, the second 9750, and the
  // third, which quarters, 2437 after truncation.
  if (cheat(kHeavyCheat)) scale(150, 100);
  if (cheat(kFloatCheat)) scale(50, 100);
  if (word(kLowGravityCheat) != 0) scale(50, 200);
}

// Starts from 963, or 1926 on levels above 9 other than 13, then adds 0.7 percent per stat point:
// a stat of 10 turns 963 into 1030.
void PhysicsFrame::balance_limit() {
  f.set32(kBalanceLimitField, kBalanceLimit);
  const auto level = static_cast<std::int32_t>(word(kLevelIndex));
  if (level > 9 && level != 13) f.set32(kBalanceLimitField, kWideBalanceLimit);
  const std::int32_t p = profile(kBalanceStat);
  f.set32(kBalanceLimitField, wrap_mul(wrap_add(wrap_mul(p, 70), 10000), f.i32(kBalanceLimitField)) / 10000);
}

// The countdown loses 5 per whole retail frame and stops at zero: 7 goes to 2 and then to 0, not
// to -3.
void PhysicsFrame::timers() {
  if (f.i32(kCountdown) != 0) {
    const std::int32_t left = wrap_sub(f.i32(kCountdown), wrap_mul(5, step()));
    f.set32(kCountdown, left < 1 ? 0 : left);
  }
  for (const std::uint32_t meter : {rec::kMeterA, rec::kMeterB}) {
    // Meters at 4095 or less are left alone. Above that they lose twice the frame time, and 4100
    // with a frame time of 10 would reach 4080 and so becomes 0.
    if (f.u32(meter) <= static_cast<std::uint32_t>(kMeterFloor)) continue;
    const std::int32_t left = wrap_sub(f.i32(meter), wrap_mul(2, views::global_int(memory, kFrameTimeWord)));
    f.set32(meter, left > kMeterFloor ? left : 0);
  }
}

// Remembers the clock when up was first held alone, and keeps that value while the hold lasts. A
// left or right press, or a sideways stick beyond 49, clears it and the hold starts over.
void PhysicsFrame::up_held_stamp() {
  const bool up = held(kUpRecord) || f.i8(kStickY) <= -41;
  const std::int32_t x = f.i8(kStickX);
  // The negation is done in int, so a stick at -128 gives 128 and counts as far sideways.
  const std::uint32_t magnitude = static_cast<std::uint8_t>(x < 0 ? -x : x);
  if (up && !held(kLeftRecord) && !held(kRightRecord) && magnitude <= 49) {
    if (f.u32(kUpHeldStamp) == 0) f.set32(kUpHeldStamp, word(kGameFrame));
  } else {
    f.set32(kUpHeldStamp, 0u);
  }
}

// The acceleration is cleared just before kUpdateAcceleration, so nothing from the last frame is
// added again. State and animation are read anew after the calls that may change them.
void PhysicsFrame::control_steps() {
  call(kSetPanelNumber, {0});
  call(kHandleTimer);
  call(kHandleFlips);
  call(kFruFromMatrix);
  call(kActionStep);
  // The upside-down bail sets kBasisRequest as it asks for a state change; the request lasts until
  // a frame finds the skater outside state 1.
  if (state() != 1) {
    f.set32(kAirWord, 0u);
    f.set32(kBasisRequest, 0u);
  }
  clear_acceleration();
  call(kUpdateAcceleration);
  call(kPrePhysicsOllie);
  const std::int32_t animation = f.i16(kCurrentAnimation);
  // Animations 35 and 36 belong to state 5 alone; elsewhere they are replaced, by 0 in state 0 and
  // by 14 in the other states.
  if (state() != 5 && (animation == 35 || animation == 36)) {
    if (state() != 0) {
      call(calls::kAnimationRequestStart, {14, 11795});
    } else {
      call(calls::kAnimationRequestStart, {0, 11793});
    }
  }
  call(kTrickScriptUpdate);
  call(kBrakeMode);
  const std::int32_t pushed = f.i16(kCurrentAnimation);
  // A finished animation 11 or 12 has to be followed by another request, and the high-speed word
  // picks which.
  if (f.u8(kAnimationDone) != 0 && (pushed == 11 || pushed == 12)) {
    if (f.u32(kHighSpeed) != 0) {
      call(kAnimationRequestFull, {8, 19, 26, 19, 11816});
    } else {
      call(calls::kAnimationRequestStart, {0, 11820});
    }
  }
}

void PhysicsFrame::frame_start_pose() {
  f.set32(rec::kPreviousState, state());
  for (std::uint32_t i = 0; i < 32; i += 4) f.set32(kPreviousMatrix + i, f.u32(rec::kRotationMatrix + i));
  // The old position must be saved before the next line overwrites it. After both copies the
  // current and old positions are equal, which the assertion below relies on.
  copy_triple(memory, f.at(kPositionBefore), f.at(kOldPosition));
  copy_triple(memory, f.at(kOldPosition), f.at(kPosition));
  call(kContinuousSounds);
  assertion(kFirstAssertionLine, kMovedBeforeControlsText);
}

// High speed sets the limit outright. Without it the limit creeps down by one per whole retail
// frame until it reaches the lower value, and a limit already below that is not raised.
void PhysicsFrame::speed_and_boost() {
  const std::int32_t p = profile(kSpeedStat);
  if (f.u32(kHighSpeed) != 0) {
    // With a stat of 0 this gives 144822, against 111908 for the lower limit.
    f.set32(kSpeedLimit, wrap_add(wrap_mul(p, 184320), 40550400) / 280);
  } else {
    const std::int32_t floor = wrap_add(wrap_mul(p, 184320), 31334400) / 280;
    if (f.i32(kSpeedLimit) > floor) f.set32(kSpeedLimit, wrap_sub(f.i32(kSpeedLimit), step()));
  }
  if (f.i32(kBoostCountdown) == 0) return;
  const std::int32_t n = kit.speed(skater);
  // Below 4096 the shift would give zero and the division would fail, so a slow skater gets no
  // push. At 8192 the divisor is 2 and half the velocity is added; the countdown runs on in both
  // cases.
  if (n >= 4096) {
    const std::int32_t k = n >> 12;
    for (std::uint32_t i = 0; i < 3; ++i) {
      f.set32(kAcceleration + 4 * i, wrap_add(f.i32(kAcceleration + 4 * i), f.i32(kVelocity + 4 * i) / k));
    }
  }
  f.set32(kBoostCountdown, wrap_sub(f.i32(kBoostCountdown), step()));
}

// The floor check may move the skater, but it writes the same value to the current and old
// position on each axis it moves, so the assertion after it still finds them equal. The recovered
// position is copied afterwards to hold the corrected place.
void PhysicsFrame::outer_floor() {
  kit.bridge.engine(kOuterFloorCheck, {skater, f.u32(kPosition), f.u32(kPosition + 4), f.u32(kPosition + 8),
                                       kOuterFloorWord});
  copy_triple(memory, f.at(kRecoveredPosition), f.at(kPosition));
  assertion(kSecondAssertionLine, kMovedBeforeFloorText);
}

void PhysicsFrame::board_and_bail_effects() {
  if (f.u32(rec::kBailFlag) == 0) call(kBoardOn);
  // The flag is read again, as the board call comes in between. The splat and dust reset need
  // animation 46 to be exactly on the impact frame listed for this character.
  if (f.u32(rec::kBailFlag) == 0 || f.i16(kCurrentAnimation) != 46) return;
  const std::uint32_t character = f.u32(rec::kCharacter);
  const auto impact = static_cast<std::int16_t>(views::half_at(memory, kImpactFrames + 2 * character));
  if (f.i16(kAnimationFrame) != impact) return;
  call(kBloodSplat, {0, 250});
  kit.thiscall(kDustReset, f.at(rec::kDust), {f.u32(kTerrainKind), 1});
}

// A physics hold skips the movement but not the cleanup below it, which goes by the state after
// the move. Leaving state 0 ends the manual; the balance words are cleared only in state 0 without
// a manual.
void PhysicsFrame::physics() {
  if (f.i16(rec::kPhysicsHold) == 0) {
    call(kDispatcher);
    call(kBlockedReset);
  }
  if (state() != 0) {
    f.set32(rec::kManual, 0u);
  } else if (f.u32(rec::kManual) == 0) {
    f.set32(rec::kBalanceFactor, 0u);
    f.set32(rec::kBalanceSpeed, 0u);
    f.set32(kBalanceWord, 0u);
    f.set32(rec::kBalanceAngle, 0u);
    f.set32(rec::kBalancePush, 0u);
  }
}

void PhysicsFrame::other_player_and_surroundings() {
  // In mode 9 with event 2 the tag check replaces the collision between players. Otherwise a
  // network game holds that collision back until the clock reaches 181.
  if (word(kGameMode) == kTagMode && word(kLevelEvent) == kTagCaughtEvent) {
    kit.bridge.engine(kTagCheckCaught, {skater});
  } else if (!(views::global_byte(memory, kNetworkGame) != 0 && word(kGameFrame) < kNetworkContactClock)) {
    call(kCollideWithOther);
  }
  if (word(kCheatFlag) == 0 && (state() == 0 || state() == 7)) {
    // The option is saved and restored around the bounce so that later queries run with the value
    // they had before.
    const std::uint32_t saved = word(kQueryOption);
    set_word(kQueryOption, 1);
    kit.wall_bounce(skater);
    set_word(kQueryOption, saved);
  }
  if (word(kCheatFlag) == 0 && f.u32(rec::kPositionWriteHold) == 0 && state() != 8) {
    // The target must be read before the position is set back to the old one. The write path then
    // starts from where the frame began and receives the target as arguments.
    const std::int32_t x = f.i32(kPosition), y = f.i32(kPosition + 4), z = f.i32(kPosition + 8);
    copy_triple(memory, f.at(kPosition), f.at(kOldPosition));
    call(calls::kPositionWritePath,
         {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(z)});
  }
  if (state() != 8) call(calls::kLandingCleanup);
}

// A positive dy is downward movement. In state 1 without a ground response it adds to the fall
// distance and uses up the height budget; a rise or any other state resets the distance, but not
// the budget.
void PhysicsFrame::bookkeeping() {
  const std::int32_t dy = wrap_sub(f.i32(kPosition + 4), f.i32(kOldPosition + 4));
  if (dy > 0 && state() == 1 && f.u32(kGroundResponse) == 0) {
    f.set32(kFallDistance, wrap_add(f.i32(kFallDistance), dy));
    f.set32(kHeightBudget, wrap_sub(f.i32(kHeightBudget), dy));
  } else {
    f.set32(kFallDistance, 0u);
  }
  call(kCheckForTriggers);
  if (state() - 1 < 3) {
    // Stamped once, so the value stays the clock of the first such frame while the skater remains
    // in states 1 to 3.
    if (f.u32(kAirTimeStamp) == 0) f.set32(kAirTimeStamp, word(kGameFrame));
  } else {
    f.set32(kAirTimeStamp, 0u);
    f.set16(kGravityPercent, 100);
    store_triple(memory, f.at(kSpinAccumulators), 0, 0, 0);
  }
  // The up vector is 4096 long and points to negative y when upright, so -3801 allows a lean of
  // about 22 degrees. The tick and height kept here are those of the last upright frame.
  if (f.i32(kUp + 4) <= -3801) {
    f.set32(kUprightTick, word(kTickCounter));
    f.set32(kUprightY, f.i32(kPosition + 4));
  }
  if (state() == 0) f.set32(kGroundHeight, f.i32(kPosition + 4));
  // A held skater drops the acceleration and skips the damping, so its velocity is not changed by
  // this step.
  if (f.i16(rec::kPhysicsHold) != 0) {
    clear_acceleration();
  } else {
    // A scale of 256 adds the whole acceleration and 128 half of it, so 300 becomes 150. The
    // physics states have already run, so they meet the new velocity on the next frame.
    const std::int32_t dt = views::global_int(memory, kFrameTimeScale);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::int32_t gained = wrap_mul(f.i32(kAcceleration + 4 * i), dt) >> 8;
      f.set32(kVelocity + 4 * i, wrap_add(f.i32(kVelocity + 4 * i), gained));
    }
    call(kDampResponse);
  }
  call(kNollieFlip);
}

void SkaterKit::physics_frame(std::uint32_t skater) { PhysicsFrame(*this, skater).run(); }

}  // namespace plankrun::runtime::skaterkit
