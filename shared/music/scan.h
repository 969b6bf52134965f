#pragma once
// The music folder scan: every song (a file ending ".bik", in any case) below
// the music folder, grouped by the folder that directly holds it, with the
// folder's pack file applied for display name, bands and titles.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plankrun::music {

// One song file.
struct Track {
  std::filesystem::path path;  // full path of the file
  std::string band;            // from the pack file; empty when none is given
  std::string title;           // from the pack file, else the file name without its extension
};

// One folder that directly holds at least one song.
struct Folder {
  std::string name;          // relative to the music folder, "/" between parts; "." for the music folder itself
  std::string display_name;  // key `name` of section `packinfo` of its pack file; empty when none
  std::vector<Track> tracks;  // by file name, ignoring ASCII case
};

// The folders in byte order of their names. A missing or unreadable music
// folder, or one that is not a folder, gives what was found (possibly
// nothing); the walk stops at its first error. Never throws for the folder.
std::vector<Folder> scan(const std::filesystem::path& root);

// True when the path's extension, lower-cased, is ".bik" (a name whose only
// dot is its first character has no extension).
bool is_track_file(const std::filesystem::path& path);

// The path a UTF-8 text names.
std::filesystem::path path_of(std::string_view utf8_text);

// The path as UTF-8 with every backslash replaced by "/".
std::string utf8(const std::filesystem::path& path);

}  // namespace plankrun::music
