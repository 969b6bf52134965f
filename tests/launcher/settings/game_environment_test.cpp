/*
 * Checks how launch_environment turns the settings and a few paths into an ordered list of names
 * and values for a launch, and how atmosphere_text words the time and weather. Two tests compare
 * the entire list, built by paired() from kNames and a row of values, so positions count as well
 * as contents. The table tests change a few settings, build the list through environment() and
 * pick one entry with value_of(). A value that doesn't apply is an empty text; its name stays in
 * the list, which keeps its length at kLaunchEnvironmentSize.
 */
#include "launcher/core/game_environment.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace bowlside2 {
namespace {

using Env = std::vector<EnvironmentPair>;

// These paths all differ, so two arguments of launch_environment passed in the wrong order would
// show up in the compared values. They are plain texts of the same type, and the compiler would
// not notice.
const std::string kShots = "/r/Screenshots";
const std::string kMusic = "/r/Mods/Music";
const std::string kScores = "/r/Saves/highscores.tsv";
const std::string kUpscaled = "/r/Data/Upscaled";
const std::string kTrueColour = "/r/Data/TrueColour";
const std::string kLit = "/r/Config/Atmosphere/lit_textures.txt";
const std::string kStats = "/r/Saves/stats.tsv";

// The environment with the usual paths; the upscaled pack is absent unless asked for.
Env environment(const Settings& s, int desktop_height = 1080, bool upscaled = false) {
  // An empty pack path stands for a pack that isn't there. The desktop height matters for the HUD
  // scale when the settings name no resolution.
  return launch_environment(s, kShots, desktop_height, kMusic, kScores, upscaled ? kUpscaled : "", kTrueColour, kLit,
                            kStats);
}

// Gives the first value under that name. An empty text is a proper answer, so a name that isn't
// there is told apart by a recorded failure and a text that no test expects.
std::string value_of(const Env& env, const std::string& name) {
  for (const auto& [n, v] : env) {
    if (n == name) return v;
  }
  ADD_FAILURE() << name << " is not in the list";
  return "<missing>";
}

// In the exact order launch_environment writes them. A new variable needs its name at the right
// place here, a value at the same place in both full lists below, and a matching
// kLaunchEnvironmentSize.
const std::vector<std::string> kNames = {
    "PN_WINDOW_MODE", "PN_WINDOW_SIZE", "PN_VSYNC", "PN_FRAME_RATE", "PN_WINDOW_TITLE", "PN_PAD_STICK",
    "PN_FREELOOK", "PN_FREELOOK_STICK", "PN_FREELOOK_SENS", "PN_FREELOOK_INVERT", "SDL_JOYSTICK_DIRECTINPUT",
    "PN_ASPECT", "PN_HUD_ANCHOR", "PN_HUD_SCALE", "PN_HUD_MARGIN", "PN_FOV", "PN_PSX_TEXTURES", "PN_PSX_COLOR",
    "PN_FOG_DISTANCE", "PN_DETAIL_DISTANCE", "PN_TEXTURE_FILTER", "PN_ANISOTROPY", "PN_HUD_FILTER",
    "PN_TEXTURE_PACK", "PN_INTERNAL_RESOLUTION", "PN_MSAA", "PN_SUPERSAMPLE", "PN_ALPHA_TO_COVERAGE", "PN_SCALING",
    "PN_CRT_CURVE", "PN_PSX_DITHER", "PN_AMBIENT_OCCLUSION", "PN_AUTOKICK", "PN_VIBRATION",
    "PN_VEHICLE_SOUND_FIX", "PN_RETAIL_FIXES", "PN_TRICK_TIPS", "PN_UNLOCK", "PN_CAMERA", "PN_MUSIC_LEVEL",
    "PN_SFX_LEVEL", "PN_CUSTOM_MUSIC", "PN_MUSIC_DIR", "PN_MUSIC_FOLDERS_OFF", "PN_MUSIC_SHUFFLE",
    "PN_MUSIC_DEFAULT", "PN_MUSIC_NOW_PLAYING", "PN_QUICK_START", "PN_QUICK_MODE", "PN_QUICK_LOOK",
    "PN_MAX_STATS", "PN_ATMOSPHERE", "PN_LIT_TEXTURES", "PN_QUICK_TRICKS", "PN_SPEED_RUN_CASH", "PN_FPS",
    "PN_HIDE_HUD", "PN_GRIND_METER", "PN_INITIALS", "PN_SCORES_FILE", "PN_SCORES_IN_GAME", "PN_STATS_FILE",
    "PN_SCREENSHOTS", "PN_HOTKEY_SCREENSHOT", "PN_HOTKEY_RETRY", "PN_HOTKEY_QUIT", "PN_HOTKEY_FULLSCREEN",
    "PN_HOTKEY_HOUR_BACK", "PN_HOTKEY_HOUR_FORWARD", "PN_HOTKEY_WEATHER", "PN_PAUSE_ON_FOCUS_LOSS",
    "PLANKRUN_DEBUG",
};

// Joins names and values by position and stops at the shorter list. A value left out makes the
// result too short, which the size checks in the callers catch before a long comparison of shifted
// pairs.
Env paired(const std::vector<std::string>& values) {
  Env env;
  for (std::size_t i = 0; i < kNames.size() && i < values.size(); ++i) env.emplace_back(kNames[i], values[i]);
  return env;
}

// An empty value and "0" are different answers: the default VSync gives "0", while -1 in the next
// test gives an empty text. The desktop height of 1440 is what makes the HUD scale 85 here.
TEST(GameEnvironment, DefaultSettings) {
  const Env want = paired({
      "fullscreen", "", "0", "60", "Bowlside2", "left", "spring", "right", "5", "", "0", "window", "1", "85", "0",
      "adjust", "0", "1", "off", "max", "smooth", "16", "sharp", kTrueColour, "window", "4", "2", "1", "smooth", "0",
      "0", "high", "1", "1", "1", "1", "0", "", "", "5", "10", "", "", "", "", "", "1", "", "", "", "", "", "", "",
      "", "", "", "", "", kScores, "1", kStats, kShots, "66,0,0,0", "63,0,0,0", "0,0,384,1000", "28,2,0,0",
      "26,0,0,0", "27,0,0,0", "53,0,0,0", "1", "",
  });
  ASSERT_EQ(want.size(), kLaunchEnvironmentSize);
  EXPECT_EQ(environment(Settings{}, 1440), want);
}

// Moves a large part of the settings off their defaults at once, among them values that are out of
// range or overruled by another setting, and compares the complete list.
TEST(GameEnvironment, ChangedSettings) {
  Settings s;
  s.Windowed = true;
  s.ResolutionX = 3840;
  // The HUD scale of 70 comes from this height. The desktop height of 1080 passed below would have
  // given 100.
  s.ResolutionY = 2160;
  s.VSync = -1;
  s.FrameRate = 30;
  s.MovementStick = 1;
  s.CameraMode = 1;
  // Above the range: it is written as 9.
  s.CameraSensitivity = 12;
  s.CameraInvertX = true;
  s.CameraInvertY = true;
  s.DirectInput = true;
  s.Aspect = 2;
  s.HudAnchor = false;
  s.HudMargin = 3;
  s.FovAdjust = false;
  s.PSXColor = false;
  s.FogDistance = 275;
  s.DetailDistance = 400;
  s.Anisotropy = 1;
  s.SharpHud = false;
  s.UpscaledTextures = true;
  // The PC size overrules two settings further down: the supersampling of 400 is written as 1 and
  // the dither as 0, although it is switched on.
  s.InternalResolution = 1;
  // Without multisampling PN_ALPHA_TO_COVERAGE is 0 too.
  s.MSAA = 0;
  s.Supersample = 400;
  s.Scaling = 2;
  s.CrtCurve = true;
  s.PSXDither = true;
  s.AmbientOcclusion = 1;
  s.Autokick = 2;
  s.Vibration = 0;
  s.UnlockCheats = true;
  s.UnlockMovies = true;
  // The game's value is one higher than the setting, so 1 is written as "2".
  s.DefaultCamera = 1;
  s.MusicLevel = 7;
  s.SfxLevel = 0;
  s.CustomMusic = true;
  s.MusicFoldersOff = "A|B";
  s.MusicShuffle = true;
  s.MusicNowPlaying = false;
  s.QuickStart = true;
  s.QuickMode = 2;
  s.QuickLevel = 3;
  s.QuickSkater = 7;
  s.QuickLook = 1;
  s.TimeOfDay = 3;
  s.Weather = 2;
  s.WeatherIntensity = 7;
  s.WeatherWind = -2;
  s.Crickets = false;
  // 106 characters is the one length that the Quick Start table below sees accepted.
  s.QuickTricks = std::string(106, 'a');
  s.SpeedRunCash = true;
  s.ShowFPS = true;
  s.HideHUD = true;
  s.GrindMeter = true;
  // Three letters are accepted and written in capitals, "ABC".
  s.Initials = "abc";
  // The four numbers are written in decimal with commas between them, so 0x13 becomes 19 and the
  // entry reads "19,1,3,500". The other hotkeys keep their defaults.
  s.Hotkeys[1] = HotkeyBinding{0x13, 1, 3, 500};
  s.PauseOnFocusLoss = false;
  s.DebugMode = true;

  const Env want = paired({
      "windowed", "3840x2160", "", "", "Bowlside2", "right", "stay", "left", "9", "xy", "", "16:9", "0", "70", "3",
      "fixed", "0", "0", "275", "400", "smooth", "trilinear", "smooth", kUpscaled + "|" + kTrueColour, "pc", "0",
      "1", "0", "nearest", "1", "0", "low", "", "0", "1", "1", "0", "cheats,movies", "2", "7", "0", "1", kMusic,
      "A|B", "1", "", "", "3,7", "speedrun", "1", "1",
      "hour=18.5,weather=rain,intensity=0.7,wind=-0.2,wet=1.0,crickets=off", kLit, std::string(106, 'a'), "1",
      "1", "1", "1", "ABC", "", "", kStats, kShots, "66,0,0,0", "19,1,3,500", "0,0,384,1000", "28,2,0,0",
      "26,0,0,0", "27,0,0,0", "53,0,0,0", "", "1",
  });
  ASSERT_EQ(want.size(), kLaunchEnvironmentSize);
  // Called directly because environment() has no way to leave out the scores file. An empty path
  // for it empties both PN_SCORES_FILE and PN_SCORES_IN_GAME.
  EXPECT_EQ(launch_environment(s, kShots, 1080, kMusic, "", kUpscaled, kTrueColour, kLit, kStats), want);
}

// The rows cover one value at a time: limits, texts chosen from a table and settings that depend
// on another. A size of 600x400 is raised to 640x480, and a width without a height gives no size
// at all.
TEST(GameEnvironment, SingleValues) {
  struct Case {
    // Printed when a row fails, since the name and value alone don't tell which change was made.
    const char* what;
    // Applied to fresh default settings, so a row lists nothing but what differs from them.
    std::function<void(Settings&)> change;
    const char* name;
    std::string want;
  };
  // Several rows show one setting overruling another. A sharp texture filter turns anisotropy to
  // 0, makes the HUD filter smooth and drops the upscaled pack, which needs both smooth filtering
  // and anisotropy. Supersampling of 150 is written as 1.5, but 250 falls back to 1. Quick Start
  // extras stay empty while QuickStart is off.
  const Case cases[] = {
      {"width without height", [](Settings& s) { s.ResolutionX = 800; }, "PN_WINDOW_SIZE", ""},
      {"small resolution", [](Settings& s) { s.ResolutionX = 600; s.ResolutionY = 400; }, "PN_WINDOW_SIZE",
       "640x480"},
      {"borderless", [](Settings& s) { s.set_window_mode(WindowMode::Borderless); }, "PN_WINDOW_MODE", "borderless"},
      {"borderless without windowed", [](Settings& s) { s.Borderless = true; }, "PN_WINDOW_MODE", "fullscreen"},
      {"frame rate 45", [](Settings& s) { s.FrameRate = 45; }, "PN_FRAME_RATE", ""},
      {"frame rate 120", [](Settings& s) { s.FrameRate = 120; }, "PN_FRAME_RATE", "120"},
      {"vsync on", [](Settings& s) { s.VSync = 1; }, "PN_VSYNC", "1"},
      {"no movement stick", [](Settings& s) { s.MovementStick = -1; }, "PN_PAD_STICK", "none"},
      {"no movement stick, camera", [](Settings& s) { s.MovementStick = -1; }, "PN_FREELOOK_STICK", "right"},
      {"camera stick off", [](Settings& s) { s.CameraStick = false; }, "PN_FREELOOK", ""},
      {"camera stick off, sens", [](Settings& s) { s.CameraStick = false; }, "PN_FREELOOK_SENS", ""},
      {"camera stick off, invert", [](Settings& s) { s.CameraStick = false; s.CameraInvertY = true; },
       "PN_FREELOOK_INVERT", ""},
      {"camera stick off, stick", [](Settings& s) { s.CameraStick = false; }, "PN_FREELOOK_STICK", "right"},
      {"invert y only", [](Settings& s) { s.CameraInvertY = true; }, "PN_FREELOOK_INVERT", "y"},
      {"sensitivity clamp", [](Settings& s) { s.CameraSensitivity = 0; }, "PN_FREELOOK_SENS", "1"},
      {"aspect past the table", [](Settings& s) { s.Aspect = 9; }, "PN_ASPECT", "21:9"},
      {"hud size low", [](Settings& s) { s.HudSize = 20; }, "PN_HUD_SCALE", "50"},
      {"hud size high", [](Settings& s) { s.HudSize = 400; }, "PN_HUD_SCALE", "150"},
      {"hud size set", [](Settings& s) { s.HudSize = 120; }, "PN_HUD_SCALE", "120"},
      {"hud from resolution", [](Settings& s) { s.ResolutionX = 2560; s.ResolutionY = 1440; }, "PN_HUD_SCALE",
       "85"},
      {"hud margin clamp", [](Settings& s) { s.HudMargin = 11; }, "PN_HUD_MARGIN", "10"},
      {"fog 999", [](Settings& s) { s.FogDistance = 999; }, "PN_FOG_DISTANCE", "999"},
      {"detail 1200", [](Settings& s) { s.DetailDistance = 1200; }, "PN_DETAIL_DISTANCE", "max"},
      {"sharp filter, anisotropy", [](Settings& s) { s.TextureFilter = 0; }, "PN_ANISOTROPY", "0"},
      {"sharp filter, hud", [](Settings& s) { s.TextureFilter = 0; }, "PN_HUD_FILTER", "smooth"},
      {"sharp filter, texture filter", [](Settings& s) { s.TextureFilter = 0; }, "PN_TEXTURE_FILTER", "sharp"},
      {"anisotropy off", [](Settings& s) { s.Anisotropy = 0; }, "PN_ANISOTROPY", "0"},
      {"supersample 250", [](Settings& s) { s.Supersample = 250; }, "PN_SUPERSAMPLE", "1"},
      {"supersample 150", [](Settings& s) { s.Supersample = 150; }, "PN_SUPERSAMPLE", "1.5"},
      {"supersample at PC size", [](Settings& s) { s.InternalResolution = 1; }, "PN_SUPERSAMPLE", "1"},
      {"scaling at PC size", [](Settings& s) { s.InternalResolution = 1; s.Scaling = 3; }, "PN_SCALING", "crt"},
      {"scaling native", [](Settings& s) { s.Scaling = 3; }, "PN_SCALING", "smooth"},
      {"dither at PC size", [](Settings& s) { s.InternalResolution = 1; s.PSXDither = true; }, "PN_PSX_DITHER", "0"},
      {"dither at console size", [](Settings& s) { s.InternalResolution = 0; s.PSXDither = true; },
       "PN_PSX_DITHER", "1"},
      {"console size", [](Settings& s) { s.InternalResolution = 0; }, "PN_INTERNAL_RESOLUTION", "psx"},
      {"cutouts without msaa", [](Settings& s) { s.MSAA = 0; }, "PN_ALPHA_TO_COVERAGE", "0"},
      {"occlusion off", [](Settings& s) { s.AmbientOcclusion = 0; }, "PN_AMBIENT_OCCLUSION", "off"},
      {"autokick off", [](Settings& s) { s.Autokick = 0; }, "PN_AUTOKICK", "0"},
      {"vibration game", [](Settings& s) { s.Vibration = 2; }, "PN_VIBRATION", ""},
      {"movies only", [](Settings& s) { s.UnlockMovies = true; }, "PN_UNLOCK", "movies"},
      {"music level clamp", [](Settings& s) { s.MusicLevel = 15; }, "PN_MUSIC_LEVEL", "10"},
      {"sfx level clamp", [](Settings& s) { s.SfxLevel = -2; }, "PN_SFX_LEVEL", "0"},
      {"upscaled needs anisotropy", [](Settings& s) { s.UpscaledTextures = true; s.Anisotropy = 0; },
       "PN_TEXTURE_PACK", kTrueColour},
      {"upscaled needs smooth", [](Settings& s) { s.UpscaledTextures = true; s.TextureFilter = 0; },
       "PN_TEXTURE_PACK", kTrueColour},
      {"upscaled only", [](Settings& s) { s.UpscaledTextures = true; s.TrueColour = false; }, "PN_TEXTURE_PACK",
       kUpscaled},
      {"console textures", [](Settings& s) { s.UsePSXTextures = true; }, "PN_TEXTURE_PACK", ""},
      {"debug", [](Settings& s) { s.DebugMode = true; }, "PLANKRUN_DEBUG", "1"},
      {"bad initials", [](Settings& s) { s.Initials = "AB"; }, "PN_INITIALS", ""},
      {"tricks outside a Quick Start", [](Settings& s) { s.QuickTricks = std::string(106, '0'); },
       "PN_QUICK_TRICKS", ""},
      {"look outside a Quick Start", [](Settings& s) { s.QuickLook = 1; }, "PN_QUICK_LOOK", ""},
      {"cash outside a Quick Start", [](Settings& s) { s.QuickMode = 2; s.SpeedRunCash = true; },
       "PN_SPEED_RUN_CASH", ""},
  };
  for (const Case& c : cases) {
    Settings s;
    c.change(s);
    // The upscaled pack is present for all rows, so where PN_TEXTURE_PACK lacks it the settings
    // are the cause. The desktop height is 0, so the HUD scale of 85 in "hud from resolution" can
    // come only from the height of 1440.
    EXPECT_EQ(value_of(environment(s, 0, true), c.name), c.want) << c.what;
  }
}

// The same kind of table with a Quick Start switched on, where the level, skater, mode, tricks and
// atmosphere take effect.
TEST(GameEnvironment, QuickStartValues) {
  struct Case {
    const char* what;
    std::function<void(Settings&)> change;
    const char* name;
    std::string want;
  };
  // A skater of -1 leaves just the level, so "5" instead of "3,7". Mode 0 and a mode past the
  // table both give an empty text. Tricks of 104 or 108 characters are dropped whole, not cut or
  // filled up. Intensity and crickets alone make no atmosphere: it takes an hour or a weather, and
  // PN_LIT_TEXTURES is filled in the row that has one.
  const Case cases[] = {
      {"level and skater", [](Settings& s) { s.QuickLevel = 3; s.QuickSkater = 7; }, "PN_QUICK_START", "3,7"},
      {"no skater", [](Settings& s) { s.QuickLevel = 5; s.QuickSkater = -1; }, "PN_QUICK_START", "5"},
      {"free skate", [](Settings&) {}, "PN_QUICK_MODE", ""},
      {"competition", [](Settings& s) { s.QuickMode = 3; }, "PN_QUICK_MODE", "competition"},
      {"mode past the table", [](Settings& s) { s.QuickMode = 4; }, "PN_QUICK_MODE", ""},
      {"look", [](Settings& s) { s.QuickLook = 2; }, "PN_QUICK_LOOK", "2"},
      {"max stats", [](Settings&) {}, "PN_MAX_STATS", "1"},
      {"no atmosphere", [](Settings& s) { s.WeatherIntensity = 9; s.Crickets = false; }, "PN_ATMOSPHERE", ""},
      {"no atmosphere, lit", [](Settings&) {}, "PN_LIT_TEXTURES", ""},
      {"weather only", [](Settings& s) { s.Weather = 1; }, "PN_ATMOSPHERE",
       "hour=own,weather=overcast,intensity=0.5,wind=0.0"},
      {"weather only, lit", [](Settings& s) { s.Weather = 1; }, "PN_LIT_TEXTURES", kLit},
      {"tricks 104", [](Settings& s) { s.QuickTricks = std::string(104, 'f'); }, "PN_QUICK_TRICKS", ""},
      {"tricks 108", [](Settings& s) { s.QuickTricks = std::string(108, 'f'); }, "PN_QUICK_TRICKS", ""},
      {"tricks 106", [](Settings& s) { s.QuickTricks = std::string(106, 'f'); }, "PN_QUICK_TRICKS",
       std::string(106, 'f')},
      {"cash in a single session", [](Settings& s) { s.QuickMode = 1; s.SpeedRunCash = true; },
       "PN_SPEED_RUN_CASH", ""},
      {"cash in a speed run", [](Settings& s) { s.QuickMode = 2; s.SpeedRunCash = true; }, "PN_SPEED_RUN_CASH",
       "1"},
  };
  for (const Case& c : cases) {
    Settings s;
    // Set before the row's own change, so that a row could still switch it off.
    s.QuickStart = true;
    c.change(s);
    EXPECT_EQ(value_of(environment(s), c.name), c.want) << c.what;
  }
}

// With the settings the same, the music folder's path decides: an empty one empties the five
// variables that need it, though the switches are on. PN_MUSIC_NOW_PLAYING isn't tied to custom
// music and stays "1".
TEST(GameEnvironment, CustomMusicNeedsItsFolder) {
  Settings s;
  s.CustomMusic = true;
  s.MusicShuffle = true;
  s.MusicIncludeDefault = true;
  s.MusicFoldersOff = "X";
  const Env with = environment(s);
  EXPECT_EQ(value_of(with, "PN_CUSTOM_MUSIC"), "1");
  EXPECT_EQ(value_of(with, "PN_MUSIC_DIR"), kMusic);
  EXPECT_EQ(value_of(with, "PN_MUSIC_FOLDERS_OFF"), "X");
  EXPECT_EQ(value_of(with, "PN_MUSIC_SHUFFLE"), "1");
  EXPECT_EQ(value_of(with, "PN_MUSIC_DEFAULT"), "1");

  // Both pack paths are empty as well, so the true colour default has nothing to name and
  // PN_TEXTURE_PACK ends up empty.
  const Env without = launch_environment(s, kShots, 1080, "", kScores, "", "", kLit, kStats);
  for (const char* name :
       {"PN_CUSTOM_MUSIC", "PN_MUSIC_DIR", "PN_MUSIC_FOLDERS_OFF", "PN_MUSIC_SHUFFLE", "PN_MUSIC_DEFAULT"}) {
    EXPECT_EQ(value_of(without, name), "") << name;
  }
  EXPECT_EQ(value_of(without, "PN_MUSIC_NOW_PLAYING"), "1");
  EXPECT_EQ(value_of(without, "PN_TEXTURE_PACK"), "");
}

// The scale falls as the desktop gets taller, from 100 at 1080 to 70 at 2160. A height of 0 means
// it isn't known and gives 100.
TEST(GameEnvironment, AutomaticHudFollowsTheDesktopWithoutAResolution) {
  const std::pair<int, std::string> cases[] = {{0, "100"}, {1080, "100"}, {1200, "95"}, {1600, "80"}, {2160, "70"}};
  for (const auto& [height, want] : cases) EXPECT_EQ(value_of(environment(Settings{}, height), "PN_HUD_SCALE"), want);
  // A set resolution wins over the desktop.
  Settings s;
  s.ResolutionX = 1280;
  // 720 gives 100, while the desktop height of 2160 passed below would have given 70, so the two
  // sources can't be confused.
  s.ResolutionY = 720;
  EXPECT_EQ(value_of(environment(s, 2160), "PN_HUD_SCALE"), "100");
}

// Calls atmosphere_text directly, with QuickStart left at its default, so the wording is checked
// apart from the conditions under which a launch uses it.
TEST(GameEnvironment, AtmosphereText) {
  struct Case {
    // Whole numbers as the settings keep them. Apart from time and weather they are tenths in the
    // text: an intensity of 7 is written 0.7 and a wind of -2 is written -0.2.
    int time, weather, intensity, wind, wet, cover, sound;
    bool crickets;
    const char* want;
  };
  // Clear weather leaves out intensity and wind while they are 5 and 0; changing either writes
  // both. Wetness appears with rain or when it isn't 10, cover with snow, sound when it isn't 10
  // and crickets when they are off. The last row is out of range: time 7 becomes "own", weather 5
  // becomes snow, 40 becomes 1.0 and -40 becomes -1.0.
  const Case cases[] = {
      {1, 0, 5, 0, 10, 10, 10, true, "hour=7.0,weather=clear"},
      {2, 0, 5, 0, 10, 10, 10, true, "hour=12.5,weather=clear"},
      {4, 0, 6, 0, 10, 10, 10, true, "hour=23.5,weather=clear,intensity=0.6,wind=0.0"},
      {1, 0, 5, -10, 9, 10, 10, true, "hour=7.0,weather=clear,intensity=0.5,wind=-1.0,wet=0.9"},
      {0, 3, 10, 3, 10, 10, 0, true, "hour=own,weather=snow,intensity=1.0,wind=0.3,cover=1.0,sound=0.0"},
      {3, 2, 7, -2, 10, 10, 10, false, "hour=18.5,weather=rain,intensity=0.7,wind=-0.2,wet=1.0,crickets=off"},
      {7, 5, 40, -40, 10, 3, 10, true, "hour=own,weather=snow,intensity=1.0,wind=-1.0,cover=0.3"},
  };
  for (const Case& c : cases) {
    Settings s;
    s.TimeOfDay = c.time;
    s.Weather = c.weather;
    s.WeatherIntensity = c.intensity;
    s.WeatherWind = c.wind;
    s.WetGround = c.wet;
    s.SnowCover = c.cover;
    s.WeatherSound = c.sound;
    s.Crickets = c.crickets;
    EXPECT_EQ(atmosphere_text(s), c.want);
  }
}

// Whoever reads the list may count on the same names in the same places, whatever the settings.
// Two lists far apart are compared: plain defaults, and a Quick Start with snow, the upscaled pack
// and no known desktop height.
TEST(GameEnvironment, AlwaysTheSameNamesOnce) {
  Settings quick;
  quick.QuickStart = true;
  quick.Weather = 3;
  for (const Env& env : {environment(Settings{}), environment(quick, 0, true)}) {
    // Must stop the test on a mismatch, because the loop below uses the same index for kNames.
    ASSERT_EQ(env.size(), kLaunchEnvironmentSize);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < env.size(); ++i) {
      EXPECT_EQ(env[i].first, kNames[i]);
      // insert reports false for a name already in the set, so a name listed twice fails here.
      EXPECT_TRUE(seen.insert(env[i].first).second) << env[i].first;
    }
  }
}

}  // namespace
}  // namespace bowlside2
