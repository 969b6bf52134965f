/*
 * Translates SDL input state into the bit layout of a hotkey binding with three independent,
 * stateless functions; button and trigger results use different bits, so they can be combined into
 * one pad mask.
 */
#include "launcher/core/hotkey_capture.h"

#include "launcher/core/hotkeys.h"
#include "launcher/sdl_keys.h"

namespace bowlside2 {

std::uint32_t hotkey_mods_from_sdl(std::uint32_t sdl_mods) {
  std::uint32_t mods = 0;
  if (sdl_mods & sdl::kModCtrl) mods |= kHotkeyModCtrl;
  if (sdl_mods & sdl::kModAlt) mods |= kHotkeyModAlt;
  if (sdl_mods & sdl::kModShift) mods |= kHotkeyModShift;
  return mods;
}

std::uint32_t hotkey_pad_bit_from_sdl_button(int button) {
  // Shifting by a negative or too large count is undefined, so the range is checked first.
  if (button < 0 || button >= sdl::kPadButtonsWithBits) return 0;
  return 1u << button;
}

std::uint32_t hotkey_pad_bits_from_triggers(int left_axis, int right_axis) {
  std::uint32_t bits = 0;
  if (left_axis > kHotkeyTriggerThreshold) bits |= 1u << kHotkeyPadLeftTriggerBit;
  if (right_axis > kHotkeyTriggerThreshold) bits |= 1u << kHotkeyPadRightTriggerBit;
  return bits;
}

}  // namespace bowlside2
