#pragma once
// SkaterWindowHelpers: small queries and drawing helpers shared by the
// create-a-skater pages and other screens (replay and career checks, colour
// swatches). Its methods, one per replaced retail routine, reach guest memory,
// retail routines and the shared widgets through the screen part.

#include "runtime/create/create_color.h"
#include "runtime/frontend/screen_kit.h"

namespace plankrun::runtime::frontend {

class SkaterWindowHelpers {
 public:
  SkaterWindowHelpers(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts,
                      WindowBase* windows, MenuToolkit* menus, create::CreateColor* colors)
      : screen(memory, services, fonts, windows, menus), colors(colors) {}

  ScreenKit screen;
  create::CreateColor* colors;  // the screens' own colour kit
};

}  // namespace plankrun::runtime::frontend
