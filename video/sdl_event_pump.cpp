// The event pump shared by the window table and the input table. SDL's
// gathering of events (SDL_PumpEvents) also serves the X11 connection, so
// there are no separate message windows to drain here.
#include <array>
#include <optional>

#include "platform/environment.h"
#include "platform/shared_memory.h"
#include "shared/heartbeat/heartbeat.h"
#include "video/input_log.h"
#include "video/sdl_api.h"
#include "video/sdl_window.h"
#include "video/sdl_window_state.h"

namespace plankrun::video {

namespace {

const PnSdlApi& sdl_api = pn_sdl_api;

struct PumpState {
  bool heartbeat_tried = false;
  platform::SharedMemory heartbeat;
  // Starts at 0, which is the rest zone, so a first small movement logs nothing. The index is the
  // axis alone, whichever gamepad sent it.
  std::array<int, 16> axis_zones{};  // last logged zone of gamepad axes 0..15
  PadEventHandler pad_added = nullptr;
  PadEventHandler pad_removed = nullptr;
};

PumpState g_pump;

// Raised on every pump; the mapping is looked for once.
void beat() {
  if (!g_pump.heartbeat_tried) {
    // Set before the lookup, so a missing variable or a mapping that fails to open is not tried
    // again on later pumps.
    g_pump.heartbeat_tried = true;
    if (const auto name = platform::get_env(heartbeat::kVariable); name && !name->empty()) {
      g_pump.heartbeat = platform::SharedMemory::open(*name, heartbeat::kSize);
    }
  }
  if (g_pump.heartbeat.valid()) heartbeat::raise_pump_count(g_pump.heartbeat.data());
}

const char* button_name(int button) {
  static constexpr const char* kNames[15] = {"A/South",   "B/East",    "X/West", "Y/North", "Back",
                                             "Guide",     "Start",     "LStick", "RStick",  "LShoulder",
                                             "RShoulder", "DUp",       "DDown",  "DLeft",   "DRight"};
  // The names follow SDL's gamepad button numbers, 0 for South up to 14 for DRight; other numbers
  // are logged as "?".
  return button >= 0 && button < 15 ? kNames[button] : "?";
}

const char* up_down(bool down) { return down ? "down" : "up"; }

// A window event of our window: queued, with its log line when it has one.
void on_window_event(const sdl::WindowEvent& event) {
  SdlWindowState& state = sdl_window_state();
  // SDL reports events for any window of the process; those for another window, or arriving while
  // there is none of ours, are dropped.
  if (state.window == nullptr || event.windowID != sdl_api.SDL_GetWindowID(state.window)) return;
  switch (event.type) {
    // The two data fields carry the new width and height. A resize is queued without a log line.
    case sdl::kEventWindowResized:
      state.events.push(PN_WINDOW_EVENT_RESIZED, event.data1, event.data2);
      break;
    case sdl::kEventWindowMinimized:
      input_log("window: minimized");
      state.events.push(PN_WINDOW_EVENT_MINIMIZED);
      break;
    case sdl::kEventWindowRestored:
      input_log("window: restored");
      state.events.push(PN_WINDOW_EVENT_RESTORED);
      break;
    case sdl::kEventWindowFocusGained:
      input_log("window: focus gained");
      state.events.push(PN_WINDOW_EVENT_FOCUS_GAINED);
      break;
    case sdl::kEventWindowFocusLost:
      input_log("window: focus lost");
      state.events.push(PN_WINDOW_EVENT_FOCUS_LOST);
      break;
    case sdl::kEventWindowCloseRequested:
      state.events.push(PN_WINDOW_EVENT_CLOSE);
      break;
    default:
      break;
  }
}

// A stick or trigger is logged when it crosses into another zone: beyond
// +10000, below -10000, or at rest between.
void on_axis(const sdl::GamepadAxisEvent& event) {
  // Keeps an axis number of 16 or more from indexing past the zone array.
  if (event.axis >= g_pump.axis_zones.size()) return;
  // Both limits belong to the rest zone: 10000 and -10000 give 0, 10001 gives 1 and -10001 gives
  // -1. Moving through 0, 12000, 15000 and 3000 logs "+" once and then "rest", not a line for each
  // motion event.
  const int zone = event.value >= 10001 ? 1 : (event.value < -10000 ? -1 : 0);
  if (zone == g_pump.axis_zones[event.axis]) return;
  g_pump.axis_zones[event.axis] = zone;
  input_log("pad axis %d -> %s", event.axis, zone > 0 ? "+" : (zone < 0 ? "-" : "rest"));
}

void handle(const sdl::Event& event) {
  switch (event.type) {
    case sdl::kEventQuit:
      input_log("window: quit");
      sdl_window_state().events.push(PN_WINDOW_EVENT_QUIT);
      break;
    case sdl::kEventWindowResized:
    case sdl::kEventWindowMinimized:
    case sdl::kEventWindowRestored:
    case sdl::kEventWindowFocusGained:
    case sdl::kEventWindowFocusLost:
    case sdl::kEventWindowCloseRequested:
      on_window_event(event.window);
      break;
    case sdl::kEventKeyDown:
    case sdl::kEventKeyUp:
      // Holding a key makes SDL send repeated key-down events; skipping them leaves one line per
      // press and one per release. Keys are just logged here, not queued.
      if (!event.key.repeat) {
        input_log("key %-4s %s (scancode %d)", up_down(event.type == sdl::kEventKeyDown),
                  sdl_api.SDL_GetScancodeName(event.key.scancode), event.key.scancode);
      }
      break;
    case sdl::kEventMouseButtonDown:
    case sdl::kEventMouseButtonUp:
      // SDL gives the position as floats; the casts drop the fraction for the log.
      input_log("mouse button %d %s at %d,%d", event.button.button, up_down(event.type == sdl::kEventMouseButtonDown),
                static_cast<int>(event.button.x), static_cast<int>(event.button.y));
      break;
    case sdl::kEventGamepadAxisMotion:
      on_axis(event.gaxis);
      break;
    case sdl::kEventGamepadButtonDown:
    case sdl::kEventGamepadButtonUp:
      input_log("pad button %-4s %s (%d)", up_down(event.type == sdl::kEventGamepadButtonDown),
                button_name(event.gbutton.button), event.gbutton.button);
      break;
    case sdl::kEventGamepadAdded:
      // Handlers are null until they are set, and pad events that arrive before then are dropped.
      // The handler gets the gamepad's SDL instance id.
      if (g_pump.pad_added != nullptr) g_pump.pad_added(event.gdevice.which);
      break;
    case sdl::kEventGamepadRemoved:
      if (g_pump.pad_removed != nullptr) g_pump.pad_removed(event.gdevice.which);
      break;
    default:
      break;
  }
}

}  // namespace

// Does nothing when SDL is not loaded, so the heartbeat does not advance then either. Otherwise
// the count rises once per call, even with no events waiting, and the loop then empties the queue.
// SDL expects events to be pumped on the main thread.
void pn_hal_sdl_process_events() {
  if (sdl_api.loaded == 0) return;
  sdl_api.SDL_PumpEvents();
  beat();
  sdl::Event event;
  while (sdl_api.SDL_PollEvent(&event)) handle(event);
}

// Replaces both handlers together; passing null for one turns off that notification.
void pn_hal_sdl_set_pad_handlers(PadEventHandler added, PadEventHandler removed) {
  g_pump.pad_added = added;
  g_pump.pad_removed = removed;
}

}  // namespace plankrun::video
