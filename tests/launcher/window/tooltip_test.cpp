// Tooltips through the frame: a hover bubble where the "--hover" position
// rests, or, with pad help in console mode, the focused item's text for the
// footer.

#include <imgui_internal.h>

#include "tests/launcher/window/window_fixture.h"

namespace bowlside2::testing {
namespace {

using Tooltips = LauncherWindow;

// Draws one button with a tooltip at the top left of a window of its own.
void draw_button(App& app, bool focus) {
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(300, 200));
  ImGui::Begin("root", nullptr, ImGuiWindowFlags_NoDecoration);
  if (focus) ImGui::SetKeyboardFocusHere();
  app.button("Play", "Starts the game.", 120.0f);
  ImGui::End();
}

bool tooltip_open() {
  const ImGuiWindow* tooltip = ImGui::FindWindowByName("##Tooltip_00");
  return tooltip && tooltip->Active;
}

TEST_F(Tooltips, AHoveredItemShowsItsTipInABubble) {
  app->hooks.main_screen = [](App& self) { draw_button(self, false); };
  app->screen = 1;
  loop.line.hover_x = 40;
  loop.line.hover_y = 30;
  for (int frame = 0; frame < 3; ++frame) loop_iteration(*app, loop);
  EXPECT_TRUE(tooltip_open());
  EXPECT_EQ(g_focused_tip, "");

  loop.line.hover_x = 280;  // beside the button
  loop.line.hover_y = 180;
  for (int frame = 0; frame < 3; ++frame) loop_iteration(*app, loop);
  EXPECT_FALSE(tooltip_open());
}

TEST_F(Tooltips, PadHelpInConsoleModeSendsTheFocusedTipToTheFooter) {
  app->hooks.main_screen = [](App& self) { draw_button(self, true); };
  app->screen = 1;
  app->console = true;
  app->console_keeps_window = true;
  app->pad_active = true;
  loop.line.hover_x = 40;  // hovered too: no bubble while pad help is on
  loop.line.hover_y = 30;
  for (int frame = 0; frame < 3; ++frame) loop_iteration(*app, loop);
  EXPECT_TRUE(g_pad_help);
  EXPECT_EQ(g_focused_tip, "Starts the game.");
  EXPECT_FALSE(tooltip_open());

  app->pad_active = false;
  loop_iteration(*app, loop);
  EXPECT_FALSE(g_pad_help);
  EXPECT_EQ(g_focused_tip, "") << "emptied every frame";
}

}  // namespace
}  // namespace bowlside2::testing
