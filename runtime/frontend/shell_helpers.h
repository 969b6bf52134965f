#pragma once
// ShellHelpers: shared shell utilities and widgets of the front end: level
// loading and launch, unlocks and the shell's drawing. Its methods, one per
// replaced retail routine, reach guest memory, retail routines and the shared
// widgets through the screen part.

#include <cstdint>

#include "runtime/frontend/screen_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class ShellHelpers {
 public:
  ShellHelpers(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
               MenuToolkit* menus, skater::SkaterManager* skaters)
      : screen(memory, services, fonts, windows, menus), skaters(skaters) {}

  // 0x46F550 Menu_PadPoll: a new press or a due repeat of one player's
  // d-pad (0 left, 1 right, 2 up, 3 down), or of either pad for player -1;
  // -1 when none.
  std::int32_t menu_pad_poll(std::int32_t player, std::uint32_t slow_start, std::int32_t reload);
  // 0x46F650 Menu_PadPollAny: player 1's poll, else player 2's.
  std::int32_t menu_pad_poll_any();
  // 0x4AC370 Pad_RepeatDirection: a vertical step of either pad with hold to
  // repeat: -1 up, 1 down, 0 none.
  std::int32_t pad_repeat_direction();

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster
};

}  // namespace plankrun::runtime::frontend
