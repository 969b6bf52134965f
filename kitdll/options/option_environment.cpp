/*
 * Supplies the environment lookup, the shared parse rules and the log output that the option
 * readers build on. Readers receive the lookup as a function object, so another source of values
 * can take the place of the process environment.
 */
#include "kitdll/options/option_environment.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/environment.h"

namespace plankrun::kitdll {

Environment process_environment() {
  return [](const char* name) { return platform::get_env(name); };
}

bool given(const std::optional<std::string>& value) { return value.has_value() && !value->empty(); }

bool switch_on(const std::optional<std::string>& value) { return given(value) && *value != "0"; }

std::int32_t tri_state(const std::optional<std::string>& value) {
  if (!given(value)) return -1;
  // The test is on text, not on a number: "0" gives 0, while "00" and "off" both give 1.
  return *value == "0" ? 0 : 1;
}

long leading_number(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

std::int32_t volume_level(const std::optional<std::string>& value) {
  if (!given(value)) return -1;
  // "15" becomes 10 and "-3" becomes 0; a word without digits is 0 and therefore silent, not -1.
  return static_cast<std::int32_t>(std::clamp(leading_number(*value), 0L, 10L));
}

namespace {

void write_line(std::FILE* stream, const char* format, std::va_list arguments) {
  std::vfprintf(stream, format, arguments);
  // Redirected output is usually buffered in blocks; flushing each line keeps it even if the
  // process dies soon after.
  std::fflush(stream);
}

}  // namespace

void log_line(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  write_line(stdout, format, arguments);
  va_end(arguments);
}

void log_error_line(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  write_line(stderr, format, arguments);
  va_end(arguments);
}

}  // namespace plankrun::kitdll
