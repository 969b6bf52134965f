/*
 * Supplies the default hotkey bindings and turns bindings into text, both for display and for the
 * game's environment. Nothing here keeps state: the functions look up constant tables or format
 * their argument.
 */
#include "launcher/core/hotkeys.h"

namespace bowlside2 {

namespace {

// DirectInput scan codes of the default keys.
constexpr std::uint8_t kKeyF8 = 0x42;
constexpr std::uint8_t kKeyF5 = 0x3F;
constexpr std::uint8_t kKeyEnter = 0x1C;
constexpr std::uint8_t kKeyLeftBracket = 0x1A;
constexpr std::uint8_t kKeyRightBracket = 0x1B;
constexpr std::uint8_t kKeySlash = 0x35;

// L3 + R3, the two stick presses.
constexpr std::uint32_t kPadBothSticks = (1u << 7) | (1u << 8);

// The position is the bit number, so the order must follow the gamepad button numbering, with the
// two triggers last.
constexpr std::array<std::string_view, kHotkeyPadBitCount> kNames = {
    "A",  "B",  "X",        "Y",          "Back",       "Guide",       "Start", "L3", "R3",
    "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right", "LT",    "RT",
};

}  // namespace

HotkeyBinding default_hotkey(Hotkey hotkey) {
  switch (hotkey) {
    case Hotkey::Screenshot: return {kKeyF8, 0, 0, 0};
    case Hotkey::Retry: return {kKeyF5, 0, 0, 0};
    // Pad only: the mask is 0x180, and both sticks must stay pressed for a full second.
    case Hotkey::Quit: return {0, 0, kPadBothSticks, 1000};
    case Hotkey::Fullscreen: return {kKeyEnter, kHotkeyModAlt, 0, 0};
    case Hotkey::HourBack: return {kKeyLeftBracket, 0, 0, 0};
    case Hotkey::HourForward: return {kKeyRightBracket, 0, 0, 0};
    case Hotkey::Weather: return {kKeySlash, 0, 0, 0};
  }
  return {};
}

std::array<HotkeyBinding, kHotkeyCount> default_hotkeys() {
  std::array<HotkeyBinding, kHotkeyCount> bindings;
  // The cast relies on the enumerators running from 0 to 6 without gaps.
  for (std::size_t i = 0; i < kHotkeyCount; ++i) bindings[i] = default_hotkey(static_cast<Hotkey>(i));
  return bindings;
}

std::string_view hotkey_pad_bit_name(int bit) {
  if (bit < 0 || bit >= kHotkeyPadBitCount) return "?";
  return kNames[static_cast<std::size_t>(bit)];
}

std::string hotkey_pad_name(std::uint32_t pad) {
  std::string text;
  for (int bit = 0; bit < kHotkeyPadBitCount; ++bit) {
    // A mask of 0x180 has bits 7 and 8 set and gives "L3 + R3".
    if ((pad & (1u << bit)) == 0) continue;
    if (!text.empty()) text += " + ";
    text += hotkey_pad_bit_name(bit);
  }
  return text.empty() ? "None" : text;
}

std::string hotkey_env_value(const HotkeyBinding& binding) {
  // The default Fullscreen binding, Alt with Enter, becomes "28,2,0,0".
  return std::to_string(static_cast<int>(binding.key)) + "," + std::to_string(binding.mods) + "," +
         std::to_string(binding.pad) + "," + std::to_string(binding.hold);
}

}  // namespace bowlside2
