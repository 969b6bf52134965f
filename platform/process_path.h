#pragma once
// Where the running program's own executable file is.

#include <filesystem>

namespace plankrun::platform {

// The absolute path of this process's executable file, or an empty path when
// the system cannot tell.
std::filesystem::path executable_path();

}  // namespace plankrun::platform
