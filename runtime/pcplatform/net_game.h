#pragma once
// NetGame: the network game and the PC front end's mouse: the menu mouse
// state with its cursor images and hit tests, the mouse pickers of every menu
// widget kind, text edit fields, key names and the park file list; later the
// lobby, session and state protocol. Its methods, one per replaced retail
// routine, work on guest memory through the bridge and reach other retail
// code by retail address.

#include <cstdint>
#include <string>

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

  // The network session: reset and close, settings, lookup and join, the
  // registry of the players' skaters, the roles, the pause handshake, the
  // flag words and the abort key.
  std::uint32_t is_host();                                     // 0x4DE040 NetGame_IsHost
  std::uint32_t is_guest();                                    // 0x4DE060 NetGame_IsGuest
  std::uint32_t is_remote_player(std::uint32_t skater);        // 0x4DE010 NetGame_IsRemotePlayer
  std::uint32_t tint_or(std::uint32_t level);                  // 0x4DE300 NetGame_GuestValue
  std::uint32_t net_reset(std::uint32_t instance);             // 0x4DD890 NetGame_Reset
  std::uint32_t net_close();                                   // 0x4DDB70 NetGame_Close
  std::uint32_t input_reset();                                 // 0x4DE9C0 NetGame_InputReset
  std::uint32_t load_settings();                               // 0x4DDC00 NetGame_LoadSettings
  std::uint32_t save_settings();                               // 0x4DDCE0 NetGame_SaveSettings
  std::uint32_t resolve_name(std::uint32_t index);             // 0x4DDDB0 NetGame_ResolveSessionName
  std::uint32_t connect(std::uint32_t index, std::uint32_t name_buffer);  // 0x4DDE10 NetGame_Connect
  std::uint32_t register_player(std::uint32_t skater);         // 0x4DDF30 Skater_RegisterPlayer
  std::uint32_t pause_state(std::uint32_t pausing, std::uint32_t ask);  // 0x4DE0A0 NetGame_PauseState
  std::uint32_t set_local_flag(std::uint32_t bits, std::uint32_t on);   // 0x4DE4D0 NetGame_SetLocalFlag
  std::uint32_t set_remote_flag(std::uint32_t bits, std::uint32_t on);  // 0x4DE500 NetGame_SetRemoteFlag
  std::uint32_t abort_requested();                             // 0x4DE170 NetGame_AbortRequested

  // The message ring and the point tables.
  std::uint32_t ring_push(std::uint32_t event);                // 0x4DF250 NetRing_Push
  std::uint32_t ring_pop(std::uint32_t ring, std::uint32_t take);       // 0x4DF1D0 NetRing_Pop
  std::uint32_t ring_remove(std::uint32_t ring, std::uint32_t event);   // 0x4DF220 NetRing_Remove
  std::uint32_t ring_clear(std::uint32_t ring);                // 0x4DF280 NetRing_Clear
  std::uint32_t table_add(std::uint32_t table, std::uint32_t key, std::uint32_t value);  // 0x4DF300 NetTable_Add
  std::uint32_t table_take(std::uint32_t table, std::uint32_t output,
                           std::uint32_t remove);              // 0x4DFA00 NetTable_Take
  std::uint32_t table_remove(std::uint32_t table, std::uint32_t key,
                             std::uint32_t value);             // 0x4DFDA0 NetTable_Remove

  // Tag game, hit sparks, points and the status line.
  std::uint32_t player_tagged(std::uint32_t skater, std::uint32_t second,
                              std::uint32_t announce);         // 0x4DE7C0 NetGame_PlayerTagged
  std::uint32_t tag_acknowledged(std::uint32_t skater);        // 0x4DE5C0 NetGame_TagAcknowledged
  std::uint32_t on_point(std::uint32_t ignored, std::uint32_t skater, std::uint32_t points,
                         std::uint32_t object);                // 0x4DF2C0 NetGame_OnPoint
  std::uint32_t spawn_hit_sparks();                            // 0x4DE5F0 NetGame_SpawnHitSparks
  std::uint32_t status_text_draw();                            // 0x4DF030 NetGame_DrawStatusText

  // The custom park exchange and the career stash.
  std::uint32_t set_custom_level(std::uint32_t level, std::uint32_t name);  // 0x4DE180 NetGame_SetCustomLevel
  std::uint32_t restore_level();                               // 0x4DE270 NetGame_RestoreLevel
  std::uint32_t load_custom_level();                           // 0x4DE2B0 NetGame_LoadCustomLevel
  std::uint32_t stash_career_state();                          // 0x4DE320 NetGame_StashCareerState
  std::uint32_t restore_career_state();                        // 0x4DE420 NetGame_RestoreCareerState

  // The handlers of received messages.
  std::uint32_t on_event_message(std::uint32_t message);       // 0x4E1230 NetGame_OnEventMessage
  std::uint32_t on_custom_level(std::uint32_t message);        // 0x4E1250 NetGame_OnCustomLevelMessage
  std::uint32_t on_system_message(std::uint32_t ignored,
                                  std::uint32_t message);      // 0x4E1370 NetGame_OnSystemMessage

  // The state packet and the match protocol.
  std::uint32_t send_state();                                  // 0x4DF6D0 NetGame_SendState
  std::uint32_t send_state_if_five(std::uint32_t value);       // 0x4E0170 NetGame_SendStateIfFive
  std::uint32_t send_string(std::uint32_t text);               // 0x4DF370 NetGame_SendString
  std::uint32_t begin_match();                                 // 0x4DEB00 NetGame_BeginMatch
  std::uint32_t end_match();                                   // 0x4DEB50 NetGame_EndMatch
  std::uint32_t pause_agreement();                             // 0x4DECE0 NetGame_PauseAgreement
  std::uint32_t disconnected();                                // 0x4DEE50 NetGame_GameOver
  std::uint32_t end_run();                                     // 0x4DEFC0 NetGame_EndRun
  std::uint32_t wait_for_options();                            // 0x4DFE50 NetGame_WaitForOptions
  std::uint32_t wait_for_loading();                            // 0x4DFFB0 NetGame_WaitForLoading
  // Stores the host's Game_FrameTick result in the frame-tick word.
  void frame_tick();

  // The frame driver.
  std::uint32_t update();                                      // 0x4E02D0 NetGame_Update

  pcplatform::PcKit bridge;

 private:
  // NetGame_SendPacket with a send descriptor (and a chat line's payload),
  // laid at the scratch address and given as the call's text.
  void send_packet(const std::string& descriptor);
  void wait_ticks(std::uint32_t ticks);
  void paced_event(std::uint32_t& next, std::uint32_t every);
  void leave_wait(std::uint32_t log);
  // The driver's steps.
  std::uint32_t state_step(bool entered, std::int32_t remote_state, std::uint32_t latency);
  void exchange_step(bool entered);
  void step_service_interval(std::uint32_t latency);
  void pace();
  void watch_link();
  void pump_messages(std::uint32_t budget);
  void end_of_run_wait();
  void closing_steps();
  // A park name received from a peer can name a park file of ours.
  bool park_name_acceptable(std::uint32_t name);
  // The address of the editor park data (the first word of the editor's
  // grid row table).
  std::uint32_t editor_park_data();
  // The address of the career record's byte of the current level.
  std::uint32_t career_level_byte();
  // A session entry found by the transport's lookup: its name text address
  // (0 when none) and whether its password refused the typed one.
  struct SessionLookup {
    std::uint32_t name = 0;
    bool refused = false;
  };
  SessionLookup look_up_session(std::uint32_t index);
  // The formatted current text of a settings field, at the scratch text.
  std::uint32_t setting_value(std::uint32_t field);
  void load_setting_text(std::uint32_t key, std::uint32_t field);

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
