// The main screen's update notices: the notice of an update that did not
// finish, and the card of a newer release with its download, restart and
// release notes.

#include <imgui.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/addresses.h"
#include "launcher/screens/widgets.h"
#include "launcher/settings_page/settings_tabs.h"
#include "launcher/settings_page/update_rules.h"
#include "shared/process/shell.h"

namespace bowlside2 {

namespace {

constexpr const char* kUpdateNowTip =
    "Downloads this release and checks it. Nothing changes until you choose Restart and install.";

void failed_notice(App& app) {
  outlined_panel("##updatefailed", kBad, [&app](float) {
    coloured_text(kBad, "The last update did not finish.");
    ImGui::SameLine();
    coloured_text(kDim, "Logs\\update.txt says why. Your settings, saves and game files were not touched.");
    ImGui::SameLine(0.0f, ImGui::GetFontSize());
    if (app.button("OK##updatefailed", "Hides this message.")) {
      std::error_code ignored;
      // The file is removed by name before the discard runs. Errors are ignored, and clearing
      // update_failed hides the notice either way.
      std::filesystem::remove(UpdateInstall::staging(app.layout.root()) / "failed.txt", ignored);
      UpdateInstall::discard(app.layout.root());
      app.update_failed = false;
    }
  });
}

// The object is destroyed before its files are discarded, so it is no longer alive when they go. A
// reference taken from app.update_install is invalid after this call.
void drop_install(App& app) {
  app.update_install.reset();
  UpdateInstall::discard(app.layout.root());
}

// Needs an install that exists and has not failed; update_card checks both. The switch's default
// branch is therefore left with the states before unpacking, and draws the download.
void install_progress(App& app, const std::string& tag) {
  UpdateInstall& install = *app.update_install;
  switch (install.state()) {
    case UpdateInstall::unpacking: coloured_text(kDim, "Checked. Unpacking..."); break;
    case UpdateInstall::ready: {
      const std::string ready = tag + " is downloaded and checked.";
      coloured_text(kGood, ready.c_str());
      ImGui::SameLine();
      coloured_text(kDim,
                    "Restart and install closes the launcher, installs it and opens it again. Settings, saves and "
                    "game files are kept.");
      if (app.button("Restart and install", "Closes the launcher, replaces the program files and opens it again."))
        app.apply_update();
      ImGui::SameLine();
      // The local reference to the install is dead after this click, so the code below may use app
      // but not install.
      if (app.button("Not now##update", "Deletes the download.")) drop_install(app);
      if (!app.update_error.empty()) coloured_wrapped(kBad, app.update_error.c_str());
      break;
    }
    default: {
      float fraction = 0.0f;
      // Both counters are read again each frame. With 5 of 20 MiB the label is "5.0 of 20.0 MB"
      // and the bar a quarter full; an unknown total gives -1, which is replaced below.
      const std::string label = download_label(install.downloaded.load(), install.total.load(), fraction);
      // Without a total the bar sweeps round every two seconds.
      if (fraction < 0.0f) fraction = static_cast<float>(std::fmod(ImGui::GetTime() * 0.5, 1.0));
      ImGui::ProgressBar(fraction, ImVec2(360.0f * app.ui_scale, 0.0f), label.c_str());
      ImGui::SameLine();
      // Only raises a flag and leaves the object in place, so the card goes on drawing from its
      // state. Not now, by contrast, destroys the object at once.
      if (app.button("Cancel##update", "Stops the download and deletes it.")) install.cancel.store(true);
      break;
    }
  }
}

// Draws the choices when there is no install, or when the last one failed; the value of failed,
// taken at the top, picks the labels and what closing does.
void offer_buttons(App& app, const std::string& tag) {
  const bool failed = app.update_install != nullptr;  // only a failed install reaches here
  const bool self = system_can_self_update(app);
  ImGui::SameLine(0.0f, ImGui::GetFontSize());
  if (self) {
    if (app.button(failed ? "Try again" : "Update now", kUpdateNowTip)) app.start_update_install();
    ImGui::SameLine();
  }
  if (app.button("Release page", "Opens the release page on GitHub in your browser."))
    open_address(latest_release_page());
  ImGui::SameLine();
  const bool close = failed ? ImGui::Button("Close##update")
                            : app.button("Dismiss", "Hides this notice until a newer release comes out.");
  // Copied before Close can destroy the install, because the text is drawn after that.
  const std::string error = failed ? app.update_install->error() : std::string();
  if (close) {
    // Skipping the tag is not enough after a failure: update_card_shown keeps the card up for as
    // long as an install exists, so the install is dropped too.
    if (failed) drop_install(app);
    app.settings.SkippedUpdate = tag;
  }
  if (failed) {
    coloured_wrapped(kBad, error.c_str());
  } else if (!self) {
    coloured_wrapped(kDim,
                     "This launcher is not in an install folder, so it cannot update itself: download the release and "
                     "extract it over the folder.");
  }
}

void release_notes(App& app) {
  const std::optional<update::Release> release = app.update_check->release();
  // With no release, or one without notes, neither heading nor panel is drawn.
  if (!release || release->notes.empty()) return;
  ImGui::Spacing();
  const std::string heading = "What's new in " + release->tag;
  coloured_text(kDim, heading.c_str());
  const ImVec2 margin = ImGui::GetStyle().WindowPadding;
  // Leaves out the panel's padding on both sides, so the text is measured at the width it will be
  // wrapped to.
  const float wrap = ImGui::GetContentRegionAvail().x - 2.0f * margin.x;
  const float text_height = ImGui::CalcTextSize(release->notes.c_str(), nullptr, false, wrap).y;
  const float height = notes_panel_height(text_height, margin.y, app.ui_scale);
  // Notes taller than the panel scroll inside it. EndChild follows whatever BeginChild returns, as
  // ImGui requires, and "%s" keeps percent signs in the notes from being read as formats.
  if (ImGui::BeginChild("##notes", ImVec2(0.0f, height), true)) ImGui::TextWrapped("%s", release->notes.c_str());
  ImGui::EndChild();
}

// Draws the title line, then the progress of an install that is under way or ready, or else the
// offer, and the notes last. The lambda refers to the local tag, so the panel has to run it before
// this function returns.
void update_card(App& app) {
  const std::string tag = app.update_check->latest();
  outlined_panel("##update", kAccent, [&](float inner) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + inner);
    const std::string title = "Bowlside2 " + tag + " is available";
    ImGui::AlignTextToFramePadding();
    coloured_text(kAccent, title.c_str());
    ImGui::SameLine();
    const std::string have = "(you have " + app.version + ")";
    coloured_text(kDim, have.c_str());
    if (app.update_install && app.update_install->state() != UpdateInstall::failed) {
      install_progress(app, tag);
    } else {
      offer_buttons(app, tag);
    }
    // Tested again because the buttons above can call into App before the notes are drawn.
    if (app.update_check) release_notes(app);
    ImGui::PopTextWrapPos();
  });
}

}  // namespace

std::string latest_release_page() {
  const std::string page = project_page();
  // An empty page stays empty instead of turning into a bare "/releases/latest".
  return page.empty() ? std::string() : page + "/releases/latest";
}

// The failure notice does not depend on a check and can appear above the card. The null test has
// to come before the rule, whose arguments read the check.
void update_notices(App& app) {
  if (app.update_failed) failed_notice(app);
  if (!app.update_check) return;
  if (!update_card_shown(app.settings.CheckForUpdates, app.update_check->state() == UpdateCheck::newer,
                         app.update_check->latest(), app.settings.SkippedUpdate, app.update_install != nullptr))
    return;
  update_card(app);
}

}  // namespace bowlside2
