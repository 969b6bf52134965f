#pragma once
// TrickScreens: the trick assignment screen that edits a character's trick
// slots against the shared trick table. Its methods, one per replaced retail
// routine, reach guest memory, retail routines and the shared widgets through
// the screen part.

#include "runtime/frontend/create_screens.h"
#include "runtime/frontend/screen_kit.h"
#include "runtime/frontend/skater_window_helpers.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class TrickScreens {
 public:
  TrickScreens(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
               MenuToolkit* menus, skater::SkaterManager* skaters, SkaterWindowHelpers* helpers,
               CreateScreens* create_screens)
      : screen(memory, services, fonts, windows, menus), skaters(skaters), helpers(helpers),
        create_screens(create_screens) {}

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster
  SkaterWindowHelpers* helpers;
  CreateScreens* create_screens;
};

}  // namespace plankrun::runtime::frontend
