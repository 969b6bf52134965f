#pragma once
// MenuToolkit: the menu widgets of the front end (items, rows, lists, grids,
// name entry) and the guest virtual calls on them. Its methods, one per
// replaced retail routine, work on guest memory through the bridge and reach
// other retail code by retail address.

#include "runtime/frontend/font_tools.h"
#include "runtime/frontend/window_base.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::frontend {

class MenuToolkit {
 public:
  MenuToolkit(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows)
      : bridge(memory, services), fonts(fonts), windows(windows) {}

  pcplatform::PcKit bridge;
  FontTools* fonts;
  WindowBase* windows;
};

}  // namespace plankrun::runtime::frontend
