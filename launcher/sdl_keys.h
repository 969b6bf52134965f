#pragma once
// The launcher's one door to SDL's keyboard and gamepad constants. The
// launcher's logic follows SDL3's numbering; this build takes the values from
// SDL2's headers. For what is used here the two agree: keyboard scancodes are
// USB usages in both, the modifier masks have the same bits, gamepad buttons
// 0 to 14 (SDL3's south, east, west, north face buttons ... d-pad right; SDL2's
// A, B, X, Y ... d-pad right) have the same numbers, and so do the two
// trigger axes and the axis maximum. The checks below hold the numbers.

#include <SDL_gamecontroller.h>
#include <SDL_joystick.h>
#include <SDL_keycode.h>

#include <cstdint>

namespace bowlside2::sdl {

// Modifier masks of a keyboard event (either side of the keyboard).
inline constexpr std::uint32_t kModCtrl = KMOD_CTRL;
inline constexpr std::uint32_t kModAlt = KMOD_ALT;
inline constexpr std::uint32_t kModShift = KMOD_SHIFT;

// Gamepad buttons numbered below this are the face buttons, back, guide,
// start, the stick presses, the shoulders and the d-pad.
inline constexpr int kPadButtonsWithBits = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;

// Gamepad axes of the two triggers and the largest axis value.
inline constexpr int kAxisLeftTrigger = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
inline constexpr int kAxisRightTrigger = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
inline constexpr int kAxisMax = SDL_JOYSTICK_AXIS_MAX;

static_assert(kModCtrl == 0x00C0 && kModAlt == 0x0300 && kModShift == 0x0003);
static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_LEFTSTICK == 7 &&
              SDL_CONTROLLER_BUTTON_RIGHTSTICK == 8 && kPadButtonsWithBits == 15);
static_assert(kAxisLeftTrigger == 4 && kAxisRightTrigger == 5 && kAxisMax == 32767);

}  // namespace bowlside2::sdl
