// The message font filled from a loaded font record.

#include "runtime/core/core_kit.h"
#include "runtime/frontend/font_tools.h"

namespace plankrun::runtime::core {

namespace {

constexpr std::uint32_t kMessageFont = 0x5619E0;

}  // namespace

// The fields copied are the shared font copy's: all but the font's class word
// and the two bytes at +0x22 and +0x23.
void CoreKit::copy_system_font(std::uint32_t font) { frontend::font::copy_fields(bridge.memory, kMessageFont, font); }

}  // namespace plankrun::runtime::core
