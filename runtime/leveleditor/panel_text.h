#pragma once
// The panel's text work shared by the selection and the panel: guest texts
// read up to a limit, measured and drawn in a font through the editor's
// bridge, and the strip's lines formatted into their fixed fields.

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/leveleditor/level_editor.h"

namespace plankrun::runtime::leveleditor::panel_text {

// Font_TextWidth and Font_TextExtent of the guest text, the text read up to `limit` bytes.
std::int32_t width(LevelEditor& kit, std::uint32_t font, std::uint32_t text, std::uint32_t limit);
std::int32_t extent(LevelEditor& kit, std::uint32_t font, std::uint32_t text, std::uint32_t limit);

// Slot 1 of the font: the guest text drawn at (x, y).
void draw(LevelEditor& kit, std::uint32_t font, std::int32_t x, std::int32_t y, std::uint32_t text,
          std::uint32_t limit);

// The format's text written into a strip field: cut to the field, so that a
// long name never runs into the fields after it.
void format_line(LevelEditor& kit, std::uint32_t field, std::uint32_t format, const std::vector<std::uint32_t>& words);

// The format's text written into a field of `room` bytes, cut to fit with its NUL.
void format_into(LevelEditor& kit, std::uint32_t field, std::uint32_t room, std::uint32_t format,
                 const std::vector<std::uint32_t>& words);

}  // namespace plankrun::runtime::leveleditor::panel_text
