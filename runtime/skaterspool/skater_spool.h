#pragma once
// SkaterSpool: the skater models' spooling through the player spooler. Its
// methods, one per replaced retail routine, work on guest memory through the
// bridge and reach other retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"
#include "runtime/pspool/player_spooler.h"

namespace plankrun::runtime::skaterspool {

class SkaterSpool {
 public:
  SkaterSpool(flat_memory::RetailMemory& memory, RetailServices& services, pspool::PlayerSpooler* spooler)
      : bridge(memory, services), spooler(spooler) {}

  pcplatform::PcKit bridge;
  pspool::PlayerSpooler* spooler;
};

}  // namespace plankrun::runtime::skaterspool
