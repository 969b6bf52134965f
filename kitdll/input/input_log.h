#pragma once
// The scripted input log (PN_INPUT_LOG): one device event a line, each taking
// effect at a chosen controller poll, and the scripted device state the
// events build up, merged into every poll's state.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/hal/pn_hal.h"

namespace plankrun::kitdll {

struct ScriptEvent {
  std::uint32_t poll = 0;  // applied in the poll made when this many polls have completed
  char kind = 0;           // 'd' key down, 'u' key up, 'P' pad button down, 'Q' up, 'a' pad axis, 'm' mouse
  std::uint32_t first = 0;   // scan code, pad button, axis, or mouse x
  std::int32_t second = 0;   // axis value or mouse y
  std::uint32_t third = 0;   // mouse buttons
};

// The events of an input log's text, sorted by poll number (equal numbers in
// file order), or the first line that is not an event as the error text
// "input: <path>:<line>: not an input event: <line without its comment>".
struct InputLog {
  std::vector<ScriptEvent> events;
  std::optional<std::string> error;
};
InputLog parse_input_log(std::string_view text, const std::string& path);

// The device state the applied events have built.
struct ScriptedDevices {
  std::uint8_t keys[256] = {};
  bool mouse = false;
  std::int32_t mouse_x = 0;
  std::int32_t mouse_y = 0;
  std::uint32_t mouse_buttons = 0;
  bool pad = false;
  std::uint32_t pad_buttons = 0;  // HAL pad bit order
  std::int16_t pad_axes[PN_PAD_AXES] = {};

  void apply(const ScriptEvent& event);
  // Scripted keys are pressed over the polled ones; a log with any event at
  // all keeps the window focused; a scripted mouse replaces the position and
  // adds its buttons; a scripted pad becomes pad 0.
  void merge_into(PnHalInputState& state, bool log_has_events) const;
};

}  // namespace plankrun::kitdll
