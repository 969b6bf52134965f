#include "launcher/main/app.h"
#include "launcher/settings_page/settings_tabs.h"

namespace bowlside2 {

void install_settings_page(App& app) {
  // In the tab bar's order: Display, Graphics, Audio, Controls, Gameplay, System, Advanced.
  auto& tabs = app.hooks.pages.settings_tabs;
  tabs[0] = display_tab;
  tabs[1] = graphics_tab;
  tabs[2] = audio_tab;
  tabs[3] = controls_tab;
  tabs[4] = gameplay_tab;
  tabs[5] = system_tab;
  tabs[6] = advanced_tab;
  app.hooks.pages.presets_bar = presets_bar;
  app.hooks.pages.update_notices = update_notices;
}

}  // namespace bowlside2
