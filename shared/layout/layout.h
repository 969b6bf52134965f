#pragma once
// The installation layout: one root folder and every well-known path under it.
// The launcher and the runner both compile this, so they agree on every path
// and only ever exchange the root.

#include <filesystem>
#include <utility>

namespace plankrun::layout {

// A value holding the installation root. Accessors only join fixed names onto
// the root; none of them looks at or changes the file system.
class Layout {
 public:
  Layout() = default;
  explicit Layout(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }

  std::filesystem::path build() const;         // root/Build
  std::filesystem::path config() const;        // root/Config
  std::filesystem::path ini() const;           // root/Config/Bowlside2.ini
  std::filesystem::path data() const;          // root/Data
  std::filesystem::path game() const;          // root/Data/Game
  std::filesystem::path unpacked() const;      // root/Data/Unpacked
  std::filesystem::path package_data() const;  // root/Data/Unpacked/data
  std::filesystem::path static_image() const;  // root/Data/Unpacked/zalbo2_static.img
  std::filesystem::path texture_dump() const;  // root/Data/TextureDump
  std::filesystem::path upscaler() const;      // root/Data/Upscaler
  std::filesystem::path upscaled() const;      // root/Data/Upscaled
  std::filesystem::path true_colour() const;   // root/Data/TrueColour
  std::filesystem::path logs() const;          // root/Logs
  std::filesystem::path runs() const;          // root/Logs/runs
  std::filesystem::path sessions() const;      // root/Logs/sessions.txt
  std::filesystem::path notes() const;         // root/Logs/notes.txt
  std::filesystem::path crashes() const;       // root/Logs/crashes.txt
  std::filesystem::path saves() const;         // root/Saves
  std::filesystem::path scores() const;        // root/Saves/highscores.tsv
  std::filesystem::path stats() const;         // root/Saves/stats.tsv
  std::filesystem::path screenshots() const;   // root/Screenshots
  std::filesystem::path mods() const;          // root/Mods

 private:
  std::filesystem::path root_;
};

// The layout of the installation a program runs from, given the folder that
// holds the program: a folder named "build" in any letter case stands for the
// root above it (the runner and the game process live there); any other
// folder is the root itself. A trailing separator is ignored. Never fails.
Layout from_program_directory(const std::filesystem::path& folder);

}  // namespace plankrun::layout
