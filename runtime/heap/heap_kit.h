#pragma once
// HeapKit: the retail heap: its allocation and free routines on the guest
// heaps. Its methods, one per replaced retail routine, work on guest memory
// through the bridge and reach other retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::heap {

class HeapKit {
 public:
  HeapKit(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::heap
