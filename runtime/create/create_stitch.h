#pragma once
// CreateStitch: stitching and welding of the seams between custom-skater parts.
// Its methods, one per replaced retail routine, work on guest memory through
// the bridge and reach other retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::create {

class CreateStitch {
 public:
  CreateStitch(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::create
