#include "launcher/core/key_codes.h"

#include <array>

#include "shared/usb_keys/usb_key_table.h"

namespace bowlside2 {

namespace {

using ProducibleTable = std::array<bool, 256>;

ProducibleTable make_producible_table() {
  ProducibleTable table{};
  for (std::int32_t usage = 0; usage <= 255; ++usage) {
    const std::int32_t code = plankrun::hal::key_from_usb(usage);
    if (code != 0) table[static_cast<std::uint8_t>(code)] = true;
  }
  return table;
}

}  // namespace

std::uint8_t key_code_from_scancode(std::int32_t scancode) {
  if (scancode <= 0) return 0;
  return static_cast<std::uint8_t>(plankrun::hal::key_from_usb(scancode));
}

bool producible(std::uint8_t code) {
  // Built once, on first use; the language makes that initialisation safe
  // when two threads ask first at the same time.
  static const ProducibleTable table = make_producible_table();
  return table[code];
}

}  // namespace bowlside2
