#include "launcher/pages/nav_marks.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "launcher/main/app.h"

namespace bowlside2 {

namespace {

// The control before the next mark was asked for (the interface thread only).
bool g_requested = false;

}  // namespace

void nav_request(App& app, std::int32_t column, std::int32_t row) {
  HomeNav& nav = app.home_nav;
  if (nav.request_column != column || nav.request_row != row) return;
  ImGui::SetKeyboardFocusHere();  // a text field is made ready for typing
  nav.request_column = -1;
  nav.request_row = -1;
  g_requested = true;
}

void nav_mark(App& app, std::int32_t column, std::int32_t row, bool sideways) {
  if (g_requested) {
    // Buttons and combos take the navigation focus from here.
    g_requested = false;
    ImGui::SetFocusID(ImGui::GetItemID(), ImGui::GetCurrentWindow());
    ImGui::GetCurrentContext()->NavDisableHighlight = false;
  }
  HomeNav& nav = app.home_nav;
  float& centre = nav.rows[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
  if (centre < 0.0f) centre = (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) * 0.5f;
  if (ImGui::IsItemFocused()) {
    nav.focus_column = column;
    nav.focus_row = row;
    nav.focus_edge = sideways;
  }
}

}  // namespace bowlside2
