#pragma once
// LevelEditor: the custom park editor: input, camera and cursor, piece
// selection and memory budget, its panel and menus, and loading and saving
// parks. Its methods, one per replaced retail routine, work on guest memory
// and reach other retail code by retail address through its own bridge, which
// an engine hook may take over.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"

namespace plankrun::runtime::leveleditor {

class LevelEditor {
 public:
  // Takes every call by retail address while it holds a callable.
  using EngineHook = std::function<std::uint32_t(std::uint32_t address, std::vector<std::uint32_t> words)>;

  LevelEditor(flat_memory::RetailMemory& memory, RetailServices& services) : memory(memory), services(services) {}

  flat_memory::RetailMemory& memory;
  RetailServices& services;
  EngineHook engine_hook;  // empty when built; nothing installs one

  // --- The editor's bridge (editor_bridge.cpp) ---
  // Three situations: a hook takes every call by retail address; otherwise a
  // live host runs the routine at once; without one (scripted) the call is
  // only logged and results, and the bytes of guest outputs, come from the
  // queued values of the call's name. The named services ("alloc",
  // "mem_delete", "operator_new", "printf_log") never go to the hook.
  std::uint32_t alloc(std::uint32_t size, std::uint32_t heap, std::uint32_t flags, std::uint32_t extra);
  void free_block(std::uint32_t block);
  void log(std::uint32_t text);
  std::uint32_t operator_new(std::uint32_t size);
  void engine(std::uint32_t address, std::vector<std::uint32_t> words = {}, std::string text = {});
  std::uint32_t engine_value(std::uint32_t address, std::vector<std::uint32_t> words = {}, std::string text = {});
  // The routine of slot `slot` of the object's class table, with the object
  // put before the words, always under its "engine_" name.
  std::uint32_t virtual_call(std::uint32_t object, std::uint32_t slot, std::vector<std::uint32_t> words = {},
                             std::string text = {});
  // The result when `want_value`, else 0; scripted, also one queued value
  // written at `out` (then the result is the next queued value).
  std::uint32_t engine_out(std::uint32_t address, std::vector<std::uint32_t> words, std::uint32_t out,
                           bool want_value, std::string text = {});
  // Scripted, the `out_bytes` at `out` are filled from queued values, 4 bytes each.
  void engine_fill(std::uint32_t address, std::vector<std::uint32_t> words, std::string text, std::uint32_t out,
                   std::uint32_t out_bytes);
  std::uint32_t engine_fill_value(std::uint32_t address, std::vector<std::uint32_t> words, std::string text,
                                  std::uint32_t out, std::uint32_t out_bytes);
  // Reads the resource opened last into a guest buffer.
  void load_resource(std::uint32_t buffer, std::uint32_t size);
  // The editor's small formatter: "%s" takes a guest text, every other
  // letter a signed decimal word; no flags or widths. Too few words throw
  // std::out_of_range before anything is written.
  void sprintf_list(std::uint32_t destination, std::uint32_t format, const std::vector<std::uint32_t>& words);
  void sprintf_to(std::uint32_t destination, std::uint32_t format, std::uint32_t word);
  std::string format_list(std::uint32_t format, const std::vector<std::uint32_t>& words) const;
  void copy_string(std::uint32_t destination, std::uint32_t source);
  std::string bytes_text(std::uint32_t address, std::uint32_t size) const;
  void mem_copy(std::uint32_t destination, std::uint32_t source, std::uint32_t size);
  // No hook and no host: results come from the queued values.
  bool scripted() const { return !engine_hook && services.host == nullptr; }

  // --- Editor commands and the editor maps (editor_commands.cpp) ---
  // 0x432860 EditorGlobal_Command: 0 run, 1 discard, 2 unload, 3 save; other numbers nothing.
  void command(std::uint32_t number, std::uint32_t argument);
  // 0x4331D0 EditorGlobal_InitCommands
  void init_commands(std::uint32_t table);
  // 0x433200 EditorGlobal_CommandNothing, 0x432840 EditorGlobal_NothingA, 0x432850 EditorGlobal_NothingB
  void command_nothing() {}
  void nothing_a() {}
  void nothing_b() {}
  // 0x433210 EditorGlobal_CommandRun
  void command_run();
  // 0x4326A0 EditorMaps_Alloc: the missing maps, park state 1, the default name.
  void alloc_maps();
  // 0x4327A0 EditorMaps_Free
  void free_maps();
  // 0x432980 EditorGlobal_SetParkName: a given name (or the default with 0),
  // at most 63 characters; `flag` clears the card park byte.
  void set_park_name(std::uint32_t name, std::uint32_t flag);
  // 0x4328C0 EditorObjects_SetShade
  void set_shade(std::uint32_t flag, std::uint32_t slot);
  // 0x432960 EditorBuffer_Alloc
  std::uint32_t alloc_buffer(std::uint32_t size);

  // --- Park buffers (park_buffers.cpp) ---
  // 0x433280 CustomPark_LoadBuffer: a generator record with the park of the
  // editor maps built; its address also goes to the word at `out`.
  std::uint32_t load_buffer(std::uint32_t out, std::uint32_t build);
  // 0x433220 CustomPark_Discard
  void discard_park();
  // 0x433250 CustomPark_UnloadPsx
  void unload_psx();
  // 0x433260 CustomPark_Save
  void save_park(std::uint32_t record);

  // --- The editor session (editor_session.cpp) ---
  // 0x4333C0 LevelEditor_Run
  void run();
  // 0x4334D0 LevelEditor_Construct
  std::uint32_t editor_construct(std::uint32_t editor);
  // 0x4338E0 LevelEditor_Destruct
  void editor_destruct(std::uint32_t editor);
  // 0x433CB0 LevelEditor__Update: 1 when the session ends.
  std::uint32_t editor_update(std::uint32_t editor);
  // 0x434710 LevelEditor__ResetState
  void reset_state(std::uint32_t editor);
  // A font's fields onto another, all but its class word.
  void copy_font(std::uint32_t destination, std::uint32_t source);

  // --- The editor camera (editor_camera.cpp) ---
  // 0x437270 EditorCamera_Init: preset 1, steady, the presets' yaw and pitch.
  std::uint32_t camera_init(std::uint32_t camera);
  // 0x4372C0 EditorCamera_Nothing
  void nothing_c() {}
  // 0x4372D0 EditorCamera_SetTarget
  void camera_set_target(std::uint32_t camera, std::uint32_t x, std::uint32_t y, std::uint32_t z);
  // 0x4372F0 EditorCamera_NextQuarter: the next view preset.
  void camera_next_quarter(std::uint32_t camera);
  // 0x437310 EditorCamera_Update: turning, preset adjustment, the view and its edge nudge.
  void camera_update(std::uint32_t camera);
  // 0x437580 EditorCamera_View: the view matrix and eye point of the preset at `yaw`.
  void camera_view(std::uint32_t camera, std::uint32_t yaw, std::uint32_t matrix, std::uint32_t position);
  // 0x437650 EditorCamera_Direction: pad direction bits turned to match the view.
  std::uint32_t camera_direction(std::uint32_t camera, std::uint32_t bits);
  // 0x437720 EditorCamera_Look: the facing once a turn ends; 1 when it changed sides.
  std::uint32_t camera_look(std::uint32_t camera, std::uint32_t out);

  // --- The placement cursor (editor_cursor.cpp, cursor_footprint.cpp) ---
  // 0x4377D0 EditorCursor_Construct: four elements and 64 indicator blocks.
  std::uint32_t cursor_construct(std::uint32_t cursor);
  // 0x437840 EditorCursor_ElementConstruct, 0x437850 EditorCursor_ElementDestruct
  std::uint32_t cursor_element_construct(std::uint32_t element);
  std::uint32_t cursor_element_destruct(std::uint32_t element);
  // 0x437860 EditorCursor_Destruct
  void cursor_destruct(std::uint32_t cursor);
  // 0x4378D0 EditorCursor_Init: the park's centre, a 1 x 1 footprint, at rest.
  void cursor_init(std::uint32_t cursor, std::uint32_t generator);
  // 0x439110 EditorCursor_SetLabel: the camera's look direction.
  void cursor_set_label(std::uint32_t cursor, std::uint32_t xy, std::uint32_t z);
  // 0x437950 EditorCursor_SetModel: the elements, shades and extents of a piece.
  std::uint32_t cursor_set_model(std::uint32_t cursor, std::uint32_t piece);
  // 0x438E60 EditorCursor_FlagPieces: marks or unmarks the pieces under the footprint.
  void flag_pieces(std::uint32_t cursor, std::uint32_t on);
  // 0x437DC0 EditorCursor_Update: anchor, bounds, animation ends, level and element boxes.
  void cursor_update(std::uint32_t cursor);
  // 0x437C30 EditorCursor_Rotate
  void cursor_rotate(std::uint32_t cursor, std::uint32_t turns);
  // 0x437CD0 EditorCursor_MoveTo
  std::uint32_t cursor_move_to(std::uint32_t cursor, std::uint32_t column, std::uint32_t level, std::uint32_t row);
  // 0x437D30 EditorCursor_Step: by pad direction bits, two cells for a two-cell piece.
  std::uint32_t cursor_step(std::uint32_t cursor, std::uint32_t bits);
  // The drawing's scale of the cursor: the retail factor times element 0's world y.
  float cursor_scaled(std::uint32_t cursor);

  // --- Cursor items and gaps (cursor_items.cpp) ---
  // 0x438E00 EditorCursor_TopPiece: the top piece object over the anchor cell, 0 for none.
  std::uint32_t top_piece(std::uint32_t cursor);
  // 0x438360 EditorCursor_FindItem: the complete gap with an end on the top piece, -1 for none.
  std::uint32_t find_item(std::uint32_t cursor, std::uint32_t end_word);
  // 0x438C50 EditorCursor_TryAddItem: 1 when a gap end was placed on the top piece.
  std::uint32_t try_add_item(std::uint32_t cursor, std::uint32_t gap, std::uint32_t index_word);
  // 0x438CE0 EditorCursor_RemoveSelected: the pieces under the footprint, tall ones last.
  std::uint32_t remove_selected(std::uint32_t cursor);
  // 0x438DC0 EditorCursor_RemoveItemUnder: the gaps on the top piece.
  std::uint32_t remove_item_under(std::uint32_t cursor);
  // 0x438320 EditorCursor_MarkGaps: the gap markers of the piece under the cursor.
  void mark_cursor_gaps(std::uint32_t cursor);
  // 0x439130 EditorCursor_Indicator: the base blocks under the footprint.
  void indicator(std::uint32_t cursor);

  // --- Placement, animation and drawing (cursor_place.cpp) ---
  // 0x438610 EditorCursor_Place: 1 when the held piece was placed.
  std::uint32_t cursor_place(std::uint32_t cursor);
  // 0x438410 EditorCursor_Animate: one frame from the old pose toward the new.
  void cursor_animate(std::uint32_t cursor);
  // 0x4385B0 EditorCursor_Draw
  void cursor_draw(std::uint32_t cursor);
  // 0x439540 EditorCursor_DrawBase
  void draw_base(std::uint32_t cursor);

  // --- Editor input (editor_input.cpp, gap_adjust.cpp) ---
  // 0x434090 LevelEditor__HandleInput: rotate, place, remove, category, piece, cursor steps.
  void handle_input(std::uint32_t editor);
  // 0x435BE0 LevelEditor__PlaceItem: the selected piece, or one end of a gap.
  void place_item(std::uint32_t editor);
  // 0x435E50 LevelEditor__RemoveItem: the piece or the gap under the cursor.
  void remove_item(std::uint32_t editor);
  // 0x4343E0 LevelEditor__AdjustGap: one frame of moving a gap's edges.
  void adjust_gap(std::uint32_t editor);

  // --- Piece selection and the memory budget (piece_select.cpp) ---
  // The selection lives in the panel record. 0x436E00 SelectManager__PieceSelectable:
  // 0 for a piece that the largest park size cannot take, else 1.
  std::uint32_t piece_selectable(std::uint32_t panel, std::uint32_t piece);
  // 0x436C60 SelectManager__SetPiece: the piece (or the category's first
  // when it cannot be taken), remembered in its category, with its texts.
  void select_piece(std::uint32_t panel, std::uint32_t piece);
  // 0x436DA0 SelectManager__StepPiece: the next selectable piece, wrapping
  // inside the category; 0 keeps a selectable piece, else searches back.
  void step_piece(std::uint32_t panel, std::uint32_t step);
  // 0x436E30 SelectManager__SetCategory: the category's range, its last
  // piece, and its texts.
  void select_category(std::uint32_t panel, std::uint32_t category);
  // 0x436FA0 SelectManager__ChangeCategory: the next category, wrapping.
  void step_category(std::uint32_t panel, std::uint32_t step);
  // 0x4371D0 SelectManager__PieceChar: the selected piece's code in the selection theme.
  std::uint32_t piece_char(std::uint32_t panel);
  // 0x4371F0 SelectManager__SetLibrary: the theme (unless -1) and the size.
  void set_library(std::uint32_t panel, std::uint32_t theme, std::uint32_t size);
  // 0x437220 LevelEditor_SetLimits: the meter's full scales for the park in force.
  void set_limits(std::uint32_t panel);
  // 0x435F60 LevelEditor_PiecesLeft: heap room beyond the park's reserve
  // and margin; below 1 means no room.
  std::uint32_t pieces_left();
  // 0x435F20 LevelEditor__RefreshBudget: the exhausted flag and the park-full message.
  void refresh_budget(std::uint32_t editor);

  // --- The editor panel (panel_build.cpp, panel_update.cpp, panel_draw.cpp) ---
  // 0x435FA0 LevelEditor_UiConstruct: fonts, images, prompts and title, layout 1.
  std::uint32_t ui_construct(std::uint32_t panel);
  // 0x436FD0 LevelEditor_UiLayout: the widgets' homes for a layout mode.
  void ui_layout(std::uint32_t panel, std::uint32_t mode);
  // 0x4369D0 LevelEditor_UiUpdate: one frame of the slides and the message box.
  void ui_update(std::uint32_t panel);
  // 0x4365E0 LevelEditor_UiDraw: strip, prompts, budget meter and message.
  void ui_draw(std::uint32_t panel);
  // 0x436520 LevelEditor_UiDestruct: the widgets and the fonts; the record stays.
  void ui_destruct(std::uint32_t panel);

 private:
  void play(std::uint32_t sound);
  // Takes the press of a button: true when its trigger was set.
  bool take(std::uint32_t button);
  void refuse(std::uint32_t editor);
  void rebuild_region(std::uint32_t editor);
  void open_gap_menu(std::uint32_t editor);
  // Whether the held piece's side `side` fits the neighbour's side `theirs`.
  bool edges_match(std::uint32_t cursor, std::uint32_t neighbour, std::uint32_t side, std::uint32_t theirs);
  // Park generation's records as the cursor reads them.
  std::uint32_t in_model(std::uint32_t generator, std::uint32_t piece) const;
  std::uint32_t model_flags(std::uint32_t generator, std::uint32_t piece) const;
  std::uint32_t cell_height(std::uint32_t row, std::uint32_t column) const;
  std::uint32_t stack_slot(std::uint32_t generator, std::uint32_t row, std::uint32_t column, std::uint32_t k) const;
  // The queued value of the routine's name, or the live result.
  std::uint32_t take_value(std::uint32_t address);
  // Scripted: `out_bytes` at `out` from queued values of the routine's name.
  void fill_from_values(std::uint32_t address, std::uint32_t out, std::uint32_t out_bytes);
  // The records a session cannot run without; false (and a log line) when one is missing.
  bool session_complete(std::uint32_t editor);
  void region_step(std::uint32_t editor, std::uint32_t panel, std::uint32_t generator);
  void slot_step(std::uint32_t editor);
  void centre_step(std::uint32_t editor, std::uint32_t cursor);
  void take_piece(std::uint32_t panel, std::uint32_t cursor);

 public:
  // --- The park menu (park_menu.cpp) ---
  // 0x4329D0 ParkMenu_Construct: mode 0 lists the built-in parks, any other
  // mode the park files; `extra` is unused.
  std::uint32_t menu_construct(std::uint32_t record, std::uint32_t mode, std::uint32_t buffer, std::uint32_t extra,
                               std::uint32_t pad);
  // 0x433160 CDParks_LoadLabels: the built-in parks' labels, rows without one show an empty text.
  void load_labels(std::uint32_t record);
  // 0x432B60 ParkMenu_Delete: bit 0 of `flags` also frees the record.
  std::uint32_t menu_delete(std::uint32_t record, std::uint32_t flags);
  // 0x432B80 ParkMenu_Destroy
  void menu_destroy(std::uint32_t record);
  // 0x432C10 ParkMenu_Update: draws the widget of the step; 0 when none.
  std::uint32_t menu_update(std::uint32_t record);
  // 0x432C60 CustomPark_ProcessState: one frame; 0 running, 1 done, 2 backed out.
  std::uint32_t menu_process(std::uint32_t record);
  // 0x433090 ParkMenu_SetMode: the step; step 2 asks the delete question.
  void menu_set_mode(std::uint32_t record, std::uint32_t step);
  // 0x432F60 ParkMenu_LoadByName: a built-in park by its file name; 1, or 0
  // when its resource does not fit a park buffer.
  std::uint32_t menu_load_by_name(std::uint32_t record, std::uint32_t name);

  // --- Park save and load in the editor (park_storage.cpp) ---
  // One frame of the in-editor menu state when it is 2 (save), 3 (load a
  // park file), 4 (delete a park file) or 11 (load a built-in park); any
  // other state does nothing.
  void park_storage_step(std::uint32_t editor);

  // --- In-editor menus and frame drawing (editor_menus.cpp, gap_menus.cpp, editor_draw.cpp) ---
 public:
  // 0x435830 LevelEditor__UpdateMenu: one frame of the editor mode switch
  // (editing, menus, gap adjustment, waiting for pad 0).
  void update_menu(std::uint32_t editor);
  // 0x434750 LevelEditor__RunMenus: one frame of the in-editor menu machine.
  void run_menus(std::uint32_t editor);
  // A new retail menu wrapper of the rows (label addresses, and the guest
  // address of their values); 0 when its memory was not to be had.
  std::uint32_t menu_wrapper(const std::vector<std::uint32_t>& labels, std::uint32_t values, std::uint32_t scroll);
  // A new retail menu wrapper over `rows` rows: the guest table of their
  // label addresses, the guest address of their values, the scroll flag and
  // the call's text; 0 when its memory was not to be had.
  std::uint32_t new_wrapper(std::uint32_t labels, std::uint32_t values, std::uint32_t rows, std::uint32_t scroll,
                            std::string text = {});
  // 0x433A40 LevelEditor__Draw: the panel, the overlays, then the park's 3D view.
  void editor_draw(std::uint32_t editor);

 private:
  // Opens a menu of the rows, their values in the scratch value words.
  void menu_open(std::uint32_t editor, const std::vector<std::uint32_t>& labels,
                 const std::vector<std::uint32_t>& values, std::uint32_t scroll);
  void menu_close(std::uint32_t editor);
  // The label addresses held in retail pointer words.
  std::vector<std::uint32_t> labels_of(std::span<const std::uint32_t> pointer_words) const;
  // One frame of a menu state: `open` builds its menu when none is open,
  // otherwise the chosen value (-1 backed out) once the menu is done.
  std::optional<std::int32_t> menu_step(std::uint32_t editor, const std::function<void()>& open);
  void main_menu(std::uint32_t editor);
  void theme_menu(std::uint32_t editor);
  void size_menu(std::uint32_t editor);
  void size_question(std::uint32_t editor);
  void quit_question(std::uint32_t editor);
  void gap_menu(std::uint32_t editor, std::uint32_t gap);
  void gap_name_entry(std::uint32_t editor, std::uint32_t gap);
  void gap_points(std::uint32_t editor, std::uint32_t gap);
  void gap_kinds(std::uint32_t editor, std::uint32_t gap);
  void draw_gap_lines(std::uint32_t editor, std::uint32_t gap, std::uint32_t state);
};

}  // namespace plankrun::runtime::leveleditor
