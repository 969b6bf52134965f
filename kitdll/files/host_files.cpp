/*
 * Puts a folder test in front of the C library's open and remove. A path that cannot be examined
 * counts as no folder, and the library call then decides the result.
 */
#include "kitdll/files/host_files.h"

#include <cerrno>
#include <filesystem>

#include "kitdll/files/standalone_files.h"
#include "platform/environment.h"

namespace plankrun::kitdll {

bool log_files() {
  static const bool on = platform::get_env("PN_FILES_LOG").has_value();
  return on;
}

std::FILE* open_host_file(const std::string& path, const char* mode) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    // fopen is not reached here, so errno is set by hand.
    errno = EISDIR;
    return nullptr;
  }
  return std::fopen(path.c_str(), mode);
}

bool remove_user_file(const std::string& path) {
  if (user_file_locked(path)) return false;
  std::error_code error;
  // On POSIX, std::remove would also delete an empty folder.
  const bool removed = !std::filesystem::is_directory(path, error) && std::remove(path.c_str()) == 0;
  if (log_files()) std::fprintf(stderr, "files: remove %s -> %s\n", path.c_str(), removed ? "ok" : "NOT FOUND");
  return removed;
}

}  // namespace plankrun::kitdll
