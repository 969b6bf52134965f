/*
 * Turns a file name held in guest memory into a path the host can open. guest_text fetches the
 * text with a bounded read, and host_file_path converts the separators, applies user_path and then
 * respells the components to match the disk. Letter folding covers A to Z alone, so comparisons do
 * not depend on the locale. Nothing is cached: a lookup sees the file system as it is at that
 * moment.
 */
#include "kitdll/files/game_path.h"

#include <filesystem>

#include "kitdll/arena/guest_access.h"
#include "kitdll/files/standalone_files.h"

namespace plankrun::kitdll {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kGuestTextLimit = 0x10000;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The entry of `folder` whose name matches `name` ignoring case; the first in
// byte order when several do.
std::optional<std::string> find_ignoring_case(const std::string& folder, const std::string& name) {
  std::error_code error;
  std::optional<std::string> found;
  // An empty folder stands for the current one, which the iterator needs spelled as ".".
  for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (equal_ignoring_case(entry, name) && (!found || entry < *found)) found = entry;
  }
  return found;
}

}  // namespace

std::string ascii_lower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = lower(c);
  return lowered;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string to_slashes(std::string_view path) {
  std::string converted(path);
  for (char& c : converted) {
    if (c == '\\') c = '/';
  }
  return converted;
}

std::string join_path(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (!joined.empty() && joined.back() != '/' && joined.back() != '\\') joined += '/';
  joined += name;
  return joined;
}

std::string resolve_case(const std::string& path) {
  std::string resolved;
  bool searching = true;
  std::size_t at = 0;
  // With only Data/foo.txt on disk, "data/Foo.TXT" grows to "Data/" and then to "Data/foo.txt".
  // After the last component `at` is path.size() + 1, which ends the loop.
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    const std::string component = path.substr(at, slash - at);
    if (!component.empty() && searching && component != "." && component != "..") {
      std::error_code error;
      if (fs::exists(resolved + component, error)) {
        resolved += component;
      } else if (const auto match = find_ignoring_case(resolved, component)) {
        resolved += *match;
      } else {
        searching = false;
        resolved += component;
      }
    } else {
      resolved += component;
    }
    if (slash < path.size()) resolved += '/';
    at = slash + 1;
  }
  return resolved;
}

// resolve_case splits at '/' alone and has to search the final location, so it runs after the
// other two.
std::string host_file_path(std::string_view retail_path) { return resolve_case(user_path(to_slashes(retail_path))); }

std::optional<std::string> guest_text(std::uint32_t address) { return arena::read_text(address, kGuestTextLimit); }

}  // namespace plankrun::kitdll
