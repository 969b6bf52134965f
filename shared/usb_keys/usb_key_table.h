#pragma once
// USB keyboard usages (the scancodes SDL reports) and the game's key codes
// (DirectInput scan codes) they stand for.

#include <array>
#include <cstdint>

namespace plankrun::hal {

struct UsbKeyPair {
  std::uint8_t usage;     // USB HID keyboard usage = SDL scancode
  std::uint8_t key_code;  // the game's key code
};

// Searched in this order; the first pair whose usage matches wins. Two
// usages may give the same key code.
inline constexpr std::size_t kUsbKeyPairCount = 115;
extern const std::array<UsbKeyPair, kUsbKeyPairCount> kUsbKeyPairs;

// The key code of a usage, 0 when the usage is not in the table (so every
// usage below 0 or above 255 gives 0).
std::int32_t key_from_usb(std::int32_t usage);

}  // namespace plankrun::hal
