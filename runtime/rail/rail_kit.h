#pragma once
// RailKit: the rails built from the level's trigger nodes and the grinds along
// them. Its methods, one per replaced retail routine, work on guest memory
// through the bridge and reach other retail code by retail address.

#include "runtime/mathkit/math_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::rail {

class RailKit {
 public:
  RailKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : bridge(memory, services), math(memory, services) {}

  pcplatform::PcKit bridge;
  mathkit::MathKit math;
};

}  // namespace plankrun::runtime::rail
