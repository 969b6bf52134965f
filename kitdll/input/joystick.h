#pragma once
// The retail joystick globals, written from pad 0 once a controller poll:
// twelve buttons in the retail order, the chosen stick (or the D-pad) as
// -1000..1000, and the joystick-present byte.

#include <cstdint>
#include <optional>
#include <string>

#include "shared/hal/pn_hal.h"

namespace plankrun::kitdll {

enum class PadStick : std::uint8_t { kLeft, kRight, kNone };

// PN_PAD_STICK: "right", "none", else (or unset) the left stick.
PadStick pad_stick(const std::optional<std::string>& value);

// What the joystick trace last showed.
struct JoystickTrace {
  bool on = false;
  bool shown = false;
  std::uint32_t buttons = 0;
  std::int16_t axes[PN_PAD_AXES] = {};
};

// Writes the joystick globals from pad 0 (clears them when it went away) and
// the joystick-present byte; `poll` numbers the trace line.
void write_joystick(const PnHalGamepadState& pad, PadStick stick, JoystickTrace& trace, std::uint32_t poll);

}  // namespace plankrun::kitdll
