#pragma once
// LevelGen: turns a custom park's grid of pieces into a playable level in
// game memory. Its methods, one per replaced retail routine, work on guest
// memory through the bridge and reach other retail code by retail address;
// the geometry work goes to its own generated-objects kit directly.

#include "runtime/genobjs/gen_objs.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::levelgen {

class LevelGen {
 public:
  LevelGen(flat_memory::RetailMemory& memory, RetailServices& services, genobjs::GenObjs* gen_objs)
      : bridge(memory, services), gen_objs(gen_objs) {}

  pcplatform::PcKit bridge;
  genobjs::GenObjs* gen_objs;  // its own instance, not the one the entry thunks use
};

}  // namespace plankrun::runtime::levelgen
