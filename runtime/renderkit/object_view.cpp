// RenderKit's object view matrix: the camera's matrix turned by an object's
// own rotation (or scale), built in the scratch records and copied into the
// model state, shared by the object and background passes.

#include <cstdint>

#include "runtime/m3d/register_loads.h"
#include "runtime/mathkit/guest_fields.h"
#include "runtime/renderkit/render_kit.h"
#include "runtime/renderkit/scene_objects.h"

namespace plankrun::runtime::renderkit {

namespace {

namespace fields = mathkit::fields;
using namespace scene;
using m3d::detail::Gte;
using m3d::detail::load_matrix_register;

}  // namespace

bool RenderKit::object_rotated(std::uint32_t object) {
  auto& memory = bridge.memory;
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    if (fields::i16_at(memory, object + kAngles + 2 * axis) != 0) return true;
  }
  return false;
}

void RenderKit::load_camera_rotation() {
  load_matrix_register(bridge.memory, Gte::kRotation,
                       fields::u32_at(bridge.memory, kCamera) + kCameraMatrix);
}

void RenderKit::object_view_matrix(std::uint32_t object, bool rotated) {
  auto& memory = bridge.memory;
  const bool scaled = (fields::u16_at(memory, object + kObjectFlags) & kScaled) != 0;
  if (rotated) {
    // The translation and filler of the view matrix keep what the scratch record held.
    geometry.rotation_from_angles(object + kAngles, kObjectMatrix);
    if (scaled) geometry.scale_object_matrix(object, kObjectMatrix);
    load_camera_rotation();
    geometry.multiply_by_rotation(kObjectMatrix, kViewMatrix);
    load_matrix_register(memory, Gte::kRotation, kViewMatrix);
  } else {
    memory.copy(kViewMatrix, fields::u32_at(memory, kCamera) + kCameraMatrix, kMatrixRecordSize);
    geometry.set_identity_matrix(kObjectMatrix);
    if (scaled) {
      geometry.scale_object_matrix(object, kObjectMatrix);
      geometry.multiply_by_rotation(kObjectMatrix, kViewMatrix);
      load_matrix_register(memory, Gte::kRotation, kViewMatrix);
    }
  }
  memory.copy(kStateMatrix, kViewMatrix, kMatrixRecordSize);
}

}  // namespace plankrun::runtime::renderkit
