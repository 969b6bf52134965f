#pragma once
// MainMenu: the main menu with its rotating wheel and start-up memory-card
// check. Its methods, one per replaced retail routine, reach guest memory,
// retail routines and the shared widgets through the screen part.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/frontend/framework/screen_kit.h"

namespace plankrun::runtime::frontend {

class MainMenu {
 public:
  MainMenu(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
           MenuToolkit* menus)
      : screen(memory, services, fonts, windows, menus) {}

  ScreenKit screen;

  // ==== The screen (main_menu_screen.cpp)

  // 0x46AEE0 MainMenu_RunWrapper: the menu's answer stored at `result`.
  void run_wrapper(std::uint32_t unused, std::uint32_t result);
  // 0x46AEF0 MainMenu_Main: the menu answer (an entry's answer word, 39, -1 or 255).
  std::uint32_t run();

  // One delivery of the frame clock, kept in the frame tick word.
  void frame_tick();
  // The frame clock's update; without a live host the six scripted trigger
  // bytes of both pads' Cross, Start and Triangle that follow it.
  void poll_input();
  // A virtual call on one of the menu's own objects: the main menu window's
  // and the card window's slots run here, any other goes out under `name`.
  void vcall_window(const std::string& name, std::uint32_t object, std::uint32_t slot,
                    const std::vector<std::uint32_t>& words = {});

  // ==== The window (main_menu_window.cpp)

  // 0x46B0A0 MainMenuWindow_Construct
  std::uint32_t window_construct(std::uint32_t window);
  // 0x46B510 MainMenuWindow_Destroy
  void window_destroy(std::uint32_t window);
  // 0x46B4F0 MainMenuWindow_Delete
  std::uint32_t window_delete(std::uint32_t window, std::uint32_t flags);
  // 0x46B690 MainMenuWindow_Update: the card check first while it runs.
  void window_update(std::uint32_t window);
  // 0x46B5D0 MainMenuWindow_Draw
  void window_draw(std::uint32_t window);
  // 0x46B720 MainMenuWindow_Poll: 1 when a choice was taken, its answer at `answer`.
  std::uint32_t window_poll(std::uint32_t window, std::uint32_t answer);
  // The poll with the answer of every press handed to `take`.
  std::uint32_t poll_to(std::uint32_t window, const std::function<void(std::uint32_t)>& take);
  // A button prompt of the menu at (x, 220), sliding up from below the screen; 0 when none.
  std::uint32_t prompt(std::uint32_t key_name, std::uint32_t font, std::int32_t x);

  // ==== The wheel (main_menu_wheel.cpp)

  // 0x46B870 MainMenuWheel_Construct: on the entry saved by the last visit.
  std::uint32_t wheel_construct(std::uint32_t wheel, std::int32_t x, std::int32_t y, std::int32_t start_x,
                                std::int32_t start_y);
  // 0x46B9C0 MainMenuWheel_Destroy: the selected entry saved for the next visit.
  void wheel_destroy(std::uint32_t wheel);
  // 0x46B9A0 MainMenuWheel_Delete
  std::uint32_t wheel_delete(std::uint32_t wheel, std::uint32_t flags);
  // 0x46BA50 MainMenuWheel_Update: the cheat entry, the turns, the easing and the tint.
  void wheel_update(std::uint32_t wheel);
  // 0x46BCE0 MainMenuWheel_Draw: the picture rotated by the current angle.
  void wheel_draw(std::uint32_t wheel, std::int32_t x_offset, std::int32_t y_offset);
  // 0x46BD20 MainMenuWheel_PaletteAlloc: the source and working palettes.
  void wheel_palette_alloc(std::uint32_t wheel);
  // 0x46BD70 MainMenuWheel_Tint: the highlighted sector lit, sector 0 dimmed.
  void wheel_tint(std::uint32_t wheel);

  // ==== The start-up card check (card_check.cpp)

  // 0x46BEA0 CardWindow_Construct
  std::uint32_t card_construct(std::uint32_t window);
  // 0x46C0A0 CardWindow_Destroy
  void card_destroy(std::uint32_t window);
  // 0x46C080 CardWindow_Delete
  std::uint32_t card_delete(std::uint32_t window, std::uint32_t flags);
  // 0x46C120 CardWindow_Update: reading, loading the newest career save, the failure text.
  void card_update(std::uint32_t window);
  // 0x46C3D0 CardWindow_Draw
  void card_draw(std::uint32_t window, std::int32_t x_offset, std::int32_t y_offset);
  // 0x46C450 CardWindow_Result: 0 while the check runs, 1 when it is over.
  std::uint32_t card_result(std::uint32_t window);
  // The text box's text: the guest text at `text`, or (0) the host text laid
  // into the scratch window.
  void card_set_text(std::uint32_t box, std::uint32_t text, const std::string& host_text);
  // 0x46BE60 CardScreen_Register: the stand-alone screen's routines in its record.
  void card_register(std::uint32_t record);
  // 0x46BE90 CardScreen_RunWrapper
  void card_run_wrapper(std::uint32_t unused, std::uint32_t result);
  // 0x46C460 CardScreen_Main: 0, or -1 when the check ended with result 2.
  std::uint32_t card_run();

 private:
  // The end of a frame of the menu's own loops: the empty retail calls, the
  // wait, the display and the host poll.
  // The wait delivers the frame clock until the tick word is two past the
  // frame stamp (a signed test), then moves the stamp on.
  void end_frame();
  // The loading text in replay: the scripted words of "sprintf", four
  // characters each, up to the first zero byte.
  std::string scripted_text();
};

}  // namespace plankrun::runtime::frontend
