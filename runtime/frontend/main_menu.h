#pragma once
// MainMenu: the main menu with its rotating wheel and start-up memory-card
// check. Its methods, one per replaced retail routine, reach guest memory,
// retail routines and the shared widgets through the screen part.

#include "runtime/frontend/screen_kit.h"

namespace plankrun::runtime::frontend {

class MainMenu {
 public:
  MainMenu(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
           MenuToolkit* menus)
      : screen(memory, services, fonts, windows, menus) {}

  ScreenKit screen;
};

}  // namespace plankrun::runtime::frontend
