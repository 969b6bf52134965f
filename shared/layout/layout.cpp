/*
 * Turns the folder a program runs from into an installation root and builds the installation's
 * paths by joining names onto it. The root is settled once, when root_for's result is wrapped in a
 * Layout; nothing is cached after that, so each accessor call builds a fresh path. Accessors chain
 * through their parent folder, so a change to data() or logs() also moves the paths built on it.
 */
#include "shared/layout/layout.h"

#include <string>

namespace plankrun::layout {

std::filesystem::path Layout::build() const { return root_ / "Build"; }
std::filesystem::path Layout::config() const { return root_ / "Config"; }
std::filesystem::path Layout::ini() const { return config() / "Bowlside2.ini"; }
std::filesystem::path Layout::data() const { return root_ / "Data"; }
std::filesystem::path Layout::game() const { return data() / "Game"; }
std::filesystem::path Layout::unpacked() const { return data() / "Unpacked"; }
std::filesystem::path Layout::package_data() const { return unpacked() / "data"; }
std::filesystem::path Layout::static_image() const { return unpacked() / "zalbo2_static.img"; }
std::filesystem::path Layout::texture_dump() const { return data() / "TextureDump"; }
std::filesystem::path Layout::upscaler() const { return data() / "Upscaler"; }
std::filesystem::path Layout::upscaled() const { return data() / "Upscaled"; }
std::filesystem::path Layout::true_colour() const { return data() / "TrueColour"; }
std::filesystem::path Layout::logs() const { return root_ / "Logs"; }
std::filesystem::path Layout::runs() const { return logs() / "runs"; }
std::filesystem::path Layout::sessions() const { return logs() / "sessions.txt"; }
std::filesystem::path Layout::notes() const { return logs() / "notes.txt"; }
std::filesystem::path Layout::crashes() const { return logs() / "crashes.txt"; }
std::filesystem::path Layout::saves() const { return root_ / "Saves"; }
std::filesystem::path Layout::scores() const { return saves() / "highscores.tsv"; }
std::filesystem::path Layout::stats() const { return saves() / "stats.tsv"; }
std::filesystem::path Layout::screenshots() const { return root_ / "Screenshots"; }
std::filesystem::path Layout::mods() const { return root_ / "Mods"; }

namespace {

bool is_build_folder_name(const std::string& name) {
  if (name.size() != 5) return false;
  std::string lower = name;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower == "build";
}

// Removes at most one build level: "/opt/game/Build/" has an empty last name, so the call repeats
// with "/opt/game/Build" and gives "/opt/game".
std::filesystem::path root_for(const std::filesystem::path& folder) {
  const std::filesystem::path last = folder.filename();
  if (last.empty()) {
    // A trailing separator: look at the folder it ends, unless this is the
    // file system's root, which stays as it is.
    const std::filesystem::path parent = folder.parent_path();
    // The file system's root and the empty path are their own parents, so without this test the
    // recursion would not end.
    if (parent == folder) return folder;
    return root_for(parent);
  }
  // A bare "Build" has an empty parent, which makes the accessors' paths relative to the working
  // directory.
  if (is_build_folder_name(last.string())) return folder.parent_path();
  return folder;
}

}  // namespace

Layout from_program_directory(const std::filesystem::path& folder) { return Layout(root_for(folder)); }

}  // namespace plankrun::layout
