// The frame's automatic save: only on the main screen, never while an item
// is active (a text field being typed in) or a key capture runs.

#include <filesystem>

#include "launcher/core/settings_file.h"
#include "tests/launcher/window/window_fixture.h"
#include "tests/support/temp_dir.h"

namespace bowlside2::testing {
namespace {

class AutoSave : public LauncherWindow {
 protected:
  void SetUp() override {
    LauncherWindow::SetUp();
    // Points the layout at this test's own temporary folder, so the file that saved() looks for is
    // not there until the loop writes it.
    app->layout = plankrun::layout::Layout(dir.path());
    // The hook reads the two flags anew each time it is called, so a test can drop the field or
    // ask for focus between frames.
    app->hooks.main_screen = [this](App&) {
      if (!show_field) return;
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::Begin("root", nullptr, ImGuiWindowFlags_NoDecoration);
      if (focus_field) ImGui::SetKeyboardFocusHere();
      // Focus is asked for in one frame only. Repeating the request would keep interfering with
      // the field's active state.
      focus_field = false;
      ImGui::InputText("Initials", buffer, sizeof buffer);
      ImGui::End();
    };
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) loop_iteration(*app, loop);
  }

  bool saved() const { return std::filesystem::exists(app->layout.ini()); }

  plankrun::testing::TempDir dir;
  bool show_field = true;
  bool focus_field = true;
  char buffer[8] = "";
};

TEST_F(AutoSave, AChangeIsSavedOnceTheFieldIsLeft) {
  app->screen = 1;
  frames(2);
  ASSERT_TRUE(ImGui::IsAnyItemActive()) << "the field is being typed in";
  app->settings.FrameRate = 30;
  frames(3);
  EXPECT_FALSE(saved()) << "no save while the field is active";

  show_field = false;  // the field is left
  frames(3);
  ASSERT_TRUE(saved());
  EXPECT_EQ(read_settings(IniFile::load(app->layout.ini())).FrameRate, 30);
  EXPECT_FALSE(app->settings_dirty());
}

// The same unsaved FrameRate stays pending through both blocked stretches. That one frame saves it
// once the capture ends shows that the screen and the capture held it back.
TEST_F(AutoSave, NothingIsSavedOnTheFindYourGameScreenOrDuringACapture) {
  show_field = false;
  app->settings.FrameRate = 30;
  app->screen = 0;
  frames(2);
  EXPECT_FALSE(saved());

  app->screen = 1;
  app->capture.active = true;
  frames(2);
  EXPECT_FALSE(saved());
  app->capture.active = false;
  frames(1);
  EXPECT_TRUE(saved());
}

}  // namespace
}  // namespace bowlside2::testing
