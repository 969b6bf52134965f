#pragma once
// The presets bar's rules: which preset the settings are, and how the
// user's own presets are saved, replaced and deleted.

#include <string>
#include <string_view>
#include <vector>

#include "launcher/core/presets_file.h"

namespace bowlside2 {

class App;

// The refusal shown for a name the user may not give a preset.
inline constexpr const char* kPresetNameError =
    "1 to 32 characters, no [ or ], and not Enhanced, Original PC or Original PlayStation.";

// The first of the user's presets whose preset options the settings hold; -1 none.
int own_preset_match(const Settings& settings, const std::vector<CustomPreset>& presets);

// The presets combo's preview: the user's matching preset, else the
// matching built-in one, else "Custom (not saved)".
std::string current_preset_name(const Settings& settings, const std::vector<CustomPreset>& presets,
                                bool upscaled_ready);

// The user's preset of that name, ignoring ASCII case; -1 none.
int find_preset(const std::vector<CustomPreset>& presets, std::string_view name);

// The name without the blanks around it.
std::string trim_preset_name(std::string_view typed);

// Keeps the settings as a preset under the trimmed name: a new preset at the
// end, or the one of that name (any case) renamed and replaced in place.
// False, with the list unchanged, when the name is refused.
bool save_preset(std::vector<CustomPreset>& presets, std::string_view typed, const Settings& settings);

// Removes the first preset of that name, ignoring case.
void delete_preset(std::vector<CustomPreset>& presets, std::string_view name);

// Writes the user's presets to "Presets.ini"; on failure the status says
// "Cannot write " and the path, as an error, and the result is false. A file
// that exists but cannot be read is left as it is (false, told once).
bool write_presets_file(App& app);

}  // namespace bowlside2
