/*
 * Turns stored settings into what the settings tabs show, and choices back into stored values. No
 * state is kept between calls. The two folder functions read the whole MusicFoldersOff text
 * through the shared split and join helpers, and the toggle returns a new list that the caller has
 * to store. The reset builds a fresh Settings and copies over what must survive it.
 */
#include "launcher/settings_page/settings_rules.h"

#include <algorithm>

#include "shared/music/folder_list.h"

namespace bowlside2 {

int msaa_option_index(int msaa) {
  switch (msaa) {
    case 0: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return 3;
  }
}

// Undoes msaa_option_index for its four rows: row 1 is 2 << 0 = 2, row 2 is 2 << 1 = 4, row 3 is 2
// << 2 = 8. Rows past 3 count as 3.
int msaa_value(int index) { return index <= 0 ? 0 : 2 << (std::min(index, 3) - 1); }

void clamp_custom_resolution(std::int32_t& width, std::int32_t& height) {
  width = std::clamp(width, 640, 16384);
  height = std::clamp(height, 480, 16384);
}

bool judder_warning(const Settings& settings, float refresh_hz) {
  return settings.FrameRate != 30 && frame_rate_judders(settings.FrameRate, settings.VSync, refresh_hz);
}

std::string resolution_label(int width, int height, WindowMode mode) {
  if (width == 0) return mode == WindowMode::Windowed ? "Auto" : "Desktop";
  return std::to_string(width) + " x " + std::to_string(height);
}

std::string resolution_preview(const Settings& settings, bool custom) {
  if (custom) return "Custom";
  return resolution_label(settings.ResolutionX, settings.ResolutionY, settings.window_mode());
}

std::string music_folder_text(const std::string& name) {
  if (name == ".") return "Mods\\Music";
  std::string text = "Mods\\Music\\" + name;
  // Starts at 11, the length of the prefix, so only the folder's own part changes: "Rock/Live"
  // becomes "Mods\Music\Rock\Live".
  std::replace(text.begin() + 11, text.end(), '/', '\\');
  return text;
}

std::string song_count_text(std::size_t songs) {
  return std::to_string(songs) + (songs == 1 ? " song" : " songs");
}

std::string toggle_music_folder(const std::string& folders_off, const std::string& name, bool ticked) {
  std::vector<std::string> names = plankrun::music::split_list(folders_off);
  // Removing before adding keeps the name from being listed twice when an unticked box is set to
  // unticked again.
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
  if (!ticked) names.push_back(name);
  return plankrun::music::join_list(names);
}

bool music_folder_on(const std::string& folders_off, const std::string& name) {
  const std::vector<std::string> names = plankrun::music::split_list(folders_off);
  return std::find(names.begin(), names.end(), name) == names.end();
}

Settings reset_settings(const Settings& current, bool upscaled_pack_ready) {
  // Everything starts at its default, so a setting survives a reset only if it is copied below.
  Settings reset = default_settings();
  reset.GameDir = current.GameDir;
  reset.HudMargin = current.HudMargin;
  reset.QuickMode = current.QuickMode;
  reset.QuickLevel = current.QuickLevel;
  reset.QuickSkater = current.QuickSkater;
  reset.QuickLook = current.QuickLook;
  reset.TimeOfDay = current.TimeOfDay;
  reset.Weather = current.Weather;
  reset.WeatherIntensity = current.WeatherIntensity;
  reset.WeatherWind = current.WeatherWind;
  reset.WetGround = current.WetGround;
  reset.SnowCover = current.SnowCover;
  reset.WeatherSound = current.WeatherSound;
  reset.Crickets = current.Crickets;
  reset.QuickTrickSet = current.QuickTrickSet;
  reset.SpeedRunCash = current.SpeedRunCash;
  reset.CheckForUpdates = current.CheckForUpdates;
  reset.SkippedUpdate = current.SkippedUpdate;
  reset.ConsoleMode = current.ConsoleMode;
  reset.StatsUnits = current.StatsUnits;
  reset.UpscaledTextures = upscaled_pack_ready;
  return reset;
}

}  // namespace bowlside2
