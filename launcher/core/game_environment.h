#pragma once
// The environment that carries every game option from the launcher to the
// game: always the same 72 names in the same order, only the values change.
// An empty value means the variable is to be removed, so that the runner's or
// the game's own default applies.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "launcher/core/settings.h"

namespace bowlside2 {

// One variable: its name and its value (UTF-8 for paths).
using EnvironmentPair = std::pair<std::string, std::string>;

inline constexpr std::size_t kLaunchEnvironmentSize = 72;

// The ordered environment of one launch. It reads nothing but its arguments
// and never fails. `desktop_height` is the primary display's desktop height
// in pixels (0 when unknown); it sizes an automatic HUD when no resolution is
// set. An empty `music_folder` makes a custom soundtrack impossible; an empty
// `upscaled_folder` or `true_colour_folder` means that pack is not used.
std::vector<EnvironmentPair> launch_environment(const Settings& settings, const std::string& screenshots_folder,
                                                std::int32_t desktop_height, const std::string& music_folder,
                                                const std::string& scores_file, const std::string& upscaled_folder,
                                                const std::string& true_colour_folder,
                                                const std::string& lit_textures_file, const std::string& stats_file);

// The atmosphere text of a Quick Start ("hour=18.5,weather=rain,..."); the
// environment holds it only when a time of day or a weather is set.
std::string atmosphere_text(const Settings& settings);

}  // namespace bowlside2
