#pragma once
// The runner's writer of whole files.

#include <cstddef>
#include <filesystem>

namespace plankrun::runner {

// Creates the missing folders of the parent, then writes `count` bytes to the
// file (created or truncated; a count of zero makes an empty file). Throws
// RunnerFailure "cannot write <path>", exit code 1, when a folder cannot be
// made or the file cannot be opened or written.
void write_all(const std::filesystem::path& path, const void* data, std::size_t count);

}  // namespace plankrun::runner
