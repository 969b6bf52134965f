#pragma once
// MmuScreens: the memory-card browser with its save and load state machine.
// Its methods, one per replaced retail routine, reach guest memory, retail
// routines and the shared widgets through the screen part.

#include "runtime/create/create_spool.h"
#include "runtime/frontend/create_screens.h"
#include "runtime/frontend/screen_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class MmuScreens {
 public:
  MmuScreens(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
             MenuToolkit* menus, skater::SkaterManager* skaters, CreateScreens* create_screens,
             create::CreateSpool* spool)
      : screen(memory, services, fonts, windows, menus), skaters(skaters), create_screens(create_screens),
        spool(spool) {}

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster
  CreateScreens* create_screens;
  create::CreateSpool* spool;      // lays the screens' texts out
};

}  // namespace plankrun::runtime::frontend
