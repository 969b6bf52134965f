#pragma once
// GoalScreens: the level preview, loading and goals screens, medals and tapes,
// competition results and the two-player overlays. Its methods, one per
// replaced retail routine, reach guest memory, retail routines and the shared
// widgets through the screen part.

#include "runtime/frontend/screen_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class GoalScreens {
 public:
  GoalScreens(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
              MenuToolkit* menus, skater::SkaterManager* skaters)
      : screen(memory, services, fonts, windows, menus), skaters(skaters) {}

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster
};

}  // namespace plankrun::runtime::frontend
