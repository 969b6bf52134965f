#pragma once
// FontTools: fonts: text measurement, glyphs and drawing of font records. Its
// methods, one per replaced retail routine, work on guest memory through the
// bridge and reach other retail code by retail address.

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::frontend {

class FontTools {
 public:
  FontTools(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  pcplatform::PcKit bridge;
};

}  // namespace plankrun::runtime::frontend
