// The front end's font file loads and unloads, by the file's guest name. The
// name's first 64 characters go along as the call's text; a longer name is
// cut there.
#include <cstdint>

#include "runtime/frontend/framework/screen_kit.h"
#include "runtime/pcplatform/menu_mouse_globals.h"

namespace plankrun::runtime::frontend {

namespace {
using pcplatform::menumouse::text_up_to;
constexpr std::uint32_t kFontNameLimit = 64;
}  // namespace

std::uint32_t ScreenKit::font_load(std::uint32_t name) {
  services.note("font_load", {name}, text_up_to(memory, name, kFontNameLimit));
  return services.value("font_load", 0);
}

void ScreenKit::font_unload(std::uint32_t name) {
  services.note("font_unload", {name}, text_up_to(memory, name, kFontNameLimit));
}

}  // namespace plankrun::runtime::frontend
