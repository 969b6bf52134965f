#pragma once
// The launcher's own hotkeys of the game: the table of the seven hotkeys, the
// binding record with its defaults, the names of the gamepad bits and the
// text forms of a binding.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bowlside2 {

// The seven hotkeys; the number indexes `kHotkeys` and `Settings::Hotkeys`.
enum class Hotkey : int {
  Screenshot = 0,
  Retry = 1,
  Quit = 2,
  Fullscreen = 3,
  HourBack = 4,
  HourForward = 5,
  Weather = 6,
};

inline constexpr std::size_t kHotkeyCount = 7;

// One binding. It triggers once the key (with exactly these modifiers) or all
// the pad buttons have been down for `hold` milliseconds.
struct HotkeyBinding {
  std::uint8_t key = 0;    // DirectInput keyboard scan code; 0 means no key
  std::uint32_t mods = 0;  // 1 Ctrl, 2 Alt, 4 Shift
  std::uint32_t pad = 0;   // one bit per gamepad button, bits 0 to 16; 0 means none
  std::int32_t hold = 0;   // milliseconds

  bool operator==(const HotkeyBinding&) const = default;
};

// Modifier bits of `HotkeyBinding::mods`.
inline constexpr std::uint32_t kHotkeyModCtrl = 1;
inline constexpr std::uint32_t kHotkeyModAlt = 2;
inline constexpr std::uint32_t kHotkeyModShift = 4;

// The gamepad bits: 0 to 14 are the gamepad button numbers, 15 and 16 the
// left and right triggers.
inline constexpr int kHotkeyPadBitCount = 17;
inline constexpr int kHotkeyPadLeftTriggerBit = 15;
inline constexpr int kHotkeyPadRightTriggerBit = 16;

// One row of the hotkey table.
struct HotkeyInfo {
  std::string_view label;     // shown by the launcher
  std::string_view ini_name;  // stem of the four keys in section Hotkeys
  std::string_view env_name;  // the variable is "PN_HOTKEY_" + env_name
  std::string_view help;      // help text shown by the launcher
};

inline constexpr std::array<HotkeyInfo, kHotkeyCount> kHotkeys = {{
    {"Screenshot", "Screenshot", "SCREENSHOT", "Saves a PNG to the Screenshots folder."},
    {"Retry", "Retry", "RETRY", "Restarts the current run. In a level only."},
    {"Quit to launcher", "Quit", "QUIT", "Closes the game and returns to the launcher."},
    {"Toggle fullscreen", "Fullscreen", "FULLSCREEN", "Switches between windowed and fullscreen."},
    {"Hour back", "HourBack", "HOUR_BACK",
     "Half an hour earlier (held: repeats). Only in a Quick Start with a time of day or a weather set."},
    {"Hour forward", "HourForward", "HOUR_FORWARD",
     "Half an hour later (held: repeats). Only in a Quick Start with a time of day or a weather set."},
    {"Next weather", "Weather", "WEATHER",
     "The next weather: Default, Overcast, Rainy, Snowy and round again. Only in a Quick Start with a time "
     "of day or a weather set."},
}};

// The default binding of a hotkey; a number outside 0..6 gives an all-zero
// binding.
HotkeyBinding default_hotkey(Hotkey hotkey);

// The seven defaults in hotkey order.
std::array<HotkeyBinding, kHotkeyCount> default_hotkeys();

// The name of one gamepad bit ("A", "B", ... "LT", "RT"); "?" for a number
// outside 0..16.
std::string_view hotkey_pad_bit_name(int bit);

// The names of the set bits 0 to 16 in bit order joined by " + ", or "None"
// when none of them is set. Higher bits are ignored.
std::string hotkey_pad_name(std::uint32_t pad);

// The value of a hotkey's environment variable: "key,mods,pad,hold" in
// decimal, key and hold signed, mods and pad unsigned.
std::string hotkey_env_value(const HotkeyBinding& binding);

}  // namespace bowlside2
