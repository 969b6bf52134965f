// The Display tab: the window, its resolution and frame rate, and the HUD.

#include <imgui.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "launcher/core/settings_options.h"
#include "launcher/main/app.h"
#include "launcher/main/sdl_adapter.h"
#include "launcher/screens/widgets.h"
#include "launcher/settings_page/setting_rows.h"
#include "launcher/settings_page/settings_rules.h"
#include "launcher/settings_page/settings_tabs.h"

namespace bowlside2 {

namespace {

// The order must follow the numbers of WindowMode, because display_tab casts between the two.
constexpr std::array<std::string_view, 3> kModes = {"Windowed", "Borderless", "Fullscreen"};
// The entries stand for 30, 60 and 120; frame_rate_rows maps them by index.
constexpr std::array<std::string_view, 3> kRates = {"30 (original)", "60", "120"};
// In the order of the VSync setting plus one: -1, 0 and 1.
constexpr std::array<std::string_view, 3> kVsync = {"Driver default", "Off", "On"};
constexpr std::array<std::string_view, 2> kLayouts = {"Centered 4:3", "Anchored to edges"};

const char* resolution_tip(WindowMode mode) {
  switch (mode) {
    case WindowMode::Windowed: return "Auto opens the largest window that fits the desktop.";
    case WindowMode::Borderless: return "Borderless covers the screen at the desktop's resolution.";
    default:
      return "A set resolution switches the display to it (exclusive fullscreen). Desktop keeps the desktop's.";
  }
}

// Lets the user pick automatic (stored as 0 by 0), a listed display mode or a typed size. The
// custom flag is separate from the numbers, because a typed size may equal a listed one and must
// still count as custom.
void resolution_row(App& app) {
  Settings& s = app.settings;
  const WindowMode mode = s.window_mode();
  const char* tip = resolution_tip(mode);
  // Read before begin_row draws the label, as the typed fields below are placed from the row's
  // left edge.
  const float start = ImGui::GetCursorPosX();
  begin_row(app, "Resolution", tip);
  const std::string preview = resolution_preview(s, app.custom_resolution);
  if (ImGui::BeginCombo("##resolution", preview.c_str())) {
    const std::string automatic = resolution_label(0, 0, mode);
    if (ImGui::Selectable(automatic.c_str(), !app.custom_resolution && s.ResolutionX == 0)) {
      app.custom_resolution = false;
      s.ResolutionX = s.ResolutionY = 0;
    }
    // Walks the modes backwards, so the last one in the list is offered first.
    for (auto it = app.display_modes.rbegin(); it != app.display_modes.rend(); ++it) {
      const std::string text = resolution_label(it->first, it->second, mode);
      const bool chosen = !app.custom_resolution && s.ResolutionX == it->first && s.ResolutionY == it->second;
      if (ImGui::Selectable(text.c_str(), chosen)) {
        app.custom_resolution = false;
        s.ResolutionX = it->first;
        s.ResolutionY = it->second;
      }
    }
    if (ImGui::Selectable("Custom", app.custom_resolution)) {
      app.custom_resolution = true;
      // Custom starts from the size chosen before. Coming from automatic there is none, so the
      // fields start at 1280 by 960.
      if (s.ResolutionX == 0) {
        s.ResolutionX = 1280;
        s.ResolutionY = 960;
      }
    }
    ImGui::EndCombo();
  }
  end_row(app, tip);
  if (!app.custom_resolution) return;

  // The typed resolution: two fields at the control column.
  ImGui::SetCursorPosX(start + label_column(app));
  ImGui::PushID("Resolution");
  const ImGuiStyle& style = ImGui::GetStyle();
  // Two equal fields, the "x" and two gaps fill the control width: with 300, an "x" of 7 and gaps
  // of 8, each field gets (300 - 7 - 16) / 2 = 138.5.
  const float field = (control_width(app) - ImGui::CalcTextSize("x").x - 2.0f * style.ItemSpacing.x) / 2.0f;
  ImGui::SetNextItemWidth(field);
  ImGui::InputInt("##width", &s.ResolutionX, 0, 0);
  ImGui::SameLine();
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted("x");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(field);
  ImGui::InputInt("##height", &s.ResolutionY, 0, 0);
  ImGui::PopID();
  // Waits until no widget is active, so a half-typed number such as the 1 of 1920 is not clamped
  // while the user is still typing.
  if (!ImGui::IsAnyItemActive()) clamp_custom_resolution(s.ResolutionX, s.ResolutionY);
}

void frame_rate_rows(App& app) {
  Settings& s = app.settings;
  // A stored rate other than 60 or 120 shows as the first entry, but becomes 30 only if the user
  // makes a choice.
  std::int32_t rate = s.FrameRate == 120 ? 2 : s.FrameRate == 60 ? 1 : 0;
  if (combo_row(app, "Frame rate", "Game speed is the same at every rate. Menus run at 30.", rate, kRates))
    s.FrameRate = rate == 2 ? 120 : rate == 1 ? 60 : 30;

  const float refresh = sdl3::desktop_refresh_hz();
  if (judder_warning(s, refresh)) {
    char note[64];
    // The rate is rounded for display, so 143.86 reads as 144.
    std::snprintf(note, sizeof note, "Uneven at %.0f Hz", static_cast<double>(refresh));
    warning_note(note);
    char tip[256];
    std::snprintf(tip, sizeof tip,
                  "Your display runs at %.0f Hz, which is not a multiple of %d, so some frames show longer than "
                  "others. Turn V-Sync off, set the display to a multiple of %d Hz, or ignore this on a G-Sync or "
                  "FreeSync display.",
                  static_cast<double>(refresh), s.FrameRate, s.FrameRate);
    app.tooltip(tip);
  }

  // "Driver default" is entry 0 here and -1 in the setting, "Off" 1 and 0, "On" 2 and 1.
  std::int32_t vsync = s.VSync + 1;
  if (combo_row(app, "V-Sync", "On caps the frame rate at the display's refresh rate.", vsync, kVsync))
    s.VSync = vsync - 1;
}

// Pairs an Auto box with a percentage slider on one setting, where HudSize 0 means automatic.
void hud_scale_row(App& app) {
  Settings& s = app.settings;
  const char* tip = "Auto is the original size up to 1080p and smaller on larger displays.";
  begin_row(app, "HUD scale", tip);
  // The height that automatic sizing goes by: the chosen resolution's, or the desktop's when none
  // is set.
  const int reference = s.ResolutionY >= 1 ? s.ResolutionY : sdl3::desktop_size().second;
  bool automatic = s.HudSize == 0;
  // Unticking stores the size automatic was using, so the slider starts there and the HUD does not
  // jump.
  if (ImGui::Checkbox("Auto##hud", &automatic)) s.HudSize = automatic ? 0 : auto_hud_size(reference);
  app.tooltip(tip);
  ImGui::SameLine();
  // The slider gets what the box leaves of the control width: with 300, a box of 60 and a gap of
  // 8, it is 232 wide.
  const float used = ImGui::GetItemRectSize().x + ImGui::GetStyle().ItemSpacing.x;
  ImGui::SetNextItemWidth(control_width(app) - used);
  ImGui::BeginDisabled(automatic);
  // A local copy, so under Auto the greyed slider can show the size in use while the setting stays
  // 0.
  int size = automatic ? auto_hud_size(reference) : s.HudSize;
  if (ImGui::SliderInt("##hudsize", &size, 50, 150, "%d%%", ImGuiSliderFlags_AlwaysClamp) && !automatic)
    s.HudSize = size;
  ImGui::EndDisabled();
  end_row(app, tip);
}

}  // namespace

// Draws the rows from top to bottom, and later rows read settings that earlier ones may just have
// changed. The mode therefore comes before the resolution, and the aspect ratio before the rows
// that depend on it.
void display_tab(App& app) {
  Settings& s = app.settings;
  section_heading("Screen");
  std::int32_t mode = static_cast<std::int32_t>(s.window_mode());
  if (combo_row(app, "Window mode", nullptr, mode, kModes)) s.set_window_mode(static_cast<WindowMode>(mode));
  resolution_row(app);
  combo_row(app, "Aspect ratio", "Auto matches the window, or the screen in borderless and fullscreen.", s.Aspect,
            kAspectOptions);

  // Aspect 1 is the 4:3 choice. It only greys the field of view and HUD layout rows; their stored
  // values are kept and apply again on a wide picture.
  const bool square = s.Aspect == 1;
  ImGui::BeginDisabled(square);
  checkbox_row(app, "Widescreen FOV",
               "Field of view. On, a wider picture shows more of the level at the sides. Off, it keeps the 4:3 view "
               "and crops the top and bottom.",
               s.FovAdjust);
  ImGui::EndDisabled();
  if (square) dim_note("Not used at 4:3");
  frame_rate_rows(app);

  section_heading("HUD");
  std::int32_t layout = s.HudAnchor ? 1 : 0;
  ImGui::BeginDisabled(square);
  if (combo_row(app, "HUD layout",
                "How the HUD sits on a wide picture. Anchored moves each element to the nearest edge at its "
                "original size.",
                layout, kLayouts))
    s.HudAnchor = layout == 1;
  ImGui::EndDisabled();
  if (square) dim_note("Needs a wide picture");
  hud_scale_row(app);

  // The setting says hide and the box says show, so the value is turned round on the way in and
  // again when it changes.
  bool show_hud = !s.HideHUD;
  if (checkbox_row(app, "Show HUD", "Off hides the score, trick names, timer and tips, for screenshots and video.",
                   show_hud))
    s.HideHUD = !show_hud;
  checkbox_row(app, "Grind balance meter", "The balance bar from the PlayStation version, shown while grinding.",
               s.GrindMeter);
  checkbox_row(app, "Show song title",
               "Shows the band and title at the bottom left when a song starts in a level, for the game's own songs "
               "and your custom ones.",
               s.MusicNowPlaying);
  checkbox_row(app, "FPS counter", nullptr, s.ShowFPS);
}

}  // namespace bowlside2
