#pragma once
// The text form of a folder in the game's environment.

#include <filesystem>
#include <string>

namespace plankrun::runner {

// The path's text with one "/" appended unless it is empty or already ends
// with one.
std::string folder_form(const std::filesystem::path& folder);

}  // namespace plankrun::runner
