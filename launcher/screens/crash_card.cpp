// The crash card: the outcome and the error, the user's note, and the
// report buttons with their status line.

#include "launcher/screens/crash_card.h"

#include <imgui.h>

#include <system_error>

#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/addresses.h"
#include "launcher/screens/widgets.h"
#include "shared/process/shell.h"

namespace bowlside2 {

namespace {

// The error_code overload makes a failed lookup count as no folder instead of throwing.
bool run_folder_exists(const App& app) {
  std::error_code error;
  return !app.crash_run_dir.empty() && std::filesystem::is_directory(app.crash_run_dir, error);
}

void report_on_tracker(App& app, bool folder) {
  const std::string form = report_form();
  // The zip is made and shown before the browser opens, so it is ready to drag. Without a folder,
  // or when make_report fails, the form opens alone, and the error make_report set stays on the
  // card unless the browser fails too.
  if (folder && app.make_report(false)) {
    reveal_in_explorer(app.report_zip);
    if (open_address(form)) {
      app.report_status = "Drag the selected zip into the issue.";
      app.report_status_error = false;
    } else {
      app.report_status = "The browser could not be opened. Report it at " + form + " and attach the zip.";
      app.report_status_error = true;
    }
    return;
  }
  if (!open_address(form)) {
    app.report_status = "The browser could not be opened. Report it at " + form;
    app.report_status_error = true;
  }
}

}  // namespace

void crash_card(App& app) {
  const bool folder = run_folder_exists(app);
  // A bordered panel as high as what it holds.
  ImGui::PushID("##crash");
  const ImVec2 padding = ImGui::GetStyle().WindowPadding;
  const ImVec2 start = ImGui::GetCursorScreenPos();
  const float width = ImGui::GetContentRegionAvail().x;
  const float inner = width - 2.0f * padding.x;
  // The contents form a group inset by the padding. Its measured bottom gives the border's height,
  // so the border can only be drawn after the group ends.
  ImGui::SetCursorScreenPos(ImVec2(start.x + padding.x, start.y + padding.y));
  ImGui::BeginGroup();
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + inner);
  ImGui::PushStyleColor(ImGuiCol_Text, kBad);
  ImGui::Text("The game stopped unexpectedly (%s)", app.crash_outcome.c_str());
  ImGui::PopStyleColor();
  // The reason is free text from the sessions line, so it is not passed as a format string: a "%"
  // in it shows as it is.
  ImGui::TextUnformatted(app.crash_reason.c_str());
  app.tooltip(app.crash_reason.c_str());

  ImGui::SetNextItemWidth(inner);
  ImGui::InputTextWithHint(
      "##what_happened",
      "What were you doing? (optional, saved with the report when you click away, press Enter or Dismiss)",
      app.crash_note.data(), app.crash_note.size());
  // True once when an edited field is left, so the zip is rebuilt for each finished edit, not for
  // each keystroke.
  if (ImGui::IsItemDeactivatedAfterEdit() && folder) app.make_report(false);
  if (!app.note_status.empty()) coloured_wrapped(kBad, app.note_status.c_str());
  dim_wrapped("Click Report on GitHub, then drag the .zip crash logs onto the issue.");

  ImGui::PushStyleColor(ImGuiCol_Button, kAccent);
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, kAccentHover);
  ImGui::PushStyleColor(ImGuiCol_ButtonActive, kAccentActive);
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
  const bool report = ImGui::Button("Report on GitHub");
  // The count must match the four colours pushed above, or the style stack goes out of balance.
  ImGui::PopStyleColor(4);
  app.tooltip(
      "Makes the report zip (the run's logs and your note), shows it in Explorer and opens the bug report form on "
      "GitHub. You attach the zip yourself.");
  if (report) report_on_tracker(app, folder);
  ImGui::SameLine();
  ImGui::BeginDisabled(!folder);
  const bool show = ImGui::Button("Show Crash Zip");
  ImGui::EndDisabled();
  app.tooltip("Zips the run's logs, with your note, into Logs\\reports and shows the zip in Explorer.");
  if (show) app.make_report(true);
  ImGui::SameLine();
  const bool dismiss = ImGui::Button("Dismiss");
  app.tooltip("Closes this panel. A note in the box is saved with the report first.");
  if (!app.report_status.empty()) {
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    coloured_text(app.report_status_error ? kBad : kGood, app.report_status.c_str());
  }
  ImGui::PopTextWrapPos();
  ImGui::EndGroup();
  const float bottom = ImGui::GetItemRectMax().y + padding.y;
  ImGui::GetWindowDrawList()->AddRect(start, ImVec2(start.x + width, bottom), ImGui::GetColorU32(kBad),
                                      ImGui::GetStyle().ChildRounding);
  // The cursor moves to the border's bottom edge, and the empty item there makes the window count
  // the lower padding as content. Moving the cursor alone would not extend it.
  ImGui::SetCursorScreenPos(ImVec2(start.x, bottom));
  ImGui::Dummy(ImVec2(0.0f, 0.0f));
  ImGui::PopID();
  // Handled after all drawing, because clear_crash empties the texts shown above. The note has to
  // be saved first, since clear_crash also wipes the note and the run folder that make_report
  // needs.
  if (dismiss) {
    if (folder && app.crash_note[0] != '\0') app.make_report(false);
    app.clear_crash();
  }
}

}  // namespace bowlside2
