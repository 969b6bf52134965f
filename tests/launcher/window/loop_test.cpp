// The window loop: drawn frames with each theme's background, picture mode,
// the window hidden while the game runs, and console mode lost with full
// screen.

#include <cstring>
#include <filesystem>

#include "launcher/main/command_line.h"
#include "launcher/main/sdl_adapter.h"
#include "tests/launcher/window/window_fixture.h"
#include "tests/support/temp_dir.h"

namespace bowlside2::testing {
namespace {

// The colour of the picture's middle pixel, 0xRRGGBB.
std::uint32_t middle_pixel(const std::filesystem::path& bmp) {
  SDL_Surface* loaded = SDL_LoadBMP(bmp.string().c_str());
  // A picture that cannot be loaded yields a value no real pixel can have, as the normal result is
  // cut to 24 bits, so the comparison fails.
  if (!loaded) return 0xFFFFFFFFu;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  // Rows are stepped by pitch because a surface may pad them beyond width times 4 bytes. In a 320
  // by 240 picture this is row 120, and the pixel lies 160 * 4 = 640 bytes into it.
  const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + (surface->h / 2) * surface->pitch;
  std::uint32_t pixel = 0;
  // ARGB8888 is one 32-bit number in native byte order, so copying it whole leaves red, green and
  // blue in the low 24 bits on any machine. The mask below removes the alpha.
  std::memcpy(&pixel, row + (surface->w / 2) * 4, 4);
  SDL_FreeSurface(surface);
  return pixel & 0xFFFFFFu;
}

using LoopTest = LauncherWindow;

TEST_F(LoopTest, PictureModeSavesTheEighthFrameWithTheThemesBackground) {
  plankrun::testing::TempDir dir;
  const struct {
    std::int32_t theme;
    std::uint32_t background;
  } cases[] = {{0, 0x17191F}, {1, 0xF2F3F6}, {2, 0x17191F}};
  for (const auto& c : cases) {
    // The previous theme's picture ended with quit set and the frame count run up, so both are
    // reset for each round.
    app->quit = false;
    app->settings.Theme = c.theme;
    loop.frames_counted = 0;
    loop.line.screenshot = (dir / ("theme" + std::to_string(c.theme) + ".bmp")).string();
    // Seven iterations must leave neither a file nor a quit; the eighth brings both.
    for (int frame = 1; frame <= 7; ++frame) loop_iteration(*app, loop);
    EXPECT_FALSE(app->quit);
    EXPECT_FALSE(std::filesystem::exists(loop.line.screenshot));
    loop_iteration(*app, loop);
    EXPECT_TRUE(app->quit);
    EXPECT_EQ(middle_pixel(loop.line.screenshot), c.background) << "theme " << c.theme;
    EXPECT_EQ(app->light_theme, c.theme == 1);
  }
}

// The loop works out visibility from the task on each iteration: one with the game running hides
// the window, and one after running turns false shows it again.
TEST_F(LoopTest, TheWindowHidesWhileTheGameRunsAndComesBackAfter) {
  app->task.kind = Task::play;
  app->task.running = true;
  app->task.game_started = true;
  loop_iteration(*app, loop);
  EXPECT_TRUE(loop.hidden_for_play);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
  app->task.running = false;
  loop_iteration(*app, loop);
  EXPECT_FALSE(loop.hidden_for_play);
  EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
}

TEST_F(LoopTest, LeavingFullScreenEndsConsoleModeForGood) {
  app->console = true;
  app->focus_reset = true;
  app->settings.ConsoleMode = true;
  // The window was never full screen, so the resize event below finds console mode on without it.
  // That ends the mode and also clears the stored setting, so it does not return at the next
  // start.
  ASSERT_FALSE(sdl3::window_fullscreen(window));
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_RESIZED;
  event.window.windowID = SDL_GetWindowID(window);
  send(event);
  EXPECT_FALSE(app->console);
  EXPECT_FALSE(app->focus_reset);
  EXPECT_FALSE(app->settings.ConsoleMode);

  event.window.event = SDL_WINDOWEVENT_CLOSE;
  send(event);
  EXPECT_TRUE(app->quit);
}

// Waiting ends in two ways here: the check finds nothing newer, or the install fails. The failure
// also goes to standard error, and the launcher stays open.
TEST_F(LoopTest, UpdateNowEndsWithTheCheckOrTheFailedInstall) {
  app->update_now = true;
  app->update_check = UpdateCheck::answered(UpdateCheck::checking, "", std::nullopt);
  loop_iteration(*app, loop);
  EXPECT_TRUE(app->update_now) << "still checking: keep waiting";
  app->update_check = UpdateCheck::answered(UpdateCheck::up_to_date, "", std::nullopt);
  loop_iteration(*app, loop);
  EXPECT_FALSE(app->update_now);

  app->update_now = true;
  app->update_check = UpdateCheck::answered(UpdateCheck::newer, "v9.0.0", std::nullopt);
  app->update_install = std::make_shared<UpdateInstall>("v9.0.0", "/nowhere", 0);
  // The install is already finished as failed before the loop sees it, so a single iteration is
  // enough and no thread is involved.
  app->update_install->finish(UpdateInstall::failed, "the package's checksum does not match");
  ::testing::internal::CaptureStderr();
  loop_iteration(*app, loop);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "update: the package's checksum does not match\n");
  EXPECT_FALSE(app->update_now);
  EXPECT_FALSE(app->quit);
}

TEST_F(LoopTest, ConsoleModeScalesTheInterfaceToTheWindowHeight) {
  app->console_keeps_window = true;
  SDL_SetWindowSize(window, 1600, 1440);
  app->set_console(true, true);
  EXPECT_TRUE(app->console);
  EXPECT_TRUE(app->focus_reset);
  EXPECT_FALSE(app->settings.ConsoleMode) << "a console that keeps the window is not remembered";
  // A height of 1440 gives a scale of 2, that is 720 pixels for each unit. The style metrics
  // follow it, with the window padding going from 18 to 36 and back to 18 on leaving.
  EXPECT_FLOAT_EQ(app->ui_scale, 2.0f);
  EXPECT_FLOAT_EQ(ImGui::GetStyle().WindowPadding.x, 36.0f);
  EXPECT_FLOAT_EQ(ImGui::GetStyle().FrameRounding, 8.0f);
  EXPECT_FLOAT_EQ(ImGui::GetIO().FontGlobalScale, 2.0f);
  app->set_console(false, true);
  EXPECT_FLOAT_EQ(app->ui_scale, 1.0f);
  EXPECT_FLOAT_EQ(ImGui::GetStyle().WindowPadding.x, 18.0f);
}

TEST(CommandLine, OptionsTakeTheirValuesAndIgnoreTheRest) {
  const char* all[] = {"Bowlside2", "--page", "stats", "--size", "800,600", "--hover", "10.5,20",
                       "--screenshot", "/tmp/a.bmp", "--play", "--update-now", "--no-update-check",
                       "--pretend-version", "v0.1.0", "--unknown", "--page"};
  // The count covers the whole array, program name included, so the trailing --page is the
  // sixteenth argument and has no value after it. The earlier value stats therefore stays.
  const CommandLine line = parse_command_line(16, all);
  EXPECT_EQ(line.page, "stats") << "--page as the last argument is ignored";
  EXPECT_EQ(line.width, 800);
  EXPECT_EQ(line.height, 600);
  EXPECT_FLOAT_EQ(line.hover_x, 10.5f);
  EXPECT_FLOAT_EQ(line.hover_y, 20.0f);
  EXPECT_EQ(line.screenshot, "/tmp/a.bmp");
  EXPECT_TRUE(line.play && line.update_now && line.no_update_check);
  EXPECT_EQ(line.pretend_version, "v0.1.0");

  const char* odd[] = {"Bowlside2", "--size", "wide"};
  // A size that does not parse leaves the default of 1060 by 780.
  EXPECT_EQ(window_pixels(parse_command_line(3, odd), 1.0f), (WindowPixels{1060, 780}));
}

TEST(CommandLine, WindowSizesFollowTheContentScale) {
  CommandLine line;
  EXPECT_EQ(window_pixels(line, 1.0f), (WindowPixels{1060, 780}));
  line.width = 800;
  line.height = 600;
  // A requested size is scaled as well: 800 * 1.5 = 1200 and 600 * 1.5 = 900.
  EXPECT_EQ(window_pixels(line, 1.5f), (WindowPixels{1200, 900}));
  line.height = 0;
  // With one side at 0 the whole request is dropped, the width of 800 too, and the default is
  // scaled: 1060 * 1.25 = 1325 and 780 * 1.25 = 975.
  EXPECT_EQ(window_pixels(line, 1.25f), (WindowPixels{1325, 975}));
  EXPECT_EQ(minimum_window_pixels(1.5f), (WindowPixels{1320, 900}));
  EXPECT_EQ(sdl3::gamepad_type_from_sdl2(SDL_CONTROLLER_TYPE_PS5), sdl3::kGamepadPs5);
  EXPECT_EQ(sdl3::gamepad_type_from_sdl2(SDL_CONTROLLER_TYPE_VIRTUAL), sdl3::kGamepadStandard);
  EXPECT_EQ(sdl3::gamepad_type_from_sdl2(SDL_CONTROLLER_TYPE_UNKNOWN), sdl3::kGamepadUnknown);
}

}  // namespace
}  // namespace bowlside2::testing
