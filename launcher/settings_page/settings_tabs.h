#pragma once
// The tabs of the Settings section, each drawn for one frame, and the
// installation of the tabs into the App's page hooks.

#include <string>

namespace bowlside2 {

class App;

void display_tab(App& app);
void graphics_tab(App& app);
void audio_tab(App& app);
void controls_tab(App& app);
void gameplay_tab(App& app);
void system_tab(App& app);
void advanced_tab(App& app);

// Whether this launcher may replace itself with a release: it runs from the
// install root, where "Bowlside2" is a regular file beside the Build folder.
bool system_can_self_update(const App& app);

// The main screen's notices of a failed update and of a newer release.
void update_notices(App& app);

// The project's latest-release page; empty when the build names no project page.
std::string latest_release_page();

// The binding read problems and the conflicts of the current bindings.
void binding_problems_box(App& app);

// The Settings footer's presets row and its modals.
void presets_bar(App& app);

// Scans the music folder again and keeps the result.
void rescan_music(App& app);

// Fills the settings tabs of `app.hooks.pages`.
void install_settings_page(App& app);

}  // namespace bowlside2
