/*
 * Turns PN_HOTKEY_ values into a table of hotkeys and decides, poll by poll, when a hotkey fires.
 * load_hotkeys lays the values read by parse_hotkey over built-in defaults, and the caller then
 * passes each record to step_hotkey with the current device state. The hold and repeat timing
 * lives in the record itself, so a record must be kept between polls and stepped with a tick that
 * does not run backwards.
 */
#include "kitdll/input/hotkeys.h"

#include <algorithm>
#include <cstdio>

namespace plankrun::kitdll {

namespace {

constexpr std::int16_t kTriggerPressed = 8193;

bool key_down(const PnHalInputState& state, std::uint8_t key) { return (state.keys[key] & 0x80) != 0; }

// A modifier that is not required passes without a look at the keys, so a hotkey with no modifiers
// also fires while Ctrl is held.
bool modifier_down(const PnHalInputState& state, std::uint32_t required, std::uint32_t bit, std::uint8_t left,
                   std::uint8_t right) {
  return (required & bit) == 0 || key_down(state, left) || key_down(state, right);
}

bool held_by_keyboard(const Hotkey& hotkey, const PnHalInputState& state) {
  if (hotkey.key == 0 || state.focused == 0 || !key_down(state, hotkey.key)) return false;
  return modifier_down(state, hotkey.modifiers, kModifierCtrl, 0x1D, 0x9D) &&
         modifier_down(state, hotkey.modifiers, kModifierAlt, 0x38, 0xB8) &&
         modifier_down(state, hotkey.modifiers, kModifierShift, 0x2A, 0x36);
}

bool held_by_pad(const Hotkey& hotkey, const PnHalInputState& state) {
  const PnHalGamepadState& pad = state.pads[0];
  if (hotkey.pad_bits == 0 || pad.connected == 0) return false;
  // Bits 15 and 16 stand for the triggers here, so the polled buttons are cut to bits 0 to 14
  // before the axes set them.
  std::uint32_t down = pad.buttons & 0x7FFF;
  if (pad.axes[PN_PAD_LEFT_TRIGGER] >= kTriggerPressed) down |= kPadLeftTriggerBit;
  if (pad.axes[PN_PAD_RIGHT_TRIGGER] >= kTriggerPressed) down |= kPadRightTriggerBit;
  return (down & hotkey.pad_bits) == hotkey.pad_bits;
}

bool repeats(HotkeyAction action) { return action == HotkeyAction::kHourBack || action == HotkeyAction::kHourForward; }

}  // namespace

std::optional<Hotkey> parse_hotkey(const std::string& value) {
  unsigned numbers[4] = {0, 0, 0, 0};
  if (std::sscanf(value.c_str(), "%u,%u,%u,%u", &numbers[0], &numbers[1], &numbers[2], &numbers[3]) < 3) {
    return std::nullopt;
  }
  Hotkey hotkey;
  hotkey.key = static_cast<std::uint8_t>(numbers[0] & 0xFF);
  hotkey.modifiers = numbers[1] & 7;
  hotkey.pad_bits = numbers[2] & 0x1FFFF;
  hotkey.hold_ms = std::min<std::uint32_t>(numbers[3], kLongestHoldMs);
  return hotkey;
}

Hotkeys load_hotkeys(const Environment& environment) {
  Hotkeys hotkeys{};
  hotkeys[static_cast<std::size_t>(HotkeyAction::kScreenshot)].key = 0x42;
  hotkeys[static_cast<std::size_t>(HotkeyAction::kHourBack)].key = 0x1A;
  hotkeys[static_cast<std::size_t>(HotkeyAction::kHourForward)].key = 0x1B;
  hotkeys[static_cast<std::size_t>(HotkeyAction::kWeather)].key = 0x35;
  // The index serves both arrays, so kHotkeyNames must keep the order of HotkeyAction.
  for (std::size_t i = 0; i < kHotkeyNames.size(); ++i) {
    const std::optional<std::string> value = environment((std::string("PN_HOTKEY_") + kHotkeyNames[i]).c_str());
    if (!value) continue;
    hotkeys[i] = parse_hotkey(*value).value_or(Hotkey{});
  }
  return hotkeys;
}

bool step_hotkey(Hotkey& hotkey, HotkeyAction action, const PnHalInputState& state, std::uint64_t now) {
  if (hotkey.key == 0 && hotkey.pad_bits == 0) return false;
  if (!held_by_keyboard(hotkey, state) && !held_by_pad(hotkey, state)) {
    hotkey.hold_start = 0;
    hotkey.fired = false;
    return false;
  }
  if (hotkey.hold_start == 0) hotkey.hold_start = now;
  // With hold_ms 500, a key down from tick 1000 is due at 1500; an hour action held on repeats
  // from 1700, the others wait for a release.
  const bool due = hotkey.fired ? repeats(action) && now - hotkey.last_fired >= kRepeatMs
                                : now - hotkey.hold_start >= hotkey.hold_ms;
  if (!due) return false;
  hotkey.fired = true;
  hotkey.last_fired = now;
  return true;
}

}  // namespace plankrun::kitdll
