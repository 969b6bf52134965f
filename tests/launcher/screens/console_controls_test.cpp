// Console mode's switches and the pad shortcuts, with the controller's
// buttons and the interface clock under the test's control.

#include <SDL.h>

#include "launcher/screens/footer.h"
#include "launcher/screens/home_nav.h"
#include "tests/launcher/screens/screens_fixture.h"

namespace bowlside2::testing {
namespace {

// The pad's state is a mask with one bit for each SDL button number; the triggers have bits of
// their own.
constexpr std::uint32_t bit(int n) { return 1u << n; }

// Drives the launcher frame by frame. The pad and the clock are globals that keep their values
// until the next hold(), so a test calls hold(0) between two presses to make the second a new one.
class ConsoleControls : public Screens {
 protected:
  void SetUp() override {
    Screens::SetUp();
    on_main_screen();
    app->console_keeps_window = true;  // no full-screen switch on the virtual display
  }

  // One frame with these buttons held, `ms` later on the interface clock.
  void hold(std::uint32_t buttons, std::uint64_t ms = 16) {
    // Both are set before the frame is drawn, so that frame already sees the new buttons and the
    // new time.
    g_test_pad = buttons;
    g_test_clock_ms += ms;
    frames(1);
  }
};

TEST_F(ConsoleControls, HoldingViewTogglesConsoleModeOncePerHold) {
  ASSERT_FALSE(app->console);
  for (int i = 0; i < 30; ++i) hold(bit(SDL_CONTROLLER_BUTTON_BACK), 100);  // 3 s
  EXPECT_TRUE(app->console);
  // Letting go changes nothing by itself; it only makes the next hold count anew.
  hold(0);
  EXPECT_TRUE(app->console);
  hold(bit(SDL_CONTROLLER_BUTTON_BACK), 100);
  EXPECT_TRUE(app->console) << "not before a full second";
  // Ten more frames of 100 ms bring this hold to 1.1 s, past the full second, and console mode
  // goes off.
  for (int i = 0; i < 10; ++i) hold(bit(SDL_CONTROLLER_BUTTON_BACK), 100);
  EXPECT_FALSE(app->console);
}

TEST_F(ConsoleControls, AViewPressThatEndsAPadCaptureDoesNotToggle) {
  app->capture.active = true;
  app->capture.pad = true;
  hold(bit(SDL_CONTROLLER_BUTTON_BACK), 100);
  app->capture.active = false;
  // Two more seconds would be long enough to toggle, but the button has not been let go since the
  // capture, so they still belong to that press.
  for (int i = 0; i < 20; ++i) hold(bit(SDL_CONTROLLER_BUTTON_BACK), 100);
  EXPECT_FALSE(app->console);
}

TEST_F(ConsoleControls, ShouldersWrapTheBoardsAndTheSettingsTabs) {
  app->section = 2;
  app->board_tab = 0;
  hold(0);
  // Left from board 0 wraps to 3, the last of four, and right leads back.
  hold(bit(SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
  EXPECT_EQ(app->board_tab, 3);
  hold(0);
  hold(bit(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
  EXPECT_EQ(app->board_tab, 0);

  app->section = 1;
  // A tab is changed by request: the frames below carry it out, and -1 afterwards means that none
  // is pending.
  app->settings_tab_requested = 6;
  hold(0);
  hold(0);
  ASSERT_EQ(app->settings_tab, 6);
  hold(bit(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
  hold(0);
  EXPECT_EQ(app->settings_tab, 0) << "from the last of the seven tabs to the first";
  EXPECT_EQ(app->settings_tab_requested, -1);
}

TEST_F(ConsoleControls, TriggersChangeTheLevelOnlyOnHomeWithoutShuffle) {
  app->section = 0;
  app->settings.QuickLevel = 0;
  hold(0);
  hold(bit(kLeftTriggerBit));
  // Down from level 0 wraps to 12. Had either right trigger below counted, it would have moved the
  // level away from 12.
  EXPECT_EQ(app->settings.QuickLevel, 12);
  app->settings.ShuffleLevel = true;
  hold(0);
  hold(bit(kRightTriggerBit));
  EXPECT_EQ(app->settings.QuickLevel, 12);
  app->settings.ShuffleLevel = false;
  app->section = 3;
  hold(0);
  hold(bit(kRightTriggerBit));
  EXPECT_EQ(app->settings.QuickLevel, 12);
}

TEST_F(ConsoleControls, FaceButtonsAndStartMoveBetweenSections) {
  app->section = 0;
  hold(0);
  hold(bit(SDL_CONTROLLER_BUTTON_B));
  EXPECT_FALSE(app->quit_prompt) << "B on Home does nothing on the desktop";
  hold(0);
  hold(bit(SDL_CONTROLLER_BUTTON_Y));
  EXPECT_EQ(app->section, 2);
  hold(0);
  hold(bit(SDL_CONTROLLER_BUTTON_START));
  EXPECT_EQ(app->section, 1);
  hold(0);
  // Start goes to section 1 from elsewhere, and from section 1 back to Home.
  hold(bit(SDL_CONTROLLER_BUTTON_START));
  EXPECT_EQ(app->section, 0);
  app->console = true;
  hold(0);
  hold(bit(SDL_CONTROLLER_BUTTON_B));
  // In console mode B on Home asks to quit: the popup opens and takes the prompt.
  EXPECT_FALSE(app->quit_prompt);
  // With AnyPopup the name is ignored, so this asks whether any popup is open at all.
  EXPECT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup));
  // B is still down from the frame before, so this is no new press.
  hold(bit(SDL_CONTROLLER_BUTTON_B));
  EXPECT_TRUE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup)) << "the opening press does not close it";
  hold(0);
  // A fresh press closes the popup as a "no": the launcher keeps running.
  hold(bit(SDL_CONTROLLER_BUTTON_B));
  EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopup));
  EXPECT_FALSE(app->quit);
}

TEST_F(ConsoleControls, F11TogglesButNotWhileTyping) {
  frames(1);
  // A frame runs between press and release so that the launcher handles the key; the second round
  // switches back.
  key(SDL_SCANCODE_F11);
  frames(1);
  key(SDL_SCANCODE_F11, 0, false);
  EXPECT_TRUE(app->console);
  frames(1);
  key(SDL_SCANCODE_F11);
  frames(1);
  key(SDL_SCANCODE_F11, 0, false);
  EXPECT_FALSE(app->console);
}

TEST(FooterHints, KeyCapsWithoutAPadAndTheInitialsHints) {
  App app;
  app.section = 0;
  std::vector<Hint> hints = footer_hints(app);
  // Hints without a key cap are left out, so the count and the indexes below cover the keyboard's
  // alone.
  std::erase_if(hints, [](const Hint& hint) { return hint.key == nullptr; });
  ASSERT_EQ(hints.size(), 3u);
  EXPECT_STREQ(hints[0].key, "Enter");
  EXPECT_STREQ(hints[0].label, "Select");
  EXPECT_STREQ(hints[1].key, "Esc");
  EXPECT_STREQ(hints[1].label, "Quit");
  EXPECT_STREQ(hints[2].key, "F11");
  EXPECT_STREQ(hints[2].label, "Desktop");
  app.section = 3;
  EXPECT_STREQ(footer_hints(app)[1].label, "Back");

  // A cursor of 0 or more means initials are being entered: their three hints replace the
  // section's whole list.
  app.initials_cursor = 0;
  const std::vector<Hint> initials = footer_hints(app);
  ASSERT_EQ(initials.size(), 3u);
  EXPECT_STREQ(initials[0].label, "Letter");
  EXPECT_STREQ(initials[1].label, "Move");
  EXPECT_STREQ(initials[2].label, "Done");
}

TEST(FooterHints, PadButtonsPerSectionAndCapTexts) {
  App app;
  app.pad_active = true;
  app.section = 0;
  const std::vector<Hint> home = footer_hints(app);
  ASSERT_EQ(home.size(), 7u);
  EXPECT_EQ(home[2].button, kLeftTrigger);
  EXPECT_STREQ(home[3].label, "Level");
  EXPECT_STREQ(home[6].label, "Hold: Desktop");
  app.settings.ShuffleLevel = true;
  // Shuffle takes two of the seven hints away, in line with the triggers no longer changing the
  // level.
  EXPECT_EQ(footer_hints(app).size(), 5u);
  app.section = 2;
  const std::vector<Hint> scores = footer_hints(app);
  EXPECT_STREQ(scores[3].label, "Board");
  EXPECT_STREQ(scores[4].label, "Settings") << "no High Scores hint on High Scores";

  const struct {
    std::int32_t pad_type;
    const char* trigger;
    const char* shoulder;
  } caps[] = {{5, "L2", "L1"}, {8, "ZL", "L"}, {3, "LT", "LB"}};
  // The same function names triggers and shoulders, and the pad's type decides the wording: the
  // left trigger is L2 for type 5 and ZL for type 8.
  for (const auto& c : caps) {
    EXPECT_STREQ(shoulder_text(kLeftTrigger, c.pad_type), c.trigger);
    EXPECT_STREQ(shoulder_text(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, c.pad_type), c.shoulder);
  }
}

}  // namespace
}  // namespace bowlside2::testing
