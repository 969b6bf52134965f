#pragma once
// TrickScreens: the trick assignment screen that edits a character's trick
// slots against the shared trick table. Its methods, one per replaced retail
// routine, reach guest memory, retail routines and the shared widgets through
// the screen part: the screen with its 3-D preview, the trick menu with its
// lists and buy dialog, the trick panel beside it, and the kit functions that
// read the guest trick table into a host trick database.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/frontend/create_skater/create_screens.h"
#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/frontend/skater_widgets/skater_window_helpers.h"
#include "runtime/skater/skater_manager.h"
#include "shared/tricks/trick_database.h"

namespace plankrun::runtime::frontend {

class TrickScreens {
 public:
  TrickScreens(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
               MenuToolkit* menus, skater::SkaterManager* skaters, SkaterWindowHelpers* helpers,
               CreateScreens* create_screens)
      : screen(memory, services, fonts, windows, menus), skaters(skaters), helpers(helpers),
        create_screens(create_screens) {}

  // --- The screen (trick_screen.cpp).
  // 0x4BF860 TrickScreen_ScreenCall: the run's answer stored at `result`.
  std::uint32_t screen_call(std::uint32_t arguments, std::uint32_t result);
  // 0x4C0240 TrickMenu_Run: the screen's own frame loop; 0, or -1 on back.
  std::uint32_t run();
  // 0x4BF870 / 0x4BFD30 / 0x4BFC30.
  std::uint32_t screen_construct(std::uint32_t record);
  void screen_setup_scene(std::uint32_t record);
  void screen_load_font(std::uint32_t record);
  // 0x4BFA90 / 0x4BFAB0.
  std::uint32_t screen_delete(std::uint32_t record, std::uint32_t flags);
  void screen_destroy(std::uint32_t record);
  // 0x4C0120 / 0x4C0200 / 0x4C0230.
  void screen_draw(std::uint32_t record, std::int32_t x, std::int32_t y);
  void screen_update_frame(std::uint32_t record);
  std::uint32_t screen_step(std::uint32_t record);

  // --- The trick menu (trick_menu.cpp, trick_menu_modes.cpp).
  // 0x4C0430 / 0x4C0E90 / 0x4C0EB0 / 0x4C13C0.
  std::uint32_t menu_construct(std::uint32_t menu, std::int32_t x, std::int32_t y);
  std::uint32_t menu_delete(std::uint32_t menu, std::uint32_t flags);
  void menu_destroy(std::uint32_t menu);
  void menu_update_frame(std::uint32_t menu);
  // 0x4C3D30 TrickMenu_Update: 0 stay, 1 done, 2 backed out.
  std::uint32_t menu_update(std::uint32_t menu);
  // 0x4C2ED0 / 0x4C3050 / 0x4C33F0 / 0x4C3A80 / 0x4C3CA0: the five modes.
  std::uint32_t update_categories(std::uint32_t menu);
  std::uint32_t update_combos(std::uint32_t menu);
  std::uint32_t update_tricks(std::uint32_t menu);
  std::uint32_t update_buy_dialog(std::uint32_t menu);
  std::uint32_t update_warning(std::uint32_t menu);

  // --- The menu's lists and drawing (trick_menu_lists.cpp).
  // 0x4C13D0 / 0x4C21A0 / 0x4C1080.
  void build_category_list(std::uint32_t menu);
  void build_page_list(std::uint32_t menu);
  void menu_draw(std::uint32_t menu, std::int32_t x, std::int32_t y);

  // --- The trick panel (trick_panel.cpp).
  // 0x4C3DD0 / 0x4C40B0 / 0x4C40D0 / 0x4C40E0 / 0x4C4300. The retail
  // construct takes two further words that it never reads.
  std::uint32_t panel_construct(std::uint32_t panel, std::uint32_t font_a, std::uint32_t font_b, std::uint32_t font_c,
                                std::int32_t x, std::int32_t y, std::uint32_t unread_a = 0, std::uint32_t unread_b = 0);
  std::uint32_t panel_delete(std::uint32_t panel, std::uint32_t flags);
  void panel_destroy(std::uint32_t panel);
  void panel_update_frame(std::uint32_t panel);
  void panel_show_message(std::uint32_t panel, std::uint32_t kind, std::uint32_t text);

  // --- The trick table natives (trick_table_helpers.cpp, trick_combo_lists.cpp).
  // 0x4C1310 TrickMenu_ButtonGlyphs.
  void button_glyphs(std::uint32_t entry, std::uint32_t destination);
  // 0x4C2000 / 0x4C2A10 / 0x4C2C10: the combination list of the category.
  void rebuild_combo_list(std::uint32_t menu);
  void build_special_combos(std::uint32_t menu);
  void build_normal_combos(std::uint32_t menu);
  // 0x4C2700 TrickMenu_RequirementsMet.
  std::uint32_t requirements_met(std::int32_t character, std::uint32_t flags);
  // 0x4C2800 TrickMenu_AssignedRecord: the guest record bound to the
  // highlighted combination, 0 when none.
  std::uint32_t assigned_record(std::uint32_t menu);
  // 0x4C2890 / 0x4C29D0.
  void sort_by_cost(std::uint32_t menu, std::int32_t rows);
  void highlight_first(std::uint32_t menu);
  // 0x4C3350 TrickMenu_CategoryMask.
  std::uint32_t category_mask(std::int32_t category);
  // 0x4C36D0 / 0x4C38F0 / 0x4C3CF0.
  void bind_selected(std::uint32_t menu, std::int32_t record_index);
  void unbind_selected(std::uint32_t menu);
  std::uint32_t specials_full(std::uint32_t menu);

  // --- Kit functions of the trick table.
  std::uint32_t scratch();
  std::uint32_t scratch_text(const std::string& text);
  static std::uint32_t character_record(std::int32_t character);
  std::uint32_t current_block();
  std::uint32_t record_at(std::uint32_t table, std::int32_t index);
  std::uint32_t find_by_source(std::uint32_t table, std::uint32_t key);
  std::int32_t index_by_source(std::uint32_t table, std::uint32_t key);
  // The guest table's first (at most 128) records as a host database; record
  // i of the database is guest record i.
  TrickDatabase database_view(std::uint32_t table);
  std::vector<std::uint8_t> read_block(std::uint32_t address);
  void write_block(std::uint32_t address, const std::vector<std::uint8_t>& bytes);
  std::uint32_t pad_edges_value(std::uint32_t repeat);
  void set_column(std::uint32_t item, const std::string& text, std::int32_t column, std::int32_t x,
                  std::uint32_t properties);
  // The database's notes from `first` on, turned into retail assertions.
  void report_assertions(const TrickDatabase& database, std::size_t first);
  std::string done_text();

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster
  SkaterWindowHelpers* helpers;
  // The create-a-skater screens, whose preview scene shows the skater. Null,
  // the screen shows no skater: the regions stay -1 and the preview object 0.
  CreateScreens* create_screens;

 private:
  // The category mask of the category list's highlighted id (0 asserted).
  std::uint32_t highlighted_mask(std::uint32_t menu);
  std::int32_t highlighted_id(std::uint32_t list);
  // The guest table's count word.
  std::int32_t table_count(std::uint32_t table);
  // A guest C string of at most `limit` bytes at the address in `word`.
  std::string text_of_word(std::uint32_t word, std::uint64_t limit);
  // The current player's pad trigger byte of button-state record `k`.
  std::uint32_t trigger(std::uint32_t record);
  // A trigger byte taken: true when it was set, and then cleared.
  bool take(std::uint32_t record);
  // Deletes a text or confirmation box through its delete slot.
  void delete_box(std::uint32_t box);
  // The move sound of the menu's mode updates and the list step of a list.
  void move_sound();
  void list_step(std::uint32_t list, std::uint32_t repeat);
  // Column 1 of every combination row refreshed from the binding block.
  void refresh_combo_columns(std::uint32_t menu);
  // A combination row listed in the next free row slot; false when full.
  void add_combo_row(std::uint32_t menu, std::uint32_t& count, std::int32_t id, std::uint32_t entry);
  void close_combo_list(std::uint32_t menu, std::uint32_t count);
};

}  // namespace plankrun::runtime::frontend
