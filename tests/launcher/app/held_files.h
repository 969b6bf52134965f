#pragma once
// What the App tests check of a file that cannot be read: what its path
// holds, to see it untouched, and the footer's notice of it.

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/support/temp_dir.h"

namespace bowlside2::testing {

// What a path holds, to see it untouched: a folder's names, a link's
// target, a file's bytes.
inline std::string held_state(const std::filesystem::path& path) {
  if (std::filesystem::is_symlink(path)) return "link to " + std::filesystem::read_symlink(path).string();
  if (std::filesystem::is_directory(path)) {
    std::string names = "folder:";
    for (const auto& entry : std::filesystem::directory_iterator(path)) names += " " + entry.path().filename().string();
    return names;
  }
  return "file: " + plankrun::testing::read_file(path);
}

// The footer's notice of one file that cannot be read for `error`.
inline std::string cannot_read(const std::filesystem::path& file, int error) {
  return "Cannot read " + file.string() + ": " + std::generic_category().message(error) +
         ". Its changes stay unsaved until it can be read.";
}

}  // namespace bowlside2::testing
