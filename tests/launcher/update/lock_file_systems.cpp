#include "tests/launcher/update/lock_file_systems.h"

#include <cstdlib>

namespace bowlside2::testing {

std::map<std::string, std::string> lock_environment(Locks locks) {
  if (locks == Locks::kLocal) return {};
  // A program built with AddressSanitizer accepts a library put before its
  // own runtime.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const char* stand_in = locks == Locks::kNone ? "none" : locks == Locks::kCifs ? "cifs" : "need-writing";
  return {{"LD_PRELOAD", FLOCK_STAND_IN},
          {"FLOCK_STAND_IN", stand_in},
          {"ASAN_OPTIONS", std::string(sanitizer ? sanitizer : "") + ":verify_asan_link_order=0"}};
}

}  // namespace bowlside2::testing
