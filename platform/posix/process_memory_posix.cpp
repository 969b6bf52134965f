/*
 * Reads the memory figures of this process from the text of /proc/self/status. process_memory
 * fetches the text, and parse_process_status picks out the lines it needs and turns their kB into
 * MB.
 */
#include "platform/process_memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace plankrun::platform {

namespace {

// The kB figure of the line "<name>:<blanks><digits> kB", or 0.
double kilobytes(std::string_view text, std::string_view name) {
  std::size_t at = 0;
  while (at < text.size()) {
    // find gives npos for a last line without a newline; min turns that into the end of the text.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // The colon must follow at once, so a longer name that begins the same way does not match.
    if (line.size() <= name.size() || line.substr(0, name.size()) != name || line[name.size()] != ':') continue;
    std::size_t i = name.size() + 1;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::uint64_t value = 0;
    bool digits = false;
    // Stops taking digits once the value reaches 2^50, so the multiplication cannot overflow.
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && value < (1ULL << 50); ++i, digits = true) {
      value = value * 10 + static_cast<std::uint64_t>(line[i] - '0');
    }
    return digits ? static_cast<double>(value) : 0.0;
  }
  return 0.0;
}

}  // namespace

ProcessMemory parse_process_status(std::string_view text) {
  ProcessMemory memory;
  // Private memory is what is resident plus what was swapped out. A missing line counts as 0;
  // "RssAnon: 20480 kB" alone gives 20.0.
  memory.private_mb = (kilobytes(text, "RssAnon") + kilobytes(text, "VmSwap")) / 1024.0;
  memory.peak_mb = kilobytes(text, "VmHWM") / 1024.0;
  return memory;
}

ProcessMemory process_memory() {
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buffer[8192];
  std::size_t used = 0;
  // Reads until the end of the file or a full buffer, since one read may return only a part.
  while (used < sizeof buffer) {
    const ssize_t n = ::read(fd, buffer + used, sizeof buffer - used);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return parse_process_status(std::string_view(buffer, used));
}

}  // namespace plankrun::platform
