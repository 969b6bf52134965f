#pragma once
// FrontScreens: the front-end main loop and its screen state machine, and the
// per-frame in-run shell (pause, end-of-run, replay, competition and music
// menus). Its methods, one per replaced retail routine, reach guest memory,
// retail routines and the shared widgets through the screen part.

#include <cstdint>
#include <string>

#include "runtime/frontend/screen_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class FrontScreens {
 public:
  // The front-end pad edges of one frame, each 0 or 1.
  struct Buttons {
    std::uint32_t confirm = 0;
    std::uint32_t back = 0;
    std::uint32_t any = 0;
    std::uint32_t start = 0;
    bool operator==(const Buttons&) const = default;
  };

  FrontScreens(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
               MenuToolkit* menus, skater::SkaterManager* skaters)
      : screen(memory, services, fonts, windows, menus), skaters(skaters) {}

  // Front-end status and run reset.
  // 0x44B1F0 Front_SetStatus: the in-run shell's new status; the entry flag
  // is raised every time, the log line only on a change.
  void set_status(std::uint32_t line, std::uint32_t status);
  // 0x452DE0 Front_ReplayPlaying: a loaded replay other than the demo plays.
  bool replay_playing();
  // Whether the run is a replay or a career competition run.
  bool replay_level_flag() const;
  // 0x44B470 RestartCompFrig: the run-state words cleared for a (re)start.
  void restart_comp_frig();

  // Shell text and sounds.
  void mess_justify(std::uint32_t justify);
  void mess_scale(std::uint32_t scale);
  void mess_rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue);
  void mess_text(std::int32_t x, std::int32_t y, std::uint32_t text);
  void mess_line(std::int32_t x, std::int32_t y, const std::string& line);
  void mess_sort_mode(std::uint32_t mode);
  // Case-blind comparison of two guest texts, at most `count` characters.
  bool names_equal(std::uint32_t a, std::uint32_t b, std::uint32_t count) const;
  void sprintf_to(std::uint32_t destination, const std::string& text);
  void play(std::uint32_t sound, std::uint32_t volume);

  // Shell displays.
  // 0x44B180 Front_DemoFont_Construct
  void demo_font_construct();
  // 0x44B320 Front_DemoModeBlink: the blinking demo line.
  void demo_mode_blink();
  // 0x44B240 Front_PrintDemo: the career points line of status 14.
  void print_demo();
  // 0x44B3A0 Front_DisplayScreen: a full-screen picture for two frames.
  void display_screen(std::uint32_t name);
  // 0x44B570 Horse_DisplayWords: both players' HORSE letters.
  void horse_display_words(std::uint32_t counts);
  // 0x44BDE0 Front_ClearScreen
  void clear_screen();

  // Unlocks and input waits.
  // 0x452A80 Front_CheckUnlocks: 1 when an unlock announcement was started.
  std::uint32_t check_unlocks(std::uint32_t next_status);
  // 0x452D00 Front_UnlockContinue
  void unlock_continue();
  // 0x452D30 Front_QuitCombo: 1 when the player quits.
  std::uint32_t quit_combo();
  // 0x452430 Front_WaitForButton: the button-seen word.
  std::uint32_t wait_for_button(std::uint32_t no_button);
  // The pads' action states refreshed (queued in a scripted run).
  void input_update_action_states();

  // The shell menu (CMenu); the menu is the object word.
  // 0x44B640 CMenu__new
  std::uint32_t cmenu_new(std::uint32_t menu, std::int32_t x, std::int32_t y, std::uint32_t justify,
                          std::uint32_t selected_size, std::uint32_t normal_size, std::int32_t spacing);
  // 0x44B6F0 CMenu__destruct
  std::uint32_t cmenu_destruct(std::uint32_t menu, std::uint32_t flags);
  // 0x44B710 CMenu__delete
  void cmenu_delete(std::uint32_t menu);
  // 0x44B720 CMenu__CentreY
  void cmenu_centre_y(std::uint32_t menu);
  // 0x44B770 CMenu__SetLine
  void cmenu_set_line(std::uint32_t menu, std::uint32_t line);
  // 0x44B7B0 CMenu__Reset
  void cmenu_reset(std::uint32_t menu);
  // 0x44B800 CMenu__FindEntry
  std::uint32_t cmenu_find_entry(std::uint32_t menu, std::uint32_t name);
  // 0x44B890 CMenu__AddEntry
  void cmenu_add_entry(std::uint32_t menu, std::uint32_t text);
  // 0x44B920 CMenu__EntryOn
  void cmenu_entry_on(std::uint32_t menu, std::uint32_t name);
  // 0x44B940 CMenu__EntryOff
  void cmenu_entry_off(std::uint32_t menu, std::uint32_t name);
  // 0x44B960 CMenu__IsEntryOn
  bool cmenu_is_entry_on(std::uint32_t menu, std::uint32_t name);
  // 0x44B980 CMenu__Enable
  void cmenu_enable(std::uint32_t menu, std::uint32_t name);
  // 0x44B9A0 CMenu__Disable
  void cmenu_disable(std::uint32_t menu, std::uint32_t name);
  // 0x44B9C0 CMenu__IsEntryShown
  bool cmenu_is_shown(std::uint32_t menu, std::uint32_t name);
  // 0x44B9E0 CMenu__SetEntryHeight
  void cmenu_set_height(std::uint32_t menu, std::uint32_t name, std::uint32_t gap);
  // 0x44BA00 CMenu__ChoiceIs
  bool cmenu_choice_is(std::uint32_t menu, std::uint32_t name);
  // 0x44BA20 CMenu__PositionOf
  void cmenu_position_of(std::uint32_t menu, std::uint32_t name, std::uint32_t x_out, std::uint32_t y_out);
  // 0x44BA90 CMenu__Display
  void cmenu_display(std::uint32_t menu);
  // 0x44BBC0 CMenu__Update: mouse, buttons with hold repeat, size animation.
  void cmenu_update(std::uint32_t menu);

  // The shell menus of a level.
  // 0x44BE50 Front_Init
  void init();
  // 0x44C670 Front_DeleteMenus
  void delete_menus();
  // 0x44C650 Front_DeleteMenu
  void delete_menu(std::uint32_t slot);
  void virtual_delete_menu(std::uint32_t object);
  // A shell menu in the slot, 0 when it cannot be allocated.
  void make_menu(std::uint32_t slot, std::uint32_t selected_size);

  // Front-end buttons.
  Buttons poll_buttons();
  // 0x44DDA0 Front_PollButtons
  void poll_buttons_to(std::uint32_t confirm_out, std::uint32_t back_out, std::uint32_t any_out,
                       std::uint32_t start_out);

  // The replay restart record and the skater swap.
  // 0x4AC3F0 Front_ClearGVideoRestartData
  void clear_gvideo_restart_data();
  // 0x454130 Front_ReplaySwapSkatersIn
  void replay_swap_in();
  // 0x454300 Front_ReplaySwapSkatersOut
  void replay_swap_out();
  // 0x44EA70 Front_ReplayRestart
  void replay_restart();

  // Character unlock flags.
  // 0x452E40 Front_GetUnlockFlags
  void get_unlock_flags(std::uint32_t out);
  // 0x452EC0 Front_ReselectAfterUnlockChange
  void reselect_after_unlock_change(std::uint32_t before);

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster

 private:
  // The entry address of the menu's entry i.
  static std::uint32_t cmenu_entry(std::uint32_t menu, std::uint32_t index);
  // Moves the menu's line one way until a shown and enabled entry.
  void cmenu_step_line(std::uint32_t menu, int direction);
  void reselect_by_mask(std::uint32_t mask);
};

}  // namespace plankrun::runtime::frontend
