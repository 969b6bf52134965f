/*
 * Reads and changes the environment of this process through the C library. Values are handed out
 * as string copies, so a later set_env does not disturb them.
 */
#include "platform/environment.h"

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace plankrun::platform {

std::optional<std::string> get_env(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// A variable that is set to an empty text counts as set and does not give the fallback.
std::string get_env_or(const std::string& name, const std::string& fallback) {
  return get_env(name).value_or(fallback);
}

std::vector<std::pair<std::string, std::string>> environment() {
  std::vector<std::pair<std::string, std::string>> pairs;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const char* eq = std::strchr(*entry, '=');
    if (eq == nullptr) continue;
    // Splits at the first '=', so "A=b=c" gives the name "A" and the value "b=c".
    pairs.emplace_back(std::string(*entry, static_cast<std::size_t>(eq - *entry)), std::string(eq + 1));
  }
  return pairs;
}

void set_env(const std::string& name, const std::string& value) {
  // The 1 replaces a value that is already there.
  setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace plankrun::platform
