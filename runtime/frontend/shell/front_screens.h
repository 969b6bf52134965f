#pragma once
// FrontScreens: the front-end main loop and its screen state machine, and the
// per-frame in-run shell (pause, end-of-run, replay, competition and music
// menus). Its methods, one per replaced retail routine, reach guest memory,
// retail routines and the shared widgets through the screen part.

#include <cstdint>
#include <string>

#include "runtime/frontend/framework/screen_kit.h"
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

  // --- The front-end main loop, the level launch and loading, and the
  // switches into the in-run shell's screens.
 public:
  // 0x452FF0 FrontEnd_Main: the front end's start-up, then its screen loop
  // until the player quits.
  void frontend_main();
  // Runs a screen routine; its answer (0xFFFFFFFF: backed out).
  std::uint32_t screen_call(std::uint32_t address, const std::vector<std::uint32_t>& words,
                            const std::string& text = {});
  // The word to pass as a screen routine's input.
  std::uint32_t local_argument(std::uint32_t value);
  // The shell database (a texture-set manager) made and deleted.
  void new_database();
  void delete_database();

  // 0x4544A0 Front_LaunchGameLevel: one level played, the front end's
  // resources taken down before it and built again after it.
  void launch_game_level(std::uint32_t level, std::uint32_t mode);
  // 0x454710 Front_StartShellMusic: the front end's looping music.
  void start_shell_music();
  // 0x454760 Front_SyncSkaterSlots: each player's equipment bytes after a
  // skater change.
  void sync_skater_slots();
  // 0x4547F0 Player_GetTextureSetEntry: the guest address of a character's
  // texture-set entry.
  std::uint32_t texture_set_entry(std::uint32_t slot, std::uint32_t entry);

  // 0x4524A0 Front_LoadGame: everything a level needs, in its fixed order.
  void load_game();
  // 0x4521C0 Skater_LoadPlayerResources: one player's model or custom skater.
  void skater_load_player_resources(std::uint32_t player);
  // 0x452390 PSX_ShareAnimationRegion
  void psx_share_animation_region(std::uint32_t destination, std::uint32_t source, std::uint32_t flag);

  // The switches into the in-run shell's screens.
  // 0x44E420 Front_SwitchOnEndHeat: the run frozen and the shell readied.
  void switch_on_end_heat();
  // 0x44DFA0 CommonSwitchOnMenuCode: the competition start.
  void common_switch_on_menu_code();
  // 0x44E4E0 Front_SwitchOnEndingScreen
  void switch_on_ending_screen();
  // 0x44E540 Front_SwitchOnEndLevelMenu
  void switch_on_level_menu();
  // 0x44E5C0 Front_SwitchOnTimeSelect
  void switch_on_time_select();
  // 0x44E9C0 Front_SwitchOnVideoScreen
  void switch_on_video_screen();
  // 0x44E950 Front_SelectPlayReplay
  void select_play_replay();
  // 0x44E3F0 Front_ResetScoreSlide
  void reset_score_slide();
  // 0x44E0F0 Front_SwitchOnEndLevel: the next end-of-run screen, the
  // high-score table and the score recorder's run end.
  void switch_on_end_level();
  // The 32-bit word at a guest address (the text address a text word holds).
  std::uint32_t str(std::uint32_t address) const;

 private:
  // The steps of the front-end loop.
  void load_archive(std::uint32_t name);
  void unload_archive(std::uint32_t name);
  void restart_shell_sound();
  void set_screen(std::uint32_t value);
  // One pass's screen step; false when the loop is to return.
  bool run_screen(std::uint32_t value);
  void main_menu_answer(std::uint32_t answer);
  void demo_replay_step();
  void player_select_step();
  void level_select_step();
  void deck_shop_step(std::uint32_t value);
  void options_step();
  void credits_step();
  void park_editor_step();
  void level_launch_step();
  // Whether the network game byte is set and the mode uses the network.
  bool network_mode();
  // Points the menu's current line at the entry whose text the text word holds.
  void menu_line_to(std::uint32_t menu, std::uint32_t text_word);
  // Sets the switch's target status, asserting first when it is already set.
  void enter_status(std::uint32_t target, std::uint32_t assertion);
  // The end-of-run high-score table insert into the level's table.
  void update_high_scores(std::uint32_t skater, std::uint32_t level);

  // --- The in-run shell's frame: the front-end status steered once a frame
  // (pause, end of run, replay, memory card, competition, music, awards and
  // time limits) and drawn after it.
 public:
  // 0x44EAC0 Front_Update: the frame's buttons, the hold-to-leave
  // combination, the host request, the status's step, then leaving the pause.
  void update();
  // Statuses 11 to 47; the rest go on to `update_screens`.
  void update_late(const Buttons& buttons, bool& resume, std::uint32_t& sound);
  // Statuses 49 to 55.
  void update_screens(const Buttons& buttons, bool& resume, std::uint32_t status);
  // Makes the entry of the text that `text_word` holds the current line of
  // the menu that `menu_word` holds.
  void find_line(std::uint32_t menu_word, std::uint32_t text_word);
  // Whether the current entry of the menu that `menu_word` holds carries the
  // text that `text_word` holds.
  bool menu_choice(std::uint32_t menu_word, std::uint32_t text_word);
  // 0x44CA60 Front_Display: the in-run shell drawn by its status.
  void display();
  // 0x44DD80 Front_DrawPausedBitmap: the paused picture.
  void draw_paused_bitmap();
  // Every on-screen message dropped.
  void mess_delete_all();
  // The run's result in `EndRunResult`: the one-player slide table or the
  // two-player screen of the game mode.
  void display_statistics();
  // 0x44C710 Front_PrintGoBack: one player's panel of the two-player result;
  // `flag` 1 the winner, 0 the loser, else neither.
  void print_go_back(std::uint32_t player, std::int32_t x, std::int32_t y, std::uint32_t red, std::uint32_t green,
                     std::uint32_t blue, std::uint32_t wins, std::uint32_t losses, std::uint32_t streak,
                     std::uint32_t best, std::int32_t flag);
  // The level's high-score table while the initials are entered.
  void display_high_scores();
  // The HORSE turn title and the turn's outcome with the next turn's words.
  void display_horse_title();
  void display_horse_game();
  // 0x44E630 Front_HorseMessage: one frame of the two-line HORSE message,
  // zooming in and then falling apart; the texts read from guest memory.
  void horse_message(std::uint32_t top, std::uint32_t bottom, std::uint32_t counter, std::uint32_t sound);
  // The same with the two texts already in hand.
  void horse_message(std::uint32_t top, std::uint32_t bottom, std::uint32_t counter, std::uint32_t sound,
                     const std::string& top_text, const std::string& bottom_text);
  // 0x44E7E0 Front_PrintHorseLetters: the word entry of a HORSE game opened.
  void print_horse_letters();
  // The text and its NUL at a fixed guest buffer of `size` bytes; a longer
  // text is cut to fit, with one log line.
  void write_fitted(std::uint32_t destination, const std::string& text, std::uint32_t size);
  // The menu delay of the end-of-run statuses: (frame step x 10) >> 8.
  std::int32_t menu_delay() const;
  // Whether the end-of-run frame counter has passed the menu delay.
  bool menu_delay_passed() const;

 private:
  // Statuses 0 to 10: the run, the pause and its questions, the fades.
  void update_pause(std::uint32_t status, const Buttons& buttons, bool& resume, std::uint32_t& sound);
  // The end-of-run statuses; false when the status is not one of them.
  bool update_end_run(std::uint32_t status, const Buttons& buttons, bool& resume, std::uint32_t& sound);
  // The replay, memory-card, competition and music statuses; false when the
  // status is not one of them.
  bool update_menus(std::uint32_t status, const Buttons& buttons, bool& resume, std::uint32_t& sound);
};

}  // namespace plankrun::runtime::frontend
