// The App's window-level services: console (TV) mode, the interface scale
// and style, tooltips and the button routine.

#include <SDL.h>
#include <imgui.h>

#include <algorithm>

#include "launcher/main/app.h"
#include "launcher/main/sdl_adapter.h"
#include "launcher/main/ui_style.h"

namespace bowlside2 {

void App::set_console(bool on, bool remember) {
  console = on;
  focus_reset = on;
  if (!console_keeps_window) {
    sdl3::set_window_fullscreen(window, on);
    if (remember) settings.ConsoleMode = on;
  }
  rescale();
}

void App::rescale() {
  float target = base_scale;
  if (console) {
    int height = 0;
    if (window) SDL_GetWindowSize(window, nullptr, &height);
    const int desktop = sdl3::desktop_size().second;
    if (!console_keeps_window && desktop > 0) height = desktop;
    target = std::max(static_cast<float>(height) / 720.0f, base_scale);
  }
  if (scaled && target == ui_scale) return;
  scaled = true;
  ui_scale = target;
  apply_style_metrics(ui_scale);
  apply_theme(false);
  if (light_theme) apply_theme(true);
  // The fonts are built at font_size x base_scale; the rest of the way to
  // font_size x ui_scale is the global font scale.
  ImGui::GetIO().FontGlobalScale = ui_scale / base_scale;
}

void App::tooltip(const char* text) const {
  if (!text || !*text) return;
  if (g_pad_help) {
    if (ImGui::IsItemFocused()) g_focused_tip = text;
    return;
  }
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 26.0f);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
  }
}

bool App::button(const char* label, const char* tip, float width) const {
  const bool pressed = ImGui::Button(label, ImVec2(width, 0.0f));
  tooltip(tip);
  return pressed;
}

}  // namespace bowlside2
