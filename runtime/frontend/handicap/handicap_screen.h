#pragma once
// HandicapScreen: the two-player handicap screen. Its methods, one per replaced
// retail routine, reach guest memory, retail routines and the shared widgets
// through the screen part.
//
// The screen shows one window with a background, a title, three button
// prompts and one panel per player. A panel steps its player's handicap word
// (0x56A2F0 + 4 x player) between -5 and 5 on a ten-dot gauge until the
// player confirms; the screen ends when both have confirmed or one leaves.

#include <cstdint>

#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class HandicapScreen {
 public:
  HandicapScreen(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
                 MenuToolkit* menus, skater::SkaterManager* skaters)
      : screen(memory, services, fonts, windows, menus), skaters(skaters) {}

  // The window's guest block.
  static constexpr std::uint32_t kWindowSize = 848;

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster

  // ==== The screen (handicap_screen.cpp)

  // 0x454E80 Handicap_InitCallbacks: the exit and screen-call routines in the record.
  void init_callbacks(std::uint32_t record);
  // 0x454EB0 Handicap_ScreenCall: the run's answer, also stored at `result`.
  std::uint32_t screen_call(std::uint32_t unused, std::uint32_t result);
  // 0x455F00 Handicap_Run: 0 when both players confirmed (or the quit
  // combination), 0xFFFFFFFF when a player left.
  std::uint32_t run();

  // ==== The window and the player panels (handicap_window.cpp)

  // 0x4558C0 HandicapWindow_Construct
  std::uint32_t window_construct(std::uint32_t window);
  // 0x455E90 HandicapWindow_Step: 0 go on, 1 both ready, 2 leave.
  std::uint32_t window_step(std::uint32_t window);
  // 0x455E10 HandicapWindow_Draw: the children, then the background.
  void window_draw(std::uint32_t window, std::int32_t x, std::int32_t y);
  // 0x455D20 HandicapWindow_ScalarDelete
  std::uint32_t window_delete(std::uint32_t window, std::uint32_t flags);
  // 0x455D40 HandicapWindow_Destroy
  void window_destroy(std::uint32_t window);

  // 0x454EC0 HandicapPlayer_Construct
  std::uint32_t panel_construct(std::uint32_t panel, std::uint32_t player, std::int32_t x, std::int32_t y,
                                std::int32_t start_x, std::int32_t start_y);
  // 0x4554F0 HandicapPlayer_Poll: 0 go on, 1 ready, 2 leave.
  std::uint32_t panel_poll(std::uint32_t panel);
  // 0x455590 HandicapPlayer_Update: left and right step the handicap until
  // the player is ready; the gauges always follow it.
  void panel_update(std::uint32_t panel);
  // 0x455690 HandicapPlayer_Draw
  void panel_draw(std::uint32_t panel, std::int32_t x, std::int32_t y);
  // 0x455410 HandicapPlayer_ScalarDelete
  std::uint32_t panel_delete(std::uint32_t panel, std::uint32_t flags);
  // 0x455430 HandicapPlayer_Destroy
  void panel_destroy(std::uint32_t panel);

 private:
  // The copy of the loaded font of the guest name in the font object.
  void copy_font(std::uint32_t font_object, std::uint32_t name);
};

}  // namespace plankrun::runtime::frontend
