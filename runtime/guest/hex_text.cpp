/*
 * Prints into a nine-character buffer, eight zero-padded digits plus the terminator, and returns a
 * string copy.
 */
#include "runtime/guest/hex_text.h"

#include <cstdio>

namespace plankrun::runtime::guest {

std::string hex(std::uint32_t value) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(value));
  return digits;
}

}  // namespace plankrun::runtime::guest
