#pragma once
// PadInput: pad and keyboard state, action mapping and rumble. Its methods, one
// per replaced retail routine, work on guest memory through the bridge and
// reach other retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::pcplatform {

class PadInput {
 public:
  PadInput(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::pcplatform
