#pragma once
// SkaterWindows: the pages of the create-a-skater editor (personal,
// appearance, stats and tricks), their polling, updating and drawing, and the
// stat editor's 3-D preview. Its methods, one per replaced retail routine,
// reach guest memory, retail routines and the shared widgets through the
// screen part.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/career/career.h"
#include "runtime/create/create_palette.h"
#include "runtime/create/texture_sets.h"
#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/frontend/skater_widgets/skater_window_helpers.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class SkaterWindows {
 public:
  SkaterWindows(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
                MenuToolkit* menus, SkaterWindowHelpers* helpers, skater::SkaterManager* skaters,
                create::TextureSets* texture_sets, create::CreatePalette* palette, career::Career* career)
      : screen(memory, services, fonts, windows, menus), helpers(helpers), skaters(skaters),
        texture_sets(texture_sets), palette(palette), career(career) {}

  // ==== Service wrappers every page of the kit goes out through
  // (skater_window_services.cpp).
  // Calls by retail address ("engine_%08x"); `engine_value` takes the answer.
  void engine(std::uint32_t address, std::vector<std::uint32_t> words = {}, std::string text = {});
  std::uint32_t engine_value(std::uint32_t address, std::vector<std::uint32_t> words = {}, std::string text = {});
  // The retail heap: a zero-filled block, 0 when it is full.
  std::uint32_t operator_new(std::uint32_t size);
  void operator_delete(std::uint32_t block);
  // A front-end sound at half the full effect volume.
  void sfx(std::uint32_t sound);
  // The menu pad poll: direction 0..3 of the first new press, -1 for none.
  std::uint32_t pad_edges(std::uint32_t pad, std::uint32_t slow_start, std::uint32_t repeat);
  // Two guest names compared with 'A'..'Z' folded to lower case, over at
  // most `count` characters (0: no limit); two null names are equal, one is
  // not.
  bool names_equal(std::uint32_t a, std::uint32_t b, std::uint32_t count);
  // The text and its NUL written at the guest address.
  void copy_text(std::uint32_t address, const std::string& text);
  // Column `column` of a menu row or number row set to the text; any other
  // item gets the "item_set_column" virtual service.
  void set_column_at(std::uint32_t item, const std::string& text, std::int32_t column, std::int32_t x,
                     std::uint32_t properties);
  // "%d" and "%s" replaced from the two lists in order, every other
  // character copied (format_text.h).
  std::string format(const std::string& pattern, const std::vector<std::string>& strings,
                     const std::vector<int>& integers);

  // ==== The stat page: ten stat sliders, a closing item, the point budget
  // window and the confirmation of a changed page (stat_page.cpp).
  void stat_build(std::uint32_t page);                                  // 0x4B6560
  std::uint32_t stat_poll(std::uint32_t page);                          // 0x4B6180: 0 stay, 1 or 2 leave
  void stat_update(std::uint32_t page);                                 // 0x4B64E0
  void stat_draw(std::uint32_t page, std::int32_t x, std::int32_t y);  // 0x4B6490
  // 0x4B6D20 StatPage_Apply: every slider's floor and value the stat it
  // shows, the budget re-based.
  void stat_apply(std::uint32_t page);
  void stat_highlight_first(std::uint32_t page);  // 0x4B6BF0
  // 0x4B6C00 StatPage_ResetSliders: the stats moved from the previous stat
  // set's offsets to the current one's, the sliders re-based on them.
  void stat_reset_sliders(std::uint32_t page, std::uint32_t previous);

  // ==== The point budget window beside the stat sliders (stat_points.cpp).
  std::uint32_t points_construct(std::uint32_t window, std::uint32_t label_font, std::uint32_t number_font,
                                 std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height);                     // 0x4B6D90
  std::uint32_t points_delete(std::uint32_t window, std::uint32_t flags);  // 0x4B7040
  void points_destroy(std::uint32_t window);                               // 0x4B70A0
  // 0x4B7060 StatPoints_SetCharacter: the character's stats and points as
  // the baseline.
  void points_set_character(std::uint32_t window, std::int32_t character);
  void points_update(std::uint32_t window);  // 0x4B70B0
  // 0x4B7290 StatPoints_Changed: the current character's stat total differs
  // from the baseline's.
  bool points_changed(std::uint32_t window);
  // 0x4B7320 StatPoints_Text: the confirmation text composed into the
  // window's buffer; answers the buffer.
  std::uint32_t points_text(std::uint32_t window);
  // 0x4B71C0 StatPoints_Adjust: stats and baseline moved together from the
  // previous stat set to the current one.
  void points_adjust(std::uint32_t window, std::uint32_t previous);

  // ==== The appearance page: body-group texture rows, colour rows and the
  // variant row over the custom skater being edited (appearance_page.cpp).
  std::uint32_t appearance_construct(std::uint32_t page, std::uint32_t skater, std::int32_t x,
                                     std::int32_t y);                           // 0x429E00
  void appearance_build(std::uint32_t page);                                    // 0x42A110
  std::uint32_t appearance_delete(std::uint32_t page, std::uint32_t flags);     // 0x42A0F0
  void appearance_destroy(std::uint32_t page);                                  // 0x42A8C0
  std::uint32_t appearance_poll(std::uint32_t page);                            // 0x42A9B0
  void appearance_update(std::uint32_t page);                                   // 0x42AAB0
  void appearance_draw(std::uint32_t page, std::int32_t x, std::int32_t y);    // 0x42B070
  void appearance_read_colours(std::uint32_t page);                             // 0x42B880
  // The texture set applied to a body group of the page's custom skater,
  // by retail address; answers 0.
  std::uint32_t body_group_apply(std::uint32_t page, std::uint32_t group, std::uint32_t number,
                                 std::uint32_t variant);
  // A menu properties block with a copy of the named loaded font and the
  // pages' colours and scales; 0 when it cannot be allocated.
  std::uint32_t new_properties(std::uint32_t font_name, std::uint32_t word8, std::uint32_t word12);

  // ==== The appearance preview: camera and view for the highlighted row,
  // row enables and colours pushed into the palettes (appearance_preview.cpp).
  void appearance_camera(std::uint32_t page, std::uint32_t camera, std::uint32_t view);  // 0x42AE30
  void appearance_refresh(std::uint32_t page);                                           // 0x42B4D0
  std::uint32_t appearance_part_visible(std::uint32_t page, std::uint32_t kind);         // 0x42B910
  std::uint32_t appearance_texture_flag(std::uint32_t page, std::uint32_t kind);         // 0x42B960

  // ==== Name presets and the record dump (appearance_presets.cpp).
  // 0x42BA00 AppearancePage_LoadPreset: the stored appearance of the preset
  // named like the custom skater; true when one was loaded.
  bool appearance_load_preset(std::uint32_t page);
  void appearance_dump(std::uint32_t page, std::uint32_t record);  // 0x42BCF0

  ScreenKit screen;
  SkaterWindowHelpers* helpers;
  skater::SkaterManager* skaters;       // the screens' own roster
  create::TextureSets* texture_sets;    // the screens' own texture sets
  create::CreatePalette* palette;       // the screens' own palettes
  career::Career* career;               // the screens' own career of the editor pages

 private:
  // The current custom slot's custom-skater record.
  std::uint32_t current_record();
  // True for a custom-skater character (the custom bit of its flags).
  bool custom_character(std::int32_t character);
  // The page's variant index and group-0 root derived from its group-0
  // texture word; `checked` reports the retail assertions on the way.
  void derive_variant(std::uint32_t page, bool checked);
  // The display name of the texture set of that number, "" when none.
  std::string set_display_name(std::uint32_t number);
  // The ten stats of the character moved from one stat set's offsets to
  // another's, and the window's baseline too when it is given.
  void rebase_stats(std::int32_t character, std::uint32_t from_set, std::uint32_t to_set, std::uint32_t window);
  // The stat sum of the window's baseline and of the current character.
  std::int32_t baseline_total(std::uint32_t window);
  std::int32_t current_total();
  // The row's colour shift set on the palette part and its average colour
  // shown as the row's custom colour.
  void apply_row_colour(std::uint32_t skater, std::uint32_t row, std::uint32_t part, std::uint32_t frame);
  // The pages' scrolling list of rows; 0 when it cannot be allocated.
  std::uint32_t page_list();
  // The closing item (id -1): the retail closing text behind nine blanks;
  // 0 when it cannot be allocated.
  std::uint32_t closing_item(std::uint32_t properties);
  // The non-empty of the 96 item slots from `items` added to the list in
  // slot order, then its layout; nothing without a list.
  void fill_page_list(std::uint32_t list, std::uint32_t items);
  // A menu properties block built in a new block; 0 when it cannot be
  // allocated.
  std::uint32_t properties_block();
  // The block given a copy of the font (none of font 0), the alignment words
  // and the pages' colour; the copy's scale set to 1 when asked. Nothing for
  // block 0.
  void fill_properties(std::uint32_t block, std::uint32_t font, std::uint32_t word8, std::uint32_t word12,
                       bool set_scale);

 public:
  // ==== The personal page: names, number, stat set, toggle and body of the
  // current custom skater (personal_page.cpp).
  // 0x4293B0 PersonalPage_Poll: 0 stay, 1 leave forward, 2 leave back; while
  // typing, the name entry's answer.
  std::uint32_t personal_poll(std::uint32_t page);
  void personal_update(std::uint32_t page);                                 // 0x429680
  void personal_draw(std::uint32_t page, std::int32_t x, std::int32_t y);  // 0x429910
  // 0x429CF0 PersonalPage_ApplyPresetName: 1 when the first name matched a
  // name preset, whose number the number row then shows.
  std::uint32_t personal_apply_preset_name(std::uint32_t page);
  void personal_highlight_first(std::uint32_t page);   // 0x429CD0
  std::uint32_t personal_is_typing(std::uint32_t page);  // 0x429CE0
  // The weight the page shows for a record's body byte: b * b * 180 / 10000,
  // halved when the record asks for it.
  std::uint32_t personal_weight(std::uint32_t record);

  // The create-a-skater screens build the pages' lists and style blocks
  // with the helpers above.
  friend class CreateScreens;
};

}  // namespace plankrun::runtime::frontend
