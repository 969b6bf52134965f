/*
 * Turns the name in app.page into a section, a dialog or a prepared demonstration state. The name
 * passes through three stages in order: the table of requests, the aliases and the settings tab
 * identifiers. Requests that are complete clear the name, while others rewrite it to a tab
 * identifier for the later stages to pick up. Such an identifier stays in app.page until the
 * Settings tab bar has selected its tab and clears it.
 */
#include "launcher/screens/page_requests.h"

#include <utility>

#include "launcher/main/app.h"
#include "launcher/main/sdl_adapter.h"
#include "launcher/screens/task_dialog.h"

namespace bowlside2 {

namespace {

constexpr std::int32_t kCombosBoard = 3;
constexpr std::int32_t kSpecialsPage = 4;
constexpr std::int32_t kXboxOnePad = 3;

constexpr std::array<std::pair<const char*, const char*>, 6> kTabAliases = {{{"sound", "audio"},
                                                                             {"game", "gameplay"},
                                                                             {"files", "system"},
                                                                             {"gamepad", "controls"},
                                                                             {"keyboard", "controls"},
                                                                             {"hotkeys", "controls"}}};

void load_scores(App& app) {
  if (app.hooks.load_scores) app.hooks.load_scores(app);
}

void open_scores(App& app) {
  // Opening the scores reads the file only when it has not been loaded yet.
  if (!app.scores_loaded) load_scores(app);
  app.board_level = -1;
  app.section = 2;
}

// The last record of the scores file counts as the last run's.
void last_record_is_last_run(App& app) {
  load_scores(app);
  // With 5 records the mark becomes 4, which leaves exactly one record after it. An empty list is
  // handled apart because size() - 1 would wrap round to a huge number.
  app.scores_before_play = app.scores.empty() ? 0 : app.scores.size() - 1;
}

void home(App& app) {
  app.section = 0;
  app.focus_reset = true;
}

}  // namespace

std::int32_t settings_tab_index(const std::string& id) {
  for (std::size_t i = 0; i < kSettingsTabs.size(); ++i)
    if (id == kSettingsTabs[i].id) return static_cast<std::int32_t>(i);
  return -1;
}

// Safe to call on every frame, since an empty name matches no request, alias or tab.
void take_page_request(App& app) {
  std::string& page = app.page;
  if (!page.empty()) {
    if (page == "home" || page == "quickstart") {
      page.clear();
      home(app);
    } else if (page == "settings") {
      page.clear();
      app.section = 1;
    } else if (page == "speedrun") {
      page.clear();
      home(app);
      app.speed_run_choice_open = true;
    } else if (page == "stats") {
      page.clear();
      if (app.hooks.load_stats) app.hooks.load_stats(app);
      app.section = 3;
    } else if (page == "scores" || page == "combos") {
      // The name is compared before clear(), because page refers to app.page itself and the
      // difference between the two requests would be lost.
      if (page == "combos") app.board_tab = kCombosBoard;
      page.clear();
      open_scores(app);
    } else if (page == "session") {
      last_record_is_last_run(app);
      page.clear();
      open_scores(app);
    } else if (page == "lastrun") {
      last_record_is_last_run(app);
      if (app.hooks.note_last_card) app.hooks.note_last_card(app, kDemoLastRunLine);
      page.clear();
    } else if (page == "crash") {
      app.note_crash(kDemoCrashLine);
      app.report_status.clear();
      app.report_status_error = false;
      page.clear();
    } else if (page == "banner") {
      app.new_best_badge = true;
      app.badge_tab = 0;
      app.badge_cash = false;
      page.clear();
    } else if (page == "update") {
      update::Release release;
      release.tag = "v9.9";
      release.notes =
          "Highlights\n\n- A made-up release for the screenshot, so the notice can be seen.\n- Its notes are the "
          "release text from GitHub, in plain words.";
      // The notice gets a made-up answer, and the name becomes "system" so that the last stage
      // opens that settings tab.
      app.update_check = UpdateCheck::answered(UpdateCheck::newer, "v9.9", release);
      page = "system";
    } else if (page == "reset") {
      page = "system";
      app.reset_prompt = true;
    } else if (page == "upscale") {
      page = "graphics";
      app.upscale_readiness_valid = false;
      const upscale_setup::SetupState& state = app.upscale_state();
      // The recommended scale is preset only while there is no finished pack. With one present,
      // the scale already chosen stays.
      if (state.upscaled == 0 || !state.stamped)
        app.upscale_scale = recommended_scale(app.settings.ResolutionY, sdl3::desktop_size().second);
      app.upscale_dialog = true;
    } else if (page == "tricks" || page == "specials") {
      app.trick_page = page == "specials" ? kSpecialsPage : 0;
      page.clear();
      app.open_trick_editor();
    } else if (page.rfind("console", 0) == 0) {
      // rfind at position 0 is a test for a prefix. "consolepad:sound" marks the pad active and
      // leaves "sound", which the aliases below turn into "audio"; plain "console" leaves an empty
      // name. A request such as "stats" after the colon has missed its branch above and waits for
      // the next call.
      app.pad_active = page.rfind("consolepad", 0) == 0;
      app.pad_type = kXboxOnePad;
      const std::size_t colon = page.find(':');
      page = colon == std::string::npos ? std::string() : page.substr(colon + 1);
      app.console_keeps_window = true;
      app.set_console(true, false);
    }
  }
  // No alias is also a tab identifier, so a name is replaced at most once.
  for (const auto& [alias, tab] : kTabAliases) {
    if (page != alias) continue;
    // Three aliases lead to Controls, so the original word is passed on as well: "keyboard" opens
    // the Controls tab with "keyboard" as the request within it.
    if (std::string(tab) == "controls") app.controls_tab_request = alias;
    page = tab;
  }
  if (settings_tab_index(page) >= 0) app.section = 1;
}

}  // namespace bowlside2
