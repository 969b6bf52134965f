#pragma once
// Every option of the launcher in one copyable value, and the small functions
// that interpret its values: the window mode, the resolution rule, the
// automatic HUD size, the frame-rate judder test and the initials check.
// Each stored field bears the name of its key in "Bowlside2.ini".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "launcher/core/hotkeys.h"

namespace bowlside2 {

// The display mode, derived from `Windowed` and `Borderless`; never stored.
enum class WindowMode : int {
  Windowed = 0,
  Borderless = 1,
  Fullscreen = 2,
};

struct Settings {
  // Window and HUD.
  std::int32_t ResolutionX = 0;  // 0 with ResolutionY 0: no set resolution
  std::int32_t ResolutionY = 0;
  bool Windowed = false;
  bool Borderless = false;
  std::int32_t FrameRate = 60;  // 30, 60 or 120
  std::int32_t VSync = 0;       // -1 driver, 0 off, 1 on
  std::int32_t Aspect = 0;      // 0 Auto, 1 4:3, 2 16:9, 3 16:10, 4 21:9
  bool FovAdjust = true;
  bool HudAnchor = true;
  std::int32_t HudSize = 0;    // percent 50..150; 0 automatic
  std::int32_t HudMargin = 0;  // percent 0..10

  // Renderer.
  bool UsePSXTextures = false;
  bool PSXColor = true;
  std::int32_t FogDistance = 1000;     // hundredths of the level's fog distance; 1000 no fog
  std::int32_t DetailDistance = 1000;  // 100, 200, 400 or 1000
  std::int32_t TextureFilter = 1;      // 0 Sharp, 1 Smooth
  std::int32_t Anisotropy = 16;        // 0 off, 1 trilinear, 2, 4, 8, 16
  bool SharpHud = true;
  bool TrueColour = true;
  bool UpscaledTextures = false;
  std::int32_t InternalResolution = 2;  // 0 console, 1 PC, 2 native
  std::int32_t MSAA = 4;                // 0, 2, 4 or 8
  bool SmoothCutouts = true;
  std::int32_t Supersample = 200;  // percent per axis: 100, 150, 200, 300, 400
  std::int32_t Scaling = 0;        // 0 Clean, 1 Sharp pixels, 2 Nearest pixels, 3 CRT
  bool CrtCurve = false;
  bool PSXDither = false;
  std::int32_t AmbientOcclusion = 2;  // 0 Off, 1 Low, 2 High

  // Gamepad.
  std::int32_t MovementStick = 0;  // -1 none, 0 left, 1 right
  bool CameraStick = true;
  std::int32_t CameraMode = 0;         // 0 springs back, 1 stays
  std::int32_t CameraSensitivity = 5;  // 1..9
  bool CameraInvertX = false;
  bool CameraInvertY = false;
  bool DirectInput = false;

  // Game and Quick Start.
  std::int32_t Autokick = 1;   // 0 Off, 1 On, 2 the game's own option
  std::int32_t Vibration = 1;  // 0 Off, 1 On, 2 the game's own option
  bool UnlockCheats = false;
  bool UnlockMovies = false;
  std::int32_t DefaultCamera = 0;  // 0 first camera mode, 1 second
  bool QuickStart = false;         // not stored: this launch is a Quick Start
  std::int32_t QuickMode = 0;      // 0 Free Skate, 1 Single Session, 2 Goals Speed Run, 3 Competition
  std::int32_t QuickLevel = 12;    // 0..12
  std::int32_t QuickSkater = 0;    // 0..19, never 13..16
  std::int32_t QuickLook = 0;      // below the skater's style count
  bool ShuffleLevel = false;
  bool ShuffleSkater = false;

  // Quick Start atmosphere.
  bool ShuffleTimeOfDay = false;
  bool ShuffleWeather = false;
  bool Advanced = false;
  std::int32_t TimeOfDay = 0;  // 0 Default, 1 Morning, 2 Midday, 3 Sunset, 4 Night
  std::int32_t Weather = 0;    // 0 Default, 1 Overcast, 2 Rainy, 3 Snowy
  std::int32_t WeatherIntensity = 5;  // 0..10
  std::int32_t WeatherWind = 0;       // -10..10
  std::int32_t WetGround = 10;        // 0..10
  std::int32_t SnowCover = 10;        // 0..10
  std::int32_t WeatherSound = 10;     // 0..10
  bool Crickets = true;

  std::string QuickTrickSet;  // empty: each skater's own tricks
  std::string QuickTricks;    // not stored: 106 hex digits of the trick binding block
  bool SpeedRunCash = false;
  bool ShowFPS = false;
  bool HideHUD = false;
  bool GrindMeter = false;
  std::int32_t Theme = 2;  // launcher colours: 0 dark, 1 light, 2 the system's
  std::string Initials;    // empty or three characters A to Z or blank

  // Sound and the custom soundtrack.
  std::int32_t MusicLevel = 5;  // 0..10
  std::int32_t SfxLevel = 10;   // 0..10
  bool CustomMusic = false;
  bool MusicShuffle = false;
  bool MusicIncludeDefault = false;
  std::string MusicFoldersOff;  // folder names joined by "|"
  bool MusicNowPlaying = true;

  // Hotkeys, one binding per `Hotkey` in its order.
  std::array<HotkeyBinding, kHotkeyCount> Hotkeys = default_hotkeys();
  bool PauseOnFocusLoss = true;

  // The launcher itself.
  std::string GameDir;  // UTF-8
  bool PlayMovies = false;
  bool DebugMode = false;
  bool CheckForUpdates = true;
  std::string SkippedUpdate;  // release tag the user chose to skip
  bool ConsoleMode = false;
  bool StartInConsole = false;
  std::uint8_t StatsUnits = 0;  // 0 metric, 1 imperial

  // Fullscreen whenever `Windowed` is off, whatever `Borderless` holds.
  WindowMode window_mode() const;
  void set_window_mode(WindowMode mode);

  bool operator==(const Settings&) const = default;
};

// A `Settings` with every default; the start of a reset of all settings.
Settings default_settings();

// Both resolution numbers non-zero: a width up to 639 becomes 640 and a
// height up to 479 becomes 480. Either one 0: both become 0.
void clamp_resolution(Settings& settings);

// The HUD size in percent that automatic stands for at a window height: 100
// up to 1080 lines, then shrinking in steps of 5 with the square root of the
// height, never below 70.
int auto_hud_size(int window_height);

// Whether a capped frame rate fails to divide the display's refresh rate
// (with V-Sync on or left to the driver).
bool frame_rate_judders(int frame_rate, int vsync, float refresh_hz);

// The stored form of high-score initials: three upper-case letters or
// blanks, from three characters or from three between double quotes; the
// empty text when the text is not acceptable.
std::string normalize_initials(std::string_view text);

}  // namespace bowlside2
