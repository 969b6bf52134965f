// The launcher's entry: the launcher with its screens and its settings page.

#include "launcher/main/launcher_main.h"
#include "launcher/screens/install_screens.h"
#include "launcher/settings_page/settings_tabs.h"

int main(int argc, char** argv) {
  return bowlside2::run_launcher(argc, argv, [](bowlside2::App& app) {
    bowlside2::install_screens(app);
    bowlside2::install_settings_page(app);
  });
}
