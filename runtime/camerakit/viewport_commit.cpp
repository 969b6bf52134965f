// The camera's per-frame output: the eye, the look-at point and the view
// matrix in the viewport record of the current camera player. While the
// target skater is in physics state 5 the eye stays at the last offset from
// the tracked position and the orientation at the last one seen.

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"
#include "runtime/camerakit/quaternion_math.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;
using namespace qmath;

namespace {

constexpr std::uint32_t kViewports = 0x55F7CC, kViewportSize = 164, kCameraPlayer = 0x55FA3C;
constexpr std::uint32_t kLookOffsetVector = 0x55F948;
constexpr std::uint32_t kSkaterPhysicsState = 0x30B8;
constexpr std::int32_t kHeldState = 5;

// Camera object fields.
constexpr std::uint32_t kPosition = 0x08, kTracked = 0x3A4, kTrackedPosition = 0x3C0, kLookAt = 0x3F0;
constexpr std::uint32_t kOrientation = 0x444, kLookOffset = 0x63C, kSavedOrientation = 0x650, kSavedEye = 0x660;

// Viewport record fields.
constexpr std::uint32_t kEye = 0x00, kViewLookAt = 0x10, kMatrix = 0x30;

}  // namespace

// 0x40BE70 Camera_CommitViewportEffects
void CameraKit::commit_viewport(std::uint32_t camera) {
  auto& memory = bridge.memory;
  const std::uint32_t view = kViewports + kViewportSize * views::global_word(memory, kCameraPlayer);
  const std::uint32_t skater = views::word_at(memory, camera + kTracked);
  const auto at = [&](std::uint32_t address, std::uint32_t i) { return views::int_at(memory, address + 4 * i); };
  const auto put = [&](std::uint32_t address, std::uint32_t i, std::int32_t value) {
    views::set_word_at(memory, address + 4 * i, word(value));
  };
  if (skater != 0 && views::int_at(memory, skater + kSkaterPhysicsState) == kHeldState) {
    for (std::uint32_t i = 0; i < 3; ++i) {
      put(view + kEye, i, add(at(camera + kSavedEye, i), at(camera + kTrackedPosition, i)) >> 12);
    }
    // The saved components sit where a quaternion record would keep them 4 bytes in.
    write_quad(memory, camera + kOrientation, read_quad(memory, camera + kSavedOrientation - 4));
  } else {
    for (std::uint32_t i = 0; i < 3; ++i) {
      put(view + kEye, i, add(at(camera + kLookOffset, i), at(camera + kPosition, i)) >> 12);
    }
    write_quad(memory, camera + kSavedOrientation - 4, read_quad(memory, camera + kOrientation));
    for (std::uint32_t i = 0; i < 3; ++i) {
      put(camera + kSavedEye, i, sub(shl(at(view + kEye, i), 12), at(camera + kTrackedPosition, i)));
    }
  }
  for (std::uint32_t i = 0; i < 3; ++i) {
    put(view + kViewLookAt, i, add(at(camera + kLookAt, i), at(kLookOffsetVector, i)) >> 12);
  }
  to_matrix(camera + kOrientation, view + kMatrix);
  math.matrix_set_translation(view + kMatrix, view + kEye);
}

}  // namespace plankrun::runtime::camerakit
