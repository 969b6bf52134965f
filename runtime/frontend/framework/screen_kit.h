#pragma once
// ScreenKit: the part every front-end screen class begins with: the one guest
// memory, the one service gate, and the front end's font, window and menu
// kits that the screens share. It is the screens' only way out of
// themselves: calls by retail address, the named services of allocation,
// fonts and sound, host text laid into guest memory, and the modal frame loop
// that every screen with a loop of its own runs.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/retail_services.h"
#include "runtime/frontend/elements/window_base.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/frontend/widgets/menu_toolkit.h"
#include "runtime/pcplatform/pc_kit.h"

namespace plankrun::runtime::frontend {

// "engine_%08x" of a retail address: the service name of a call by address.
inline std::string engine_name(std::uint32_t address) { return pcplatform::engine_service_name(address); }

// The scratch line: one NUL-terminated text of at most 255 characters.
inline constexpr std::uint32_t kScratchLine = 0x7FF00400;
inline constexpr std::uint32_t kScratchLineSize = 256;

// The frame clock's tick counter (60 a second) and the tick of the last shown
// front-end frame.
inline constexpr std::uint32_t kTickCounter = 0x56E31C;
inline constexpr std::uint32_t kFrameStamp = 0x568624;

class ScreenKit {
 public:
  ScreenKit(flat_memory::RetailMemory& memory, RetailServices& services, FontTools* fonts, WindowBase* windows,
            MenuToolkit* menus)
      : memory(memory), services(services), fonts(fonts), windows(windows), menus(menus) {}

  // Calls by retail address ("engine_%08x"); `engine_value` takes the answer.
  void engine(std::uint32_t address, std::vector<std::uint32_t> words = {}, std::string text = {});
  std::uint32_t engine_value(std::uint32_t address, std::vector<std::uint32_t> words = {}, std::string text = {});

  // The retail heap ("operator_new", zero-filled; 0 when it is full) and the
  // C-runtime heap ("crt_new").
  std::uint32_t operator_new(std::uint32_t size);
  std::uint32_t crt_new(std::uint32_t size);
  void operator_delete(std::uint32_t block);

  // A retail font object built in place and ended.
  void font_construct(std::uint32_t font);
  void font_destroy(std::uint32_t font);
  // The loaded font of the guest name (at most 63 characters), 0 when none is.
  std::uint32_t find_font(std::uint32_t name);

  // A front-end sound effect, at half the full effect volume.
  void sfx(std::uint32_t sound);

  // A skater part manifest: high half the loader's answer, low half the
  // manifest word it left at `out`.
  std::uint64_t load_part_manifest(std::uint32_t name, std::uint32_t value, std::uint32_t out);

  // The text and its NUL at the guest address, as one write.
  void write_string(std::uint32_t address, const std::string& text);
  // The text and its NUL in the scratch line, at its start or at `offset`
  // into it; answers where the text lies. A text longer than the line has
  // room for from there is cut to fit, with one log line.
  std::uint32_t scratch_line(const std::string& text);
  std::uint32_t scratch_text(std::uint32_t offset, const std::string& text);

  // A button-prompt window that slides up into place at (x, y) from below the
  // screen; 0 when it cannot be allocated.
  std::uint32_t prompt(std::uint32_t key, std::uint32_t text, std::uint32_t font, std::int32_t x, std::int32_t y);
  // A full-screen background sprite loaded from the named file; 0 when it
  // cannot be allocated.
  std::uint32_t background_sprite(std::uint32_t name);
  // The background sprite drawn into the current display buffer's ordering
  // table; nothing for sprite 0.
  void draw_background(std::uint32_t sprite);

  // Runs a modal screen at 30 frames a second until its step answers 1 or 2
  // or the player presses the quit combination; answers the step's last
  // answer. The callables are not stored.
  int frame_loop(const std::function<int()>& step, const std::function<void()>& update,
                 const std::function<void()>& draw);
  // One delivery of the frame clock, its tick count kept in the tick counter.
  void game_frame_tick();
  // The 14-byte view record of a whole-screen 3-D view.
  void init_view(std::uint32_t record);

  flat_memory::RetailMemory& memory;
  RetailServices& services;
  FontTools* fonts;
  WindowBase* windows;
  MenuToolkit* menus;
  // When 1, screens run their own widget routines by retail address instead
  // of by method. Nothing sets it.
  std::uint8_t routed = 0;

  // A font file loaded for the front end and unloaded again, by the guest
  // file name (its first 64 characters go along as the call's text); the
  // load answers the loaded font record.
  std::uint32_t font_load(std::uint32_t name);
  void font_unload(std::uint32_t name);

  // The end of a shown front-end frame: the empty pause entries, the wait
  // until two ticks have passed since the last shown frame, its stamp, then
  // the display and the host poll.
  void frame_end();

  // A call by retail address to a routine that takes a guest string: the
  // string goes into the next of 16 ring slots of 128 bytes at 0x7FF0B000
  // (cut to 127 characters) and the slot's address is added as the last
  // word; a non-zero `string_address` is added instead, unwritten. A replay
  // passes the same words as a live run. The string is the call's text.
  void engine_named(std::uint32_t address, std::vector<std::uint32_t> words, const std::string& text,
                    std::uint32_t string_address);
  std::uint32_t string_ring_counter = 0;  // this kit's own; the next slot is counter mod 16

 private:
  pcplatform::PcKit bridge() const { return pcplatform::PcKit(memory, services); }
};

}  // namespace plankrun::runtime::frontend
