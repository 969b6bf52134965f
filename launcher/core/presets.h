#pragma once
// Presets set the look and feel at once: the picture, HUD and frame rate,
// every graphics option and a few gameplay options, exactly the 29 options of
// `kPresetKeys`. Three are built in; the user's own live in "Presets.ini"
// (presets_file.h).

#include <array>
#include <string_view>

#include "launcher/core/settings.h"

namespace bowlside2 {

inline constexpr int kPresetOptionCount = 29;
inline constexpr int kBuiltInPresetCount = 3;

// A key of "Bowlside2.ini": its section and its name.
struct IniKey {
  std::string_view section;
  std::string_view key;
};

// The preset options: the `Settings` fields of these names.
inline constexpr std::array<IniKey, kPresetOptionCount> kPresetKeys = {{
    {"Window", "FrameRate"},         {"Window", "Aspect"},           {"Window", "HudAnchor"},
    {"Window", "HudSize"},           {"Window", "FovAdjust"},        {"Graphics", "PSXColor"},
    {"Graphics", "MSAA"},            {"Graphics", "SmoothCutouts"},  {"Graphics", "Supersample"},
    {"Graphics", "Scaling"},         {"Graphics", "CrtCurve"},       {"Graphics", "UsePSXTextures"},
    {"Graphics", "FogDistance"},     {"Graphics", "DetailDistance"}, {"Graphics", "TextureFilter"},
    {"Graphics", "Anisotropy"},      {"Graphics", "SharpHud"},       {"Graphics", "UpscaledTextures"},
    {"Graphics", "TrueColour"},      {"Graphics", "PSXDither"},      {"Graphics", "AmbientOcclusion"},
    {"Graphics", "InternalResolution"}, {"Gamepad", "CameraStick"},  {"Game", "Autokick"},
    {"Game", "Vibration"},           {"Game", "DefaultCamera"},      {"Game", "GrindMeter"},
    {"Sound", "MusicNowPlaying"},    {"Launcher", "PlayMovies"},
}};

// The built-in presets, numbered 0 to 2 in this order.
inline constexpr std::array<std::string_view, kBuiltInPresetCount> kPresetNames = {"Enhanced", "Original PC",
                                                                                   "Original PlayStation"};

// Sets the 29 preset options to built-in preset `preset` (0 to 2; any other
// number changes nothing). `upscaled` says whether the upscaled texture set
// exists and can be used; Enhanced switches it on then.
void apply_preset(Settings& settings, int preset, bool upscaled);

// The first built-in preset whose options the settings hold, or -1.
int preset_of(const Settings& settings, bool upscaled);

// Whether two settings agree on all 29 preset options; FogDistance is
// compared by its row of the fog choices, every other option exactly.
bool same_preset_options(const Settings& a, const Settings& b);

// Copies the 29 preset options; every other field of `to` stays.
void copy_preset_options(const Settings& from, Settings& to);

// A name the user may give a preset of their own: 1 to 32 characters, no
// white space at either end, not starting with ";" or "#", not a built-in
// preset's name in any letter case, and no line break, "[" or "]".
bool preset_name_valid(std::string_view name);

}  // namespace bowlside2
