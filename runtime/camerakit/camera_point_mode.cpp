// Point mode, the competition intro's fly-in: ten settling frames behind the
// skater fix where the fly-in ends, then over 130 frames the camera moves
// from the level's intro camera point to there while the competition's
// opening display runs; the held button hurries it. Also the camera-point
// object's destruction.

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"
#include "runtime/camerakit/camera_layout.h"
#include "runtime/camerakit/quaternion_math.h"
#include "runtime/options/host_options.h"
#include "runtime/pcplatform/pad_globals.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;
using namespace layout;
using namespace qmath;

namespace {

// Drives a camera move from one counter in the camera object and tears down camera-point objects.
// The call that finds the counter at zero settles the camera and stores the end position in
// kStart; later calls recompute position and orientation from kStart, the level's record and the
// counter, so rounding does not build up from frame to frame. Each call before the end raises the
// counter, and once it is past kFlyInFrames the mode word goes back to the default. The counter
// and the hurry byte are not cleared here, so a new run needs both at zero beforehand.
constexpr std::uint32_t kObjectAi = 0x480FF0, kStartDisplay = 0x41B8B0;
constexpr std::uint32_t kCompetition = 0x55FE28;

constexpr std::uint32_t kFirstSkater = 0x56A858, kLevel = 0x56A898, kDistanceWord = 0x524A98;
constexpr std::uint32_t kLookOffsetVector = 0x55F948;
constexpr std::uint32_t kIntroPoints = 0x53C294, kLevelRecordSize = 428;
constexpr std::uint32_t kHurryButton = 3;  // the first pad's button record of mask 0x40

// Camera object fields.
constexpr std::uint32_t kPosition = 0x08, kFiltered = 0x3C0, kOrientation = 0x444, kFollow = 0x458;
constexpr std::uint32_t kMode = 0x504, kCounter = 0x55C, kHurry = 0x560, kStart = 0x564;
constexpr std::uint32_t kFollowDistance = 0x5D0, kLookOffset = 0x63C;

// Skater fields.
constexpr std::uint32_t kVelocity = 0x4C, kForward = 0x30F4;

// Scratch.
constexpr std::uint32_t kBackOffset = 0x7FF01210, kTurnedBack = 0x7FF01220, kToPoint = 0x7FF01230;
constexpr std::uint32_t kStep = 0x7FF01240, kPointPosition = 0x7FF01260;
constexpr std::uint32_t kTarget = 0x7FF01400, kFollowCopy = 0x7FF01420;
constexpr std::uint32_t kAboutZ = 0x7FF01440, kAboutX = 0x7FF01460, kAboutY = 0x7FF01480;
constexpr std::uint32_t kYX = 0x7FF014A0, kYXZ = 0x7FF014C0, kMatrix = 0x7FF01500;
constexpr std::uint32_t kDivisorSlot = 5;

constexpr std::uint32_t kDefaultMode = 1, kPointMode = 23;
constexpr std::uint32_t kFlyInFrames = 130;
constexpr int kPreRollFrames = 10;
constexpr std::int32_t kPreRollSpeed = 20;
constexpr std::int32_t kHurryFrom = 11, kHurriedStep = 6;

constexpr std::uint32_t kPointVtable = 0x5184B4;

}  // namespace

// 0x410F70 Camera_PointMode
void CameraKit::point_mode(std::uint32_t camera) {
  follow_caller_precision();
  auto& memory = bridge.memory;
  const std::uint32_t c = views::word_at(memory, camera + kCounter);
  const bool no_intro_point = host_options().opening_shot_held;
  // The pre-roll runs under the default mode, and point mode is put back afterwards. The end
  // position has to be taken after these frames, because it is built from the filtered point and
  // orientation they leave behind.
  if (c == 0) {
    views::set_word_at(memory, camera + kMode, kDefaultMode);
    const std::uint32_t skater = views::global_word(memory, kFirstSkater);
    // The cameras settle behind a skater moving forward; without a first
    // skater they settle as they stand.
    if (skater != 0) {
      const auto forward = vector_at(skater + kForward);
      set_vector(skater + kVelocity, mul(kPreRollSpeed, forward[0]), mul(kPreRollSpeed, forward[1]),
                 mul(kPreRollSpeed, forward[2]));
    }
    for (int frame = 0; frame < kPreRollFrames; ++frame) bridge.engine(kObjectAi, {kCameraList});
    // The velocity lent for the pre-roll is cleared, not restored, so the skater ends the set-up
    // at rest whatever its speed was before.
    if (skater != 0) set_vector(skater + kVelocity, 0, 0, 0);
    views::set_word_at(memory, camera + kMode, kPointMode);
    // Half the distance word is used: 300 gives d = 150, and the offset below becomes -(150 << 12)
    // = -614400 along z before the camera's matrix turns it.
    const std::int32_t d = views::global_int(memory, kDistanceWord) >> 1;
    views::set_word_at(memory, camera + kFollowDistance, word(d));
    to_matrix(camera + kOrientation, kMatrix);
    set_vector(kBackOffset, 0, 0, sub(0, shl(d, 12)));
    math.convert_vector(kMatrix, kBackOffset, kTurnedBack);
    math.convert_vector(kMatrix, kLookOffsetVector, camera + kLookOffset);
    core.vector_add_out(camera + kPosition, camera + kFiltered, kTurnedBack);
    // Despite its name, kStart is where the move finishes. It is written on this first call only,
    // and the path of every later frame hangs from it.
    copy_vector(camera + kStart, camera + kPosition);
  }

  const std::uint32_t point = kIntroPoints + kLevelRecordSize * views::global_word(memory, kLevel);
  about_z(kAboutZ, views::half_at(memory, point + 0x10));
  about_x(kAboutX, views::half_at(memory, point + 0x0C));
  about_y(kAboutY, views::half_at(memory, point + 0x0E));
  compose(kYX, kAboutY, kAboutX);
  compose(kYXZ, kYX, kAboutZ);
  // With the opening shot held, both ends of the blend are the follow orientation and the travel
  // below is zero, so the camera stays at kStart while the counter and the display still run.
  write_quad(memory, kTarget, read_quad(memory, no_intro_point ? camera + kFollow : kYXZ));
  mark_live(memory, kTarget);
  write_quad(memory, kFollowCopy, read_quad(memory, camera + kFollow));
  mark_live(memory, kFollowCopy);
  // The Q12 fraction follows the counter: 0 gives the intro point's orientation, 65 gives 65 *
  // 4096 / 130 = 2048, and 130 gives 4096, the follow orientation.
  slerp(copy_quaternion(kTarget), copy_quaternion(kFollowCopy), (c * 4096) / kFlyInFrames, camera + kOrientation);
  // The test is for passing the limit, not meeting it, because hurried steps of 6 can jump over
  // 130.
  if (c > kFlyInFrames) {
    views::set_word_at(memory, camera + kMode, kDefaultMode);
    return;
  }
  bridge.thiscall(kStartDisplay, kCompetition);

  if (no_intro_point) {
    copy_vector(kPointPosition, camera + kStart);
  } else {
    const auto whole = vector_at(point);
    // The record holds whole units and the camera works with 12 fraction bits, so 5 becomes 20480.
    set_vector(kPointPosition, shl(whole[0], 12), shl(whole[1], 12), shl(whole[2], 12));
  }
  core.vector_subtract_out(kToPoint, kPointPosition, camera + kStart);
  core.vector_div_out(kStep, kToPoint, constant(kDivisorSlot, kFlyInFrames));
  const auto start = vector_at(camera + kStart);
  const auto step = vector_at(kStep);
  const auto ci = static_cast<std::int32_t>(c);
  // Position is kStart + step * (130 - c), one step closer per count. An axis difference of 1300
  // gives a step of 10: 1300 away at c = 0, 650 at 65, and exactly kStart at 130, even where the
  // division dropped a remainder.
  const auto along = [&](std::uint32_t i) {
    return add(start[i], sub(mul(step[i], static_cast<std::int32_t>(kFlyInFrames)), mul(step[i], ci)));
  };
  set_vector(camera + kPosition, along(0), along(1), along(2));
  // The byte latches, so one press from count 11 on is enough and letting go does not slow the
  // move again. Pressed at 11, the count runs 17, 23 and so on to 131, which takes 20 frames
  // instead of 120.
  if (ci >= kHurryFrom && views::byte_at(memory, pcplatform::pads::button_record(0, kHurryButton)) != 0) {
    views::set_byte_at(memory, camera + kHurry, 1);
  }
  const std::uint32_t advance = views::byte_at(memory, camera + kHurry) != 0 ? kHurriedStep : 1;
  views::set_word_at(memory, camera + kCounter, c + advance);
}

// 0x411EC0 CameraPoint_Destruct
void CameraKit::point_destruct(std::uint32_t point) {
  views::set_word_at(bridge.memory, point + 8, kPointVtable);
  views::set_word_at(bridge.memory, point, kPointVtable);
}

// 0x411ED0 CameraPoint_ScalarDelete
std::uint32_t CameraKit::point_scalar_delete(std::uint32_t point, std::uint32_t flags) {
  point_destruct(point);
  // Bit 0 alone decides whether the storage is released. The address is returned either way, so
  // after a release it is only a value and must not be read through.
  if ((flags & 1) != 0) core.class_delete(point);
  return point;
}

}  // namespace plankrun::runtime::camerakit
