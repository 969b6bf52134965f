#pragma once
// MultiSelect: the multi-choice select screen. Its methods, one per replaced
// retail routine, reach guest memory, retail routines and the shared widgets
// through the screen part.

#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class MultiSelect {
 public:
  MultiSelect(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
              MenuToolkit* menus, skater::SkaterManager* skaters)
      : screen(memory, services, fonts, windows, menus), skaters(skaters) {}

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster

  // ==== The multi-choice select screen: a titled menu of five game modes
  // that either pad may drive; the chosen id becomes the front end's mode.

  // 0x47BA30: the exit and screen-call routines into the callback record.
  void init_callbacks(std::uint32_t record);
  // 0x47BA60: runs the screen and writes its answer to `result`; `args` is
  // not read.
  std::uint32_t screen_call(std::uint32_t args, std::uint32_t result);
  // 0x47C560: its own frame loop; 0 to go on, -1 back to the main menu.
  std::uint32_t run();
  // 0x47BA70 (its archive loaded and unloaded around the building) /
  // 0x47C2B0 / 0x47C290 (bit 0 of the flags frees the object).
  std::uint32_t construct(std::uint32_t object);
  void destroy(std::uint32_t object);
  std::uint32_t scalar_delete(std::uint32_t object, std::uint32_t flags);
  // 0x47C4A0: both pads; 0 stay, 1 confirm, 2 back.
  std::uint32_t poll();
  // 0x47C550: the id of the highlighted entry.
  std::uint32_t selected_id(std::uint32_t object);
  // 0x47C460 / 0x47C3E0.
  void update(std::uint32_t object);
  void draw(std::uint32_t object, std::int32_t x, std::int32_t y);
};

}  // namespace plankrun::runtime::frontend
