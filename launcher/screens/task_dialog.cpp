// The task dialog: progress, the log and Cancel or Close for an import, a
// preparation or an upscale.

#include "launcher/screens/task_dialog.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/widgets.h"
#include "shared/scores/summaries.h"

namespace bowlside2 {

namespace {

// ImGui builds the identifier only from "###" onwards, so the three titles name one and the same
// popup. A null result means that no dialog belongs to this kind.
const char* task_title(Task::Kind kind) {
  switch (kind) {
    case Task::import: return "Importing###task";
    case Task::prepare: return "Preparing###task";
    case Task::upscale: return "Upscaling Textures###task";
    default: return nullptr;
  }
}

// The format must take exactly two doubles. 1048576 bytes make one megabyte, so 52428800 of
// 209715200 bytes are printed as 50 and 200.
std::string megabytes_of(const char* format, double done, double total) {
  char text[96];
  std::snprintf(text, sizeof text, format, done / 1048576.0, total / 1048576.0);
  return text;
}

void task_log(App& app) {
  // Leaves room below the log for the row with the button.
  const float reserve = ImGui::GetFrameHeightWithSpacing() * 1.3f;
  ImGui::BeginChild("##log", ImVec2(0.0f, -reserve), true);
  // Measured before the new lines are added. The view follows the log only if it was already at
  // the end, so a user who has scrolled up is not pulled down.
  const bool at_bottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
  // Copied under the lock, drawn outside it: the worker never waits for drawing.
  const std::vector<std::string> lines = app.task.log_lines();
  for (const std::string& line : lines) ImGui::TextUnformatted(line.c_str());
  if (at_bottom) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
}

}  // namespace

// An empty result tells the dialog that no amount is known. That covers a total of 0, a kind
// without progress, and an import whose count has reached its total, where the animated bar takes
// over for whatever work remains.
std::string task_progress_label(Task& task, float& fraction) {
  fraction = 0.0f;
  if (task.kind == Task::import) {
    // The worker may change the counts at any moment, so the check and the division use one
    // reading of each.
    const std::uint64_t total = task.import_progress.total;
    const std::uint64_t done = task.import_progress.done;
    if (total == 0 || done >= total) return {};
    fraction = static_cast<float>(static_cast<double>(done) / static_cast<double>(total));
    return megabytes_of("%.0f / %.0f MB", static_cast<double>(done), static_cast<double>(total));
  }
  if (task.kind == Task::upscale) {
    const std::int64_t total = task.upscale_progress.total;
    const std::int64_t done = task.upscale_progress.done;
    if (total <= 0) return {};
    // Unlike an import, an upscale keeps its label when the count reaches the total, so the fill
    // is capped at 1.
    fraction = std::min(1.0f, static_cast<float>(static_cast<double>(done) / static_cast<double>(total)));
    switch (task.upscale_progress.step) {
      case 1:
        return megabytes_of("Downloading: %.0f of %.0f MB", static_cast<double>(done), static_cast<double>(total));
      case 2:
        return "Scanning the game for textures: step " + std::to_string(done) + " of " + std::to_string(total);
      default:
        return "Upscaling textures: " + plankrun::scores::thousands(done) + " of " +
               plankrun::scores::thousands(total);
    }
  }
  return {};
}

void task_dialog(App& app) {
  const char* title = task_title(app.task.kind);
  if (!title) {
    if (ImGui::IsPopupOpen("###task")) {
      // The kind went away (a preparation that left a usable game): close.
      if (ImGui::BeginPopupModal("###task", nullptr, ImGuiWindowFlags_NoSavedSettings)) {
        // CloseCurrentPopup acts on the popup being drawn, so the popup has to be begun once more
        // just to close it.
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
      }
    }
    return;
  }
  // Opens the popup whenever a task kind is set and it is not showing, so the dialog stays up
  // until the kind changes.
  if (!ImGui::IsPopupOpen("###task")) ImGui::OpenPopup(title);
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x * 0.8f, viewport->WorkSize.y * 0.6f), ImGuiCond_Appearing);
  if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_NoSavedSettings)) return;
  const float s = app.ui_scale;
  // Read once, because the worker can finish in the middle of a frame. The progress part and the
  // button below must agree on the state.
  const bool running = app.task.running;
  if (running) {
    float fraction = 0.0f;
    const std::string label = task_progress_label(app.task, fraction);
    if (label.empty()) {
      // No known amount: a bar that keeps filling round.
      ImGui::ProgressBar(static_cast<float>(std::fmod(ImGui::GetTime() * 0.5, 1.0)), ImVec2(-1.0f, 0.0f),
                         "Working...");
    } else {
      ImGui::ProgressBar(fraction, ImVec2(-1.0f, 0.0f), label.c_str());
    }
  } else if (app.task.ok) {
    coloured_text(kGood, "Done");
  } else {
    coloured_wrapped(kBad, app.task.error.empty() ? "Failed" : app.task.error.c_str());
  }
  task_log(app);
  if (!running) {
    if (ImGui::Button("Close", ImVec2(120.0f * s, 0.0f))) {
      // Without this the popup would open again on the next frame.
      app.task.kind = Task::none;
      ImGui::CloseCurrentPopup();
    }
  } else {
    // A preparation shows the button greyed out, since it cannot be cancelled here.
    const bool cancellable = app.task.kind == Task::import || app.task.kind == Task::upscale;
    ImGui::BeginDisabled(!cancellable);
    if (ImGui::Button("Cancel", ImVec2(120.0f * s, 0.0f))) {
      // These flags only ask the worker to stop. The dialog keeps its running form until
      // app.task.running turns false.
      app.task.import_progress.cancel = true;
      app.task.upscale_progress.cancel = true;
    }
    ImGui::EndDisabled();
  }
  ImGui::EndPopup();
}

}  // namespace bowlside2
