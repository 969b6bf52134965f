/*
 * Compares names and parses numbers character by character with fixed ASCII ranges, so the C
 * locale has no effect.
 */
#include "runtime/pcplatform/setting_text.h"

#include <cstddef>

namespace plankrun::runtime::pcplatform {

namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
  // Equal sizes keep b[i] in range below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::int32_t decimal_value(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= 0x09 && text[i] <= 0x0D))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Unsigned arithmetic makes overflow wrap instead of being undefined: "4294967297" gives 1.
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  // Negating while unsigned lets "-2147483648" through without signed overflow.
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

}  // namespace plankrun::runtime::pcplatform
