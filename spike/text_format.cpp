/*
 * Formats in two passes: one measures the text, the next writes it.
 */
#include "spike/text_format.h"

#include <cstdarg>
#include <cstdio>

namespace plankrun::spike {

std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  // The measuring pass uses up args, so the second needs its own copy.
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, pattern, args);
  va_end(args);
  std::string text;
  if (size > 0) {
    // One extra byte for the NUL, cut off again below: "abc" takes 4, then 3.
    text.resize(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(text.data(), text.size(), pattern, again);
    text.resize(static_cast<std::size_t>(size));
  }
  va_end(again);
  return text;
}

}  // namespace plankrun::spike
