#pragma once
// The loading screen's state: the retail globals that the loading screen, the
// career checklist and the goals screen share, the fonts they build in the
// scratch window and the font header values each of those fonts is given.

#include <cstdint>
#include <string>

#include "runtime/bridge/retail_memory.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/framework/screen_kit.h"

namespace plankrun::runtime::frontend::loading {

inline constexpr std::uint32_t kBarHeight = 0x562054;
inline constexpr std::uint32_t kConfirmPrompt = 0x562058;  // a prompt window, 0 when none
inline constexpr std::uint32_t kBarX = 0x56205C;
inline constexpr std::uint32_t kBarWidth = 0x562060;
inline constexpr std::uint32_t kBarY = 0x562064;
inline constexpr std::uint32_t kTextList = 0x562068;
inline constexpr std::uint32_t kBackPrompt = 0x56206C;     // a prompt window, 0 when none
inline constexpr std::uint32_t kCheckMark = 0x562070;      // the checklist's got-mark sprite
inline constexpr std::uint32_t kBackground = 0x562074;     // a sprite record, 0 when none
inline constexpr std::uint32_t kType = 0x562078;           // byte
inline constexpr std::uint32_t kChecklistFlag = 0x562079;  // byte
inline constexpr std::uint32_t kStartTick = 0x56207C;
inline constexpr std::uint32_t kElapsed = 0x562080;
inline constexpr std::uint32_t kPreviousElapsed = 0x562084;
inline constexpr std::uint32_t kDuration = 0x562088;  // frame ticks
inline constexpr std::uint32_t kActive = 0x56208C;
inline constexpr std::uint32_t kGreen = 0x562090;  // low byte: the next paint's green
inline constexpr std::uint32_t kDone = 0x5618C8;   // the player's button was pressed

// The prompts: key names and their one text.
inline constexpr std::uint32_t kConfirmKey = 0x5252D8;
inline constexpr std::uint32_t kBackKey = 0x5252E4;
inline constexpr std::uint32_t kPromptText = 0x5252F0;
inline constexpr std::int32_t kPromptY = 220;

// The font files and the scratch fonts: the title (A), the body (B) and the
// checklist of the goals screen (C) live at fixed scratch addresses; the
// career checklist's own font at another.
inline constexpr std::uint32_t kTitleFontFile = 0x526ACC;
inline constexpr std::uint32_t kBodyFontFile = 0x52E090;
inline constexpr std::uint32_t kChecklistFontFile = 0x525310;
inline constexpr std::uint32_t kTitleFont = 0x7FF00800;
inline constexpr std::uint32_t kBodyFont = 0x7FF00950;
inline constexpr std::uint32_t kListFont = 0x7FF00AA0;
inline constexpr std::uint32_t kChecklistFont = 0x7FF02000;
inline constexpr std::uint32_t kFontsRegionSize = 1024;  // admitted from the title font on
// Without a live host the screens build their fonts here instead.
inline constexpr std::uint32_t kScriptedFont = 0x7FF00400;

// The font record's header words.
inline constexpr std::uint32_t kFontAlign = 4;
inline constexpr std::uint32_t kFontVAlign = 8;
inline constexpr std::int32_t kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2;

// The header values a screen gives its copy of a loaded font.
struct FontHeader {
  std::int32_t align, valign, word12, word16;
  std::uint8_t byte33;
  bool spacing;  // whether +36 and +40 are set
  std::int32_t word36, word40;
  std::int32_t scale;  // 4096 = 1.0
  std::int32_t red, green, blue;
};

inline constexpr FontHeader kTitleHeader{1, 0, 3, 1, 1, true, 2, 2, 2048, 128, 128, 150};
inline constexpr FontHeader kBodyHeader{0, 0, 3, 1, 1, true, 2, 1, 2176, 175, 175, 175};
inline constexpr FontHeader kChecklistHeader{1, 3, 0, 0, 0, false, 0, 0, 2048, 128, 128, 128};

// Writes the header values at the font record `font`.
inline void set_font_header(flat_memory::RetailMemory& memory, std::uint32_t font, const FontHeader& h) {
  using core::views::set_byte_at;
  using core::views::set_word_at;
  const auto word = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
  set_word_at(memory, font + kFontAlign, word(h.align));
  set_word_at(memory, font + kFontVAlign, word(h.valign));
  set_word_at(memory, font + 12, word(h.word12));
  set_word_at(memory, font + 16, word(h.word16));
  set_byte_at(memory, font + 33, h.byte33);
  if (h.spacing) {
    set_word_at(memory, font + 36, word(h.word36));
    set_word_at(memory, font + 40, word(h.word40));
  }
  set_word_at(memory, font + 48, word(h.scale));
  set_word_at(memory, font + 20, word(h.red));
  set_word_at(memory, font + 24, word(h.green));
  set_word_at(memory, font + 28, word(h.blue));
}

// A display rectangle laid into the scratch line as four i16 (x, y, width,
// height, each cut to 16 bits) after the line is cleared; answers the same
// eight bytes as a call text.
std::string scratch_rectangle(ScreenKit& screen, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                              std::uint32_t height);

}  // namespace plankrun::runtime::frontend::loading
