#include "platform/memory_query.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/memory.h"
#include "platform/modules.h"

namespace plankrun::platform {

namespace {

struct MapsLine {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;
  bool accessible = false;
  std::string file;
};

// One line of the system's mapping list: "begin-end perms offset dev inode [path]".
bool parse_maps_line(const char* line, MapsLine& out) {
  unsigned long long begin = 0, end = 0;
  char perms[8] = {};
  int path_at = 0;
  if (std::sscanf(line, "%llx-%llx %7s %*s %*s %*s %n", &begin, &end, perms, &path_at) < 3) return false;
  out.begin = static_cast<std::uintptr_t>(begin);
  out.end = static_cast<std::uintptr_t>(end);
  out.accessible = std::strncmp(perms, "---", 3) != 0;
  out.file.clear();
  if (path_at > 0) {
    const char* path = line + path_at;
    std::size_t n = std::strcspn(path, "\n");
    if (n > 0 && path[0] == '/') out.file.assign(path, n);
  }
  return true;
}

}  // namespace

std::optional<MemoryRegion> query_memory(std::uintptr_t address) {
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return std::nullopt;
  const std::uintptr_t page = address & ~(static_cast<std::uintptr_t>(page_size()) - 1);
  MemoryRegion region;
  region.base = page;
  bool found = false;
  bool have_next = false;
  std::uintptr_t next_begin = 0;
  char line[4096];
  MapsLine entry;
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    if (!parse_maps_line(line, entry)) continue;
    if (!found) {
      if (entry.end <= page) continue;
      if (entry.begin > page) {  // a gap: free up to this mapping
        have_next = true;
        next_begin = entry.begin;
        break;
      }
      found = true;
      region.size = entry.end - page;
      region.state = entry.accessible ? kRegionCommitted : kRegionReserved;
      region.file = entry.file;
      continue;
    }
    // Extend over following mappings of the same kind that touch.
    const bool same = entry.begin == region.base + region.size &&
                      (entry.accessible ? kRegionCommitted : kRegionReserved) == region.state &&
                      entry.file == region.file;
    if (!same) break;
    region.size = entry.end - region.base;
  }
  std::fclose(maps);
  if (!found) {
    region.state = kRegionFree;
    region.type = 0;
    region.size = have_next ? next_begin - page : (~static_cast<std::uintptr_t>(0) - page) + 1;
    return region;
  }
  if (region.file.empty()) {
    region.type = kRegionPrivate;
  } else {
    auto snapshot = std::make_unique<ModuleSnapshot>();
    snapshot_modules(*snapshot);
    region.type = module_containing(*snapshot, page) != nullptr ? kRegionImage : kRegionMapped;
  }
  return region;
}

}  // namespace plankrun::platform
