#pragma once
// TextEffects: text effects that a font carries while it is drawn: falling and
// zooming texts. Its methods, one per replaced retail routine, work on guest
// memory through the bridge and reach other retail code by retail address.

#include "runtime/frontend/font_tools.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::frontend {

class TextEffects {
 public:
  TextEffects(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts)
      : bridge(memory, services), fonts(fonts) {}

  pcplatform::PcKit bridge;
  FontTools* fonts;
};

}  // namespace plankrun::runtime::frontend
