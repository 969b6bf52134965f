// The "Bind" dialog, open exactly while a key or pad capture runs.

#include <imgui.h>

#include "launcher/core/actions.h"
#include "launcher/core/hotkeys.h"
#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/task_dialog.h"
#include "launcher/screens/widgets.h"

namespace bowlside2 {

namespace {

// A hotkey of 0 or more wins over the action. A negative action becomes a huge size_t, so the
// bounds check gives an empty label instead of a read outside the table.
std::string captured_label(const KeyCapture& capture) {
  if (capture.hotkey >= 0) {
    const auto index = static_cast<std::size_t>(capture.hotkey);
    return index < kHotkeys.size() ? std::string(kHotkeys[index].label) : std::string();
  }
  const auto index = static_cast<std::size_t>(capture.action);
  return index < kActions.size() ? std::string(kActions[index].label) : std::string();
}

}  // namespace

std::string capture_prompt(const App& app) {
  const KeyCapture& capture = app.capture;
  const std::string label = captured_label(capture);
  if (capture.hotkey < 0) return (capture.pad ? "Press a button for " : "Press a key for ") + label;
  if (capture.pad) return "Press the buttons for " + label + " together, then release";
  return "Press a key for " + label;
}

const char* capture_help(const App& app) {
  if (app.capture.pad) return "Esc to cancel";
  if (app.capture.hotkey < 0) return "Any key can be bound, Esc too. Click Cancel to stop.";
  return "Hold Ctrl, Alt or Shift for a combination. Esc to cancel.";
}

void capture_dialog(App& app) {
  constexpr const char* kTitle = "Bind";
  // The popup follows capture.active: it is opened on the first frame the flag is set and not
  // again while it is open.
  if (app.capture.active && !ImGui::IsPopupOpen(kTitle)) ImGui::OpenPopup(kTitle);
  if (!ImGui::BeginPopupModal(kTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings))
    return;
  ImGui::TextUnformatted(capture_prompt(app).c_str());
  coloured_text(kDim, capture_help(app));
  if (!app.capture.message.empty()) coloured_text(kBad, app.capture.message.c_str());
  // Cancel only clears the flag. The check below closes the popup in the same frame, as it also
  // does when the capture ended elsewhere, and EndPopup must run either way because
  // BeginPopupModal returned true.
  if (ImGui::Button("Cancel", ImVec2(120.0f * app.ui_scale, 0.0f))) app.capture.active = false;
  if (!app.capture.active) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

}  // namespace bowlside2
