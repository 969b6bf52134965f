/*
 * Runs the controller polls for the retail code: a poll takes the device state from the HAL, lays
 * scripted input over it, fires hotkeys and writes the keyboard, mouse and joystick globals into
 * guest memory before the action masks are built. It all works on one PlatformState, created on
 * first use, whose settings are read from the environment when first needed. set_platform supplies
 * the HAL tables, connect_platform publishes the entry points through the host links, and the
 * cursor, key and window functions answer between polls.
 */
#include "kitdll/input/standalone_platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "kitdll/arena/guest_access.h"
#include "kitdll/arena/guest_arena.h"
#include "kitdll/clock/clock_source.h"
#include "kitdll/export.h"
#include "kitdll/input/hotkeys.h"
#include "kitdll/input/input_log.h"
#include "kitdll/input/joystick.h"
#include "kitdll/input/mouse_mapping.h"
#include "kitdll/options/option_hooks.h"
#include "kitdll/resolver/resolver.h"
#include "kitdll/script_text/script_lines.h"
#include "kitdll/scenario/scenario_hooks.h"
#include "kitdll/seams/host_links.h"
#include "kitdll/session/standalone_session.h"
#include "runtime/options/host_options.h"
#include "shared/kit_abi/kit_abi.h"
#include "shared/whole_file/whole_file.h"

namespace plankrun::kitdll {

namespace {

constexpr std::uint32_t kKeyboardState = 0x6A43E4;
constexpr std::uint32_t kMouseLeft = 0x6A44F8;
constexpr std::uint32_t kActionMasks = 0x6A3F1C;
constexpr std::uint32_t kBuildActionMask = 0x4E42C0;
constexpr std::int16_t kActiveAxis = 16001;
constexpr std::uint32_t kWindowEvents = 16;
constexpr float kHourStep = 0.5f;

// Everything the platform remembers between polls. Assigning a fresh value, as reset_platform
// does, also clears the two loaded flags, so the environment is read again.
struct PlatformState {
  explicit PlatformState(PlatformSeams given) : seams(std::move(given)) {}

  PlatformSeams seams;
  const PnHalInput* input = nullptr;
  const PnHalWindow* window = nullptr;
  bool realtime = false;
  std::uint32_t polls = 0;

  bool script_loaded = false;
  std::vector<ScriptEvent> script;
  // Index of the first event not yet applied; it only moves forward, which relies on the events
  // being sorted by poll.
  std::size_t script_next = 0;
  ScriptedDevices scripted;

  bool hotkeys_loaded = false;
  Hotkeys hotkeys{};
  bool screenshot_requested = false;
  bool fullscreen = false;
  bool pause_on_focus_loss = false;
  bool trace = false;
  PadStick stick = PadStick::kLeft;

  // Stays false until the mouse first moves or has a button down, so a resting pointer does not
  // take over the cursor position.
  bool mouse_seen = false;
  std::int32_t mouse_x = 0;
  std::int32_t mouse_y = 0;
  std::uint32_t mouse_buttons_held = 0;
  std::uint32_t left_down = 0;
  std::uint32_t pad_held[2] = {0, 0};

  JoystickTrace joystick_trace;
  std::uint32_t traced_masks = 0;
};

PlatformState& state() {
  static PlatformState value(standalone_platform_seams());
  return value;
}

// The added 1 keeps an early tick from being 0, which step_hotkey reads as no hold in progress.
std::uint64_t monotonic_ms() { return platform_clock_source().wall_micros() / 1000 + 1; }

std::uint32_t retail_build_action_mask() { return call_native_or_seam(kBuildActionMask, {}); }

[[noreturn]] void end_process(int code) {
  state().seams.end_process(code);
  std::exit(code);  // a seam that returned
}

// The score and statistics records are written before the process ends.
[[noreturn]] void end_after_records(int code) {
  std::fflush(nullptr);
  const HostLinks& links = host_links();
  if (links.scores_shutdown != nullptr) links.scores_shutdown();
  if (links.stats_shutdown != nullptr) links.stats_shutdown();
  end_process(code);
}

void load_script(PlatformState& s) {
  s.script_loaded = true;
  // The trace and stick settings are read before the early return below, as they apply without a
  // PN_INPUT_LOG too.
  s.trace = s.seams.environment("PN_INPUT_TRACE").has_value();
  s.stick = pad_stick(s.seams.environment("PN_PAD_STICK"));
  s.joystick_trace.on = s.trace;
  const std::optional<std::string> path = s.seams.environment("PN_INPUT_LOG");
  if (!path) return;
  const files::WholeRead read = files::read_whole_file(*path);
  if (read.fault != files::ReadFault::kNone) {
    log_error_line("input: cannot read PN_INPUT_LOG %s\n", path->c_str());
    // An unreadable or malformed log ends the process with code 66 rather than letting the run go
    // on without its script.
    end_process(66);
  }
  InputLog log = parse_input_log(as_text(read.bytes), *path);
  if (log.error) {
    log_error_line("%s\n", log.error->c_str());
    end_process(66);
  }
  s.script = std::move(log.events);
}

// Applies the events due at this poll; true when any was.
bool apply_script(PlatformState& s) {
  bool applied = false;
  while (s.script_next < s.script.size() && s.script[s.script_next].poll <= s.polls) {
    s.scripted.apply(s.script[s.script_next++]);
    applied = true;
  }
  return applied;
}

void trace_keys(const PlatformState& s, const PnHalInputState& input) {
  std::string down;
  char code[8];
  for (int key = 0; key < 256; ++key) {
    if ((input.keys[key] & 0x80) == 0) continue;
    std::snprintf(code, sizeof code, " %02x", key);
    down += code;
  }
  log_error_line("input: poll %u: keys down:%s\n", s.polls, down.empty() ? " none" : down.c_str());
}

void read_hotkeys(PlatformState& s) {
  s.hotkeys_loaded = true;
  s.hotkeys = load_hotkeys(s.seams.environment);
  // The flag starts from the configured window mode, since the fullscreen hotkey goes by this flag
  // and does not ask the window.
  s.fullscreen = s.seams.environment("PN_WINDOW_MODE") == "fullscreen";
  s.pause_on_focus_loss = s.seams.environment("PN_PAUSE_ON_FOCUS_LOSS") == "1";
}

const char* weather_name(std::int32_t weather) {
  const auto name = host_links().atmosphere_weather_name;
  return name != nullptr ? name(weather) : "clear";
}

void step_atmosphere_hour(float step) {
  const HostLinks& links = host_links();
  float hour = 0;
  std::int32_t weather = 0;
  if (links.atmosphere_read == nullptr || !links.atmosphere_read(hour, weather)) return;
  if (links.atmosphere_step_hour != nullptr) links.atmosphere_step_hour(step);
  links.atmosphere_read(hour, weather);
  log_line("atmosphere: hour %.1f, %s\n", hour, weather_name(weather));
}

void next_weather() {
  const HostLinks& links = host_links();
  float hour = 0;
  std::int32_t weather = 0;
  if (links.atmosphere_read == nullptr || !links.atmosphere_read(hour, weather)) return;
  // Cycles through 0 to 3: after 3 comes 0 again.
  if (links.atmosphere_set_weather != nullptr) links.atmosphere_set_weather((weather + 1) % 4);
  links.atmosphere_read(hour, weather);
  log_line("atmosphere: weather %s, hour %.1f\n", weather_name(weather), hour);
}

void run_hotkey(PlatformState& s, HotkeyAction action) {
  runtime::HostOptions& host = runtime::host_options();
  switch (action) {
    case HotkeyAction::kScreenshot:
      s.screenshot_requested = true;
      return;
    case HotkeyAction::kRetry:
      // A pending request is left alone, so a retry does not replace a pause request (1) that is
      // still waiting.
      if (host.host_request == 0) {
        host.host_request = 2;
        log_line("hotkey: retry\n");
      }
      break;
    case HotkeyAction::kQuit:
      log_line("hotkey: quit after %u input polls\n", s.polls);
      end_after_records(0);
    case HotkeyAction::kFullscreen:
      // The flag flips only when the window answers with nonzero, so a refused switch leaves it as
      // it was.
      if (s.window != nullptr && s.window->set_fullscreen != nullptr &&
          s.window->set_fullscreen(s.fullscreen ? 0 : 1) != 0) {
        s.fullscreen = !s.fullscreen;
        log_line("hotkey: %s\n", s.fullscreen ? "fullscreen" : "windowed");
      }
      break;
    case HotkeyAction::kHourBack:
      step_atmosphere_hour(-kHourStep);
      break;
    case HotkeyAction::kHourForward:
      step_atmosphere_hour(kHourStep);
      break;
    case HotkeyAction::kWeather:
      next_weather();
      break;
  }
  std::fflush(stdout);
}

// Gets the input after the script is merged in, so scripted keys and pad buttons fire hotkeys too.
void run_hotkeys(PlatformState& s, const PnHalInputState& input) {
  const std::uint64_t now = s.seams.tick_ms();
  for (std::size_t i = 0; i < s.hotkeys.size(); ++i) {
    const auto action = static_cast<HotkeyAction>(i);
    if (step_hotkey(s.hotkeys[i], action, input, now)) run_hotkey(s, action);
  }
}

// Called once the guest key table and the hotkeys are done, but before this poll's mouse and
// joystick globals are written.
void per_poll_hooks() {
  const HostLinks& links = host_links();
  if (links.music_each_poll != nullptr) links.music_each_poll();
  options_each_poll();
  scenario_after_keyboard();
  session_after_poll();
}

// Without a window that reports its size, the display's own size stands in, and the area then
// covers the display exactly.
ShownArea window_area() {
  const DisplayRecord& shown = *display();
  std::int32_t width = shown.width;
  std::int32_t height = shown.height;
  const PnHalWindow* window = state().window;
  if (window != nullptr && window->get_size != nullptr) window->get_size(&width, &height);
  return shown_area(width, height, shown);
}

void move_cursor(PlatformState& s, const PnHalInputState& input, double window_x, double window_y) {
  if (s.scripted.mouse || input.rel_x != 0 || input.rel_y != 0 || input.buttons != 0) s.mouse_seen = true;
  if (!s.mouse_seen) return;
  // A scripted position is already in game coordinates, so it is taken over without the window
  // mapping or its clamping.
  if (s.scripted.mouse) {
    s.mouse_x = s.scripted.mouse_x;
    s.mouse_y = s.scripted.mouse_y;
    return;
  }
  const GamePoint point = window_to_game(window_x, window_y, window_area(), *display());
  s.mouse_x = point.x;
  s.mouse_y = point.y;
}

// Packs a pad's input into one word: buttons in bits 0 to 14, the first four axes in 24 to 27, the
// triggers in 28 and 29. An axis counts only from 16001 on, so slight stick drift is not activity.
std::uint32_t pad_activity(const PnHalGamepadState& pad) {
  if (pad.connected == 0) return 0;
  std::uint32_t activity = pad.buttons & 0x7FFF;
  for (int axis = 0; axis < 4; ++axis) {
    if (std::abs(static_cast<int>(pad.axes[axis])) >= kActiveAxis) activity |= 1u << (24 + axis);
  }
  if (pad.axes[PN_PAD_LEFT_TRIGGER] >= kActiveAxis) activity |= 1u << 28;
  if (pad.axes[PN_PAD_RIGHT_TRIGGER] >= kActiveAxis) activity |= 1u << 29;
  return activity;
}

// New pad activity marks the pad as in use, mouse activity the mouse.
void note_device_activity(PlatformState& s, const PnHalInputState& input) {
  bool new_pad_bits = false;
  for (int pad = 0; pad < 2; ++pad) {
    const std::uint32_t activity = pad_activity(input.pads[pad]);
    // Only bits that were clear at the last poll count: 0x1 held before and 0x3 now leaves the new
    // bit 0x2. A button kept down therefore does not claim the cursor again.
    new_pad_bits = new_pad_bits || (activity & ~s.pad_held[pad]) != 0;
    s.pad_held[pad] = activity;
  }
  const bool mouse = input.rel_x != 0 || input.rel_y != 0 || (input.buttons & ~s.mouse_buttons_held) != 0;
  s.mouse_buttons_held = input.buttons;
  // When both are active in one poll the mouse wins and the cursor is shown; with no new activity
  // the setting stays as it was.
  if (new_pad_bits || mouse) runtime::host_options().cursor_hidden = !mouse;
}

void write_left_button(PlatformState& s, const PnHalInputState& input) {
  const std::uint32_t left = input.buttons & PN_MOUSE_LEFT;
  // Writes only on a change, so between changes the guest byte is left as the retail code has it.
  if (left == s.left_down) return;
  s.left_down = left;
  const std::uint8_t byte = static_cast<std::uint8_t>(left);
  arena::store(kMouseLeft, &byte, 1);
}

void trace_action_masks(PlatformState& s) {
  if (!s.trace) return;
  const std::uint32_t masks = arena::read_word(kActionMasks).value_or(0);
  if (masks == s.traced_masks) return;
  s.traced_masks = masks;
  // The poll counter has already moved on here, so 1 is taken off to match the number in this
  // poll's other trace lines.
  log_error_line("input: poll %u: action masks %04x %04x\n", s.polls - 1, masks & 0xFFFF, masks >> 16);
}

}  // namespace

PlatformSeams standalone_platform_seams() {
  return {process_environment(), &monotonic_ms, &retail_build_action_mask, [](int code) { std::exit(code); }};
}

void reset_platform(PlatformSeams seams) { state() = PlatformState(std::move(seams)); }

// Keeps the pointers and copies nothing behind them, so both tables must outlive their use here.
// Only bit 0 of `realtime` counts: 3 turns it on, 2 does not.
void set_platform(const PnHalInput* input, const PnHalWindow* window, std::int32_t realtime) {
  PlatformState& s = state();
  s.input = input;
  s.window = window;
  s.realtime = (realtime & 1) != 0;
}

// One poll, returning what the action mask builder answers. Without a HAL poll function the state
// starts as all zeros, so a script can supply the input by itself.
std::uint32_t platform_poll_controllers() {
  PlatformState& s = state();
  if (!s.script_loaded) load_script(s);

  PnHalInputState input{};
  if (s.input != nullptr && s.input->poll != nullptr) s.input->poll(&input);
  const double window_x = input.x;
  const double window_y = input.y;

  const bool applied = apply_script(s);
  s.scripted.merge_into(input, !s.script.empty());
  if (applied && s.trace) trace_keys(s, input);

  if (const auto look = host_links().freelook_each_poll) look(input.pads[0].connected != 0, input.pads[0].axes);
  // An unfocused poll leaves the guest key table as it was. A log with events sets the focus in
  // merge_into, so scripted keys are stored even when the window has none.
  if (input.focused != 0) arena::store(kKeyboardState, input.keys, sizeof input.keys);

  if (!s.hotkeys_loaded) read_hotkeys(s);
  run_hotkeys(s, input);
  per_poll_hooks();

  move_cursor(s, input, window_x, window_y);
  note_device_activity(s, input);
  write_left_button(s, input);
  write_joystick(input.pads[0], s.stick, s.joystick_trace, s.polls);

  ++s.polls;
  scenario_before_bindings();
  options_before_bindings();
  // The builder must come after the stores above, so that the globals it may read are those of
  // this poll.
  const std::uint32_t result = s.seams.build_action_mask();
  scenario_after_bindings();
  trace_action_masks(s);
  return result;
}

// Tells whether a scan code of a zero-terminated list is down in the 256 key bytes that start 4
// bytes into `table`. A range the arena does not give out ends the search with 0.
std::uint32_t platform_key_is_down(std::uint32_t table, std::uint32_t list) {
  // Keeps table + 4 from wrapping around; the test at the end of the loop does the same for the
  // list address.
  if (table > 0xFFFFFFFFu - 4) return 0;
  const std::byte* keys = arena::host_range(table + 4, 256, false);
  if (keys == nullptr) return 0;
  for (std::uint32_t at = list;; ++at) {
    const std::byte* code = arena::host_range(at, 1, false);
    if (code == nullptr) return 0;
    const auto key = static_cast<std::uint8_t>(*code);
    if (key == 0) return 0;
    if ((static_cast<std::uint8_t>(keys[key]) & 0x80) != 0) return 1;
    if (at == 0xFFFFFFFFu) return 0;
  }
}

// Limits the point to the display, then warps the real pointer so that the next poll maps back to
// about the same spot. While a scripted mouse is in charge the real pointer is not moved.
void platform_set_cursor(std::int32_t x, std::int32_t y) {
  PlatformState& s = state();
  const DisplayRecord& shown = *display();
  s.mouse_x = std::clamp(x, 0, shown.width - 1);
  s.mouse_y = std::clamp(y, 0, shown.height - 1);
  if (s.input == nullptr || s.input->warp_mouse == nullptr || s.scripted.mouse) return;
  const GamePoint window = game_to_window({s.mouse_x, s.mouse_y}, window_area(), shown);
  s.input->warp_mouse(window.x, window.y);
}

void platform_cursor(std::uint32_t address) {
  if (address == 0) return;
  const PlatformState& s = state();
  const std::int32_t cursor[2] = {s.mouse_x, s.mouse_y};
  arena::store(address, cursor, sizeof cursor);
}

void platform_pump_window() {
  PlatformState& s = state();
  if (s.window == nullptr || s.window->pump == nullptr) return;
  PnHalWindowEvent events[kWindowEvents] = {};
  const std::uint32_t count = std::min(s.window->pump(events, kWindowEvents), kWindowEvents);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t kind = events[i].kind;
    if (kind == PN_WINDOW_EVENT_FOCUS_LOST) {
      // Focus can be lost before the first poll has read the settings.
      if (!s.hotkeys_loaded) read_hotkeys(s);
      runtime::HostOptions& host = runtime::host_options();
      if (s.pause_on_focus_loss && host.host_request == 0) {
        host.host_request = 1;
        log_line("window: focus lost, pause requested\n");
      }
    } else if (kind == PN_WINDOW_EVENT_CLOSE || kind == PN_WINDOW_EVENT_QUIT) {
      log_line("window: closed after %u input polls\n", s.polls);
      end_after_records(0);
    }
  }
}

bool platform_realtime() { return state().realtime; }

const PnHalInput* platform_input() { return state().input; }

std::uint32_t platform_poll_count() { return state().polls; }

// Reading the request clears it, so presses made since the last call are handed out as one
// request.
int take_screenshot_request() {
  PlatformState& s = state();
  const bool requested = s.screenshot_requested;
  s.screenshot_requested = false;
  return requested ? 1 : 0;
}

void connect_platform() {
  // Works on a copy of the current links, so the entries not set here keep their values when the
  // copy is connected.
  HostLinks links = host_links();
  links.poll_controllers = &platform_poll_controllers;
  links.set_cursor = &platform_set_cursor;
  links.cursor = &platform_cursor;
  links.key_is_down = &platform_key_is_down;
  links.realtime = &platform_realtime;
  links.pump_window = &platform_pump_window;
  links.input_polls = &platform_poll_count;
  links.platform_input = &platform_input;
  connect_host_links(links);
}

}  // namespace plankrun::kitdll

// The static_assert ties the exported signature to PnSetPlatformFn, so a change to one side alone
// fails to compile.
PN_EXPORT void pn_standalone_set_platform(const PnHalInput* input, const PnHalWindow* window, std::int32_t realtime) {
  static_assert(std::is_same_v<decltype(&pn_standalone_set_platform), PnSetPlatformFn>);
  plankrun::kitdll::set_platform(input, window, realtime);
}

PN_EXPORT int pn_standalone_take_screenshot_hotkey() {
  static_assert(std::is_same_v<decltype(&pn_standalone_take_screenshot_hotkey), PnTakeScreenshotHotkeyFn>);
  return plankrun::kitdll::take_screenshot_request();
}
