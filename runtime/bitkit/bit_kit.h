#pragma once
// BitKit: effect bits: particles, debris, glows, sparks, dust and shattering
// world objects. Its methods, one per replaced retail routine, work on guest
// memory through the bridge and reach other retail code by retail address.

#include <cstdint>

#include "runtime/core/core_kit.h"
#include "runtime/m3d/m3d_kit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::bitkit {

class BitKit {
 public:
  BitKit(flat_memory::RetailMemory& memory, RetailServices& services)
      : bridge(memory, services), core(memory, services, true), geometry(memory, services) {}

  pcplatform::PcKit bridge;
  core::CoreKit core;     // vector operations, computed in place
  m3d::M3dKit geometry;   // coprocessor operations
  std::int32_t shatter_depth = 0;  // recursion depth of the shatter code
};

}  // namespace plankrun::runtime::bitkit
