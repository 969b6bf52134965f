#include "launcher/core/presets_file.h"

#include <optional>

#include "launcher/core/presets.h"
#include "launcher/core/settings_file.h"

namespace bowlside2 {

namespace {

constexpr std::string_view kHeader =
    "; Bowlside2's own presets (the launcher's Presets list, under Enhanced, Original PC and Original "
    "PlayStation). One section a preset, holding the keys of\r\n"
    "; Bowlside2.ini that a preset sets.\r\n";

// A settings document holding every key of a settings value.
IniFile settings_document(const Settings& settings) {
  IniFile scratch;
  write_settings(scratch, settings);
  return scratch;
}

}  // namespace

std::vector<CustomPreset> read_presets(const IniFile& ini) {
  std::vector<CustomPreset> presets;
  for (const std::string& name : ini.sections()) {
    if (!preset_name_valid(name)) continue;
    // The preset's values go into a full settings document, so that they are
    // read with the settings file's own checks (as a current version file).
    IniFile scratch = settings_document(Settings{});
    for (const IniKey& key : kPresetKeys) {
      const std::optional<std::string> value = ini.get(name, key.key);
      if (value) scratch.set(key.section, key.key, *value);
    }
    presets.push_back(CustomPreset{name, read_settings(scratch)});
  }
  return presets;
}

IniFile write_presets(const std::vector<CustomPreset>& presets) {
  IniFile doc = IniFile::parse(kHeader);
  for (const CustomPreset& preset : presets) {
    if (!preset_name_valid(preset.name)) continue;
    const IniFile scratch = settings_document(preset.settings);
    for (const IniKey& key : kPresetKeys) {
      doc.set(preset.name, key.key, scratch.get_string(key.section, key.key, ""));
    }
  }
  return doc;
}

}  // namespace bowlside2
