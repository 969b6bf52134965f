#pragma once
// The host's hotkeys: seven actions, each on a key with modifiers or on a
// combination of pad buttons, optionally held for a time before it fires.
// Loaded once from PN_HOTKEY_<NAME>; stepped once a controller poll.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "kitdll/options/option_environment.h"
#include "shared/hal/pn_hal.h"

namespace plankrun::kitdll {

enum class HotkeyAction : std::uint8_t { kScreenshot, kRetry, kQuit, kFullscreen, kHourBack, kHourForward, kWeather };

inline constexpr std::array<const char*, 7> kHotkeyNames = {"SCREENSHOT", "RETRY",        "QUIT",   "FULLSCREEN",
                                                            "HOUR_BACK",  "HOUR_FORWARD", "WEATHER"};

inline constexpr std::uint32_t kModifierCtrl = 1u << 0;
inline constexpr std::uint32_t kModifierAlt = 1u << 1;
inline constexpr std::uint32_t kModifierShift = 1u << 2;
inline constexpr std::uint32_t kPadLeftTriggerBit = 1u << 15;
inline constexpr std::uint32_t kPadRightTriggerBit = 1u << 16;
inline constexpr std::uint32_t kLongestHoldMs = 10000;
inline constexpr std::uint64_t kRepeatMs = 200;

struct Hotkey {
  std::uint8_t key = 0;          // scan code, 0 = none
  std::uint32_t modifiers = 0;   // kModifier bits
  std::uint32_t pad_bits = 0;    // HAL pad buttons 0..14, the two trigger bits
  std::uint32_t hold_ms = 0;     // held this long before it fires
  std::uint64_t hold_start = 0;  // tick the current hold began, 0 = not held
  std::uint64_t last_fired = 0;
  bool fired = false;            // fired in the current hold
};

using Hotkeys = std::array<Hotkey, kHotkeyNames.size()>;

// A PN_HOTKEY_<NAME> value, "key,modifiers,pad bits[,hold ms]": nothing for
// fewer than three numbers (the hotkey is then off).
std::optional<Hotkey> parse_hotkey(const std::string& value);

// The defaults (F8 screenshot, "[" and "]" hour back and forward, "/"
// weather) with every PN_HOTKEY_<NAME> that is set taking its record's place.
Hotkeys load_hotkeys(const Environment& environment);

// One poll of one hotkey at the millisecond tick `now`: true when it fires.
bool step_hotkey(Hotkey& hotkey, HotkeyAction action, const PnHalInputState& state, std::uint64_t now);

}  // namespace plankrun::kitdll
