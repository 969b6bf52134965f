// Home: the Quick Start set-up and the game modes in one or two columns,
// the pad and arrow navigation between the columns, and the way into the
// trick editor.

#include <SDL.h>
#include <imgui.h>

#include <cmath>

#include "launcher/main/app.h"
#include "launcher/screens/home_nav.h"
#include "launcher/screens/main_screen.h"
#include "shared/ini/text.h"

namespace bowlside2 {

namespace {

// Draws the home page as two columns side by side or stacked, and moves the focus between their
// rows where ImGui's own navigation does not. The link is app.home_nav: home_page clears its focus
// and row positions before the column hooks run, and home_nav_step compares them with the pad and
// key presses. Its result is a request_column and request_row pair, not a direct change of focus.
// Opening the trick editor is separate and makes sure there is a set to edit.
constexpr std::uint32_t bit(int n) { return 1u << n; }

// Pressed this frame, key repeat included.
bool pressed(const App& app, int pad_button, int stick_bit, SDL_Scancode key) {
  // Pad buttons and stick directions share one bit mask, so either of them or the key is enough.
  return (app.pad.repeated & (bit(pad_button) | bit(stick_bit))) != 0 ||
         ImGui::IsKeyPressed(static_cast<int>(key), true);
}

}  // namespace

// Returns the row whose centre is closest to y, or -1 if the column has none. A negative centre
// marks a row that is not there, and row 0 of column 0 counts only in console mode. On a tie the
// lower row number wins.
std::int32_t nearest_row(const HomeNav& nav, std::int32_t column, float y, bool console) {
  std::int32_t best = -1;
  float best_distance = 0.0f;
  for (std::int32_t row = 0; row < 8; ++row) {
    const float centre = nav.rows[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    if (centre < 0.0f || (column == 0 && row == 0 && !console)) continue;
    const float distance = std::fabs(centre - y);
    if (best < 0 || distance < best_distance) {
      best = row;
      best_distance = distance;
    }
  }
  return best;
}

// Finds the closest row above or below by position, not by number. The focus column and row must
// both be valid, since they are used as indexes. From y = 100 going down, centres at 100.5, 140
// and 180 give 140: the first is within the margin of 1 and counts as the same height.
std::int32_t vertical_neighbour(const HomeNav& nav, bool down) {
  const auto& rows = nav.rows[static_cast<std::size_t>(nav.focus_column)];
  const float y = rows[static_cast<std::size_t>(nav.focus_row)];
  std::int32_t best = -1;
  for (std::int32_t row = 0; row < 8; ++row) {
    const float centre = rows[static_cast<std::size_t>(row)];
    if (centre < 0.0f) continue;
    if (down ? !(centre > y + 1.0f) : !(centre < y - 1.0f)) continue;
    const float current = best < 0 ? 0.0f : rows[static_cast<std::size_t>(best)];
    if (best < 0 || (down ? centre < current : centre > current)) best = row;
  }
  return best;
}

void home_nav_step(App& app, bool up, bool down, bool left, bool right, std::int32_t frame) {
  HomeNav& nav = app.home_nav;
  // 1: a sideways move the interface did not carry out is done here.
  if (nav.move_column >= 0 && frame >= nav.move_frame + 2) {
    // Focus still on the row where the press happened means ImGui did not move it. A press in
    // frame 100 is judged from frame 102, which gives ImGui time to act first.
    if (nav.focus_column == nav.move_column && nav.focus_row == nav.move_row) {
      const std::int32_t other = 1 - nav.move_column;
      const std::int32_t row = nearest_row(nav, other, nav.move_y, app.console);
      if (row >= 0) {
        nav.request_column = other;
        nav.request_row = row;
      }
    }
    nav.move_column = -1;
  }
  // 2: up and down in the focused column.
  if ((up || down) && nav.focus_column >= 0 && nav.focus_row >= 0) {
    // If up and down arrive together, down wins.
    const std::int32_t row = vertical_neighbour(nav, down);
    if (row >= 0 && !(nav.focus_column == 0 && row == 0 && !app.console)) {
      nav.request_column = nav.focus_column;
      nav.request_row = row;
    }
    // A vertical press cancels a waiting sideways move, which would otherwise start from an
    // outdated row.
    nav.move_column = -1;
    return;
  }
  // 3: left and right at a column's edge.
  if (nav.move_column < 0 && nav.focus_column >= 0 && nav.focus_row >= 0 && nav.focus_edge &&
      ((left && nav.focus_column == 1) || (right && nav.focus_column == 0))) {
    nav.move_column = nav.focus_column;
    nav.move_row = nav.focus_row;
    nav.move_frame = frame;
    // Keeps the height at the time of the press, so nearest_row can pick the row level with it in
    // the other column.
    nav.move_y = nav.rows[static_cast<std::size_t>(nav.focus_column)][static_cast<std::size_t>(nav.focus_row)];
  }
}

void App::home_nav_fallback() {
  if (screen != 1 || section != 0 || capture.active || initials_cursor >= 0 || ImGui::IsAnyItemActive() ||
      any_popup_open()) {
    // Forgets the waiting move, so it cannot take effect later when the popup, capture or edit has
    // ended.
    home_nav.move_column = -1;
    return;
  }
  const bool up = pressed(*this, SDL_CONTROLLER_BUTTON_DPAD_UP, kStickUp, SDL_SCANCODE_UP);
  const bool down = pressed(*this, SDL_CONTROLLER_BUTTON_DPAD_DOWN, kStickDown, SDL_SCANCODE_DOWN);
  const bool left = pressed(*this, SDL_CONTROLLER_BUTTON_DPAD_LEFT, kStickLeft, SDL_SCANCODE_LEFT);
  const bool right = pressed(*this, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kStickRight, SDL_SCANCODE_RIGHT);
  home_nav_step(*this, up, down, left, right, ImGui::GetFrameCount());
}

void App::home_page() {
  if (!scores_loaded && hooks.load_scores) hooks.load_scores(*this);
  home_nav.focus_column = -1;
  home_nav.focus_row = -1;
  home_nav.focus_edge = false;
  // -1 is the mark for a missing row, so rows not drawn this frame cannot be chosen from old
  // positions.
  for (auto& column : home_nav.rows) column.fill(-1.0f);

  const float s = ui_scale;
  ImGui::BeginChild("##homeall", ImVec2(0.0f, 0.0f), false,
                    ImGuiWindowFlags_NavFlattened | ImGuiWindowFlags_NoBackground);
  const float width = ImGui::GetContentRegionAvail().x;
  // The threshold scales with the interface. At scale 1, 760 or more gives two columns sharing the
  // width about 56 to 44.
  if (width >= 760.0f * s) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(14.0f * s, 0.0f));
    if (ImGui::BeginTable("##homecols", 2, ImGuiTableFlags_SizingStretchProp)) {
      ImGui::TableSetupColumn("##setup", ImGuiTableColumnFlags_WidthStretch, 0.56f);
      ImGui::TableSetupColumn("##modes", ImGuiTableColumnFlags_WidthStretch, 0.44f);
      ImGui::TableNextRow();
      ImGui::TableSetColumnIndex(0);
      if (hooks.pages.home_setup) hooks.pages.home_setup(*this, ImGui::GetContentRegionAvail().x);
      ImGui::TableSetColumnIndex(1);
      if (hooks.pages.home_modes) hooks.pages.home_modes(*this);
      ImGui::EndTable();
    }
    ImGui::PopStyleVar();
  } else {
    if (hooks.pages.home_setup) hooks.pages.home_setup(*this, width);
    ImGui::Spacing();
    if (hooks.pages.home_modes) hooks.pages.home_modes(*this);
  }
  ImGui::EndChild();
}

void App::open_trick_editor() {
  editor_skater = settings.QuickSkater;
  bool found = false;
  if (!settings.QuickTrickSet.empty()) {
    for (const TrickSet& set : trick_sets) {
      if (equal_nocase(set.name, settings.QuickTrickSet)) {
        found = true;
        break;
      }
    }
  }
  // An empty or unknown set name leads to a new set for the quick skater, provided the trick
  // catalogue and the hook are there. The editor section opens in either case.
  if (!found && tricks_catalog() && hooks.pages.new_trick_set)
    hooks.pages.new_trick_set(*this, settings.QuickSkater, "My tricks");
  trick_message.clear();
  section = 4;
}

}  // namespace bowlside2
