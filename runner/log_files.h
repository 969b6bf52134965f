#pragma once
// Best-effort writes of the run logs: a log that cannot be written is skipped
// and the run goes on.

#include <filesystem>
#include <string_view>

namespace plankrun::runner {

// Writes the text as the whole file, replacing it. False when it failed.
bool replace_file(const std::filesystem::path& path, std::string_view text);

// Adds the text at the end of the file, creating it. False when it failed.
bool append_file(const std::filesystem::path& path, std::string_view text);

}  // namespace plankrun::runner
