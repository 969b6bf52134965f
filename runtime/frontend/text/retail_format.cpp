/*
 * Copies plain characters and turns each conversion into a piece of text that is filled on the
 * left up to its width.
 */
#include "runtime/frontend/text/retail_format.h"

#include <cstddef>

namespace plankrun::runtime::frontend {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string retail_format(const std::string& format, const std::vector<std::string>& strings,
                          const std::vector<int>& integers) {
  std::string out;
  std::size_t next_string = 0;
  std::size_t next_integer = 0;
  std::size_t i = 0;
  const std::size_t end = format.size();
  while (i < end) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    ++i;
    char fill = ' ';
    // Only a first '0' is the fill; zeros after it are digits of the width, so "%010d" is ten
    // wide.
    if (i < end && format[i] == '0') {
      fill = '0';
      ++i;
    }
    std::size_t width = 0;
    while (i < end && is_digit(format[i])) width = width * 10 + static_cast<std::size_t>(format[i++] - '0');
    while (i < end && (format[i] == 'l' || format[i] == 'h')) ++i;
    if (i == end) break;  // the unfinished conversion is dropped
    const char conversion = format[i++];
    std::string piece;
    if (conversion == 'd') {
      piece = std::to_string(integers.at(next_integer++));
    } else if (conversion == 's') {
      piece = strings.at(next_string++);
    } else {
      piece.assign(1, conversion);
    }
    // The fill goes before the whole piece, sign included: "%05d" with -42 gives "00-42". A piece
    // longer than its width is kept whole.
    if (piece.size() < width) out.append(width - piece.size(), fill);
    out += piece;
  }
  return out;
}

}  // namespace plankrun::runtime::frontend
