#pragma once
// ShellHelpers: shared shell utilities and widgets of the front end: level
// loading and launch, unlocks and the shell's drawing. Its methods, one per
// replaced retail routine, reach guest memory, retail routines and the shared
// widgets through the screen part.

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/frontend/shell/bmp8_palette.h"
#include "runtime/skater/skater_manager.h"

namespace plankrun::runtime::frontend {

class ShellHelpers {
 public:
  ShellHelpers(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
               MenuToolkit* menus, skater::SkaterManager* skaters)
      : screen(memory, services, fonts, windows, menus), skaters(skaters) {}

  // 0x46F550 Menu_PadPoll: a new press or a due repeat of one player's
  // d-pad (0 left, 1 right, 2 up, 3 down), or of either pad for player -1;
  // -1 when none.
  std::int32_t menu_pad_poll(std::int32_t player, std::uint32_t slow_start, std::int32_t reload);
  // 0x46F650 Menu_PadPollAny: player 1's poll, else player 2's.
  std::int32_t menu_pad_poll_any();
  // 0x4AC370 Pad_RepeatDirection: a vertical step of either pad with hold to
  // repeat: -1 up, 1 down, 0 none.
  std::int32_t pad_repeat_direction();

  // --- Screen primitives (shell_primitives.cpp). Coordinates are in the
  // 512 x 240 menu space; colours of lines are 24-bit words, red lowest. ---
  // 0x4B0600 Screen_FillRect: a flat quad at the overlay depth.
  void screen_fill_rect(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h, std::uint32_t red,
                        std::uint32_t green, std::uint32_t blue);
  // 0x4B0800 Screen_SetDrawArea: a draw-area packet at the overlay depth.
  void screen_set_draw_area(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h);
  // 0x4B0950 Screen_ResetPrimitives: the overlay depth back to 4095.
  void screen_reset_primitives();
  // 0x4B0970 Screen_DrawTexturedRect: an image record {vx, vy, w, h} as a
  // textured quad, handed to the quad entry only.
  void screen_draw_textured_rect(std::uint32_t image, std::uint32_t x, std::uint32_t y, std::uint32_t depth,
                                 std::uint32_t palette);
  // 0x48AB20 Panel_Line, 0x4ACF20 Screen_LineUnguarded: a flat line at the
  // table's head, skipped when the buffer has no 20 bytes left.
  void panel_line(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1, std::uint32_t colour);
  void line_unguarded(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1, std::uint32_t colour);
  // 0x48ABF0 Panel_BalanceLR, 0x48AC60 Panel_BalanceUD: a frame of lines with
  // a marker at value / range of the half size from the centre.
  void panel_balance_lr(std::uint32_t value, std::uint32_t range, std::uint32_t half, std::uint32_t cx,
                        std::uint32_t y, std::uint32_t frame, std::uint32_t marker);
  void panel_balance_ud(std::uint32_t value, std::uint32_t range, std::uint32_t half, std::uint32_t x,
                        std::uint32_t cy, std::uint32_t frame, std::uint32_t marker);
  // Links the primitive at the head of the ordering table.
  void link_main(std::uint32_t primitive);
  // Links the primitive at the overlay depth (never below entry 0) with its
  // depth word at `depth_offset`, and lowers the overlay depth.
  void link_overlay(std::uint32_t primitive, std::uint32_t depth_offset);
  // The rectangle's four low 16-bit halves, little-endian: 8 bytes.
  static std::string rect_text(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h);

  // --- 8-bit bitmaps (shell_bitmaps.cpp). A bitmap is a whole file image in
  // guest memory; its rows follow a 40-byte information header and the
  // palette directly. ---
  // 0x4AFD40 Load8BitBMP2: the rows top-down in a new buffer padded with the
  // key index, the palette uploaded; 1, or 0 when it is no 8-bit bitmap of
  // at most 256 colours.
  std::uint32_t load_8bit_bmp(std::uint32_t image, std::uint32_t pixels_out, std::uint32_t width_out,
                              std::uint32_t height_out, std::uint32_t palette_out);
  // 0x4AFFE0 Load8BitBMP2_File: the named resource read and decoded; 1 once
  // the file is read (pixels out tells the decode's answer), 0 when it is
  // missing, empty, shorter than its rows or cannot be buffered.
  std::uint32_t load_8bit_bmp_file(std::uint32_t name, std::uint32_t pixels_out, std::uint32_t width_out,
                                   std::uint32_t height_out, std::uint32_t palette_out);
  // 0x4B0320 Bmp8_Upload, 0x4B0060 Bmp8_UploadTall (every row twice): the
  // bitmap as a 16-bit image for the image transfer; the bitmap is freed.
  void bmp8_upload(std::uint32_t image);
  void bmp8_upload_tall(std::uint32_t image);
  // 0x4B0580 Clut_SetSemiTransparent: bit 15 set on the palette row's
  // non-zero colours.
  void clut_set_semi_transparent(std::uint32_t x, std::uint32_t y);
  BmpPalette bmp_palette(std::uint32_t image);
  // Height source rows from the bottom up, each written `repeat` times with
  // `pad` fill bytes, the destination moving up one stride a row.
  void bmp_rows(std::uint32_t source, std::uint32_t destination, std::uint32_t width, std::uint32_t pad,
                std::int32_t height, std::uint8_t fill, std::uint32_t repeat);
  // The `count` palette indices at `buffer` widened in place to colours.
  void bmp_expand(std::uint32_t buffer, std::uint32_t count, const BmpPalette& palette);

  // --- The scrolling text windows (text_window.cpp), the window's guest
  // address first; lines are numbered from the top. ---
  // 0x4BA7A0 TextWin_Construct: (height - 8) / 8 lines, default colours, at
  // the front of the window list.
  std::uint32_t textwin_construct(std::uint32_t window, std::uint32_t owner, std::uint32_t x, std::uint32_t y,
                                  std::uint32_t width, std::uint32_t height);
  // 0x4BA8A0 TextWin_Delete, 0x4BA8C0 TextWin_Destruct: out of the list, its
  // arrays freed.
  std::uint32_t textwin_delete(std::uint32_t window, std::uint32_t flags);
  void textwin_destruct(std::uint32_t window);
  // 0x4BA940 TextWin_SetRect, 0x4BAAC0 TextWin_SetOwner, 0x4BAAD0 TextWin_Clear.
  void textwin_set_rect(std::uint32_t window, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                        std::uint32_t height);
  void textwin_set_owner(std::uint32_t window, std::uint32_t owner);
  void textwin_clear(std::uint32_t window);
  // 0x4BAB00 TextWin_SetLine, 0x4BAC00 TextWin_SetLineMarked: one line's text,
  // unmarked or marked.
  void textwin_set_line(std::uint32_t window, std::int32_t line, std::uint32_t text);
  void textwin_set_line_marked(std::uint32_t window, std::int32_t line, std::uint32_t text);
  // 0x4BAB70 TextWin_PushLine, 0x4BAC70 TextWin_PushLineMarked: at the bottom,
  // the others scrolled up; 0x4BABC0 TextWin_InsertLine, 0x4BACC0
  // TextWin_InsertLineMarked: at the top, the others scrolled down.
  void textwin_push_line(std::uint32_t window, std::uint32_t text);
  void textwin_push_line_marked(std::uint32_t window, std::uint32_t text);
  void textwin_insert_line(std::uint32_t window, std::uint32_t text);
  void textwin_insert_line_marked(std::uint32_t window, std::uint32_t text);
  // 0x4BADD0 TextWin_Last: 0.
  std::uint32_t textwin_last();
  // 0x4BADF0 TextWin_DrawAll: every window's background queued for the frame.
  void textwin_draw_all();
  // The background's red, green and blue, then those of colours 0 to 3; the
  // low byte of each value counts.
  void textwin_set_colors(std::uint32_t window, const std::uint32_t (&values)[15]);

  // --- The loading pie (shell_pie.cpp), the pie's guest address first ---
  // 0x454930 Pie_Construct, 0x454950 Pie_Delete, 0x454970 Pie_Destruct.
  std::uint32_t pie_construct(std::uint32_t pie);
  std::uint32_t pie_delete(std::uint32_t pie, std::uint32_t flags);
  void pie_destruct(std::uint32_t pie);
  // 0x454980 Pie_Load: the keyed resource's path queued with the player
  // spooler; 1 queued or already loading, 0 when the key has no name or the
  // path does not fit the pie.
  std::uint32_t pie_load(std::uint32_t pie, std::uint32_t key);
  // 0x454A60 Pie_Update: the spooler pumped and the fade drawn; 1 once the
  // resource is registered (or three updates after construction without a
  // load), else 0.
  std::uint32_t pie_update(std::uint32_t pie);

  // --- Utilities (shell_utilities.cpp) ---
  // The floating effect object: 0x4B9320 Effect_Delete, 0x4B9340
  // Effect_Destruct, 0x4B93E0 Effect_FreeChild (its owned child deleted),
  // 0x4B93B0 Effect_SetExtra, 0x4B9400 Effect_SetFrames, 0x4B9420 Effect_Move
  // (turned, back at its base and bobbed); `effect_kill` flags it dead and
  // calls its slot 1.
  std::uint32_t effect_delete(std::uint32_t effect, std::uint32_t flags);
  void effect_destruct(std::uint32_t effect);
  void effect_free_child(std::uint32_t effect);
  void effect_set_extra(std::uint32_t effect, std::uint32_t word, std::uint32_t byte);
  void effect_set_frames(std::uint32_t effect, std::uint32_t frames);
  void effect_move(std::uint32_t effect);
  void effect_kill(std::uint32_t effect);
  // 0x47FDB0 PSX_InitObjectRecord, 0x47FE00 PSX_ObjectRecord_Delete.
  std::uint32_t object_record_init(std::uint32_t record);
  std::uint32_t object_record_delete(std::uint32_t record, std::uint32_t flags);
  // A zero-filled guest block (0 when none could be had) and its release.
  std::uint32_t credits_alloc_zeroed(std::uint32_t size);
  void credits_free(std::uint32_t block);
  // 0x44AA70 Font_StringWidth: the pixel width of a guest text.
  std::uint32_t font_string_width(std::uint32_t font, std::uint32_t text);
  // The handicap name words copied from their retail sources; the slide
  // table cleared.
  void set_handicap_names();
  void clear_slide_table();
  // 0x454CB0 Vector_ForEach: the routine called by address on each of
  // `count` elements `stride` bytes apart.
  void iterate_vector(std::uint32_t first, std::uint32_t stride, std::int32_t count, std::uint32_t routine);
  // 0x454D10 GameFmv_Play
  void play_game_fmv(std::uint32_t movie);
  // 0x473C00 MenuF80_Construct, 0x473C20 MenuBase_Delete, 0x473C40 MenuBase_Destruct.
  std::uint32_t base_construct_f80(std::uint32_t menu);
  std::uint32_t base_delete(std::uint32_t menu, std::uint32_t flags);
  void base_destruct(std::uint32_t menu);
  // 0x4B0B20 ShellUtils_Tail: the record bank's static constructor.
  void shell_utils_tail();
  // 0x4BAE70 Data_XorDecrypt: each byte XORed with the key table's byte at
  // its index modulo 400.
  void xor_decrypt(std::uint32_t buffer, std::uint32_t length);

  ScreenKit screen;
  skater::SkaterManager* skaters;  // the screens' own roster

 private:
  struct Bmp8Layout {
    std::uint32_t width = 0, height = 0, pad = 0, stride = 0, count = 0;
    std::uint32_t rows = 0;  // guest address of the bottom row
  };
  // The layout of an 8-bit bitmap of at most 256 colours; nothing for another.
  std::optional<Bmp8Layout> bmp8_layout(std::uint32_t image);
  // Whether a file image of `size` bytes holds its header, palette and rows.
  bool bmp8_file_holds_rows(std::uint32_t buffer, std::uint32_t size);
  void upload_8bit(std::uint32_t image, bool tall);
  void textwin_put_line(std::uint32_t window, std::int32_t line, std::uint32_t text, bool marked);
  void textwin_scroll(std::uint32_t window, std::uint32_t text, bool marked, bool push);
  std::uint32_t menu_x(std::uint32_t x) const;
  std::uint32_t menu_y(std::uint32_t y) const;
  std::uint32_t alloc(std::uint32_t size);
  void mem_delete(std::uint32_t block);
  void log_line(std::uint32_t text);
};

}  // namespace plankrun::runtime::frontend
