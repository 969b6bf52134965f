#pragma once
// The static step: the static image made from the user's executable.

#include <filesystem>
#include <string>

#include "runner/known_builds.h"

namespace plankrun::runner {

// Reads `executable` whole, recognises it and writes the image to
// `static_image`, then `executable_stamp` to `stamp_file`. Throws
// RunnerFailure "cannot read <executable>" (exit code 1) when it cannot be
// read, and the recognition's and the writer's failures; nothing is written
// when recognition fails.
void make_static_image(const std::filesystem::path& executable, const std::string& executable_stamp,
                       const std::filesystem::path& static_image, const std::filesystem::path& stamp_file,
                       const KnownBuilds& builds);

}  // namespace plankrun::runner
