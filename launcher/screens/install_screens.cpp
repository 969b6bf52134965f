/*
 * Fills the App's table of frame hooks with the functions that draw the screens and read the pad
 * and console keys. Free functions go in directly, while App's own members are wrapped in small
 * lambdas that take the App as a parameter. The page hooks are left to install_pages.
 */
#include "launcher/screens/install_screens.h"

#include <imgui.h>

#include "launcher/main/app.h"
#include "launcher/pages/install_pages.h"
#include "launcher/screens/console_controls.h"
#include "launcher/screens/header.h"
#include "launcher/screens/task_dialog.h"

namespace bowlside2 {

void install_screens(App& app) {
  FrameHooks& hooks = app.hooks;
  hooks.console_and_pad = [](App& a) {
    const ImGuiIO& io = ImGui::GetIO();
    // The pad gets ImGui's clock and key repeat settings, so both inputs share one set of timings.
    read_pad(a, ImGui::GetTime(), io.KeyRepeatDelay, io.KeyRepeatRate);
    console_keys(a);
    console_upkeep(a);
    pad_shortcuts(a);
    a.home_nav_fallback();
  };
  hooks.navigation_switches = navigation_switches;
  hooks.begin_root = begin_root;
  hooks.end_root = end_root;
  hooks.main_screen = [](App& a) { a.main_screen(); };
  hooks.game_files_page = [](App& a) { a.game_files_page(); };
  hooks.task_dialog = task_dialog;
  hooks.upscale_dialog = upscale_dialog;
  hooks.capture_dialog = capture_dialog;
  hooks.note_crash = [](App& a, const std::string& line) { a.note_crash(line); };
  install_pages(app);  // Home's columns and the record pages
}

}  // namespace bowlside2
