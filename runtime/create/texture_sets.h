#pragma once
// TextureSets: the texture-set table of custom skaters and its lookups. Its
// methods, one per replaced retail routine, work on guest memory through the
// bridge and reach other retail code by retail address.

#include <cstdint>
#include <vector>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::create {

class TextureSets {
 public:
  TextureSets(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
  std::vector<std::uint32_t> words;  // host-side work buffer, empty when built
};

}  // namespace plankrun::runtime::create
