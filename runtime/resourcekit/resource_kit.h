#pragma once
// ResourceKit: resource records of the game's data files. Its methods, one per
// replaced retail routine, work on guest memory through the bridge and reach
// other retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::resourcekit {

class ResourceKit {
 public:
  ResourceKit(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::resourcekit
