#pragma once
// CreateScreens: the create-a-skater screens: construction and deletion of the
// editor pages, the custom skater slot select, load and save screens, and the
// text and confirmation boxes shared with other screens. Its methods, one per
// replaced retail routine, reach guest memory, retail routines and the shared
// widgets through the screen part.

#include "runtime/create/create_spool.h"
#include "runtime/frontend/screen_kit.h"
#include "runtime/frontend/skater_window_helpers.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class CreateScreens {
 public:
  CreateScreens(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
                MenuToolkit* menus, skater::SkaterManager* skaters, create::CreateSpool* spool,
                SkaterWindowHelpers* helpers)
      : screen(memory, services, fonts, windows, menus), skaters(skaters), spool(spool), helpers(helpers) {}

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster
  create::CreateSpool* spool;      // lays the screens' texts out
  SkaterWindowHelpers* helpers;
};

}  // namespace plankrun::runtime::frontend
