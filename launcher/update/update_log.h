#pragma once
// The launcher's lines about updates: in the update script's own log,
// Logs/update.txt, each after the local time, and on standard error.

#include <filesystem>
#include <string>
#include <vector>

namespace bowlside2::update {

// Appends the lines to Logs/update.txt in the installation at `root` and
// writes each to standard error after "Bowlside2: ".
void log_update_lines(const std::filesystem::path& root, const std::vector<std::string>& lines);

}  // namespace bowlside2::update
