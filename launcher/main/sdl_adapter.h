#pragma once
// The launcher's one door to SDL: the calls the launcher is written against
// (SDL3's), answered over SDL2. Content scale, nanosecond ticks, SDL3's
// gamepad type numbers, full screen, the primary display's modes and the
// system theme.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;
struct _SDL_GameController;

namespace bowlside2::sdl3 {

// SDL3's gamepad type numbers.
enum GamepadType : std::int32_t {
  kGamepadUnknown = 0,
  kGamepadStandard = 1,
  kGamepadXbox360 = 2,
  kGamepadXboxOne = 3,
  kGamepadPs3 = 4,
  kGamepadPs4 = 5,
  kGamepadPs5 = 6,
  kGamepadSwitchPro = 7,
  kGamepadJoyconLeft = 8,
  kGamepadJoyconRight = 9,
  kGamepadJoyconPair = 10,
};

// Starts SDL with these subsystems, as SDL3 does: the offscreen and dummy
// video drivers only when SDL_VIDEODRIVER asks for them, so that without a
// display the start fails instead of drawing nowhere. 0, or -1 with SDL's
// error text set.
int init(std::uint32_t flags);

// SDL3's number for one of SDL2's game controller types; pads SDL3 has no
// type of its own for are standard pads.
std::int32_t gamepad_type_from_sdl2(int sdl2_type);

// SDL3's type of an open pad.
std::int32_t gamepad_type(_SDL_GameController* pad);

// The primary display's content scale: its DPI over 96, at least 1.
float primary_display_content_scale();

// Nanoseconds since the launcher started counting (a monotonic clock).
std::uint64_t ticks_ns();

// Milliseconds of the same clock.
std::uint64_t ticks_ms();

// Whether the window is full screen, from its flags.
bool window_fullscreen(SDL_Window* window);

// Desktop full screen (true) or back to a window (false).
void set_window_fullscreen(SDL_Window* window, bool fullscreen);

// The primary display's desktop size; 0, 0 when SDL reports none.
std::pair<int, int> desktop_size();

// The primary display's desktop refresh rate in Hz; 0 when unknown.
float desktop_refresh_hz();

// The primary display's full-screen modes as SDL reports them (duplicates included).
std::vector<std::pair<int, int>> fullscreen_modes();

// Whether a gamepad is attached; `name` gets the first one's name ("" when it has none).
bool first_gamepad(std::string& name);

// Whether the system asks for a light theme. SDL2 cannot tell: never.
bool system_theme_is_light();

}  // namespace bowlside2::sdl3
