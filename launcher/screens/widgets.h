#pragma once
// Small drawing pieces the screens share: headings, section lines, labelled
// rows and coloured wrapped text.

#include <imgui.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <cstdint>

namespace bowlside2 {

// A title in the heading face (or the body face) at `factor` times the base size.
void title_text(const char* text, float factor);

// A section heading: a separator line with the text in the heading face.
void section_heading(const char* text);

// The text, wrapped, in that colour.
void coloured_wrapped(const ImVec4& colour, const char* text);

// A label at the left of a row whose value starts at `value_x` from the row's start.
void row_label(const char* label, float value_x);

// A "Recommended" style note and other short coloured text on the current line.
void coloured_text(const ImVec4& colour, const char* text);

// Segmented buttons: the selected one in the accent colours with white text;
// a click on another selects it. True when the choice changed.
bool segmented(const char* id, std::int32_t& index, const std::string_view* options, std::size_t count, float scale);

// A panel outlined in that colour, as high as what `body` draws in it (the
// interface library's child windows cannot size themselves to their contents).
void outlined_panel(const char* id, const ImVec4& colour, const std::function<void(float inner_width)>& body);

// A text field on `text` with room for `capacity` - 1 bytes; true when an
// edit replaced the text (or, with EnterReturnsTrue, when Enter was pressed).
bool text_field(const char* id, std::string& text, std::size_t capacity, ImGuiInputTextFlags flags = 0);

}  // namespace bowlside2
