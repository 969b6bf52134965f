/*
 * Parses the scripted input log into events ordered by poll and plays them into a scripted device
 * state. parse_input_log splits each line into words and event_of turns them into one ScriptEvent;
 * one bad line drops all events and leaves only the error. The caller hands due events to
 * ScriptedDevices::apply in order, then merge_into lays the accumulated state over a polled one. A
 * key or button stays as its last event set it until another event changes it.
 */
#include "kitdll/input/input_log.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "kitdll/script_text/script_lines.h"

namespace plankrun::kitdll {

namespace {

// The highest pad button and axis an event may name; the parser and apply both check them, as they
// pick a bit and an array element.
constexpr std::uint32_t kLastPadButton = 14;
constexpr std::uint32_t kLastAxis = 5;

// A number token; text that is no number, or a missing token, reads as 0.
std::uint32_t unsigned_token(const std::vector<std::string>& tokens, std::size_t index, int base = 10) {
  if (index >= tokens.size()) return 0;
  return static_cast<std::uint32_t>(std::strtoul(tokens[index].c_str(), nullptr, base));
}

std::int32_t signed_token(const std::vector<std::string>& tokens, std::size_t index) {
  if (index >= tokens.size()) return 0;
  return static_cast<std::int32_t>(std::strtol(tokens[index].c_str(), nullptr, 10));
}

const std::string& token(const std::vector<std::string>& tokens, std::size_t index) {
  static const std::string none;
  return index < tokens.size() ? tokens[index] : none;
}

// The event of a line's tokens (at least two), or nothing when they are none.
std::optional<ScriptEvent> event_of(const std::vector<std::string>& tokens) {
  ScriptEvent event;
  event.poll = unsigned_token(tokens, 0);
  const std::string& kind = tokens[1];
  const std::string& direction = token(tokens, 2);
  if (kind == "key") {
    if (direction != "down" && direction != "up") return std::nullopt;
    event.kind = direction == "down" ? 'd' : 'u';
    // Scan codes are read as hexadecimal, unlike the other numbers: "12 key down 1c" gives poll 12
    // and key 0x1C.
    event.first = unsigned_token(tokens, 3, 16) & 0xFF;
    return event;
  }
  if (kind == "pad") {
    if (direction == "axis") {
      event.kind = 'a';
      event.first = unsigned_token(tokens, 3);
      event.second = signed_token(tokens, 4);
      if (event.first > kLastAxis) return std::nullopt;
      return event;
    }
    if (direction != "down" && direction != "up") return std::nullopt;
    event.kind = direction == "down" ? 'P' : 'Q';
    event.first = unsigned_token(tokens, 3);
    if (event.first > kLastPadButton) return std::nullopt;
    return event;
  }
  if (kind == "mouse") {
    event.kind = 'm';
    event.first = unsigned_token(tokens, 2);
    // strtoul wraps a negative number, so "-5" comes back as -5 through the cast.
    event.second = static_cast<std::int32_t>(unsigned_token(tokens, 3));
    event.third = unsigned_token(tokens, 4);
    return event;
  }
  return std::nullopt;
}

}  // namespace

InputLog parse_input_log(std::string_view text, const std::string& path) {
  InputLog log;
  for_each_script_line(text, [&](std::uint32_t number, const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    if (tokens.empty()) return true;
    // event_of reads tokens[1] unchecked, so a line of one word is refused before it gets there.
    const std::optional<ScriptEvent> event = tokens.size() >= 2 ? event_of(tokens) : std::nullopt;
    if (!event) {
      log.events.clear();
      log.error = "input: " + path + ":" + std::to_string(number) + ": not an input event: " + line;
      return false;
    }
    log.events.push_back(*event);
    return true;
  });
  // The sort is stable because events of one poll must apply in file order: a key's down and up in
  // the same poll could otherwise end either way.
  std::stable_sort(log.events.begin(), log.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.poll < b.poll; });
  return log;
}

void ScriptedDevices::apply(const ScriptEvent& event) {
  switch (event.kind) {
    case 'd':
    case 'u':
      keys[event.first & 0xFF] = event.kind == 'd' ? 0x80 : 0;
      break;
    case 'P':
    case 'Q':
      if (event.first > kLastPadButton) break;
      if (event.kind == 'P') {
        pad_buttons |= 1u << event.first;
      } else {
        pad_buttons &= ~(1u << event.first);
      }
      // A release marks the pad as present just as a press does, and no event takes the mark back.
      pad = true;
      break;
    case 'a':
      if (event.first > kLastAxis) break;
      pad_axes[event.first] = static_cast<std::int16_t>(event.second & 0xFFFF);
      pad = true;
      break;
    case 'm':
      mouse_x = static_cast<std::int32_t>(event.first);
      mouse_y = event.second;
      mouse_buttons = event.third;
      mouse = true;
      break;
    default:
      break;
  }
}

void ScriptedDevices::merge_into(PnHalInputState& state, bool log_has_events) const {
  for (std::size_t key = 0; key < 256; ++key) {
    // Only pressed keys are written, so a scripted release does not lift a key that the polled
    // device holds.
    if (keys[key] != 0) state.keys[key] = 0x80;
  }
  if (log_has_events) state.focused = 1;
  if (mouse) {
    state.x = mouse_x;
    state.y = mouse_y;
    state.buttons |= mouse_buttons;
  }
  if (pad) {
    PnHalGamepadState& pad0 = state.pads[0];
    pad0.connected = 1;
    pad0.buttons = pad_buttons;
    std::copy(std::begin(pad_axes), std::end(pad_axes), std::begin(pad0.axes));
  }
}

}  // namespace plankrun::kitdll
