// The game files page of the find-your-game screen: the two choosers, the
// import under review and the current folder's problem.

#include <imgui.h>

#include <cstdio>

#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/path_picker.h"
#include "launcher/screens/task_dialog.h"
#include "launcher/screens/widgets.h"
#include "shared/process/text_paths.h"

namespace bowlside2 {

namespace {

// Lets the player point the launcher at the game, either by a folder or by a disc image, and
// confirm an import. The page opens a numbered picker: 1 for a folder, 2 for an image, 3 for the
// import's destination. While app.import_plan holds a plan, import_section shows its source,
// contents and destination, then either starts the import task or drops the plan. A running task
// disables the choosers and the import controls. Once the current folder passes its check and no
// task runs, a Back button leads to screen 1.
bool starts_with(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Dereferences app.import_plan without a test, so call it only while a plan is set, as
// game_files_page does.
void import_section(App& app) {
  const float s = app.ui_scale;
  // A shared width of zero or less counts as not yet set, and a scaled default stands in for it.
  const float label = app.label_width > 0.0f ? app.label_width : 250.0f * s;
  const float field = app.field_width > 0.0f ? app.field_width : 330.0f * s;
  const bool busy = app.task.running;
  section_heading("Import");
  row_label("From", label);
  ImGui::TextUnformatted(utf8_of(app.import_plan->source).c_str());
  row_label("Contents", label);
  ImGui::TextUnformatted(import_contents(*app.import_plan).c_str());

  ImGui::BeginDisabled(busy);
  row_label("To", label);
  app.tooltip("The default, Data\\Game in the launcher's folder, is where the game looks first.");
  ImGui::SetNextItemWidth(1.4f * field);
  text_field("##destination", app.import_destination, 1024);
  ImGui::SameLine();
  if (ImGui::Button("Browse...")) open_picker(app, 3);

  ImGui::SetCursorPosX(ImGui::GetCursorPosX() + label);
  // The order matters: begin_task comes last, so it is asked only after a click with a plan
  // present, and start_import runs only if it agrees.
  if (ImGui::Button("Import", ImVec2(140.0f * s, 0.0f)) && app.import_plan && app.begin_task(Task::import))
    app.start_import();
  ImGui::SameLine();
  // Resets the plan in the middle of the frame, so nothing after this in the function may read it.
  if (ImGui::Button("Cancel", ImVec2(140.0f * s, 0.0f))) app.import_plan.reset();
  ImGui::EndDisabled();
}

}  // namespace

std::string import_contents(const ImportPlan& plan) {
  std::size_t music = 0;
  std::size_t movies = 0;
  for (const ImportItem& item : plan.items) {
    // Targets are matched from their first character, with case and forward slashes as written:
    // "Music/a" counts, "med/Music/a" does not.
    if (starts_with(item.target, "Music/")) ++music;
    if (starts_with(item.target, "med/Movies/")) ++movies;
  }
  char text[128];
  // The size is in units of 1024 x 1024 bytes, rounded to a whole number: 52428800 bytes show as
  // 50 MB.
  std::snprintf(text, sizeof text, "Game, %zu music tracks, %zu movies (%.0f MB)", music, movies,
                static_cast<double>(plan.total_bytes()) / 1048576.0);
  return text;
}

void App::game_files_page() {
  const float s = ui_scale;
  const bool busy = task.running;
  ImGui::Separator();
  title_text("Find your game files", 1.25f);
  dim_wrapped(
      "Bowlside2 runs your copy of Zalbo Deck 2 for PC: the Corvane Value re-release, or the original 2000 release "
      "with its unprotected Zalbo2.exe (the disc's own is copy-protected and cannot be read).");

  ImGui::BeginDisabled(busy);
  if (button("Game or disc folder...",
             "An installed game (Zalbo2.exe and ALL.PKR) is used where it is. A disc, or a copy of one, is imported.",
             300.0f * s))
    open_picker(*this, 1);
  ImGui::SameLine();
  if (button("Disc image...", "An .iso, .bin or .img file. It is read directly: there is nothing to mount.",
             300.0f * s))
    open_picker(*this, 2);
  ImGui::EndDisabled();
  draw_path_field(*this);

  if (!setup_status.empty()) coloured_wrapped(setup_status_error ? kBad : kGood, setup_status.c_str());
  if (import_plan) import_section(*this);

  // An empty folder is ruled out before its check is consulted. No folder at all therefore shows
  // no problem below, while a folder that fails the check shows its path and the summary.
  const bool usable = !game_dir.empty() && game_usable(game_check);
  if (!game_dir.empty() && !usable) {
    section_heading("Current game folder");
    ImGui::TextUnformatted(utf8_of(game_dir).c_str());
    coloured_wrapped(kBad, game_check.summary().c_str());
  }
  if (usable && !busy) {
    ImGui::Spacing();
    ImGui::Spacing();
    if (ImGui::Button("Back", ImVec2(140.0f * s, 0.0f))) screen = 1;
  }
}

}  // namespace bowlside2
