#pragma once
// How a captured key or pad press becomes the fields of a `HotkeyBinding`:
// the modifiers held with a key, the bit of a gamepad button and the bits of
// the triggers. The inputs are SDL's own values (see launcher/sdl_keys.h).

#include <cstdint>

namespace bowlside2 {

// A trigger counts as pressed beyond this axis value (of 32767).
inline constexpr int kHotkeyTriggerThreshold = 20000;

// The binding's modifier bits (1 Ctrl, 2 Alt, 4 Shift) of SDL's modifier
// state; every other modifier is ignored.
std::uint32_t hotkey_mods_from_sdl(std::uint32_t sdl_mods);

// The pad bit of a gamepad button: the button's own bit for buttons 0 to 14,
// 0 for any other number.
std::uint32_t hotkey_pad_bit_from_sdl_button(int button);

// The trigger bits of the two trigger axes: bit 15 when the left one is
// beyond the threshold, bit 16 when the right one is.
std::uint32_t hotkey_pad_bits_from_triggers(int left_axis, int right_axis);

}  // namespace bowlside2
