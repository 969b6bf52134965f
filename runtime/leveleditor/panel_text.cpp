// The panel's text work: measuring and drawing guest texts in a font, and
// the strip's fixed-size lines.

#include "runtime/leveleditor/panel_text.h"

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/frontend/widgets/menu_item.h"
#include "runtime/leveleditor/editor_routines.h"
#include "runtime/leveleditor/panel_layout.h"

namespace plankrun::runtime::leveleditor::panel_text {

using frontend::menu_item::text_upto;

// Each call gives the engine the guest address of the text and, beside it, the text itself read
// through text_upto, so the limit bounds how far guest memory is scanned. Measuring goes to fixed
// engine routines and comes back signed, while drawing goes through the font's own slot.
// Formatting runs the other way, from a format and its argument words into a guest field of known
// size.
std::int32_t width(LevelEditor& kit, std::uint32_t font, std::uint32_t text, std::uint32_t limit) {
  return static_cast<std::int32_t>(
      kit.engine_value(routines::kTextWidth, {font, text}, text_upto(kit.memory, text, limit)));
}

std::int32_t extent(LevelEditor& kit, std::uint32_t font, std::uint32_t text, std::uint32_t limit) {
  return static_cast<std::int32_t>(
      kit.engine_value(routines::kTextExtent, {font, text}, text_upto(kit.memory, text, limit)));
}

void draw(LevelEditor& kit, std::uint32_t font, std::int32_t x, std::int32_t y, std::uint32_t text,
          std::uint32_t limit) {
  kit.virtual_call(font, 1, {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), text, 0},
                   text_upto(kit.memory, text, limit));
}

void format_line(LevelEditor& kit, std::uint32_t field, std::uint32_t format,
                 const std::vector<std::uint32_t>& words) {
  format_into(kit, field, panel_layout::kStripTextBytes, format, words);
}

void format_into(LevelEditor& kit, std::uint32_t field, std::uint32_t room, std::uint32_t format,
                 const std::vector<std::uint32_t>& words) {
  std::string line = kit.format_list(format, words);
  // With a room of 64, a 63-character line stays whole and a 64-character one is cut to 63. room
  // must be at least 1, because room - 1 is unsigned.
  if (line.size() >= room) line.resize(room - 1);
  kit.memory.write(field, line.c_str(), line.size() + 1);
}

}  // namespace plankrun::runtime::leveleditor::panel_text
