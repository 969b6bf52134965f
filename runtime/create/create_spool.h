#pragma once
// CreateSpool: the spooler of custom-skater models and texts. Its methods, one
// per replaced retail routine, work on guest memory through the bridge and
// reach other retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::create {

class CreateSpool {
 public:
  CreateSpool(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::create
