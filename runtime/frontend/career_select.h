#pragma once
// CareerSelect: the career save and load select screen. Its methods, one per
// replaced retail routine, reach guest memory, retail routines and the shared
// widgets through the screen part.

#include <cstdint>

#include "runtime/frontend/screen_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class CareerSelect {
 public:
  CareerSelect(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
               MenuToolkit* menus, skater::SkaterManager* skaters)
      : screen(memory, services, fonts, windows, menus), skaters(skaters) {}

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster

  // ==== The front end's loop sound and key table, run for the whole front end.

  // 0x418150 Front_UpdateMenuSound: one fade step of the loop sound toward its
  // target volume at the music volume; the voice stopped once it is silent.
  void update_menu_sound();
  // 0x418140 Front_KeyTable: the guest address of the 400-byte key table.
  std::uint32_t key_table();
};

}  // namespace plankrun::runtime::frontend
