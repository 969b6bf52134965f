// The small copy and compare routines every camera routine shares, with the
// read orders the retail code keeps.

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"
#include "runtime/camerakit/camera_layout.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;

// The first word is always the live vtable: the object's own is not read.
QuaternionWords CameraKit::copy_quaternion(std::uint32_t object) const {
  const auto& memory = bridge.memory;
  QuaternionWords words{layout::kQuaternionVtable, 0, 0, 0, 0};
  for (std::uint32_t i = 1; i < 5; ++i) words[i] = views::word_at(memory, object + 4 * i);
  return words;
}

void CameraKit::copy_vector(std::uint32_t destination, std::uint32_t source) {
  auto& memory = bridge.memory;
  for (std::uint32_t at = 0; at < 12; at += 4) views::set_word_at(memory, destination + at, views::word_at(memory, source + at));
}

// Reads a.x, b.x, a.y, b.y, a.z, b.z and stops at the first difference.
bool CameraKit::vectors_equal(std::uint32_t a, std::uint32_t b) const {
  const auto& memory = bridge.memory;
  for (std::uint32_t at = 0; at < 12; at += 4) {
    const std::uint32_t left = views::word_at(memory, a + at);
    if (left != views::word_at(memory, b + at)) return false;
  }
  return true;
}

std::uint32_t CameraKit::constant(std::uint32_t slot, std::uint32_t value) {
  const std::uint32_t at = layout::kScratch + layout::kScratchSlot * slot;
  views::set_word_at(bridge.memory, at, value);
  return at;
}

}  // namespace plankrun::runtime::camerakit
