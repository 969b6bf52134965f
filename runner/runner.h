#pragma once
// The runner's entry.

#include <filesystem>
#include <span>
#include <string>

#include "runner/known_builds.h"

namespace plankrun::runner {

// Parses the arguments (those after the program name), prepares the game
// data and, unless only that was asked for, runs the game once. Returns the
// exit code of a usage or help request, of a finished --prepare run, or the
// game process's own; every error ends the process through `fail`.
// `program_folder` is the folder that holds the runner's own executable.
int run(std::span<const std::string> args, const std::filesystem::path& program_folder, const KnownBuilds& builds);

}  // namespace plankrun::runner
