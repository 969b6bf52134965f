/*
 * Pins how the settings file turns into Settings and back. Reading starts from ini text, checks
 * each value by the rule of its key and falls back or clamps where it does not fit; some keys
 * depend on others, such as the look on the skater, the modifiers on the key and three graphics
 * keys on the file's version. Writing changes an existing document in place and keeps lines it
 * does not know. The last tests join both directions: what is written must read back equal, also
 * through a real file on disk.
 */
#include "launcher/core/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "shared/music/folder_list.h"
#include "tests/support/temp_dir.h"

namespace bowlside2 {
namespace {

using Field = std::function<long long(const Settings&)>;
// Widening to long long lets one table hold switches, signed numbers and unsigned pad bits. The
// argument may be a path such as Hotkeys[0].key, because it is pasted after "s.".
#define FIELD(name) [](const Settings& s) -> long long { return s.name; }

// The settings of a document holding one key, as a current (version 2) file
// or as a file without a version.
Settings read_one(const std::string& section, const std::string& key, const std::string& value,
                  bool version2 = true) {
  // The version line has a [Launcher] section of its own. When the tested key is also in Launcher
  // the text has that header twice, and the key is still found in the second one.
  std::string text = version2 ? "[Launcher]\nSettingsVersion=2\n" : "";
  text += "[" + section + "]\n" + key + "=" + value + "\n";
  return read_settings(IniFile::parse(text));
}

// Expects text with bare line feeds; a carriage return already present would be doubled.
std::string crlf(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

TEST(SettingsFile, EmptyDocumentReadsDefaults) {
  EXPECT_EQ(read_settings(IniFile{}), Settings{});
  // A line without "=", a header without its closing bracket and a line with an empty key: none of
  // them may disturb the defaults.
  EXPECT_EQ(read_settings(IniFile::parse("garbage\n[unclosed\n=1\n")), Settings{});
}

TEST(SettingsFile, ClampsAtBothEdgesAndOnePast) {
  struct Clamp {
    const char* section;
    const char* key;
    int lo, hi;
    Field field;
  };
  // Keys whose out-of-range values move to the nearest bound. HudSize also accepts 0, which lies
  // outside this range and is tested with the single values. FullscreenMods can be probed here
  // because that hotkey has a key by default; modifiers of a hotkey without a key read as 0.
  const Clamp clamps[] = {
      {"Window", "HudSize", 50, 150, FIELD(HudSize)},
      {"Window", "HudMargin", 0, 10, FIELD(HudMargin)},
      {"Graphics", "Scaling", 0, 3, FIELD(Scaling)},
      {"Graphics", "AmbientOcclusion", 0, 2, FIELD(AmbientOcclusion)},
      {"Gamepad", "CameraSensitivity", 1, 9, FIELD(CameraSensitivity)},
      {"Game", "Autokick", 0, 2, FIELD(Autokick)},
      {"Game", "Vibration", 0, 2, FIELD(Vibration)},
      {"Game", "QuickMode", 0, 3, FIELD(QuickMode)},
      {"Game", "QuickLevel", 0, 12, FIELD(QuickLevel)},
      {"Game", "QuickSkater", 0, 19, FIELD(QuickSkater)},
      {"Sound", "MusicLevel", 0, 10, FIELD(MusicLevel)},
      {"Sound", "SfxLevel", 0, 10, FIELD(SfxLevel)},
      {"Atmosphere", "TimeOfDay", 0, 4, FIELD(TimeOfDay)},
      {"Atmosphere", "Weather", 0, 3, FIELD(Weather)},
      {"Atmosphere", "WeatherIntensity", 0, 10, FIELD(WeatherIntensity)},
      {"Atmosphere", "WeatherWind", -10, 10, FIELD(WeatherWind)},
      {"Atmosphere", "WetGround", 0, 10, FIELD(WetGround)},
      {"Atmosphere", "SnowCover", 0, 10, FIELD(SnowCover)},
      {"Atmosphere", "WeatherSound", 0, 10, FIELD(WeatherSound)},
      {"Hotkeys", "ScreenshotKey", 0, 255, FIELD(Hotkeys[0].key)},
      {"Hotkeys", "FullscreenMods", 0, 7, FIELD(Hotkeys[3].mods)},
      {"Hotkeys", "RetryPad", 0, 131071, FIELD(Hotkeys[1].pad)},
      {"Hotkeys", "QuitHold", 0, 10000, FIELD(Hotkeys[2].hold)},
  };
  for (const Clamp& c : clamps) {
    // For HudSize the probes are 49, 50, 150 and 151, which must read as 50, 50, 150 and 150.
    const std::pair<int, int> probes[] = {{c.lo - 1, c.lo}, {c.lo, c.lo}, {c.hi, c.hi}, {c.hi + 1, c.hi}};
    for (const auto& [value, want] : probes) {
      EXPECT_EQ(c.field(read_one(c.section, c.key, std::to_string(value))), want) << c.key << "=" << value;
    }
  }
}

// Covers the keys that do not simply clamp. Text that is no number has no common result: FrameRate
// and Supersample give their defaults 60 and 200, while AmbientOcclusion gives 0 although its
// default is 2. Digits followed by other text count up to the first other character, so "120fps"
// is 120.
TEST(SettingsFile, ChecksOfSingleValues) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    Field field;
    long long want;
  };
  // A number that is not on a key's list goes to a fallback that belongs to the key and need not
  // be the default or the nearest value: Supersample 250 gives 100 though the default is 200, and
  // Anisotropy 3 gives 16. QuickSkater mixes two rules: 25 is clamped to 19, but the custom
  // skaters 13 to 16 become 0. The words of StatsUnits and Theme must match in letter case, and
  // the numbers they are stored as in Settings are not accepted in the file.
  const Case cases[] = {
      {"Window", "VSync", "2", FIELD(VSync), -1},
      {"Window", "VSync", "-2", FIELD(VSync), -1},
      {"Window", "VSync", "-1", FIELD(VSync), -1},
      {"Window", "VSync", "1", FIELD(VSync), 1},
      {"Window", "FrameRate", "45", FIELD(FrameRate), 30},
      {"Window", "FrameRate", "30", FIELD(FrameRate), 30},
      {"Window", "FrameRate", "120", FIELD(FrameRate), 120},
      {"Window", "FrameRate", "120fps", FIELD(FrameRate), 120},
      {"Window", "FrameRate", "abc", FIELD(FrameRate), 60},
      {"Window", "FrameRate", "", FIELD(FrameRate), 60},
      {"Window", "Aspect", "4", FIELD(Aspect), 4},
      {"Window", "Aspect", "5", FIELD(Aspect), 0},
      {"Window", "HudSize", "0", FIELD(HudSize), 0},
      {"Window", "HudSize", "20", FIELD(HudSize), 50},
      {"Window", "HudSize", "-3", FIELD(HudSize), 50},
      {"Window", "HudSize", "400", FIELD(HudSize), 150},
      {"Window", "Windowed", "7", FIELD(Windowed), 1},
      {"Window", "Windowed", "yes", FIELD(Windowed), 0},
      {"Window", "FovAdjust", "0", FIELD(FovAdjust), 0},
      {"Window", "FovAdjust", "-1", FIELD(FovAdjust), 1},
      {"Window", "FovAdjust", "yes", FIELD(FovAdjust), 1},
      {"Graphics", "MSAA", "3", FIELD(MSAA), 4},
      {"Graphics", "MSAA", "8", FIELD(MSAA), 8},
      {"Graphics", "MSAA", "0", FIELD(MSAA), 0},
      {"Graphics", "Supersample", "250", FIELD(Supersample), 100},
      {"Graphics", "Supersample", "400", FIELD(Supersample), 400},
      {"Graphics", "Supersample", "abc", FIELD(Supersample), 200},
      {"Graphics", "FogDistance", "1", FIELD(FogDistance), 150},
      {"Graphics", "FogDistance", "-5", FIELD(FogDistance), 150},
      {"Graphics", "FogDistance", "2", FIELD(FogDistance), 2},
      {"Graphics", "FogDistance", "275", FIELD(FogDistance), 275},
      {"Graphics", "FogDistance", "99999", FIELD(FogDistance), 99999},
      {"Graphics", "DetailDistance", "300", FIELD(DetailDistance), 1000},
      {"Graphics", "DetailDistance", "400", FIELD(DetailDistance), 400},
      {"Graphics", "TextureFilter", "0", FIELD(TextureFilter), 0},
      {"Graphics", "TextureFilter", "2", FIELD(TextureFilter), 0},
      {"Graphics", "TextureFilter", "abc", FIELD(TextureFilter), 1},
      {"Graphics", "Anisotropy", "3", FIELD(Anisotropy), 16},
      {"Graphics", "Anisotropy", "8", FIELD(Anisotropy), 8},
      {"Graphics", "Anisotropy", "0", FIELD(Anisotropy), 0},
      {"Graphics", "InternalResolution", "3", FIELD(InternalResolution), 2},
      {"Graphics", "InternalResolution", "0", FIELD(InternalResolution), 0},
      {"Graphics", "AmbientOcclusion", "abc", FIELD(AmbientOcclusion), 0},
      {"Gamepad", "MovementStick", "1", FIELD(MovementStick), 1},
      {"Gamepad", "MovementStick", "-1", FIELD(MovementStick), -1},
      {"Gamepad", "MovementStick", "2", FIELD(MovementStick), 0},
      {"Gamepad", "MovementStick", "-2", FIELD(MovementStick), 0},
      {"Gamepad", "CameraMode", "5", FIELD(CameraMode), 1},
      {"Gamepad", "CameraMode", "-3", FIELD(CameraMode), 0},
      {"Game", "DefaultCamera", "2", FIELD(DefaultCamera), 1},
      {"Game", "QuickSkater", "12", FIELD(QuickSkater), 12},
      {"Game", "QuickSkater", "13", FIELD(QuickSkater), 0},
      {"Game", "QuickSkater", "16", FIELD(QuickSkater), 0},
      {"Game", "QuickSkater", "17", FIELD(QuickSkater), 17},
      {"Game", "QuickSkater", "25", FIELD(QuickSkater), 19},
      {"Game", "QuickLook", "-1", FIELD(QuickLook), 0},
      {"Game", "QuickLook", "9", FIELD(QuickLook), 2},  // skater 0 has three looks
      {"Atmosphere", "WeatherWind", "-25", FIELD(WeatherWind), -10},
      {"Hotkeys", "ScreenshotKey", "abc", FIELD(Hotkeys[0].key), 66},
      {"Hotkeys", "RetryPad", "200000", FIELD(Hotkeys[1].pad), 131071},
      {"Hotkeys", "QuitMods", "3", FIELD(Hotkeys[2].mods), 0},  // Quit has no key
      {"Launcher", "StatsUnits", "imperial", FIELD(StatsUnits), 1},
      {"Launcher", "StatsUnits", "Imperial", FIELD(StatsUnits), 0},
      {"Launcher", "StatsUnits", "1", FIELD(StatsUnits), 0},
      {"Launcher", "Theme", "dark", FIELD(Theme), 0},
      {"Launcher", "Theme", "light", FIELD(Theme), 1},
      {"Launcher", "Theme", "Dark", FIELD(Theme), 2},
      {"Launcher", "Theme", "0", FIELD(Theme), 2},
      {"Launcher", "CheckForUpdates", "0", FIELD(CheckForUpdates), 0},
  };
  for (const Case& c : cases) {
    // Each case reads a document of its own, so the other fields are at their defaults. That is
    // why QuickLook 9 is bound by skater 0 and QuitMods 3 is dropped for want of a key.
    EXPECT_EQ(c.field(read_one(c.section, c.key, c.value)), c.want) << c.section << "/" << c.key << "=" << c.value;
  }
}

TEST(SettingsFile, KeysAndSectionsIgnoreLetterCase) {
  // There is no version line here; these two keys are read without one, unlike those in
  // VersionGatedKeys.
  const Settings s = read_settings(IniFile::parse("[window]\nframerate=120\n[GRAPHICS]\nMsaa=8\n"));
  EXPECT_EQ(s.FrameRate, 120);
  EXPECT_EQ(s.MSAA, 8);
}

TEST(SettingsFile, QuickLookIsBoundByTheSkaterRead) {
  struct Case {
    const char* skater;
    const char* look;
    int want_skater, want_look;
  };
  // The bound comes from the skater after its own check, not from the number in the file. 14 is a
  // custom skater and becomes 0, so look 2 is allowed, as skater 0 has three looks. Skater 5 has
  // two, which turns 9 into 1.
  const Case cases[] = {{"19", "9", 19, 3}, {"5", "9", 5, 1}, {"0", "9", 0, 2}, {"14", "2", 0, 2}, {"19", "-4", 19, 0}};
  for (const Case& c : cases) {
    // The look stands before the skater in the text, so a reader that went line by line would not
    // know the skater yet.
    const Settings s = read_settings(
        IniFile::parse(std::string("[Game]\nQuickLook=") + c.look + "\nQuickSkater=" + c.skater + "\n"));
    EXPECT_EQ(s.QuickSkater, c.want_skater) << c.skater;
    EXPECT_EQ(s.QuickLook, c.want_look) << c.skater << " " << c.look;
  }
}

TEST(SettingsFile, KeyOfZeroDropsTheModifiersOnly) {
  const Settings s = read_settings(
      IniFile::parse("[Hotkeys]\nScreenshotKey=0\nScreenshotMods=2\nScreenshotPad=5\nScreenshotHold=300\n"));
  // Modifiers mean nothing without a key, but the pad bits and the hold time still describe a
  // usable pad hotkey and stay.
  EXPECT_EQ(s.Hotkeys[0], (HotkeyBinding{0, 0, 5, 300}));
  // The other hotkeys keep their defaults.
  EXPECT_EQ(s.Hotkeys[3], (HotkeyBinding{28, 2, 0, 0}));
}

TEST(SettingsFile, VersionGatedKeys) {
  const std::string graphics = "[Graphics]\nUsePSXTextures=1\nTextureFilter=0\nInternalResolution=0\n";
  struct Case {
    std::string version_lines;
    bool gated_read;
    int ambient_when_missing;
  };
  // The three graphics keys count from version 2 on. No version, 1 and a word that is no number
  // are all treated as older, and 3 is treated like 2. A missing AmbientOcclusion reads as 2 in
  // the older documents and as 0 in the newer ones here.
  const Case cases[] = {
      {"", false, 2},
      {"[Launcher]\nSettingsVersion=1\n", false, 2},
      {"[Launcher]\nSettingsVersion=abc\n", false, 2},
      {"[Launcher]\nSettingsVersion=2\n", true, 0},
      {"[Launcher]\nSettingsVersion=3\n", true, 0},
  };
  for (const Case& c : cases) {
    const Settings s = read_settings(IniFile::parse(c.version_lines + graphics));
    EXPECT_EQ(s.UsePSXTextures, c.gated_read) << c.version_lines;
    // The lines ask for 0, so 1 here and 2 for InternalResolution are the defaults showing that
    // the line was ignored.
    EXPECT_EQ(s.TextureFilter, c.gated_read ? 0 : 1) << c.version_lines;
    EXPECT_EQ(s.InternalResolution, c.gated_read ? 0 : 2) << c.version_lines;
    EXPECT_EQ(s.AmbientOcclusion, c.ambient_when_missing) << c.version_lines;
  }
  // A present AmbientOcclusion is read whatever the version.
  EXPECT_EQ(read_one("Graphics", "AmbientOcclusion", "1", false).AmbientOcclusion, 1);
}

TEST(SettingsFile, TextsAndInitials) {
  EXPECT_EQ(read_one("Game", "Initials", "abc").Initials, "ABC");
  // Quotes around the initials are removed and a space between letters is kept. A digit, as in the
  // next case, empties the whole text.
  EXPECT_EQ(read_one("Game", "Initials", "\"a C\"").Initials, "A C");
  EXPECT_EQ(read_one("Game", "Initials", "A1C").Initials, "");
  // Blanks are trimmed at the two ends of the value but stay around the bar inside it.
  EXPECT_EQ(read_one("Sound", "MusicFoldersOff", " Rock | Jazz ").MusicFoldersOff, "Rock | Jazz");
  EXPECT_EQ(read_one("Launcher", "GameDir", "/games/deck two").GameDir, "/games/deck two");

  Settings s;
  s.Initials = "a c";
  IniFile ini;
  write_settings(ini, s);
  // The writer raises the letters to capitals itself and puts initials with a space in quotes,
  // which the reader takes off again.
  EXPECT_EQ(ini.get("Game", "Initials"), "\"A C\"");
  EXPECT_EQ(read_settings(ini).Initials, "A C");
  // Initials that are too long are written as empty, not cut to fit, and this replaces the "A C"
  // already in the document.
  s.Initials = "toolong";
  write_settings(ini, s);
  EXPECT_EQ(ini.get("Game", "Initials"), "");
}

TEST(SettingsFile, DefaultsWrittenIntoAnEmptyDocument) {
  IniFile ini;
  write_settings(ini, Settings{});
  // A document that was not parsed from text uses CRLF, so the expected text is converted. The
  // order of sections and keys is part of the check, as is the blank line between sections. A new
  // or changed default has to be entered here too.
  const std::string want = crlf(
      "[Window]\nResolutionX=0\nResolutionY=0\nWindowed=0\nBorderless=0\nVSync=0\nFrameRate=60\nAspect=0\n"
      "HudAnchor=1\nHudSize=0\nHudMargin=0\nFovAdjust=1\n"
      "\n[Graphics]\nPSXColor=1\nMSAA=4\nSmoothCutouts=1\nSupersample=200\nScaling=0\nCrtCurve=0\n"
      "UsePSXTextures=0\nFogDistance=1000\nDetailDistance=1000\nTextureFilter=1\nAnisotropy=16\nSharpHud=1\n"
      "UpscaledTextures=0\nTrueColour=1\nPSXDither=0\nAmbientOcclusion=2\nInternalResolution=2\n"
      "\n[Gamepad]\nMovementStick=0\nDirectInput=0\nCameraStick=1\nCameraMode=0\nCameraSensitivity=5\n"
      "CameraInvertX=0\nCameraInvertY=0\n"
      "\n[Game]\nAutokick=1\nVibration=1\nUnlockCheats=0\nUnlockMovies=0\nDefaultCamera=0\n"
      "QuickMode=0\nQuickLevel=12\nQuickSkater=0\nQuickLook=0\nShuffleLevel=0\nShuffleSkater=0\n"
      "QuickTrickSet=\nSpeedRunCash=0\nShowFPS=0\nHideHUD=0\nGrindMeter=0\nInitials=\n"
      "\n[Sound]\nMusicLevel=5\nSfxLevel=10\nCustomMusic=0\nMusicShuffle=0\nMusicIncludeDefault=0\n"
      "MusicNowPlaying=1\nMusicFoldersOff=\n"
      "\n[Atmosphere]\nShuffleTimeOfDay=0\nShuffleWeather=0\nAdvanced=0\nTimeOfDay=0\nWeather=0\n"
      "WeatherIntensity=5\nWeatherWind=0\nWetGround=10\nSnowCover=10\nWeatherSound=10\nCrickets=1\n"
      "\n[Hotkeys]\n"
      "ScreenshotKey=66\nScreenshotMods=0\nScreenshotPad=0\nScreenshotHold=0\n"
      "RetryKey=63\nRetryMods=0\nRetryPad=0\nRetryHold=0\n"
      "QuitKey=0\nQuitMods=0\nQuitPad=384\nQuitHold=1000\n"
      "FullscreenKey=28\nFullscreenMods=2\nFullscreenPad=0\nFullscreenHold=0\n"
      "HourBackKey=26\nHourBackMods=0\nHourBackPad=0\nHourBackHold=0\n"
      "HourForwardKey=27\nHourForwardMods=0\nHourForwardPad=0\nHourForwardHold=0\n"
      "WeatherKey=53\nWeatherMods=0\nWeatherPad=0\nWeatherHold=0\n"
      "PauseOnFocusLoss=1\n"
      "\n[Launcher]\nSettingsVersion=2\nGameDir=\nPlayMovies=0\nDebugMode=0\nCheckForUpdates=1\n"
      "SkippedUpdate=\nStatsUnits=metric\nConsoleMode=0\nStartInConsole=0\nTheme=system\n");
  EXPECT_EQ(ini.text(), want);

  int keys = 0;
  // Headers and blank lines have an empty key and are not counted. By section, in the order
  // written, the sum is 11 + 17 + 7 + 17 + 7 + 11 + 29 + 10 = 109, where Hotkeys has seven times
  // four keys plus PauseOnFocusLoss.
  for (const IniFile::Line& line : ini.lines) keys += line.key.empty() ? 0 : 1;
  EXPECT_EQ(keys, 109);
  EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Window", "Graphics", "Gamepad", "Game", "Sound",
                                                      "Atmosphere", "Hotkeys", "Launcher"}));
}

TEST(SettingsFile, WriterClampsTheResolutionAndWritesWords) {
  Settings s;
  s.ResolutionX = 320;
  s.ResolutionY = 200;
  s.StatsUnits = 1;
  // No theme has this number; the writer puts "dark" for it. StatsUnits and Theme are stored in
  // the file as words, not numbers.
  s.Theme = 7;
  // The top of each range used by the reader's checks. Pad bits are written in decimal, so
  // 0x1FFFF, bits 0 to 16, comes out as 131071.
  s.Hotkeys[6] = HotkeyBinding{0xFF, 4, 0x1FFFF, 10000};
  IniFile ini;
  write_settings(ini, s);
  EXPECT_EQ(ini.get("Window", "ResolutionX"), "640");
  EXPECT_EQ(ini.get("Window", "ResolutionY"), "480");
  EXPECT_EQ(ini.get("Launcher", "StatsUnits"), "imperial");
  EXPECT_EQ(ini.get("Launcher", "Theme"), "dark");
  EXPECT_EQ(ini.get("Hotkeys", "WeatherKey"), "255");
  EXPECT_EQ(ini.get("Hotkeys", "WeatherPad"), "131071");
  s.Theme = 1;
  write_settings(ini, s);
  EXPECT_EQ(ini.get("Launcher", "Theme"), "light");

  s.ResolutionX = 800;
  // Zero for the height makes the size incomplete, so the width is written as 0 as well and the
  // 800 is not kept.
  s.ResolutionY = 0;
  write_settings(ini, s);
  EXPECT_EQ(ini.get("Window", "ResolutionX"), "0");
}

// Every stored field away from its default, each within its range.
Settings changed_settings() {
  // A new stored field needs a line here. Left at its default, it would read back equal even if
  // the writer or the reader forgot it.
  Settings s;
  s.ResolutionX = 1920;
  s.ResolutionY = 1080;
  s.Windowed = true;
  s.Borderless = true;
  s.FrameRate = 120;
  s.VSync = -1;
  s.Aspect = 3;
  s.FovAdjust = false;
  s.HudAnchor = false;
  s.HudSize = 75;
  s.HudMargin = 4;
  s.UsePSXTextures = true;
  s.PSXColor = false;
  s.FogDistance = 275;
  s.DetailDistance = 200;
  s.TextureFilter = 0;
  s.Anisotropy = 4;
  s.SharpHud = false;
  s.TrueColour = false;
  s.UpscaledTextures = true;
  s.InternalResolution = 1;
  s.MSAA = 8;
  s.SmoothCutouts = false;
  s.Supersample = 300;
  s.Scaling = 3;
  s.CrtCurve = true;
  s.PSXDither = true;
  s.AmbientOcclusion = 1;
  s.MovementStick = -1;
  s.CameraStick = false;
  s.CameraMode = 1;
  s.CameraSensitivity = 9;
  s.CameraInvertX = true;
  s.CameraInvertY = true;
  s.DirectInput = true;
  s.Autokick = 2;
  s.Vibration = 0;
  s.UnlockCheats = true;
  s.UnlockMovies = true;
  s.DefaultCamera = 1;
  s.QuickMode = 2;
  s.QuickLevel = 4;
  s.QuickSkater = 19;
  // The highest look of skater 19, who has four; with most other skaters the reader would lower it
  // and the round trip would fail.
  s.QuickLook = 3;
  s.ShuffleLevel = true;
  s.ShuffleSkater = true;
  s.ShuffleTimeOfDay = true;
  s.ShuffleWeather = true;
  s.Advanced = true;
  s.TimeOfDay = 3;
  s.Weather = 2;
  s.WeatherIntensity = 7;
  s.WeatherWind = -2;
  s.WetGround = 3;
  s.SnowCover = 0;
  s.WeatherSound = 4;
  s.Crickets = false;
  s.QuickTrickSet = "Street set";
  s.SpeedRunCash = true;
  s.ShowFPS = true;
  s.HideHUD = true;
  s.GrindMeter = true;
  s.Theme = 0;
  // The space makes the writer use quotes, so the round trip covers them too.
  s.Initials = "J K";
  s.MusicLevel = 0;
  s.SfxLevel = 3;
  s.CustomMusic = true;
  s.MusicShuffle = true;
  s.MusicIncludeDefault = true;
  s.MusicFoldersOff = "Punk|Ska";
  s.MusicNowPlaying = false;
  s.Hotkeys[0] = HotkeyBinding{0x58, 5, 0x18000, 250};
  // The default Quit hotkey has no key. The key given here is what lets the modifier survive
  // reading.
  s.Hotkeys[2] = HotkeyBinding{0x10, 1, 0, 0};
  s.PauseOnFocusLoss = false;
  s.GameDir = "/home/user/Games/Deck";
  s.PlayMovies = true;
  s.DebugMode = true;
  s.CheckForUpdates = false;
  s.SkippedUpdate = "v1.4.0";
  s.ConsoleMode = true;
  s.StartInConsole = true;
  s.StatsUnits = 1;
  return s;
}

TEST(SettingsFile, ReadWriteReadChangesNothing) {
  const Settings changed = changed_settings();
  IniFile ini;
  write_settings(ini, changed);
  // Reads the document in memory as the writer left it, without going through text.
  EXPECT_EQ(read_settings(ini), changed);

  // A hand-edited file: after one read its settings write and read back unchanged.
  IniFile messy = IniFile::parse(
      "; kept\r\n[Window]\r\nFrameRate=45\r\nHudSize=400\r\nVSync=9\r\n[Game]\r\nQuickSkater=15\r\n"
      "QuickLook=7\r\nInitials=xy z\r\n[Hotkeys]\r\nRetryKey=0\r\nRetryMods=6\r\n"
      "[Launcher]\r\nSkippedUpdate=v1\r2\r\nGameDir=\rgames\rtwo\r\n");
  // This read settles the values: FrameRate 45 becomes 30, HudSize 400 becomes 150, VSync 9
  // becomes -1, skater 15 becomes 0 and so look 7 becomes 2, and RetryMods is dropped because
  // RetryKey is 0.
  const Settings first = read_settings(messy);
  write_settings(messy, first);
  const std::string text = messy.text();
  // The document in memory and its text parsed anew must both give the settled values; a text
  // value that was split or trimmed differently on parsing would show up in the second check.
  EXPECT_EQ(read_settings(messy), first);
  EXPECT_EQ(read_settings(IniFile::parse(text)), first) << "a carriage return inside a text reads as written";
  // Reading and writing once more must not change a character, so repeated saves do not alter the
  // file.
  write_settings(messy, read_settings(messy));
  EXPECT_EQ(messy.text(), text);
}

TEST(SettingsFile, WritingKeepsForeignLinesInPlace) {
  IniFile ini = IniFile::parse(
      "; hand comment\n[Window]\nWindowed=1\nCustomKey=abc\n\n[KEYBOARD]\nJUMP=Space\n\n[Launcher]\n"
      "PadPauseBound=1\n");
  write_settings(ini, Settings{});
  EXPECT_EQ(ini.lines[0].raw, "; hand comment");
  EXPECT_EQ(ini.lines[1].raw, "[Window]");
  // A key that exists is changed on its own line, here from 1 to 0, and is not moved to the
  // writer's order.
  EXPECT_EQ(ini.lines[2].raw, "Windowed=0");
  EXPECT_EQ(ini.lines[3].raw, "CustomKey=abc");
  // Keys that a section lacks go after its last line and before the blank line that ends it.
  // ResolutionX is the first one the writer puts in Window.
  EXPECT_EQ(ini.lines[4].raw, "ResolutionX=0");
  EXPECT_EQ(ini.get("KEYBOARD", "JUMP"), "Space");
  EXPECT_EQ(ini.get("Launcher", "PadPauseBound"), "1");
  // Sections already present keep their places, unknown ones included. The missing ones follow at
  // the end in the writer's order.
  EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Window", "KEYBOARD", "Launcher", "Graphics", "Gamepad",
                                                      "Game", "Sound", "Atmosphere", "Hotkeys"}));
  // The parsed text used bare line feeds, and the document goes on using them instead of CRLF.
  EXPECT_EQ(ini.newline, "\n");
}

TEST(SettingsFile, SavedThroughATemporaryFile) {
  plankrun::testing::TempDir dir;
  const std::filesystem::path path = dir / "Config" / "Bowlside2.ini";
  IniFile ini = IniFile::load(path);  // missing: an empty document
  write_settings(ini, changed_settings());
  // The test body does not create the Config folder before saving. An ASSERT, because the checks
  // below need the saved file.
  ASSERT_TRUE(ini.save(path));
  // No temporary file may be left beside the real one once the save has succeeded.
  EXPECT_FALSE(std::filesystem::exists(dir / "Config" / "Bowlside2.ini.new"));
  EXPECT_EQ(read_settings(IniFile::load(path)), changed_settings());
  // The file on disk must equal the text in memory character for character, line ends included.
  EXPECT_EQ(plankrun::testing::read_file(path), ini.text());
}

TEST(SettingsFile, JoinList) {
  using plankrun::music::join_list;
  EXPECT_EQ(join_list({"a", "b", "c"}), "a|b|c");
  // A list with one empty name and an empty list give the same text, so the two cannot be told
  // apart afterwards.
  EXPECT_EQ(join_list({""}), "");
  EXPECT_EQ(join_list({}), "");
  // No bar is written while the text is still empty, so a leading empty name disappears. One in
  // the middle, as in the next case, leaves two bars side by side.
  EXPECT_EQ(join_list({"", "a"}), "a");
  EXPECT_EQ(join_list({"a", "", "b"}), "a||b");
}

}  // namespace
}  // namespace bowlside2
