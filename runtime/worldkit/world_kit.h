#pragma once
// WorldKit: world objects and their lists, the skater's world object, the
// level's trigger files and actors. Its methods, one per replaced retail
// routine, work on guest memory through the bridge and reach other retail code
// by retail address.

#include "runtime/core/core_kit.h"
#include "runtime/mathkit/math_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::worldkit {

class WorldKit {
 public:
  WorldKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : bridge(memory, services), core(memory, services, false), math(memory, services) {}

  pcplatform::PcKit bridge;
  core::CoreKit core;  // calls its routines by retail address unless switched
  mathkit::MathKit math;
};

}  // namespace plankrun::runtime::worldkit
