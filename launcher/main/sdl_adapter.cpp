/*
 * Answers SDL3-style questions with SDL2 calls and the C++ clock. init comes first, since the
 * display and pad queries need the subsystems it starts; the tick functions do not. Display 0
 * stands for the primary display throughout, and a failed display query gives a neutral value
 * (scale 1, size 0 x 0, no modes) in place of an error.
 */
#include "launcher/main/sdl_adapter.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

namespace bowlside2::sdl3 {

int init(std::uint32_t flags) {
  if (SDL_Init(flags) != 0) return -1;
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool headless = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  // A driver that shows nothing passes only when SDL_VIDEODRIVER names it, in either letter case:
  // "DUMMY" is accepted for dummy, while dummy with the variable unset fails.
  if (headless && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    SDL_Quit();
    // Set after SDL_Quit, so that the shutdown cannot replace the text the caller prints.
    SDL_SetError("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not usable)");
    return -1;
  }
  return 0;
}

std::int32_t gamepad_type_from_sdl2(int sdl2_type) {
  switch (sdl2_type) {
    case SDL_CONTROLLER_TYPE_UNKNOWN: return kGamepadUnknown;
    case SDL_CONTROLLER_TYPE_XBOX360: return kGamepadXbox360;
    case SDL_CONTROLLER_TYPE_XBOXONE: return kGamepadXboxOne;
    case SDL_CONTROLLER_TYPE_PS3: return kGamepadPs3;
    case SDL_CONTROLLER_TYPE_PS4: return kGamepadPs4;
    case SDL_CONTROLLER_TYPE_PS5: return kGamepadPs5;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO: return kGamepadSwitchPro;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT: return kGamepadJoyconLeft;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT: return kGamepadJoyconRight;
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR: return kGamepadJoyconPair;
    default: return kGamepadStandard;
  }
}

std::int32_t gamepad_type(_SDL_GameController* pad) {
  return pad ? gamepad_type_from_sdl2(SDL_GameControllerGetType(pad)) : kGamepadUnknown;
}

float primary_display_content_scale() {
  float dpi = 0.0f;
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0) return 1.0f;
  // 144 DPI gives 1.5, while 72 DPI is raised from 0.75 to 1.
  return std::max(1.0f, dpi / 96.0f);
}

namespace {

// SDL3 counts from its start; the first question here stands for that.
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();

}  // namespace

std::uint64_t ticks_ns() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - kStart).count());
}

// Whole milliseconds, rounded down: 1,999,999 ns is 1.
std::uint64_t ticks_ms() { return ticks_ns() / 1000000u; }

bool window_fullscreen(SDL_Window* window) {
  // The desktop full-screen flag contains this bit, so both kinds of full screen count.
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void set_window_fullscreen(SDL_Window* window, bool fullscreen) {
  if (window) SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

std::pair<int, int> desktop_size() {
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {0, 0};
  return {mode.w, mode.h};
}

float desktop_refresh_hz() {
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0.0f;
  return static_cast<float>(mode.refresh_rate);
}

bool first_gamepad(std::string& name) {
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    // Joysticks without a controller mapping are passed over. The name is read by index, so no pad
    // has to be opened, and `name` stays untouched when none is found.
    if (!SDL_IsGameController(i)) continue;
    const char* text = SDL_GameControllerNameForIndex(i);
    name = text ? text : "";
    return true;
  }
  return false;
}

std::vector<std::pair<int, int>> fullscreen_modes() {
  std::vector<std::pair<int, int>> modes;
  const int count = SDL_GetNumDisplayModes(0);
  // An error gives a negative count, so the loop does not run and the list stays empty.
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.emplace_back(mode.w, mode.h);
  }
  return modes;
}

bool system_theme_is_light() { return false; }

}  // namespace bowlside2::sdl3
