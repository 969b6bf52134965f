// The settings tabs' rules that need no window: the anti-aliasing rows, the
// custom resolution, the judder warning, the soundtrack folders and the
// settings of a reset to defaults.

#include "launcher/settings_page/settings_rules.h"

#include <gtest/gtest.h>

namespace bowlside2 {
namespace {

TEST(SettingsRules, AntiAliasingRowsAndValues) {
  // Only 0, 2 and 4 have rows of their own besides 8; any other count in the table, even -1, shows
  // the last row.
  const std::pair<int, int> rows[] = {{0, 0}, {1, 3}, {2, 1}, {3, 3}, {4, 2}, {5, 3}, {8, 3}, {16, 3}, {-1, 3}};
  for (const auto& [msaa, row] : rows) EXPECT_EQ(msaa_option_index(msaa), row) << msaa;
  const int values[] = {0, 2, 4, 8};
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(msaa_value(row), values[row]) << row;
    // The two functions have to be inverses over the four rows, or picking a row would display a
    // different one afterwards.
    EXPECT_EQ(msaa_option_index(msaa_value(row)), row) << "a stored value shows its own row";
  }
}

TEST(SettingsRules, CustomResolutionClamps) {
  const struct {
    std::int32_t w, h, want_w, want_h;
  } cases[] = {
      {100, 100, 640, 480},        {20000, 20000, 16384, 16384}, {1280, 960, 1280, 960},
      {639, 479, 640, 480},        {640, 480, 640, 480},         {16384, 16384, 16384, 16384},
      {-5, 0, 640, 480},           {16385, 16385, 16384, 16384},
  };
  // Taken by value because the clamp changes its arguments in place, and the table is const.
  for (auto c : cases) {
    clamp_custom_resolution(c.w, c.h);
    EXPECT_EQ(c.w, c.want_w);
    EXPECT_EQ(c.h, c.want_h);
  }
}

TEST(SettingsRules, ResolutionPreview) {
  Settings s;
  // With no size set, the text depends on the window mode: "Auto" for a plain window, "Desktop"
  // for the other two.
  s.set_window_mode(WindowMode::Windowed);
  EXPECT_EQ(resolution_preview(s, false), "Auto");
  s.set_window_mode(WindowMode::Borderless);
  EXPECT_EQ(resolution_preview(s, false), "Desktop");
  s.set_window_mode(WindowMode::Fullscreen);
  EXPECT_EQ(resolution_preview(s, false), "Desktop");
  s.ResolutionX = 1920;
  s.ResolutionY = 1080;
  EXPECT_EQ(resolution_preview(s, false), "1920 x 1080");
  // The second argument overrides the size, so "Custom" appears even though 1920 x 1080 is still
  // stored.
  EXPECT_EQ(resolution_preview(s, true), "Custom");
}

TEST(SettingsRules, JudderWarning) {
  const struct {
    int rate, vsync;
    float hz;
    bool warns;
  } cases[] = {
      {30, 1, 75.0f, false},  {30, 1, 144.0f, false}, {60, 1, 75.0f, true},   {60, -1, 75.0f, true},
      {60, 0, 75.0f, false},  {120, 1, 60.0f, true},  {60, 1, 120.0f, false}, {60, 1, 59.94f, false},
      {60, 1, 0.0f, false},   // an unknown refresh, as under a virtual X server
  };
  for (const auto& c : cases) {
    Settings s;
    s.FrameRate = c.rate;
    s.VSync = c.vsync;
    EXPECT_EQ(judder_warning(s, c.hz), c.warns) << c.rate << " " << c.vsync << " " << c.hz;
  }
}

TEST(SettingsRules, MusicFolderTextsAndCounts) {
  // "." stands for the music folder itself and adds nothing to the path. Forward slashes turn into
  // backslashes for display.
  EXPECT_EQ(music_folder_text("."), "Mods\\Music");
  EXPECT_EQ(music_folder_text("a"), "Mods\\Music\\a");
  EXPECT_EQ(music_folder_text("a/b/c"), "Mods\\Music\\a\\b\\c");
  EXPECT_EQ(song_count_text(1), "1 song");
  EXPECT_EQ(song_count_text(2), "2 songs");
  EXPECT_EQ(song_count_text(0), "0 songs");
}

TEST(SettingsRules, MusicFolderToggles) {
  // The first string lists the folders that are switched off, separated by "|". Ticking removes
  // each copy of the name; unticking removes them and then appends one, so "a|b|a" becomes "b|a".
  // Whole entries are compared, so "a" never touches "ab".
  const struct {
    const char* off;
    const char* name;
    bool ticked;
    const char* want;
  } cases[] = {
      {"", "a", false, "a"},         {"a", "a", true, ""},          {"a|b|a", "a", true, "b"},
      {"a|b|a", "a", false, "b|a"},  {"b", "a/b", false, "b|a/b"},  {"x|y", "a", true, "x|y"},
      {"a", "ab", false, "a|ab"},    {"ab", "a", true, "ab"},
  };
  for (const auto& c : cases) {
    const std::string after = toggle_music_folder(c.off, c.name, c.ticked);
    EXPECT_EQ(after, c.want) << c.off << " " << c.name << " " << c.ticked;
    // Reading the new list back must agree with the tick box, including when the toggle changed
    // nothing.
    EXPECT_EQ(music_folder_on(after, c.name), c.ticked);
  }
}

TEST(SettingsRules, ResetKeepsTheChoicesAndDefaultsTheRest) {
  // Fields from both groups are changed: those a reset carries over, such as the game folder and
  // the weather, and those it puts back, such as the theme and the hotkeys.
  Settings current = default_settings();
  current.GameDir = "/games/z2";
  current.ShuffleLevel = true;
  current.QuickLevel = 4;
  current.TimeOfDay = 3;
  current.Weather = 2;
  current.WeatherIntensity = 9;
  current.WeatherWind = -7;
  current.Crickets = false;
  current.ConsoleMode = true;
  current.StatsUnits = 1;
  current.SkippedUpdate = "v1.2";
  current.Theme = 0;
  current.MSAA = 0;
  current.PauseOnFocusLoss = false;
  current.Hotkeys[0].key = 0x3F;
  current.UpscaledTextures = true;

  const Settings reset = reset_settings(current, false);
  // Shuffle is switched off although the level picked beside it is kept.
  EXPECT_FALSE(reset.ShuffleLevel);
  EXPECT_EQ(reset.QuickLevel, 4);
  EXPECT_EQ(reset.GameDir, "/games/z2");
  EXPECT_EQ(reset.TimeOfDay, 3);
  EXPECT_EQ(reset.Weather, 2);
  EXPECT_EQ(reset.WeatherIntensity, 9);
  EXPECT_EQ(reset.WeatherWind, -7);
  EXPECT_FALSE(reset.Crickets);
  EXPECT_TRUE(reset.ConsoleMode);
  EXPECT_EQ(reset.StatsUnits, 1);
  EXPECT_EQ(reset.SkippedUpdate, "v1.2");
  const Settings defaults = default_settings();
  // Compared with default_settings() instead of literals, so a changed default needs no edit here.
  EXPECT_EQ(reset.Theme, defaults.Theme);
  EXPECT_EQ(reset.MSAA, defaults.MSAA);
  EXPECT_EQ(reset.PauseOnFocusLoss, defaults.PauseOnFocusLoss);
  EXPECT_EQ(reset.Hotkeys, defaults.Hotkeys);
  EXPECT_FALSE(reset.UpscaledTextures) << "no ready pack";
  EXPECT_TRUE(reset_settings(current, true).UpscaledTextures) << "a ready pack stays in use";
  // The second argument decides whether upscaled textures may stay on, so the defaults' own value
  // is passed to keep that field equal.
  EXPECT_EQ(reset_settings(defaults, defaults.UpscaledTextures), defaults) << "defaults reset to themselves";
}

}  // namespace
}  // namespace bowlside2
