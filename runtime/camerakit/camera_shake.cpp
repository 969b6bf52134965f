// Camera shake and blend: a shake starts a sway from one of three constant
// sets of the tuning block and flags the objects of two lists; a blend
// target sets the per-tick step toward a value, or the value at once.

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;

namespace {

// Camera object fields.
constexpr std::uint32_t kBlendValue = 0x40C, kBlendSteps = 0x410, kBlendStep = 0x414;
constexpr std::uint32_t kSwayAmplitudes = 0x4F2, kSwayAmplitudeZ = 0x4F6, kSwayDecays = 0x4F8, kSwayDecayZ = 0x4FA;
constexpr std::uint32_t kSwaySpeeds = 0x4FC, kSwaySpeedZ = 0x500;

// The tuning block's shake sets: x and y amplitudes as one word, and z.
struct ShakeKind {
  std::uint32_t amplitudes_xy, amplitude_z;
};
constexpr ShakeKind kShakeKinds[] = {{0x55F792, 0x55F796}, {0x55F788, 0x55F78C}, {0x55F990, 0x55F994}};
constexpr std::uint32_t kDecaysXY = 0x55F9BC, kDecayZ = 0x55F9BE, kSpeedsXY = 0x55F750, kSpeedZ = 0x55F754;
constexpr std::uint32_t kUnknownKindText = 0x524B40;

// The heads of the two object lists a shake flags.
constexpr std::uint32_t kShakenLists[] = {0x55F6BC, 0x56AF40};
constexpr std::uint32_t kObjectNext = 0x20, kObjectSignals = 0x68, kShakenSignal = 2;

}  // namespace

// 0x40BD40 Camera_ApplyShake
void CameraKit::apply_shake(std::uint32_t camera, std::uint32_t /*position*/, std::uint32_t kind) {
  auto& memory = bridge.memory;
  if (kind >= std::size(kShakeKinds)) {
    bridge.services.assert_failed(kUnknownKindText);
  } else {
    const ShakeKind& k = kShakeKinds[kind];
    views::set_word_at(memory, camera + kSwayAmplitudes, views::global_word(memory, k.amplitudes_xy));
    views::set_half_at(memory, camera + kSwayAmplitudeZ, views::global_half(memory, k.amplitude_z));
    views::set_half_at(memory, camera + kSwayDecays, views::global_half(memory, kDecaysXY));
    views::set_byte_at(memory, camera + kSwayDecayZ, views::global_byte(memory, kDecayZ));
    views::set_word_at(memory, camera + kSwaySpeeds, views::global_word(memory, kSpeedsXY));
    views::set_half_at(memory, camera + kSwaySpeedZ, views::global_half(memory, kSpeedZ));
  }
  for (const std::uint32_t list : kShakenLists) flag_objects_for_shake(0, views::global_word(memory, list), 0);
}

// 0x40BE40 Camera_FlagObjectsForShake
void CameraKit::flag_objects_for_shake(std::uint32_t /*unused*/, std::uint32_t first, std::uint32_t /*unused*/) {
  auto& memory = bridge.memory;
  BoundedLoop walk("Camera_FlagObjectsForShake", "the object list", kObjectListLimit);
  for (std::uint32_t object = first; object != 0; object = views::word_at(memory, object + kObjectNext)) {
    walk.step();
    views::set_half_at(memory, object + kObjectSignals, views::half_at(memory, object + kObjectSignals) | kShakenSignal);
  }
}

// 0x40F1A0 Camera_SetBlendTarget
void CameraKit::set_blend_target(std::uint32_t camera, std::uint32_t target, std::uint32_t count) {
  auto& memory = bridge.memory;
  const std::uint32_t steps = count & 0xFFFF;
  views::set_half_at(memory, camera + kBlendSteps, steps);
  if (steps == 0) {
    views::set_word_at(memory, camera + kBlendValue, target & 0xFFFF);
    return;
  }
  const auto difference = static_cast<std::int32_t>((target & 0xFFFF) - views::word_at(memory, camera + kBlendValue));
  views::set_word_at(memory, camera + kBlendStep,
                     static_cast<std::uint32_t>(checked_divide(difference, static_cast<std::int32_t>(steps),
                                                                    "Camera_SetBlendTarget")));
}

}  // namespace plankrun::runtime::camerakit
