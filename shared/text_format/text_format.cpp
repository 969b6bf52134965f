/*
 * Formats printf-style text into a std::string of the right size; the variadic functions all pass
 * their arguments to append_vformat.
 */
#include "shared/text_format/text_format.h"

#include <cstdio>

namespace plankrun::text {

void append_vformat(std::string& out, const char* format, std::va_list arguments) {
  std::va_list measure;
  // The text is formatted twice, first to measure and then to write. Each pass uses up its
  // va_list, so measuring works on a copy.
  va_copy(measure, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // An error or an empty result leaves out unchanged.
  if (length <= 0) return;
  const std::size_t at = out.size();
  // The extra byte holds the terminating null that vsnprintf writes; the last resize cuts it off.
  out.resize(at + static_cast<std::size_t>(length) + 1);
  std::vsnprintf(out.data() + at, static_cast<std::size_t>(length) + 1, format, arguments);
  out.resize(at + static_cast<std::size_t>(length));
}

void append_format(std::string& out, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  append_vformat(out, format, arguments);
  va_end(arguments);
}

std::string format(const char* format, ...) {
  std::string text;
  std::va_list arguments;
  va_start(arguments, format);
  append_vformat(text, format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace plankrun::text

namespace plankrun::text {

std::string hex(std::uint64_t value) { return format("0x%llx", static_cast<unsigned long long>(value)); }

}  // namespace plankrun::text
