#pragma once
// Every file below a folder with its bytes, for tests that show a folder was
// left exactly as it was.

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/temp_dir.h"

namespace plankrun::testing {

// The files below `folder` by their path relative to it (generic form), and
// the folders among them with an empty text after a "/" of their own.
inline std::map<std::string, std::string> folder_files(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    if (entry.is_directory())
      files[name + "/"] = "";
    else
      files[name] = read_file(entry.path());
  }
  return files;
}

}  // namespace plankrun::testing
