#pragma once
// The form of a folder that the runner puts into the game's environment.

#include <filesystem>
#include <string>

namespace plankrun::runner {

// The path's text ending in exactly one separator: one "/" is appended unless
// the text is empty or already ends with one. (This system's separator is
// "/"; the game reads these folders with it.)
std::string with_separator(const std::filesystem::path& path);

}  // namespace plankrun::runner
