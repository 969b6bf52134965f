/*
 * Walks a music folder once, collecting songs in a map keyed by their parent folder's relative
 * path, then turns each map entry into a sorted folder with titles. Folders that hold no song
 * directly never enter the map, so their pack files are not looked for. File system errors go into
 * error codes that end a loop early, keeping what was found up to then.
 */
#include "shared/music/scan.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <utility>

#include "shared/music/music_text.h"
#include "shared/music/pack_file.h"

namespace plankrun::music {

namespace fs = std::filesystem;

namespace {

constexpr char kPackFileName[] = "pack.ini";

// The songs of one folder key, as the walk found them.
struct FoundFolder {
  fs::path folder;              // the parent folder's full path
  std::vector<fs::path> songs;
};

std::string name_key(const fs::path& song) { return lower(utf8(song.filename())); }

// The folder's own pack file, or none when the folder cannot be listed or the
// listing fails before one is reached.
PackFile folder_pack_file(const fs::path& folder) {
  std::error_code error;
  // Listing the folder instead of opening a fixed name finds the pack file in any letter case,
  // such as "Pack.INI" where file names are case-sensitive.
  fs::directory_iterator entry(folder, error);
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    if (lower(utf8(entry->path().filename())) == kPackFileName) return read_pack_ini(entry->path());
  }
  return {};
}

Folder make_folder(const std::string& name, FoundFolder& found) {
  // Names that differ only in ASCII case compare equal, so the stable sort keeps those in walk
  // order.
  std::stable_sort(found.songs.begin(), found.songs.end(),
                   [](const fs::path& a, const fs::path& b) { return name_key(a) < name_key(b); });
  const PackFile pack = folder_pack_file(found.folder);
  Folder folder{name, {}, {}};
  if (const auto info = pack.find("packinfo"); info != pack.end()) {
    if (const auto display = info->second.find("name"); display != info->second.end()) {
      folder.display_name = display->second;
    }
  }
  for (const fs::path& song : found.songs) {
    Track track{song, {}, utf8(song.stem())};
    // A song "Intro.BIK" is looked up as section "intro".
    if (const auto section = pack.find(lower(utf8(song.stem()))); section != pack.end()) {
      if (const auto band = section->second.find("band"); band != section->second.end()) track.band = band->second;
      const auto title = section->second.find("track_title");
      // An empty title leaves the file stem in place, while an empty band is taken over as it is.
      if (title != section->second.end() && !title->second.empty()) track.title = title->second;
    }
    folder.tracks.push_back(std::move(track));
  }
  return folder;
}

}  // namespace

std::vector<Folder> scan(const fs::path& root) {
  std::error_code error;
  if (!fs::is_directory(root, error)) return {};

  // Keys in byte order: std::string compares its bytes as unsigned characters.
  std::map<std::string, FoundFolder> found;
  fs::recursive_directory_iterator entry(root, fs::directory_options::skip_permission_denied, error);
  for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    // A separate error code, so that an entry whose type cannot be read is skipped without ending
    // the walk, which stops on `error`.
    std::error_code type_error;
    if (!entry->is_regular_file(type_error) || !is_track_file(entry->path())) continue;
    const fs::path parent = entry->path().parent_path();
    const std::string relative = utf8(parent.lexically_relative(root));
    FoundFolder& folder = found[relative.empty() ? std::string(".") : relative];
    folder.folder = parent;
    folder.songs.push_back(entry->path());
  }

  std::vector<Folder> folders;
  for (auto& [name, folder] : found) folders.push_back(make_folder(name, folder));
  return folders;
}

bool is_track_file(const fs::path& path) { return lower(utf8(path.extension())) == ".bik"; }

fs::path path_of(std::string_view utf8_text) { return fs::path(std::string(utf8_text)); }

std::string utf8(const fs::path& path) {
  std::string text = path.string();
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

}  // namespace plankrun::music
