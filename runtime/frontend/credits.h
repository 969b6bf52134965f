#pragma once
// Credits: the credits roll. Its methods, one per replaced retail routine,
// reach guest memory, retail routines and the shared widgets through the screen
// part.

#include "runtime/frontend/screen_kit.h"

namespace plankrun::runtime::frontend {

class Credits {
 public:
  Credits(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
          MenuToolkit* menus)
      : screen(memory, services, fonts, windows, menus) {}

  ScreenKit screen;
};

}  // namespace plankrun::runtime::frontend
