// The front end's font file loads and unloads, by the file's guest name.
#include <cstdint>

#include "runtime/frontend/screen_kit.h"

namespace plankrun::runtime::frontend {

namespace {
constexpr std::uint64_t kFontNameLimit = 64;
}  // namespace

std::uint32_t ScreenKit::font_load(std::uint32_t name) {
  services.note("font_load", {name}, memory.cstring(name, kFontNameLimit));
  return services.value("font_load", 0);
}

void ScreenKit::font_unload(std::uint32_t name) {
  services.note("font_unload", {name}, memory.cstring(name, kFontNameLimit));
}

}  // namespace plankrun::runtime::frontend
