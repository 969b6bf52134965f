// The message routines by retail address.

#include "runtime/frontend/framework/mess_calls.h"

namespace plankrun::runtime::frontend::mess_calls {

namespace {

constexpr std::uint32_t kSetTextJustify = 0x4734B0;  // Mess_SetTextJustify
constexpr std::uint32_t kSetScale = 0x4734F0;        // Mess_SetScale
constexpr std::uint32_t kSetRgb = 0x473580;          // Mess_SetRGB
constexpr std::uint32_t kDrawText = 0x4739E0;        // Mess_DrawText

constexpr std::uint64_t kTextLimit = 256;

// The cast keeps the bit pattern, so a negative position survives as a word: -1 travels as
// 0xFFFFFFFF.
std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

}  // namespace

void justify(ScreenKit& screen, std::uint32_t justification) { screen.engine(kSetTextJustify, {justification & 0xFF}); }

void scale(ScreenKit& screen, std::uint32_t scale) { screen.engine(kSetScale, {scale}); }

// Each channel keeps its low byte and does not saturate: 255 passes as is, 256 becomes 0.
void rgb(ScreenKit& screen, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  screen.engine(kSetRgb, {red & 0xFF, green & 0xFF, blue & 0xFF, 0});
}

void text(ScreenKit& screen, std::int32_t x, std::int32_t y, std::uint32_t text) {
  screen.engine(kDrawText, {word(x), word(y), text, 0}, screen.memory.cstring(text, kTextLimit));
}

void line(ScreenKit& screen, std::int32_t x, std::int32_t y, const std::string& line) {
  // The text is laid at the start of the shared scratch line, so the address holds this text only
  // until the next scratch write there.
  const std::uint32_t at = screen.scratch_line(line);
  // Repeats the cut made by the scratch write, so the host text matches the guest bytes: 300
  // characters become 255 in both.
  const std::string shown = line.size() < kScratchLineSize ? line : line.substr(0, kScratchLineSize - 1);
  screen.engine(kDrawText, {word(x), word(y), at, 0}, shown);
}

}  // namespace plankrun::runtime::frontend::mess_calls
