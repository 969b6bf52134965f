#pragma once
// LevelSelect: the level select screen. Its methods, one per replaced retail
// routine, reach guest memory, retail routines and the shared widgets through
// the screen part.
//
// The screen shows one level at a time (its globe, name, preview movie and
// picture), one banner per player and a row of button prompts, in career
// mode also a medal window and a goal prompt with the level's completion
// percentage. It answers the accepted level (13 the custom park) or -1; the
// goals screen of the shown level is a detour inside its run.

#include <cstdint>
#include <vector>

#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class LevelSelect {
 public:
  LevelSelect(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
              MenuToolkit* menus, skater::SkaterManager* skaters)
      : screen(memory, services, fonts, windows, menus), skaters(skaters) {}

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster

  // ==== The screen (level_select_screen.cpp)

  // 0x4588C0 LevelSelect_InitCallbacks: the exit and screen-call routines in the record.
  void init_callbacks(std::uint32_t record);
  // 0x4588F0 LevelSelect_ScreenCall: the run's answer, also stored at `result`.
  std::uint32_t screen_call(std::uint32_t unused, std::uint32_t result);
  // 0x458900 LevelSelect_Main: the accepted level 0..13, or 0xFFFFFFFF.
  std::uint32_t run();
  // 0x458B90 LevelSelect_Construct
  std::uint32_t construct(std::uint32_t object);
  // 0x459D90 LevelSelect_Step: the result word stored at `out`; 1 once done.
  std::uint32_t step(std::uint32_t object, std::uint32_t out);
  // 0x4595E0 LevelSelect_Draw: the park menu in place of the screen while it
  // is open.
  void draw(std::uint32_t object);
  // 0x459500 LevelSelect_Destroy
  void destroy(std::uint32_t object);
  // 0x4594E0 LevelSelect_ScalarDelete
  std::uint32_t scalar_delete(std::uint32_t object, std::uint32_t flags);
  // The copy of the loaded font of the guest name in the font object.
  std::uint32_t copy_font(std::uint32_t font_object, std::uint32_t name);

  // ==== The input (level_select_input.cpp)

  // 0x459650 LevelSelect_Update: one frame's pads by the screen state
  // (browsing, mode menu, park menu), then the prompts and the window.
  void update(std::uint32_t object);
  // 0x459BE0 LevelSelect_ChangeLevel: the shown level moved by delta (-1,
  // +1, or 0 at construction), passing levels 8..12 that are not available.
  void change_level(std::uint32_t object, std::int32_t delta);
  // The completion percentage the goal prompt shows for a level.
  std::int32_t goal_percentage(std::int32_t level);

  // ==== The level globe (level_globe.cpp)

  // 0x45A1B0 LevelGlobe_Construct: at rest on the selected level.
  std::uint32_t globe_construct(std::uint32_t globe, std::int32_t x, std::int32_t y, std::int32_t start_x,
                                std::int32_t start_y);
  // 0x45A6B0 LevelGlobe_SetLevel: the targets of the turn and the marker.
  void globe_set_level(std::uint32_t globe, std::int32_t level);
  // 0x45A3E0 LevelGlobe_ScalarDelete
  std::uint32_t globe_delete(std::uint32_t globe, std::uint32_t flags);
  // 0x45A400 LevelGlobe_Destroy
  void globe_destroy(std::uint32_t globe);
  // 0x45A490 LevelGlobe_Update: the turn the shortest way and the marker,
  // a quarter of the way a frame; spinning for a level with no place.
  void globe_update(std::uint32_t globe);
  // 0x45A5A0 LevelGlobe_Draw: the globe in a viewport round the element,
  // then the marker.
  void globe_draw(std::uint32_t globe, std::int32_t x, std::int32_t y);

  // ==== The level banner and the level name (level_banner.cpp)

  // 0x459DB0 LevelBanner_Construct
  std::uint32_t banner_construct(std::uint32_t banner, std::uint32_t player, std::int32_t x, std::int32_t y,
                                 std::int32_t start_x, std::int32_t start_y);
  // 0x45A120 Level_CopyNameWord: one line of at most nine characters of the
  // guest source into the destination; the source characters used,
  // leading spaces included.
  std::uint32_t copy_name_word(std::uint32_t destination, std::uint32_t source, std::uint32_t ellipsis);
  // 0x45A0A0 LevelBanner_ScalarDelete
  std::uint32_t banner_delete(std::uint32_t banner, std::uint32_t flags);
  // 0x45A0C0 LevelBanner_Destroy
  void banner_destroy(std::uint32_t banner);

  // 0x45A6E0 LevelName_Construct
  std::uint32_t name_construct(std::uint32_t widget, std::int32_t x, std::int32_t y, std::int32_t start_x,
                               std::int32_t start_y);
  // 0x45A9A0 LevelName_SetLevel: both texts slide out before they change.
  void name_set_level(std::uint32_t widget, std::int32_t level);
  // 0x45A920 LevelName_ScalarDelete
  std::uint32_t name_delete(std::uint32_t widget, std::uint32_t flags);
  // 0x45A940 LevelName_Destroy
  void name_destroy(std::uint32_t widget);
  // 0x45AA40 LevelName_Update: the texts eased twice a frame; once both are
  // out, the change and the slide back in.
  void name_update(std::uint32_t widget);
  // 0x45AB50 LevelName_Refresh: the shown level's texts set again.
  void name_refresh(std::uint32_t widget);

  // ==== The mode menu (mode_menu.cpp)

  // 0x45ABC0 ModeMenu_Construct
  std::uint32_t menu_construct(std::uint32_t menu, std::uint32_t font, std::int32_t x, std::int32_t y);
  // 0x45AEB0 ModeMenu_ScalarDelete
  std::uint32_t menu_delete(std::uint32_t menu, std::uint32_t flags);
  // 0x45AED0 ModeMenu_Destroy
  void menu_destroy(std::uint32_t menu);
  // 0x45AF60 ModeMenu_HighlightPlay
  void menu_highlight_play(std::uint32_t menu);
  // 0x45AF70 ModeMenu_Draw: also the menu's input step, while it is shown.
  void menu_draw(std::uint32_t menu, std::int32_t x, std::int32_t y);
  // 0x45B080 ModeMenu_Result: the id accepted this frame (0 when none); the
  // accepting player stored at `player`.
  std::uint32_t menu_result(std::uint32_t menu, std::uint32_t player);

 private:
  // The shown level's two texts (the name, and the text its level record names).
  std::uint32_t level_name(std::int32_t level);
  std::uint32_t level_text(std::int32_t level);
  // A call by address on a widget of the screen object; none on a widget
  // that could not be allocated.
  void widget_call(std::uint32_t address, std::uint32_t widget, std::vector<std::uint32_t> words = {});
  // The screen's prompt at `field` shown (home y 220) or sent below the screen.
  void show_prompt(std::uint32_t object, std::uint32_t field, bool shown);
  // Both banners' home x: home (427) or away off the right edge.
  void move_banners(std::uint32_t object, bool home);
  // The mode menu's answer for this frame, the choosing pad in the result slot.
  std::uint32_t mode_menu_choice(std::uint32_t object);
  // The end of a frame of the screen's loop: the frame wait and the display.
  void end_frame();
};

}  // namespace plankrun::runtime::frontend
