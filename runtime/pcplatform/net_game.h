#pragma once
// NetGame: the network game and the PC front end's mouse: the menu mouse
// state with its cursor images and hit tests, the mouse pickers of every menu
// widget kind, text edit fields, key names and the park file list; later the
// lobby, session and state protocol. Its methods, one per replaced retail
// routine, work on guest memory through the bridge and reach other retail
// code by retail address.

#include <cstdint>

#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::pcplatform {

class NetGame {
 public:
  NetGame(flat_memory::RetailMemory& memory, RetailServices& services) : bridge(memory, services) {}

  // Hands the low 16 bits of the word to PCInput_SetPendingButtons by retail
  // address: the next frame's pad input then holds them once.
  void set_pending_buttons(std::uint32_t buttons);

  // The menu mouse: tracking, cursor images and hit tests.
  std::uint32_t mouse_track(std::uint32_t display_x, std::uint32_t display_y,
                            std::uint32_t buttons);            // 0x4DBEE0 Mouse_Track
  std::uint32_t mouse_load_cursors();                          // 0x4DBD90 Mouse_LoadCursors
  std::uint32_t mouse_free_cursors();                          // 0x4DBE60 Mouse_FreeCursors
  std::uint32_t mouse_draw_cursor();                           // 0x4DBEA0 MENUPC_DrawMouseCursor
  std::uint32_t mouse_enable(std::uint32_t flag);              // 0x4DC020 Mouse_EnableCursors
  std::uint32_t pointer_frame();                               // 0x4DD390 Mouse_PointerFrame
  std::uint32_t hit_rect(std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height);                 // 0x4DBF90 NetMouse_HitRect
  std::uint32_t hit_circle(std::int32_t x, std::int32_t y, std::int32_t radius);  // 0x4DBFD0 NetMouse_HitCircle

  // Mouse picking of menus and menu items.
  std::uint32_t pick_row(std::uint32_t menu);                  // 0x4DD520 MenuRows_PickByMouse
  std::uint32_t menu_list_pick(std::uint32_t list);            // 0x4DC480 MenuList_PickByMouse
  std::uint32_t grid_pick(std::uint32_t grid);                 // 0x4DC530 MenuGrid_PickByMouse
  std::uint32_t button_pick(std::uint32_t item);               // 0x4DC5C0 Button_PickByMouse (and 0x4DC630)
  std::uint32_t right_button_pick(std::uint32_t item);         // 0x4DC8A0 RightButton_PickByMouse
  std::uint32_t column_list_pick(std::uint32_t item);          // 0x4DC640 ColumnList_PickByMouse
  std::uint32_t arrow_pair_pick(std::uint32_t item);           // 0x4DC8D0 ArrowBar_PickByMouse
  std::uint32_t slider_pick(std::uint32_t slider);             // 0x4DC7B0 Slider_PickByMouse

  // Mouse picking of screen elements, prompts and main-menu widgets.
  std::uint32_t element_pick(std::uint32_t element);           // 0x4DC9F0 ScreenElement_PickByMouse
  std::uint32_t text_element_pick(std::uint32_t element);      // 0x4DCA60 TextScreenElement_PickByMouse
  std::uint32_t sprite_element_pick(std::uint32_t element);    // 0x4DCB30 SpriteScreenElement_PickByMouse
  std::uint32_t image_pick(std::uint32_t image);               // 0x4DCB70 SlicedImage2_PickByMouse
  std::uint32_t prompt_window_pick(std::uint32_t prompt);      // 0x4DCC20 PromptWindow_PickByMouse
  std::uint32_t main_menu_wheel_pick(std::uint32_t wheel);     // 0x4DCF80 MainMenuWheel_PickByMouse
  std::uint32_t level_globe_pick(std::uint32_t globe);         // 0x4DCEC0 LevelGlobe_PickByMouse
  std::uint32_t main_menu_window_pick(std::uint32_t window);   // 0x4DD140 MainMenuWindow_PickByMouse
  std::uint32_t arrow_children_pick(std::uint32_t element);    // 0x4DD180 ArrowChildren_PickByMouse

  // Widget colours.
  std::uint32_t widget_set_colour(std::uint32_t widget, std::uint32_t red, std::uint32_t green,
                                  std::uint32_t blue);         // 0x4DCB00 MenuWidget_SetColour
  // The three colour words are IEEE single-precision bit patterns.
  std::uint32_t set_tint(std::uint32_t widget, std::uint32_t red, std::uint32_t green,
                         std::uint32_t blue);                  // 0x4DD6D0 MenuWidget_SetTint

  // Text edit fields.
  std::uint32_t edit_construct(std::uint32_t field, std::uint32_t id, std::uint32_t text, std::uint32_t style,
                               std::uint32_t columns);         // 0x4DC100 TextEdit_Construct
  std::uint32_t edit_set_buffer(std::uint32_t field, std::uint32_t buffer, std::uint32_t limit,
                                std::uint32_t column_offset);  // 0x4DC370 TextEdit_SetBuffer
  std::uint32_t text_edit_update(std::uint32_t field);         // 0x4DC190 TextEdit_Update
  std::uint32_t edit_destruct(std::uint32_t field);            // 0x4DC180 TextEdit_Destruct
  std::uint32_t edit_delete(std::uint32_t field, std::uint32_t flags);  // 0x4DC160 TextEdit_DeletingDestructor
  // The C runtime's character-class test in the C locale: the class bits of
  // the character under the mask (all 16 bits when `wide`, else the low 8).
  std::uint32_t ctype_flags(std::int32_t character, std::uint32_t mask, bool wide);

  // Key names, dots, the banner line and the park file list.
  std::uint32_t translate_key_name(std::uint32_t name);        // 0x4DC050 NetKeys_TranslateName
  std::uint32_t key_code_by_name(std::uint32_t out, std::uint32_t name);  // 0x4DCBC0 NetKeys_CodeByName
  std::uint32_t dots_to_spaces(std::uint32_t text);            // 0x4DC090 Text_DotsToSpaces
  std::uint32_t banner_style();                                // 0x4DC0C0 NetMenu_BannerStyle
  std::uint32_t file_list_load(std::uint32_t list, std::uint32_t ids,
                               std::uint32_t count);           // 0x4DC3A0 NetMenu_ParkListLoad

  pcplatform::PcKit bridge;

 private:
  // A guest object's element hook (virtual slot 7) answered yes (low byte).
  bool element_hook(std::uint32_t object);
  // A guest image's pointer test (virtual slot 4) answered yes (low byte).
  bool image_hit(std::uint32_t image);
  // MenuWidget_SetColour by retail address with one grey level.
  void set_grey(std::uint32_t widget, std::uint32_t level);
  // The left and right arrow hits of an arrow bar, column list or slider on a
  // click: 0x8000 for the left arrow, then 0x2000 for the right one; true
  // when either was hit.
  bool arrow_hits(std::uint32_t left, std::uint32_t right, std::int32_t y, std::int32_t height);
};

}  // namespace plankrun::runtime::pcplatform
