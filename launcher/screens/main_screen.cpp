// The main screen: the crash card and the update notices, the page
// request, one of the five sections, Escape back to Home and the footer.

#include "launcher/screens/main_screen.h"

#include <SDL.h>
#include <imgui.h>

#include "launcher/main/app.h"
#include "launcher/main/ui_style.h"
#include "launcher/screens/crash_card.h"
#include "launcher/screens/page_requests.h"
#include "launcher/screens/widgets.h"

namespace bowlside2 {

namespace {

constexpr ImGuiWindowFlags kPlainRegion =
    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBackground;

// Skips a hook that nobody has filled, because calling an empty std::function throws
// std::bad_function_call.
template <typename Hook, typename... Args>
void run(const Hook& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

// Draws the popup from two flags. quit_prompt is a one-shot request that opens it, and
// quit_popup_opening marks its first drawn frame, when the Quit button takes the focus and Escape
// and B are ignored.
void quit_confirmation(App& app) {
  constexpr const char* kTitle = "Quit Bowlside2?";
  if (app.quit_prompt) {
    app.quit_prompt = false;
    ImGui::OpenPopup(kTitle);
    app.quit_popup_opening = true;
  }
  if (!ImGui::BeginPopupModal(kTitle, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
    // ImGui allows EndPopup only after a successful begin, so this path clears the opening mark
    // and leaves at once.
    app.quit_popup_opening = false;
    return;
  }
  const bool opening = app.quit_popup_opening;
  const float s = app.ui_scale;
  ImGui::TextUnformatted("Close the launcher and go back to the desktop?");
  ImGui::Spacing();
  const ImVec2 size(150.0f * s, 1.4f * ImGui::GetFrameHeight());
  if (opening) ImGui::SetKeyboardFocusHere();
  if (ImGui::Button("Quit", size)) {
    // Only a flag is set here, so the rest of the frame is still drawn to its end.
    app.quit = true;
    ImGui::CloseCurrentPopup();
  }
  ImGui::SameLine();
  bool close = ImGui::Button("Stay", size);
  // The press that asked for the popup must not close it on its first frame.
  if (!opening && (escape_pressed() || (app.pad.pressed & (1u << SDL_CONTROLLER_BUTTON_B)) != 0)) close = true;
  if (close) ImGui::CloseCurrentPopup();
  app.quit_popup_opening = false;
  ImGui::EndPopup();
}

void home_section(App& app) {
  // One value both reserves the space and draws the bar, so the two cannot disagree. With no
  // status text outside console mode, the columns get the full height.
  const bool footer = !app.status.empty() || app.console;
  ImGui::BeginChild("##home", ImVec2(0.0f, footer ? -footer_height() : 0.0f), false,
                    kPlainRegion | ImGuiWindowFlags_NavFlattened);
  app.home_page();
  ImGui::EndChild();
  if (footer) app.footer_bar();
  quit_confirmation(app);
}

void settings_section(App& app) {
  if (ImGui::BeginTabBar("##sections")) {
    for (std::size_t i = 0; i < kSettingsTabs.size(); ++i) {
      // A tab is forced to the front either by its identifier in app.page or by its index in
      // settings_tab_requested.
      const bool wanted = app.page == kSettingsTabs[i].id ||
                          static_cast<std::int32_t>(i) == app.settings_tab_requested;
      if (!ImGui::BeginTabItem(kSettingsTabs[i].label, nullptr, wanted ? ImGuiTabItemFlags_SetSelected : 0))
        continue;
      app.settings_tab = static_cast<std::int32_t>(i);
      ImGui::BeginChild("##page", ImVec2(0.0f, -footer_height()), false, ImGuiWindowFlags_AlwaysUseWindowPadding);
      // Hooks pair with kSettingsTabs by position, so reordering that table means reordering the
      // hooks too.
      run(app.hooks.pages.settings_tabs[i], app);
      ImGui::EndChild();
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  // Both requests last for one drawing of the tab bar. If they stayed, SetSelected would pull the
  // user back to the same tab on every frame.
  app.page.clear();
  app.settings_tab_requested = -1;
}

void tricks_section(App& app) {
  title_text("Edit Tricks", 1.25f);
  dim_wrapped(
      "One set of tricks for every skater in a Quick Start, chosen on the Quick Start page. Career keeps each "
      "skater's own tricks.");
  ImGui::Separator();
  ImGui::BeginChild("##trickspage", ImVec2(0.0f, -footer_height()), false, ImGuiWindowFlags_AlwaysUseWindowPadding);
  run(app.hooks.pages.tricks_page, app);
  ImGui::EndChild();
}

// A page region that keeps the footer's height free.
void page_region(App& app, const std::function<void(App&)>& page, const char* id) {
  ImGui::BeginChild(id, ImVec2(0.0f, -footer_height()));
  run(page, app);
  ImGui::EndChild();
}

}  // namespace

float footer_height() {
  // With a frame height of 20 and a vertical spacing of 4 this gives 32 + 12 + 1 = 45 pixels.
  // Callers pass it negated as a child's height, which leaves that much room at the bottom.
  return 1.6f * ImGui::GetFrameHeight() + 3.0f * ImGui::GetStyle().ItemSpacing.y + 1.0f;
}

bool escape_pressed() { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false); }

bool any_popup_open() { return ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup); }

void App::main_screen() {
  if (crash_visible) crash_card(*this);
  run(hooks.pages.update_notices, *this);
  // Runs before the section is read, so a requested section is drawn in this same frame.
  take_page_request(*this);
  // A copy, because a page may change the section while it is drawn. The steps after the switch
  // must go by the section that was really on screen.
  const std::int32_t shown = section;
  // A popup that a page closes on this Escape press was open when the frame began.
  const bool popup_was_open = any_popup_open();
  switch (shown) {
    case 0: home_section(*this); break;
    case 2: page_region(*this, hooks.pages.scores_page, "##scores"); break;
    case 3: page_region(*this, hooks.pages.stats_page, "##stats"); break;
    case 4: tricks_section(*this); break;
    default: settings_section(*this); break;
  }
  // Home draws its own footer and has no section to go back to.
  if (shown == 0) return;
  // An active item, such as a text field being edited, and a running key capture keep Escape for
  // themselves.
  if (escape_pressed() && !ImGui::IsAnyItemActive() && !popup_was_open && !any_popup_open() && !capture.active) {
    section = 0;
    focus_reset = true;
  }
  footer_bar();
}

}  // namespace bowlside2
