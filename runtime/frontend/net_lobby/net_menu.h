#pragma once
// NetMenu: the network game lobby and player summary screens. Its methods, one
// per replaced retail routine, reach guest memory, retail routines and the
// shared widgets through the screen part.
//
// The lobby is one guest record (a window with menus, forms, a game list, a
// chat scroll and prompts) that its frame loop builds, updates once a frame
// through the lobby states and tears down again. The summary panel names the
// two players of a network match before each run.

#include <cstdint>
#include <string>

#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class NetMenu {
 public:
  NetMenu(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
          MenuToolkit* menus, skater::SkaterManager* skaters)
      : screen(memory, services, fonts, windows, menus), skaters(skaters) {}

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster

  // ==== The lobby record and its construction (net_lobby_build.cpp)

  // 0x47CE60 NetMenu_Construct: builds the lobby in place; the record.
  std::uint32_t construct(std::uint32_t obj);
  // 0x47E260 NetMenu_Destruct: releases everything the record owns.
  void destruct(std::uint32_t obj);
  // 0x47E240 NetMenu_Delete: destructs, then frees the record on bit 0.
  std::uint32_t delete_window(std::uint32_t obj, std::uint32_t flags);
  // 0x47E210 NetMenu_SetItemTextures: each non-zero left x word of a lobby
  // menu table entry written into its item.
  void set_item_textures(std::uint32_t items, std::uint32_t table, std::uint32_t count);
  // 0x47E3C0 NetMenu_EnableArrows: both arrows hidden (nothing without a
  // left arrow).
  void enable_arrows(std::uint32_t obj);
  // 0x47CDC0 NetMenu_RefreshGames: the game list refilled from the session
  // names, up to the first name that is not resolved.
  void refresh_games(std::uint32_t obj);
  // 0x47F1E0 NetMenu_ConfirmPressed: 1 when a confirm trigger was set (all
  // three are then cleared), else 0.
  std::uint32_t confirm_pressed(std::uint32_t obj);

  // Construction parts, without retail routines of their own.
  void new_font(std::uint32_t addr);
  void font_from_load(std::uint32_t font);
  void font_from_find(std::uint32_t font);
  // A menu properties block with a copy of the font; 0 when none was made.
  std::uint32_t make_style(std::uint32_t font);
  // A text item (0 when it could not be made, or without a style).
  std::uint32_t make_item(std::uint32_t id, std::uint32_t text, std::uint32_t style, bool disabled);
  // A text edit field of two columns (0 when it could not be made).
  std::uint32_t make_edit(std::uint32_t id, std::uint32_t text, std::uint32_t style);
  // A menu list (0 when it could not be made).
  std::uint32_t make_list(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int32_t a);

  // ==== The lists and the chat (net_lobby_chat.cpp)

  // 0x47E4E0 NetMenu_UpdateLobby: the lobby list's frame in states 7 and 12.
  void update_lobby(std::uint32_t obj);
  // 0x47E3E0 NetMenu_AddChat: the scroll moved up by one line, the message
  // formatted into the newest line.
  void add_chat(std::uint32_t obj, std::uint32_t kind, std::uint32_t message);
  // 0x47FC70 NetMenu_DefaultHostName: a blank session name becomes the
  // default name.
  void default_host_name();
  // Whether the play type is one of the network play types.
  bool pack_new_free();

  // ==== The frame loop and the update (net_lobby_loop.cpp)

  // 0x47CBB0 NetMenu_Main: the lobby's frame loop; the lobby result (0 main
  // menu, 1 player select, 2 level select).
  std::uint32_t run(std::uint32_t arg);
  // 0x47E770 NetMenu_Update: one frame of the lobby.
  void update(std::uint32_t obj);

  // Update parts, without retail routines of their own.
  void set_status(std::uint32_t obj, std::uint32_t pointer);
  void play(std::uint32_t id);
  void go(std::uint32_t obj, std::uint32_t state);
  void show_item(std::uint32_t item, bool flag);
  void item_text(std::uint32_t item, std::uint32_t text);

  // ==== The player summary panel (net_summary.cpp)

  // 0x47F250 NetSummary_Construct
  std::uint32_t summary_construct(std::uint32_t panel);
  // 0x47F770 NetSummary_Delete
  std::uint32_t summary_delete(std::uint32_t panel, std::uint32_t flags);
  // 0x47F790 NetSummary_Destruct
  void summary_destruct(std::uint32_t panel);
  // 0x47F840 NetSummary_DrawPlayer: one player's name and blinking label; 0.
  std::uint32_t summary_draw_player(std::uint32_t panel, std::uint32_t player);
  // 0x47F930 NetSummary_Draw
  void summary_draw(std::uint32_t panel);
  // 0x47FAD0 NetMenu_BackPressed: 1 when Back may leave the goals screen.
  std::uint32_t back_pressed();
  // 0x47FB20 NETMENU_InitSummary: the panel opened before a match.
  void init_summary();
  // 0x47FC00 NetMenu_SummaryUpdate
  void summary_update();
  // 0x47FC20 NetMenu_CloseSummary
  void close_summary(std::uint32_t flag);

 private:
  // A list built from a lobby menu table (construction steps 15, 16, 17, 20).
  void build_list(std::uint32_t obj, std::uint32_t list_field, std::uint32_t items_field, std::uint32_t table,
                  std::uint32_t count, std::int32_t y, std::uint32_t item_style, bool edits);
  // TextEdit_SetBuffer on an edit field (nothing for a field never made).
  void set_edit_buffer(std::uint32_t field, std::uint32_t buffer, std::uint32_t limit, std::uint32_t column);
  // Deletes a guest object through its virtual slot 0 with flags 1.
  void delete_object(std::uint32_t object);
  // The hidden words of both arrows.
  void set_arrows_hidden(std::uint32_t obj, std::uint32_t hidden);
  // A list's frame: draw, navigation with this frame's pad move, snap.
  void list_frame(std::uint32_t obj, std::uint32_t list_field);
  std::uint32_t highlighted(std::uint32_t list);
  // The item in a list's item field `index` (0 when the index is past it).
  std::uint32_t item_at(std::uint32_t obj, std::uint32_t items_field, std::uint32_t count, std::uint32_t index);
  bool item_enabled(std::uint32_t item);
  // The status line set from a host text, cut to the line.
  void set_status_text(std::uint32_t obj, const std::string& text);
  // A chat line from a retail format word filled with one guest text.
  void add_system_line(std::uint32_t obj, std::uint32_t format_word, std::uint32_t text, std::uint32_t limit);
  bool is_host();

  // The back rule and the steps of the lobby states.
  void back_rule(std::uint32_t obj);
  void network_menu_step(std::uint32_t obj, bool first);
  void host_setup_step(std::uint32_t obj, bool first);
  void search_step(std::uint32_t obj);
  void address_entry_step(std::uint32_t obj);
  void start_hosting_step(std::uint32_t obj, bool first);
  void join_by_address_step(std::uint32_t obj);
  void connected_step(std::uint32_t obj);
  void game_list_step(std::uint32_t obj);
  void lobby_step(std::uint32_t obj, bool first, bool session_changed);
};

}  // namespace plankrun::runtime::frontend
