// The Gameplay tab (how a run starts and plays) and the Advanced tab (the
// weather details of a Quick Start with a time of day or a weather).

#include <imgui.h>

#include <array>
#include <string_view>

#include "launcher/core/settings_options.h"
#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/widgets.h"
#include "launcher/settings_page/setting_rows.h"
#include "launcher/settings_page/settings_tabs.h"

namespace bowlside2 {

namespace {

// Draws two settings tabs as rows bound straight to fields of the app's settings. The row helpers
// take each field by reference and write into it when the user changes the control, so there is no
// apply step here and the returned "changed" flags are not needed. Both functions keep no state of
// their own and are installed as tab callbacks, to be called again for every frame in which their
// tab is drawn.
constexpr std::array<std::string_view, 2> kCameras = {"Default (close)", "Alternate (far)"};

}  // namespace

// The combos store a position, not a text, so the order of the option arrays is part of the saved
// meaning: with kCameras, 0 is the close camera and 1 the far one. Swapping two entries would
// change what existing settings mean.
void gameplay_tab(App& app) {
  Settings& s = app.settings;
  section_heading("Skating");
  combo_row(app, "Autokick",
            "Pushes the skater along without kicking. Game setting leaves it to the in-game options.", s.Autokick,
            kSwitchOptions);
  combo_row(app, "Starting camera",
            "The camera each level starts with. The camera button still switches between the two.", s.DefaultCamera,
            kCameras);
  section_heading("Game");
  checkbox_row(app, "Pause when unfocused",
               "Opens the pause menu when you switch to another window during a level.", s.PauseOnFocusLoss);
  checkbox_row(app, "Intro movies", "Plays the intro movies when the game starts.", s.PlayMovies);
  section_heading("Unlocks");
  checkbox_row(app, "All cheats",
               "Every cheat can be switched on in Options > Cheats. Your career save is not changed.",
               s.UnlockCheats);
  checkbox_row(app, "All movies",
               "Every movie can be played from Options > Movies. Your career save is not changed.", s.UnlockMovies);
}

// No row is greyed out here, whatever weather is chosen; the text at the end tells the user when
// the values count.
void advanced_tab(App& app) {
  Settings& s = app.settings;
  section_heading("Rain and snow");
  slider_row(app, "Intensity", "How hard it rains or snows.", s.WeatherIntensity, 0, 10);
  // The only slider here with a negative side: the sign picks the direction along the axis and the
  // size the strength, so -10 and 10 are equally strong and opposite.
  slider_row(app, "Wind",
             "The slant of the rain and the drift of the snow, along the level's x axis. 0 falls straight down.",
             s.WeatherWind, -10, 10);
  section_heading("Rain");
  slider_row(app, "Wet ground",
             "How wet the open ground gets in the rain: darker paint, a shine of the sky at a low angle, puddles and "
             "rings where the drops land. Under a roof the ground stays dry. 0 is off.",
             s.WetGround, 0, 10);
  section_heading("Snow");
  slider_row(app, "Snow cover",
             "How much snow lies on the open ground: patches at first, more as the run goes on; never on steep faces, "
             "and the paint shows through a little. 0 is off.",
             s.SnowCover, 0, 10);
  section_heading("Sound");
  slider_row(app, "Weather sound",
             "Rain, rain on the roof when you are under one, and wind, under the game's own effects volume. 0 is off.",
             s.WeatherSound, 0, 10);
  checkbox_row(app, "Crickets at night",
               "A couple of crickets on a clear night in an outdoor level, with Default weather and a time of day.",
               s.Crickets);
  ImGui::Spacing();
  coloured_wrapped(kDim,
                   "These apply only to a Quick Start with a weather or a time of day (the home page's Time and "
                   "weather). Career never gets them.");
}

}  // namespace bowlside2
