// The shell's message text, guest strings and sounds: one-line bridges to the
// retail on-screen message routines by retail address.
#include <cstdint>
#include <string>

#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/framework/mess_calls.h"
#include "runtime/frontend/shell/front_screens.h"

namespace plankrun::runtime::frontend {

namespace {

constexpr std::uint32_t kSetSortMode = 0x473510;     // Mess_SetSortMode

// Folds ASCII capitals only; other byte values compare as they are.
std::uint32_t lower(std::uint32_t c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace

void FrontScreens::mess_justify(std::uint32_t justify) { mess_calls::justify(screen, justify); }

void FrontScreens::mess_scale(std::uint32_t scale) { mess_calls::scale(screen, scale); }

void FrontScreens::mess_rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  mess_calls::rgb(screen, red, green, blue);
}

void FrontScreens::mess_text(std::int32_t x, std::int32_t y, std::uint32_t text) { mess_calls::text(screen, x, y, text); }

void FrontScreens::mess_line(std::int32_t x, std::int32_t y, const std::string& line) {
  mess_calls::line(screen, x, y, line);
}

void FrontScreens::mess_sort_mode(std::uint32_t mode) { screen.engine(kSetSortMode, {mode}); }

// Compares at most count characters without regard to case. "Kart" and "KARTING" are equal for a
// count of 4 but not for 5, where the terminator meets an i. Two zero addresses are equal, one
// alone is not, and neither is ever read.
bool FrontScreens::names_equal(std::uint32_t a, std::uint32_t b, std::uint32_t count) const {
  if (a == 0 || b == 0) return a == b;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t ca = lower(core::views::byte_at(screen.memory, a + i));
    const std::uint32_t cb = lower(core::views::byte_at(screen.memory, b + i));
    if (ca != cb) return false;
    // Both strings ended together, so nothing past the terminators is read.
    if (ca == 0) return true;
  }
  return true;
}

// The text arrives already formatted and no length is checked here, so the destination must have
// room for it.
void FrontScreens::sprintf_to(std::uint32_t destination, const std::string& text) {
  screen.write_string(destination, text);
}

// The sound goes out as a service note rather than an engine call, with the third value fixed at
// 0.
void FrontScreens::play(std::uint32_t sound, std::uint32_t volume) {
  screen.services.note("sfx", {sound, volume, 0}, {});
}

}  // namespace plankrun::runtime::frontend
