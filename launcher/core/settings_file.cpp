#include "launcher/core/settings_file.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/core/quick_start_roster.h"

namespace bowlside2 {

namespace {

// ---- Checks applied to a number read from the file ----------------------

int as_is(int value) { return value; }

// Raises a value below `lo` to it, then lowers a value above `hi` to it.
auto clamp_to(int lo, int hi) {
  return [lo, hi](int value) { return std::min(std::max(value, lo), hi); };
}

// Keeps the listed values; any other reads `otherwise`.
auto one_of(std::initializer_list<int> values, int otherwise) {
  return [kept = std::vector<int>(values), otherwise](int value) {
    return std::find(kept.begin(), kept.end(), value) != kept.end() ? value : otherwise;
  };
}

// A value above 0 reads 1, any other 0.
int positive_is_one(int value) { return value > 0 ? 1 : 0; }

// ---- The keys of the file, in write order --------------------------------
//
// One list serves both directions: `visit_keys` hands every key with its
// field and its check to a visitor, which either reads the key into the field
// (`Reader`) or writes the field into the key (`Writer`).

template <class Visitor, class S>
void visit_keys(Visitor& v, S& s) {
  // The three keys below are in the document only from version 2 on; the
  // writer always writes version 2.
  const bool version2 = v.version2();
  const Settings defaults;

  v.section("Window");
  v.number("ResolutionX", s.ResolutionX, as_is);
  v.number("ResolutionY", s.ResolutionY, as_is);
  v.flag("Windowed", s.Windowed);
  v.flag("Borderless", s.Borderless);
  v.number("VSync", s.VSync, one_of({-1, 0, 1}, -1));
  v.number("FrameRate", s.FrameRate, one_of({60, 120}, 30));
  v.number("Aspect", s.Aspect, one_of({0, 1, 2, 3, 4}, defaults.Aspect));
  v.flag("HudAnchor", s.HudAnchor);
  v.number("HudSize", s.HudSize, [](int value) { return value == 0 ? 0 : clamp_to(50, 150)(value); });
  v.number("HudMargin", s.HudMargin, clamp_to(0, 10));
  v.flag("FovAdjust", s.FovAdjust);

  v.section("Graphics");
  v.flag("PSXColor", s.PSXColor);
  v.number("MSAA", s.MSAA, one_of({0, 2, 4, 8}, defaults.MSAA));
  v.flag("SmoothCutouts", s.SmoothCutouts);
  v.number("Supersample", s.Supersample, one_of({100, 150, 200, 300, 400}, 100));
  v.number("Scaling", s.Scaling, clamp_to(0, 3));
  v.flag("CrtCurve", s.CrtCurve);
  if (version2) v.flag("UsePSXTextures", s.UsePSXTextures);
  v.number("FogDistance", s.FogDistance, [](int value) { return value < 2 ? 150 : value; });
  v.number("DetailDistance", s.DetailDistance, one_of({100, 200, 400, 1000}, defaults.DetailDistance));
  if (version2) v.number("TextureFilter", s.TextureFilter, one_of({0, 1}, 0));
  v.number("Anisotropy", s.Anisotropy, one_of({0, 1, 2, 4, 8, 16}, defaults.Anisotropy));
  v.flag("SharpHud", s.SharpHud);
  v.flag("UpscaledTextures", s.UpscaledTextures);
  v.flag("TrueColour", s.TrueColour);
  v.flag("PSXDither", s.PSXDither);
  // Files older than version 2 had ambient occlusion on High without a key.
  v.number_missing_as("AmbientOcclusion", s.AmbientOcclusion, clamp_to(0, 2), version2 ? 0 : 2);
  if (version2) {
    v.number("InternalResolution", s.InternalResolution, one_of({0, 1, 2}, defaults.InternalResolution));
  }

  v.section("Gamepad");
  v.number("MovementStick", s.MovementStick, one_of({1, -1}, 0));
  v.flag("DirectInput", s.DirectInput);
  v.flag("CameraStick", s.CameraStick);
  v.number("CameraMode", s.CameraMode, positive_is_one);
  v.number("CameraSensitivity", s.CameraSensitivity, clamp_to(1, 9));
  v.flag("CameraInvertX", s.CameraInvertX);
  v.flag("CameraInvertY", s.CameraInvertY);

  v.section("Game");
  v.number("Autokick", s.Autokick, clamp_to(0, 2));
  v.number("Vibration", s.Vibration, clamp_to(0, 2));
  v.flag("UnlockCheats", s.UnlockCheats);
  v.flag("UnlockMovies", s.UnlockMovies);
  v.number("DefaultCamera", s.DefaultCamera, positive_is_one);

  v.section("Sound");
  v.number("MusicLevel", s.MusicLevel, clamp_to(0, 10));
  v.number("SfxLevel", s.SfxLevel, clamp_to(0, 10));
  v.flag("CustomMusic", s.CustomMusic);
  v.flag("MusicShuffle", s.MusicShuffle);
  v.flag("MusicIncludeDefault", s.MusicIncludeDefault);
  v.flag("MusicNowPlaying", s.MusicNowPlaying);
  v.text("MusicFoldersOff", s.MusicFoldersOff);

  v.section("Game");
  v.number("QuickMode", s.QuickMode, clamp_to(0, 3));
  v.number("QuickLevel", s.QuickLevel, clamp_to(0, kQuickLevelCount - 1));
  v.number("QuickSkater", s.QuickSkater, [](int value) {
    const int skater = clamp_to(0, kQuickSkaterCount - 1)(value);
    return skater_is_custom(skater) ? 0 : skater;
  });
  // Read after QuickSkater, whose looks bound it.
  v.number("QuickLook", s.QuickLook, [&s](int value) {
    return value < 0 ? 0 : std::min(value, skater_style_count(s.QuickSkater) - 1);
  });
  v.flag("ShuffleLevel", s.ShuffleLevel);
  v.flag("ShuffleSkater", s.ShuffleSkater);

  v.section("Atmosphere");
  v.flag("ShuffleTimeOfDay", s.ShuffleTimeOfDay);
  v.flag("ShuffleWeather", s.ShuffleWeather);
  v.flag("Advanced", s.Advanced);
  v.number("TimeOfDay", s.TimeOfDay, clamp_to(0, kTimeOfDayCount - 1));
  v.number("Weather", s.Weather, clamp_to(0, kWeatherCount - 1));
  v.number("WeatherIntensity", s.WeatherIntensity, clamp_to(0, 10));
  v.number("WeatherWind", s.WeatherWind, clamp_to(-10, 10));
  v.number("WetGround", s.WetGround, clamp_to(0, 10));
  v.number("SnowCover", s.SnowCover, clamp_to(0, 10));
  v.number("WeatherSound", s.WeatherSound, clamp_to(0, 10));
  v.flag("Crickets", s.Crickets);

  v.section("Game");
  v.text("QuickTrickSet", s.QuickTrickSet);
  v.flag("SpeedRunCash", s.SpeedRunCash);
  v.flag("ShowFPS", s.ShowFPS);
  v.flag("HideHUD", s.HideHUD);
  v.flag("GrindMeter", s.GrindMeter);
  v.initials("Initials", s.Initials);

  v.section("Hotkeys");
  for (std::size_t i = 0; i < kHotkeyCount; ++i) v.hotkey(kHotkeys[i].ini_name, s.Hotkeys[i]);
  v.flag("PauseOnFocusLoss", s.PauseOnFocusLoss);

  v.section("Launcher");
  v.version("SettingsVersion");
  v.text("GameDir", s.GameDir);
  v.flag("PlayMovies", s.PlayMovies);
  v.flag("DebugMode", s.DebugMode);
  v.flag("CheckForUpdates", s.CheckForUpdates);
  v.text("SkippedUpdate", s.SkippedUpdate);
  v.stats_units("StatsUnits", s.StatsUnits);
  v.flag("ConsoleMode", s.ConsoleMode);
  v.flag("StartInConsole", s.StartInConsole);
  v.theme("Theme", s.Theme);
}

// The version the writer puts into every document.
constexpr int kSettingsVersion = 2;

// ---- Reading --------------------------------------------------------------

// Reads each key into its field. The field holds its default when the key is
// visited, so the default is what a missing key or a non-number gives.
class Reader {
 public:
  explicit Reader(const IniFile& ini)
      : ini_(ini), version_(ini.get_int("Launcher", "SettingsVersion", 0)) {}

  bool version2() const { return version_ >= kSettingsVersion; }

  void section(std::string_view name) { section_ = name; }

  template <class Check>
  void number(std::string_view key, std::int32_t& field, Check check) {
    field = check(ini_.get_int(section_, key, field));
  }

  template <class Check>
  void number_missing_as(std::string_view key, std::int32_t& field, Check check, int missing) {
    field = check(ini_.get_int(section_, key, missing));
  }

  void flag(std::string_view key, bool& field) { field = ini_.get_int(section_, key, field ? 1 : 0) != 0; }

  void text(std::string_view key, std::string& field) { field = ini_.get_string(section_, key, field); }

  void initials(std::string_view key, std::string& field) {
    field = normalize_initials(ini_.get_string(section_, key, field));
  }

  void hotkey(std::string_view stem, HotkeyBinding& binding) {
    const std::string name(stem);
    const HotkeyBinding fallback = binding;
    const int key = clamp_to(0, 255)(ini_.get_int(section_, name + "Key", fallback.key));
    const int mods = clamp_to(0, 7)(ini_.get_int(section_, name + "Mods", static_cast<int>(fallback.mods)));
    const int pad = clamp_to(0, 0x1FFFF)(ini_.get_int(section_, name + "Pad", static_cast<int>(fallback.pad)));
    const int hold = clamp_to(0, 10000)(ini_.get_int(section_, name + "Hold", fallback.hold));
    binding.key = static_cast<std::uint8_t>(key);
    binding.mods = key == 0 ? 0u : static_cast<std::uint32_t>(mods);
    binding.pad = static_cast<std::uint32_t>(pad);
    binding.hold = hold;
  }

  void version(std::string_view) {}  // read once, before every other key

  // Exactly "imperial", in this case, is imperial; anything else metric.
  void stats_units(std::string_view key, std::uint8_t& field) {
    field = ini_.get_string(section_, key, "metric") == "imperial" ? 1 : 0;
  }

  // Exactly "dark" or "light", in this case; anything else the system's.
  void theme(std::string_view key, std::int32_t& field) {
    const std::string word = ini_.get_string(section_, key, "system");
    field = word == "dark" ? 0 : word == "light" ? 1 : 2;
  }

 private:
  const IniFile& ini_;
  int version_;
  std::string_view section_;
};

// ---- Writing --------------------------------------------------------------

class Writer {
 public:
  explicit Writer(IniFile& ini) : ini_(ini) {}

  bool version2() const { return true; }

  void section(std::string_view name) { section_ = name; }

  template <class Check>
  void number(std::string_view key, std::int32_t field, Check) {
    set(key, std::to_string(field));
  }

  template <class Check>
  void number_missing_as(std::string_view key, std::int32_t field, Check check, int) {
    number(key, field, check);
  }

  void flag(std::string_view key, bool field) { set(key, field ? "1" : "0"); }

  void text(std::string_view key, const std::string& field) { set(key, field); }

  // Between double quotes, so that blanks at either end survive the
  // trimming of values.
  void initials(std::string_view key, const std::string& field) {
    const std::string initials = normalize_initials(field);
    set(key, initials.empty() ? std::string() : "\"" + initials + "\"");
  }

  void hotkey(std::string_view stem, const HotkeyBinding& binding) {
    const std::string name(stem);
    set(name + "Key", std::to_string(static_cast<unsigned>(binding.key)));
    set(name + "Mods", std::to_string(binding.mods));
    set(name + "Pad", std::to_string(binding.pad));
    set(name + "Hold", std::to_string(binding.hold));
  }

  void version(std::string_view key) { set(key, std::to_string(kSettingsVersion)); }

  void stats_units(std::string_view key, std::uint8_t field) { set(key, field != 0 ? "imperial" : "metric"); }

  void theme(std::string_view key, std::int32_t field) {
    set(key, field == 1 ? "light" : field == 2 ? "system" : "dark");
  }

 private:
  void set(std::string_view key, std::string_view value) { ini_.set(section_, key, value); }

  IniFile& ini_;
  std::string_view section_;
};

}  // namespace

Settings read_settings(const IniFile& ini) {
  Settings settings;
  Reader reader(ini);
  visit_keys(reader, settings);
  return settings;
}

void write_settings(IniFile& ini, const Settings& settings) {
  Settings copy = settings;
  clamp_resolution(copy);
  Writer writer(ini);
  const Settings& clamped = copy;
  visit_keys(writer, clamped);
}

}  // namespace bowlside2
