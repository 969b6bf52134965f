/*
 * Scans the format once with one character of lookahead, taking each list's values in order
 * through an index of its own.
 */
#include "runtime/frontend/text/format_text.h"

#include <cstddef>

namespace plankrun::runtime::frontend {

std::string format_text(const std::string& format, const std::vector<std::string>& strings,
                        const std::vector<int>& integers) {
  std::string out;
  std::size_t next_string = 0, next_integer = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    // The '\0' stands in past the end, so a '%' that closes the format is copied like plain text.
    const char next = i + 1 < format.size() ? format[i + 1] : '\0';
    if (format[i] == '%' && next == 'd') {
      out += std::to_string(integers.at(next_integer++));
      ++i;
    } else if (format[i] == '%' && next == 's') {
      out += strings.at(next_string++);
      ++i;
    } else {
      out.push_back(format[i]);
    }
  }
  return out;
}

}  // namespace plankrun::runtime::frontend
