#pragma once
// PsxEnvKit: the console drawing environment of the render path. Its methods,
// one per replaced retail routine, work on guest memory through the bridge and
// reach other retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::psxenvkit {

class PsxEnvKit {
 public:
  PsxEnvKit(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::psxenvkit
