#pragma once
// ScreenKit: the part every front-end screen class begins with: the one guest
// memory, the one service gate, and the front end's font, window and menu
// kits that the screens share. The screens' service wrappers live here.

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/frontend/font_tools.h"
#include "runtime/frontend/menu_toolkit.h"
#include "runtime/frontend/window_base.h"

namespace plankrun::runtime::frontend {

class ScreenKit {
 public:
  ScreenKit(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
            MenuToolkit* menus)
      : memory(memory), services(services), fonts(fonts), windows(windows), menus(menus) {}

  flat_memory::RetailMemory& memory;
  RetailServices& services;
  FontTools* fonts;
  WindowBase* windows;
  MenuToolkit* menus;
};

}  // namespace plankrun::runtime::frontend
