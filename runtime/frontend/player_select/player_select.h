#pragma once
// PlayerSelect: the player select screen with its bio, medal, prompt and load
// widgets and the rotating 3-D skater preview. Its methods, one per replaced
// retail routine, reach guest memory, retail routines and the shared widgets
// through the screen part.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class PlayerSelect {
 public:
  PlayerSelect(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
               MenuToolkit* menus, skater::SkaterManager* skaters)
      : screen(memory, services, fonts, windows, menus), skaters(skaters) {}

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster

  // ==== The widgets that several screens build by retail address: the money
  // counter, the medal row, the button prompt and the sliding text flag. Each
  // takes the widget's guest address first.

  // 0x4A1440 ScoreCounter_Construct: the target not capped, the shown value 0.
  std::uint32_t counter_construct(std::uint32_t counter, std::int32_t value, std::uint32_t font, std::int32_t x,
                                  std::int32_t y);
  // 0x4A1510 ScoreCounter_ScalarDelete
  std::uint32_t counter_delete(std::uint32_t counter, std::uint32_t flags);
  // 0x4A1530 ScoreCounter_Destroy
  void counter_destroy(std::uint32_t counter);
  // 0x4A1540 ScoreCounter_SetValue: at most 999999, negative values kept.
  void counter_set_value(std::uint32_t counter, std::int32_t value);
  // 0x4A1560 ScoreCounter_Draw: in fixed-pitch cells.
  void counter_draw(std::uint32_t counter, std::int32_t x_offset, std::int32_t y_offset);
  // 0x4A15A0 ScoreCounter_Update: half the way to the target, then its text.
  void counter_update(std::uint32_t counter);

  // 0x4A1670 MedalWindow_Construct
  std::uint32_t medal_construct(std::uint32_t window, std::uint32_t font, std::int32_t x, std::int32_t y,
                                std::int32_t start_x, std::int32_t start_y);
  // 0x4A1880 MedalWindow_Delete
  std::uint32_t medal_delete(std::uint32_t window, std::uint32_t flags);
  // 0x4A18A0 MedalWindow_Destroy
  void medal_destroy(std::uint32_t window);
  // 0x4A19F0 MedalWindow_Draw: one medal cell per level of the row, even when hidden.
  void medal_draw(std::uint32_t window, std::int32_t x_offset, std::int32_t y_offset);
  // 0x4A1B00 MedalWindow_Update: the counters follow the current character's career.
  void medal_update(std::uint32_t window);

  // 0x4A1B40 PromptWindow_Construct
  std::uint32_t prompt_construct(std::uint32_t window, std::uint32_t key_name, std::uint32_t text, std::uint32_t font,
                                 std::int32_t x, std::int32_t y, std::int32_t start_x, std::int32_t start_y);
  // 0x4A1DD0 PromptWindow_Delete
  std::uint32_t prompt_delete(std::uint32_t window, std::uint32_t flags);
  // 0x4A1DF0 PromptWindow_Destroy
  void prompt_destroy(std::uint32_t window);
  // 0x4A1E00 PromptWindow_GetWidth: key image, text and the 4-pixel gap.
  std::int32_t prompt_width(std::uint32_t window);
  // 0x4A1EB0 PromptWindow_SetString: the layout stays.
  void prompt_set_string(std::uint32_t window, std::uint32_t text);
  // The width of a text or sprite element; 0, with one log line, for a
  // missing element or one of another class.
  std::int32_t child_width(std::uint32_t element);

  // 0x4A1ED0 TextFlagElement_Construct: a non-zero flag halves the distance
  // each frame, else a quarter of it.
  std::uint32_t flag_construct(std::uint32_t element, std::uint32_t text, std::uint32_t font, std::uint32_t flag,
                               std::int32_t x, std::int32_t y, std::int32_t start_x, std::int32_t start_y);
  // 0x4A1F20 TextFlagElement_Delete
  std::uint32_t flag_delete(std::uint32_t element, std::uint32_t flags);
  // 0x4A1F40 TextFlagElement_Destroy
  void flag_destroy(std::uint32_t element);
  // 0x4A1F50 TextFlagElement_Update: the easing without the element hook.
  void flag_update(std::uint32_t element);

  // ==== The screen (player_select_screen.cpp): its callbacks, its entry from
  // the front end's main loop and its own frame loop.

  // 0x4A1FE0 PlayerSelect_InitCallbacks: the exit callback and the screen call.
  void init_callbacks(std::uint32_t record);
  // 0x4A2010 PlayerSelect_LookupSlot: runs the screen with the mode word at
  // `argument` and stores its result at `result`.
  std::uint32_t screen_call(std::uint32_t argument, std::uint32_t result);
  // 0x4A5F60 PlayerSelect_Run: 0 when the players chose or left for another
  // screen, -1 when they backed out.
  std::uint32_t run(std::uint32_t mode);
  // 0x4A2030 PlayerSelect_SaveSelection / 0x4A2040 PlayerSelect_RestoreSelection:
  // the window mode kept across the screen's runs.
  void save_selection(std::uint32_t window);
  void restore_selection(std::uint32_t window);
  // 0x4A5340 PlayerSelect_NextCostume: the current player's next costume,
  // wrapping to the first.
  void next_costume();

  // ==== The window (player_select_window.cpp).

  // 0x4A2050 PlayerSelectWindow_Construct
  std::uint32_t select_construct(std::uint32_t window, std::uint32_t mode);
  // 0x4A2100 PlayerSelectWindow_Init: fonts, children, roster and background.
  void select_init(std::uint32_t window, std::uint32_t mode);
  // 0x4A20E0 PlayerSelectWindow_Delete
  std::uint32_t select_delete(std::uint32_t window, std::uint32_t flags);
  // 0x4A2BC0 PlayerSelectWindow_Destroy
  void select_destroy(std::uint32_t window);
  // 0x4A2CB0 PlayerSelectWindow_SetPromptsHidden: a flag of 0 hides all seven.
  void select_set_prompts_hidden(std::uint32_t window, std::uint32_t shown);
  // 0x4A2CE0 PlayerSelectWindow_Draw: what the window mode shows, then the
  // children and the background.
  void select_draw(std::uint32_t window);
  // 0x4A3110 PlayerSelectWindow_UpdateFrame: the name line and the preview.
  void select_update_frame(std::uint32_t window);
  // 0x4A5880 PlayerSelectWindow_SlideIn: enters again from the right edge.
  void header_slide_in(std::uint32_t element);
  // 0x4A5390 SkaterView_StepSelection: the next available character, passing
  // over 16 and the load entry; after a whole round without one the selection
  // stays as it was.
  void view_step_selection(std::uint32_t view, std::int32_t step);
  // 0x4A44B0 SkaterView_SetMode
  void view_set_mode(std::uint32_t view, std::uint32_t mode);
  // 0x4A5380 SkaterView_IsCustomSelected: 1 on the load entry.
  std::uint32_t view_is_custom(std::uint32_t view);
  // 0x4A4890 SkaterView_Refresh: the custom skaters' release, else the roster spool.
  void view_refresh(std::uint32_t view);
  // 0x4A44D0 SkaterView_Rotate
  void view_rotate(std::uint32_t view, std::uint32_t step);
  // 0x4A78F0 LoadWindow_IsLoading: 1 while the player chooses a card slot.
  std::uint32_t load_is_loading(std::uint32_t window);
  // 0x4A5F50 PlayerMenu_GetChoice / 0x4A5D70 PlayerMenu_HighlightFirst
  std::uint32_t menu_choice(std::uint32_t menu);
  void menu_highlight_first(std::uint32_t menu);

  // ==== The selection flow (player_select_flow.cpp); each takes the window.

  // 0x4A36E0 PlayerSelectWindow_Update: 0 continue, 1 done, 2 backed out.
  std::uint32_t select_update(std::uint32_t window);
  // 0x4A3230 PlayerSelectWindow_UpdateSkaters: 1 chosen, 2 backed out.
  std::uint32_t select_update_skaters(std::uint32_t window);
  // 0x4A34B0 PlayerSelectWindow_UpdateMenu: 1 done or leaving, 2 back to choosing.
  std::uint32_t select_update_menu(std::uint32_t window);
  // 0x4A35E0 PlayerSelectWindow_UpdateLoad
  std::uint32_t select_update_load(std::uint32_t window);
  // 0x4A35F0 PlayerSelectWindow_NextPlayer: 1 when another player now chooses.
  std::uint32_t select_next_player(std::uint32_t window);

  // ==== The biography (bio_window.cpp).

  // 0x4A3830 BioWindow_Construct
  std::uint32_t bio_construct(std::uint32_t window, std::int32_t x, std::int32_t y, std::int32_t start_x,
                              std::int32_t start_y);
  // 0x4A3A40 BioWindow_ScalarDelete / 0x4A3A60 BioWindow_Destroy
  std::uint32_t bio_delete(std::uint32_t window, std::uint32_t flags);
  void bio_destroy(std::uint32_t window);
  // 0x4A3AF0 BioWindow_Draw: the lines clipped to the box.
  void bio_draw(std::uint32_t window, std::int32_t x_offset, std::int32_t y_offset);
  // 0x4A3BD0 BioWindow_Update: scrolling, the rebuild on a new character, the thumb.
  void bio_update(std::uint32_t window);
  // 0x4A3E00 BioWindow_ScrollUp / 0x4A3E40 BioWindow_ScrollDown: one pixel.
  void bio_scroll_up(std::uint32_t window);
  void bio_scroll_down(std::uint32_t window);
  // 0x4DCF00 BioWindow_MouseHook: a held button over the strip scrolls toward it.
  void bio_mouse_hook(std::uint32_t window);

  // ==== The page dots, the player header and the player menu (player_menu.cpp).

  // 0x4A5450 PageDots_Construct, 0x4A54F0 / 0x4A5510, 0x4A55C0 PageDots_Draw
  // (ten stat rows of 12-pixel dots), 0x4A5690 PageDots_Update.
  std::uint32_t dots_construct(std::uint32_t dots, std::int32_t x, std::int32_t y, std::int32_t start_x,
                               std::int32_t start_y);
  std::uint32_t dots_delete(std::uint32_t dots, std::uint32_t flags);
  void dots_destroy(std::uint32_t dots);
  void dots_draw(std::uint32_t dots, std::int32_t x_offset, std::int32_t y_offset);
  void dots_update(std::uint32_t dots);
  // 0x4A56B0 PlayerHeader_Construct, 0x4A57B0 / 0x4A57D0, 0x4A57E0
  // PlayerHeader_Update ("%s %d" of the choosing player).
  std::uint32_t header_construct(std::uint32_t header, std::uint32_t font, std::int32_t x, std::int32_t y,
                                 std::int32_t start_x, std::int32_t start_y);
  std::uint32_t header_delete(std::uint32_t header, std::uint32_t flags);
  void header_destroy(std::uint32_t header);
  void header_update(std::uint32_t header);
  // 0x4A5890 PlayerMenu_Construct (three to five entries), 0x4A5CA0 / 0x4A5CC0,
  // 0x4A5D80 PlayerMenu_Draw (also the menu's input of the frame).
  std::uint32_t menu_construct(std::uint32_t menu, std::uint32_t flag, std::uint32_t font, std::int32_t x,
                               std::int32_t y);
  std::uint32_t menu_delete(std::uint32_t menu, std::uint32_t flags);
  void menu_destroy(std::uint32_t menu);
  void menu_draw(std::uint32_t menu, std::int32_t x_offset, std::int32_t y_offset);

  // ==== The custom skater load window (load_window.cpp).

  // 0x4A6F50 LoadWindow_Construct: the live career image saved at once.
  std::uint32_t load_construct(std::uint32_t window, std::int32_t x, std::int32_t y);
  // 0x4A7460 LoadWindow_ScalarDelete / 0x4A74C0 LoadWindow_Destroy: the live
  // image restored.
  std::uint32_t load_delete(std::uint32_t window, std::uint32_t flags);
  void load_destroy(std::uint32_t window);
  // 0x4A7480 PlayerSelectWindow_EnterLoad: a card load of a career save; none
  // without the saved-image block.
  void load_enter(std::uint32_t window);
  // 0x4A7590 LoadWindow_Step: 1 a skater taken, 2 the window left, else 0.
  std::uint32_t load_step(std::uint32_t window);
  // 0x4A7730 LoadWindow_Draw / 0x4A77E0 LoadWindow_Update
  void load_draw(std::uint32_t window, std::int32_t x_offset, std::int32_t y_offset);
  void load_update(std::uint32_t window);
  // 0x4A7890 LoadWindow_SaveImage / 0x4A78B0 LoadWindow_RestoreImage
  void load_save_image(std::uint32_t window);
  void load_restore_image(std::uint32_t window);
  // 0x4A78D0 LoadWindow_LoadSkater: the card slot's skater into the active
  // player slot, then the live image back.
  void load_load_skater(std::uint32_t window, std::int32_t slot);

  // ==== The 3-D skater preview (skater_view.cpp, skater_view_draw.cpp,
  // skater_view_spool.cpp).

  // 0x4A3E80 SkaterView_Construct
  std::uint32_t view_construct(std::uint32_t view, std::uint32_t large, std::uint32_t font, std::int32_t x,
                               std::int32_t y, std::int32_t start_x, std::int32_t start_y);
  // 0x4A44F0 SkaterView_BuildSprites: the loading text and seven icons.
  void view_build_sprites(std::uint32_t view);
  // 0x4A4E40 SkaterView_CreateObject: the preview object, its animation and regions.
  void view_create_object(std::uint32_t view);
  // 0x4A61F0 SkaterView_InitSlots / 0x4A6260 SkaterView_FreeSlots (spool record)
  void view_init_slots(std::uint32_t spool);
  void view_free_slots(std::uint32_t spool);
  // 0x4A4380 SkaterView_Destroy / 0x4A4360 SkaterView_ScalarDelete
  void view_destroy(std::uint32_t view);
  std::uint32_t view_delete(std::uint32_t view, std::uint32_t flags);
  // 0x4A4BC0 SkaterView_Update: icons, loading text, model view, animation.
  void view_update(std::uint32_t view);
  // 0x4A4630 SkaterView_Draw: the model in its viewport, the face, the children.
  void view_draw(std::uint32_t view, std::int32_t x_offset, std::int32_t y_offset);
  // 0x4A48E0 SkaterView_LoadSkater: model, turn, animation and face of the character.
  void view_load_skater(std::uint32_t view);
  // 0x4A6E60 SkaterView_SpoolBusy, 0x4A6E90 SkaterView_SetSpoolFlag,
  // 0x4A6EA0 SkaterView_ResetSpool (spool record).
  std::uint32_t view_spool_busy(std::uint32_t spool);
  void view_set_spool_flag(std::uint32_t spool, std::uint32_t value);
  void view_reset_spool(std::uint32_t spool);
  // 0x4A5080 PlayerSelect_CopyPacketTables: a skater model file compacted in
  // place to its colour chunk and trailing tables; a file whose tables do not
  // fit the roster spool's limit is left as it is.
  void view_copy_packet(std::uint32_t file);

 private:
  // A font object set up from a loaded font file: the file's fields, left
  // and bottom aligned, grey.
  void select_font(std::uint32_t font, std::uint32_t name);
  // The player's slot made active again with its selection on the preview.
  void select_take_turn(std::uint32_t window);
  // A guest virtual call on an element, through the menu kit.
  void element_call(std::string_view label, std::uint32_t element, std::uint32_t slot,
                    const std::vector<std::uint32_t>& words = {});
  // The element's hidden word; nothing for a missing element.
  void set_hidden(std::uint32_t element, bool hidden);
  // The two drawing-area primitives around a clipped draw, in the order of
  // the PC drawing flag.
  void clipped(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
               const std::function<void()>& contents);
  void fill_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::uint32_t flag);
  // A 92-byte bitmap image of the named picture built with the three words,
  // 0 when there is no block.
  std::uint32_t image(std::uint32_t name, std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // The deletes of a widget's owned objects through slot 0, non-zero ones only.
  void delete_owned(std::uint32_t object);
  // Both pads' trigger bytes cleared.
  void clear_pads();
  std::uint32_t current_player() const;
  bool is_custom(std::int32_t character) const;
  bool available(std::int32_t character) const;
  bool mode_uses_net();
};

}  // namespace plankrun::runtime::frontend
