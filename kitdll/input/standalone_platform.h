#pragma once
// The platform input and window seams: the retail controller poll, the key
// query, the cursor and the window pump, over the input and window tables
// that the video library installs (pn_standalone_set_platform). The poll
// merges the scripted input log, runs the host's hotkeys, maps the mouse into
// game coordinates, writes the retail keyboard, joystick and mouse globals
// and ends in the retail action-mask builder.

#include <cstdint>

#include "kitdll/options/option_environment.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::kitdll {

// What the seams take from outside, replaceable as a whole by tests.
struct PlatformSeams {
  Environment environment;                       // PN_ variables, each read once
  std::uint64_t (*tick_ms)() = nullptr;          // monotonic milliseconds
  std::uint32_t (*build_action_mask)() = nullptr;  // the poll's last step
  void (*end_process)(int code) = nullptr;       // does not return
};

// The game's own: the process environment, the platform's monotonic clock,
// the retail PCInput_BuildActionMask by address, std::exit.
PlatformSeams standalone_platform_seams();

// Forgets every table, count, hotkey, script and cache and takes new seams.
void reset_platform(PlatformSeams seams);

// Stores the tables (either may be null) and the real-time flag (bit 0).
void set_platform(const PnHalInput* input, const PnHalWindow* window, std::int32_t realtime);

// The retail input poll; the action-mask builder's result.
std::uint32_t platform_poll_controllers();
// 1 when any key of the zero-terminated scan-code list at `list` is down in
// the key table of the keyboard record at `table`; 0 also when either is not
// readable guest memory.
std::uint32_t platform_key_is_down(std::uint32_t table, std::uint32_t list);
// Moves the cursor (kept inside the display) and the real mouse pointer.
void platform_set_cursor(std::int32_t x, std::int32_t y);
// Writes the cursor as two words at `address` (nothing for 0).
void platform_cursor(std::uint32_t address);
// Walks the window table's events: a focus loss may ask for a pause, a close
// or quit ends the process with 0 after the score and statistics records.
void platform_pump_window();
bool platform_realtime();
const PnHalInput* platform_input();
std::uint32_t platform_poll_count();

// Returns the screenshot request (0 or 1) and clears it.
int take_screenshot_request();

// Connects the seams' links to this platform.
void connect_platform();

}  // namespace plankrun::kitdll
