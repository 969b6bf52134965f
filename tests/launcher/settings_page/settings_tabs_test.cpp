// The settings tabs drawn on the main screen of a launcher window: the
// custom resolution's clamps, the soundtrack scan on first display, the
// folders' switches, and the reset to defaults with its defaults test.

#include <gtest/gtest.h>

#include <memory>

#include "launcher/screens/page_requests.h"
#include "launcher/settings_page/reset_defaults.h"
#include "launcher/settings_page/settings_tabs.h"
#include "tests/launcher/screens/screens_fixture.h"

namespace bowlside2::testing {
namespace {

// Puts the launcher on its main screen with the settings page installed. The base set-up has to
// run first, because install_settings_page fills the hooks of the app it creates. The tests then
// drive the page as a user would: they set a request or a setting, draw frames, and read back what
// the page made of it.
class SettingsTabs : public Screens {
 protected:
  void SetUp() override {
    Screens::SetUp();
    install_settings_page(*app);
    on_main_screen();
  }

  // Opens the tab by its page name and draws two frames.
  void show(const char* tab) {
    // The page name is only a request, so the section and tab index are checked after the frames
    // have taken it. A fatal assertion in here leaves just this helper; the calling test goes on.
    app->page = tab;
    frames(2);
    ASSERT_EQ(app->section, 1);
    ASSERT_EQ(kSettingsTabs[static_cast<std::size_t>(app->settings_tab)].id, std::string(tab));
  }

  // Stands in for a soundtrack file with four bytes. The parent folders are made first, so a
  // nested path such as "a/b/two.bik" works in an empty music root.
  void song(const fs::path& relative) {
    fs::create_directories((app->music_root() / relative).parent_path());
    plankrun::testing::write_file(app->music_root() / relative, "BIKi");
  }
};

TEST_F(SettingsTabs, EveryTabIsInstalledAndDraws) {
  for (const char* tab : {"display", "graphics", "audio", "controls", "gameplay", "system", "advanced"}) {
    SCOPED_TRACE(tab);
    show(tab);
  }
  const auto& tabs = app->hooks.pages.settings_tabs;
  EXPECT_TRUE(app->hooks.pages.presets_bar);
  // Drawing alone would not show a tab left without a hook, so each slot is also checked for being
  // filled.
  for (std::size_t i = 0; i < tabs.size(); ++i) EXPECT_TRUE(tabs[i]) << kSettingsTabs[i].id;
}

TEST_F(SettingsTabs, ControlsSubTabRequestsAreTakenOnce) {
  for (const char* request : {"keyboard", "hotkeys", "gamepad"}) {
    SCOPED_TRACE(request);
    app->page = request;
    frames(2);
    EXPECT_EQ(app->section, 1);
    // The three sub-tabs have no entry of their own among the tabs: every request lands on tab 3,
    // and controls_tab_request carries which sub-tab to open. Were it not emptied, it would force
    // the same sub-tab again on later frames.
    EXPECT_EQ(app->settings_tab, 3);
    EXPECT_TRUE(app->controls_tab_request.empty()) << "honoured once, then emptied";
  }
  // Without key tables the Controller and Keyboard sub-tabs show only the
  // error, and the hotkeys still draw.
  app->retail_tables.reset();
  app->tables_error = "Zalbo2.exe is missing";
  for (const char* request : {"gamepad", "keyboard", "hotkeys"}) {
    app->page = request;
    frames(2);
    EXPECT_EQ(app->settings_tab, 3);
  }
}

// With these two flags ImGui ignores the id and looks through the whole popup stack, so the empty
// name matches whichever popup is open.
bool any_popup_open() { return ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel); }

TEST_F(SettingsTabs, TheResetRequestOpensTheModalOnceAndEscapeClosesIt) {
  app->settings.MSAA = 0;  // something to reset
  // Copied after the MSAA change, so the comparison at the end would notice a reset that went
  // through by mistake.
  const Settings before = app->settings;
  app->page = "reset";
  frames(3);
  EXPECT_EQ(app->settings_tab, 5);
  EXPECT_FALSE(app->reset_prompt) << "the request is taken";
  EXPECT_TRUE(any_popup_open());
  // The key is held for one frame and let go before the check, so that ImGui sees both the press
  // and the release.
  key(SDL_SCANCODE_ESCAPE);
  frames(1);
  key(SDL_SCANCODE_ESCAPE, 0, false);
  frames(2);
  EXPECT_FALSE(any_popup_open());
  EXPECT_EQ(app->section, 1) << "Escape closed the modal, not the page";
  EXPECT_EQ(app->settings, before) << "Cancel changes nothing";
}

TEST_F(SettingsTabs, TheUpdateCardDrawsInEveryInstallState) {
  EXPECT_TRUE(app->hooks.pages.update_notices);
  app->update_failed = true;
  app->update_check = UpdateCheck::answered(UpdateCheck::newer, "v9.9", update::Release{"v9.9", "Faster.\nFixes.", 0});
  app->page = "display";
  frames(2);
  for (UpdateInstall::State state :
       {UpdateInstall::downloading, UpdateInstall::unpacking, UpdateInstall::ready, UpdateInstall::failed}) {
    app->update_install = std::make_shared<UpdateInstall>("v9.9", app->layout.root(), 0);
    // A new UpdateInstall is downloading already, so only the other three states are reached
    // through finish().
    if (state != UpdateInstall::downloading) app->update_install->finish(state, "the download broke off");
    frames(2);
    EXPECT_EQ(app->update_install->state(), state);
  }
  EXPECT_TRUE(app->update_failed) << "only OK hides the failed-update notice";
}

TEST_F(SettingsTabs, TypedResolutionIsClampedOnceNoFieldIsEdited) {
  // One case lies below both minimums, one above both maximums and one inside: 100 x 100 becomes
  // 640 x 480, 20000 x 20000 becomes 16384 x 16384, and 1600 x 900 is left alone.
  const struct {
    std::int32_t w, h, want_w, want_h;
  } cases[] = {{100, 100, 640, 480}, {20000, 20000, 16384, 16384}, {1600, 900, 1600, 900}};
  for (const auto& c : cases) {
    app->custom_resolution = true;
    app->settings.ResolutionX = c.w;
    app->settings.ResolutionY = c.h;
    show("display");
    EXPECT_EQ(app->settings.ResolutionX, c.want_w);
    EXPECT_EQ(app->settings.ResolutionY, c.want_h);
  }
  // Without the custom flag nothing is clamped: 0 x 0 stays automatic.
  app->custom_resolution = false;
  // A clamp here would turn the zeros into 640 x 480 and lose the automatic resolution.
  app->settings.ResolutionX = app->settings.ResolutionY = 0;
  show("display");
  EXPECT_EQ(app->settings.ResolutionX, 0);
}

TEST_F(SettingsTabs, TheMusicFolderIsScannedOnceOnFirstDisplay) {
  song("a/one.bik");
  song("a/b/two.bik");
  song("a/b/three.bik");
  EXPECT_FALSE(app->music_scanned);
  show("display");
  EXPECT_FALSE(app->music_scanned) << "only the Audio tab scans";
  show("audio");  // custom soundtrack off: the list is disabled but still scanned
  ASSERT_TRUE(app->music_scanned);
  // Three songs give two entries, because the list is by folder and a nested folder is named by
  // its path from the music root. "a" holds one track of its own; the two in "a/b" are not counted
  // under it.
  ASSERT_EQ(app->music_folders.size(), 2u);
  EXPECT_EQ(app->music_folders[0].name, "a");
  EXPECT_EQ(app->music_folders[1].name, "a/b");
  EXPECT_EQ(app->music_folders[1].tracks.size(), 2u);

  song("c/four.bik");
  show("audio");
  EXPECT_EQ(app->music_folders.size(), 2u) << "songs added later show only after Rescan";
  rescan_music(*app);
  EXPECT_EQ(app->music_folders.size(), 3u);
}

TEST_F(SettingsTabs, NoMusicFolderDrawsAndLeavesNothingScanned) {
  app->settings.CustomMusic = true;
  show("audio");
  // The flag tells that a scan has run, not that it found anything, so a missing folder still
  // counts as scanned.
  EXPECT_TRUE(app->music_scanned);
  EXPECT_TRUE(app->music_folders.empty());
  EXPECT_FALSE(fs::exists(app->music_root())) << "only Open folder makes the folder";
}

TEST_F(SettingsTabs, ResetKeepsTheQuickStartAndRestoresDefaultBindings) {
  ASSERT_TRUE(app->retail_tables) << app->tables_error;
  app->settings = default_settings();
  app->bindings = app->retail_tables->defaults;
  // With no pack in place a reset leaves this setting off, so off is also what the defaults test
  // must accept here.
  app->settings.UpscaledTextures = false;
  EXPECT_TRUE(settings_at_defaults(*app));

  app->settings.ShuffleLevel = true;
  // QuickLevel stays at 5 to the end of the test while later checks pass, so the shuffle alone
  // makes this one fail.
  app->settings.QuickLevel = 5;
  EXPECT_FALSE(settings_at_defaults(*app)) << "the level shuffle is not kept by a reset";

  // Turned off again so that the changed keys are the only difference left for the next check.
  app->settings.ShuffleLevel = false;
  app->bindings.keys[0] = {0x39, 0, 0};
  app->bindings.keys[1] = {0x20, 0, 0};
  EXPECT_FALSE(settings_at_defaults(*app)) << "changed keys";

  app->settings.ShuffleLevel = true;
  app->settings.MSAA = 0;
  // An old status text is left standing to show that the reset clears it, along with the settings
  // and the keys.
  app->status = "Saved.";
  apply_settings_reset(*app);
  EXPECT_FALSE(app->settings.ShuffleLevel);
  EXPECT_EQ(app->settings.QuickLevel, 5);
  EXPECT_EQ(app->settings.MSAA, default_settings().MSAA);
  EXPECT_EQ(app->bindings.keys, app->retail_tables->defaults.keys);
  EXPECT_TRUE(app->status.empty());
  EXPECT_TRUE(settings_at_defaults(*app));
  EXPECT_TRUE(app->settings_dirty()) << "the automatic save writes the reset";
}

TEST_F(SettingsTabs, WithoutKeyTablesTheDefaultsTestIgnoresTheBindings) {
  // The default keys live in these tables. Without them there is nothing to compare or restore, so
  // a changed key neither fails the defaults test nor is touched by a reset.
  app->retail_tables.reset();
  app->settings = default_settings();
  app->bindings.keys[0] = {0x39, 0, 0};
  EXPECT_TRUE(settings_at_defaults(*app));
  apply_settings_reset(*app);
  EXPECT_EQ(app->bindings.keys[0][0], 0x39) << "a reset changes the settings only";
}

TEST_F(SettingsTabs, AResetTurnsUpscaledTexturesOnOnlyWithAReadyPack) {
  app->settings.UpscaledTextures = true;
  apply_settings_reset(*app);
  EXPECT_FALSE(app->settings.UpscaledTextures) << "no pack";

  fs::create_directories(app->layout.upscaled());
  plankrun::testing::write_file(app->layout.upscaled() / "0001.png", "PNG");
  plankrun::testing::write_file(app->layout.upscaled() / "stamp.txt", "done");
  // The readiness is remembered behind this flag. Clearing it makes the second reset look at the
  // new files instead of reusing the "no pack" found by the first.
  app->upscale_readiness_valid = false;
  apply_settings_reset(*app);
  EXPECT_TRUE(app->settings.UpscaledTextures);
}

}  // namespace
}  // namespace bowlside2::testing
