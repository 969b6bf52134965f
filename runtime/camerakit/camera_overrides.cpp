// The small adjustments the rest of the game makes to a camera object: the
// override words and the window size with their one save slot (a second push
// overwrites it, a pop leaves it), the blend value read, a flag clear and
// the competition-intro query.

#include "runtime/bridge/scalar_views.h"
#include "runtime/camerakit/camera_kit.h"

namespace plankrun::runtime::camerakit {

namespace views = core::views;

namespace {

constexpr std::uint32_t kBlendValue = 0x40C, kFlag419 = 0x419, kMode = 0x504;
constexpr std::uint32_t kOverrideA = 0x4D4, kOverrideB = 0x4D8, kWidth = 0x4DC, kHeight = 0x4DE, kRear = 0x4E0;
constexpr std::uint32_t kSavedA = 0x4E4, kSavedB = 0x4E8, kSavedWidth = 0x4EC, kSavedHeight = 0x4EE, kSavedRear = 0x4F0;
constexpr std::uint32_t kPointMode = 23;

struct Field {
  std::uint32_t live, saved, width;
};
constexpr Field kA{kOverrideA, kSavedA, 4}, kB{kOverrideB, kSavedB, 4}, kW{kWidth, kSavedWidth, 2};
constexpr Field kH{kHeight, kSavedHeight, 2}, kR{kRear, kSavedRear, 2};

std::uint32_t get(const flat_memory::RetailMemory& memory, std::uint32_t at, std::uint32_t width) {
  return width == 4 ? views::word_at(memory, at) : views::half_at(memory, at);
}
void set(flat_memory::RetailMemory& memory, std::uint32_t at, std::uint32_t width, std::uint32_t value) {
  if (width == 4) {
    views::set_word_at(memory, at, value);
  } else {
    views::set_half_at(memory, at, value & 0xFFFF);
  }
}

// Saves the fields in the order given, then clears them in `clears` order.
template <std::size_t N>
void push(flat_memory::RetailMemory& memory, std::uint32_t camera, const Field (&saves)[N], const Field (&clears)[N]) {
  for (const Field& f : saves) set(memory, camera + f.saved, f.width, get(memory, camera + f.live, f.width));
  for (const Field& f : clears) set(memory, camera + f.live, f.width, 0);
}

template <std::size_t N>
void pop(flat_memory::RetailMemory& memory, std::uint32_t camera, const Field (&fields)[N]) {
  for (const Field& f : fields) set(memory, camera + f.live, f.width, get(memory, camera + f.saved, f.width));
}

}  // namespace

// 0x40BCE0 Camera_SetOverrides
void CameraKit::set_overrides(std::uint32_t camera, std::uint32_t value) {
  views::set_word_at(bridge.memory, camera + kOverrideA, value);
  views::set_word_at(bridge.memory, camera + kOverrideB, value);
}

// 0x40BD00 Camera_SetOverrideA
void CameraKit::set_override_a(std::uint32_t camera, std::uint32_t value) {
  views::set_word_at(bridge.memory, camera + kOverrideA, value);
}

// 0x40BD10 Camera_SetOverrideB
void CameraKit::set_override_b(std::uint32_t camera, std::uint32_t value) {
  views::set_word_at(bridge.memory, camera + kOverrideB, value);
}

// 0x40BD20 Camera_SetWindowWidth
void CameraKit::set_window_width(std::uint32_t camera, std::uint32_t value) {
  views::set_half_at(bridge.memory, camera + kWidth, value & 0xFFFF);
}

// 0x40BD30 Camera_SetWindowHeight
void CameraKit::set_window_height(std::uint32_t camera, std::uint32_t value) {
  views::set_half_at(bridge.memory, camera + kHeight, value & 0xFFFF);
}

// 0x40C070 Camera_PushOverrides
void CameraKit::push_overrides(std::uint32_t camera) {
  const Field saves[] = {kA, kW, kB, kR, kH}, clears[] = {kA, kB, kW, kH, kR};
  push(bridge.memory, camera, saves, clears);
}

// 0x40C0E0 Camera_PopOverrides
void CameraKit::pop_overrides(std::uint32_t camera) {
  const Field fields[] = {kA, kB, kW, kH, kR};
  pop(bridge.memory, camera, fields);
}

// 0x40C130 Camera_PushOverrideB
void CameraKit::push_override_b(std::uint32_t camera) {
  const Field saves[] = {kB, kR, kH}, clears[] = {kB, kH, kR};
  push(bridge.memory, camera, saves, clears);
}

// 0x40C170 Camera_PopOverrideB
void CameraKit::pop_override_b(std::uint32_t camera) {
  const Field fields[] = {kB, kH, kR};
  pop(bridge.memory, camera, fields);
}

// 0x40F1F0 Camera_GetBlendValue
std::uint32_t CameraKit::blend_value(std::uint32_t camera) { return views::word_at(bridge.memory, camera + kBlendValue); }

// 0x40F130 Camera_ClearFlag419
void CameraKit::clear_flag_419(std::uint32_t camera) { views::set_byte_at(bridge.memory, camera + kFlag419, 0); }

// 0x4113E0 CCamera__InCompetitionIntro
std::uint32_t CameraKit::in_competition_intro(std::uint32_t camera) {
  return views::word_at(bridge.memory, camera + kMode) == kPointMode ? 1 : 0;
}

}  // namespace plankrun::runtime::camerakit
