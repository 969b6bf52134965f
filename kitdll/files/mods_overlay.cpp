/*
 * Builds a table that maps game paths to replacement files in the Data folders of mods, and
 * answers lookups in it. configure chooses the list of folders and the trace level, then loads
 * them in order; a scan of a mod's Data folder adds one entry per usable file. Stored names and
 * looked-up names go through the same key function, so a plain string comparison finds the match.
 * When two mods supply the same key, the one loaded later wins. Until configure has loaded
 * something, lookups answer null.
 */
#include "kitdll/files/mods_overlay.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <stdexcept>

#include "kitdll/files/game_path.h"
#include "kitdll/seams/host_seams.h"
#include "platform/environment.h"
#include "shared/private_profile/private_profile.h"

namespace plankrun::kitdll {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kListLimit = 1023;      // characters of a mods path list
constexpr std::size_t kTraceLimit = 15;       // characters of a trace value
constexpr std::size_t kNameLimit = 127;       // characters of a mod's display name
constexpr std::size_t kElementLimit = 259;    // characters of one list element, a full or relative path
constexpr std::size_t kFirstCapacity = 256;   // entries of the table's first allocation
constexpr int kDeepest = 12;                  // folder depth below a mod's Data folder

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool is_folder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// The entry `name` of an existing folder, spelled as the file system spells it.
std::string child(const std::string& folder, const char* name) { return resolve_case(join_path(folder, name)); }

bool has_mod_settings(const std::string& folder) {
  std::error_code error;
  return fs::is_regular_file(child(folder, "mod.ini"), error);
}

// GetPrivateProfileString of a buffer that holds `limit` characters.
std::string profile_text(const char* section, const char* key, const char* fallback, std::size_t limit,
                         const std::string& file) {
  // One more than the limit, since the size given to GetPrivateProfileString counts the
  // terminating NUL.
  const auto read =
      private_profile::read_profile_string(section, key, fallback, static_cast<std::uint32_t>(limit + 1), file);
  return read.bytes.substr(0, read.count);
}

// A set, non-empty variable cut to `limit` characters; nothing otherwise.
std::optional<std::string> variable(const char* name, std::size_t limit) {
  auto value = platform::get_env(name);
  if (!value || value->empty()) return std::nullopt;
  return value->substr(0, limit);
}

bool begins_with(const std::string& text, char c) { return !text.empty() && text[0] == c; }

// The names of a folder's entries in the order of compare_names; empty when
// it cannot be listed.
std::vector<std::string> entry_names(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  // A directory is listed in no particular order. Sorting fixes the load order, and with it which
  // mod wins a shared file.
  std::sort(names.begin(), names.end(), compare_names);
  return names;
}

}  // namespace

bool compare_names(const std::string& a, const std::string& b) {
  const std::string la = ascii_lower(a);
  const std::string lb = ascii_lower(b);
  // Names that differ in case alone fall back to byte order, so "MUSIC" always sorts before
  // "Music".
  return la != lb ? la < lb : a < b;
}

// Writes the lower-case, '/'-separated key and answers its length; 0 means no key, with the buffer
// untouched. "Data\Levels\.\A.PRK" becomes "levels/a.prk".
std::size_t pn_overlay_make_key(const char* text, char* buffer, std::size_t size) {
  if (text == nullptr || size == 0) return 0;
  // Absolute paths and paths with a drive letter get no key. The second character is read only
  // when the first is not the terminator.
  if (is_separator(text[0]) || (text[0] != '\0' && text[1] == ':')) return 0;

  std::string key;
  std::string component;
  bool data_dropped = false;
  for (const char* at = text;; ++at) {
    const bool end = *at == '\0';
    if (!end && !is_separator(*at)) {
      const char c = *at;
      component += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
      continue;
    }
    if (end) {
      // An empty text or a trailing separator names no file.
      if (component.empty() || component == "." || component == "..") return 0;
      key += component;  // a final "data" stays
      break;
    }
    if (component == "..") return 0;
    if (!component.empty() && component != ".") {
      // One leading "data" is dropped, so "data/data/x" keeps the second and becomes "data/x".
      if (component == "data" && key.empty() && !data_dropped) {
        data_dropped = true;
      } else {
        key += component;
        key += '/';
      }
    }
    component.clear();
  }
  // The 1 is room for the terminating NUL; size 0 was turned away at the top, so the subtraction
  // cannot wrap.
  if (key.size() > size - 1) return 0;
  std::memcpy(buffer, key.c_str(), key.size() + 1);
  return key.size();
}

std::uint32_t ModsOverlay::configure(const std::string& game_folder, const char* settings_file) {
  std::string list;
  const auto mods_variable = platform::get_env("PLANKRUN_MODS");
  // The variable comes before the settings file, and that before the Mods folder. An empty or
  // overlong variable is passed over, not cut, while "none" returns before the trace level is
  // read.
  if (mods_variable && !mods_variable->empty() && mods_variable->size() <= kListLimit) {
    if (equal_ignoring_case(*mods_variable, "none")) {
      pn_log("mods: PLANKRUN_MODS=none");
      return 0;
    }
    pn_log("mods: PLANKRUN_MODS=%s", mods_variable->c_str());
    list = *mods_variable;
  } else if (settings_file != nullptr && !(list = profile_text("mods", "path", "", kListLimit, settings_file)).empty()) {
    pn_log("mods: [mods] path=%s", list.c_str());
  } else {
    list = join_path(game_folder, "Mods");
    if (list.size() > kListLimit) list.clear();
  }

  if (const auto trace = variable("PLANKRUN_MOD_TRACE", kTraceLimit)) {
    // Apart from "all", the first character decides. Other text, such as "yes", means 1 here but 0
    // in the settings file, where 1 must be spelled out.
    trace_ = equal_ignoring_case(*trace, "all") || begins_with(*trace, '2') ? 2 : begins_with(*trace, '0') ? 0 : 1;
  } else if (settings_file != nullptr) {
    const std::string trace = profile_text("mods", "trace", "0", kTraceLimit, settings_file);
    trace_ = equal_ignoring_case(trace, "all") || begins_with(trace, '2') ? 2 : begins_with(trace, '1') ? 1 : 0;
  }

  std::size_t at = 0;
  // "a;;b" yields "a", an empty element that is skipped, and "b". An element can be a mod itself,
  // when it holds mod.ini, or a folder of mods.
  while (at <= list.size()) {
    std::size_t stop = list.find(';', at);
    if (stop == std::string::npos) stop = list.size();
    const std::string element = list.substr(at, std::min(stop - at, kElementLimit));
    at = stop + 1;
    if (element.empty() || !is_folder(element)) continue;
    if (has_mod_settings(element)) {
      load_mod(element);
    } else {
      load_root(element);
    }
  }

  pn_log("mods: %u mods, %u files, trace %d", static_cast<unsigned>(loaded_.size()), file_count(), trace_);
  return file_count();
}

void ModsOverlay::load_root(const std::string& folder) {
  std::vector<std::string> names;
  for (const std::string& name : entry_names(folder)) {
    // The limit counts accepted folders, with or without a mod.ini; skipped names do not use it
    // up.
    if (names.size() == kMostMods) break;
    if (begins_with(name, '.') || equal_ignoring_case(name, "Music")) continue;
    if (is_folder(join_path(folder, name))) names.push_back(name);
  }
  for (const std::string& name : names) {
    const std::string mod = join_path(folder, name);
    if (has_mod_settings(mod)) {
      load_mod(mod);
    } else {
      pn_log("mods: %s has no mod.ini; skipped", mod.c_str());
    }
  }
}

void ModsOverlay::load_mod(const std::string& folder) {
  for (const std::string& loaded : loaded_) {
    // A folder listed twice keeps its first place in the load order.
    if (equal_ignoring_case(loaded, folder)) return;
  }
  if (loaded_.size() == kMostMods) {
    pn_log("mods: more than %u mods; ignoring %s", static_cast<unsigned>(kMostMods), folder.c_str());
    return;
  }
  const std::string settings = child(folder, "mod.ini");
  // Only a leading '0' disables a mod; a missing key counts as "1", and a word such as "no" leaves
  // it enabled.
  if (begins_with(profile_text("Mod", "Enabled", "1", kNameLimit, settings), '0')) {
    pn_log("mods: %s is disabled (Enabled = 0)", folder.c_str());
    return;
  }
  std::string name = profile_text("Mod", "Name", "", kNameLimit, settings);
  if (name.empty()) {
    const std::size_t separator = folder.find_last_of("/\\");
    name = separator == std::string::npos ? folder : folder.substr(separator + 1);
  }

  // Taken before the push, so it is the mod's index in loaded_; the table entries carry it.
  const auto number = static_cast<std::int32_t>(loaded_.size());
  loaded_.push_back(folder);
  const std::string data = child(folder, "Data");
  // Scanning starts with an empty relative path, so keys begin below Data. A mod without that
  // folder still counts as loaded, with 0 files.
  const std::uint32_t files = is_folder(data) ? scan_directory(data, "", number, 0) : 0;
  pn_log("mods: loaded '%s' (%s): %u files", name.c_str(), folder.c_str(), files);
}

std::uint32_t ModsOverlay::scan_directory(const std::string& folder, const std::string& relative, std::int32_t mod,
                                          int depth) {
  // Data itself is depth 0 and folders at depth 12 are still read. is_folder follows links, so
  // this also ends a walk through a link that leads back up.
  if (depth > kDeepest) return 0;
  std::uint32_t count = 0;
  for (const std::string& name : entry_names(folder)) {
    const std::string full = join_path(folder, name);
    const std::string path = join_path(relative, name);
    // add copies the full path into a fixed array without checking its length, so it has to be
    // bounded here.
    if (full.size() > kElementLimit || path.size() > kElementLimit) {
      pn_log("mods: path too long below %s: %s", folder.c_str(), name.c_str());
      continue;
    }
    if (is_folder(full)) {
      count += scan_directory(full, path, mod, depth + 1);
      continue;
    }
    char key[kOverlayKeySize];
    if (pn_overlay_make_key(path.c_str(), key, sizeof key) == 0) {
      pn_log("mods: ignoring %s (not a usable game path)", full.c_str());
      continue;
    }
    // Replacing another mod's entry counts as well, so the figures logged per mod can add up to
    // more than the table holds.
    if (add(key, full, mod)) ++count;
  }
  return count;
}

// Replaces the entry of the key or appends one; false when the table cannot grow.
bool ModsOverlay::add(const char* key, const std::string& path, std::int32_t mod) {
  PnOverlayEntry* entry = nullptr;
  for (PnOverlayEntry& existing : index_) {
    if (std::strcmp(existing.key, key) == 0) entry = &existing;
  }
  if (entry == nullptr) {
    try {
      // Grows to 256, 512, 1024 entries and so on, ahead of emplace_back, so a failed allocation
      // leaves the table as it was. Growing moves the entries, which invalidates pointers that
      // lookup returned earlier.
      if (index_.size() == index_.capacity()) index_.reserve(index_.empty() ? kFirstCapacity : 2 * index_.capacity());
    } catch (const std::bad_alloc&) {
      return false;
    } catch (const std::length_error&) {
      return false;
    }
    entry = &index_.emplace_back();
    std::memset(entry, 0, sizeof *entry);
    std::strcpy(entry->key, key);
  }
  // Clearing the whole array supplies the terminating NUL, which the copy does not bring, and
  // removes the tail of a longer path being replaced.
  std::memset(entry->path, 0, sizeof entry->path);
  std::memcpy(entry->path, path.c_str(), path.size());  // at most kElementLimit characters
  entry->mod = mod;
  return true;
}

// The caller's buffer receives the key even when no mod has the file; it is left as "" when the
// table is empty or the path gives no key.
const PnOverlayEntry* ModsOverlay::lookup(const char* game_path, char* key, std::size_t size) const {
  if (size == 0) return nullptr;
  if (index_.empty() || pn_overlay_make_key(game_path, key, size) == 0) {
    key[0] = '\0';
    return nullptr;
  }
  for (const PnOverlayEntry& entry : index_) {
    if (std::strcmp(entry.key, key) == 0) return &entry;
  }
  return nullptr;
}

ModsOverlay& mods_overlay() {
  // Constructed at the first call, and shared by the pn_overlay functions below.
  static ModsOverlay overlay;
  return overlay;
}

std::uint32_t pn_overlay_configure(const char* game_folder, const char* settings_file) {
  // A null folder becomes "", which makes the default list "Mods" in the current folder.
  return mods_overlay().configure(game_folder != nullptr ? game_folder : "", settings_file);
}

const PnOverlayEntry* pn_overlay_lookup(const char* game_path, char* key, std::size_t size) {
  return mods_overlay().lookup(game_path, key, size);
}

int pn_overlay_trace() { return mods_overlay().trace(); }

std::uint32_t pn_overlay_file_count() { return mods_overlay().file_count(); }

}  // namespace plankrun::kitdll
