#pragma once
// MenuToolkit: the menu widgets of the front end (items, rows, lists, grids,
// name entry) and the guest virtual calls on them. Its methods, one per
// replaced retail routine, work on guest memory through the bridge and reach
// other retail code by retail address.
//
// The widgets are called many times a frame, so two dispatchers recognise the
// retail vtable words of the widget classes and run the native method of a
// slot directly, with no service call; every other call is forwarded through
// the bridge.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/frontend/elements/window_base.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::frontend {

// Retail vtable words of the menu widget classes.
namespace menu_vtable {
inline constexpr std::uint32_t kControl = 0x518E10;
inline constexpr std::uint32_t kControlB = 0x518E30;
inline constexpr std::uint32_t kProperties = 0x518E50;
inline constexpr std::uint32_t kText = 0x518E54;
inline constexpr std::uint32_t kRow = 0x518E78;
inline constexpr std::uint32_t kDots = 0x518EA0;
inline constexpr std::uint32_t kSlider = 0x518EA8;          // the slider's primary part
inline constexpr std::uint32_t kSliderText = 0x518EB0;      // its text part, 24 bytes in
inline constexpr std::uint32_t kTextScaled = 0x518ED4;
inline constexpr std::uint32_t kList = 0x518EF8;
inline constexpr std::uint32_t kScrollList = 0x518F18;
inline constexpr std::uint32_t kGrid = 0x518F38;
inline constexpr std::uint32_t kNameEntry = 0x518F40;
inline constexpr std::uint32_t kWrapper = 0x518F60;
inline constexpr std::uint32_t kWrapperInner = 0x518F70;
}  // namespace menu_vtable

class MenuToolkit {
 public:
  // Called as (object, slot, argument words) before a call is forwarded; true:
  // the call is handled. Nothing installs one.
  using Intercept =
      std::function<bool(std::uint32_t object, std::uint32_t slot, const std::vector<std::uint32_t>& words)>;

  MenuToolkit(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows)
      : bridge(memory, services), fonts(fonts), windows(windows) {}

  // A virtual call on a menu item. A devirtualised slot answers its native's
  // result; a forwarded one answers 0, and a caller that needs its answer
  // takes it with RetailServices::value(label, ...).
  std::uint32_t vcall_item(std::string_view label, std::uint32_t object, std::uint32_t slot,
                           const std::vector<std::uint32_t>& words = {});
  // The same for lists, grids, the name entry and the menu wrapper.
  std::uint32_t vcall_list(std::string_view label, std::uint32_t object, std::uint32_t slot,
                           const std::vector<std::uint32_t>& words = {});
  // Forwards one virtual call through the bridge under the label.
  void vcall(std::string_view label, std::uint32_t slot, std::uint32_t object,
             const std::vector<std::uint32_t>& words = {}, std::string text = {});

  // The text and its NUL at the guest address, as one write.
  void write_string(std::uint32_t address, const std::string& text);

  // The retail heap and the front-end sound, as the screen gate sends them.
  std::uint32_t operator_new(std::uint32_t size);
  void operator_delete(std::uint32_t block);
  void sfx(std::uint32_t sound);

  // --- Menu items: the item bases, the style block, the text line and the
  // heading. Methods take the object first.
  // 0x46F680 MenuControl_Construct / 0x46F720 MenuControlB_Construct.
  std::uint32_t control_construct(std::uint32_t object, std::uint32_t id);
  std::uint32_t control_b_construct(std::uint32_t object, std::uint32_t id);
  // 0x46F6C0 MenuControl_Destroy; 0x46F6A0 / 0x46F740 the deletes (bit 0 of
  // the flags frees the object).
  void control_destroy(std::uint32_t object);
  std::uint32_t control_delete(std::uint32_t object, std::uint32_t flags);
  std::uint32_t control_b_delete(std::uint32_t object, std::uint32_t flags);
  // 0x46F6D0, 0x46F6E0, 0x46F760: the highlight byte, the value word, the id.
  void control_set_highlighted(std::uint32_t object, std::uint32_t on);
  void control_set_value(std::uint32_t object, std::uint32_t value);
  std::uint32_t control_id(std::uint32_t object);
  // 0x46F6F0 MenuControl_LogNavigate: the base class only logs the move.
  void control_log_navigate(std::uint32_t object, std::uint32_t direction);
  // 0x46F770 / 0x46F840 / 0x46F820: the style block (font, scales, colours).
  std::uint32_t properties_construct(std::uint32_t object);
  void properties_destroy(std::uint32_t object);
  std::uint32_t properties_delete(std::uint32_t object, std::uint32_t flags);
  // 0x46F890 MenuText_Construct (guest text) and its host-text form.
  std::uint32_t text_construct(std::uint32_t object, std::uint32_t id, std::uint32_t text, std::uint32_t properties);
  std::uint32_t text_construct_from(std::uint32_t object, std::uint32_t id, const std::string& text,
                                    std::uint32_t properties);
  // 0x46F930 / 0x46F910.
  void text_destroy(std::uint32_t object);
  std::uint32_t text_delete(std::uint32_t object, std::uint32_t flags);
  // 0x46F940 MenuItem_SetPosition.
  void item_set_position(std::uint32_t object, std::int32_t x, std::int32_t y);
  // 0x46F960 MenuText_SetText and its host-text form: stores the text (cut
  // to 31 characters) and measures it at the large scale.
  void text_set_text(std::uint32_t object, std::uint32_t text);
  void text_set_text_from(std::uint32_t object, const std::string& text);
  // 0x46FA60 MenuText_Draw: in its state's colour and scale; the pulse runs down.
  void text_draw(std::uint32_t object);
  // 0x4708D0 / 0x470930 / 0x470910 / 0x470940: the heading line, optionally
  // half as tall again, drawn in the highlight colour whatever its state.
  std::uint32_t text_scaled_construct(std::uint32_t object, std::uint32_t id, std::uint32_t text,
                                      std::uint32_t properties, std::uint32_t tall);
  void text_scaled_destroy(std::uint32_t object);
  std::uint32_t text_scaled_delete(std::uint32_t object, std::uint32_t flags);
  void text_scaled_draw(std::uint32_t object);
  // 0x470710 MenuAlloc_Thunk / 0x470720 MenuFree_Thunk.
  std::uint32_t operator_new_thunk(std::uint32_t size);
  void operator_delete_thunk(std::uint32_t block);
  // The properties' font set for drawing the item: alignment (when asked),
  // centred vertically, scale and colour of the item's state.
  void prepare_item_font(std::uint32_t item, std::uint32_t properties, bool copy_align);
  // The scale of a pulse phase, from the normal (0) to the large scale (4).
  std::int32_t pulse_scale(std::uint32_t properties, std::int32_t phase);
  // A zero-terminated guest text (at most 4096 characters) copied with its NUL.
  void copy_string(std::uint32_t destination, std::uint32_t source);
  // Every field of a guest font record but its vtable word.
  void copy_font_fields(std::uint32_t destination, std::uint32_t source);

  // --- Rows of up to three columns, dot gauges and the stat slider.
  // 0x46FC50 MenuRow_Construct: column 0 the text, the others empty.
  std::uint32_t row_construct(std::uint32_t row, std::uint32_t id, std::uint32_t text, std::uint32_t properties,
                              std::int32_t columns, std::uint32_t left_arrow, std::uint32_t right_arrow);
  // 0x46FD90 MenuRow_SetColumn and its host-text form; a bad index stores
  // nothing, a text of 32 or more characters is cut to 31.
  void row_set_column(std::uint32_t row, std::uint32_t text, std::int32_t column, std::int32_t x,
                      std::uint32_t properties);
  void row_set_column_from(std::uint32_t row, const std::string& text, std::int32_t column, std::int32_t x,
                           std::uint32_t properties);
  // 0x46FE80 / 0x46FD70 / 0x46FE90.
  void row_destroy(std::uint32_t row);
  std::uint32_t row_delete(std::uint32_t row, std::uint32_t flags);
  void row_draw(std::uint32_t row);
  // 0x4701D0 MenuDots_Construct, 0x4702A0 / 0x470280, 0x4702B0 MenuDots_Draw
  // (three segments: full, pulsing, dim), 0x470550 MenuDots_SetRange.
  // The retail routine takes a fourth word that it never reads.
  std::uint32_t dots_construct(std::uint32_t dots, std::uint32_t sprite, std::int32_t value, std::int32_t range,
                               std::uint32_t unread = 0);
  void dots_destroy(std::uint32_t dots);
  std::uint32_t dots_delete(std::uint32_t dots, std::uint32_t flags);
  void dots_draw(std::uint32_t dots, std::int32_t x, std::int32_t y);
  void dots_set_range(std::uint32_t dots, std::int32_t base, std::int32_t value);
  // 0x470630 MenuSlider_Construct, 0x4706E0 / 0x4706C0; the text-part
  // entries take the text part (slider + 24): 0x473450 MenuSlider_SubDelete,
  // 0x470730 MenuSlider_Draw, 0x4707E0 MenuSlider_Adjust (buys or sells a
  // career stat point), 0x473460 MenuSlider_SubRefresh (the mouse pick).
  std::uint32_t slider_construct(std::uint32_t slider, std::uint32_t id, std::uint32_t label,
                                 std::uint32_t properties, std::uint32_t sprite, std::int32_t value,
                                 std::uint32_t left_arrow, std::uint32_t right_arrow);
  void slider_destroy(std::uint32_t slider);
  std::uint32_t slider_delete(std::uint32_t slider, std::uint32_t flags);
  std::uint32_t slider_sub_delete_thunk(std::uint32_t text_part, std::uint32_t flags);
  void slider_draw(std::uint32_t text_part);
  void slider_adjust(std::uint32_t text_part, std::uint32_t direction);
  std::uint32_t slider_sub_thunk_b(std::uint32_t text_part);

  // --- The vertical menu list of up to 96 items.
  // 0x470C60 MenuList_Construct, 0x470D10 / 0x470CF0 (the items are not the
  // list's own).
  std::uint32_t list_construct(std::uint32_t list, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, std::int32_t centre_x, std::int32_t centre_y,
                               std::int32_t spacing, std::int32_t item_pulse);
  void list_destroy(std::uint32_t list);
  std::uint32_t list_delete(std::uint32_t list, std::uint32_t flags);
  // 0x470A70 MenuList_SetArrows: the images beside the highlighted item.
  void list_set_arrows(std::uint32_t list, std::uint32_t left, std::uint32_t right, std::int32_t gap);
  // 0x470D20 MenuList_Layout: one column, optionally centred in the box.
  void list_layout(std::uint32_t list);
  // 0x470EC0 MenuList_Draw (arrows, items from the last slot, the box) and
  // 0x470A30 MenuList_DrawBox.
  void list_draw(std::uint32_t list);
  void list_draw_box(std::uint32_t list);
  // 0x470F50 MenuList_SnapAll.
  void list_snap_all(std::uint32_t list);
  // 0x470F80 MenuList_Navigate: left and right to the item, up and down move
  // the highlight over the enabled items.
  void list_navigate(std::uint32_t list, std::uint32_t direction);
  // 0x471050 MenuList_Add: a 97th item is not stored.
  void list_add(std::uint32_t list, std::uint32_t item);
  // 0x470AB0 MenuList_HighlightedId (-1 when none), 0x470B20
  // MenuList_Highlight by id, 0x470BD0 MenuList_HighlightFirst.
  std::uint32_t list_highlighted_id(std::uint32_t list);
  void list_highlight(std::uint32_t list, std::uint32_t id);
  void list_highlight_first(std::uint32_t list);

  // --- The scroll list: a menu list whose column scrolls in a clipped
  // window (848 bytes; the list's own slots work on it unchanged).
  // 0x4710D0 ScrollList_Construct, 0x4711A0 / 0x471180.
  std::uint32_t scroll_construct(std::uint32_t list, std::int32_t x, std::int32_t y, std::int32_t width,
                                 std::int32_t height, std::int32_t centre_x, std::uint32_t spare,
                                 std::int32_t spacing, std::int32_t item_pulse);
  void scroll_destroy(std::uint32_t list);
  std::uint32_t scroll_delete(std::uint32_t list, std::uint32_t flags);
  // 0x4711B0 ScrollList_Layout: the items placed from the window's offset;
  // the first layout measures the window.
  void scroll_layout(std::uint32_t list);
  // 0x471370 ScrollList_Draw: the items in the window, clipped to it.
  void scroll_draw(std::uint32_t list);
  // 0x471550 ScrollList_Follow: the window moved half the way to the
  // highlighted item, then the layout and the items' snap.
  void scroll_follow(std::uint32_t list);
  // 0x471650 ScrollList_Navigate: up and down over the enabled items, the
  // window jumping to the other end when the highlight wraps.
  void scroll_navigate(std::uint32_t list, std::uint32_t direction);
  // 0x471750 ScrollList_Add: every item gets the cross as its click.
  void scroll_add(std::uint32_t list, std::uint32_t item);

  // --- The grid of cells in rows and columns (56 bytes; the cell array is
  // the grid's own, the items are not).
  // 0x471800 MenuGrid_Construct, 0x4718E0 / 0x4718C0.
  std::uint32_t grid_construct(std::uint32_t grid, std::int32_t x, std::int32_t y, std::int32_t columns,
                               std::int32_t rows, std::int32_t column_gap, std::int32_t row_gap,
                               std::int32_t item_pulse);
  void grid_destroy(std::uint32_t grid);
  std::uint32_t grid_delete(std::uint32_t grid, std::uint32_t flags);
  // 0x471930 MenuGrid_Layout: cells centred in the columns of the first row.
  void grid_layout(std::uint32_t grid);
  // 0x471B40 MenuGrid_Draw, 0x471B80 MenuGrid_SnapAll.
  void grid_draw(std::uint32_t grid);
  void grid_snap_all(std::uint32_t grid);
  // 0x471BB0 MenuGrid_Navigate: all four directions, wrapping in the row or
  // column and passing empty cells.
  void grid_navigate(std::uint32_t grid, std::uint32_t direction);
  // 0x471C80 MenuGrid_Add: the next cell in row order; a full grid stores
  // nothing.
  void grid_add(std::uint32_t grid, std::uint32_t item);
  // 0x471CF0 MenuGrid_HighlightedId (-1 when none), 0x471D70
  // MenuGrid_Highlight by id.
  std::uint32_t grid_highlighted_id(std::uint32_t grid);
  void grid_highlight(std::uint32_t grid, std::uint32_t id);

  // --- The menu wrapper: a ready-made text menu over its own style block,
  // text items and list (656 bytes).
  // 0x472EF0 MenuWrapper_Construct: `texts` and `ids` are guest arrays of
  // `count` text addresses and ids; a negative id makes a heading; the low
  // byte of `scroll` picks a scroll list.
  std::uint32_t wrapper_construct(std::uint32_t wrapper, std::uint32_t texts, std::uint32_t ids,
                                  std::int32_t count, std::uint32_t font_name, std::uint32_t scroll);
  // 0x473290 / 0x473240: the entries, the list and the font copy go too.
  void wrapper_destroy(std::uint32_t wrapper);
  std::uint32_t wrapper_delete(std::uint32_t wrapper, std::uint32_t flags);
  // 0x473260 MenuWrapper_DestroyRoot, 0x473270 MenuWrapper_SubDelete.
  void wrapper_destroy_root(std::uint32_t wrapper);
  std::uint32_t wrapper_sub_delete(std::uint32_t object, std::uint32_t flags);
  // 0x473330 MenuWrapper_TestComplete: one frame's pad step of the list.
  void wrapper_test_complete(std::uint32_t wrapper);
  // 0x473380 MenuWrapper_Poll: 1 once the player confirmed (the entry's id
  // in the result word) or went back (-1), else 0.
  std::uint32_t wrapper_poll(std::uint32_t wrapper);

  // --- The name entry: an on-screen keyboard (a window with a grid of key
  // items), the name in character cells with a blinking cursor mark, a
  // prompt line and optionally three button prompts (884 bytes).
  // 0x471E30 NameEntry_Construct; the four flags are read on their low byte.
  std::uint32_t name_entry_construct(std::uint32_t entry, std::uint32_t font, std::int32_t max_characters,
                                     std::int32_t name_x, std::int32_t name_y, std::int32_t grid_x,
                                     std::int32_t grid_y, std::int32_t min_length, std::uint32_t space_key,
                                     std::uint32_t digits, std::uint32_t extras, std::uint32_t button_prompts);
  // 0x472930 NameEntry_SetName, 0x472A70 NameEntry_SetPrompt: a text of 32
  // or more characters is cut to 31 after its assertion.
  void name_entry_set_name(std::uint32_t entry, std::uint32_t name);
  void name_entry_set_prompt(std::uint32_t entry, std::uint32_t text, std::int32_t x, std::int32_t y);
  // 0x4727F0 / 0x4727D0: the keys, their style block, the grid and the
  // prompt font go; the window part deletes the button prompts.
  void name_entry_destroy(std::uint32_t entry);
  std::uint32_t name_entry_delete(std::uint32_t entry, std::uint32_t flags);
  // 0x472920 NameEntry_GetName: the name's guest address.
  std::uint32_t name_entry_name(std::uint32_t entry);
  // 0x472B50 NameEntry_Draw.
  void name_entry_draw(std::uint32_t entry, std::int32_t x, std::int32_t y);
  // 0x472CC0 NameEntry_HandleInput: 0 nothing yet, 1 ended, 2 backed out.
  std::uint32_t name_entry_handle_input(std::uint32_t entry, std::uint32_t direction);

  // 0x4DD200 MenuPage_MouseHook (menu_page_mouse.cpp): a menu page's arrow
  // clicks pressed as left and right, its hovered rows' click buttons set;
  // answers 0.
  std::uint32_t page_mouse_hook(std::uint32_t page);

  pcplatform::PcKit bridge;
  FontTools* fonts;
  WindowBase* windows;
  Intercept intercept;

 private:
  // The item in a list's highlighted slot.
  std::uint32_t list_current(std::uint32_t list);
  // The left indent of a list's items: the arrow gap and twice the left
  // arrow's width when there is one.
  std::int32_t list_indent(std::uint32_t list);
  // An item of a list put at row `y`: aligned by the list's centring, its
  // pulse flag from the list's.
  void list_place_item(std::uint32_t list, std::uint32_t entry, std::int32_t indent, std::int32_t y);
  // The arrows beside the highlighted item, at height `y`.
  void list_draw_arrows(std::uint32_t list, std::int32_t y);
  // A key of the name entry added to its keys and its grid.
  void name_entry_add_key(std::uint32_t entry, std::int32_t& count, std::int32_t most, std::uint32_t id,
                          const std::string& text);

  // The colour and scale of the item's state set on the font of `properties`.
  void apply_item_state(std::uint32_t item, std::uint32_t properties);
  // A sprite drawn through its own table at (x, y); a clip rectangle.
  void sprite_draw(std::uint32_t sprite, std::int32_t x, std::int32_t y);
  void fill_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

  // The hook, else `vcall`; answers 1 when the hook handled the call, else 0.
  std::uint32_t forward(std::string_view label, std::uint32_t object, std::uint32_t slot,
                        const std::vector<std::uint32_t>& words);
};

}  // namespace plankrun::runtime::frontend
