#include "launcher/screens/widgets.h"

#include <algorithm>
#include <vector>

#include "launcher/main/ui_style.h"

namespace bowlside2 {

void title_text(const char* text, float factor) {
  ImFont* font = g_heading_font ? g_heading_font : ImGui::GetFont();
  ImGui::PushFont(font);
  ImGui::SetWindowFontScale(factor);
  ImGui::TextUnformatted(text);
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

bool text_field(const char* id, std::string& text, std::size_t capacity, ImGuiInputTextFlags flags) {
  std::vector<char> buffer(capacity, '\0');
  text.copy(buffer.data(), std::min(text.size(), capacity - 1));
  const bool result = ImGui::InputText(id, buffer.data(), buffer.size(), flags);
  text = buffer.data();
  return result;
}

}  // namespace bowlside2
