#pragma once
// The input table "sdl": SDL's keyboard, mouse and gamepad state as one
// PnHalInputState a poll, the two pads the game sees, rumble and pointer moves.

#include <cstdint>

#include "shared/hal/pn_hal.h"

namespace plankrun::video {

extern const PnHalInput pn_hal_sdl_input;

// The SDL subsystem bits the input table needs: gamepads.
std::uint32_t pn_hal_sdl_input_subsystems();

// A pad arrived (while ready: offered to the two slots) or left (every slot
// holding it is emptied); the event pump calls them.
void pn_hal_sdl_input_pad_added(std::uint32_t instance_id);
void pn_hal_sdl_input_pad_removed(std::uint32_t instance_id);

// Rounds half away from zero (pointer motion and positions).
std::int32_t pn_hal_round_half_away(float value);

}  // namespace plankrun::video
