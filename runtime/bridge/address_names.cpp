/*
 * Sizes the name once, then fills it in place.
 */
#include "runtime/bridge/address_names.h"

namespace plankrun::runtime {

std::string address_service_name(std::string_view prefix, std::uint32_t address) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string name(prefix.size() + 8, '0');
  prefix.copy(name.data(), prefix.size());
  char* digit = name.data() + name.size();
  // Fills from the right, lowest nibble first; 0x4060B0 ends as 004060b0.
  for (int i = 0; i < 8; ++i, address >>= 4) *--digit = kDigits[address & 0xF];
  return name;
}

}  // namespace plankrun::runtime
