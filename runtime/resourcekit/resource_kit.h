#pragma once
// ResourceKit: resource records of the game's data files. Its methods, one per
// replaced retail routine, work on guest memory through the bridge and reach
// other retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::resourcekit {

class ResourceKit {
 public:
  ResourceKit(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // A zeroed 44-byte texture record at the end of the texture list.
  std::uint32_t alloc_record();  // 0x4D9880 D3DTex_AllocRecord

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::resourcekit
