/*
 * Checks the settings value type and the functions around it, mostly with tables of inputs and
 * expected results. The cases cover the window mode built from two flags, limits on resolution and
 * HUD size, the judder test, initials clean-up, and the mapping from a stored value to a list row.
 * A test shares nothing with the others but constant option tables, so they can run in any order.
 */
#include "launcher/core/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "launcher/core/settings_options.h"

namespace bowlside2 {
namespace {

TEST(Settings, DefaultsAndWindowMode) {
  Settings s;
  EXPECT_EQ(s, default_settings());
  EXPECT_EQ(s.window_mode(), WindowMode::Fullscreen);
  EXPECT_EQ(s.FrameRate, 60);
  EXPECT_EQ(s.Anisotropy, 16);
  EXPECT_EQ(s.Theme, 2);
  EXPECT_EQ(s.Hotkeys[2], (HotkeyBinding{0, 0, 384, 1000}));

  s.Borderless = true;  // borderless without windowed is still fullscreen
  EXPECT_EQ(s.window_mode(), WindowMode::Fullscreen);
  // Borderless is stored as both flags set and Windowed as the first flag alone, so the setter has
  // to write both each time.
  s.set_window_mode(WindowMode::Borderless);
  EXPECT_TRUE(s.Windowed);
  EXPECT_TRUE(s.Borderless);
  EXPECT_EQ(s.window_mode(), WindowMode::Borderless);
  s.set_window_mode(WindowMode::Windowed);
  EXPECT_TRUE(s.Windowed);
  EXPECT_FALSE(s.Borderless);
  EXPECT_EQ(s.window_mode(), WindowMode::Windowed);
  s.set_window_mode(WindowMode::Fullscreen);
  EXPECT_FALSE(s.Windowed);
  EXPECT_FALSE(s.Borderless);
}

TEST(Settings, ClampResolution) {
  struct Case {
    int x, y, want_x, want_y;
  };
  // A zero on either axis turns the pair into 0 x 0. Otherwise each axis is raised to its minimum
  // separately, so -5 x 600 becomes 640 x 600.
  const Case cases[] = {
      {0, 720, 0, 0},     {1280, 0, 0, 0},     {320, 200, 640, 480},     {-5, 600, 640, 600},
      {639, 479, 640, 480}, {640, 480, 640, 480}, {1920, 1080, 1920, 1080},
  };
  for (const Case& c : cases) {
    Settings s;
    s.ResolutionX = c.x;
    s.ResolutionY = c.y;
    clamp_resolution(s);
    EXPECT_EQ(s.ResolutionX, c.want_x) << c.x << "x" << c.y;
    EXPECT_EQ(s.ResolutionY, c.want_y) << c.x << "x" << c.y;
  }
}

TEST(Settings, AutoHudSize) {
  // Heights up to 1080, even zero or negative ones, give 100. Taller ones shrink the HUD down to a
  // floor of 70, reached by 2160.
  const std::pair<int, int> cases[] = {
      {0, 100},    {-1, 100},   {1080, 100}, {1081, 100}, {1200, 95},
      {1440, 85},  {1600, 80},  {2160, 70},  {4320, 70},
  };
  for (const auto& [height, size] : cases) EXPECT_EQ(auto_hud_size(height), size) << height;
}

TEST(Settings, FrameRateJudders) {
  struct Case {
    int cap, vsync;
    float hz;
    bool judders;
  };
  // A cap is even when the refresh is close to a whole multiple of it: 120 / 60 = 2 passes, 144 /
  // 60 = 2.4 judders. 61 Hz is within tolerance, 61.5 is not. No cap, no vsync or an unknown
  // refresh never counts; vsync -1 does.
  const Case cases[] = {
      {60, 1, 120.0f, false}, {60, 1, 144.0f, true}, {60, 1, 59.94f, false}, {120, 1, 60.0f, true},
      {60, 0, 144.0f, false}, {60, -1, 144.0f, true}, {0, 1, 144.0f, false}, {60, 1, 0.0f, false},
      {60, 1, 25.0f, true},   {60, 1, 61.0f, false}, {60, 1, 61.5f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(frame_rate_judders(c.cap, c.vsync, c.hz), c.judders) << c.cap << " " << c.vsync << " " << c.hz;
  }
}

TEST(Settings, NormalizeInitials) {
  // One matching pair of quotes is dropped, then exactly three letters or spaces must remain.
  // Three quotes leave a single quote, which is refused.
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "ABC"}, {"\"a c\"", "A C"}, {"   ", "   "}, {"XyZ", "XYZ"}, {"AB", ""},
      {"A1C", ""},    {"ABCD", ""},       {"", ""},       {"\"AB\"", ""}, {"\"ABC", ""},
      {"a\tc", ""},   {"\"\"\"", ""},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(normalize_initials(text), want) << "[" << text << "]";
}

TEST(Settings, OptionIndices) {
  // Each fog row includes its upper bound: 100 is row 0, 101 is row 1.
  const std::pair<int, int> fog[] = {{-7, 0}, {100, 0}, {101, 1}, {150, 1}, {151, 2},
                                     {275, 2}, {276, 3}, {500, 3}, {501, 4}, {1000, 4}};
  for (const auto& [v, row] : fog) EXPECT_EQ(fog_option_index(v), row) << v;

  // Only exact values have a row here; others fall to row 5, so 3 does not go to a neighbour.
  const std::pair<int, int> aniso[] = {{0, 0}, {1, 1}, {2, 2}, {3, 5}, {4, 3}, {5, 5},
                                       {7, 5}, {8, 4}, {9, 5}, {16, 5}, {-1, 5}};
  for (const auto& [v, row] : aniso) EXPECT_EQ(anisotropy_option_index(v), row) << v;

  const std::pair<int, int> detail[] = {{100, 0}, {200, 1}, {400, 2}, {1000, 3}, {300, 3}, {0, 3}};
  for (const auto& [v, row] : detail) EXPECT_EQ(detail_option_index(v), row) << v;

  // Unlisted values fall back to the first row here, not the last as for detail.
  const std::pair<int, int> super[] = {{100, 0}, {150, 1}, {200, 2}, {300, 3}, {400, 4}, {250, 0}, {-1, 0}};
  for (const auto& [v, row] : super) EXPECT_EQ(supersample_option_index(v), row) << v;

  // Each value table and its label table name the same rows.
  for (std::size_t i = 0; i < kAnisotropyValues.size(); ++i) {
    EXPECT_EQ(anisotropy_option_index(kAnisotropyValues[i]), static_cast<int>(i));
  }
  for (std::size_t i = 0; i < kFogOptions.size(); ++i) {
    EXPECT_EQ(fog_option_index(kFogOptions[i].value), static_cast<int>(i));
  }
  EXPECT_EQ(kFogOptions[4].label, "Off (no fog)");
  EXPECT_EQ(kSwitchOptions[2], "Game setting");
}

}  // namespace
}  // namespace bowlside2
