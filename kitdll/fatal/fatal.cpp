#include "kitdll/fatal/fatal.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace plankrun::kitdll {

namespace {

std::atomic<HostLog> g_fatal_log{nullptr};

}  // namespace

void set_fatal_log(HostLog log) { g_fatal_log.store(log); }

std::string fatal_line(std::string_view name, std::string_view message) {
  std::string line = "kits: FATAL in native ";
  line += name;
  line += ": ";
  line += message;
  line += "; stopping (a native that has started cannot hand over to retail)";
  return line;
}

void fatal(std::string_view name, std::string_view message) noexcept {
  try {
    const std::string line = fatal_line(name, message);
    if (HostLog log = g_fatal_log.load(); log != nullptr) {
      log(line.c_str());
    } else {
      std::fprintf(stderr, "%s\n", line.c_str());
    }
  } catch (...) {
    // The report could not be built or logged; the process still ends.
  }
  // The host's log may have buffered the line: make it reach its file.
  std::fflush(nullptr);
  std::_Exit(kFatalExitCode);
}

}  // namespace plankrun::kitdll
