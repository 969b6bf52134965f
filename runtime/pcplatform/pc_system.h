#pragma once
// PcSystem: the game's PC system layer: startup and video options, display
// modes, frame pacing at scene start, gamma and the frame-rate meter. Its
// methods, one per replaced retail routine, work on guest memory through the
// bridge and reach other retail code by retail address.

#include "runtime/pcplatform/pad_input.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::pcplatform {

class PcSystem {
 public:
  PcSystem(flat_memory::RetailMemory& memory, RetailServices& services, PadInput* pads)
      : bridge(memory, services), pads(pads) {}

  PcKit bridge;
  PadInput* pads;
};

}  // namespace plankrun::runtime::pcplatform
