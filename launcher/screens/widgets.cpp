/*
 * Draws the small pieces the launcher's pages are built from, straight through ImGui. Nothing is
 * kept between frames: the text and the choices belong to the caller, who passes them in again on
 * each call. Font, colour, spacing and ID pushes are popped before a function returns, so the
 * caller's ImGui stacks stay level.
 */
#include "launcher/screens/widgets.h"

#include <algorithm>
#include <string>
#include <vector>

#include "launcher/main/ui_style.h"

namespace bowlside2 {

void title_text(const char* text, float factor) {
  ImFont* font = g_heading_font ? g_heading_font : ImGui::GetFont();
  ImGui::PushFont(font);
  ImGui::SetWindowFontScale(factor);
  ImGui::TextUnformatted(text);
  // The scale belongs to the window and not to the font stack, so PopFont would not undo it. It
  // goes back to 1.0 whatever it was before the call.
  ImGui::SetWindowFontScale(1.0f);
  ImGui::PopFont();
}

void section_heading(const char* text) {
  ImGui::Spacing();
  if (g_heading_font) ImGui::PushFont(g_heading_font);
  ImGui::TextUnformatted(text);
  if (g_heading_font) ImGui::PopFont();
  ImGui::Separator();
}

void coloured_wrapped(const ImVec4& colour, const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextWrapped("%s", text);
  ImGui::PopStyleColor();
}

void row_label(const char* label, float value_x) {
  const float start = ImGui::GetCursorPosX();
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(label);
  ImGui::SameLine(start + value_x);
}

void coloured_text(const ImVec4& colour, const char* text) {
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
}

void outlined_panel(const char* id, const ImVec4& colour, const std::function<void(float inner_width)>& body) {
  ImGui::PushID(id);
  const ImVec2 padding = ImGui::GetStyle().WindowPadding;
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  ImGui::SetCursorScreenPos(ImVec2(start.x + padding.x, start.y + padding.y));
  ImGui::BeginGroup();
  body(width - 2.0f * padding.x);
  ImGui::EndGroup();
  // The height is known only once body has drawn, so the outline comes last, from the group's
  // lower edge plus the padding.
  const float bottom = ImGui::GetItemRectMax().y + padding.y;
  ImGui::GetWindowDrawList()->AddRect(start, ImVec2(start.x + width, bottom), ImGui::GetColorU32(colour),
                                      ImGui::GetStyle().ChildRounding);
  ImGui::SetCursorScreenPos(ImVec2(start.x, bottom));
  // An empty item at the moved cursor makes the window count the panel's bottom padding in its
  // content size.
  ImGui::Dummy(ImVec2(0.0f, 0.0f));
  ImGui::PopID();
}

bool text_field(const char* id, std::string& text, std::size_t capacity, ImGuiInputTextFlags flags) {
  std::vector<char> buffer(capacity, '\0');
  // Capacity must be at least 1, or capacity - 1 wraps round. The last byte stays zero as the
  // terminator: with capacity 8, a 10-byte text is cut to 7 bytes, and the cut text is stored back
  // even without an edit.
  text.copy(buffer.data(), std::min(text.size(), capacity - 1));
  const bool result = ImGui::InputText(id, buffer.data(), buffer.size(), flags);
  text = buffer.data();
  return result;
}

bool segmented(const char* id, std::int32_t& index, const std::string_view* options, std::size_t count, float scale) {
  bool changed = false;
  ImGui::PushID(id);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4.0f * scale, ImGui::GetStyle().ItemSpacing.y));
  for (std::size_t i = 0; i < count; ++i) {
    if (i) ImGui::SameLine();
    // Fixed before the click can change index, so the colour pushes and the pop below always agree
    // for this button.
    const bool selected = static_cast<std::int32_t>(i) == index;
    if (selected) {
      ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.89f, 0.40f, 0.09f, 0.85f));
      ImGui::PushStyleColor(ImGuiCol_ButtonHovered, kAccentHover);
      ImGui::PushStyleColor(ImGuiCol_ButtonActive, kAccentActive);
      ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
    }
    ImGui::PushID(static_cast<int>(i));
    // Button needs a terminated string, which a string_view does not promise.
    const std::string text(options[i]);
    if (ImGui::Button(text.c_str()) && !selected) {
      index = static_cast<std::int32_t>(i);
      changed = true;
    }
    ImGui::PopID();
    if (selected) ImGui::PopStyleColor(4);
  }
  ImGui::PopStyleVar();
  ImGui::PopID();
  return changed;
}

}  // namespace bowlside2
