/*
 * Turns the launcher's settings into the list of environment variables for the game. Small helpers
 * make the text of one setting, or of several that depend on each other, and launch_environment
 * appends the pairs in a fixed order. It works on its own copy of the settings, whose resolution
 * is clamped before anything reads it. A variable without a value is still listed, with an empty
 * string. The atmosphere text is made ahead of the list because the lit textures entry also
 * depends on it.
 */
#include "launcher/core/game_environment.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "launcher/core/hotkeys.h"
#include "launcher/core/quick_start_roster.h"

namespace bowlside2 {

namespace {

// The settings store plain numbers that index these tables, so reordering entries changes what a
// saved setting means.
constexpr std::array<std::string_view, 5> kAspects = {"window", "4:3", "16:9", "16:10", "21:9"};
constexpr std::array<std::string_view, 3> kInternal = {"psx", "pc", "window"};
constexpr std::array<std::string_view, 4> kScalings = {"smooth", "sharp", "nearest", "crt"};
constexpr std::array<std::string_view, 3> kOcclusion = {"off", "low", "high"};
// Reached through the switch in supersample, not by the setting's own value.
constexpr std::array<std::string_view, 5> kSupersamples = {"1", "1.5", "2", "3", "4"};
// Entry 0 only keeps the numbering: quick_mode turns away values outside 1 to 3 before the lookup.
constexpr std::array<std::string_view, 4> kQuickModes = {"", "single", "speedrun", "competition"};
constexpr std::array<std::string_view, 4> kWeatherKeys = {"clear", "overcast", "rain", "snow"};

// The index of "window" in kInternal; smaller values are the fixed low resolutions.
constexpr int kNativeResolution = 2;
constexpr int kRainWeather = 2;
constexpr int kSnowWeather = 3;
constexpr int kSpeedRunMode = 2;
constexpr std::size_t kQuickTricksLength = 106;  // hex digits of the 53-byte trick binding block

// The entry of a table at `index` clamped into the table.
template <std::size_t N>
std::string entry(const std::array<std::string_view, N>& table, int index) {
  const int last = static_cast<int>(N) - 1;
  // An index out of range takes the nearest end: in kAspects, 9 gives "21:9" and -1 gives
  // "window".
  return std::string(table[static_cast<std::size_t>(std::clamp(index, 0, last))]);
}

std::string decimal(int value) { return std::to_string(value); }
std::string switch_of(bool on) { return on ? "1" : "0"; }
// Off is an empty value here, where switch_of writes "0"; the two are not interchangeable for a
// variable that tells them apart.
std::string flag_of(bool on) { return on ? "1" : ""; }

// v / 10 with one decimal: 5 gives "0.5", -3 gives "-0.3".
std::string tenths(int value) {
  // The sign is put in front separately, because -3 / 10 is 0 and would lose it.
  const int magnitude = std::abs(value);
  return (value < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

// An hour with exactly one decimal, cut (not rounded) from its six-decimal
// form. Formatted without the C locale's help, so that a decimal comma can
// never reach the game.
std::string hour_text(float hour) {
  // Room for the longest float in this form: a sign, 39 digits, the dot and six decimals are 47
  // characters.
  char buffer[64];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, hour, std::chars_format::fixed, 6);
  std::string text(buffer, result.ptr);
  const std::size_t dot = text.find('.');
  // Keeps the dot and one digit after it: 17.75 becomes "17.750000" and then "17.7".
  if (dot != std::string::npos && dot + 2 < text.size()) text.resize(dot + 2);
  return text;
}

int hud_scale(const Settings& s, int desktop_height) {
  // 0 means automatic; any other size is held to 50 to 150, so 30 gives 50.
  if (s.HudSize != 0) return std::clamp(s.HudSize, 50, 150);
  // Without a resolution of its own, the window is measured by the desktop's height.
  return auto_hud_size(s.ResolutionY > 0 ? s.ResolutionY : desktop_height);
}

std::string anisotropy(const Settings& s) {
  // Anisotropy counts only with smooth filtering; 1 is the word "trilinear" and higher values go
  // out as numbers.
  if (s.TextureFilter != 1 || s.Anisotropy == 0) return "0";
  if (s.Anisotropy == 1) return "trilinear";
  return decimal(s.Anisotropy);
}

std::string supersample(const Settings& s) {
  // Supersampling applies only when rendering at window resolution.
  if (s.InternalResolution < kNativeResolution) return "1";
  // The setting is a percentage: 150 gives "1.5", and an unlisted value such as 250 falls back to
  // "1".
  switch (s.Supersample) {
    case 150: return entry(kSupersamples, 1);
    case 200: return entry(kSupersamples, 2);
    case 300: return entry(kSupersamples, 3);
    case 400: return entry(kSupersamples, 4);
    default: return entry(kSupersamples, 0);
  }
}

// The upscaled pack first, as it takes priority over the true-colour pack.
// It needs smooth and anisotropic filtering, which keep high-resolution
// textures from shimmering in the distance; the true-colour pack is made of
// the PC textures.
std::string texture_packs(const Settings& s, const std::string& upscaled, const std::string& true_colour) {
  std::string list;
  if (s.UpscaledTextures && s.TextureFilter == 1 && s.Anisotropy != 0 && !upscaled.empty()) list = upscaled;
  if (s.TrueColour && !s.UsePSXTextures && !true_colour.empty()) {
    if (!list.empty()) list += "|";
    list += true_colour;
  }
  return list;
}

std::string unlocks(const Settings& s) {
  std::string list;
  if (s.UnlockCheats) list = "cheats";
  if (s.UnlockMovies) list += list.empty() ? "movies" : ",movies";
  return list;
}

std::string freelook_invert(const Settings& s) {
  if (!s.CameraStick) return "";
  return std::string(s.CameraInvertX ? "x" : "") + (s.CameraInvertY ? "y" : "");
}

std::string quick_start(const Settings& s) {
  if (!s.QuickStart) return "";
  std::string text = decimal(s.QuickLevel);
  // A negative skater means none chosen: level 3 gives "3", and with skater 5 it gives "3,5".
  if (s.QuickSkater >= 0) text += "," + decimal(s.QuickSkater);
  return text;
}

std::string quick_mode(const Settings& s) {
  if (!s.QuickStart || s.QuickMode < 1 || s.QuickMode > 3) return "";
  return entry(kQuickModes, s.QuickMode);
}

}  // namespace

std::string atmosphere_text(const Settings& s) {
  std::string text = "hour=";
  // A time of day outside 1 to 4 has no hour and is written as "own".
  text += s.TimeOfDay >= 1 && s.TimeOfDay <= 4 ? hour_text(time_of_day_hour(s.TimeOfDay)) : "own";
  text += ",weather=" + entry(kWeatherKeys, s.Weather);
  // Hour and weather are always written; the rest only when the weather uses them or they differ
  // from their usual value. Rain with intensity 5, wind -3 and the other values usual gives
  // "hour=own,weather=rain,intensity=0.5,wind=-0.3,wet=1.0" when no time is set.
  if (s.Weather > 0 || s.WeatherIntensity != 5 || s.WeatherWind != 0) {
    text += ",intensity=" + tenths(std::clamp(s.WeatherIntensity, 0, 10));
    text += ",wind=" + tenths(std::clamp(s.WeatherWind, -10, 10));
  }
  if (s.Weather == kRainWeather || s.WetGround != 10) text += ",wet=" + tenths(std::clamp(s.WetGround, 0, 10));
  if (s.Weather == kSnowWeather || s.SnowCover != 10) text += ",cover=" + tenths(std::clamp(s.SnowCover, 0, 10));
  if (s.WeatherSound != 10) text += ",sound=" + tenths(std::clamp(s.WeatherSound, 0, 10));
  if (!s.Crickets) text += ",crickets=off";
  return text;
}

std::vector<EnvironmentPair> launch_environment(const Settings& settings, const std::string& screenshots_folder,
                                                std::int32_t desktop_height, const std::string& music_folder,
                                                const std::string& scores_file, const std::string& upscaled_folder,
                                                const std::string& true_colour_folder,
                                                const std::string& lit_textures_file, const std::string& stats_file) {
  Settings s = settings;
  // Must come before the window size and the HUD scale, which both read the resolution.
  clamp_resolution(s);

  // Without a folder, custom music counts as off, and the folder, shuffle and default-music
  // entries below go empty with it.
  const bool custom_music = s.CustomMusic && !music_folder.empty();
  // Wet ground, snow cover or sound alone do not bring the atmosphere in: it takes Quick Start and
  // a chosen time or weather.
  const bool atmosphere = s.QuickStart && (s.TimeOfDay > 0 || s.Weather > 0);
  const std::string atmosphere_value = atmosphere ? atmosphere_text(s) : "";

  std::vector<EnvironmentPair> env;
  env.reserve(kLaunchEnvironmentSize);
  // Appends even an empty value, so the list has the same names in the same order for all
  // settings.
  auto add = [&env](std::string_view name, std::string value) { env.emplace_back(std::string(name), std::move(value)); };

  // Window, gamepad and HUD.
  add("PN_WINDOW_MODE", !s.Windowed ? "fullscreen" : s.Borderless ? "borderless" : "windowed");
  // A width of 0 means no chosen size and leaves the value empty; otherwise it reads like
  // "1280x720".
  add("PN_WINDOW_SIZE", s.ResolutionX == 0 ? "" : decimal(s.ResolutionX) + "x" + decimal(s.ResolutionY));
  add("PN_VSYNC", s.VSync < 0 ? "" : decimal(s.VSync));
  // Rates other than 60 and 120 are not passed on: 75 gives an empty value.
  add("PN_FRAME_RATE", s.FrameRate == 60 || s.FrameRate == 120 ? decimal(s.FrameRate) : "");
  add("PN_WINDOW_TITLE", "Bowlside2");
  add("PN_PAD_STICK", s.MovementStick == -1 ? "none" : s.MovementStick == 1 ? "right" : "left");
  add("PN_FREELOOK", !s.CameraStick ? "" : s.CameraMode == 1 ? "stay" : "spring");
  // Always the stick that does not move the skater.
  add("PN_FREELOOK_STICK", s.MovementStick == 1 ? "left" : "right");
  add("PN_FREELOOK_SENS", s.CameraStick ? decimal(std::clamp(s.CameraSensitivity, 1, 9)) : "");
  add("PN_FREELOOK_INVERT", freelook_invert(s));
  // SDL itself reads this hint, where "0" turns its DirectInput joystick support off. Only that
  // case is spelled out.
  add("SDL_JOYSTICK_DIRECTINPUT", s.DirectInput ? "" : "0");
  add("PN_ASPECT", entry(kAspects, s.Aspect));
  add("PN_HUD_ANCHOR", switch_of(s.HudAnchor));
  add("PN_HUD_SCALE", decimal(hud_scale(s, desktop_height)));
  add("PN_HUD_MARGIN", decimal(std::clamp(s.HudMargin, 0, 10)));
  add("PN_FOV", s.FovAdjust ? "adjust" : "fixed");

  // Renderer.
  add("PN_PSX_TEXTURES", switch_of(s.UsePSXTextures));
  add("PN_PSX_COLOR", switch_of(s.PSXColor));
  // 1000 and above is the setting's way of saying no limit, here "off" and for the detail distance
  // "max".
  add("PN_FOG_DISTANCE", s.FogDistance >= 1000 ? "off" : decimal(s.FogDistance));
  add("PN_DETAIL_DISTANCE", s.DetailDistance >= 1000 ? "max" : decimal(s.DetailDistance));
  add("PN_TEXTURE_FILTER", s.TextureFilter == 1 ? "smooth" : "sharp");
  add("PN_ANISOTROPY", anisotropy(s));
  // The crisp HUD needs smooth texture filtering.
  add("PN_HUD_FILTER", s.TextureFilter == 1 && s.SharpHud ? "sharp" : "smooth");
  add("PN_TEXTURE_PACK", texture_packs(s, upscaled_folder, true_colour_folder));
  add("PN_INTERNAL_RESOLUTION", entry(kInternal, s.InternalResolution));
  add("PN_MSAA", decimal(s.MSAA));
  add("PN_SUPERSAMPLE", supersample(s));
  // Alpha to coverage works through the multisampling samples, so it is off without MSAA.
  add("PN_ALPHA_TO_COVERAGE", switch_of(s.MSAA != 0 && s.SmoothCutouts));
  // The scaling choice applies to the two lower internal resolutions; at window resolution it is
  // replaced by "smooth".
  add("PN_SCALING", s.InternalResolution > 1 ? "smooth" : entry(kScalings, s.Scaling));
  add("PN_CRT_CURVE", switch_of(s.CrtCurve));
  // Dithering goes with the "psx" resolution only, whatever the switch says at the others.
  add("PN_PSX_DITHER", switch_of(s.InternalResolution == 0 && s.PSXDither));
  add("PN_AMBIENT_OCCLUSION", entry(kOcclusion, s.AmbientOcclusion));

  // Game.
  add("PN_AUTOKICK", s.Autokick == 2 ? "" : decimal(s.Autokick));
  add("PN_VIBRATION", s.Vibration == 2 ? "" : decimal(s.Vibration));
  add("PN_VEHICLE_SOUND_FIX", "1");
  add("PN_RETAIL_FIXES", "1");
  add("PN_TRICK_TIPS", "0");
  add("PN_UNLOCK", unlocks(s));
  add("PN_CAMERA", s.DefaultCamera == 1 ? "2" : "");

  // Sound.
  add("PN_MUSIC_LEVEL", decimal(std::clamp(s.MusicLevel, 0, 10)));
  add("PN_SFX_LEVEL", decimal(std::clamp(s.SfxLevel, 0, 10)));
  add("PN_CUSTOM_MUSIC", flag_of(custom_music));
  add("PN_MUSIC_DIR", custom_music ? music_folder : "");
  add("PN_MUSIC_FOLDERS_OFF", custom_music ? s.MusicFoldersOff : "");
  add("PN_MUSIC_SHUFFLE", flag_of(custom_music && s.MusicShuffle));
  add("PN_MUSIC_DEFAULT", flag_of(custom_music && s.MusicIncludeDefault));
  add("PN_MUSIC_NOW_PLAYING", flag_of(s.MusicNowPlaying));

  // Quick Start.
  add("PN_QUICK_START", quick_start(s));
  add("PN_QUICK_MODE", quick_mode(s));
  add("PN_QUICK_LOOK", s.QuickStart ? decimal(s.QuickLook) : "");
  add("PN_MAX_STATS", flag_of(s.QuickStart));
  add("PN_ATMOSPHERE", atmosphere_value);
  // Sent only together with an atmosphere.
  add("PN_LIT_TEXTURES", atmosphere_value.empty() ? "" : lit_textures_file);
  // A block of any other length is dropped whole, not cut or padded.
  add("PN_QUICK_TRICKS", s.QuickStart && s.QuickTricks.size() == kQuickTricksLength ? s.QuickTricks : "");
  add("PN_SPEED_RUN_CASH", flag_of(s.QuickStart && s.QuickMode == kSpeedRunMode && s.SpeedRunCash));

  // Display, records and files.
  add("PN_FPS", flag_of(s.ShowFPS));
  add("PN_HIDE_HUD", flag_of(s.HideHUD));
  add("PN_GRIND_METER", flag_of(s.GrindMeter));
  add("PN_INITIALS", normalize_initials(s.Initials));
  add("PN_SCORES_FILE", scores_file);
  add("PN_SCORES_IN_GAME", flag_of(!scores_file.empty()));
  add("PN_STATS_FILE", stats_file);
  add("PN_SCREENSHOTS", screenshots_folder);

  // Hotkeys.
  for (std::size_t i = 0; i < kHotkeyCount; ++i) {
    // The names and the settings are matched by index, so both arrays must keep the same order.
    add("PN_HOTKEY_" + std::string(kHotkeys[i].env_name), hotkey_env_value(s.Hotkeys[i]));
  }
  add("PN_PAUSE_ON_FOCUS_LOSS", flag_of(s.PauseOnFocusLoss));
  add("PLANKRUN_DEBUG", flag_of(s.DebugMode));
  return env;
}

}  // namespace bowlside2
