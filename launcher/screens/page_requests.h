#pragma once
// The one-shot page request of the command line ("--page NAME"): sections,
// settings tabs and their aliases, dialogs and the demonstration states
// that screenshots use.

#include <array>
#include <cstdint>
#include <string>

namespace bowlside2 {

class App;

struct SettingsTab {
  const char* label;
  const char* id;
};

// The settings tabs in the tab bar's order.
inline constexpr std::array<SettingsTab, 7> kSettingsTabs = {{{"Display", "display"},
                                                              {"Graphics", "graphics"},
                                                              {"Audio", "audio"},
                                                              {"Controls", "controls"},
                                                              {"Gameplay", "gameplay"},
                                                              {"System", "system"},
                                                              {"Advanced", "advanced"}}};

// The index of the settings tab of that identifier; -1 for none.
std::int32_t settings_tab_index(const std::string& id);

// The sessions lines the "lastrun" and "crash" requests show.
inline constexpr const char* kDemoLastRunLine = "2026-01-01 12:00:00 | OK | played 3 min 12 s | folder runs\\x";
inline constexpr const char* kDemoCrashLine =
    "2026-01-01 12:00:00 | CRASH (3221225477) | played 12 s | folder runs\\2026-01-01_12-00-00_CRASH-3221225477 | "
    "build 2026-01-01 | Access violation reading 0x00000010";

// Steps 3 to 5 of the main screen: the request table, the tab aliases and
// a tab identifier opening Settings.
void take_page_request(App& app);

}  // namespace bowlside2
