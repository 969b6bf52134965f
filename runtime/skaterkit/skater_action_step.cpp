// The player-control step of one skater's frame: the scripted rotation
// still pending, the spin buttons' queued half turns in the air, the turn
// accumulator from the turn buttons, the stick or its decay, handed to the
// heading update, and the air lean with its sign taken from where the
// camera stands (the camera's stock position while free look turns it).

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/x87.h"
#include "runtime/options/free_look_offset.h"
#include "runtime/skaterkit/guest_triples.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"
#include "runtime/skaterkit/skater_step.h"
#include "runtime/skaterkit/sub_tick_decay.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;
namespace x87 = mathkit::x87;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

constexpr std::uint32_t kSpinRates = 0x2C94;       // i32[3]
constexpr std::uint32_t kSpinRemainders = 0x2CA0;  // i32[3]
constexpr std::uint32_t kSpinDone = 0x2CAC;        // i32[3]
constexpr std::uint32_t kSharpTurn = 0x2E78;
constexpr std::uint32_t kTurned = 0x2E7C;
constexpr std::uint32_t kAirLean = kPivotAngle;
constexpr std::uint32_t kReleaseStamp = 0x3060;
// One field under two names: a spin press in spin_queue() also changes what readers of
// kWallContact see.
constexpr std::uint32_t kSpinPressed = kWallContact;
constexpr std::uint32_t kGroundTurnLatch = 0x30A4;
constexpr std::uint32_t kTurnMirror = 0x3148;
constexpr std::uint32_t kStickX = 0x31A1;
constexpr std::uint32_t kStickY = 0x31A2;

// The pad's button-state records (16 bytes: held, then trigger).
constexpr std::uint32_t kRecord = 16;
constexpr std::uint32_t kPushRecord = 1, kGrabRecord = 2, kSpinLeft = 4, kSpinLeftPress = 5, kSpinRight = 6,
                        kSpinRightPress = 7, kTurnLeft = 8, kTurnRight = 9, kUpRecord = 10, kDownRecord = 11;

constexpr std::uint32_t kPadRemap = 0x56A88C;
constexpr std::uint32_t kFirstPadSpinLeft = 0x56B038;
constexpr std::uint32_t kFirstPadSpinRight = 0x56B058;
constexpr std::uint32_t kCameraAngle = 0x524A94;  // u16

// The camera record.
constexpr std::uint32_t kCameraPosition = 0x8;
constexpr std::uint32_t kCameraPlayer = 0xC8;     // u16
constexpr std::uint32_t kCameraPivot = 0x3C0;
constexpr std::uint32_t kCameraQuat = 0x448;

// Scratch records of the step.
constexpr std::uint32_t kZero = 0x7FF01600;
constexpr std::uint32_t kPivot = 0x7FF01610;
constexpr std::uint32_t kPivotBefore = 0x7FF01620;
constexpr std::uint32_t kPivotAfter = 0x7FF01630;
constexpr std::uint32_t kAngles = 0x7FF01640;
constexpr std::uint32_t kTurnMatrix = 0x7FF01650;
constexpr std::uint32_t kViewVector = 0x7FF01670;
// 70 * 4096.
constexpr std::int32_t kPivotHeight = 0x46000;

constexpr std::uint32_t kUpdateHeading = 0x492F20;
constexpr std::int32_t kHalfTurn = 0x800;
// Angle units for a dt of 256, with 4096 to the full turn.
constexpr std::int32_t kSpinRate = 150;

}  // namespace

// One object serves one step of one skater. turn_inputs() leaves its result in left, right,
// increment and limit, and accumulate() consumes them, so the two must run in that order.
// Everything that outlives the step is kept in the skater record.
class ActionStep : SkaterStep {
 public:
  ActionStep(SkaterKit& kit, std::uint32_t skater)
      : SkaterStep(kit, skater) {}

  void run() {
    dt = views::global_int(memory, kFrameTimeScale);
    if (f.i32(kSpinRemainders) != 0 || f.i32(kSpinRemainders + 4) != 0 || f.i32(kSpinRemainders + 8) != 0) {
      scripted_rotation();
    }
    // While a queued half turn is unfinished the rest of the step is skipped, so the heading
    // update does not run and the air lean keeps its previous value.
    if (!spin_queue()) return;
    turn_inputs();
    accumulate();
    lean();
  }

 private:
  // Record 8 with byte 1 lies 8 * 16 + 1 = 129 bytes past the pad pointer.
  std::uint32_t pad(std::uint32_t record, std::uint32_t byte = 0) const {
    return f.u32(rec::kPadRecord) + kRecord * record + byte;
  }
  bool held(std::uint32_t record) const { return views::byte_at(memory, pad(record)) != 0; }
  bool cheat() const { return views::global_word(memory, kAirThrustCheat) != 0; }
  // Called in pairs around the trigger reads in spin_queue(): the second call puts a trigger that
  // was not consumed back in its own record.
  void swap_spin_triggers() {
    const std::uint32_t a = views::byte_at(memory, pad(kSpinLeftPress, 1));
    views::set_byte_at(memory, pad(kSpinLeftPress, 1), views::byte_at(memory, pad(kSpinRightPress, 1)));
    views::set_byte_at(memory, pad(kSpinRightPress, 1), a);
  }
  // Takes the trigger of the record: true when it was pressed.
  bool take_trigger(std::uint32_t record) {
    if (views::byte_at(memory, pad(record, 1)) == 0) return false;
    // Clearing the trigger makes one press count once, however many steps run before the pad is
    // read again.
    views::set_byte_at(memory, pad(record, 1), 0);
    return true;
  }

  void scripted_rotation();
  bool spin_queue();
  void play_half_turn(std::int32_t direction);
  void turn_inputs();
  void accumulate();
  std::int32_t decay(std::int32_t acc) const;
  void lean();

  // Frame time with 8 fraction bits: rates are multiplied by dt and shifted right by 8, so 256
  // applies a rate in full.
  std::int32_t dt = 0;
  bool left = false, right = false;
  std::int32_t increment = 0, limit = 0;
};

// A turn about the skater's own vertical axis, about the point 70 units up
// that axis.
void ActionStep::scripted_rotation() {
  std::int32_t applied[3] = {};
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t remaining = f.i32(kSpinRemainders + 4 * i);
    if (remaining == 0) continue;
    const std::int32_t rate = f.i32(kSpinRates + 4 * i);
    // The remainder is a magnitude and the rate carries the direction. With rate -100 and dt 128
    // the step is 50: a remainder of 80 drops to 30 and -50 is applied; the next step finds 30 <
    // 50, applies -30 and stores 0.
    const std::int32_t step = wrap_mul(rate < 0 ? -rate : rate, dt) >> 8;
    if (remaining >= step) {
      f.set32(kSpinRemainders + 4 * i, wrap_sub(remaining, step));
      applied[i] = wrap_mul(dt, rate) >> 8;
      f.set32(kSpinDone + 4 * i, wrap_add(f.i32(kSpinDone + 4 * i), applied[i]));
    } else {
      applied[i] = rate < 0 ? -remaining : remaining;
      f.set32(kSpinRemainders + 4 * i, 0u);
    }
  }
  const std::uint32_t matrix = f.at(rec::kRotationMatrix);
  // With both translations zero, the pivot points before and after differ by the turn alone.
  store_triple(memory, kZero, 0, 0, 0);
  kit.math.matrix_set_translation(matrix, kZero);
  kit.math.matrix_set_translation(kTurnMatrix, kZero);
  store_triple(memory, kPivot, 0, kPivotHeight, 0);
  kit.math.convert_vector(matrix, kPivot, kPivotBefore);
  views::set_half_at(memory, kAngles, 0);
  // The y entry is the one that turns the matrix here. The x and z totals in kSpinDone are picked
  // up by SkaterKit::temp_transform(), which reads the same offsets. The mask wraps negative
  // angles: -50 becomes 4046.
  views::set_half_at(memory, kAngles + 2, static_cast<std::uint32_t>(applied[1]) & 0xFFF);
  views::set_half_at(memory, kAngles + 4, 0);
  kit.math.rotation_from_angles(kAngles, kTurnMatrix);
  kit.rotate_orientation(skater, kTurnMatrix);
  kit.math.convert_vector(matrix, kPivot, kPivotAfter);
  for (std::uint32_t i = 0; i < 3; ++i) {
    // Moving the skater by before minus after brings the pivot back to where it was.
    const std::int32_t moved = wrap_sub(views::int_at(memory, kPivotBefore + 4 * i), views::int_at(memory, kPivotAfter + 4 * i));
    f.set32(kPosition + 4 * i, wrap_add(f.i32(kPosition + 4 * i), moved));
  }
}

// The spin buttons' half turns in the air; false when a queued turn cuts
// the step short.
bool ActionStep::spin_queue() {
  // Outside states 1 and 2 a queue left over from the air is dropped, so it cannot start playing
  // at the next jump.
  if (state() != 1 && state() != 2) {
    f.set32(rec::kTrickBuffer, 0u);
    return true;
  }
  // The lock stops new presses from being taken; half turns already queued still play below.
  if (f.u32(rec::kScriptTurnLock) == 0) {
    const bool remapped = views::global_word(memory, kPadRemap) != 0;
    if (remapped) swap_spin_triggers();
    if (take_trigger(kSpinLeftPress)) {
      // The sign of the queue is the direction and its size the number of half turns. A press the
      // other way first drops what is queued: 2 becomes 0, then -1.
      if (f.i32(rec::kTrickBuffer) > 0) f.set32(rec::kTrickBuffer, 0u);
      f.set32(kSpinPressed, 1u);
      f.set32(rec::kTrickBuffer, wrap_sub(f.i32(rec::kTrickBuffer), 1));
    }
    if (take_trigger(kSpinRightPress)) {
      if (f.i32(rec::kTrickBuffer) < 0) f.set32(rec::kTrickBuffer, 0u);
      f.set32(kSpinPressed, 1u);
      f.set32(rec::kTrickBuffer, wrap_add(f.i32(rec::kTrickBuffer), 1));
    }
    if (remapped) swap_spin_triggers();
  }
  if (f.i32(rec::kTrickBuffer) > 0) {
    play_half_turn(1);
  } else if (f.i32(rec::kTrickBuffer) < 0) {
    play_half_turn(-1);
  }
  // If the last half turn ended in this very step, the queue is 0 by now and the normal turn
  // handling follows at once.
  if (f.i32(rec::kTrickBuffer) == 0) return true;
  f.set32(kTurnAccumulator, 0u);
  return false;
}

// At dt 256 the amount is 150, so a half turn takes 14 steps: 13 * 150 = 1950 is still short of
// 2048, and 2100 completes it. The surplus of 52 stays in the angle for the next half turn. The
// shift is done before the sign is applied, so both directions advance equally.
void ActionStep::play_half_turn(std::int32_t direction) {
  const std::int32_t amount = direction * (wrap_mul(dt, kSpinRate) >> 8);
  kit.thiscall(calls::kTurnVelocityPhase, skater, {static_cast<std::uint32_t>(amount), 0, 0});
  const std::int32_t angle = wrap_add(f.i32(rec::kHalfTurnAngle), amount);
  f.set32(rec::kHalfTurnAngle, angle);
  if (direction > 0 ? angle < kHalfTurn : angle > -kHalfTurn) return;
  f.set32(rec::kTrickBuffer, wrap_sub(f.i32(rec::kTrickBuffer), direction));
  f.set32(rec::kHalfTurnAngle, wrap_sub(angle, direction * kHalfTurn));
  // The lock holds back the count and the text; the half turn itself has already been taken off
  // the queue.
  if (f.u32(rec::kSpinCountLock) != 0) return;
  f.set32(rec::kSpinCount, wrap_add(f.i32(rec::kSpinCount), 1));
  kit.thiscall(calls::kRefreshTrickText, f.at(rec::kPanel));
}

void ActionStep::turn_inputs() {
  f.set32(kTurned, 0u);
  if (state() != 0 && state() != 7) {
    left = held(kTurnLeft) || (!cheat() && held(kSpinLeft));
    right = held(kTurnRight) || (!cheat() && held(kSpinRight));
    const bool first_pad_spin = views::byte_at(memory, kFirstPadSpinLeft) != 0 ||
                                views::byte_at(memory, kFirstPadSpinRight) != 0;
    // At dt 256 the slower rate needs 16 steps to reach the limit of 0xA0000, the tenfold one 2.
    const std::int32_t rate = wrap_mul(dt, first_pad_spin ? 0x64000 : 0xA000);
    const std::uint32_t clock = views::global_word(memory, kGameFrame);
    // The stamp holds the last frame without a turn input, and a new input is ignored until 8
    // frames after it: released at 100, a press at 104 does nothing and one at 108 turns. The
    // ground branch stores 0, which switches the delay off until the buttons are next released in
    // the air.
    if (!left && !right) {
      f.set32(kReleaseStamp, clock);
    } else if (f.i32(kReleaseStamp) > 0 && static_cast<std::int32_t>(clock - f.u32(kReleaseStamp)) < 8) {
      left = right = false;
    }
    if (cheat()) {
      f.set32(rec::kScriptTurnLock, 0u);
    } else {
      // Added after the delay test, so a held spin button turns at once while the turn buttons
      // still wait. With the cheat on, the spin buttons do not turn at all.
      left = left || held(kSpinLeft);
      right = right || held(kSpinRight);
    }
    const bool locked = f.u32(rec::kScriptTurnLock) != 0;
    if (locked) left = right = false;
    const std::int32_t stick = f.i8(kStickX);
    // Stops the turn dead with no button and the stick near its centre. From 20 to 25 the stick
    // escapes this test but is still inside the dead band of accumulate(), so the turn decays.
    if ((locked || (!left && !right)) && stick >= -19 && stick <= 19) f.set32(kTurnAccumulator, 0u);
    f.set32(kSharpTurn, 0u);
    increment = rate >> 8;
    limit = 0xA0000;
    return;
  }
  const std::int32_t deck = f.i8(rec::kDeckStatD);
  // At dt 256 an ordinary turn reaches its limit of 0x2D000 in 12 steps on deck value 0 and in 4
  // on the highest rate.
  const std::int32_t rate = wrap_mul(deck == 0 ? 0x3C00 : deck == 1 ? 0x7800 : 0xB400, dt);
  left = held(kTurnLeft);
  right = held(kTurnRight);
  f.set32(kReleaseStamp, 0u);
  // A sharp turn doubles both the increment and the limit, so it reaches its limit in as many
  // steps as an ordinary one.
  if (f.i8(kStickY) > 30 || held(kDownRecord)) {
    f.set32(kSharpTurn, 1u);
    increment = rate >> 7;
    limit = 0x5A000;
  } else {
    f.set32(kSharpTurn, 0u);
    increment = rate >> 8;
    limit = 0x2D000;
  }
  if (!left && !right) f.set32(kGroundTurnLatch, 0u);
}

// The accumulator left after one call's decay toward 0.
std::int32_t ActionStep::decay(std::int32_t acc) const {
  // The shift removes a quarter of the turn, or half of it after a sharp turn: 8000 becomes 6000
  // or 4000. The sub-tick path is given the matching kept share, 0.75 or 0.5.
  const int k = f.u32(kSharpTurn) == 0 ? 2 : 1;
  if (decays_by_sub_tick(dt)) return wrap_sub(acc, sub_tick_decay(acc, 1.0L - 1.0L / (1 << k), dt));
  return wrap_sub(acc, acc >> k);
}

void ActionStep::accumulate() {
  std::int32_t acc = f.i32(kTurnAccumulator);
  const std::int32_t c = f.i8(kStickX);
  // Buttons override the stick, and left wins when both are held.
  if ((c >= -25 && c <= 25) || left || right) {
    if (left) {
      f.set32(kTurned, 1u);
      acc = wrap_sub(acc, increment);
      if (acc < -limit) acc = -limit;
    } else if (right) {
      f.set32(kTurned, 1u);
      acc = wrap_add(acc, increment);
      if (acc > limit) acc = limit;
    } else {
      acc = decay(acc);
      // Needed to end the decay: a shift by 2 takes nothing from a value of 3, so small positive
      // remainders would stay for good.
      if (acc >= -0x800 && acc <= 0x7FF) acc = 0;
    }
  } else {
    // Half deflection asks for half the limit: c = 64 with 0x2D000 gives 92160.
    std::int32_t target = wrap_mul(c, limit) / 128;
    if (target < -limit) target = -limit;
    if (target > limit) target = limit;
    const std::int32_t q = limit >> 13;
    if (acc < target) {
      f.set32(kTurned, 1u);
      // The step grows with the distance to the target. With limit 0x2D000, q is 22; from 0
      // towards 92160 with an increment of 15360, the extra part is 22 * 15360 / 22, so the first
      // step is 30720. Close to the target the plain increment remains.
      acc = wrap_add(wrap_add(acc, increment), wrap_mul(wrap_sub(target, acc) >> 12, increment) / q);
      if (acc > target) acc = target;
    }
    // The clamp above leaves acc at or below the target, so the two branches do not both move it
    // in one call.
    if (acc > target) {
      f.set32(kTurned, 1u);
      acc = wrap_sub(acc, wrap_add(increment, wrap_mul(wrap_sub(acc, target) >> 12, increment) / q));
      if (acc < target) acc = target;
    }
  }
  // Stored before the call, since the heading update is handed nothing but the skater.
  f.set32(kTurnAccumulator, acc);
  f.set32(kTurnMirror, acc);
  kit.thiscall(kUpdateHeading, skater);
}

void ActionStep::lean() {
  f.set32(kAirLean, 0u);
  if (state() != 1 || held(kPushRecord) || held(kGrabRecord)) return;
  const std::int32_t rate = wrap_mul(dt, 20) >> 8;
  // Down is tested second and wins if both directions are given. At dt 256 the lean is 20 either
  // way.
  if (held(kUpRecord) || f.i8(kStickY) < -40) f.set32(kAirLean, -rate);
  if (held(kDownRecord) || f.i8(kStickY) > 40) f.set32(kAirLean, rate);
  if (cheat()) return;

  const std::uint32_t camera = f.u32(rec::kCamera);
  std::array<std::int32_t, 3> view{};
  std::array<std::int32_t, 3> camera_at{};
  for (std::uint32_t i = 0; i < 3; ++i) {
    // Without a camera its position counts as the origin, and the player number 2 below keeps free
    // look out.
    camera_at[i] = camera != 0 ? views::int_at(memory, camera + kCameraPosition + 4 * i) : 0;
    view[i] = wrap_sub(f.i32(kPosition + 4 * i), camera_at[i]);
  }
  const freelook::FreeLookState& look_state = freelook::state();
  const std::uint32_t player = camera != 0 ? views::half_at(memory, camera + kCameraPlayer) : 2;
  // The player bound also guards the index into look_state.look.
  if (camera != 0 && look_state.active && player < 2) {
    const freelook::Look& look = look_state.look[player];
    if (look.yaw != 0 || look.pitch != 0 || look.distance != 0) {
      freelook::Quat quat;
      std::array<std::int32_t, 3> pivot{}, in{}, out{};
      for (std::uint32_t i = 0; i < 4; ++i) quat.q[i] = views::int_at(memory, camera + kCameraQuat + 4 * i);
      for (std::uint32_t i = 0; i < 3; ++i) {
        pivot[i] = views::int_at(memory, camera + kCameraPivot + 4 * i);
        // stock_offset() works on the camera's offset from its pivot, so the pivot is subtracted
        // here and added back when the view vector is rebuilt.
        in[i] = wrap_sub(camera_at[i], pivot[i]);
      }
      const int precision = kit.math.precision;
      const auto round = [precision](x87::Extended value) { return x87::round_mode(value, precision); };
      freelook::stock_offset(quat, static_cast<std::int32_t>(views::half_at(memory, kCameraAngle)), look, in, out,
                             round, round);
      for (std::uint32_t i = 0; i < 3; ++i) view[i] = wrap_sub(f.i32(kPosition + 4 * i), wrap_add(pivot[i], out[i]));
    }
  }
  store_triple(memory, kViewVector, view[0], view[1], view[2]);
  // The lean is reversed when the skater's forward vector points along the view from the camera; a
  // dot product of 0 or less keeps the sign.
  if (kit.math.dot_q12(f.at(kForward), kViewVector) >= 1) f.set32(kAirLean, -f.i32(kAirLean));
}

void SkaterKit::action_physics_step(std::uint32_t skater) { ActionStep(*this, skater).run(); }

}  // namespace plankrun::runtime::skaterkit
