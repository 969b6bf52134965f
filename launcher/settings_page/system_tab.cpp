// The System tab: the game files, appearance, diagnostics, the release
// check and self-update, reset to defaults and the About text.

#include <imgui.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/addresses.h"
#include "launcher/screens/widgets.h"
#include "launcher/settings_page/reset_defaults.h"
#include "launcher/settings_page/setting_rows.h"
#include "launcher/settings_page/settings_tabs.h"
#include "launcher/settings_page/system_rules.h"
#include "shared/process/program_paths.h"
#include "shared/process/shell.h"
#include "shared/process/text_paths.h"

namespace bowlside2 {

namespace {

// The combo stores the position in this list, so reordering it would change what an already stored
// Theme means.
constexpr std::array<std::string_view, 3> kThemes = {"Dark", "Light", "Follow system"};

// The false turns key repeat off, so holding Escape counts as one press.
bool escape_pressed() { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false); }

// A label at the row's start with its tooltip; the cursor moves to the control column.
void label_only(const App& app, const char* label, const char* tip) {
  // The control column is measured from where the row starts, so an indented row keeps the same
  // distance between label and control.
  const float start = ImGui::GetCursorPosX();
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(label);
  app.tooltip(tip);
  ImGui::SameLine(start + label_column(app));
}

// Draws the path between the label and two buttons held at the right edge. The buttons are
// therefore measured first, and the path gets the room that is left.
void game_files(App& app) {
  section_heading("Game files");
  const std::string path = utf8_of(app.game_dir);
  // Read before label_only moves the cursor, because the room for the path is worked out from the
  // same left edge.
  const float start = ImGui::GetCursorPosX();
  label_only(app, "Location", path.c_str());
  const ImGuiStyle& style = ImGui::GetStyle();
  // Two buttons with padding on both sides make four paddings, plus the gap between them. The
  // texts must match the labels drawn below; ImGui does not draw the "##game" part, which only
  // sets the id.
  const float buttons = ImGui::CalcTextSize("Change...").x + ImGui::CalcTextSize("Open folder").x +
                        4.0f * style.FramePadding.x + style.ItemSpacing.x;
  // With the right edge at 900, buttons of 200, the control column at 260 and a gap of 8, the path
  // may take 900 - 200 - 260 - 8 = 432 pixels.
  const float room = ImGui::GetContentRegionMax().x - buttons - (start + label_column(app)) - style.ItemSpacing.x;
  // Each candidate is measured in the current font, so the cut follows the window's width from
  // frame to frame. The tooltip still gives the full path.
  const std::string shown =
      shorten_middle(path, [room](const std::string& text) { return ImGui::CalcTextSize(text.c_str()).x <= room; });
  ImGui::TextUnformatted(shown.c_str());
  app.tooltip(path.c_str());
  ImGui::SameLine(ImGui::GetContentRegionMax().x - buttons);
  // Both buttons are locked while a background task runs, so the player cannot pick another game
  // from here in the middle of it.
  ImGui::BeginDisabled(app.task.running.load());
  if (app.button("Change...", "Choose another installed game, disc or disc image.")) app.screen = 0;
  ImGui::SameLine();
  if (app.button("Open folder##game", "Opens the game's folder in Explorer.")) reveal_in_explorer(app.game_dir / ".");
  ImGui::EndDisabled();

  label_only(app, "Status", nullptr);
  const GameStatus status = game_status(app.game_check);
  ImGui::TextColored(status.good ? kGood : kBad, "%s", status.text.c_str());
  // No spacing is added because media_text brings its own two leading spaces.
  ImGui::SameLine(0.0f, 0.0f);
  ImGui::TextColored(kDim, "%s", media_text(app.game_check));
  app.tooltip("The game plays without its music and movies, if they are missing.");
}

// The rows edit app.settings in place. Their results are ignored because nothing else here has to
// follow a change, unlike the update checkbox further down.
void appearance_and_diagnostics(App& app) {
  Settings& s = app.settings;
  section_heading("Appearance");
  combo_row(app, "Theme",
            "The launcher's colours: dark, light, or the same as Windows' light or dark mode. It does not affect the "
            "game.",
            s.Theme, kThemes);
  checkbox_row(app, "Start in console mode",
               "The launcher always opens full screen, sized for a TV and led by a controller. Without it, it opens "
               "in the mode it was left in. F11, Alt+Enter or holding the controller's View button a second switches "
               "at any time.",
               s.StartInConsole);

  section_heading("Diagnostics");
  checkbox_row(app, "Debug logging",
               "Keeps the logs of every run, records the frame times, slow frames and where the time went in each "
               "level, and dumps the textures the game draws to Data\\TextureDump. Costs a little speed while on. "
               "Off keeps only the latest runs.",
               s.DebugMode);
  label_only(app, "Logs", "Opens the folder with the logs of the latest runs (every run with Debug logging on).");
  if (ImGui::Button("Open logs")) {
    std::error_code ignored;
    // Creates the folder if it is absent, so there is something to open; an error is ignored and
    // opening is still tried.
    std::filesystem::create_directories(app.layout.logs(), ignored);
    reveal_in_explorer(app.layout.logs() / ".");
  }
  label_only(app, "Problems",
             "Opens the bug report form on GitHub in your browser. After a crash, the launcher has its own Report on "
             "GitHub button that zips the logs for you. For anything else, turn on Debug logging, reproduce the "
             "problem, then zip the newest folder in Logs\\runs and attach it.");
  if (app.button("Report on GitHub", "Opens the bug report form in your browser.")) open_address(report_form());

  if (!app.last_session.empty()) {
    label_only(app, "Last session", app.last_session.c_str());
    const std::vector<std::string> fields = App::session_fields(app.last_session);
    // Fields 1 and 2 are read only when at least three exist, so a line that splits into two shows
    // the first alone. The tooltip carries the whole line.
    std::string text = fields.empty() ? std::string() : fields[0];
    if (fields.size() >= 3) text += "   " + fields[1] + "   " + fields[2];
    ImGui::TextColored(kDim, "%s", text.c_str());
    app.tooltip(app.last_session.c_str());
  }
}

// Chooses the text and colour for the check's state and draws them on the line of the button
// before it. A state the switch does not name is shown as a failure to reach GitHub.
void check_state(App& app) {
  char text[160];
  ImVec4 colour = kDim;
  if (!app.update_check) {
    std::snprintf(text, sizeof text, "Not checked yet");
  } else {
    switch (app.update_check->state()) {
      case UpdateCheck::checking: std::snprintf(text, sizeof text, "Checking..."); break;
      case UpdateCheck::newer:
        // The tag has no fixed length; snprintf cuts the text to 159 characters and keeps the
        // terminator.
        std::snprintf(text, sizeof text, "%s is available (you have %s)", app.update_check->latest().c_str(),
                      app.version.c_str());
        colour = kAccent;
        break;
      case UpdateCheck::up_to_date:
        std::snprintf(text, sizeof text, "You have the latest version (%s)", app.version.c_str());
        colour = kGood;
        break;
      case UpdateCheck::no_release: std::snprintf(text, sizeof text, "No published release found"); break;
      default:
        std::snprintf(text, sizeof text, "Could not reach GitHub");
        colour = kBad;
        break;
    }
  }
  ImGui::SameLine();
  ImGui::TextColored(colour, "%s", text);
}

void updates(App& app) {
  Settings& s = app.settings;
  section_heading("Updates");
  // Starts a check only when the box has just been ticked; unticking it starts nothing.
  if (checkbox_row(app, "Check for updates", "Checks GitHub for the latest release when the launcher opens.",
                   s.CheckForUpdates) &&
      s.CheckForUpdates)
    app.start_update_check();
  label_only(app, "Newest release", "Looks at GitHub now, whether or not the automatic check is on.");
  // Read once before the button, so a click cannot change the value between BeginDisabled and
  // EndDisabled. A null update_check counts as not checking.
  const bool checking = app.update_check && app.update_check->state() == UpdateCheck::checking;
  ImGui::BeginDisabled(checking);
  if (ImGui::Button("Check now")) app.start_update_check();
  ImGui::EndDisabled();
  // Reads the state afresh, after the click above may have started a new check.
  check_state(app);
  if (!app.update_check || app.update_check->state() != UpdateCheck::newer) return;
  // Not offered while an install exists, because its progress and its buttons are on the main
  // screen's card.
  if (system_can_self_update(app) && !app.update_install) {
    ImGui::SameLine();
    if (app.button("Update now##system",
                   "Downloads this release and checks it. Nothing changes until you choose Restart and install.")) {
      app.start_update_install();
      // A skipped tag would hide the main screen's card again as soon as this install is dropped,
      // so the skip is forgotten.
      s.SkippedUpdate.clear();
    }
  }
  ImGui::SameLine();
  if (app.button("Release page##system", "Opens the release page on GitHub in your browser."))
    open_address(latest_release_page());
}

// Called each frame the tab is drawn. The button elsewhere only sets reset_prompt, and this turns
// it into an open popup.
void reset_modal(App& app) {
  constexpr const char* kTitle = "Reset all settings?";
  if (app.reset_prompt) {
    // Cleared first so that one click opens the popup once. OpenPopup and BeginPopupModal must run
    // in the same id scope, since ImGui finds the popup by its title within that scope.
    app.reset_prompt = false;
    ImGui::OpenPopup(kTitle);
  }
  // ImGui wants EndPopup only when this returned true, so a closed popup leaves here.
  if (!ImGui::BeginPopupModal(kTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 460.0f * app.ui_scale);
  ImGui::TextWrapped(
      "Every option on the Display, Graphics, Audio, Controls, Gameplay and System pages goes back to its default, "
      "including the controller, keyboard and hotkey bindings.");
  ImGui::PushStyleColor(ImGuiCol_Text, kDim);
  ImGui::TextWrapped(
      "Kept: the game's location, Quick Start choices and trick sets, the update check, saves and high scores.");
  ImGui::TextWrapped("This is saved at once and cannot be undone.");
  ImGui::PopStyleColor();
  ImGui::PopTextWrapPos();
  const float width = 140.0f * app.ui_scale;
  if (ImGui::Button("Reset all", ImVec2(width, 0.0f))) {
    apply_settings_reset(app);
    ImGui::CloseCurrentPopup();
  }
  ImGui::SameLine();
  if (ImGui::Button("Cancel", ImVec2(width, 0.0f)) || escape_pressed()) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

void reset_and_about(App& app) {
  section_heading("Reset");
  label_only(app, "All settings", nullptr);
  // Worked out once, so the button's lock and its tooltip agree within the frame.
  const bool at_defaults = settings_at_defaults(app);
  ImGui::BeginDisabled(at_defaults);
  if (ImGui::Button("Reset all to defaults...")) app.reset_prompt = true;
  ImGui::EndDisabled();
  app.tooltip(at_defaults ? "Puts every option and binding back to its default. You are asked first.\n"
                            "Everything is already at its default."
                          : "Puts every option and binding back to its default. You are asked first.");
  // Drawn after EndDisabled, so the modal's buttons do not take over the disabled state of the
  // button above.
  reset_modal(app);

  section_heading("About");
  ImGui::Text("Bowlside2 %s", app.version.c_str());
  coloured_wrapped(kDim,
                   "Bowlside2 sets up and starts the game on this computer: it finds or imports your game files, "
                   "keeps your settings, bindings and trick sets, and shows your records.");
  coloured_wrapped(kDim, "Built by its contributors. You bring your own copy of the game; none of it comes with the launcher.");
  coloured_text(kDim, "Project page:");
  const std::string page = project_page();
  // Without a project page the section ends here, with no link to draw.
  if (page.empty()) return;
  ImGui::SameLine();
  coloured_text(kAccent, page.c_str());
  if (ImGui::IsItemHovered()) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    // Underlines the text by hand along the bottom edge of its rectangle while the mouse is over
    // it.
    ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, max.y), max, ImGui::GetColorU32(kAccent), 1.0f);
  }
  app.tooltip("Opens the project's page on GitHub in your browser.");
  if (ImGui::IsItemClicked()) open_address(page);
}

}  // namespace

// Asks the file system on each call, and the pages call it while they draw.
bool system_can_self_update(const App& app) { return can_self_update(executable_directory(), app.layout.root()); }

void system_tab(App& app) {
  game_files(app);
  appearance_and_diagnostics(app);
  updates(app);
  reset_and_about(app);
}

}  // namespace bowlside2
