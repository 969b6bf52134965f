#pragma once
// What FileIO_OpenResource answers for a file it cannot open, which its
// callers must never take for a size to allocate, and the log line that says
// what a caller did without the file.

#include <cstdint>
#include <cstdio>
#include <string>

namespace plankrun::runtime::resourcekit {

inline constexpr std::uint32_t kCannotOpenSize = 0xFFFFFFFF;

// Logs `kits: the <what> "<name>" could not be opened; <outcome>`.
inline void log_cannot_open(const char* what, const std::string& name, const char* outcome) {
  std::fprintf(stderr, "kits: the %s \"%s\" could not be opened; %s\n", what, name.c_str(), outcome);
}

}  // namespace plankrun::runtime::resourcekit
