// One frame of a camera: the tracked points refreshed, the debug camera and
// its controls, the settings handed on, the pause and replay freeze, the
// tick and blend steps, free look, the mode step, the smoothing at the
// frame's rate, the sway, and the viewport commit.

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"
#include "runtime/camerakit/camera_layout.h"
#include "runtime/camerakit/free_look_step.h"
#include "runtime/camerakit/quaternion_math.h"
#include "runtime/mathkit/x87.h"
#include "runtime/pcplatform/pad_globals.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;
namespace pads = pcplatform::pads;
using namespace layout;
using namespace qmath;

namespace {

// Runs one frame for a camera object that lives in the game's memory and is reached by field
// offsets. update refreshes the followed points, handles the debug camera and publishes the
// settings, and goes no further while the game is paused or held without the debug camera.
// Otherwise it advances the ticks and the blend, adjusts the look point and pitch, and runs the
// step of the current mode. Most modes then go through smoothing, sway and the viewport commit,
// while the point and death modes commit straight after their own step. What has to last between
// frames sits in camera fields and globals, and the scratch addresses carry operands between
// vector and rotation calls.
constexpr std::uint32_t kVideoPlaying = 0x4CDE70;

// Retail globals.
constexpr std::uint32_t kCameraPlayer = 0x55FA3C, kDebugPermission = 0x56A900;
constexpr std::uint32_t kToggleReleased = 0x55FA4C, kTogglePending = 0x55FA48, kDebugCamera = 0x55FA30;
constexpr std::uint32_t kReplayHold = 0x56A8E0, kDebugCleared = 0x524AA0;
constexpr std::uint32_t kDistanceSetting = 0x524A40, kPitchSetting = 0x524A44, kHeightSetting = 0x524A48;
constexpr std::uint32_t kSavedDistance = 0x55F9A4, kSavedPitch = 0x55F910, kSavedHeight = 0x55F978;
constexpr std::uint32_t kSavedBlend = 0x524AA4;
constexpr std::uint32_t kPitchWord = 0x524A94, kDistanceWord = 0x524A98, kLookOffsetVector = 0x55F948;
constexpr std::uint32_t kPause = 0x561C04, kCleared50 = 0x55FA50, kCleared52 = 0x55FA52;
constexpr std::uint32_t kCurrentView = 0x563A38, kViewBlend = 14;
constexpr std::uint32_t kSnapCheat = 0x56B7F0, kFrameCounter = 0x56A8D4;
constexpr std::uint32_t kNoViewText = 0x524C18, kBadViewText = 0x524BF4, kUnknownModeText = 0x524BD4;
constexpr std::uint32_t kNoViewLine = 3118, kBadViewLine = 3119, kUnknownModeLine = 3311;

// Camera object fields.
constexpr std::uint32_t kPosition = 0x08, kAngles = 0x14, kPlayer = 0xC8, kTracked = 0x3A4, kFollowsTracked = 0x3AC;
constexpr std::uint32_t kPrevious = 0x3B0, kRawPosition = 0x3BC, kFiltered = 0x3C0, kLookAtObject = 0x3DC;
constexpr std::uint32_t kFollowsLookAt = 0x3E0, kLookAtPrevious = 0x3E4, kLookAt = 0x3F0;
constexpr std::uint32_t kBlendValue = 0x40C, kBlendSteps = 0x410, kBlendStep = 0x414;
constexpr std::uint32_t kPitchNudge = 0x434, kLiftGain = 0x436, kOrientation = 0x444, kFollow = 0x458;
constexpr std::uint32_t kIntermediate = 0x46C, kSnapBehind = 0x4A9;
constexpr std::uint32_t kSwayAmplitudes = 0x4F2, kSwayDecays = 0x4F8, kSwaySpeeds = 0x4FC;
constexpr std::uint32_t kMode = 0x504, kUpdateTick = 0x510, kYawOffset = 0x5B4, kBehind = 0x5B8;
constexpr std::uint32_t kPreviousBehind = 0x5C4, kLift = 0x5EC, kLiftTimer = 0x5F0, kDirection = 0x610;
constexpr std::uint32_t kSpeedTerm = 0x61C;

// Skater fields.
constexpr std::uint32_t kObjectPosition = 0x08, kVerticalVelocity = 0x50, kRotation = 0x2E58, kBail = 0x2F64;
constexpr std::uint32_t kPhysicsState = 0x30B8, kUpY = 0x3110, kLiftGate = 0x31EC;

// Scratch.
constexpr std::uint32_t kShiftOne = 0x7FF01600, kDoubled = 0x7FF01610, kFilterSum = 0x7FF01620;
constexpr std::uint32_t kThree = 0x7FF01640;
constexpr std::uint32_t kSnapAxis = 0x7FF01650, kSnapRotated = 0x7FF01660, kSnapShifted = 0x7FF01670;
constexpr std::uint32_t kSnapShift = 0x7FF01680, kSavedPrevious = 0x7FF016F0;
constexpr std::uint32_t kSwayZ = 0x7FF01700, kSwayX = 0x7FF01720, kSwayY = 0x7FF01740;
constexpr std::uint32_t kSway1 = 0x7FF01760, kSway2 = 0x7FF01780, kSway3 = 0x7FF017A0;

// These numbers are stored in the camera's mode word, and the free look gate compares against 1, 2
// and 25 directly, so a renumbering has to cover both.
enum Mode : std::uint32_t { kDefault = 1, kSecond = 2, kPoint = 23, kDeath = 24, kAirFollow = 25 };
constexpr std::uint32_t kRateSlow = 151, kRateStandard = 311, kRateFast = 711;
// Counted in the camera's update tick, which grows by tick_step's result and not by one per frame.
constexpr std::uint32_t kStartSlowTicks = 18;
constexpr std::int32_t kTurnedUp = 101;

// Pad buttons by record index, on the first (0) or the second (1) pad.
bool held(const flat_memory::RetailMemory& memory, std::uint32_t pad, std::uint32_t button) {
  return views::byte_at(memory, pads::button_record(pad, button)) != 0;
}
// Clears the byte after the one held reads, so a button that is down still reads as held for the
// rest of the frame.
void clear_trigger(flat_memory::RetailMemory& memory, std::uint32_t pad, std::uint32_t button) {
  views::set_byte_at(memory, pads::button_record(pad, button) + 1, 0);
}

}  // namespace

// Eases a followed point toward its object: the new value is (2 * object + old value) / 3, so an
// old 0 and an object at 30 give 20. With the raw flag set the object's position is taken
// unchanged. The object address is used as it stands, so the follow flag that update tests must be
// set only while there is an object.
void CameraKit::refresh_point(std::uint32_t camera, std::uint32_t previous, std::uint32_t filtered,
                              std::uint32_t object_field) {
  auto& memory = bridge.memory;
  const std::uint32_t object = views::word_at(memory, camera + object_field);
  // Has to come before the filtered point is overwritten, since the sum below uses the old value
  // and frame_rate later compares the two to see whether the point moved.
  copy_vector(camera + previous, camera + filtered);
  if (views::byte_at(memory, camera + kRawPosition) != 0) {
    copy_vector(camera + filtered, object + kObjectPosition);
    return;
  }
  views::set_word_at(memory, kShiftOne, 1);
  core.vector_shift_left_out(kDoubled, object + kObjectPosition, kShiftOne);
  core.vector_add_out(kFilterSum, kDoubled, camera + previous);
  views::set_word_at(memory, kThree, 3);
  core.vector_div_out(camera + filtered, kFilterSum, kThree);
}

// Toggles the debug camera on a fresh press and applies its controls. A press counts as pending
// only if the button was seen released before, so holding it down toggles once. The pending mark
// stays set until permission and the held button coincide.
void CameraKit::debug_camera(std::uint32_t camera) {
  auto& memory = bridge.memory;
  const auto global = [&](std::uint32_t at) { return views::global_int(memory, at); };
  const auto set = [&](std::uint32_t at, std::int32_t value) { views::set_global_word(memory, at, word(value)); };
  if (held(memory, 0, 15)) {
    if (global(kToggleReleased) != 0) set(kTogglePending, 1);
    set(kToggleReleased, 0);
  } else {
    set(kToggleReleased, 1);
  }
  // Read before the toggle and replaced by it, so the controls already work in the frame that
  // turns the camera on and stop in the frame that turns it off.
  bool controls = global(kDebugCamera) != 0;
  if (global(kDebugPermission) != 0 && global(kTogglePending) != 0 && held(memory, 0, 15)) {
    clear_trigger(memory, 1, 6);
    clear_trigger(memory, 1, 7);
    // The flag flips between 0 and 1, and the same value goes into the replay hold. While it is
    // on, update therefore takes its hold branch, which moves the camera without ticks, mode steps
    // or sway.
    const std::int32_t on = global(kDebugCamera) ^ 1;
    set(kDebugCamera, on);
    set(kDebugCleared, 0);
    clear_trigger(memory, 0, 5);
    set(kTogglePending, 0);
    clear_trigger(memory, 0, 15);
    clear_trigger(memory, 0, 14);
    set(kReplayHold, on);
    // Saved only when turning on, so the restore button below returns to the values from before
    // the debug changes.
    if (on != 0) {
      set(kSavedHeight, global(kHeightSetting));
      set(kSavedDistance, global(kDistanceSetting));
      set(kSavedPitch, global(kPitchSetting));
      set(kSavedBlend, views::int_at(memory, camera + kBlendValue));
    }
    controls = on != 0;
  }
  if (!controls) return;
  const auto add_to_camera = [&](std::uint32_t at, std::int32_t by) {
    views::set_word_at(memory, camera + at, word(add(views::int_at(memory, camera + at), by)));
  };
  // Runs before the adjustments, so a button held together with the restore changes the restored
  // values.
  if (held(memory, 1, 14)) {
    set(kHeightSetting, global(kSavedHeight));
    set(kDistanceSetting, global(kSavedDistance));
    set(kPitchSetting, global(kSavedPitch));
    views::set_word_at(memory, camera + kBlendValue, word(global(kSavedBlend)));
  }
  if (held(memory, 0, 1)) add_to_camera(kBlendValue, -1);
  if (held(memory, 0, 2)) add_to_camera(kBlendValue, 1);
  if (held(memory, 0, 0)) views::set_word_at(memory, camera + kBlendValue, 256);
  if (held(memory, 1, 1)) add_to_camera(kYawOffset, -10);
  if (held(memory, 1, 2)) add_to_camera(kYawOffset, 10);
  const bool coarse = held(memory, 1, 15);
  // h is 4096 - s, a step of -s on the 12-bit pitch. A pitch of 4 plus 4088 gives 4092, which is
  // -4 wrapped into the circle, and the mask below keeps the sum within 0 to 4095.
  const std::int32_t s = coarse ? 32 : 8, h = coarse ? 4064 : 4088;
  if (held(memory, 1, 8)) set(kDistanceSetting, sub(global(kDistanceSetting), s));
  if (held(memory, 1, 9)) set(kDistanceSetting, add(global(kDistanceSetting), s));
  set(kPitchSetting,
      add(add(global(kPitchSetting), held(memory, 1, 10) ? h : 0), held(memory, 1, 11) ? s : 0) & 0xFFF);
  if (held(memory, 1, 4)) set(kHeightSetting, sub(global(kHeightSetting), s));
  if (held(memory, 1, 5)) set(kHeightSetting, add(global(kHeightSetting), s));
}

// The angle of one sway axis: the amplitude times the sine of the speed's
// phase in the frame counter, in the caller's precision.
std::int32_t CameraKit::sway_angle(std::uint32_t camera, std::uint32_t speed_field, std::uint32_t amplitude_field) {
  namespace x87 = mathkit::x87;
  auto& memory = bridge.memory;
  const int precision = math.precision;
  // The product wraps at 32 bits, which is harmless as only the low 12 bits count. Speed 50 at
  // frame 100 gives 5000, so the phase is 904 of 4096.
  const std::uint32_t phase = (views::half_at(memory, camera + speed_field) *
                               views::global_word(memory, kFrameCounter)) & 0xFFF;
  // Each operation is rounded on its own to the current precision. Folding the constants together
  // could change the last bits and with them the truncated sine.
  x87::Extended x = x87::round_mode(static_cast<x87::Extended>(phase) / 4096.0L, precision);
  x = x87::round_mode(x * static_cast<x87::Extended>(6.2831855f), precision);
  const x87::Extended s = x87::round_mode(x87::fsin(x) * 4096.0L, precision);
  const std::int32_t sine = x87::truncate(s);
  const auto amplitude = static_cast<std::int32_t>(static_cast<std::int16_t>(views::half_at(memory, camera + amplitude_field)));
  // The sine is scaled by 4096, and the division rounds toward zero for both signs: amplitude 25
  // with sine 2048 gives 12, with -2048 gives -12. A right shift would give -13.
  return mul(amplitude, sine) / 4096;
}

// Follows the target, with two extra cases when a skater is tracked. The switch to air follow only
// changes the stored mode; update has already picked its branch, so the new mode acts from the
// next frame.
void CameraKit::default_mode_step(std::uint32_t camera) {
  auto& memory = bridge.memory;
  const std::uint32_t skater = views::word_at(memory, camera + kTracked);
  if (skater == 0) {
    follow_target(camera);
    return;
  }
  if (views::int_at(memory, skater + kUpY) >= kTurnedUp && views::word_at(memory, skater + kPhysicsState) == 1) {
    views::set_word_at(memory, camera + kMode, kAirFollow);
  }
  // Rebuilds the direction from the skater's rotation and writes the same vector, shifted left by
  // 12, to both the current and the previous behind position, so no difference is left between
  // them. The flag stays set here because frame_rate still needs it.
  if (views::byte_at(memory, camera + kSnapBehind) != 0) {
    set_vector(kSnapAxis, 0, 0, -kOne);
    math.convert_vector(skater + kRotation, kSnapAxis, kSnapRotated);
    copy_vector(camera + kDirection, kSnapRotated);
    views::set_word_at(memory, kSnapShift, 12);
    core.vector_shift_left_out(kSnapShifted, kSnapRotated, kSnapShift);
    copy_vector(camera + kPreviousBehind, kSnapShifted);
    copy_vector(camera + kBehind, kSnapShifted);
  }
  follow_target(camera);
}

// Picks the smoothing rate, with the first matching rule winning. It also consumes the snap flag,
// so it should run once per frame and after the mode step. During a bail it returns before
// reaching the flag, which then waits for a later frame.
std::uint32_t CameraKit::frame_rate(std::uint32_t camera) {
  auto& memory = bridge.memory;
  const std::uint32_t skater = views::word_at(memory, camera + kTracked);
  if (skater != 0 && views::word_at(memory, skater + kBail) != 0) return kRateStandard;
  if (views::byte_at(memory, camera + kSnapBehind) != 0) {
    views::set_byte_at(memory, camera + kSnapBehind, 0);
    return kRateFast;
  }
  if (vectors_equal(camera + kPrevious, camera + kFiltered)) return kRateSlow;
  // The comparison is unsigned, so a negative term counts as large and does not select the slow
  // rate.
  if (views::word_at(memory, camera + kSpeedTerm) < 4) return kRateSlow;
  if (skater == 0 || views::word_at(memory, skater + kPhysicsState) != 1) return kRateStandard;
  // With physics state 1, tick 17 still gets 311 and tick 18 gets 151.
  return views::word_at(memory, camera + kUpdateTick) >= kStartSlowTicks ? kRateSlow : kRateStandard;
}

// Turns the orientation by the three sway angles, then shrinks each amplitude toward zero by its
// decay times n ticks. Index 0 is the x axis, 1 is y and 2 is z in the amplitudes, decays and
// speeds alike.
void CameraKit::apply_sway(std::uint32_t camera, std::int32_t n) {
  auto& memory = bridge.memory;
  std::int32_t amplitudes[3];
  bool any = false;
  for (std::uint32_t i = 0; i < 3; ++i) {
    // Kept as a copy because the last loop needs the sign from before the decay.
    amplitudes[i] = static_cast<std::int16_t>(views::half_at(memory, camera + kSwayAmplitudes + 2 * i));
    any = any || amplitudes[i] != 0;
  }
  if (!any) return;
  about_z(kSwayZ, word(sway_angle(camera, kSwaySpeeds + 4, kSwayAmplitudes + 4)));
  about_x(kSwayX, word(sway_angle(camera, kSwaySpeeds, kSwayAmplitudes)));
  about_y(kSwayY, word(sway_angle(camera, kSwaySpeeds + 2, kSwayAmplitudes + 2)));
  // The order matters, since rotations don't commute: y is composed ahead of the orientation, x
  // and z after it. The result goes through scratch and is copied back at the end, so no step
  // reads a half-written orientation.
  compose(kSway1, kSwayY, camera + kOrientation);
  compose(kSway2, kSway1, kSwayX);
  compose(kSway3, kSway2, kSwayZ);
  copy_components(camera + kOrientation, kSway3);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t decay = mul(static_cast<std::int32_t>(views::byte_at(memory, camera + kSwayDecays + i)), n);
    const std::int32_t a = amplitudes[i];
    views::set_half_at(memory, camera + kSwayAmplitudes + 2 * i, word(a < 0 ? add(a, decay) : sub(a, decay)) & 0xFFFF);
  }
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t now = static_cast<std::int16_t>(views::half_at(memory, camera + kSwayAmplitudes + 2 * i));
    // A changed sign means the decay went past zero. Amplitude 4 with decay 3 over 2 ticks gives
    // -2 and is set to 0; an axis already at 0 goes to -6 and is set back the same way. Without
    // this a finished sway would keep swinging around zero.
    if ((now < 0) != (amplitudes[i] < 0)) views::set_half_at(memory, camera + kSwayAmplitudes + 2 * i, 0);
  }
}

// 0x40F850 Camera_Update
void CameraKit::update(std::uint32_t camera) {
  follow_caller_precision();
  auto& memory = bridge.memory;
  views::set_global_word(memory, kCameraPlayer, views::half_at(memory, camera + kPlayer));
  if (views::byte_at(memory, camera + kFollowsTracked) != 0) refresh_point(camera, kPrevious, kFiltered, kTracked);
  if (views::byte_at(memory, camera + kFollowsLookAt) != 0) {
    refresh_point(camera, kLookAtPrevious, kLookAt, kLookAtObject);
  }
  // Comes before the settings are copied below, so a changed distance, pitch or height takes
  // effect in the same frame.
  debug_camera(camera);
  views::set_global_word(memory, kPitchWord, views::global_word(memory, kPitchSetting));
  views::set_global_word(memory, kDistanceWord, views::global_word(memory, kDistanceSetting));
  // Moves the whole-number height to 20.12: the default -108 becomes -442368.
  set_vector(kLookOffsetVector, 0, shl(views::global_int(memory, kHeightSetting), 12), 0);
  // The points, debug controls and published settings are already updated here, so they keep
  // running during a pause, while ticks, blend and sway stand still.
  if (views::global_word(memory, kPause) != 0) return;
  if (views::global_word(memory, kReplayHold) != 0) {
    if (views::global_word(memory, kDebugCamera) == 0) return;
    follow_target(camera);
    smooth_and_validate(camera, kRateStandard);
    // Both the intermediate and the final orientation take the follow rotation directly, so no
    // eased rotation from earlier frames is left in them.
    copy_components(camera + kIntermediate, camera + kFollow);
    copy_components(camera + kOrientation, camera + kIntermediate);
    commit_viewport(camera);
    return;
  }
  views::set_global_half(memory, kCleared50, 0);
  views::set_global_half(memory, kCleared52, 0);
  // The number of ticks this frame covers; the tick counter, blend, lift and sway decay all scale
  // with it.
  const std::int32_t n = tick_step();
  views::set_word_at(memory, camera + kUpdateTick, word(add(views::int_at(memory, camera + kUpdateTick), n)));
  // Steps one tick at a time so the blend cannot run past its end: with 3 steps left and n = 5,
  // the step is added three times and the other two passes do nothing.
  for (std::int32_t i = 0; i < n; ++i) {
    const std::uint32_t steps = views::half_at(memory, camera + kBlendSteps);
    if (steps == 0) continue;
    views::set_word_at(memory, camera + kBlendValue,
                       word(add(views::int_at(memory, camera + kBlendValue), views::int_at(memory, camera + kBlendStep))));
    views::set_half_at(memory, camera + kBlendSteps, steps - 1);
  }
  // A view pointer of 0 or -1 is reported and not written through.
  const std::uint32_t view = views::global_word(memory, kCurrentView);
  camera_stamp(kNoViewLine);
  if (view == 0) bridge.services.assert_failed(kNoViewText);
  camera_stamp(kBadViewLine);
  if (view == 0xFFFFFFFFu) bridge.services.assert_failed(kBadViewText);
  if (view != 0 && view != 0xFFFFFFFFu) {
    // The view takes only the low 16 bits, while the camera keeps the full word.
    views::set_half_at(memory, view + kViewBlend, views::word_at(memory, camera + kBlendValue) & 0xFFFF);
  }
  // Uses the position from before this frame's move, so the mode steps start with current angles.
  // The common path computes them again after smoothing, but the point and death branches return
  // without that second call.
  core.look_angles(camera + kAngles, camera + kPosition, camera + kLookAt);

  const std::uint32_t skater = views::word_at(memory, camera + kTracked);
  const auto camera_int = [&](std::uint32_t at) { return views::int_at(memory, camera + at); };
  const auto set_camera = [&](std::uint32_t at, std::int32_t value) { views::set_word_at(memory, camera + at, word(value)); };
  const std::int32_t lift_gain = static_cast<std::int16_t>(views::half_at(memory, camera + kLiftGain));
  if (skater != 0 && views::half_at(memory, skater + kLiftGate) != 0 && lift_gain != 0) {
    const std::int32_t v = views::int_at(memory, skater + kVerticalVelocity);
    // The timer grows by n while the velocity is negative and shrinks by n otherwise, zero
    // included.
    set_camera(kLiftTimer, add(camera_int(kLiftTimer), v < 0 ? n : sub(0, n)));
    // Adds up over frames: velocity -8192, n = 2 and gain 3 add 2 * 2 * 3 = 12. The sign is turned
    // before the shift, which rounds down, so a velocity of 1 counts as -1 and a velocity of -1 as
    // 0.
    set_camera(kLift, add(camera_int(kLift), mul(mul(sub(0, v) >> 12, n), lift_gain)));
    // The lift goes into the filtered point itself, so the next refresh carries it on as the old
    // value, and frame_rate sees it as movement.
    if (camera_int(kLiftTimer) > 0) set_camera(kFiltered + 4, add(camera_int(kFiltered + 4), camera_int(kLift)));
  } else {
    set_camera(kLift, 0);
    set_camera(kLiftTimer, 0);
  }
  const std::int32_t nudge = static_cast<std::int16_t>(views::half_at(memory, camera + kPitchNudge));
  if (skater != 0 && nudge != 0) {
    // Works on the pitch word copied from the setting earlier in this frame, so the nudge doesn't
    // build up. With pitch 150 and nudge 10, a negative velocity gives 140, a positive one 145,
    // and zero leaves 150.
    const auto pitch = [&] { return views::global_int(memory, kPitchWord); };
    if (views::int_at(memory, skater + kVerticalVelocity) < 0) views::set_global_word(memory, kPitchWord, word(sub(pitch(), nudge)));
    if (views::int_at(memory, skater + kVerticalVelocity) > 0) {
      views::set_global_word(memory, kPitchWord, word(sub(pitch(), nudge >> 1)));
    }
    // Brings the result back into the 12-bit circle, so -6 becomes 4090.
    views::set_global_word(memory, kPitchWord, word(pitch()) & 0xFFF);
  }
  // The snap below may replace the previous point for the mode step. The saved value is put back
  // before frame_rate, whose movement test needs the real one.
  copy_vector(kSavedPrevious, camera + kPrevious);
  if (views::global_word(memory, kSnapCheat) != 0 && bridge.engine_value(kVideoPlaying) == 0) {
    views::set_byte_at(memory, camera + kSnapBehind, 1);
    copy_vector(camera + kPrevious, skater + kObjectPosition);
  }
  // Runs after the tick update and before the mode step, so its gate sees this frame's tick but
  // the mode chosen earlier.
  freelook::step(memory, camera);

  switch (views::word_at(memory, camera + kMode)) {
    case kDefault:
      default_mode_step(camera);
      break;
    case kSecond:
      mode_2(camera);
      break;
    case kPoint:
      point_mode(camera);
      commit_viewport(camera);
      return;
    case kDeath:
      death_mode(camera);
      commit_viewport(camera);
      return;
    // Follows and smooths at the fast rate first, then joins the common path, which follows and
    // smooths a second time.
    case kAirFollow:
      follow_target(camera);
      smooth_and_validate(camera, kRateFast);
      // Leaving needs a physics state other than 1, while default_mode_step enters air follow only
      // in state 1 with the up component at 101 or more. The call below therefore can't undo the
      // change in the same frame.
      if (skater != 0 && views::word_at(memory, skater + kPhysicsState) != 1 &&
          views::word_at(memory, skater + kBail) == 0 && views::int_at(memory, skater + kUpY) < 0) {
        guest::CCameraView(memory, camera).set_camera_mode(kDefault);
      }
      default_mode_step(camera);
      break;
    // An unknown mode is reported, but the frame still gets smoothing, sway and a commit from the
    // last follow state.
    default:
      camera_stamp(kUnknownModeLine);
      bridge.services.assert_failed(kUnknownModeText);
      break;
  }
  copy_vector(camera + kPrevious, kSavedPrevious);
  smooth_and_validate(camera, frame_rate(camera));
  // Repeated because smoothing may have moved the camera since the first call.
  core.look_angles(camera + kAngles, camera + kPosition, camera + kLookAt);
  // Applied after smoothing, so this frame's shake reaches the viewport at its full angle.
  apply_sway(camera, n);
  commit_viewport(camera);
}

}  // namespace plankrun::runtime::camerakit
