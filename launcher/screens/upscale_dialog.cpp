// The Upscale Textures dialog: what is installed and found, the scale with
// its estimate, the components, and Start or Update, Delete and Close.

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "launcher/main/app.h"
#include "launcher/main/sdl_adapter.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/task_dialog.h"
#include "launcher/screens/widgets.h"
#include "launcher/texture/setup/class_table.h"
#include "launcher/texture/setup/downloads.h"
#include "shared/process/text_paths.h"
#include "shared/scores/summaries.h"

namespace bowlside2 {

namespace {

using plankrun::scores::thousands;

// The stamp alone is not enough; at least one upscaled texture must exist as well.
bool pack_finished(const upscale_setup::SetupState& state) { return state.stamped && state.upscaled > 0; }

// The format must take exactly one double. Text beyond 159 characters is cut off, so a longer
// sentence needs a larger buffer.
std::string megabytes(const char* format, std::uint64_t bytes) {
  char text[160];
  std::snprintf(text, sizeof text, format, static_cast<double>(bytes) / 1048576.0);
  return text;
}

// The columns are placed from the row's own starting position and grow with the interface scale,
// so the rows line up under each other. A click stores the scale in App, where the next frame's
// options pick it up.
void scale_row(App& app, std::int32_t scale, const char* label, const char* description, bool recommended) {
  const float s = app.ui_scale;
  const float start = ImGui::GetCursorPosX();
  if (ImGui::RadioButton(label, app.upscale_scale == scale)) app.upscale_scale = scale;
  ImGui::SameLine(start + 80.0f * s);
  ImGui::TextUnformatted(description);
  ImGui::SameLine(start + 280.0f * s);
  coloured_text(kDim, megabytes("about %.0f MB", upscale_setup::estimate_bytes(scale)).c_str());
  if (recommended) {
    ImGui::SameLine(start + 400.0f * s);
    coloured_text(kGood, "Recommended for your display");
  }
}

void dialog_body(App& app) {
  const float s = app.ui_scale;
  // A copy, so the rows and buttons of this frame all go by the same state even if Delete below
  // changes the pack.
  const upscale_setup::SetupState state = app.upscale_state();
  upscale::Options options = upscale_setup::chosen_options();
  // The scale picked in the dialog replaces the one in the chosen options, so the download plan
  // fits what Start would run.
  options.scale = app.upscale_scale;
  const std::vector<upscale_setup::Fetch> plan = upscale_setup::download_plan(app.layout.upscaler(), options);

  ImGui::TextWrapped(
      "Creates high-resolution versions of the game's textures on this PC. World textures are upscaled with an AI "
      "model; the HUD, fonts and menus are enlarged pixel for pixel so they stay crisp.");
  dim_wrapped(
      "Requires a graphics card with Vulkan support. The first run takes about 10 to 15 minutes. You can cancel at "
      "any time and continue later.");

  section_heading("Status");
  const float value_x = 170.0f * s;
  row_label("Upscaler", value_x);
  ImGui::TextUnformatted(upscaler_status(state).c_str());
  row_label("Game textures", value_x);
  ImGui::TextUnformatted(textures_status(state).c_str());
  row_label("Upscaled textures", value_x);
  ImGui::TextUnformatted(upscaled_status(state).c_str());

  section_heading("Scale");
  // The hint follows the game's resolution setting first and the desktop's height only when that
  // setting is 0. It marks a row without selecting it.
  const std::int32_t recommended = recommended_scale(app.settings.ResolutionY, sdl3::desktop_size().second);
  scale_row(app, 4, "4x", "1440p and 4K displays", recommended == 4);
  scale_row(app, 2, "2x", "1080p displays", recommended == 2);

  section_heading("Components");
  const upscale_setup::Tool& tool = upscale_setup::tool();
  ImGui::Bullet();
  ImGui::TextUnformatted(tool.name.c_str());
  ImGui::SameLine();
  coloured_text(kDim, ("runs the AI model on your graphics card. " + tool.licence + ".").c_str());
  // A model that is not in the table simply gets no row.
  if (const upscale_setup::Model* model = upscale_setup::model(options.model_3d)) {
    ImGui::Bullet();
    ImGui::TextUnformatted(model->credit.c_str());
    ImGui::SameLine();
    coloured_text(kDim, ("AI model for world textures. " + model->licence + ", for personal use.").c_str());
  }
  // The plan holds only what still has to be fetched, so an empty one means that the tool and the
  // model are both there.
  if (plan.empty()) {
    dim_wrapped("Both are installed.");
  } else {
    dim_wrapped(megabytes("Downloaded from GitHub when you start (%.0f MB) and verified by SHA-256. Neither is "
                          "distributed with Bowlside2.",
                          upscale_setup::download_bytes(plan))
                    .c_str());
  }

  ImGui::Separator();
  // Start and Delete are both locked while a task runs, since it may be working on the same files,
  // and while the game is not usable.
  const bool blocked = app.task.running || !game_usable(app.game_check);
  ImGui::BeginDisabled(blocked);
  // The order of the conditions matters. Settings are saved only after a click, the task slot is
  // taken only if saving worked, and the upscale starts only once the slot is taken. A failure at
  // either step leaves the dialog open.
  if (app.button(pack_finished(state) ? "Update" : "Start",
                 "Downloads anything missing, scans the game for its textures, then upscales them. Work already "
                 "done is kept.",
                 120.0f * s) &&
      app.save(true) && app.begin_task(Task::upscale)) {
    app.start_upscale();
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndDisabled();
  ImGui::SameLine();
  // Delete goes by the count alone, so the textures of an unfinished run can be removed too.
  ImGui::BeginDisabled(blocked || state.upscaled == 0);
  if (app.button("Delete",
                 "Deletes the upscaled textures (Data\\Upscaled). The upscaler and the scanned textures are kept, so "
                 "they can be recreated without downloading again.")) {
    delete_upscaled_pack(app);
  }
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button("Close", ImVec2(120.0f * s, 0.0f))) {
    // The flag must be cleared together with the popup, because upscale_dialog opens the popup
    // again while the flag is set.
    app.upscale_dialog = false;
    ImGui::CloseCurrentPopup();
  }
}

}  // namespace

// The tool decides first: without it the answer is "Not installed", even when the models are
// present.
std::string upscaler_status(const upscale_setup::SetupState& state) {
  if (state.tool && state.models) return "Installed";
  return state.tool ? "Model not installed" : "Not installed";
}

std::string textures_status(const upscale_setup::SetupState& state) {
  // A finished scan is tested first, so it reports its count even when that is 0. Otherwise a
  // count above 0 means that a scan was begun and left incomplete.
  if (state.census_done) return thousands(state.dumped) + " found";
  if (state.dumped > 0) return thousands(state.dumped) + " found (scan not finished)";
  return "Not scanned yet";
}

std::string upscaled_status(const upscale_setup::SetupState& state) {
  // Textures of an unfinished run are not counted here, so the row says "None" until the pack is
  // stamped.
  if (!pack_finished(state)) return "None";
  return thousands(state.upscaled) + " (" + std::to_string(state.upscaled_bytes / 1048576) + " MB)";
}

void delete_upscaled_pack(App& app) {
  std::error_code error;
  // This overload reports failure through the error code instead of throwing. A folder that does
  // not exist is no error, so deleting twice still ends in success.
  std::filesystem::remove_all(app.layout.upscaled(), error);
  // Switched off even when the deletion fails, because part of the pack may already be gone.
  app.settings.UpscaledTextures = false;
  app.upscale_readiness_valid = false;
  if (error) {
    app.status = "Could not delete " + utf8_of(app.layout.upscaled()) + ": " + error.message();
    app.status_error = true;
  } else {
    app.status = "Upscaled textures deleted.";
    app.status_error = false;
  }
}

std::int32_t recommended_scale(std::int32_t resolution_y, std::int32_t desktop_height) {
  // A resolution of 0 falls back to the desktop: 0 with a desktop of 1440 gives 4. A set
  // resolution wins, so 1080 on a desktop of 2160 gives 2. If neither height is known the result
  // is 2, the smaller scale.
  const std::int32_t height = resolution_y != 0 ? resolution_y : desktop_height;
  if (height <= 0) return 2;
  return height >= 1440 ? 4 : 2;
}

// app.upscale_dialog is the wish to have the dialog open, and the popup is brought back to match
// it on each call. Other code therefore needs only to set the flag.
void upscale_dialog(App& app) {
  constexpr const char* kTitle = "Upscale Textures";
  if (app.upscale_dialog && !ImGui::IsPopupOpen(kTitle)) ImGui::OpenPopup(kTitle);
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  // The width is 80% of the work area but at most 720 scaled units: at scale 1, a width of 800
  // gives 640 and one of 1920 gives 720. A height of 0 lets ImGui fit the content.
  ImGui::SetNextWindowSize(ImVec2(std::min(viewport->WorkSize.x * 0.8f, 720.0f * app.ui_scale), 0.0f),
                           ImGuiCond_Appearing);
  if (!ImGui::BeginPopupModal(kTitle, nullptr, ImGuiWindowFlags_NoSavedSettings)) return;
  // Wraps all text at the right padding. The position is on the window's own stack, so it has to
  // be popped before EndPopup.
  ImGui::PushTextWrapPos(ImGui::GetWindowWidth() - ImGui::GetStyle().WindowPadding.x);
  dialog_body(app);
  ImGui::PopTextWrapPos();
  ImGui::EndPopup();
}

}  // namespace bowlside2
