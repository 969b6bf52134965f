#pragma once
// The modules (the program and its shared libraries) loaded in this process.
//
// A snapshot is a fixed-size record filled without the heap, so that a crash
// handler or a watchdog can take one while another thread may hold the
// allocator's lock.

#include <cstddef>
#include <cstdint>
#include <string>

namespace plankrun::platform {

struct ModuleSegment {
  std::uintptr_t begin = 0;
  std::uintptr_t end = 0;  // one past the last byte
};

struct LoadedModule {
  static constexpr std::size_t kMaxSegments = 8;
  static constexpr std::size_t kMaxPath = 512;

  std::uintptr_t base = 0;  // lowest mapped address of the module
  std::uintptr_t end = 0;   // one past its highest mapped address
  ModuleSegment segments[kMaxSegments];
  std::size_t segment_count = 0;
  char path[kMaxPath] = {};  // the file name as loaded; the program's own absolute path

  // The module's dynamic symbol table as loaded, read in place (no count when
  // it has none): what names the addresses of its exported functions.
  std::uintptr_t load_bias = 0;    // added to a symbol's value
  std::uintptr_t symbols = 0;      // address of the first symbol entry
  std::size_t symbol_count = 0;
  std::uintptr_t names = 0;        // address of the symbols' string table
  std::size_t names_size = 0;
};

struct ModuleSnapshot {
  static constexpr std::size_t kMaxModules = 256;

  LoadedModule modules[kMaxModules];
  std::size_t count = 0;  // the first `count` entries are filled, the program first
};

// Fills `snapshot` with the modules loaded now (at most kMaxModules).
void snapshot_modules(ModuleSnapshot& snapshot);

// The module with a mapped segment that holds `address`, or null.
const LoadedModule* module_containing(const ModuleSnapshot& snapshot, std::uintptr_t address);

// The module whose file name (the last path component) is `file_name`, or null.
const LoadedModule* module_named(const ModuleSnapshot& snapshot, const char* file_name);

// The name of the function in `module`'s dynamic symbol table whose bytes
// hold `address`, with the address's distance from the function's start in
// `offset`; null when no exported function holds it. Reads only the module's
// loaded tables, without the heap or the loader's lock: fit for a signal
// handler.
const char* module_symbol(const LoadedModule& module, std::uintptr_t address, std::uintptr_t& offset);

// The lowest address of the running program's own image.
std::uintptr_t own_image_base();

// The file name (the last path component) of the module holding `address`,
// with its load base in `base`; "?" and base 0 when no module holds it.
// Takes the loader's lock: not for a signal handler.
std::string module_file_of(std::uintptr_t address, std::uintptr_t& base);

}  // namespace plankrun::platform
