// The routines every panel method reads guest memory and calls other retail
// code through.

#include <utility>

#include "runtime/bridge/retail_checks.h"
#include "runtime/bridge/scalar_views.h"
#include "runtime/frontend/text/font_tools.h"
#include "runtime/hud/panel.h"
#include "runtime/hud/panel_record.h"

namespace plankrun::runtime::hud {

namespace views = core::views;

// The longest font file name read from guest memory, NUL included.
constexpr std::uint64_t kFontNameLimit = 256;

std::uint32_t Panel::get(std::uint32_t address) const { return views::word_at(bridge.memory, address); }

void Panel::put(std::uint32_t address, std::uint32_t value) { views::set_word_at(bridge.memory, address, value); }

// The object goes in front of the other words, so the noted call carries its receiver first. A
// caller that needs the result asks the services for it afterwards under the same name.
void Panel::vcall(const std::string& name, std::uint32_t object, std::vector<std::uint32_t> words, std::string text) {
  words.insert(words.begin(), object);
  bridge.services.note(name, std::move(words), std::move(text));
}

void Panel::draw_text(std::uint32_t font, std::uint32_t x, std::uint32_t y, const std::string& text) {
  vcall("font_draw", font, {x, y}, text);
}

// The remote player id is compared only while the net game byte is nonzero, so a leftover id has
// no effect in a local game.
bool Panel::net_remote_player(std::uint32_t skater) const {
  if (views::byte_at(bridge.memory, record::kNetGameByte) == 0) return false;
  return get(skater + record::kSkaterPadIndex) == get(record::kRemotePlayerId);
}

void Panel::copy_font_fields(flat_memory::RetailMemory& memory, std::uint32_t target, std::uint32_t source) {
  frontend::font::copy_fields(memory, target, source);
}

// Reads at most limit - 1 characters, which leaves room for a NUL when the text is copied back: a
// limit of 100 gives up to 99. A longer text is cut, and a limit of 0 or 1 gives an empty string.
std::string Panel::guest_text(std::uint32_t address, std::uint64_t limit) const {
  std::string text;
  for (std::uint64_t i = 0; i + 1 < limit; ++i) {
    const auto byte = static_cast<char>(views::byte_at(bridge.memory, address + static_cast<std::uint32_t>(i)));
    if (byte == '\0') break;
    text.push_back(byte);
  }
  return text;
}

// The result is never 0, so callers can use it unchecked; the routine name serves only to make the
// failure text traceable.
std::uint32_t Panel::find_font(std::uint32_t name_address, const char* routine) {
  const std::string name = guest_text(name_address, kFontNameLimit);
  bridge.services.note("font_find", {name_address}, name);
  const std::uint32_t font = bridge.services.value("font_find", 0);
  // A font that is not loaded would be copied from guest address 0x4.
  if (font == 0) throw RetailFailure(std::string(routine) + ": the font \"" + name + "\" is not loaded");
  return font;
}

}  // namespace plankrun::runtime::hud
