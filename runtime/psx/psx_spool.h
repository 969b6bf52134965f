#pragma once
// PsxSpool: loading and spooling of the game's models, animations and their
// materials and regions. Its methods, one per replaced retail routine, work on
// guest memory through the bridge and reach other retail code by retail
// address.

#include <cstdint>
#include <functional>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::psx {

class PsxSpool {
 public:
  PsxSpool(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
  // Told the region index after each environment parse; empty when built.
  std::function<void(std::uint32_t region)> environment_observer;
};

}  // namespace plankrun::runtime::psx
