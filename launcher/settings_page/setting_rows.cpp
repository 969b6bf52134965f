/*
 * Lays out the settings rows: a label in one column, a control in the next and the same tooltip on
 * both. begin_row and end_row must be called as a pair, because the first pushes an ID that the
 * second pops; the combo, checkbox and slider rows each wrap one control between them. Those rows
 * write straight into the caller's variable and return whether the user acted on the control.
 */
#include "launcher/settings_page/setting_rows.h"

#include <imgui.h>

#include <string>

#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"

namespace bowlside2 {

// A width of zero or less means none is set, and a scaled default is used: 250 at scale 1, 500 at
// scale 2.
float label_column(const App& app) { return app.label_width > 0.0f ? app.label_width : 250.0f * app.ui_scale; }

float control_width(const App& app) { return app.field_width > 0.0f ? app.field_width : 330.0f * app.ui_scale; }

void begin_row(const App& app, const char* label, const char* tip) {
  const float start = ImGui::GetCursorPosX();
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(label);
  app.tooltip(tip);
  // Counting from the row's own start keeps the control at the same distance from its label when
  // the row is indented.
  ImGui::SameLine(start + label_column(app));
  // Every control is named "##v", so the label is what tells them apart; two rows with the same
  // label at one ID level would clash.
  ImGui::PushID(label);
  ImGui::SetNextItemWidth(control_width(app));
}

void end_row(const App& app, const char* tip) {
  app.tooltip(tip);
  ImGui::PopID();
}

bool combo_row(const App& app, const char* label, const char* tip, std::int32_t& index,
               const std::string_view* options, std::size_t count) {
  begin_row(app, label, tip);
  // An index outside the list previews the first option, but is not corrected: with -1, no entry
  // is marked and the value stays -1 until a pick. With no options the preview is empty.
  const std::size_t shown = index >= 0 && static_cast<std::size_t>(index) < count ? static_cast<std::size_t>(index) : 0;
  const std::string preview = count ? std::string(options[shown]) : std::string();
  bool changed = false;
  if (ImGui::BeginCombo("##v", preview.c_str())) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::string text(options[i]);
      if (ImGui::Selectable(text.c_str(), static_cast<std::int32_t>(i) == index)) {
        index = static_cast<std::int32_t>(i);
        // Set on any pick, even of the option already chosen.
        changed = true;
      }
    }
    ImGui::EndCombo();
  }
  end_row(app, tip);
  return changed;
}

bool checkbox_row(const App& app, const char* label, const char* tip, bool& value) {
  begin_row(app, label, tip);
  const bool changed = ImGui::Checkbox("##v", &value);
  end_row(app, tip);
  return changed;
}

bool slider_row(const App& app, const char* label, const char* tip, std::int32_t& value, int min, int max) {
  begin_row(app, label, tip);
  // The clamp flag also covers numbers typed in with Ctrl+click: 25 on a 0 to 10 slider becomes
  // 10.
  const bool changed = ImGui::SliderInt("##v", &value, min, max, "%d", ImGuiSliderFlags_AlwaysClamp);
  end_row(app, tip);
  return changed;
}

// The body adds the tabs and runs only when the bar is visible. The pops stand outside that test
// and must match the pushes, five colours and one style variable, or the style leaks into the rest
// of the window.
void sub_tabs(const App& app, const char* id, const std::function<void()>& body) {
  const ImVec4 pill(kAccent.x, kAccent.y, kAccent.z, 0.22f);
  ImGui::PushStyleVar(ImGuiStyleVar_TabRounding, 14.0f * app.ui_scale);
  ImGui::PushStyleColor(ImGuiCol_Tab, ImVec4(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_TabUnfocused, ImVec4(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_TabHovered, ImGui::GetStyleColorVec4(ImGuiCol_FrameBgHovered));
  ImGui::PushStyleColor(ImGuiCol_TabActive, pill);
  ImGui::PushStyleColor(ImGuiCol_TabUnfocusedActive, pill);
  if (ImGui::BeginTabBar(id, ImGuiTabBarFlags_None)) {
    body();
    ImGui::EndTabBar();
  }
  ImGui::PopStyleColor(5);
  ImGui::PopStyleVar();
}

namespace {

// Joins the line of the item drawn just before, so it has to follow its row directly.
void note(const ImVec4& colour, const char* text) {
  ImGui::SameLine();
  ImGui::AlignTextToFramePadding();
  ImGui::PushStyleColor(ImGuiCol_Text, colour);
  ImGui::TextUnformatted(text);
  ImGui::PopStyleColor();
}

}  // namespace

void dim_note(const char* text) { note(kDim, text); }
void warning_note(const char* text) { note(kNote, text); }

}  // namespace bowlside2
