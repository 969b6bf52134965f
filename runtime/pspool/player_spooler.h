#pragma once
// PlayerSpooler: the background resource spooler of the player models. Its
// methods, one per replaced retail routine, work on guest memory through the
// bridge and reach other retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::pspool {

class PlayerSpooler {
 public:
  PlayerSpooler(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::pspool
