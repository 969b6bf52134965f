/*
 * Each test hands the standard library an error_code, so a missing entry or a failed lookup gives
 * false; a symbolic link is judged by its target.
 */
#pragma once
// File-system questions that answer false instead of throwing.

#include <filesystem>
#include <system_error>

namespace bowlside2 {

inline bool is_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

inline bool is_folder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

inline bool path_exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace bowlside2
