// The skater's turn on the ground: the frame's turn from the pad (scaled by
// the turn stat and the trick chain in some states) or, for a while after a
// take-off, from the slope; the turn of the orientation about its own up
// axis, with the velocity turned by the same angle less a phase; and the
// slope's steering correction with its dead band and side hysteresis.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/options/pacing_carry.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
namespace views = core::views;
using Gte = guest::RuntimeGteRegisterFileView;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

constexpr std::uint32_t kTurnAngles = 0x7FF01300;     // i16 x, y, z
constexpr std::uint32_t kTurnMatrix = 0x7FF01320;     // nine i16
constexpr std::uint32_t kVelocityFrame = 0x7FF01340;  // nine i16
constexpr std::uint32_t kRowVector = 0x7FF01380;      // i32[3]
constexpr std::uint32_t kSlopeDirection = 0x7FF013A0; // i32[3]

constexpr std::uint32_t kSpeedStat = 3;
constexpr std::uint32_t kTurnStat = 4;
constexpr std::int32_t kSurfaceTurnWord = 40;
constexpr std::int32_t kHalfTurn = 2048;
constexpr std::int32_t kSideBand = 41;       // -41..41: no side
constexpr std::int32_t kSideForgetFrames = 10;
constexpr std::uint32_t kHeldRecordA = 0x10;  // button records whose held byte slows the steer count
constexpr std::uint32_t kHeldRecordB = 0x20;
constexpr std::string_view kCorrectionFault = "division fault in Skater_ApplySurfaceResponseCorrection";

// The speed stat's threshold, in 32-bit products and a truncating division.
std::int32_t speed_threshold(std::int32_t stat) { return wrap_add(wrap_mul(stat, 184320), 71884800) / 280; }

// Only the y angle is set, and the mask keeps it in 0..4095, where 4096 is a full turn. A negative
// angle therefore wraps to its equal: -100 is stored as 3996.
void write_turn_angles(flat_memory::RetailMemory& memory, std::uint32_t y) {
  guest::write_scalar<std::uint16_t>(memory, kTurnAngles + 4, 0);
  guest::write_scalar<std::uint16_t>(memory, kTurnAngles, 0);
  guest::write_scalar<std::uint16_t>(memory, kTurnAngles + 2, static_cast<std::uint16_t>(y & 0xFFF));
}

}  // namespace

// The dot product of two Q12 vectors is Q12 again, so its square root carries 6 fraction bits and
// the shift by 6 restores Q12. A vector (40960, 0, 0) has dot 409600, root 640 and length 40960. A
// dot below 1 answers 0 before any root is taken.
std::int32_t SkaterKit::q12_length(std::uint32_t vector) {
  const std::int32_t d = math.dot_q12(vector, vector);
  return d < 1 ? 0 : static_cast<std::int32_t>(static_cast<std::uint32_t>(mathkit::q12::floor_sqrt(d)) << 6);
}

// 0x49B500 Skater_ApplyTurnVelocityPhase
void SkaterKit::apply_turn_velocity_phase(std::uint32_t skater, std::int32_t angle, std::uint32_t turn_velocity,
                                          std::int32_t phase) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  // With no angle, or with trick input blocked, orientation and velocity both stay as they were.
  if (angle == 0 || f.u32(kTrickInputBlock) != 0) return;
  write_turn_angles(memory, static_cast<std::uint32_t>(angle));
  math.rotation_from_angles(kTurnAngles, kTurnMatrix);
  multiply_columns(f.at(kRotationMatrix), kTurnMatrix, f.at(kRotationMatrix));
  fru_from_rotation_matrix(skater);
  if (turn_velocity == 0) return;

  const std::uint32_t velocity = f.at(kVelocity);
  // The length is kept from before the turn so that rounding in the matrix products can be undone
  // below. The shift by 8 leaves room in the 32-bit product there: 81920 * 320 fits, 81920 * 81920
  // would not.
  const std::int32_t before = q12_length(velocity) >> 8;
  // The velocity's matrix starts from the previous rotation, not from the one just turned above.
  math.matrix_transpose(f.at(kPreviousRotation), kVelocityFrame);
  // The phase makes the velocity lag the body: angle 100 with phase 30 turns it by 70, and a phase
  // equal to the angle leaves its direction alone.
  write_turn_angles(memory, static_cast<std::uint32_t>(wrap_sub(angle, phase)));
  math.rotation_from_angles(kTurnAngles, kTurnMatrix);
  multiply_columns(kVelocityFrame, kTurnMatrix, kVelocityFrame);

  // P = previous rotation x velocity frame, column by column.
  const Gte registers(memory);
  for (std::uint32_t i = 0; i < 9; ++i) {
    registers.set_matrix(Gte::kRotation, i / 3, i % 3, f.i16(kPreviousRotation + 2 * i));
  }
  std::int16_t p[3][3];
  for (std::uint32_t column = 0; column < 3; ++column) {
    // Matrix rows lie six bytes apart, so row 2 of column 1 is read at offset 14. The three
    // results must be taken out before the next column is loaded, because both use the same
    // registers.
    for (std::uint32_t row = 0; row < 3; ++row) {
      registers.set_ir(row, guest::read_scalar<std::int16_t>(memory, kVelocityFrame + 6 * row + 2 * column));
    }
    math.rtir();
    for (std::uint32_t row = 0; row < 3; ++row) p[row][column] = static_cast<std::int16_t>(registers.ir(row));
  }
  // The rows are gathered here first, since each dot product still needs the whole unturned
  // velocity.
  std::int32_t turned[3];
  for (std::uint32_t row = 0; row < 3; ++row) {
    for (std::uint32_t i = 0; i < 3; ++i) guest::write_scalar<std::int32_t>(memory, kRowVector + 4 * i, p[row][i]);
    turned[row] = math.dot_q12(kRowVector, velocity);
  }
  for (std::uint32_t i = 0; i < 3; ++i) f.set32(kVelocity + 4 * i, turned[i]);

  const std::int32_t after = q12_length(velocity) >> 8;
  // A length under 256 shifts down to 0 and would divide by zero; such a velocity keeps its turned
  // value without rescaling.
  if (math.dot_q12(velocity, velocity) <= 0 || after <= 0) return;
  for (std::uint32_t i = 0; i < 3; ++i) {
    // With before 320 and after 319, a component of 81700 becomes 81956.
    f.set32(kVelocity + 4 * i, wrap_mul(f.i32(kVelocity + 4 * i), before) / after);
  }
}

// 0x49C060 Skater_ApplySurfaceResponseCorrection
void SkaterKit::surface_response_correction(std::uint32_t skater, std::int32_t k) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  // Cleared first, so that each early return below answers "no correction" to the caller reading
  // this field.
  f.set32(kSurfaceTurnAmount, 0u);
  if (f.u32(kTrickInputBlock) != 0) return;
  // The stat is asked for again at each use: three calls, or four when the speed is clamped.
  const auto stat = [&] { return static_cast<std::int32_t>(thiscall_value(calls::kProfileValue, skater, {kSpeedStat})); };

  std::int32_t sp = q12_length(f.at(kVelocity));
  const std::int32_t sl = q12_length(f.at(kSlopeForce));
  if (sp > speed_threshold(stat())) sp = speed_threshold(stat());
  const std::int32_t threshold_a = speed_threshold(stat());
  const std::int32_t threshold_b = speed_threshold(stat());
  // The pull grows with the square of the slope force: 13000 gives 50 and 26000 gives 200. Both
  // divisions truncate, so a length from 0 to 1857 gives 0 and no correction.
  const std::int32_t q = wrap_mul(wrap_mul(sl, 50) / 13000, sl) / 13000;
  // Slower skaters are steered harder. With stat 0 (threshold 256731), k = 40 and q = 50, standing
  // still gives 81 and the clamped top speed gives 31. The clamp keeps the speed from outweighing
  // the threshold.
  const std::int32_t num = wrap_mul(wrap_sub(wrap_add(threshold_a, k << 12), sp), q);
  const std::int32_t amount = guarded_divide(num, threshold_b, kCorrectionFault);
  if (amount == 0) return;

  const std::int32_t frame = views::global_int(memory, kGameFrame);
  // The remembered side expires after more than ten frames without a correction: stored at frame
  // 100, it survives frame 110 and is cleared at 111. The test must come before the frame is
  // stored below.
  if (wrap_add(f.i32(kSurfaceTurnFrame), kSideForgetFrames) < frame) f.set32(kSurfaceTurnSide, 0u);
  // Copied to scratch because the normalizing works in place and the slope force itself must
  // survive.
  for (std::uint32_t i = 0; i < 3; ++i) {
    guest::write_scalar<std::int32_t>(memory, kSlopeDirection + 4 * i, f.i32(kSlopeForce + 4 * i));
  }
  f.set32(kSurfaceTurnFrame, frame);
  normalize_fixed12(kSlopeDirection);

  const Gte registers(memory);
  // The outer product takes its first operand from the rotation diagonal, so the ground normal
  // goes there and the slope direction into the vector registers. The result points across the
  // slope.
  registers.set_matrix(Gte::kRotation, 0, 0, f.i16(kGroundNormalXy));
  registers.set_matrix(Gte::kRotation, 1, 1, f.i16(kGroundNormalXy + 2));
  registers.set_matrix(Gte::kRotation, 2, 2, f.i16(kGroundNormalZ));
  for (std::uint32_t i = 0; i < 3; ++i) registers.set_ir(i, guest::read_scalar<std::int32_t>(memory, kSlopeDirection + 4 * i));
  math.cross_sf12();
  for (std::uint32_t i = 0; i < 3; ++i) guest::write_scalar<std::int32_t>(memory, kRowVector + 4 * i, registers.mac(i));

  // The sign tells to which side of the slope direction the skater faces; near 0 the two are lined
  // up.
  const std::int32_t d = math.dot_q12(f.at(kForward), kRowVector);
  const std::uint32_t side = f.u32(kSurfaceTurnSide);
  if (d > kSideBand) {
    // A skater last steered from the other side gets no correction until the facing has passed
    // through the dead band or the side has expired. A jump from -60 to 60 thus answers 0 instead
    // of swinging the skater back and forth.
    if (side == 2) return;
    f.set32(kSurfaceTurnAmount, wrap_sub(0, amount));
    f.set32(kSurfaceTurnSide, 1u);
  } else if (d >= -kSideBand) {
    f.set32(kSurfaceTurnSide, 0u);
  } else {
    if (side == 1) return;
    f.set32(kSurfaceTurnAmount, amount);
    f.set32(kSurfaceTurnSide, 2u);
  }
}

// 0x496360 Skater_GroundSurfaceResponseStep
void SkaterKit::ground_surface_response(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const std::uint32_t state = f.u32(kPhysicsState);
  const bool stat_turn = state == 2 || (state == 1 && f.u32(kGroundResponse) != 0);
  // A zero count switches the slope steering off for this frame.
  if (f.u32(kFlipFlag) != 0 || f.u32(kTurnHoldWord) != 0 || f.u32(kScriptFlag59) != 0) f.set32(kTakeOffSteerCount, 0u);

  // The shift drops the 12 fraction bits and rounds down, so 4095 gives 0 but -1 gives -1.
  std::int32_t turn = f.i32(kTurnAccumulator) >> 12;
  if (stat_turn) {
    const std::uint32_t count = f.u32(kTrickStackCount);
    const std::int32_t chain =
        count != 0 ? static_cast<std::int32_t>(thiscall_value(calls::kChainValue, f.at(rec::kPanel), {count - 1}))
                   : f.i32(kHalfTurns);
    const auto p = static_cast<std::int32_t>(thiscall_value(calls::kProfileValue, skater, {kTurnStat}));
    // The stat scales the turn by (p + 300) / 400, so 100 leaves it unchanged. A turn of 40 with
    // stat 0 becomes 30, and a chain value of 3 then cuts it to 73 percent, 21.
    const std::int32_t stat_scaled = wrap_mul(wrap_mul(turn, wrap_add(p, 300)), 25) / 10000;
    turn = wrap_mul(wrap_sub(100, wrap_mul(9, chain)), stat_scaled) / 100;
  }

  const std::int32_t steer = f.i32(kTakeOffSteerCount);
  f.set32(kSurfaceTurnAmount, 0u);
  if (steer == 0) {
    f.set32(kTakeOffSteerCount, 0u);
  } else if (turn == 0) {
    // Without pad input the slope alone steers, and the count is not lowered. In replay the callee
    // does not run, so its answer comes from the script.
    thiscall(calls::kSurfaceCorrection, skater, {static_cast<std::uint32_t>(kSurfaceTurnWord)});
    if (replaying()) f.set32(kSurfaceTurnAmount, scripted_word(calls::kSurfaceCorrection));
    turn = f.i32(kSurfaceTurnAmount);
  } else {
    const std::uint32_t records = f.u32(kPadRecords);
    const bool held = views::byte_at(memory, records + kHeldRecordA) != 0 || views::byte_at(memory, records + kHeldRecordB) != 0;
    const std::int32_t left = held ? steer - 1 : steer - 3;
    // Steering by pad uses the count up: from 5 it goes to 4 while a button is held, otherwise to
    // 2 and then to 0.
    f.set32(kTakeOffSteerCount, held || left > 0 ? left : 0);
    turn = wrap_add(turn, f.i32(kSurfaceTurnAmount));
  }

  const std::int32_t v = framepacing::scaled_carry(memory, framepacing::CarrySite::kGroundTurn, skater, turn);
  // In the stat-scaled states the body turns while the velocity keeps its direction; elsewhere
  // both turn by v.
  thiscall(calls::kTurnVelocityPhase, skater, {static_cast<std::uint32_t>(v), stat_turn ? 0u : 1u, 0u});
  if (f.i32(kGroundTrickHold) == 0) f.set32(kSpinAngle, wrap_add(f.i32(kSpinAngle), v));
  count_spin_wraps(skater);
}

// A spin angle past a half turn either way is brought back by one, and the
// half turn counted unless the count is held.
void SkaterKit::count_spin_wraps(std::uint32_t skater) {
  const SkaterFields f(bridge.memory, skater);
  const auto count = [&] {
    // While held, the angle still wraps but neither the count nor the text changes.
    if (f.u32(kSpinCountHold) != 0) return;
    f.set32(kHalfTurns, f.u32(kHalfTurns) + 1);
    thiscall(calls::kRefreshTrickText, f.at(rec::kPanel));
  };
  // One call takes off one half turn at most: 2100 becomes 52, while 5000 becomes 2952 and leaves
  // the rest for the next call.
  if (f.i32(kSpinAngle) >= kHalfTurn) {
    f.set32(kSpinAngle, f.i32(kSpinAngle) - kHalfTurn);
    count();
  }
  if (f.i32(kSpinAngle) <= -kHalfTurn) {
    f.set32(kSpinAngle, f.i32(kSpinAngle) + kHalfTurn);
    count();
  }
}

}  // namespace plankrun::runtime::skaterkit
