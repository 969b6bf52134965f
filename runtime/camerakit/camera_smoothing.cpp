// The smoothing that turns the follow orientation into the shown camera: the
// speed estimate and follow distance, the base pitch, the camera effects, the
// blend at the frame's rate, the vertical-lock pitch kept only over a clear
// line and the vertical dip, and the placement behind the tracked point. A
// camera without a tracked object turns toward its look-at point instead.

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"
#include "runtime/camerakit/camera_layout.h"
#include "runtime/camerakit/quaternion_math.h"
#include "runtime/m3d/line_query_view.h"
#include "runtime/mathkit/q12_float.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;
using namespace layout;
using namespace qmath;

namespace {

// Turns the target rotation in kFollow into the orientation, position and velocity of the camera,
// once per call. smooth_and_validate saves the last orientation in kIntermediate, adds pitches to
// kFollow, blends from the one to the other, and then uses the result to turn an offset that
// places the eye. Its two ways of blending are the ordinary one and vertical_dip, which also
// changes the shared offsets before they are turned. Without a tracked object,
// smooth_without_target does the whole job instead. Scratch addresses are reused between steps, so
// the order of the steps matters.
constexpr std::uint32_t kApplyEffects = 0x40C370;
constexpr std::uint32_t kInitCollisionQuery = 0x4624D0, kQueryZoneCollision = 0x466090;
constexpr std::uint32_t kZoneMask = 1;

// Retail globals.
constexpr std::uint32_t kPitchWord = 0x524A94, kDistanceWord = 0x524A98, kLookOffsetVector = 0x55F948;
constexpr std::uint32_t kDebugCamera = 0x55FA30, kFrameStep = 0x56865C, kLineCheat = 0x56A86C;
constexpr std::uint32_t kCameraQuery = 0x567C74;
constexpr std::uint32_t kTrackedLine = 1907;

// Camera object fields.
constexpr std::uint32_t kPosition = 0x08, kVelocity = 0x4C, kTracked = 0x3A4, kRawPosition = 0x3BC;
constexpr std::uint32_t kFiltered = 0x3C0, kLookAt = 0x3F0, kAirLatch = 0x418, kOrientation = 0x444;
constexpr std::uint32_t kFollow = 0x458, kIntermediate = 0x46C, kUpdateTick = 0x510, kFollowDistance = 0x5D0;
constexpr std::uint32_t kLock = 0x5D4, kDipTimer = 0x5D8, kDipCountdown = 0x5DC, kDipStrength = 0x5E0;
constexpr std::uint32_t kDipHold = 0x5E4, kDistanceCounter = 0x5E8, kLockCounter = 0x60C, kSpeedTerm = 0x61C;
constexpr std::uint32_t kSpeedHistory = 0x620, kLookOffset = 0x63C, kSettle = 0x670;

// Skater fields.
constexpr std::uint32_t kSkaterVelocity = 0x4C, kDipGate = 0x2C68, kAirPitchGate = 0x2DDC, kPhysicsState = 0x30B8;

// Scratch.
constexpr std::uint32_t kEyeAtEntry = 0x7FF01280, kVelocityCopy = 0x7FF01290, kOffset = 0x7FF012A0;
constexpr std::uint32_t kPitchedOffset = 0x7FF012B0, kPitchedTurned = 0x7FF012C0, kTurnedOffset = 0x7FF012D0;
constexpr std::uint32_t kLookOffsetCopy = 0x7FF012E0, kEyeMovement = 0x7FF012F0;
constexpr std::uint32_t kPitched = 0x7FF01400, kPitchRotation = 0x7FF01420, kPitchProduct = 0x7FF01440;
constexpr std::uint32_t kPitchedMatrix = 0x7FF01500, kLineRecord = 0x7FF01540;
// The no-target branch.
constexpr std::uint32_t kClearedA = 0x7FF01200, kClearedB = 0x7FF01250, kToLookAt = 0x7FF01230;
constexpr std::uint32_t kLookDirection = 0x7FF01210, kDown = 0x7FF01220, kTarget = 0x7FF01400;
constexpr std::uint32_t kWorkMatrix = 0x55F958;

constexpr std::uint32_t kStartTicks = 11;
constexpr std::int32_t kFastSpeed = 101, kSpeedCap = 409600;
constexpr std::int32_t kLockPitch = -450, kAirPitch = 200, kSettleTicks = 20;
// kFastRate and kDipRate are Q12 fractions for a frame step of 256 and are scaled by share(): 222
// at a step of 512 becomes 222 * 512 >> 8 = 444. kHalfStep is used as it stands, about half the
// remaining turn per call.
constexpr std::int32_t kFastRate = 711, kDipRate = 222, kHalfStep = 0x7FF;
constexpr std::int32_t kSteepView = 4063;

// The Q12 shares of the frame for a per-tick rate: rate x F / 256.
std::int32_t share(std::int32_t rate, std::int32_t frame_step) { return mul(rate, frame_step) >> 8; }

}  // namespace

// kFollow is both input and result, so the product is built in scratch and only its components are
// copied back. Repeated calls in one frame add up, which is how base pitch and air pitch combine.
void CameraKit::pitch_follow(std::uint32_t camera, std::int32_t angle) {
  about_x(kPitchRotation, word(angle));
  compose(kPitchProduct, camera + kFollow, kPitchRotation);
  copy_components(camera + kFollow, kPitchProduct);
}

// Both ends go into the record before the engine call that prepares it, and the mask mode is set
// after that call; keep this order. The record shares its scratch address with the matrix built
// late in smooth_and_validate, so its result has to be used before then.
void CameraKit::start_line_query(const std::array<std::int32_t, 3>& start, const std::array<std::int32_t, 3>& end) {
  const guest::SLineInfoView line(bridge.memory, kLineRecord);
  for (std::uint32_t i = 0; i < 3; ++i) line.set_line_start(i, start[i]);
  for (std::uint32_t i = 0; i < 3; ++i) line.set_line_end(i, end[i]);
  bridge.engine(kInitCollisionQuery, {kLineRecord});
  line.set_query_mask_mode(0);
}

// 0x40E090 Camera_SmoothAndValidate
void CameraKit::smooth_and_validate(std::uint32_t camera, std::uint32_t rate) {
  follow_caller_precision();
  auto& memory = bridge.memory;
  // The orientation shown last frame is saved as the starting point for whichever blend runs
  // below.
  copy_components(camera + kIntermediate, camera + kOrientation);
  const std::uint32_t skater = views::word_at(memory, camera + kTracked);
  if (skater == 0) {
    smooth_without_target(camera);
    return;
  }
  // The retail check after this stamp, that the object is set, cannot fail here.
  camera_stamp(kTrackedLine);

  const std::int32_t step = tick_step();
  copy_vector(kEyeAtEntry, camera + kPosition);
  copy_vector(kVelocityCopy, skater + kSkaterVelocity);
  const std::uint32_t state = views::word_at(memory, skater + kPhysicsState);
  // Only states 0 and 4 pass this test. In other states the six speed samples stay as they are, so
  // the estimate holds its last value.
  if ((state & ~4u) == 0) {
    // Runs from the oldest slot down so that no sample is overwritten before it has been moved;
    // slot 0 is then free for the new one.
    for (std::uint32_t at = kSpeedHistory + 20; at > kSpeedHistory; at -= 4) {
      views::set_word_at(memory, camera + at, views::word_at(memory, camera + at - 4));
    }
    // Lengths of 101 or more are replaced by a vector of length 100 in Q12. Its dot product is
    // 40960000, the root 6400, and times 64 that is 409600 again, the factor 64 making up for the
    // root of the Q12 scale.
    if (core.vector_length(kVelocityCopy) >= kFastSpeed) set_vector(kVelocityCopy, kSpeedCap, 0, 0);
    const std::int32_t d = math.dot_q12(kVelocityCopy, kVelocityCopy);
    views::set_word_at(memory, camera + kSpeedHistory, d > 0 ? word(mul(64, mathkit::q12::floor_sqrt(d))) : 0);
  }
  std::int32_t sum = 0;
  for (std::uint32_t i = 0; i < 6; ++i) sum = add(sum, views::int_at(memory, camera + kSpeedHistory + 4 * i));
  // Six samples at the cap sum to 2457600; divided by 204 that is 12047, scaled it is 246509, and
  // the final shift leaves v = 60. The product is formed in 64 bits so it cannot overflow before
  // the division.
  const std::int64_t scaled = static_cast<std::int64_t>(sum / 204) * 108000 / 5278;
  const std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(scaled))) >> 12;
  views::set_word_at(memory, camera + kSpeedTerm, word(v));

  const std::int32_t distance = views::global_int(memory, kDistanceWord);
  // Averaging with the old value closes half the gap to distance + 4v + free look on each call.
  // With a distance word of 300, v = 60 and no free look the goal is 540, and a stored 300 goes to
  // 420, 480, 510.
  const std::int32_t follow_distance =
      add(add(add(views::int_at(memory, camera + kFollowDistance), mul(4, v)), distance),
          free_look_value(camera, &freelook::Look::distance)) >> 1;
  views::set_word_at(memory, camera + kFollowDistance, word(follow_distance));
  set_vector(kOffset, 0, 0, sub(0, shl(follow_distance, 12)));

  // After more than three counts of lock, a steeper view is tried in scratch first. The trial eye
  // uses the plain distance word, not the smoothed follow distance.
  if (views::int_at(memory, camera + kLockCounter) > 3) {
    about_x(kPitchRotation, word(kLockPitch));
    compose(kPitched, camera + kFollow, kPitchRotation);
    set_vector(kPitchedOffset, 0, 0, sub(0, shl(distance, 12)));
    to_matrix(kPitched, kPitchedMatrix);
    math.convert_vector(kPitchedMatrix, kPitchedOffset, kPitchedTurned);
    bool clear = true;
    // A nonzero kLineCheat skips the query and counts the line as clear. Otherwise the line runs
    // from the filtered point to the trial eye, and kCameraQuery is raised only around the engine
    // call, so it must be lowered again on this path.
    if (views::global_word(memory, kLineCheat) == 0) {
      const auto start = vector_at(camera + kFiltered);
      const auto turned = vector_at(kPitchedTurned);
      start_line_query(start, {add(start[0], turned[0]), add(start[1], turned[1]), add(start[2], turned[2])});
      views::set_global_word(memory, kCameraQuery, 1);
      const std::uint32_t hit = bridge.engine_value(kQueryZoneCollision, {kLineRecord, kZoneMask});
      guest::SLineInfoView(memory, kLineRecord).set_hit_body(hit);
      views::set_global_word(memory, kCameraQuery, 0);
      clear = hit == 0;
    }
    // Any hit leaves kFollow without the extra pitch, so the view tilts only where nothing stands
    // between the point and the eye.
    if (clear) copy_components(camera + kFollow, kPitched);
  }

  const std::int32_t frame_step = views::global_int(memory, kFrameStep);
  // A timer above zero keeps the dip branch running after the lock has ended, which gives the
  // release time to play out. The debug camera turns the dip off altogether.
  const bool dip = views::global_word(memory, kDebugCamera) == 0 &&
                   ((views::byte_at(memory, camera + kLock) != 0 && views::word_at(memory, skater + kDipGate) != 0) ||
                    views::int_at(memory, camera + kDipTimer) > 0);
  if (!dip) {
    std::int32_t countdown = views::int_at(memory, camera + kSettle);
    bool settling = countdown > 0;
    if (settling) {
      // The unsigned minimum stops the countdown at zero when the step is larger than what is
      // left. settling stays true for this frame even if the countdown has just reached zero.
      countdown = sub(countdown, static_cast<std::uint32_t>(countdown) < static_cast<std::uint32_t>(step) ? countdown : step);
      views::set_word_at(memory, camera + kSettle, word(countdown));
    }
    pitch_follow(camera, static_cast<std::int32_t>(views::global_word(memory, kPitchWord) & 0xFFFF) +
                             free_look_value(camera, &freelook::Look::pitch));
    bridge.thiscall(kApplyEffects, camera);
    if (views::word_at(memory, skater + kAirPitchGate) != 0) {
      if (state == 1) pitch_follow(camera, kAirPitch);
      // State 3 refills the countdown on every frame it lasts, so the slow catch-up below begins
      // to speed up only once that state is over.
      if (state == 3) {
        countdown = kSettleTicks;
        views::set_word_at(memory, camera + kSettle, word(countdown));
        settling = true;
      }
    }
    const std::int32_t counter = views::int_at(memory, camera + kDistanceCounter);
    std::uint32_t t = 0;
    // Counter values 2 to 19 take the fast rate ahead of settling. While settling, the rate climbs
    // as the countdown falls: 51 at 20, 181 at 10 and 311 at 0, so the camera eases back in.
    if (counter >= 2 && counter <= 19) {
      t = word(share(kFastRate, frame_step));
    } else if (settling) {
      t = word(share(add(mul(260, sub(kSettleTicks, countdown)) / 20, 51), frame_step));
    } else {
      std::uint32_t r = rate;
      const std::int32_t look_step = free_look_value(camera, &freelook::Look::step);
      // A free-look step can only raise the caller's rate; a smaller, zero or negative one is
      // ignored.
      if (look_step > 0 && static_cast<std::uint32_t>(look_step) > r) r = static_cast<std::uint32_t>(look_step);
      t = (r * static_cast<std::uint32_t>(frame_step)) >> 8;
    }
    slerp(copy_quaternion(camera + kIntermediate), copy_quaternion(camera + kFollow), t, camera + kOrientation);
  } else {
    vertical_dip(camera, skater, v, step, frame_step);
  }

  // During the first updates the blend just made is thrown away and the camera snaps to kFollow,
  // so it does not swing in from an old orientation.
  if (views::word_at(memory, camera + kUpdateTick) <= kStartTicks) {
    copy_components(camera + kOrientation, camera + kFollow);
    copy_components(camera + kIntermediate, camera + kOrientation);
  }
  to_matrix(camera + kOrientation, kLineRecord);
  math.convert_vector(kLineRecord, kOffset, kTurnedOffset);
  // The look offset is read here, after the branches above, so this frame's dip is already in it.
  // The same holds for kOffset one step earlier.
  copy_vector(kLookOffsetCopy, kLookOffsetVector);
  math.convert_vector(kLineRecord, kLookOffsetCopy, camera + kLookOffset);
  core.vector_add_out(camera + kPosition, camera + kFiltered, kTurnedOffset);
  // Velocity is the eye's movement over this whole call, which is why the position was saved on
  // entry, before anything could move it.
  core.vector_subtract_out(kEyeMovement, camera + kPosition, kEyeAtEntry);
  copy_vector(camera + kVelocity, kEyeMovement);
}

// The dip pulls the camera in and moves the look point down while the lock
// lasts, deepening with the square of its timer and releasing the same way.
void CameraKit::vertical_dip(std::uint32_t camera, std::uint32_t skater, std::int32_t v, std::int32_t step,
                             std::int32_t frame_step) {
  auto& memory = bridge.memory;
  bridge.thiscall(kApplyEffects, camera);
  const std::int32_t o = views::int_at(memory, camera + kDipTimer);
  // Strength is taken from the speed term when the timer is zero and then kept, so later speed
  // changes do not alter a dip under way. Above 30 it is cut to 30, which makes strength / 30 a
  // share of full depth.
  if (o == 0) views::set_word_at(memory, camera + kDipStrength, word(v));
  if (views::int_at(memory, camera + kDipStrength) > 30) views::set_word_at(memory, camera + kDipStrength, 30);
  const std::int32_t strength = views::int_at(memory, camera + kDipStrength);
  const std::uint32_t state = views::word_at(memory, skater + kPhysicsState);
  // Once the air latch is set, the lock holds the dip only in states 1 and 2; otherwise the
  // release branch runs.
  const bool holds = views::byte_at(memory, camera + kLock) != 0 &&
                     (views::byte_at(memory, camera + kAirLatch) == 0 || state == 1 || state == 2);
  const std::uint32_t look_y = kLookOffsetVector + 4, offset_z = kOffset + 8;
  const auto add_to = [&](std::uint32_t at, std::int32_t amount) {
    views::set_word_at(memory, at, word(add(views::int_at(memory, at), amount)));
  };
  if (holds) {
    views::set_word_at(memory, camera + kDipCountdown, 0);
    // Past 6 the depth is constant and equals the square law at 7: 49 * 8000 = 392000 and 49 *
    // 18000 = 882000. At full strength the look offset gets 288000 at timer 6 and 392000 from 7
    // on, so the two formulas meet.
    if (o > 6) {
      add_to(look_y, mul(strength, 392000) / 30);
      add_to(offset_z, mul(strength, 882000) / 30);
      add_to(camera + kDipHold, step);
    } else if (o >= 0) {
      views::set_word_at(memory, camera + kDipHold, 0);
      add_to(look_y, mul(mul(mul(o, o), strength), 8000) / 30);
      // kOffset's z is negative, behind the point, so a positive amount shortens it and brings the
      // eye closer.
      add_to(offset_z, mul(mul(mul(o, o), strength), 18000) / 30);
    }
  } else {
    std::int32_t d = views::int_at(memory, camera + kDipCountdown);
    std::int32_t m = 0;
    const std::int32_t capped = static_cast<std::uint32_t>(o) < 7u ? o : 7;
    // The release starts from the depth the timer had reached, capped at 7, and walks the squares
    // back down. From a timer of 9 with a step of 1, m runs 49, 36, 25, 16, 9, 4, 1, 0.
    if (o > 0 && d == 0) {
      d = add(capped, 1);
      m = mul(capped, capped);
    } else if (o > 0 && d != 1) {
      m = mul(sub(d, 1), sub(d, 1));
    } else {
      d = 1;
      // Together with the step added at the end of the method, -1 brings the timer to 0 when the
      // step is 1, ready for a fresh strength on the next dip.
      views::set_word_at(memory, camera + kDipTimer, word(-1));
      views::set_word_at(memory, camera + kDipHold, 0);
    }
    views::set_word_at(memory, camera + kDipCountdown, word(sub(d, step)));
    add_to(look_y, mul(mul(strength, m), 8000) / 30);
    add_to(offset_z, mul(mul(m, strength), 18000) / 30);
  }
  const std::int32_t look_pitch = free_look_value(camera, &freelook::Look::pitch);
  // Only the free-look pitch is added here; the base pitch word and the air pitch belong to the
  // ordinary branch.
  if (look_pitch != 0) pitch_follow(camera, look_pitch);
  slerp(copy_quaternion(camera + kIntermediate), copy_quaternion(camera + kFollow), word(share(kDipRate, frame_step)),
        camera + kOrientation);
  add_to(camera + kDipTimer, step);
}

void CameraKit::smooth_without_target(std::uint32_t camera) {
  auto& memory = bridge.memory;
  set_vector(kClearedA, 0, 0, 0);
  set_vector(kClearedB, 0, 0, 0);
  core.vector_subtract_out(kToLookAt, camera + kLookAt, camera + kFiltered);
  core.unit_vector(kLookDirection, kToLookAt);
  set_vector(kDown, 0, kOne, 0);
  const std::int32_t y = math.dot_q12(kLookDirection, kDown);
  const auto f = vector_at(kLookDirection);
  std::array<std::int32_t, 3> right{}, up{};
  // Within about 7 degrees of straight up or down the view is almost parallel to the vertical axis
  // and their product shrinks towards zero, so the x axis takes its place. Looking along (0, 1,
  // 0), this gives up (0, 0, -1) and right (1, 0, 0).
  if (y >= -kSteepView && y <= kSteepView) {
    right = outer_product({0, kOne, 0}, f);
    up = outer_product(f, right);
  } else {
    up = outer_product(f, {kOne, 0, 0});
    right = outer_product(up, f);
  }
  write_work_matrix(right, up, f);
  write_quad(memory, kTarget, {0, 0, 0, kOne});
  mark_live(memory, kTarget);
  from_matrix(kWorkMatrix, kTarget);
  write_quad(memory, kTarget, normalised(read_quad(memory, kTarget), math));
  // The byte is a one-shot request: the camera jumps straight to the target rotation once and the
  // byte is cleared, after which later calls blend.
  if (views::byte_at(memory, camera + kRawPosition) != 0) {
    copy_components(camera + kOrientation, kTarget);
    views::set_byte_at(memory, camera + kRawPosition, 0);
  } else {
    slerp(copy_quaternion(camera + kIntermediate), copy_quaternion(kTarget), kHalfStep, camera + kOrientation);
  }
  write_quad(memory, camera + kOrientation, normalised(read_quad(memory, camera + kOrientation), math));
  // No offset is applied on this path: the eye sits on the filtered point itself, and the velocity
  // field is left as it was.
  copy_vector(camera + kPosition, camera + kFiltered);
}

}  // namespace plankrun::runtime::camerakit
