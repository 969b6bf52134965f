#pragma once
// SkaterManager: the skater roster: player slots, characters, costumes and
// custom slots. Its methods, one per replaced retail routine, work on guest
// memory through the bridge and reach other retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::skater {

class SkaterManager {
 public:
  SkaterManager(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::skater
