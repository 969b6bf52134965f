#pragma once
// CareerSelect: the career save and load select screen. Its methods, one per
// replaced retail routine, reach guest memory, retail routines and the shared
// widgets through the screen part.

#include <cstdint>

#include "runtime/frontend/framework/screen_kit.h"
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

  // ==== The career select screen: continue the career in memory, start a
  // fresh one, or load one from the memory card (career_select.cpp).

  // 0x4173D0: the exit and screen-call routines into the callback record.
  void init_callbacks(std::uint32_t record);
  // 0x417400: runs the screen and writes its answer to `result`; `args` is
  // not read.
  std::uint32_t screen_call(std::uint32_t args, std::uint32_t result);
  // 0x417F90: 0 to go on to player select, -1 back to the main menu.
  std::uint32_t run();
  // 0x417410 / 0x417AC0 / 0x417AA0 (bit 0 of the flags frees the object).
  std::uint32_t construct(std::uint32_t object);
  void destroy(std::uint32_t object);
  std::uint32_t scalar_delete(std::uint32_t object, std::uint32_t flags);
  // 0x417E30: 0 stay, 1 done, 2 back; steps the open memory-card screen.
  std::uint32_t poll(std::uint32_t object);
  // 0x417D70 / 0x417CE0: one step of the open card load (1 once a load
  // succeeded) or card save (always 0).
  std::uint32_t update_load(std::uint32_t object);
  std::uint32_t update_save(std::uint32_t object);
  // 0x417C90 / 0x417BF0: the menu, or the memory-card screen while it is open.
  void update(std::uint32_t object);
  void draw(std::uint32_t object, std::int32_t x, std::int32_t y);

 private:
  // The open card screen stepped; answers its result code once it ended
  // (1 success, 2 otherwise), after closing it, else 0.
  std::uint32_t step_card_screen(std::uint32_t object);
};

}  // namespace plankrun::runtime::frontend
