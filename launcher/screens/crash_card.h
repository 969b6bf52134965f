#pragma once
// The crash card at the top of the main screen.

#include <filesystem>
#include <string>

namespace bowlside2 {

class App;

// The run folder a sessions line's field 3 names under `runs`: "folder runs/"
// or "folder runs\" followed by one folder name. Empty for anything else
// (a path with separators, "." or "..": it must not lead outside `runs`).
std::filesystem::path run_folder_of(const std::string& field, const std::filesystem::path& runs);

// Draws the card while `crash_visible` is set.
void crash_card(App& app);

}  // namespace bowlside2
