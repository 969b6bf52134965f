/*
 * Matches settings against presets and edits the user's own list, then writes that list to disk.
 * Presets are found in two ways: by their options, to tell which one is active, and by name, to
 * save over or delete one. The list changes in memory first; callers then call write_presets_file
 * to make the change last.
 */
#include "launcher/settings_page/preset_choices.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "launcher/core/presets.h"
#include "launcher/main/app.h"
#include "launcher/main/named_lists.h"
#include "shared/process/text_paths.h"

namespace bowlside2 {

namespace {

// The length test comes first because std::equal reads as many characters from b as a has. Only A
// to Z are folded: "My Set" equals "my set", but accented letters must match byte for byte.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

// When several presets hold the same options, the earliest in the list wins.
int own_preset_match(const Settings& settings, const std::vector<CustomPreset>& presets) {
  for (std::size_t i = 0; i < presets.size(); ++i)
    if (same_preset_options(settings, presets[i].settings)) return static_cast<int>(i);
  return -1;
}

std::string current_preset_name(const Settings& settings, const std::vector<CustomPreset>& presets,
                                bool upscaled_ready) {
  const int own = own_preset_match(settings, presets);
  // The user's own preset goes first, so one that equals a built-in preset shows under the user's
  // name.
  if (own >= 0) return presets[static_cast<std::size_t>(own)].name;
  const int built_in = preset_of(settings, upscaled_ready);
  if (built_in >= 0) return std::string(kPresetNames[static_cast<std::size_t>(built_in)]);
  return "Custom (not saved)";
}

int find_preset(const std::vector<CustomPreset>& presets, std::string_view name) {
  for (std::size_t i = 0; i < presets.size(); ++i)
    if (same_name(presets[i].name, name)) return static_cast<int>(i);
  return -1;
}

// Blanks inside the name stay: "  My set " becomes "My set", and a name of blanks alone becomes
// empty.
std::string trim_preset_name(std::string_view typed) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!typed.empty() && blank(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && blank(typed.back())) typed.remove_suffix(1);
  return std::string(typed);
}

bool save_preset(std::vector<CustomPreset>& presets, std::string_view typed, const Settings& settings) {
  const std::string name = trim_preset_name(typed);
  // Checked on the trimmed name and before the list is touched, so a refusal changes nothing.
  if (!preset_name_valid(name)) return false;
  const int existing = find_preset(presets, name);
  if (existing < 0) {
    presets.push_back({name, settings});
  } else {
    // Replacing in place keeps the positions of all presets, and the name takes the newly typed
    // case.
    presets[static_cast<std::size_t>(existing)] = {name, settings};
  }
  return true;
}

void delete_preset(std::vector<CustomPreset>& presets, std::string_view name) {
  const int found = find_preset(presets, name);
  if (found >= 0) presets.erase(presets.begin() + found);
}

bool write_presets_file(App& app) {
  const std::filesystem::path file = app.presets_file();
  // A file that cannot be read is not written over; the presets stay in the
  // list unsaved, and join the file's own once it reads again.
  const std::optional<IniFile> on_disk = app.read_for_writing(file);
  if (!on_disk) return false;
  // Presets from a file that could not be read earlier are merged in before the write, which would
  // otherwise drop them. Clearing the flag makes this happen once.
  if (app.presets_unread) {
    app.presets = lay_over(read_presets(*on_disk), app.presets);
    app.presets_unread = false;
  }
  // The error is ignored because a missing folder makes the save below fail, and that is reported.
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  if (write_presets(app.presets).save(file)) return true;
  app.status = "Cannot write " + utf8_of(file);
  app.status_error = true;
  return false;
}

}  // namespace bowlside2
