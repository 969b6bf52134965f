// The presets bar of the Settings footer: the current preset, the built-in
// and the user's own presets, and the Save as and Delete modals.

#include <imgui.h>

#include <array>
#include <string>

#include "launcher/core/presets.h"
#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/widgets.h"
#include "launcher/settings_page/preset_choices.h"
#include "launcher/settings_page/settings_tabs.h"

namespace bowlside2 {

namespace {

// Shows which preset the current settings amount to and lets the user apply, save or delete one.
// The active preset is worked out afresh from the settings in each frame, not remembered, so
// changing an option on any tab can turn the preview into "Custom (not saved)". The two buttons
// fill in the app's preset fields and open a modal by its title; the modals then work from those
// fields over the following frames and write the presets file when confirmed.
constexpr const char* kBarTip =
    "A preset sets the look and feel at once: the picture, HUD and frame rate (Display), every Graphics option, and "
    "the camera stick, autokick, vibration, starting camera and intro movies. The window, V-Sync, sound, controls "
    "and unlocks are yours and stay.";

// Indexed together with kPresetNames and the number given to apply_preset, so all three must keep
// the same order.
constexpr std::array<const char*, kBuiltInPresetCount> kBuiltInTips = {
    "Everything turned up: the window's own shape with a wide view and the HUD at the edges, 60 fps, the song "
    "title, 2x supersampling, 4x anti-aliasing, 16x texture detail, no fog, the most object detail, high ambient "
    "occlusion, true-colour (and upscaled, once made) PC textures, the camera stick.",
    "The PC game as it ran: 640 x 480 at 4:3 and 30 fps, the original view and HUD, the PC's textures, colour and "
    "fog, no camera stick.",
    "The PlayStation on a TV: 512 x 240 at 4:3 and 30 fps, its own unfiltered textures, colour, fog and dither "
    "through the CRT with a curved screen, no camera stick.",
};

// The false turns key repeat off, so a held Escape counts once.
bool escape_pressed() { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false); }

// Picking an entry changes only the settings; the list of presets is left alone, so the index in
// own stays valid for the caller.
void preset_combo(App& app, bool ready, int own) {
  const std::string preview = current_preset_name(app.settings, app.presets, ready);
  ImGui::SetNextItemWidth(200.0f * app.ui_scale);
  const bool open = ImGui::BeginCombo("##presets", preview.c_str());
  app.tooltip(kBarTip);
  // The tooltip is set before this return so that the closed combo has one too. EndCombo may only
  // be called when BeginCombo returned true.
  if (!open) return;
  const int built_in = preset_of(app.settings, ready);
  for (int i = 0; i < kBuiltInPresetCount; ++i) {
    const std::string name(kPresetNames[static_cast<std::size_t>(i)]);
    // The user's preset takes precedence, as in the preview, so a built-in entry is marked only
    // when own is -1. If own is 2 and built_in is 0, only the user's third preset is marked.
    if (ImGui::Selectable(name.c_str(), own < 0 && built_in == i)) apply_preset(app.settings, i, ready);
    app.tooltip(kBuiltInTips[static_cast<std::size_t>(i)]);
  }
  if (!app.presets.empty()) ImGui::Separator();
  for (std::size_t i = 0; i < app.presets.size(); ++i) {
    // The position serves as ID, so a preset with the same name as another entry still gets its
    // own widget.
    ImGui::PushID(static_cast<int>(i));
    // Only the options a preset covers are copied; assigning the whole Settings would also replace
    // the window, sound and control choices.
    if (ImGui::Selectable(app.presets[i].name.c_str(), static_cast<int>(i) == own))
      copy_preset_options(app.presets[i].settings, app.settings);
    ImGui::PopID();
  }
  ImGui::EndCombo();
}

// Called every frame and does nothing until the popup is opened. The typed text lives in
// app.preset_name, because the edit buffer is rebuilt on each call.
void save_modal(App& app) {
  if (!ImGui::BeginPopupModal("Save preset", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  const float width = 420.0f * app.ui_scale;
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
  ImGui::TextWrapped(
      "Keeps the Display, Graphics and Gameplay options a preset sets. The window, V-Sync, sound, controls and "
      "unlocks are not part of it.");
  ImGui::PopTextWrapPos();
  // Focus goes to the next widget, the name field, in the first frame only; repeating it would
  // keep pulling focus away from the buttons.
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  ImGui::SetNextItemWidth(width);
  // Room for 32 bytes and the final zero. The buffer starts zeroed and at most 32 bytes are copied
  // in, so the text is always terminated.
  std::array<char, 33> buffer{};
  app.preset_name.copy(buffer.data(), std::min<std::size_t>(app.preset_name.size(), 32));
  const bool entered = ImGui::InputTextWithHint("##preset_name", "Name", buffer.data(), buffer.size(),
                                                ImGuiInputTextFlags_EnterReturnsTrue |
                                                    ImGuiInputTextFlags_AutoSelectAll);
  app.preset_name = buffer.data();
  const std::string name = trim_preset_name(app.preset_name);
  // Looked up by the trimmed name and without regard to case, just as save_preset does, so the
  // notice announces exactly the replacement that Save would make.
  const int existing = find_preset(app.presets, name);
  if (!app.preset_error.empty()) {
    coloured_text(kBad, app.preset_error.c_str());
  } else if (existing >= 0) {
    const std::string text = "Replaces your preset \"" + app.presets[static_cast<std::size_t>(existing)].name + "\".";
    coloured_text(kNote, text.c_str());
  } else {
    // An empty line holds the place of the message, so the buttons do not jump when one appears.
    ImGui::NewLine();
  }
  // Leaves room for the gap between the buttons: at scale 1 with a spacing of 8, each is 210 - 8 =
  // 202 wide, and 202 + 8 + 202 = 412 fits in 420.
  const float half = width / 2.0f - ImGui::GetStyle().ItemSpacing.x;
  if (ImGui::Button("Save", ImVec2(half, 0.0f)) || entered) {
    // A refused name keeps the modal open with the reason. An accepted one closes it even when the
    // file cannot be written, since the preset is already in the list.
    if (save_preset(app.presets, app.preset_name, app.settings)) {
      if (write_presets_file(app)) {
        // A successful write removes whatever message the status line still held.
        app.status.clear();
        app.status_error = false;
      }
      ImGui::CloseCurrentPopup();
    } else {
      app.preset_error = kPresetNameError;
    }
  }
  ImGui::SameLine();
  if (ImGui::Button("Cancel", ImVec2(half, 0.0f)) || escape_pressed())
    ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

void delete_modal(App& app) {
  if (!ImGui::BeginPopupModal("Delete preset?", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
  // The name is passed as an argument, so a percent sign in it is not read as a format.
  ImGui::Text("Delete your preset \"%s\"?", app.preset_delete.c_str());
  coloured_text(kDim, "The options stay as they are. This cannot be undone.");
  const float width = 140.0f * app.ui_scale;
  if (ImGui::Button("Delete", ImVec2(width, 0.0f))) {
    // Works by the name stored when the button was pressed, not by the active preset, which is not
    // looked up again here.
    delete_preset(app.presets, app.preset_delete);
    write_presets_file(app);
    ImGui::CloseCurrentPopup();
  }
  ImGui::SameLine();
  if (ImGui::Button("Cancel", ImVec2(width, 0.0f)) || escape_pressed())
    ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

}  // namespace

void presets_bar(App& app) {
  const upscale_setup::SetupState& state = app.upscale_state();
  const bool ready = state.upscaled > 0 && state.stamped;
  // Worked out once, before the combo. After a pick the buttons still use this index for the rest
  // of the frame; that holds because the list itself changes only in the modals, which are drawn
  // last.
  const int own = own_preset_match(app.settings, app.presets);

  // The whole row is locked while a background task is running.
  ImGui::BeginDisabled(app.task.running.load());
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted("Presets");
  app.tooltip(kBarTip);
  ImGui::SameLine();
  preset_combo(app, ready, own);
  ImGui::SameLine();
  if (app.button("Save as...", "Keeps the options a preset sets as a preset of your own, under a name you choose.")) {
    // Starting from the active preset's name makes saving again a replacement; otherwise the field
    // starts empty.
    app.preset_name = own >= 0 ? app.presets[static_cast<std::size_t>(own)].name : std::string();
    app.preset_error.clear();
    // The text must equal the title in save_modal, and both calls must run at the same ID level,
    // or the popup will not be found.
    ImGui::OpenPopup("Save preset");
  }
  ImGui::SameLine();
  // Besides greying out the button, this keeps the click branch from running with own at -1, which
  // would index outside the list.
  ImGui::BeginDisabled(own < 0);
  if (app.button("Delete...", own >= 0 ? "Deletes this preset of your own. The options stay as they are."
                                       : "Only a preset of your own can be deleted: pick one first.")) {
    app.preset_delete = app.presets[static_cast<std::size_t>(own)].name;
    ImGui::OpenPopup("Delete preset?");
  }
  ImGui::EndDisabled();
  ImGui::EndDisabled();
  // The modals are drawn outside the disabled row, so that they stay usable.
  save_modal(app);
  delete_modal(app);
}

}  // namespace bowlside2
