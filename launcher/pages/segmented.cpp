/*
 * Draws a row of buttons that act as one choice: the button at `index` gets highlight colours, and
 * a click on another one stores its position in `index` and makes the call return true in that
 * frame.
 */
#include <imgui.h>

#include "launcher/pages/record_pages.h"
#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"

namespace bowlside2 {

bool segmented(App& app, const char* id, std::int32_t& index, const char* const* options, std::int32_t count) {
  bool changed = false;
  ImGui::PushID(id);
  for (std::int32_t i = 0; i < count; ++i) {
    if (i > 0) ImGui::SameLine(0.0f, 4.0f * app.ui_scale);
    const bool selected = i == index;
    if (selected) {
      ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.89f, 0.40f, 0.09f, 0.85f));
      ImGui::PushStyleColor(ImGuiCol_ButtonHovered, kAccentHover);
      ImGui::PushStyleColor(ImGuiCol_ButtonActive, kAccentActive);
      ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
    }
    ImGui::PushID(i);
    if (ImGui::Button(options[i]) && !selected) {
      index = i;
      changed = true;
    }
    ImGui::PopID();
    // `selected` was fixed before the click could change `index`, so these pops match the pushes
    // even in the frame of a switch.
    if (selected) ImGui::PopStyleColor(4);
  }
  ImGui::PopID();
  return changed;
}

}  // namespace bowlside2
