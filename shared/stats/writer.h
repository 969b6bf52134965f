#pragma once
// Writing the statistics file: a visit is appended as one block. The same
// visit may be appended again later; readers take its last block.

#include <filesystem>
#include <string>

#include "shared/stats/record.h"

namespace plankrun::stats {

// Appends the visit's block in one write. A missing or empty file first gets
// the comment line; a file without a final line feed gets one. False with the
// reason in `error` (when given) when the file cannot be opened or written.
bool append(const std::filesystem::path& path, const Visit& visit, std::string* error = nullptr);

}  // namespace plankrun::stats
