#pragma once
// Competition: competitions: heats, judging, ranking and medals. Its methods,
// one per replaced retail routine, work on guest memory through the bridge and
// reach other retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::competition {

class Competition {
 public:
  Competition(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::competition
