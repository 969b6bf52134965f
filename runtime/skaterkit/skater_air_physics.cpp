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

}  // namespace plankrun::runtime::skaterkit
