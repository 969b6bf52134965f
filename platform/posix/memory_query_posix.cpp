#include "platform/memory_query.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace plankrun::platform {

namespace {

// The whole of /proc/self/maps; empty when it cannot be read.
std::string read_maps() {
  std::string text;
  const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// One line "begin-end perms ...": false when it does not parse.
bool parse_line(const char* line, MappedRegion& region) {
  char* at = nullptr;
  region.begin = std::strtoull(line, &at, 16);
  if (*at != '-') return false;
  region.end = std::strtoull(at + 1, &at, 16);
  if (*at != ' ' || at[1] == '\0' || at[2] == '\0') return false;
  region.readable = at[1] == 'r';
  region.writable = at[2] == 'w';
  return region.begin < region.end;
}

}  // namespace

std::optional<MappedRegion> mapped_region(std::uintptr_t address) {
  const std::string maps = read_maps();
  std::size_t start = 0;
  while (start < maps.size()) {
    std::size_t stop = maps.find('\n', start);
    if (stop == std::string::npos) stop = maps.size();
    const std::string line = maps.substr(start, stop - start);
    start = stop + 1;
    MappedRegion region;
    if (!parse_line(line.c_str(), region)) continue;
    if (region.begin <= address && address < region.end) return region;
    if (region.begin > address) break;  // the lines are in address order
  }
  return std::nullopt;
}

}  // namespace plankrun::platform
