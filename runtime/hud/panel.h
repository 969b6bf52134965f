#pragma once
// Panel: the in-game HUD panel and trick scoring. Its methods, one per replaced
// retail routine, work on guest memory through the bridge and reach other
// retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::hud {

class Panel {
 public:
  Panel(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::hud
