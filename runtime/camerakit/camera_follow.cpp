// Follow mode and mode 2: the behind direction taken from the tracked
// point's motion (with the vertical lock up steep faces in follow mode),
// smoothed half-way each tick and steered into the follow orientation level
// against an up vector, then turned by the yaw offset and free look.

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"
#include "runtime/camerakit/camera_layout.h"
#include "runtime/camerakit/quaternion_math.h"
#include "runtime/mathkit/gte_register_file_view.h"
#include "runtime/options/frame_pacing.h"
#include "runtime/options/free_look.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;
using namespace layout;
using namespace qmath;

namespace {

constexpr std::uint32_t kTicksThisFrame = 0x56A940;
constexpr std::uint32_t kFirstSkater = 0x56A858, kSecondSkater = 0x56A85C;
constexpr std::uint32_t kWorkMatrix = 0x55F958;

// Camera object fields.
constexpr std::uint32_t kPlayer = 0xC8, kTracked = 0x3A4, kPrevious = 0x3B0, kFiltered = 0x3C0, kAirLatch = 0x418;
constexpr std::uint32_t kFollow = 0x458, kSnapBehind = 0x4A9, kMode = 0x504, kUpdateTick = 0x510;
constexpr std::uint32_t kYawOffset = 0x5B4, kBehind = 0x5B8, kPreviousBehind = 0x5C4, kLock = 0x5D4;
constexpr std::uint32_t kDipTimer = 0x5D8, kDistanceCounter = 0x5E8, kLockCounter = 0x60C, kDirection = 0x610;
constexpr std::uint32_t kAirFollowMode = 25;

// Skater fields.
constexpr std::uint32_t kLockCountGate = 0x2DDC, kBail = 0x2F64, kLockCount = 0x3058, kPhysicsState = 0x30B8;
constexpr std::uint32_t kForward = 0x30F4, kUp = 0x310C;

// The follow step's scratch.
constexpr std::uint32_t kCleared = 0x7FF01200, kMotion = 0x7FF01210, kDifference = 0x7FF01220;
// kAngles holds three 16-bit halves, unlike the word vectors around it.
constexpr std::uint32_t kUpVector = 0x7FF01230, kAngles = 0x7FF01240, kDown = 0x7FF01250, kOrigin = 0x7FF01260;
constexpr std::uint32_t kMotionDirection = 0x7FF01270, kSum = 0x7FF01280, kHalfSum = 0x7FF01290;
constexpr std::uint32_t kViewQ12 = 0x7FF012A0, kNegatedForward = 0x7FF012B0, kSnapped = 0x7FF012C0;
constexpr std::uint32_t kShiftOne = 0x7FF012E0, kShiftTwelve = 0x7FF012F0;
constexpr std::uint32_t kYawRotation = 0x7FF01400, kYawProduct = 0x7FF01420;

// 3571 is about 0.87 in Q12: an up vector counts as tilted from roughly 29 degrees off the
// vertical.
constexpr std::int32_t kTiltLimit = 3571;
// The limit is 2000 << 12, and kUnitScaled is one with 24 fraction bits, the scale kDirection has
// until steer_to_view shifts it down by 12.
constexpr std::int32_t kSteepLimit = 0x7D0000;
constexpr std::int32_t kShortMotion = 5;
constexpr std::int32_t kAimedLockTicks = 4;
constexpr std::uint32_t kStartTicks = 11;
constexpr std::int32_t kUnitScaled = 1 << 24;

}  // namespace

// The follow counters advance by this much per call: one, or the frame's tick count when fine
// steps are on.
std::int32_t CameraKit::tick_step() const {
  if (!framepacing::pacing().fine_steps) return 1;
  return views::global_int(bridge.memory, kTicksThisFrame);
}

void CameraKit::set_vector(std::uint32_t at, std::int32_t x, std::int32_t y, std::int32_t z) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, at, word(x));
  views::set_word_at(memory, at + 4, word(y));
  views::set_word_at(memory, at + 8, word(z));
}

std::array<std::int32_t, 3> CameraKit::vector_at(std::uint32_t at) const {
  const auto& memory = bridge.memory;
  return {views::int_at(memory, at), views::int_at(memory, at + 4), views::int_at(memory, at + 8)};
}

// Cross product of two Q12 vectors through the GTE registers: the first goes on the rotation
// matrix diagonal, the second into IR, and both must be in place before cross_sf0. The sums come
// back unshifted, so 4096 * 4096 >> 12 gives 4096 again.
std::array<std::int32_t, 3> CameraKit::outer_product(const std::array<std::int32_t, 3>& diagonal,
                                                      const std::array<std::int32_t, 3>& ir) {
  const guest::RuntimeGteRegisterFileView gte(bridge.memory);
  using G = guest::RuntimeGteRegisterFileView;
  for (std::uint32_t i = 0; i < 3; ++i) gte.set_matrix(G::kRotation, i, i, diagonal[i]);
  for (std::uint32_t i = 0; i < 3; ++i) gte.set_ir(i, ir[i]);
  math.cross_sf0();
  return {gte.mac(0) >> 12, gte.mac(1) >> 12, gte.mac(2) >> 12};
}

// The arguments are columns but memory is filled row by row: row 1, column 2 lands at byte 10.
// Each entry keeps its low 16 bits, so values must fit a signed half.
void CameraKit::write_work_matrix(const std::array<std::int32_t, 3>& c0, const std::array<std::int32_t, 3>& c1,
                                  const std::array<std::int32_t, 3>& c2) {
  auto& memory = bridge.memory;
  for (std::uint32_t row = 0; row < 3; ++row) {
    const std::int32_t entries[3] = {c0[row], c1[row], c2[row]};
    for (std::uint32_t column = 0; column < 3; ++column) {
      views::set_half_at(memory, kWorkMatrix + 2 * (3 * row + column), word(entries[column]) & 0xFFFF);
    }
  }
}

// The player number is read as an unsigned half and checked before it indexes look, so 0xFFFF
// gives 0 like any other number above 1.
std::int32_t CameraKit::free_look_value(std::uint32_t camera, std::int32_t freelook::Look::*member) const {
  const freelook::FreeLookState& s = freelook::state();
  const std::uint32_t player = views::half_at(bridge.memory, camera + kPlayer);
  if (!s.active || player > 1) return 0;
  return s.look[player].*member;
}

// Clears the step's scratch and takes the tracked point's motion.
void CameraKit::clear_motion_scratch(std::uint32_t camera) {
  auto& memory = bridge.memory;
  set_vector(kCleared, 0, 0, 0);
  for (std::uint32_t i = 0; i < 3; ++i) views::set_half_at(memory, kAngles + 2 * i, 0);
  core.vector_subtract_out(kDifference, camera + kFiltered, camera + kPrevious);
  copy_vector(kMotion, kDifference);
}

// Whether |g|, its low 12 bits cleared, is above the steep limit.
static bool steep_motion(std::int32_t g) {
  // Negating as unsigned keeps the most negative value defined. Clearing the low bits means
  // 8196095 still counts as 2000 << 12 and is not steep, while 8196096 is.
  const std::uint32_t magnitude = g < 0 ? 0u - static_cast<std::uint32_t>(g) : static_cast<std::uint32_t>(g);
  return (magnitude & ~0xFFFu) > static_cast<std::uint32_t>(kSteepLimit);
}

// The behind vector moves half-way toward the behind direction while the
// tracked point moves; the previous one keeps the last value.
void CameraKit::smooth_behind(std::uint32_t camera, bool hold) {
  // The previous value is saved even when the vector is held. While moving, a component going from
  // 0 toward a steady 1000 passes 500, 750 and 875. The shift count is passed by address, hence
  // the store to kShiftOne.
  copy_vector(camera + kPreviousBehind, camera + kBehind);
  if (!hold && !vectors_equal(camera + kFiltered, camera + kPrevious)) {
    core.vector_add_out(kSum, camera + kPreviousBehind, camera + kDirection);
    views::set_word_at(bridge.memory, kShiftOne, 1);
    core.vector_shift_right_out(kHalfSum, kSum, kShiftOne);
    copy_vector(camera + kBehind, kHalfSum);
  }
}

// 0x410610 Camera_FollowTarget
void CameraKit::follow_target(std::uint32_t camera) {
  follow_caller_precision();
  auto& memory = bridge.memory;
  const std::uint32_t skater = views::word_at(memory, camera + kTracked);
  if (skater == 0) return;
  clear_motion_scratch(camera);
  // This comes before the lock and latch are read below, so a bail drops a lock that would
  // otherwise have carried on.
  if (views::word_at(memory, skater + kBail) != 0) {
    views::set_byte_at(memory, camera + kAirLatch, 0);
    views::set_word_at(memory, camera + kDipTimer, 0);
    views::set_byte_at(memory, camera + kLock, 0);
  }
  // Negative y is up. With this fixed vector u is -kOne, which is not tilted, so in this mode a
  // lock can continue in state 1 but not begin.
  if (views::word_at(memory, camera + kMode) == kAirFollowMode) {
    set_vector(kUpVector, 0, -kOne, 0);
  } else {
    copy_vector(kUpVector, skater + kUp);
  }
  set_vector(kDown, 0, kOne, 0);
  const std::int32_t u = math.dot_q12(kDown, kUpVector);
  const bool tilted = u >= -kTiltLimit && u <= kTiltLimit;
  set_vector(kOrigin, 0, 0, 0);
  core.look_angles(kAngles, kOrigin, kMotion);
  core.direction_from_angles(kMotionDirection, kOne, kAngles);
  const std::int32_t g = math.dot_q12(kMotionDirection, kUpVector);

  const std::int32_t step = tick_step();
  views::set_word_at(memory, camera + kDistanceCounter, word(add(views::int_at(memory, camera + kDistanceCounter), step)));
  const std::uint32_t state = views::word_at(memory, skater + kPhysicsState);
  // The latch survives only in states 1 to 3; state 8 can still lock through its own test below.
  if (state < 1 || state > 3) views::set_byte_at(memory, camera + kAirLatch, 0);
  const bool locked = views::byte_at(memory, camera + kLock) != 0;
  const bool latched = views::byte_at(memory, camera + kAirLatch) != 0;
  // A lock starts on a tilted surface in state 2 or 8, or with the latch set. Once held, it also
  // lasts through state 1 without any tilt.
  const bool lock = (tilted && (state == 2 || state == 8 || latched)) || (locked && state == 1);
  if (lock) {
    views::set_byte_at(memory, camera + kAirLatch, 1);
    // locked is the value from before this call, so the skater's count rises when a lock begins,
    // not on each tick of it.
    if (!locked && views::word_at(memory, skater + kLockCountGate) != 0) {
      views::set_word_at(memory, skater + kLockCount, word(add(views::int_at(memory, skater + kLockCount), 1)));
    }
    const std::int32_t ticks = add(views::int_at(memory, camera + kLockCounter), step);
    views::set_word_at(memory, camera + kLockCounter, word(ticks));
    // With a step of 1, ticks 1 to 3 still aim along the motion; from tick 4 on the direction is
    // fixed to positive y, straight down.
    if (ticks < kAimedLockTicks) {
      core.direction_from_angles(camera + kDirection, kOne, kAngles);
    } else {
      set_vector(camera + kDirection, 0, kUnitScaled, 0);
    }
    views::set_byte_at(memory, camera + kLock, 1);
    views::set_word_at(memory, camera + kDistanceCounter, 0);
  } else {
    views::set_word_at(memory, camera + kLockCounter, 0);
    // Steep or very short motion gives no usable heading, so kDirection keeps the smoothed behind
    // vector that the end of the last call stored there.
    if (!steep_motion(g) && core.vector_length(kMotion) >= kShortMotion) {
      core.direction_from_angles(camera + kDirection, kOne, kAngles);
    }
    // locked still tells of the lock that ends in this call, so the distance counter restarts once
    // on leaving it.
    if (tilted && locked) views::set_word_at(memory, camera + kDistanceCounter, 0);
    views::set_byte_at(memory, camera + kLock, 0);
  }

  // kSnapBehind is set by apply_effects; while it is on, the behind vector is held.
  smooth_behind(camera, views::byte_at(memory, camera + kSnapBehind) != 0);
  const bool player_skater = skater == views::global_word(memory, kFirstSkater) ||
                             skater == views::global_word(memory, kSecondSkater);
  // During the first ticks the smoothing result is overwritten: all three vectors get the skater's
  // reversed forward, shifted from 12 to 24 fraction bits, so the camera starts behind the skater
  // with nothing left to blend.
  if (views::word_at(memory, camera + kUpdateTick) <= kStartTicks && player_skater) {
    core.vector_negate_out(skater + kForward, kNegatedForward);
    views::set_word_at(memory, kShiftTwelve, 12);
    core.vector_shift_left_out(kSnapped, kNegatedForward, kShiftTwelve);
    for (const std::uint32_t at : {kBehind, kPreviousBehind, kDirection}) copy_vector(camera + at, kSnapped);
  }
  // steer_to_view reads kDirection, so the smoothed vector must be copied there first.
  copy_vector(camera + kDirection, camera + kBehind);
  steer_to_view(camera, kUpVector);
}

// Builds an orientation whose forward axis is the view direction made perpendicular to up. For up
// (0, -4096, 0) and view (0, 0, 4096), down is (0, 4096, 0), right is (4096, 0, 0) and forward is
// (0, 0, 4096). It sets kShiftTwelve itself, so callers need not.
void CameraKit::steer_to_view(std::uint32_t camera, std::uint32_t up) {
  auto& memory = bridge.memory;
  views::set_word_at(memory, kShiftTwelve, 12);
  core.vector_shift_right_out(kViewQ12, camera + kDirection, kShiftTwelve);
  const auto v = vector_at(kViewQ12);
  const auto u = vector_at(up);
  const std::array<std::int32_t, 3> down{sub(0, u[0]), sub(0, u[1]), sub(0, u[2])};
  const auto right = outer_product(down, v);
  const auto forward = outer_product(right, down);
  write_work_matrix(right, down, forward);
  from_matrix(kWorkMatrix, camera + kFollow);
  turn_target_about_y(camera);
}

// The offset keeps its low 16 bits, so -1 becomes 65535; the free look yaw is added as unsigned,
// which lets a negative value wrap.
void CameraKit::turn_target_about_y(std::uint32_t camera) {
  auto& memory = bridge.memory;
  std::uint32_t angle = views::word_at(memory, camera + kYawOffset) & 0xFFFF;
  angle += word(free_look_value(camera, &freelook::Look::yaw));
  about_y(kYawRotation, angle);
  compose(kYawProduct, camera + kFollow, kYawRotation);
  // Copies the four components and leaves the quaternion's first word, its vtable, alone.
  for (std::uint32_t at = 4; at <= 16; at += 4) {
    views::set_word_at(memory, camera + kFollow + at, views::word_at(memory, kYawProduct + at));
  }
}

// 0x4113F0 Camera_Mode2
void CameraKit::mode_2(std::uint32_t camera) {
  follow_caller_precision();
  auto& memory = bridge.memory;
  // Unlike follow_target, this mode goes on without a tracked skater and then levels against the
  // fixed up vector.
  clear_motion_scratch(camera);
  const std::uint32_t skater = views::word_at(memory, camera + kTracked);
  if (skater != 0) {
    copy_vector(kUpVector, skater + kUp);
  } else {
    set_vector(kUpVector, 0, -kOne, 0);
  }
  set_vector(kOrigin, 0, 0, 0);
  core.look_angles(kAngles, kOrigin, kMotion);
  core.direction_from_angles(kMotionDirection, kOne, kAngles);
  const std::int32_t g = math.dot_q12(kMotionDirection, kUpVector);
  views::set_byte_at(memory, camera + kLock, 0);
  if (!steep_motion(g) && core.vector_length(kMotion) >= kShortMotion) {
    core.direction_from_angles(camera + kDirection, kOne, kAngles);
  }
  // Passing false means kSnapBehind has no effect in this mode; the behind vector stops only when
  // the tracked point does.
  smooth_behind(camera, false);
  copy_vector(camera + kDirection, camera + kBehind);
  steer_to_view(camera, kUpVector);
  views::set_byte_at(memory, camera + kLock, 0);
}

}  // namespace plankrun::runtime::camerakit
