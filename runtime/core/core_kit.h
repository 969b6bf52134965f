#pragma once
// CoreKit: the engine core: the retail main program, level launch and loop,
// gameplay update and display drivers, start-up and clean-up, and the shared
// vector, angle, distance and random-number utilities. Its methods, one per
// replaced retail routine, work on guest memory through the bridge and reach
// other retail code by retail address.

#include <cstdint>
#include <vector>

#include "runtime/mathkit/math_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::core {

class CoreKit {
 public:
  // `computes_in_place`: whether routines such as the integer square root are
  // computed by this kit itself (set for the cores embedded in other kits)
  // rather than called by retail address.
  CoreKit(flat_memory::RetailMemory& memory, RetailServices& services, bool computes_in_place)
      : bridge(memory, services), math(memory, services), computes_in_place(computes_in_place) {}

  pcplatform::PcKit bridge;
  mathkit::MathKit math;
  bool computes_in_place;
  std::vector<std::uint32_t> words;  // growable work buffer, empty when built
};

}  // namespace plankrun::runtime::core
