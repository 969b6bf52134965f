#pragma once
// The user's own presets and their file "Presets.ini" (beside
// "Bowlside2.ini"): one section a preset, named by the preset, holding the
// preset keys without their sections, each value written as the settings
// file writes it.

#include <string>
#include <vector>

#include "launcher/core/settings.h"
#include "shared/ini/ini_file.h"

namespace bowlside2 {

struct CustomPreset {
  std::string name;   // also its section name in the file
  Settings settings;  // only the preset options count
};

// The presets of a document in section order. A section whose name is not a
// valid preset name is skipped; every value passes the settings file's
// checks, a missing key takes the default of a new `Settings`, and every
// field outside the preset options holds its default.
std::vector<CustomPreset> read_presets(const IniFile& ini);

// The whole "Presets.ini" document of a list (CRLF line breaks): two comment
// lines, then one section per preset with a valid name, in list order. The
// caller saves it.
IniFile write_presets(const std::vector<CustomPreset>& presets);

}  // namespace bowlside2
