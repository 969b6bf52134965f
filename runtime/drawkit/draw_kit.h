#pragma once
// DrawKit: the renderer back end: walks the ordering tables and primitive
// packets each frame and turns them into draws, viewports, fog and blend states
// on the video interface. Its methods, one per replaced retail routine, work
// on guest memory through the bridge and reach other retail code by retail
// address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::drawkit {

class DrawKit {
 public:
  DrawKit(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::drawkit
