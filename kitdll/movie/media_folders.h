#pragma once
// Where the game's movies and music tracks are found: the media folders of
// the user's game copy (under PLANKRUN_MEDIA_DIR, else the game process's own
// folder), and the file a start opens for the short name the game gives.

#include <span>
#include <string>

namespace plankrun::kitdll::movie {

inline constexpr const char* kMovieFolders[] = {"med/Movies", "Movies", "SETUP/med/Movies"};
inline constexpr const char* kMusicFolders[] = {"data/Music", "Music", "SETUP/data/Music"};

// The base folder, ending in "/": PLANKRUN_MEDIA_DIR when it holds 1..259
// characters, else the folder of the process's executable.
std::string media_base();

// The first candidate that exists under `base` (matched ignoring case), as
// "<base><candidate>/"; `base` itself when none does.
std::string directory_of(const std::string& base, std::span<const char* const> candidates);

// The file name a start opens for the game's name: the part after the last
// backslash, and a name with ".STR" in it becomes its part before the first
// dot followed by ".DAT".
std::string media_file_name(const std::string& name);

// The file of a start.
struct MediaFile {
  std::string path;
  bool custom_song = false;  // the custom soundtrack's own song
};

// For music, the custom soundtrack's choice first (a song of the user's is
// played as it is); then the file in the movie or music folder, each folder
// found once per process.
MediaFile media_path(const std::string& name, bool music);

}  // namespace plankrun::kitdll::movie
