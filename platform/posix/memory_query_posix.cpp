#include "platform/memory_query.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/memory.h"
#include "platform/modules.h"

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

// One line "begin-end perms offset dev inode [path]": false when it does not
// parse. `file` is the path when the mapping is of a file.
bool parse_line(const char* line, MappedRegion& region, std::string* file = nullptr) {
  char* at = nullptr;
  region.begin = std::strtoull(line, &at, 16);
  if (*at != '-') return false;
  region.end = std::strtoull(at + 1, &at, 16);
  if (*at != ' ' || at[1] == '\0' || at[2] == '\0') return false;
  region.readable = at[1] == 'r';
  region.writable = at[2] == 'w';
  if (file != nullptr) {
    const char* path = std::strchr(at, '/');
    *file = path != nullptr ? std::string(path) : std::string();
  }
  return region.begin < region.end;
}

// Calls `visit` with each parsed line in address order until it answers false.
template <typename Visit>
void for_each_mapping(Visit visit) {
  const std::string maps = read_maps();
  std::size_t start = 0;
  std::string file;
  while (start < maps.size()) {
    std::size_t stop = maps.find('\n', start);
    if (stop == std::string::npos) stop = maps.size();
    const std::string line = maps.substr(start, stop - start);
    start = stop + 1;
    MappedRegion region;
    if (!parse_line(line.c_str(), region, &file)) continue;
    if (!visit(region, file)) return;
  }
}

std::uint32_t state_of(const MappedRegion& region) {
  return region.readable || region.writable ? kRegionCommitted : kRegionReserved;
}

}  // namespace

std::optional<MappedRegion> mapped_region(std::uintptr_t address) {
  std::optional<MappedRegion> found;
  for_each_mapping([&](const MappedRegion& region, const std::string&) {
    if (region.begin <= address && address < region.end) found = region;
    return !found && region.begin <= address;  // the lines are in address order
  });
  return found;
}

std::optional<MemoryRegion> query_memory(std::uintptr_t address) {
  const std::uintptr_t page = address & ~(static_cast<std::uintptr_t>(page_size()) - 1);
  MemoryRegion result;
  result.base = page;
  bool found = false;
  std::optional<std::uintptr_t> next_begin;
  for_each_mapping([&](const MappedRegion& region, const std::string& file) {
    if (!found) {
      if (region.end <= page) return true;
      if (region.begin > page) {  // a gap: free up to this mapping
        next_begin = region.begin;
        return false;
      }
      found = true;
      result.size = region.end - page;
      result.state = state_of(region);
      result.file = file;
      return true;
    }
    // Extend over following mappings of the same kind that touch.
    if (region.begin != result.base + result.size || state_of(region) != result.state || file != result.file) {
      return false;
    }
    result.size = region.end - result.base;
    return true;
  });
  if (!found) {
    result.state = kRegionFree;
    result.size = next_begin ? *next_begin - page : (~static_cast<std::uintptr_t>(0) - page) + 1;
    return result;
  }
  if (result.file.empty()) {
    result.type = kRegionPrivate;
  } else {
    auto modules = std::make_unique<ModuleSnapshot>();
    snapshot_modules(*modules);
    result.type = module_containing(*modules, page) != nullptr ? kRegionImage : kRegionMapped;
  }
  return result;
}

}  // namespace plankrun::platform
