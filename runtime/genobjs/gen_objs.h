#pragma once
// GenObjs: the geometry of park generation: input models, piece objects and
// their output nodes, model data, gap members, polygon rings and hidden-face
// removal. It keeps no state of its own; everything lives in guest memory. Its
// methods, one per replaced retail routine, work on guest memory through the
// bridge and reach other retail code by retail address.

#include <cstdint>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::genobjs {

class GenObjs {
 public:
  GenObjs(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
  std::vector<std::uint32_t> words;  // host-side work buffer, empty when built
};

}  // namespace plankrun::runtime::genobjs
