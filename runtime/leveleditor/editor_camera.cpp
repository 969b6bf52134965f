// The editor camera: four view presets orbiting the placement cursor,
// quarter turns of the park, preset adjustment while the adjust button is
// held, the view matrix and eye point kept off the park's edge planes, pad
// directions turned to match the view, and the facing the cursor is told.

#include <cstdint>

#include "runtime/bridge/scalar_views.h"
#include "runtime/leveleditor/editor_layout.h"
#include "runtime/leveleditor/editor_routines.h"
#include "runtime/leveleditor/level_editor.h"
#include "runtime/worldkit/world_arithmetic.h"

namespace plankrun::runtime::leveleditor {

namespace {

namespace views = core::views;
using namespace layout;
using namespace routines;

// Distance along the view axis of each preset, world units x 4096.
constexpr std::int32_t kBack[kCameraPresets] = {-1545 * 4096, -2645 * 4096, -3645 * 4096, -4300 * 4096};
// Angles count 4096 to a full turn, so 340 is about 30 degrees and the pitch of 1024 in the last
// preset is a quarter turn. These are starting values: camera_init copies them into the camera,
// and adjustment changes only the copies.
constexpr std::int32_t kPresetYaw[kCameraPresets] = {340, 340, 0, 0};
constexpr std::int32_t kPresetPitch[kCameraPresets] = {568, 455, 455, 1024};
// Used in unsigned comparisons, so one test covers both ends of the band.
constexpr std::uint32_t kEdgeBand = 30;
constexpr std::int32_t kOuterPlane = 1020;

// Zero is a class of its own, so moving from a positive value to exactly 0 counts as a change in
// camera_look.
std::int32_t sign_class(std::int32_t v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// An eye coordinate less than 30 units inside an edge plane of the park, or
// inside the plane 1020 units further out, goes 2 units beyond that plane.
std::int32_t nudge(std::int32_t half, std::int32_t v) {
  using worldkit::wrap_add;
  using worldkit::wrap_sub;
  // A coordinate already past the plane gives a negative difference, which is huge when unsigned
  // and fails the test. With half = 1000, 980 becomes 1002, while 970 and 1001 stay as they are.
  if (static_cast<std::uint32_t>(wrap_sub(half, v)) < kEdgeBand) v = wrap_add(half, 2);
  if (static_cast<std::uint32_t>(wrap_add(half, v)) < kEdgeBand) v = wrap_sub(wrap_sub(0, half), 2);
  const std::int32_t outer = wrap_add(half, kOuterPlane);
  if (static_cast<std::uint32_t>(wrap_sub(outer, v)) < kEdgeBand) v = wrap_add(outer, 2);
  if (static_cast<std::uint32_t>(wrap_add(outer, v)) < kEdgeBand) v = wrap_sub(wrap_sub(0, outer), 2);
  return v;
}

}  // namespace

// Starts on preset 1 with no turn. The target is not set here, so camera_set_target has to supply
// it before a view is built. The stored look direction of 0 makes the first camera_look report a
// change unless its x and z are both 0.
std::uint32_t LevelEditor::camera_init(std::uint32_t camera) {
  views::set_word_at(memory, camera + kCameraPreset, 1);
  views::set_word_at(memory, camera + kCameraTurnShown, 0);
  views::set_word_at(memory, camera + kCameraTurnTarget, 0);
  for (std::uint32_t m = 0; m < kCameraPresets; ++m) {
    views::set_word_at(memory, camera + kCameraYaw + 4 * m, static_cast<std::uint32_t>(kPresetYaw[m]));
    views::set_word_at(memory, camera + kCameraPitch + 4 * m, static_cast<std::uint32_t>(kPresetPitch[m]));
  }
  views::set_word_at(memory, camera + kCameraState, kCameraSteady);
  views::set_byte_at(memory, camera + kCameraAdjusting, 0);
  views::set_word_at(memory, camera + kCameraLookX, 0);
  views::set_word_at(memory, camera + kCameraLookZ, 0);
  return camera;
}

// The target must be in world units times 4096, because camera_view adds it to an offset in that
// scale before shifting down by 12.
void LevelEditor::camera_set_target(std::uint32_t camera, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  views::set_word_at(memory, camera + kCameraTarget, x);
  views::set_word_at(memory, camera + kCameraTarget + 4, y);
  views::set_word_at(memory, camera + kCameraTarget + 8, z);
}

// Moves on to the next preset, with 3 going back to 0, and leaves the turn angles alone. It also
// ends an adjustment in progress.
void LevelEditor::camera_next_quarter(std::uint32_t camera) {
  const std::uint32_t next = views::word_at(memory, camera + kCameraPreset) + 1;
  views::set_word_at(memory, camera + kCameraPreset, next < kCameraPresets ? next : 0);
  views::set_word_at(memory, camera + kCameraState, kCameraSteady);
  views::set_byte_at(memory, camera + kCameraAdjusting, 0);
}

// Builds the rotation from the preset's pitch and the given yaw, turns a vector that points back
// along the view axis by it, and adds the target. The position buffer first holds the turned
// offset and then the eye point. The preset's stored yaw is not read here, so callers add it to
// the turn themselves.
void LevelEditor::camera_view(std::uint32_t camera, std::uint32_t yaw, std::uint32_t matrix, std::uint32_t position) {
  const std::uint32_t m = views::word_at(memory, camera + kCameraPreset);
  const std::int32_t distance = m < kCameraPresets ? kBack[m] : 0;
  const std::uint32_t pitch = views::word_at(memory, camera + kCameraPitch + 4 * (m & 3)) & 0xFFFF;
  // The angles are stored negated as 16-bit values, so a pitch of 455 becomes 65081.
  views::set_half_at(memory, kViewAngles, (0u - pitch) & 0xFFFF);
  views::set_half_at(memory, kViewAngles + 2, (0u - (yaw & 0xFFF)) & 0xFFFF);
  views::set_half_at(memory, kViewAngles + 4, 0);
  views::set_word_at(memory, kViewOffset, 0);
  views::set_word_at(memory, kViewOffset + 4, 0);
  views::set_word_at(memory, kViewOffset + 8, static_cast<std::uint32_t>(distance));
  // The matrix has to be complete before the next call, which uses it to turn the offset.
  engine_fill(kRotationFromAngles, {kViewAngles, matrix}, {}, matrix, kMatrixBytes);
  engine_fill(kMatrixConvert, {matrix, kViewOffset, position}, {}, position, kVectorBytes);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const std::int32_t eye = worldkit::wrap_add(views::int_at(memory, camera + kCameraTarget + 4 * i),
                                                views::int_at(memory, position + 4 * i));
    // Added in fixed point and shifted once at the end, so the fractions of target and offset both
    // count. The result is in whole world units.
    views::set_word_at(memory, position + 4 * i, static_cast<std::uint32_t>(eye >> 12));
  }
}

// Advances the turn or handles the buttons, then rebuilds the drawn view in either case. While a
// turn runs, the buttons are not looked at, so adjustment and a new turn wait until the camera is
// steady.
void LevelEditor::camera_update(std::uint32_t camera) {
  const std::int32_t state = views::int_at(memory, camera + kCameraState);
  if (state == kCameraTurning) {
    const std::uint32_t old_turn = views::word_at(memory, camera + kCameraTurnShown);
    const std::uint32_t new_turn = old_turn + kTurnStep;
    views::set_word_at(memory, camera + kCameraTurnShown, new_turn);
    // The two values differ in a quarter bit or higher only when the step has crossed a quarter
    // boundary, which ends the turn.
    if ((old_turn ^ new_turn) >= static_cast<std::uint32_t>(kQuarterTurn)) {
      // Drops any overshoot and wraps a full turn: 1030 becomes 1024, and 4100 becomes 0.
      views::set_word_at(memory, camera + kCameraTurnShown, new_turn & 0xC00);
      views::set_word_at(memory, camera + kCameraState, kCameraSteady);
    }
  } else if (state == kCameraSteady) {
    bool adjusting = views::byte_at(memory, camera + kCameraAdjusting) != 0;
    if (!adjusting) {
      if (views::byte_at(memory, kAdjustButton) != 0) {
        views::set_byte_at(memory, camera + kCameraAdjusting, 1);
        // Cleared at the start of each hold, so that the release can tell a plain tap from a hold
        // that changed the view.
        views::set_byte_at(memory, camera + kCameraAdjusted, 0);
        adjusting = true;
      }
      if (views::byte_at(memory, kTurnButton) != 0) {
        // The press is used up here, so one press gives one quarter turn.
        views::set_byte_at(memory, kTurnButton, 0);
        // The target jumps ahead at once while the shown turn follows step by step. camera_look
        // uses the target, so the cursor can be told the new facing before the view arrives.
        views::set_word_at(memory, camera + kCameraTurnTarget,
                           views::word_at(memory, camera + kCameraTurnTarget) + kQuarterTurn);
        views::set_word_at(memory, camera + kCameraState, kCameraTurning);
        engine(kPlaySound, {kTurnSound, kSoundVolume, 0});
      }
    }
    if (adjusting) {
      const std::uint32_t m = views::word_at(memory, camera + kCameraPreset) & 3;
      const std::uint32_t yaw = camera + kCameraYaw + 4 * m, pitch = camera + kCameraPitch + 4 * m;
      const auto adjust_yaw = [&](std::int32_t step) {
        views::set_byte_at(memory, camera + kCameraAdjusted, 1);
        // The mask wraps the yaw in both directions, so a step below 0 continues from just under
        // 4096.
        views::set_word_at(memory, yaw, static_cast<std::uint32_t>(views::int_at(memory, yaw) + step) & 0xFFF);
      };
      const auto adjust_pitch = [&](std::int32_t step) {
        views::set_byte_at(memory, camera + kCameraAdjusted, 1);
        std::int32_t value = worldkit::wrap_add(views::int_at(memory, pitch), step);
        // Unlike the yaw, the pitch stops at its limits and does not wrap.
        if (value > kPitchMax) value = kPitchMax;
        if (value < kPitchMin) value = kPitchMin;
        views::set_word_at(memory, pitch, static_cast<std::uint32_t>(value));
      };
      if (views::byte_at(memory, kLeftHeld) != 0) adjust_yaw(-kAdjustStep);
      if (views::byte_at(memory, kRightHeld) != 0) adjust_yaw(kAdjustStep);
      if (views::byte_at(memory, kUpHeld) != 0) adjust_pitch(kAdjustStep);
      if (views::byte_at(memory, kDownHeld) != 0) adjust_pitch(-kAdjustStep);
      if (views::byte_at(memory, kAdjustButton) == 0) {
        views::set_byte_at(memory, camera + kCameraAdjusting, 0);
        // Discards a turn press made during the hold, which would otherwise start a turn on the
        // next update.
        views::set_byte_at(memory, kTurnButton, 0);
        // A tap without adjustment moves to the next preset.
        if (views::byte_at(memory, camera + kCameraAdjusted) == 0) camera_next_quarter(camera);
      }
    }
  }

  // Read again because releasing the button may just have changed the preset.
  const std::uint32_t preset = views::word_at(memory, camera + kCameraPreset) & 3;
  camera_view(camera,
              views::word_at(memory, camera + kCameraYaw + 4 * preset) +
                  views::word_at(memory, camera + kCameraTurnShown),
              kViewMatrix, kViewPosition);
  // Half the park's extent, as the park is centred on the origin: 20 columns of size 96 give
  // planes at -960 and 960. Only x and z are nudged, after camera_view has stored the eye in whole
  // units; the height stays.
  const std::int32_t half_x = worldkit::wrap_mul(views::int_at(memory, kCellSize), views::int_at(memory, kGridColumns)) >> 1;
  const std::int32_t half_z = worldkit::wrap_mul(views::int_at(memory, kCellSize), views::int_at(memory, kGridRows)) >> 1;
  views::set_word_at(memory, kViewPosition, static_cast<std::uint32_t>(nudge(half_x, views::int_at(memory, kViewPosition))));
  views::set_word_at(memory, kViewPosition + 8,
                     static_cast<std::uint32_t>(nudge(half_z, views::int_at(memory, kViewPosition + 8))));
}

// Turns pad bits into park directions for the view as shown now. Bits 1 and 2 are minus and plus
// x, 4 and 8 minus and plus z; if both bits of a pair are set, the minus one wins.
std::uint32_t LevelEditor::camera_direction(std::uint32_t camera, std::uint32_t bits) {
  const std::int32_t x = (bits & 1) != 0 ? -1 : ((bits & 2) != 0 ? 1 : 0);
  const std::int32_t z = (bits & 4) != 0 ? -1 : ((bits & 8) != 0 ? 1 : 0);
  const std::uint32_t preset = views::word_at(memory, camera + kCameraPreset) & 3;
  const std::uint32_t yaw = (views::word_at(memory, camera + kCameraYaw + 4 * preset) +
                             views::word_at(memory, camera + kCameraTurnShown)) & 0xFFF;
  std::int32_t nx = x, nz = z;
  // Each range reaches 512 either side of a quarter, so the yaw is rounded to the nearest one. A
  // yaw of 340 changes nothing; with a quarter turn it is 1364, and bit 1 (x = -1, z = 0) becomes
  // nx = 0, nz = 1, which returns 8.
  if (yaw >= 512 && yaw < 1536) {
    nx = z, nz = -x;
  } else if (yaw >= 1536 && yaw < 2560) {
    nx = -x, nz = -z;
  } else if (yaw >= 2560 && yaw < 3584) {
    nx = -z, nz = x;
  }
  return (nx < 0 ? 1u : (nx > 0 ? 2u : 0u)) | (nz < 0 ? 4u : (nz > 0 ? 8u : 0u));
}

// Works out the view direction for the end of the current turn and returns 1 when the sign of its
// x or z differs from the previous call. It builds into its own matrix and position, so the drawn
// view is not disturbed. Three halfwords are written to out on each call, changed or not.
std::uint32_t LevelEditor::camera_look(std::uint32_t camera, std::uint32_t out) {
  const std::uint32_t preset = views::word_at(memory, camera + kCameraPreset) & 3;
  camera_view(camera,
              views::word_at(memory, camera + kCameraYaw + 4 * preset) +
                  views::word_at(memory, camera + kCameraTurnTarget),
              kLookMatrix, kLookPosition);
  // Offsets 4, 10 and 16 are the third column of a matrix of halfwords with rows of 6 bytes. They
  // are read as signed, since the sign is what gets compared.
  const std::int32_t x = views::short_at(memory, kLookMatrix + 4);
  const std::int32_t y = views::short_at(memory, kLookMatrix + 10);
  const std::int32_t z = views::short_at(memory, kLookMatrix + 16);
  views::set_half_at(memory, out, static_cast<std::uint32_t>(x) & 0xFFFF);
  views::set_half_at(memory, out + 2, static_cast<std::uint32_t>(y) & 0xFFFF);
  views::set_half_at(memory, out + 4, static_cast<std::uint32_t>(z) & 0xFFFF);
  const bool changed = sign_class(x) != sign_class(views::int_at(memory, camera + kCameraLookX)) ||
                       sign_class(z) != sign_class(views::int_at(memory, camera + kCameraLookZ));
  // Stored on each call, so the next comparison is against the latest direction and not the last
  // one reported as changed.
  views::set_word_at(memory, camera + kCameraLookX, static_cast<std::uint32_t>(x));
  views::set_word_at(memory, camera + kCameraLookZ, static_cast<std::uint32_t>(z));
  return changed ? 1 : 0;
}

}  // namespace plankrun::runtime::leveleditor
