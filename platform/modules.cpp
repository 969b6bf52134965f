/*
 * Searches a filled snapshot in order, without allocating or locking; the result points into the
 * snapshot, so it is good only while that lives and is not refilled.
 */
#include "platform/modules.h"

#include <cstring>

namespace plankrun::platform {

const LoadedModule* module_containing(const ModuleSnapshot& snapshot, std::uintptr_t address) {
  for (std::size_t i = 0; i < snapshot.count; ++i) {
    const LoadedModule& module = snapshot.modules[i];
    for (std::size_t s = 0; s < module.segment_count; ++s) {
      // Tests the segments rather than base and end, so an address in a gap between segments does
      // not match.
      if (address >= module.segments[s].begin && address < module.segments[s].end) return &module;
    }
  }
  return nullptr;
}

const LoadedModule* module_named(const ModuleSnapshot& snapshot, const char* file_name) {
  for (std::size_t i = 0; i < snapshot.count; ++i) {
    const char* path = snapshot.modules[i].path;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    if (std::strcmp(name, file_name) == 0) return &snapshot.modules[i];
  }
  return nullptr;
}

}  // namespace plankrun::platform
