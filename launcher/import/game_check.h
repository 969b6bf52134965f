#pragma once
// Whether the retail game is in a game folder, which build its executable is,
// and whether the runner has already prepared its data.

#include <filesystem>
#include <string>
#include <string_view>

#include "launcher/import/game_build.h"

namespace bowlside2 {

struct GameCheck {
  std::filesystem::path exe;      // the Zalbo2.exe found, in its own letter case; empty when none
  std::filesystem::path package;  // the ALL.PKR found; empty when none
  GameBuild build = GameBuild::unrecognised;
  std::string sha256;     // the executable's digest text; empty when not hashed or unreadable
  bool unpacked = false;  // the unpacked folder holds zalbo2_static.img and a data folder
  bool music = false;     // a Music folder
  bool movies = false;    // a med folder with a Movies entry

  // The one-line status the launcher shows.
  std::string summary() const;
};

// The first entry of the folder, in listing order, whose name equals `name`
// ignoring ASCII case; empty when there is none or the folder cannot be
// listed.
std::filesystem::path find_child(const std::filesystem::path& folder, std::string_view name);

// Looks at the game folder. With `hash` the executable's digest decides the
// build; without it a found executable counts as the re-release unread.
GameCheck check_game_folder(const std::filesystem::path& game_folder, const std::filesystem::path& unpacked_folder,
                            bool hash, const BuildDigests& digests = built_in_digests());

}  // namespace bowlside2
