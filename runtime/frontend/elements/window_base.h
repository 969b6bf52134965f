#pragma once
// WindowBase: screen elements and windows with eased movement, text and sprite
// elements. Its methods, one per replaced retail routine, work on guest memory
// through the bridge and reach other retail code by retail address. Every
// virtual call it makes on an element goes through the bridge.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/frontend/text/font_tools.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::frontend {

class WindowBase {
 public:
  // Called as (label, object, argument words) before a virtual call is
  // forwarded; true: the call is handled. Nothing installs one.
  using Intercept =
      std::function<bool(std::string_view label, std::uint32_t object, const std::vector<std::uint32_t>& words)>;

  WindowBase(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts)
      : bridge(memory, services), fonts(fonts) {}

  // Slot `slot` of the object's vtable, named by `label`: the hook, else
  // forwarded through the bridge (a caller takes the answer with
  // RetailServices::value(label, ...)).
  void virtual_call(std::string_view label, std::uint32_t slot, std::uint32_t object,
                    const std::vector<std::uint32_t>& words = {}, std::string text = {});

  // 0x4BAD00 TextWindow_SetLineColour: a text window line's colour (0 to 3)
  // out of the window's four (text_window.cpp).
  void textwin_set_line_colour(std::uint32_t window, std::int32_t line, std::uint32_t colour);

  // 0x4AC430 ScreenElement_Construct
  std::uint32_t element_construct(std::uint32_t object, std::int32_t x, std::int32_t y, std::int32_t start_x,
                                  std::int32_t start_y);
  // 0x4AC490 ScreenElement_Delete
  std::uint32_t element_delete(std::uint32_t object, std::uint32_t flags);
  // 0x4AC4B0 ScreenElement_Destroy
  void element_destroy(std::uint32_t object);
  // 0x4AC4D0 ScreenElement_Update: the per-frame hook, the delay, the easing.
  void element_update(std::uint32_t object);
  // 0x4AC570 ScreenElement_SnapX
  void element_snap_x(std::uint32_t object);
  // 0x4AC580 ScreenElement_SnapY
  void element_snap_y(std::uint32_t object);
  // 0x4AC590 ScreenElement_GetX
  std::int32_t element_x(std::uint32_t object);
  // 0x4AC5A0 ScreenElement_GetY
  std::int32_t element_y(std::uint32_t object);

  // 0x4AC5B0 Window_Construct
  std::uint32_t window_construct(std::uint32_t object, std::int32_t x, std::int32_t y, std::int32_t start_x,
                                 std::int32_t start_y);
  // 0x4AC5F0 Window_Delete
  std::uint32_t window_delete(std::uint32_t object, std::uint32_t flags);
  // 0x4AC610 Window_Destroy: destroys and frees every child still held.
  void window_destroy(std::uint32_t object);
  // 0x4AC670 Window_AddElement
  void window_add(std::uint32_t object, std::uint32_t child);
  // 0x4AC730 Window_Update (also NetMenu_UpdateJump and
  // NetSummary_UpdateJump): the children, then the window itself.
  void window_update(std::uint32_t object);
  // 0x4AC770 Window_Draw
  void window_draw(std::uint32_t object, std::int32_t x_offset, std::int32_t y_offset);
  // 0x4AC7C0 Window_SnapX
  void window_snap_x(std::uint32_t object);
  // 0x4AC800 Window_SnapY
  void window_snap_y(std::uint32_t object);

  // 0x4AC840 TextScreenElement_Construct
  std::uint32_t text_construct(std::uint32_t object, std::uint32_t text, std::uint32_t font, std::int32_t x,
                               std::int32_t y, std::int32_t start_x, std::int32_t start_y);
  // 0x4AC970 TextScreenElement_Delete
  std::uint32_t text_delete(std::uint32_t object, std::uint32_t flags);
  // 0x4AC990 TextScreenElement_Destroy
  void text_destroy(std::uint32_t object);
  // 0x4ACA30 TextScreenElement_SetString: the new copy's address.
  std::uint32_t text_set_string(std::uint32_t object, std::uint32_t text);
  // 0x4ACB50 TextScreenElement_Draw
  void text_draw(std::uint32_t object, std::int32_t x_offset, std::int32_t y_offset);
  // 0x4ACBD0 TextScreenElement_Width
  std::int32_t text_width(std::uint32_t object);

  // 0x4ACBE0 SpriteScreenElement_Construct
  std::uint32_t sprite_construct(std::uint32_t object, std::uint32_t name, std::int32_t x, std::int32_t y,
                                 std::int32_t start_x, std::int32_t start_y, std::uint32_t anchor_x,
                                 std::uint32_t anchor_y);
  // 0x4ACD60 SpriteScreenElement_Delete
  std::uint32_t sprite_delete(std::uint32_t object, std::uint32_t flags);
  // 0x4ACD80 SpriteScreenElement_Destroy
  void sprite_destroy(std::uint32_t object);
  // 0x4ACE20 SpriteScreenElement_Draw
  void sprite_draw(std::uint32_t object, std::int32_t x_offset, std::int32_t y_offset);
  // 0x4ACE60 SpriteScreenElement_Width
  std::uint32_t sprite_width(std::uint32_t object);
  // 0x4ACEC0 SpriteScreenElement_Height
  std::uint32_t sprite_height(std::uint32_t object);

  // A copy of the guest string in the retail heap ("alloc"); 0 and nothing
  // written when the heap has no room.
  std::uint32_t copy_string(std::uint32_t source);
  // The text element's string replaced by a copy of the host string.
  void text_set_string_from(std::uint32_t object, const std::string& text);

  pcplatform::PcKit bridge;
  FontTools* fonts;
  Intercept intercept;

 private:
  std::uint32_t copy_host_string(const std::string& text);
  // Frees the text element's string copy; a missing one is reported instead.
  void free_text(std::uint32_t object);
  // The window's child in slot `index` (below the child count); an index past
  // the table throws, naming the retail routine.
  std::uint32_t child(std::uint32_t object, std::int32_t index, std::string_view function);
  // Runs `destroy`, then frees the object when bit 0 of the flags is set.
  std::uint32_t destroy_and_free(std::uint32_t object, std::uint32_t flags, void (WindowBase::*destroy)(std::uint32_t));
};

}  // namespace plankrun::runtime::frontend
