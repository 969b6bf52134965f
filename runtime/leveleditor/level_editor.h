#pragma once
// LevelEditor: the custom park editor: input, camera and cursor, piece
// selection and memory budget, its panel and menus, and loading and saving
// parks. Its methods, one per replaced retail routine, work on guest memory
// and reach other retail code by retail address through its own bridge, which
// an engine hook may take over.

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"

namespace plankrun::runtime::leveleditor {

class LevelEditor {
 public:
  // Takes every call by retail address while it holds a callable.
  using EngineHook = std::function<std::uint32_t(std::uint32_t address, std::vector<std::uint32_t> words)>;

  LevelEditor(flat_memory::RetailMemory& memory, RetailServices& services) : memory(memory), services(services) {}

  flat_memory::RetailMemory& memory;
  RetailServices& services;
  EngineHook engine_hook;  // empty when built; nothing installs one
};

}  // namespace plankrun::runtime::leveleditor
