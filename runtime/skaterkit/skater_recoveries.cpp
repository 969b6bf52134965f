// The skater's repairs after contact with the level: the up direction eased
// toward the surface under it with the whole basis rebuilt around it; the
// way into the air when a collision ends the ground; the landing grade and
// the sideways-hit bail, with the drop height checked against its limits;
// and the bail off a face too steep for the skater's up direction.

#include "runtime/bridge/scalar_views.h"
#include "runtime/mathkit/gte_arithmetic.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/skaterkit/guest_triples.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/probe_line.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace {

using namespace physics;
using mathkit::gte::wrap_add;
using mathkit::gte::wrap_mul;
using mathkit::gte::wrap_sub;

// Rebuild.
constexpr std::uint32_t kEasedUp = 0x7FF01500;   // V: i32[3]
constexpr std::uint32_t kEasedSide = 0x7FF0150C;  // W: i32[3]
// Measured against `kSameNormalTime`: below it the up direction eases, at exactly this value it
// snaps, above it the rebuild does nothing.
constexpr std::int32_t kSnapTime = 0x18000;
// The matrix is three rows of three i16, 6 bytes a row, so the third entry of each row lies at +4,
// +10 and +16.
constexpr std::uint32_t kMatrixThirdColumn[3] = {kRotationMatrix + 4, kRotationMatrix + 10, kRotationMatrix + 16};

// Air collision.
constexpr std::uint32_t kAlongFace = 0x7FF01580;      // T
constexpr std::uint32_t kFacingOnFace = 0x7FF01590;   // B
constexpr std::uint32_t kMotionOnFace = 0x7FF015A0;   // A
constexpr std::uint32_t kLastMove = 0x7FF015B0;       // M
constexpr std::uint32_t kLastMoveUnit = 0x7FF015C0;   // C
constexpr std::int32_t kLeastGradedSpeed = 122880;    // 64 x the root of T . T must exceed this
// The three dots are cosines in Q12, where 4096 is 1.0: 4034 is about 10 degrees off the motion,
// 2895 about 45 and 1637 about 66.
constexpr std::int32_t kBonusDot = 4034;
constexpr std::int32_t kPenaltyDot = 2895;
constexpr std::int32_t kSidewaysDot = 1637;
constexpr std::int32_t kLongMove = 32769;
constexpr std::uint32_t kDropGapName = 0x536BB4;     // the retail text naming the drop gap
constexpr std::uint32_t kDropCheat = 14;

// Landing.
constexpr std::uint32_t kLandingNormal = 0x7FF01640;  // N
// Also Q12 cosines: 1999 is about 61 degrees between the up direction and the normal, 200 about
// 87.
constexpr std::int32_t kSteepUp = 1999;
constexpr std::int32_t kShallowUp = 200;
constexpr std::int32_t kThrowSpeed = 150001;

void write_vector(flat_memory::RetailMemory& memory, std::uint32_t address, const std::int32_t (&v)[3]) {
  store_triple(memory, address, v[0], v[1], v[2]);
}
// Takes source then destination, the reverse of `copy_triple`, so the arguments are swapped in the
// call.
void copy_vector(flat_memory::RetailMemory& memory, std::uint32_t from, std::uint32_t to) {
  copy_triple(memory, to, from);
}

}  // namespace

// 0x49D080 Skater_RebuildOrientationRecovery
void SkaterKit::rebuild_orientation_recovery(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const std::int32_t t = f.i32(kSameNormalTime);
  if (t > kSnapTime) return;
  std::int32_t v[3];
  for (std::uint32_t i = 0; i < 3; ++i) {
    guest::write_scalar<std::int32_t>(memory, kEasedSide + 4 * i, 0);
    const std::int32_t n = f.i16(kSurfaceNormal + 2 * i);
    const std::int32_t w = f.i32(kSurfaceNormalWide + 4 * i);
    // A quarter of the remaining way each call: from 0 toward 4096 gives 1024 before normalizing.
    // The shift rounds down, so a positive gap of 1 to 3 adds nothing; the snap at `kSnapTime`
    // takes the normal itself and closes it.
    v[i] = t == kSnapTime ? n : wrap_add(wrap_sub(n, w) >> 2, w);
    guest::write_scalar(memory, kEasedUp + 4 * i, v[i]);
  }
  // A blend of two directions is shorter than either, so V is brought back to unit length before
  // the cross products use it.
  normalize_fixed12(kEasedUp);
  // The old forward direction has to be read here, before the loop at the end overwrites the
  // matrix.
  const std::int32_t column[3] = {f.i16(kMatrixThirdColumn[0]), f.i16(kMatrixThirdColumn[1]),
                                  f.i16(kMatrixThirdColumn[2])};
  std::int32_t up[3], side[3], forward[3];
  for (std::uint32_t i = 0; i < 3; ++i) up[i] = guest::read_scalar<std::int32_t>(memory, kEasedUp + 4 * i);
  gte_cross_values(column, up, side);
  write_vector(memory, kEasedSide, side);
  // The old forward is seldom square to the new up, which shortens the cross product. With W at
  // unit length, up x side gives a forward that needs no normalizing.
  normalize_fixed12(kEasedSide);
  for (std::uint32_t i = 0; i < 3; ++i) side[i] = guest::read_scalar<std::int32_t>(memory, kEasedSide + 4 * i);
  gte_cross_values(up, side, forward);
  for (std::uint32_t i = 0; i < 3; ++i) {
    f.set16(kRotationMatrix + 6 * i, static_cast<std::uint32_t>(side[i]));
    f.set16(kRotationMatrix + 6 * i + 2, static_cast<std::uint32_t>(up[i]));
    f.set16(kRotationMatrix + 6 * i + 4, static_cast<std::uint32_t>(forward[i]));
    // The wide basis vectors are widened from the same 16 bits the matrix stores, so both copies
    // of the orientation agree.
    f.set32(kRight + 4 * i, static_cast<std::int32_t>(static_cast<std::int16_t>(side[i])));
    f.set32(kUp + 4 * i, static_cast<std::int32_t>(static_cast<std::int16_t>(up[i])));
    f.set32(kForward + 4 * i, static_cast<std::int32_t>(static_cast<std::int16_t>(forward[i])));
    // The eased up becomes the start of the next call's quarter step.
    f.set32(kSurfaceNormalWide + 4 * i, up[i]);
  }
}

// 0x4956F0 Skater_ExitGroundCollisionRecovery
void SkaterKit::exit_ground_collision_recovery(std::uint32_t skater) {
  const SkaterFields f(bridge.memory, skater);
  // State 2 only changes state: the spin, trick and ground hold fields below keep their values.
  if (f.u32(kPhysicsState) == 2) {
    thiscall(calls::kStateTransition, skater, {1, 5637});
    return;
  }
  thiscall(calls::kStateTransition, skater, {1, 5643});
  thiscall(calls::kTakeOff, skater);
  const std::uint32_t block = f.u32(kTrickInputBlock);
  f.set32(kSpinAngle, 0u);
  f.set32(kHalfTurns, 0u);
  f.set32(kTrickStarted, 0u);
  f.set32(kTakenOff, 1u);
  f.set32(kGroundExitWord, 0u);
  if (block != 0) {
    f.set32(kGroundTrickHold, 0u);
    return;
  }
  const std::uint32_t exit_script = f.u32(kBalanceExitScript);
  // The hold is tested before it is cleared; each way out from here on leaves it 0. The exit
  // script is cleared once started, so it can't start again from the same value.
  if (exit_script != 0 && f.i32(kGroundTrickHold) != 0) {
    trick_script_start(skater, exit_script);
    f.set32(kBalanceExitScript, 0u);
    f.set32(kGroundTrickHold, 0u);
    return;
  }
  f.set32(kTrickScriptActive, 0u);
  if (f.u32(kAnimationSetChoice) != 0) {
    thiscall(calls::kAnimationRequestStart, skater, {26, 5672});
  } else {
    thiscall(calls::kAnimationRequestStart, skater, {27, 5674});
  }
  f.set32(kGroundTrickHold, 0u);
}

// 0x491780 Skater_AirCollisionOrientationRecovery
void SkaterKit::air_collision_recovery(std::uint32_t skater, std::uint32_t normal_xy, std::uint32_t normal_z) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  // Cleared before the speed test, so a landing too slow to be graded leaves neither flag set.
  f.set32(kLandingBonus, 0u);
  f.set32(kLandingPenalty, 0u);
  copy_vector(memory, f.at(kVelocity), kAlongFace);
  remove_normal_component(kAlongFace, normal_xy, normal_z);
  const std::int32_t q = math.dot_q12(kAlongFace, kAlongFace);
  // The root must be at least 1921, since 64 x 1920 is exactly 122880 and does not exceed the
  // limit.
  if (q > 0 && wrap_mul(64, mathkit::q12::floor_sqrt(q)) > kLeastGradedSpeed) {
    copy_vector(memory, kAlongFace, kMotionOnFace);
    normalize_fixed12(kMotionOnFace);
    copy_vector(memory, f.at(kForward), kFacingOnFace);
    remove_normal_component(kFacingOnFace, normal_xy, normal_z);
    normalize_fixed12(kFacingOnFace);
    const std::int32_t d = math.dot_q12(kMotionOnFace, kFacingOnFace);
    // The sign is dropped so that landing backward grades like landing forward.
    const std::int32_t size = d < 0 ? wrap_sub(0, d) : d;
    // Wall contact holds back both grades but not the sideways bail below. Sizes from 2896 to 4033
    // set neither flag.
    if (f.u32(kWallContact) == 0) {
      if (size >= kBonusDot) {
        f.set32(kLandingBonus, 1u);
      } else if (size <= kPenaltyDot) {
        f.set32(kLandingPenalty, 1u);
      }
    }
    // This return also skips the drop check, which a landing below the graded speed still reaches.
    if (core::views::global_word(bridge.memory, kCheatFourWord) != 0) return;
    if (size <= kSidewaysDot) sideways_hit_bail(skater, normal_xy, normal_z);
  }
  check_drop(skater);
}

// The skater met the face sideways: it turns to face back along its last
// move, stands on the face's normal and bails.
void SkaterKit::sideways_hit_bail(std::uint32_t skater, std::uint32_t normal_xy, std::uint32_t normal_z) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  thiscall_value(calls::kFlipToVelocity, skater);
  // Reads the T left in scratch by `air_collision_recovery`, and must come after the flip but
  // before `kRight` is rebuilt, because its sign picks the bail kind.
  std::int32_t r = math.dot_q12(kAlongFace, f.at(kRight));
  std::int32_t move[3];
  for (std::uint32_t i = 0; i < 3; ++i) move[i] = wrap_sub(f.i32(kOldPosition + 4 * i), f.i32(kPreviousOldPosition + 4 * i));
  write_vector(memory, kLastMove, move);
  const auto size = [](std::int32_t c) { return c < 0 ? wrap_sub(0, c) : c; };
  if (wrap_add(wrap_add(size(move[0]), size(move[1])), size(move[2])) >= kLongMove) {
    // All three components shrink alike, so the direction holds but for rounding: (40000, 0, 0)
    // becomes (2500, 0, 0).
    for (std::int32_t& c : move) c >>= 4;
  }
  write_vector(memory, kLastMoveUnit, move);
  math.normalize(kLastMoveUnit, kLastMoveUnit);
  negate_vector(kLastMoveUnit, f.at(kForward));
  const Normal n = unpack_normal(normal_xy, normal_z);
  write_vector(memory, f.at(kUp), {n.x, n.y, n.z});
  gte_cross(f.at(kForward), f.at(kUp), f.at(kRight));
  // The reversed move need not lie in the face, so forward is derived again from up and right to
  // be square to the normal.
  gte_cross(f.at(kUp), f.at(kRight), f.at(kForward));
  publish_orientation_basis(skater);
  if ((f.u32(kAnimationFlags) & 0x02) != 0) r = wrap_sub(0, r);
  thiscall(calls::kBail, skater, {r <= 0 ? 2u : 0u, 0});
  f.set32(kCollisionBailCount, f.u32(kCollisionBailCount) + 1);
}

// The drop height against the skater's limits: a bail above the widened
// limit, the drop gap above the plain one.
void SkaterKit::check_drop(std::uint32_t skater) {
  const SkaterFields f(bridge.memory, skater);
  if (f.u32(kTrickInputBlock) != 0 || f.u32(kGroundResponse) != 0) return;
  if ((bridge.engine_value(calls::kCareerGetCheat, {kDropCheat}) & 0xFF) != 0) return;
  if (core::views::global_word(bridge.memory, kLowGravityCheat) != 0 || core::views::global_word(bridge.memory, kAirThrustCheat) != 0) return;
  const std::int32_t level = f.i32(kFootplantLevel);
  const std::int32_t plain = f.i32(kDropLimit);
  // Level 5 adds 60 x 6 = 360 to the plain limit and level 10 adds 60; level 0 gets no widening.
  const std::int32_t limit = level == 0 ? plain : wrap_add(wrap_mul(wrap_sub(11, level), 60), plain);
  const std::int32_t height = wrap_add(f.i32(kFallDistance), f.i32(kFloorDistance)) >> 12;
  if (height > limit) {
    f.set32(kLandingBonus, 0u);
    f.set32(kLandingPenalty, 0u);
    thiscall(calls::kBail, skater, {0, 0});
    return;
  }
  if (height > plain) {
    // Reached only between the two limits, so the level is nonzero and below 11 and the second
    // argument is negative: level 5 gives -600.
    thiscall(calls::kApplyGap, skater,
             {kDropGapName, static_cast<std::uint32_t>(wrap_sub(wrap_mul(100, level), 1100)), 0, 0xFFFFFFFF});
  }
}

// 0x497960 Skater_AirLandingOrientationRecovery
void SkaterKit::air_landing_orientation_recovery(std::uint32_t skater, std::uint32_t normal_xy,
                                                 std::uint32_t normal_z) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  if (f.u32(kTrickInputBlock) != 0 || f.u32(kPhysicsState) == 2) return;
  const Normal n = unpack_normal(normal_xy, normal_z);
  write_vector(memory, kLandingNormal, {n.x, n.y, n.z});
  const std::int32_t u = math.dot_q12(f.at(kUp), kLandingNormal);
  if (u > kSteepUp) return;
  // Y grows downward, so a strongly negative up Y means the skater is still upright and keeps its
  // feet whatever the face.
  if (f.i32(kUp + 4) < -kSteepUp) return;
  // From 200 to 1999 only a fall of at least 150001 bails; below 200 the speed doesn't matter.
  if (u >= kShallowUp && f.i32(kVelocity + 4) < kThrowSpeed) return;
  thiscall(calls::kBail, skater, {3, 0});
  // Saved because the next line overwrites forward. Up and forward trade places with one sign
  // changed, a quarter turn about `kRight`, which therefore stays valid.
  const std::int32_t forward[3] = {f.i32(kForward), f.i32(kForward + 4), f.i32(kForward + 8)};
  negate_vector(f.at(kUp), f.at(kForward));
  write_vector(memory, f.at(kUp), forward);
  publish_orientation_basis(skater);
  // Forward is now the negated old up, so this throws the skater along its old up direction at ten
  // times the unit vector; the vertical part is then dropped.
  for (std::uint32_t i = 0; i < 3; ++i) f.set32(kVelocity + 4 * i, wrap_sub(0, wrap_mul(10, f.i32(kForward + 4 * i))));
  f.set32(kVelocity + 4, 0u);
}

}  // namespace plankrun::runtime::skaterkit
