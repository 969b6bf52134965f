// The command line's page requests as the main screen takes them: the
// table, the tab aliases, the console preview and a request that names
// nothing.

#include "launcher/screens/page_requests.h"

#include "tests/launcher/screens/screens_fixture.h"

namespace bowlside2::testing {
namespace {

// Calls take_page_request without drawing a frame, so the table shows exactly what that step
// leaves in app->page. A plain section uses the request up; a settings tab stays there under the
// tab's own name, so "sound" becomes "audio". "Settings" matches nothing and is left unchanged.
TEST_F(Screens, PageRequestsOpenTheirSectionAndTab) {
  const struct {
    const char* request;
    std::int32_t section;
    const char* page_after;  // what stays for the tab bar after the first frame's request step
    const char* controls_tab;
  } cases[] = {
      {"home", 0, "", ""},          {"quickstart", 0, "", ""},        {"settings", 1, "", ""},
      {"stats", 3, "", ""},         {"scores", 2, "", ""},            {"combos", 2, "", ""},
      {"session", 2, "", ""},       {"sound", 1, "audio", ""},        {"game", 1, "gameplay", ""},
      {"files", 1, "system", ""},   {"gamepad", 1, "controls", "gamepad"},
      {"keyboard", 1, "controls", "keyboard"},                         {"hotkeys", 1, "controls", "hotkeys"},
      {"display", 1, "display", ""}, {"reset", 1, "system", ""},      {"update", 1, "system", ""},
      {"Settings", 0, "Settings", ""},  // case-sensitive: no entry
  };
  on_main_screen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request);
    // Put back for each row, because the rows share one App and an earlier section would hide a
    // request that does nothing.
    app->section = 0;
    app->controls_tab_request.clear();
    app->page = c.request;
    take_page_request(*app);
    EXPECT_EQ(app->section, c.section);
    EXPECT_EQ(app->page, c.page_after);
    EXPECT_EQ(app->controls_tab_request, c.controls_tab);
  }
}

// The requests run one after another on the same App. "speedrun" therefore also shows the section
// going back to 0 from the 1 that "update" left.
TEST_F(Screens, RequestsWithEffectsBeyondASection) {
  on_main_screen();
  app->page = "combos";
  take_page_request(*app);
  EXPECT_EQ(app->board_tab, 3);
  EXPECT_EQ(app->board_level, -1);

  app->page = "reset";
  take_page_request(*app);
  EXPECT_TRUE(app->reset_prompt);

  app->page = "update";
  take_page_request(*app);
  // Stops the test here if no check was made, since the next lines go through the pointer. The
  // state and version are fixed ones for showing the page.
  ASSERT_TRUE(app->update_check);
  EXPECT_EQ(app->update_check->state(), UpdateCheck::newer);
  EXPECT_EQ(app->update_check->latest(), "v9.9");

  app->page = "speedrun";
  take_page_request(*app);
  EXPECT_TRUE(app->speed_run_choice_open);
  EXPECT_EQ(app->section, 0);

  app->page = "banner";
  take_page_request(*app);
  EXPECT_TRUE(app->new_best_badge);

  // A height of 1080 makes recommended_scale answer 2, which the dialog then starts with.
  app->settings.ResolutionY = 1080;
  app->page = "upscale";
  take_page_request(*app);
  EXPECT_EQ(app->page, "graphics");
  EXPECT_EQ(app->upscale_scale, 2) << "no finished pack: the scale suits the display";
  EXPECT_TRUE(app->upscale_dialog);

  app->page = "specials";
  take_page_request(*app);
  EXPECT_EQ(app->trick_page, 4);
  EXPECT_EQ(app->section, 4);
}

// The part before the colon is handled in the first frame and taken off, leaving "scores" in
// app->page. That is read as an ordinary request one frame later, which is why the section is
// still 0 in between.
TEST_F(Screens, AConsolePadRequestPreviewsConsoleModeThenOpensItsPageNextFrame) {
  on_main_screen();
  app->page = "consolepad:scores";
  frames(1);
  EXPECT_TRUE(app->console);
  EXPECT_TRUE(app->pad_active);
  EXPECT_EQ(app->pad_type, 3);
  EXPECT_FALSE(app->settings.ConsoleMode) << "a preview is not remembered";
  EXPECT_EQ(app->page, "scores");
  EXPECT_EQ(app->section, 0);
  frames(1);
  EXPECT_EQ(app->section, 2);
  EXPECT_TRUE(app->page.empty());

  app->console = false;
  app->page = "console";
  frames(1);
  EXPECT_TRUE(app->console);
  EXPECT_FALSE(app->pad_active) << "only \"consolepad\" counts the input as a pad's";
  EXPECT_TRUE(app->page.empty());
}

// take_page_request leaves a name it doesn't know alone, however many frames pass. Showing section
// 1 is what clears it, so the text can't linger and act on a later visit.
TEST_F(Screens, AnUnknownRequestStaysUntilSettingsIsShown) {
  on_main_screen();
  app->page = "nowhere";
  frames(3);
  EXPECT_EQ(app->page, "nowhere");
  EXPECT_EQ(app->section, 0);
  app->section = 1;
  frames(1);
  EXPECT_TRUE(app->page.empty());
}

// Escape goes back to section 0 and asks for the focus to be set anew. The release matters for the
// second half: without it the next press would not count as a new one.
TEST_F(Screens, EscapeLeavesASectionButNotWhileAPopupIsOpen) {
  on_main_screen();
  app->section = 3;
  frames(1);
  key(SDL_SCANCODE_ESCAPE);
  frames(1);
  key(SDL_SCANCODE_ESCAPE, 0, false);
  EXPECT_EQ(app->section, 0);
  EXPECT_TRUE(app->focus_reset);

  app->section = 2;
  // An open popup has the first claim on Escape, so the section below must stay at 2.
  app->capture.active = true;  // the Bind popup opens
  frames(1);
  key(SDL_SCANCODE_ESCAPE);
  frames(1);
  EXPECT_EQ(app->section, 2);
}

}  // namespace
}  // namespace bowlside2::testing
