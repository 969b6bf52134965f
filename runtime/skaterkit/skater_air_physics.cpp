// The skater's orientation in the air: the matrix turned by a rotation and
// the roll back towards upright.

#include "runtime/bridge/scalar_views.h"
#include "runtime/guest/gameplay_skater_record.h"
#include "runtime/mathkit/gte_register_file_view.h"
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
constexpr std::uint32_t kRollStepBack = 4085;
}  // namespace

void SkaterKit::rotate_orientation(std::uint32_t skater, std::uint32_t matrix) {
  multiply_columns(skater + rec::kRotationMatrix, matrix, skater + rec::kRotationMatrix);
}

void SkaterKit::upright_correction(std::uint32_t skater) {
  const std::uint32_t state = views::word_at(bridge.memory, skater + rec::kPhysicsState);
  if (state == 2 || state == 0) {
    bridge.services.assert_failed(state == 2 ? kAssertGrounded : kAssertStateZero);
    return;
  }
  // W = forward x world up.
  const Gte registers(bridge.memory);
  for (std::uint32_t i = 0; i < 3; ++i) {
    registers.set_matrix(Gte::kRotation, i, i, views::int_at(bridge.memory, skater + rec::kForward + 4 * i));
    registers.set_ir(i, views::int_at(bridge.memory, kWorldUp + 4 * i));
  }
  math.cross_sf12();
  for (std::uint32_t i = 0; i < 3; ++i) views::set_word_at(bridge.memory, kWorking + 4 * i, registers.mac(i));
  const std::int32_t tilt = math.dot_q12(skater + rec::kUp, kWorking);
  if (tilt < -kUprightDeadZone || tilt > kUprightDeadZone) {
    views::set_half_at(bridge.memory, kAngles, 0);
    views::set_half_at(bridge.memory, kAngles + 2, 0);
    views::set_half_at(bridge.memory, kAngles + 4, tilt > 0 ? kRollStep : kRollStepBack);
    math.rotation_from_angles(kAngles, kRotation);
    rotate_orientation(skater, kRotation);
  }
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
  memory.copy(skater + rec::kSavedPose, matrix, 32);
  memory.copy(skater + rec::kSavedPose + 32, skater + rec::kPosition, 12);

  if (word(rec::kFlipping) != 0 || word(kScriptExtra0) != 0 || word(kScriptExtra2) != 0) {
    // Turn about the point 70 units up the skater, which stays in place.
    set_triple(kZeroVector, 0, 0, 0);
    math.matrix_set_translation(matrix, kZeroVector);
    math.matrix_set_translation(kRotation, kZeroVector);
    set_triple(kPivotArm, 0, kPivotHeight, 0);
    math.convert_vector(matrix, kPivotArm, kPivotBefore);
    std::uint32_t x = word(kScriptExtra0) & 0xFFFF;
    if (word(rec::kFlipping) != 0) x = word(rec::kFlipAngle) & 0xFFFF;
    set_angles(x & kAngleMask, (word(kScriptExtra2) & 0xFFFF) & kAngleMask);
    math.rotation_from_angles_zyx(kAngles, kRotation);
    rotate_orientation(skater, kRotation);
    math.convert_vector(matrix, kPivotArm, kPivotAfter);
    for (std::uint32_t i = 0; i < 3; ++i) {
      const std::uint32_t position = skater + rec::kPosition + 4 * i;
      views::set_word_at(memory, position, views::word_at(memory, position) + views::word_at(memory, kPivotBefore + 4 * i) -
                                                 views::word_at(memory, kPivotAfter + 4 * i));
    }
  }
  const std::int32_t balance = views::int_at(memory, skater + rec::kBalanceAngle);
  if (balance != 0) {
    // A 32-bit product, as the retail multiply wraps.
    const auto scaled = static_cast<std::int32_t>(static_cast<std::uint32_t>(balance / 10) * 80u) / 100;
    set_angles(static_cast<std::uint32_t>(scaled) & kAngleMask, 0);
    math.rotation_from_angles(kAngles, kTiltMatrix);
    rotate_orientation(skater, kTiltMatrix);
    fru_from_rotation_matrix(skater);
  }
  bridge.engine(kBuildTransform, {skater});
}

}  // namespace plankrun::runtime::skaterkit
