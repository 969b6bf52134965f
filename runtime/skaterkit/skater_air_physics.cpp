// The skater's orientation in the air: the matrix turned by a rotation, the
// roll back towards upright, the up vector pulled toward world up with the
// basis rebuilt, and the answer to a flight-line hit on a steep face (state
// 2 at once, or the air with a push off the face and the take-off).

#include "runtime/bridge/scalar_views.h"
#include "runtime/guest/gameplay_skater_record.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/mathkit/q12_float.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/skaterkit/physics_fields.h"
#include "runtime/skaterkit/skater_fields.h"
#include "runtime/skaterkit/skater_kit.h"

namespace plankrun::runtime::skaterkit {

namespace views = core::views;
namespace rec = guest::skater;
using Gte = guest::RuntimeGteRegisterFileView;

namespace {
constexpr std::uint32_t kWorldUp = 0x56B7C0;        // i32[3]
constexpr std::uint32_t kRotation = 0x7FF01000;     // scratch matrix record
constexpr std::uint32_t kAngles = 0x7FF01060;       // scratch i16 angle triple
constexpr std::uint32_t kWorking = 0x7FF01090;      // scratch vector
constexpr std::uint32_t kZeroVector = 0x7FF01020;
constexpr std::uint32_t kPivotArm = 0x7FF01030;
constexpr std::uint32_t kPivotBefore = 0x7FF01040;
constexpr std::uint32_t kPivotAfter = 0x7FF01050;
constexpr std::uint32_t kTiltMatrix = 0x7FF01070;
constexpr std::uint32_t kPivotHeight = 0x46000;     // 70.0 up the skater
// These are the x and z entries of kSpinDone, the totals ActionStep::scripted_rotation() adds up.
constexpr std::uint32_t kScriptExtra0 = 0x2CAC;
constexpr std::uint32_t kScriptExtra2 = 0x2CB4;
constexpr std::uint32_t kBuildTransform = 0x461BF0;  // M3d_BuildTransform
constexpr std::uint32_t kAngleMask = 0xFFF;
constexpr std::uint32_t kAssertGrounded = 0x536EB4;  // physics state 2
constexpr std::uint32_t kAssertStateZero = 0x536EA0;
// Tilts of at most this much (Q12 dot product) are left alone; larger ones
// roll by 11/4096 of a turn a call, whatever the frame rate.
constexpr std::int32_t kUprightDeadZone = 41;
constexpr std::uint32_t kRollStep = 11;
// 4096 - 11, the same step in the other direction.
constexpr std::uint32_t kRollStepBack = 4085;

constexpr std::uint32_t kAirRecoveryEnable = 0x2DB8;
// ActionStep reads this byte as kStickY; at or below -41 matches its test for less than -40.
constexpr std::uint32_t kStickHorizontal = 0x31A2;  // i8
constexpr std::uint32_t kPushButton = 0xA0;         // button record whose held byte pushes off the face
constexpr std::int32_t kPushStick = -41;
constexpr std::int32_t kImmediateFrames = 5;
// World up is y = -4096 here, so this is a tilt of roughly 28 degrees or less.
constexpr std::int32_t kUprightUp = -3597;          // up y at or below this snaps to world up
constexpr std::int32_t kUpPull = 500;
}  // namespace

// The product replaces the skater's matrix in place, so the operand order matters. The direction
// vectors are not touched; a caller that needs them to match calls fru_from_rotation_matrix()
// afterwards.
void SkaterKit::rotate_orientation(std::uint32_t skater, std::uint32_t matrix) {
  multiply_columns(skater + rec::kRotationMatrix, matrix, skater + rec::kRotationMatrix);
}

void SkaterKit::upright_correction(std::uint32_t skater) {
  const std::uint32_t state = views::word_at(bridge.memory, skater + rec::kPhysicsState);
  // States 0 and 2 are a caller error: the assert is reported and the orientation stays as it was.
  if (state == 2 || state == 0) {
    bridge.services.assert_failed(state == 2 ? kAssertGrounded : kAssertStateZero);
    return;
  }
  // W = forward x world up.
  const Gte registers(bridge.memory);
  for (std::uint32_t i = 0; i < 3; ++i) {
    // The GTE outer product takes its first vector from the diagonal of the rotation matrix and
    // its second from the IR registers, so what those registers held before is lost.
    registers.set_matrix(Gte::kRotation, i, i, views::int_at(bridge.memory, skater + rec::kForward + 4 * i));
    registers.set_ir(i, views::int_at(bridge.memory, kWorldUp + 4 * i));
  }
  math.cross_sf12();
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(bridge.memory, kWorking + 4 * i, registers.mac(i));
  // Zero whenever up lies in the plane of forward and world up, so roll is corrected and pitch is
  // left alone. With forward straight up or down the cross product vanishes and nothing is rolled.
  const std::int32_t tilt = math.dot_q12(skater + rec::kUp, kWorking);
  if (tilt < -kUprightDeadZone || tilt > kUprightDeadZone) {
    views::set_half_at(bridge.memory, kAngles, 0);
    views::set_half_at(bridge.memory, kAngles + 2, 0);
    views::set_half_at(bridge.memory, kAngles + 4, tilt > 0 ? kRollStep : kRollStepBack);
    math.rotation_from_angles(kAngles, kRotation);
    rotate_orientation(skater, kRotation);
  }
  // Done inside the dead zone as well, so the vectors agree with the matrix on return.
  fru_from_rotation_matrix(skater);
}

// 0x48EC00 CBrolk__TempTransform
void SkaterKit::temp_transform(std::uint32_t skater) {
  auto& memory = bridge.memory;
  const auto word = [&](std::uint32_t offset) { return views::word_at(memory, skater + offset); };
  const auto set_triple = [&](std::uint32_t address, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    views::set_word_at(memory, address, x);
    views::set_word_at(memory, address + 4, y);
    views::set_word_at(memory, address + 8, z);
  };
  const auto set_angles = [&](std::uint32_t x, std::uint32_t z) {
    views::set_half_at(memory, kAngles, x);
    views::set_half_at(memory, kAngles + 2, 0);
    views::set_half_at(memory, kAngles + 4, z);
  };
  const std::uint32_t matrix = skater + rec::kRotationMatrix;
  // Taken before anything below turns or moves the skater: 32 bytes of matrix, then 12 of
  // position. Later, the copy would hold the altered pose.
  memory.copy(skater + rec::kSavedPose, matrix, 32);
  memory.copy(skater + rec::kSavedPose + 32, skater + rec::kPosition, 12);

  // The y total is not tested, because scripted_rotation() has already turned the matrix about
  // that axis.
  if (word(rec::kFlipping) != 0 || word(kScriptExtra0) != 0 || word(kScriptExtra2) != 0) {
    // Turn about the point 70 units up the skater, which stays in place.
    set_triple(kZeroVector, 0, 0, 0);
    math.matrix_set_translation(matrix, kZeroVector);
    math.matrix_set_translation(kRotation, kZeroVector);
    set_triple(kPivotArm, 0, kPivotHeight, 0);
    math.convert_vector(matrix, kPivotArm, kPivotBefore);
    std::uint32_t x = word(kScriptExtra0) & 0xFFFF;
    // A running flip replaces the scripted x angle; the two are not added.
    if (word(rec::kFlipping) != 0) x = word(rec::kFlipAngle) & 0xFFFF;
    set_angles(x & kAngleMask, (word(kScriptExtra2) & 0xFFFF) & kAngleMask);
    math.rotation_from_angles_zyx(kAngles, kRotation);
    rotate_orientation(skater, kRotation);
    math.convert_vector(matrix, kPivotArm, kPivotAfter);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::uint32_t position = skater + rec::kPosition + 4 * i;
      // Unsigned arithmetic, so a negative difference wraps to the right result. If the turn
      // carried the pivot 500 along x, the skater moves back by 500.
      views::set_word_at(memory, position, views::word_at(memory, position) + views::word_at(memory, kPivotBefore + 4 * i) -
                                                 views::word_at(memory, kPivotAfter + 4 * i));
    }
  }
  const std::int32_t balance = views::int_at(memory, skater + rec::kBalanceAngle);
  if (balance != 0) {
    // A 32-bit product, as the retail multiply wraps.
    const auto scaled = static_cast<std::int32_t>(static_cast<std::uint32_t>(balance / 10) * 80u) / 100;
    // This tilt has no pivot correction, so the skater leans about its own position.
    set_angles(static_cast<std::uint32_t>(scaled) & kAngleMask, 0);
    math.rotation_from_angles(kAngles, kTiltMatrix);
    rotate_orientation(skater, kTiltMatrix);
    fru_from_rotation_matrix(skater);
  }
  bridge.engine(kBuildTransform, {skater});
}

// 0x497AA0 Skater_AirCollisionRecovery
void SkaterKit::air_recovery_for_hit(std::uint32_t skater, std::uint32_t line) {
  auto& memory = bridge.memory;
  const SkaterFields f(memory, skater);
  const std::int32_t stamp = f.i32(physics::kAirRecoveryFrame);
  // With recovery enabled, state 2 follows if no stamp is set, if it is less than 5 frames old, or
  // if the face bit is set. For a stamp of 100, frame 104 still qualifies and 105 does not.
  if (f.u32(kAirRecoveryEnable) != 0 &&
      (stamp == 0 ||
       static_cast<std::int32_t>(views::global_word(memory, physics::kGameFrame) - static_cast<std::uint32_t>(stamp)) <
           kImmediateFrames ||
       views::global_word(memory, physics::kFaceWordBit80) != 0)) {
    thiscall(physics::calls::kStateTransition, skater, {2, 7338});
    return;
  }
  thiscall(physics::calls::kStateTransition, skater, {1, 7345});
  if (views::byte_at(memory, f.u32(physics::kPadRecords) + kPushButton) != 0 || f.i8(kStickHorizontal) <= kPushStick) {
    // h is a quarter of the speed. A velocity of 40960 along one axis gives g = 409600, whose root
    // 640 times 64 is 40960 again, and the shift leaves 10240. A g of 0 or less means no push.
    const std::int32_t g = math.dot_q12(f.at(physics::kVelocity), f.at(physics::kVelocity));
    const std::int32_t h = g <= 0 ? 0 : static_cast<std::int32_t>(static_cast<std::uint32_t>(mathkit::q12::floor_sqrt(g)) * 64u) >> 2;
    const guest::SLineInfoView hit(memory, line);
    // Only x and z change, so the vertical speed survives the push. With h = 10240, a normal x of
    // 4096 takes 10240 off the x velocity.
    f.set32(physics::kVelocity, f.i32(physics::kVelocity) - math.mul_q12(hit.hit_normal(0), h));
    f.set32(physics::kVelocity + 8, f.i32(physics::kVelocity + 8) - math.mul_q12(hit.hit_normal(2), h));
  }
  const std::uint32_t taken_off = f.u32(physics::kTakenOff);
  f.set32(physics::kSurfaceBit20, 0u);
  // A skater that has taken off with a trick under way keeps its animation; the surface bit is
  // cleared in either case.
  if (taken_off != 0 && f.u32(physics::kTrickStarted) != 0) return;
  thiscall(physics::calls::kTakeOff, skater);
  thiscall(physics::calls::kAnimationRequestStart, skater, {14, 7367});
  f.set32(physics::kTakenOff, 1u);
}

// 0x497DF0 Skater_UpdateAirBasis
void SkaterKit::update_air_basis(std::uint32_t skater) {
  const SkaterFields f(bridge.memory, skater);
  const std::uint32_t up = f.at(physics::kUp);
  // Close to upright, up is set exactly instead of being pulled further, so it settles and does
  // not creep.
  if (f.i32(physics::kUp + 4) <= kUprightUp) {
    f.set32(physics::kUp + 4, -4096);
    f.set32(physics::kUp, 0u);
    f.set32(physics::kUp + 8, 0u);
  } else {
    const std::int32_t e =
        framepacing::pacing().fine_steps ? views::global_int(bridge.memory, physics::kFrameTimeScale) : 256;
    // With fine steps the pull follows the frame time: 128 gives 250. Values outside 1 to 255 use
    // the full 500.
    const std::int32_t step =
        e >= 1 && e <= 255 ? static_cast<std::int32_t>((static_cast<std::uint32_t>(e) * 500u) >> 8) : kUpPull;
    // Only y is moved; the normalization below turns that into a rotation, since x and z shrink as
    // y grows.
    f.set32(physics::kUp + 4, f.i32(physics::kUp + 4) - step);
  }
  normalize_fixed12(up);
  // Right must come from the old forward before forward is replaced. It is normalized because
  // forward is no longer perpendicular to the moved up; the second cross product then joins two
  // perpendicular unit vectors and needs no normalization.
  gte_cross(f.at(physics::kForward), up, f.at(physics::kRight));
  normalize_fixed12(f.at(physics::kRight));
  gte_cross(up, f.at(physics::kRight), f.at(physics::kForward));
  // Last, once the three vectors agree with one another.
  publish_orientation_basis(skater);
}

}  // namespace plankrun::runtime::skaterkit
