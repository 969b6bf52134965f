#pragma once
// WindowBase: screen elements and windows with eased movement, text and sprite
// elements. Its methods, one per replaced retail routine, work on guest memory
// through the bridge and reach other retail code by retail address.

#include "runtime/frontend/font_tools.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::frontend {

class WindowBase {
 public:
  WindowBase(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts)
      : bridge(memory, services), fonts(fonts) {}

  pcplatform::PcKit bridge;
  FontTools* fonts;
};

}  // namespace plankrun::runtime::frontend
