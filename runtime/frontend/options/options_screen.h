#pragma once
// OptionsScreen: the options screen and its pages (sound, controls, cheats,
// gaps, high scores, movies, card and replay). Its methods, one per replaced
// retail routine, reach guest memory, retail routines and the shared widgets
// through the screen part. The screen keeps no state of its own: the menu
// object, its pages and the request words live in guest memory.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class OptionsScreen {
 public:
  OptionsScreen(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
                MenuToolkit* menus, skater::SkaterManager* skaters)
      : screen(memory, services, fonts, windows, menus), skaters(skaters) {}

  // ---- Entry and apply.
  // 0x481200 Options_ScreenCall: runs the screen and writes its answer at
  // `result`; the first word is not read.
  std::uint32_t screen_call(std::uint32_t unused, std::uint32_t result);
  // 0x483EF0 Options_Run: 0xFFFFFFFF when the main page was left with back,
  // else 0.
  std::uint32_t run();
  // 0x482770 OptionsMenu_Sync: the menu takes the request bytes and the
  // display option words.
  void sync(std::uint32_t menu);
  // 0x482870 OptionsMenu_Apply: the edited values go back into the game
  // (unless a career was just taken from the card) and into the career
  // save image.
  void apply(std::uint32_t menu);
  // 0x482450 Options_CheatsAvailable.
  bool cheats_available();

  // ---- The menu object.
  // 0x481210 OptionsMenu_Construct, 0x482480 OptionsMenu_Destroy,
  // 0x482460 OptionsMenu_ScalarDelete.
  std::uint32_t menu_construct(std::uint32_t menu);
  void menu_destroy(std::uint32_t menu);
  std::uint32_t menu_delete(std::uint32_t menu, std::uint32_t flags);

  // ---- Page stepping: 0x482E60 OptionsMenu_Step (0 go on, 1 or 2 end the
  // screen) and the steps of the pages.
  std::uint32_t menu_step(std::uint32_t menu);
  std::uint32_t step_main(std::uint32_t menu);
  std::uint32_t step_cheats(std::uint32_t menu);
  std::uint32_t step_display(std::uint32_t menu);
  std::uint32_t step_movies(std::uint32_t menu);
  std::uint32_t step_gaps(std::uint32_t menu);
  std::uint32_t step_scores(std::uint32_t menu);
  std::uint32_t step_movie_list(std::uint32_t menu);
  std::uint32_t step_sound(std::uint32_t menu);
  std::uint32_t step_saved(std::uint32_t menu);
  std::uint32_t step_card(std::uint32_t menu);
  std::uint32_t step_replay(std::uint32_t menu);
  std::uint32_t step_controls(std::uint32_t menu);
  // A page object built into its slot by its retail constructor (with the
  // object before `words`); the stored word, 0 when it could not be made.
  std::uint32_t make_page(std::uint32_t menu, std::uint32_t slot, std::uint32_t size, std::uint32_t constructor,
                          const std::vector<std::uint32_t>& words);
  // The page object in the slot deleted and the slot cleared.
  void drop_page(std::uint32_t menu, std::uint32_t slot);
  // A vertical navigation edge of either pad; the navigation tick for one.
  bool nav_edge();
  void nav_sound();
  // The back edge of either pad taken: cleared on both, with the back sound.
  bool take_back();

  // ---- Update, drawing and prompts.
  // 0x482A40 OptionsMenu_Update, 0x482950 OptionsMenu_Draw, 0x4826F0
  // OptionsMenu_SetPrompts.
  void menu_update(std::uint32_t menu);
  void menu_draw(std::uint32_t menu, std::int32_t x, std::int32_t y);
  void set_prompts(std::uint32_t menu, std::uint32_t show, std::uint32_t flags);

  // ---- The card and replay pages: thin windows over the in-game
  // memory-card screen. 0x4872B0 CardPage_Construct (mode 1 load, 0 save;
  // the other words are not read), 0x487350 / 0x487330, 0x4873B0
  // ReplayPage_Construct (no word is read), 0x487430 / 0x487410. Update,
  // draw and step serve both (0x487360 / 0x487440, 0x487370 / 0x487450,
  // 0x487390 / 0x487470); the step answers the card screen's result.
  std::uint32_t card_construct(std::uint32_t page, std::uint32_t mode, std::uint32_t font, std::int32_t x,
                               std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t spare1,
                               std::uint32_t spare2);
  void card_destroy(std::uint32_t page);
  std::uint32_t card_delete(std::uint32_t page, std::uint32_t flags);
  std::uint32_t replay_construct(std::uint32_t page, std::uint32_t font, std::int32_t x, std::int32_t y,
                                 std::int32_t width, std::int32_t height, std::uint32_t spare1,
                                 std::uint32_t spare2);
  void replay_destroy(std::uint32_t page);
  std::uint32_t replay_delete(std::uint32_t page, std::uint32_t flags);
  void card_update(std::uint32_t page);
  void card_draw(std::uint32_t page, std::int32_t x, std::int32_t y);
  std::uint32_t card_step(std::uint32_t page);

  // ---- The sound levels page: the effect and music levels (0..12) with a
  // dot gauge each and a done row. 0x486B10 SoundLevels_Construct (only the
  // font and the two arrows are read), 0x486E80 / 0x486EA0, 0x486F80
  // SoundLevels_Update (the levels edited and turned into volumes),
  // 0x487130 SoundLevels_Draw, 0x4871E0 SoundLevels_Step (0 stay, 1 done,
  // 2 back), 0x487280 / 0x4872A0 the two selection queries.
  std::uint32_t sound_construct(std::uint32_t page, std::uint32_t font, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t height, std::uint32_t up_arrow,
                                std::uint32_t down_arrow);
  std::uint32_t sound_delete(std::uint32_t page, std::uint32_t flags);
  void sound_destroy(std::uint32_t page);
  void sound_update(std::uint32_t page);
  void sound_draw(std::uint32_t page, std::int32_t x, std::int32_t y);
  std::uint32_t sound_step(std::uint32_t page);
  std::uint32_t sound_has_selection(std::uint32_t page);
  std::uint32_t sound_no_selection(std::uint32_t page);

  // ---- The cheats page: the 17 cheats with their settings in a scroll
  // list and one picture per character, in colour once it has cleared the
  // career. 0x4885D0 CheatsPage_Construct (the four words after the font
  // are not read), 0x488D50 / 0x488D70, 0x488E30 CheatsPage_Update, 0x488E40
  // CheatsPage_Draw (left and right edit the highlighted row), 0x4891A0
  // CheatsPage_Step (0 stay, 1 exit row, 2 back), 0x489240 / 0x4892A0
  // Refresh and Store (the career's cheat states in and out), 0x489350 /
  // 0x489390 the prompt queries.
  std::uint32_t cheats_construct(std::uint32_t page, std::uint32_t font, std::int32_t x, std::int32_t y,
                                 std::int32_t width, std::int32_t height, std::uint32_t up_arrow,
                                 std::uint32_t down_arrow);
  std::uint32_t cheats_delete(std::uint32_t page, std::uint32_t flags);
  void cheats_destroy(std::uint32_t page);
  void cheats_update(std::uint32_t page);
  void cheats_draw(std::uint32_t page, std::int32_t x, std::int32_t y);
  std::uint32_t cheats_step(std::uint32_t page);
  void cheats_refresh(std::uint32_t page);
  void cheats_store(std::uint32_t page);
  bool cheats_switchable(std::uint32_t page);
  bool cheats_on_back(std::uint32_t page);

  // ---- The movie list page: the movies of the retail movie table in a
  // scroll list (rows of locked movies unselectable) and a done row.
  // 0x4860D0 MovieList_Construct (only the font and the two arrows are
  // read), 0x4866E0 / 0x486700, 0x486790 MovieList_Update, 0x4867A0
  // MovieList_Draw, 0x486830 MovieList_Step (0 stay, 1 done, 2 back; confirm
  // on a movie plays it), 0x486910 MovieList_Unlocked (the type's rule on
  // the career state; 1 unlocked).
  std::uint32_t movie_construct(std::uint32_t page, std::uint32_t font, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t height, std::uint32_t up_arrow,
                                std::uint32_t down_arrow);
  std::uint32_t movie_delete(std::uint32_t page, std::uint32_t flags);
  void movie_destroy(std::uint32_t page);
  void movie_update(std::uint32_t page);
  void movie_draw(std::uint32_t page, std::int32_t x, std::int32_t y);
  std::uint32_t movie_step(std::uint32_t page);
  std::uint32_t movie_unlocked(std::uint32_t type, std::uint32_t id);

  // ---- The level video window beside the gaps and scores pages' level
  // lists. 0x45B0A0 VideoWindow_Construct: the window at (x, y, w, h) with
  // a frame child only when `framed` is set, the movie quad and one still
  // picture per level record; answers the window.
  std::uint32_t video_construct(std::uint32_t window, std::int32_t level, std::uint32_t framed, std::int32_t x,
                                std::int32_t y, std::int32_t width, std::int32_t height);
  // The quad's texture-page word for the texture area at (x, y): 15-bit
  // direct colour, bits 6..9 of x, bit 8 of y to bit 4, bit 9 to bit 11.
  static std::uint32_t video_texture_page(std::uint32_t x, std::uint32_t y);

  // ---- The gap checklist page: one level's active gaps under their
  // headings, sorted by points within each group, got or not yet got.
  // 0x4840B0 GapChecklist_Construct, 0x484AF0 / 0x484B10, 0x484C10
  // GapChecklist_Update (rebuilds the rows after a level change), 0x4850F0
  // GapChecklist_Draw (left and right step the level, button 7 rebuilds),
  // 0x484AB0 GapChecklist_LevelLocked (levels 8 and 9 until open), 0x4850A0
  // GapChecklist_StripBrackets, 0x485290 / 0x4853B0 the group sort.
  std::uint32_t gaps_construct(std::uint32_t page, std::uint32_t font, std::int32_t x, std::int32_t y,
                               std::int32_t width, std::int32_t height);
  std::uint32_t gaps_delete(std::uint32_t page, std::uint32_t flags);
  void gaps_destroy(std::uint32_t page);
  void gaps_update(std::uint32_t page);
  void gaps_draw(std::uint32_t page, std::int32_t x, std::int32_t y);
  std::uint32_t gaps_locked(std::int32_t level);
  void gaps_strip_brackets(std::uint32_t text);
  void gaps_sort(std::uint32_t page, std::int32_t first, std::int32_t last);
  void gaps_sort_all(std::uint32_t page);

  // ---- The high-score page: one level's eight high-score entries.
  // 0x485400 HighScores_Construct, 0x485C90 / 0x485CB0, 0x485D80
  // HighScores_Update (rows glide in after a level change; texts every
  // frame), 0x485F90 HighScores_Draw (left and right step the level).
  std::uint32_t scores_construct(std::uint32_t page, std::uint32_t font, std::int32_t x, std::int32_t y,
                                 std::int32_t width, std::int32_t height);
  std::uint32_t scores_delete(std::uint32_t page, std::uint32_t flags);
  void scores_destroy(std::uint32_t page);
  void scores_update(std::uint32_t page);
  void scores_draw(std::uint32_t page, std::int32_t x, std::int32_t y);

  // ---- The controls page: one player's button map (a permutation of
  // 0..3 again after every change) and two on/off options. 0x487490
  // ControlsMenu_Construct (only the player, the font and the two arrows
  // are read), 0x487C10 / 0x487C30 (the settings stored unless the card
  // return word is set), 0x487DC0 ControlsMenu_Update, 0x487DD0
  // ControlsMenu_Draw, 0x488160 ControlsMenu_Step (0 stay, 1 done, 2 back),
  // 0x488480 ControlsMenu_ValueUnique, 0x4884C0 ControlsMenu_FixDuplicates
  // (the changed row spared), 0x488590 / 0x4885C0 the prompt queries;
  // 0x487F60 ControlsMenu_ControlText (a row's line into the buffer) and
  // 0x488410 ControlsMenu_WrapValue (below low gives high, above high low).
  std::uint32_t controls_construct(std::uint32_t page, std::uint32_t player, std::uint32_t font, std::int32_t x,
                                   std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t up_arrow,
                                   std::uint32_t down_arrow);
  std::uint32_t controls_delete(std::uint32_t page, std::uint32_t flags);
  void controls_destroy(std::uint32_t page);
  void controls_update(std::uint32_t page);
  void controls_draw(std::uint32_t page, std::int32_t x, std::int32_t y);
  std::uint32_t controls_step(std::uint32_t page);
  std::uint32_t controls_unique(std::uint32_t page, std::uint32_t control);
  void controls_fix(std::uint32_t page);
  std::uint32_t controls_selectable(std::uint32_t page);
  std::uint32_t controls_not_selectable(std::uint32_t page);
  void controls_text(std::uint32_t buffer, std::uint32_t row, std::uint32_t value);
  void controls_clamp(std::uint32_t control, std::int32_t low, std::int32_t high);

  // ---- The display settings menu: four display options in a list of
  // their own, stepped by the platform layer's window routines. 0x4CDF60 /
  // 0x4CDF70 and 0x4CDFA0 / 0x4CDFB0 fill the third choice list and the
  // option table at start-up; 0x4CE030 VideoMenu_Run answers 1 (accepted,
  // saved, renderer switched) or 0xFFFFFFFF (backed out, settings loaded
  // again), 0x4CE020 also stores it at `destination`; 0x4CE260 rebuilds the
  // gamma tables from the gamma step; 0x4CE290 the done byte; 0x4CE2A0
  // VideoMenu_Construct, 0x4CEA70 / 0x4CEA50.
  void video_menu_init_state();
  void video_menu_init_options();
  std::uint32_t video_menu_run_into(std::uint32_t destination);
  std::uint32_t video_menu_run();
  void video_menu_apply_gamma();
  std::uint32_t video_menu_is_done(std::uint32_t menu);
  std::uint32_t video_menu_construct(std::uint32_t menu);
  void video_menu_destroy(std::uint32_t menu);
  std::uint32_t video_menu_delete(std::uint32_t menu, std::uint32_t flags);

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster

 private:
  // The shared frame of the four list pages: 0 go on, 1 or 2 as the page's
  // confirm or back decides.
  std::uint32_t step_list(std::uint32_t menu, std::uint32_t page);
  // The gaps and scores pages: no step routine; back leaves them.
  std::uint32_t step_view_page(std::uint32_t menu, std::uint32_t slot);
  // The confirmed id acted on, per list page.
  std::uint32_t confirm_main(std::uint32_t menu, std::uint32_t id);
  std::uint32_t confirm_movies(std::uint32_t menu, std::uint32_t id);
  void confirm_saved(std::uint32_t menu, std::uint32_t id);
  // A page object's step routine on the object in the slot; 2 (ended) for
  // an empty slot, whose page could not be made.
  std::uint32_t page_step(std::uint32_t menu, std::uint32_t slot, std::uint32_t routine);
  // A request for another page.
  void request(std::uint32_t menu, std::uint32_t page);
  // A guest object deleted through its virtual slot 0 with [1].
  void virtual_delete(std::uint32_t object);
  // A call on one of the menu's lists; nothing for a list that could not be
  // made.
  void list_call(std::uint32_t list, const char* label, std::uint32_t slot, std::vector<std::uint32_t> words = {});
  // A 92-byte image made from the guest file name at the size given, set up
  // for drawing when `init` is set.
  std::uint32_t image(std::uint32_t name, std::uint32_t width, std::uint32_t height, bool init = true);
  // The id of the highlighted item of a page's list; -1 without a list.
  std::uint32_t highlighted_id(std::uint32_t list);
  // A page that is a window only: its vtable word stored, the window ended
  // (and freed for bit 0 of the flags).
  void window_page_destroy(std::uint32_t page, std::uint32_t vtable);
  std::uint32_t window_page_delete(std::uint32_t page, std::uint32_t flags, std::uint32_t vtable);
  // A style block of the pages: the font copied in and drawn in grey 128 at
  // three quarters, aligned by `h_align` (none when negative), with the two
  // item scales; 0 when it cannot be allocated.
  std::uint32_t make_style(std::uint32_t font, std::int32_t h_align, std::int32_t item_scale);
  // A style block derived from another (its font and scales) with its own
  // highlight colour; 0 when it cannot be allocated.
  std::uint32_t derive_style(std::uint32_t source, std::uint32_t red, std::uint32_t green, std::uint32_t blue);
  // The dimmed style of the pages' rows that cannot be taken: derived from
  // `source` with highlight (96, 64, 16) and normal grey 64.
  std::uint32_t dimmed_style(std::uint32_t source);
  // The cheat 8 row's text for its value, laid into the scratch line.
  std::uint32_t cheat_value_text(std::uint32_t name, std::int32_t value);
  // The sound page's loop sound back at full volume, restarted when silent.
  void restore_shell_music(bool level_first);
  // A page object's update and draw at (x, y); nothing for an empty slot.
  void page_pair(std::uint32_t object, std::int32_t x, std::int32_t y);
  // A page's work in the update pass; answers its prompt flags.
  std::uint32_t update_page(std::uint32_t menu, std::uint32_t page, std::int32_t x, std::int32_t y);
  // The level pages' levels: where a page starts (the current level, or
  // the next selectable one after it), a step through the selectable ones
  // (wrapping 0..13; a step of 0 stays), and the left/right edge of either
  // pad as a step (both edges cleared).
  bool gap_level_selectable(std::int32_t level);
  bool score_level_selectable(std::int32_t level);
  std::int32_t start_level(bool (OptionsScreen::*selectable)(std::int32_t));
  std::int32_t step_level(std::int32_t level, std::int32_t step, bool (OptionsScreen::*selectable)(std::int32_t));
  std::int32_t level_step_edges();
  // The gap checklist's rows, list, title and count for its selected level.
  void gaps_rebuild(std::uint32_t page);
  // The level pages' fonts, built in place before: the red title font from
  // `source`, the small prompt font from the loaded button font.
  void title_font(std::uint32_t font, std::uint32_t source);
  void prompt_font(std::uint32_t font);
  // A title line (a flag text element at x 140) and the level video window
  // at (282, -6), each added to the page's window; 0 when not allocated.
  std::uint32_t title_line(std::uint32_t page, std::uint32_t text, std::uint32_t font, std::int32_t y);
  std::uint32_t level_video(std::uint32_t page, std::int32_t level);
  // A page's list, its 96 row slots and its style blocks deleted (each
  // non-zero one through its slot 0).
  void drop_list_rows(std::uint32_t page, std::uint32_t list_field, std::uint32_t rows_field,
                      std::initializer_list<std::uint32_t> style_fields);
  // An arrow picture with its flag byte; 0 when it cannot be allocated.
  std::uint32_t arrow_picture(std::uint32_t name, std::uint32_t flag);
  // The two arrows, shown half of each second.
  void draw_arrows(std::uint32_t left, std::uint32_t right, std::int32_t left_x);
  // The level's name in the title format, cut to the title's width, on the
  // title element.
  void set_level_title(std::uint32_t element, std::uint32_t font, std::int32_t level);
  // The controls page's rows take the player's settings from the globals.
  void controls_load(std::uint32_t page);
  // Prompt flags from a page's two answers: 11 or 9, plus 4.
  static std::uint32_t answer_flags(std::uint32_t first, std::uint32_t second);
};

}  // namespace plankrun::runtime::frontend
