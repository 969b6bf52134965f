#pragma once
// The preparation: the folders and files resolved from the command line, the
// static step and the package step, each redone only when its stamp no longer
// matches the file it was made from (or when forced).

#include <filesystem>

#include "runner/command_line.h"
#include "runner/known_builds.h"
#include "shared/layout/layout.h"

namespace plankrun::runner {

struct PreparedPaths {
  layout::Layout layout;
  std::filesystem::path install_root;
  std::filesystem::path game_folder;
  std::filesystem::path unpacked;
  std::filesystem::path static_image;
  std::filesystem::path data_folder;
  std::filesystem::path executable;  // empty when the game folder has none
  std::filesystem::path package;     // empty when the game folder has none
};

// The install root (--root made absolute, else the root of the folder the
// runner is in), the game folder (--game-dir, else the layout's) and what
// lies under them. Touches no file.
PreparedPaths resolve_paths(const CommandLine& line, const std::filesystem::path& program_folder);

// Resolves the paths, makes the installation's folders, runs the two steps
// as needed and writes the empty expected-results list. Prints the console
// lines of the steps; throws RunnerFailure on every error.
PreparedPaths prepare(const CommandLine& line, const std::filesystem::path& program_folder,
                      const KnownBuilds& builds);

}  // namespace plankrun::runner
