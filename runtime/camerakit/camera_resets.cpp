// Re-aiming a camera at its skater (with ten settling frames on request),
// the tripod rotation from the skater's basis, and death mode: a 31-frame
// move onto the skater's position with an orientation blend.

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"
#include "runtime/camerakit/camera_layout.h"
#include "runtime/camerakit/free_look_step.h"
#include "runtime/camerakit/quaternion_math.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;
using namespace layout;
using namespace qmath;

namespace {

// Puts a camera's stored state back in line with the skater it tracks, and runs the counted move
// used for death mode. reset_orientation rebuilds the behind vectors and the filtered position,
// lets follow_target work out kFollow, then copies that through the other stored quaternions;
// reset_and_settle builds on it and runs updates until the camera has come to rest.
// build_tripod_rotation writes the behind vectors and kFollow from the skater's data. death_mode
// keeps its progress in the camera's own counter and expects its start position and both
// orientations to be filled in before the first call.
constexpr std::uint32_t kCameraPlayer = 0x55FA3C, kCurrentSkater = 0x56A954;
constexpr std::uint32_t kFirstSkater = 0x56A858, kSecondSkater = 0x56A85C;
constexpr std::uint32_t kNoSkaterText = 0x524C74, kNotAPlayerText = 0x524C50;
constexpr std::uint32_t kUpdateSlot = 3;
constexpr int kSettleFrames = 10;

// Camera object fields.
constexpr std::uint32_t kPosition = 0x08, kPlayer = 0xC8, kTracked = 0x3A4, kFollowsTracked = 0x3AC;
constexpr std::uint32_t kPrevious = 0x3B0, kFiltered = 0x3C0, kOrientation = 0x444, kFollow = 0x458;
constexpr std::uint32_t kIntermediate = 0x46C, kBlended = 0x494, kTransformValid = 0x4A8, kSnapBehind = 0x4A9;
constexpr std::uint32_t kMode = 0x504, kDeathCounter = 0x570, kDeathStart = 0x574, kDeathStartOrientation = 0x580;
constexpr std::uint32_t kDeathEnd = 0x594, kDeathEndOrientation = 0x5A0;
constexpr std::uint32_t kBehind = 0x5B8, kPreviousBehind = 0x5C4, kDirection = 0x610;
constexpr std::uint32_t kDefaultMode = 1;

// Skater fields.
constexpr std::uint32_t kSkaterPosition = 0x08, kVelocity = 0x4C, kObjectMatrix = 0x118, kRotation = 0x2E58;
constexpr std::uint32_t kForward = 0x30F4, kUp = 0x310C;

// Scratch.
constexpr std::uint32_t kBehindAxis = 0x7FF01230, kRotatedAxis = 0x7FF01240, kShiftCount = 0x7FF01250;
constexpr std::uint32_t kShifted = 0x7FF01260, kScaled = 0x7FF01270;
constexpr std::uint32_t kDeathOffset = 0x7FF012C0, kDeathStep = 0x7FF012D0, kDeathSpan = 0x7FF012E0;
constexpr std::uint32_t kDeathScale = 0x7FF01210;

constexpr std::uint32_t kDeathLines[] = {3888, 3889};
constexpr std::uint32_t kDeathFrames = 30, kDeathSteps = 130;

}  // namespace

// Copies the four quaternion components at offsets 4 to 16 and leaves word 0 of the destination
// alone. That word belongs to the quaternion object itself, as rig_destruct shows by storing a
// table address there, so a plain copy from offset 0 would be wrong.
void CameraKit::copy_components(std::uint32_t to, std::uint32_t from) {
  auto& memory = bridge.memory;
  for (std::uint32_t at = 4; at <= 16; at += 4) views::set_word_at(memory, to + at, views::word_at(memory, from + at));
}

// 0x40C1A0 CCamera__ResetOrientation
void CameraKit::reset_orientation(std::uint32_t camera) {
  follow_caller_precision();
  auto& memory = bridge.memory;
  const std::uint32_t player = views::half_at(memory, camera + kPlayer);
  freelook::reset(static_cast<std::int32_t>(player));
  std::uint32_t skater = views::word_at(memory, camera + kTracked);
  // A camera with no tracked object adopts the current skater and sets kFollowsTracked. The
  // adopted value can still be zero, which is why the skater is tested again further down.
  if (skater == 0) {
    views::set_byte_at(memory, camera + kFollowsTracked, 1);
    skater = views::global_word(memory, kCurrentSkater);
    views::set_word_at(memory, camera + kTracked, skater);
  }
  // Behind the skater: its rotation applied to (0, 0, -1); straight back
  // along -z when there is no skater at all.
  set_vector(kBehindAxis, 0, 0, -kOne);
  if (skater != 0) {
    math.convert_vector(skater + kRotation, kBehindAxis, kRotatedAxis);
  } else {
    copy_vector(kRotatedAxis, kBehindAxis);
  }
  copy_vector(camera + kDirection, kRotatedAxis);
  // kDirection keeps the unit-scale vector, while the two behind vectors hold it shifted up by 12
  // bits, 4096 times larger. Setting the current and previous behind vectors alike leaves no
  // difference between them for this frame.
  views::set_word_at(memory, kShiftCount, 12);
  core.vector_shift_left_out(kShifted, camera + kDirection, kShiftCount);
  copy_vector(camera + kBehind, kShifted);
  copy_vector(camera + kPreviousBehind, kShifted);
  // Filtered and previous positions both jump to the skater, so no old movement is carried over.
  // Without a skater they keep their last values.
  if (skater != 0) {
    copy_vector(camera + kFiltered, skater + kSkaterPosition);
    copy_vector(camera + kPrevious, skater + kSkaterPosition);
  }
  views::set_global_word(memory, kCameraPlayer, player);
  follow_target(camera);
  // The order matters: follow_target has to run first, then its result passes from kFollow to
  // kOrientation, kIntermediate and kBlended. With all four equal, the next blend starts and ends
  // on the same rotation and the view does not swing.
  copy_components(camera + kOrientation, camera + kFollow);
  copy_components(camera + kIntermediate, camera + kOrientation);
  copy_components(camera + kBlended, camera + kIntermediate);
  views::set_byte_at(memory, camera + kTransformValid, 1);
  views::set_byte_at(memory, camera + kSnapBehind, 0);
  commit_viewport(camera);
}

// 0x410C40 Camera_ResetAndSettle
void CameraKit::reset_and_settle(std::uint32_t camera) {
  auto& memory = bridge.memory;
  reset_orientation(camera);
  views::set_word_at(memory, camera + kMode, kDefaultMode);
  // Read again after the reset, because reset_orientation may have just filled in the tracked
  // object. If it is still zero, the reset and the mode change stand but no settling frames run.
  const std::uint32_t skater = views::word_at(memory, camera + kTracked);
  if (skater == 0) return;
  // The skater is held at zero velocity so that the camera settles behind a body at rest. It is
  // cleared again after the loop, so any velocity picked up during the updates does not survive.
  set_vector(skater + kVelocity, 0, 0, 0);
  for (int frame = 0; frame < kSettleFrames; ++frame) bridge.virtual_call(camera, kUpdateSlot);
  set_vector(skater + kVelocity, 0, 0, 0);
}

// 0x4103E0 Camera_BuildTripodRotation
void CameraKit::build_tripod_rotation(std::uint32_t camera) {
  follow_caller_precision();
  auto& memory = bridge.memory;
  const std::uint32_t skater = views::word_at(memory, camera + kTracked);
  // Without a skater there is no basis to take.
  if (skater == 0) return;
  for (const std::uint32_t at : {kBehind, kPreviousBehind, kDirection}) copy_vector(camera + at, skater + kForward);
  // The skater's forward vector carries 12 more fraction bits than the products below use, so it
  // is shifted down first; the up vector is taken as stored.
  views::set_word_at(memory, kShiftCount, 12);
  core.vector_shift_right_out(kScaled, camera + kDirection, kShiftCount);
  const auto forward = vector_at(kScaled);
  const auto up = vector_at(skater + kUp);
  const std::array<std::int32_t, 3> down{sub(0, up[0]), sub(0, up[1]), sub(0, up[2])};
  // Crossing twice squares up the axes when forward is not at right angles to up. With down (0, 1,
  // 0) and forward (0, 0.6, 0.8), side lies along x and ahead along (0, 0, 1), so the vertical
  // part of forward is gone.
  const auto side = outer_product(down, forward);
  const auto ahead = outer_product(side, down);
  write_work_matrix(side, down, ahead);
  from_matrix(skater + kObjectMatrix, camera + kFollow);
  turn_target_about_y(camera);
}

// 0x410C90 Camera_DeathMode
void CameraKit::death_mode(std::uint32_t camera) {
  follow_caller_precision();
  auto& memory = bridge.memory;
  const std::uint32_t c = views::word_at(memory, camera + kDeathCounter);
  // The end position is captured on the first call only, so the move heads for where the skater
  // was then, even if it moves later. Both checks come before the copy, and the null test below
  // still guards it should a failed assertion return.
  if (c == 0) {
    const std::uint32_t skater = views::word_at(memory, camera + kTracked);
    camera_stamp(kDeathLines[0]);
    if (skater == 0) bridge.services.assert_failed(kNoSkaterText);
    camera_stamp(kDeathLines[1]);
    if (skater != views::global_word(memory, kFirstSkater) && skater != views::global_word(memory, kSecondSkater)) {
      bridge.services.assert_failed(kNotAPlayerText);
    }
    // Without a skater the camera stays where it is.
    if (skater != 0) {
      copy_vector(camera + kPosition, skater + kSkaterPosition);
      copy_vector(camera + kDeathEnd, skater + kSkaterPosition);
    }
  }
  // The fraction is in Q12: a counter of 15 gives 2048, half way, and 30 gives 4096, the end
  // orientation.
  slerp(copy_quaternion(camera + kDeathStartOrientation), copy_quaternion(camera + kDeathEndOrientation),
        (c * 4096) / kDeathFrames, camera + kOrientation);
  if (c > kDeathFrames) {
    views::set_word_at(memory, camera + kMode, kDefaultMode);
    return;
  }
  core.vector_subtract_out(kDeathOffset, camera + kDeathStart, camera + kDeathEnd);
  // One scratch word serves first as the divisor 130 and then as the multiplier 30, so the
  // division has to be done before the word is rewritten.
  views::set_word_at(memory, kDeathScale, kDeathSteps);
  core.vector_div_out(kDeathStep, kDeathOffset, kDeathScale);
  views::set_word_at(memory, kDeathScale, kDeathFrames);
  core.vector_mul_out(kDeathSpan, kDeathStep, kDeathScale);
  const auto end = vector_at(camera + kDeathEnd);
  const auto step = vector_at(kDeathStep);
  const auto span = vector_at(kDeathSpan);
  const auto ci = static_cast<std::int32_t>(c);
  // Position is end + step * (30 - c), where step is 1/130 of the way from end to start. With an
  // offset of 13000 the step is 100: the camera is 3000 from the end at c = 0, 2000 at c = 10 and
  // on it at c = 30. The move therefore covers the last 30/130 of the distance, not all of it.
  set_vector(camera + kPosition, add(end[0], sub(span[0], mul(step[0], ci))), add(end[1], sub(span[1], mul(step[1], ci))),
             add(end[2], sub(span[2], mul(step[2], ci))));
  views::set_word_at(memory, camera + kDeathCounter, c + 1);
}

}  // namespace plankrun::runtime::camerakit
