// The shell's message text, guest strings and sounds: one-line bridges to the
// retail on-screen message routines by retail address.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/front_screens.h"

namespace plankrun::runtime::frontend {

namespace {

constexpr std::uint32_t kSetTextJustify = 0x4734B0;  // Mess_SetTextJustify
constexpr std::uint32_t kSetScale = 0x4734F0;        // Mess_SetScale
constexpr std::uint32_t kSetSortMode = 0x473510;     // Mess_SetSortMode
constexpr std::uint32_t kSetRgb = 0x473580;          // Mess_SetRGB
constexpr std::uint32_t kDrawText = 0x4739E0;        // Mess_DrawText

constexpr std::uint64_t kTextLimit = 256;

std::uint32_t word(std::int32_t value) { return static_cast<std::uint32_t>(value); }

// Folds only ASCII A to Z; other bytes pass unchanged and must match exactly.
std::uint32_t lower(std::uint32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace

void FrontScreens::mess_justify(std::uint32_t justify) { screen.engine(kSetTextJustify, {justify & 0xFF}); }

void FrontScreens::mess_scale(std::uint32_t scale) { screen.engine(kSetScale, {scale}); }

// Each component is cut to its low byte, so 256 arrives as 0; the fourth argument is a fixed 0.
void FrontScreens::mess_rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  screen.engine(kSetRgb, {red & 0xFF, green & 0xFF, blue & 0xFF, 0});
}

void FrontScreens::mess_text(std::int32_t x, std::int32_t y, std::uint32_t text) {
  screen.engine(kDrawText, {word(x), word(y), text, 0}, screen.memory.cstring(text, kTextLimit));
}

void FrontScreens::mess_line(std::int32_t x, std::int32_t y, const std::string& line) {
  // The draw routine takes its text by guest address, so a host string first goes into the scratch
  // line; mess_text already has an address to pass.
  const std::uint32_t at = screen.scratch_line(line);
  screen.engine(kDrawText, {word(x), word(y), at, 0}, line);
}

void FrontScreens::mess_sort_mode(std::uint32_t mode) { screen.engine(kSetSortMode, {mode}); }

// Compares at most count bytes without regard to ASCII case. "Pro1" and "PRO2" are equal for a
// count of 3 and differ for 4; a count of 0 makes two non-null names equal.
bool FrontScreens::names_equal(std::uint32_t a, std::uint32_t b, std::uint32_t count) const {
  // A null name equals only another null name, and neither address is read.
  if (a == 0 || b == 0) return a == b;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t ca = lower(core::views::byte_at(screen.memory, a + i));
    const std::uint32_t cb = lower(core::views::byte_at(screen.memory, b + i));
    if (ca != cb) return false;
    // Both bytes are equal here, so one NUL means both names ended together; bytes behind the end
    // stay out of the comparison.
    if (ca == 0) return true;
  }
  return true;
}

void FrontScreens::sprintf_to(std::uint32_t destination, const std::string& text) {
  screen.write_string(destination, text);
}

void FrontScreens::play(std::uint32_t sound, std::uint32_t volume) {
  screen.services.note("sfx", {sound, volume, 0}, {});
}

}  // namespace plankrun::runtime::frontend
