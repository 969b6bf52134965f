#pragma once
// Mess: the on-screen message list: its messages, their steps and their
// per-frame update and display. Its methods, one per replaced retail routine,
// work on guest memory through the bridge and reach other retail code by
// retail address.

#include <cstdint>

#include "runtime/frontend/font_tools.h"
#include "runtime/options/host_options.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::frontend {

// The retail globals of the message list and its font.
namespace mess {
inline constexpr std::uint32_t kFont = 0x56A9A0;  // a 332-byte font object
inline constexpr std::uint32_t kFontName = 0x56AAEC;  // 32 bytes, NUL-terminated
inline constexpr std::uint32_t kFontNameRoom = 32;
inline constexpr std::uint32_t kFontLoaded = 0x56AB0C;  // byte
inline constexpr std::uint32_t kHead = 0x56AB10;
inline constexpr std::uint32_t kStepScale = 0x56AB14;  // uint16, 256 = normal size
inline constexpr std::uint32_t kSortMode = 0x56AB16;   // uint16

// Message node (28 bytes).
inline constexpr std::uint32_t kNodeSize = 28;
inline constexpr std::uint32_t kText = 0, kStepTimer = 4, kAge = 6, kX = 8, kY = 10, kStacked = 12, kStep = 16,
                               kNext = 20, kPrev = 24;

// Message step (32 bytes).
inline constexpr std::uint32_t kStepSize = 32;
inline constexpr std::uint32_t kDuration = 0, kJustify = 3, kScaleFrom = 4, kScaleTo = 6, kRgbFrom = 8,
                               kRgbTo = 11, kXFrom = 18, kYFrom = 20, kXTo = 22, kYTo = 24, kBlink = 26,
                               kCycle = 28, kNextStep = 30;
inline constexpr std::int32_t kHold = 127;
}  // namespace mess

class Mess {
 public:
  Mess(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts)
      : bridge(memory, services), fonts(fonts) {}

  // Settings of the message font.
  // 0x473510 Mess_SetSortMode: stores the mode (0 or 1; no routine sorts by it).
  void set_sort_mode(std::uint32_t mode);
  // 0x4734B0 Mess_SetTextJustify: 0 centre, 1 left, 2 right; others keep it.
  void set_text_justify(std::uint32_t code);
  // 0x4734F0 Mess_SetScale and 0x473500 Mess_GetScale: the size, 256 = normal.
  void set_scale(std::int32_t size);
  std::int32_t get_scale();
  // 0x473580 Mess_SetRGB: the colour's low bytes.
  // Callers pass a fourth word, which is not read.
  void set_rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t unread = 0);
  // 0x4739E0 Mess_DrawText and 0x4735B0 Mess_DrawPanelText: the text drawn
  // in the message font.
  // Callers pass a fourth word (0), which is not read.
  void draw_text(std::int32_t x, std::int32_t y, std::uint32_t text, std::uint32_t unread = 0);
  // 0x4739D0 Mess_TextWidth: the text's width in the message font.
  std::int32_t text_width(std::uint32_t text);

  // The list.
  // 0x473730 Mess_AllocNode: a new node at the head; 0 when the heap is exhausted.
  std::uint32_t alloc_node();
  // 0x4736F0 Mess_AddMessage: a message at the head that starts on its first step.
  std::uint32_t add_message(std::uint32_t text, std::uint32_t steps, std::uint32_t stacked, std::uint32_t x,
                            std::uint32_t y);
  // 0x4735D0 Mess_DeleteMessage: unlinks and frees the node.
  void delete_message(std::uint32_t node);
  // 0x473650 Mess_DeleteAll: frees every node.
  void delete_all();
  // 0x473690 Mess_Exists: 1 when the node is in the list.
  std::uint32_t exists(std::uint32_t node);
  // 0x4736C0 Mess_DeleteByText: deletes the newest message of that text address.
  void delete_by_text(std::uint32_t text);
  // 0x473760 Mess_Update: one frame of every message's steps.
  void update();
  // 0x4737C0 Mess_Display: draws every shown message, stacked ones spread
  // apart, and records the HUD messages' primitives as HUD groups.
  void display();

  // The message font.
  // 0x473A00 Mess_LoadFont: a copy of the loaded font with its own spacing and shadow.
  void load_font(std::uint32_t name, std::int32_t spacing, std::int32_t shadow);
  // 0x473B80 Mess_UnloadFont.
  void unload_font();
  // 0x473BE0 Mess_SetCurrentFont and 0x473BF0 Mess_RetiredNotice: a retail log line.
  void deprecated_notice();
  // 0x473470 Mess_StaticInit: constructs the message font and puts its
  // destruction on the guest's exit list.
  void statics_init();
  // 0x473480 Mess_FontConstruct, 0x473490 Mess_FontAtexit, 0x4734A0 Mess_FontDestroy.
  void mess_font_construct();
  void mess_font_atexit();
  void mess_font_destroy();

  // The HUD message registered for a text address while the HUD placement
  // is active, or null.
  const HostOptions::HudMessage* hud_message(std::uint32_t text) const;

  pcplatform::PcKit bridge;
  FontTools* fonts;
};

}  // namespace plankrun::runtime::frontend
