/*
 * Redirects two kinds of user file to folders named by environment variables, and tells callers
 * when a save file must stay untouched. Both entry points classify a file by its lower-cased last
 * component, so letter case and folder do not affect the kind. A path that fails any test comes
 * back unchanged, so callers can pass every path through.
 */
#include "kitdll/files/standalone_files.h"

#include <cstdio>
#include <filesystem>

#include "kitdll/files/game_path.h"
#include "platform/environment.h"

namespace plankrun::kitdll {

namespace userdata_detail {

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace userdata_detail

namespace {

using userdata_detail::ends_with;

constexpr std::size_t kCurrentFolderLimit = 512;

bool is_save_name(std::string_view lower_name) { return ends_with(lower_name, ".sav") || ends_with(lower_name, ".prk"); }

// '\' as '/', trailing '/' removed while more than one character remains.
std::string folder_form(std::string_view folder) {
  std::string form = to_slashes(folder);
  while (form.size() > 1 && form.back() == '/') form.pop_back();
  return form;
}

std::string variable(const char* name) { return platform::get_env_or(name, ""); }

}  // namespace

std::string user_path(const std::string& path) {
  // Only '/' counts as a separator here, so a path with '\' would be taken as a bare name.
  const std::size_t slash = path.rfind('/');
  const bool has_folder = slash != std::string::npos;
  const std::string name = has_folder ? path.substr(slash + 1) : path;
  const std::string lower = ascii_lower(name);

  std::string target;
  if (is_save_name(lower)) {
    target = variable("PLANKRUN_SAVES_DIR");
  } else if (lower == "zd2_opt.cfg") {
    target = variable("PLANKRUN_CONFIG_DIR");
  } else {
    return path;
  }
  // An unset variable reads as empty text, so unset and empty both turn the redirection off.
  if (target.empty()) return path;

  // A path with a folder moves only if that folder is the current one, compared without case or
  // trailing slashes. A relative folder such as "sub/a.sav" therefore stays where it is.
  if (has_folder) {
    std::error_code error;
    const std::string current = std::filesystem::current_path(error).string();
    if (error || current.size() > kCurrentFolderLimit) return path;
    if (ascii_lower(folder_form(path.substr(0, slash))) != ascii_lower(folder_form(current))) return path;
  }
  return folder_form(target) + "/" + name;
}

bool user_file_locked(const std::string& path) {
  if (variable("PN_QUICK_START").empty()) return false;
  const std::size_t separator = path.find_last_of("/\\");
  const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  if (!is_save_name(ascii_lower(name))) return false;
  // The flag belongs to the process, so only the first locked path is printed.
  static bool announced = false;
  if (!announced) {
    announced = true;
    std::printf("files: quick start: %s left as it is (saves are read-only in a quick start)\n", path.c_str());
    std::fflush(stdout);
  }
  return true;
}

}  // namespace plankrun::kitdll
