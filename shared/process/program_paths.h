#pragma once
// Where the system's programs and the launcher's own executable are, and the
// launcher's process id.

#include <cstdint>
#include <filesystem>
#include <string>

namespace bowlside2 {

// The system's own program of that file name (for example "bsdtar" or
// "curl"), in the system's program folder. The folder is fixed; the search
// path of the environment is never consulted.
std::filesystem::path system_program(const std::string& name);

// The folder that holds the running executable; the current folder when the
// executable's path cannot be read (a failure to read that one throws the
// file-system error).
std::filesystem::path executable_directory();

// This process's id.
std::uint32_t current_process_id();

}  // namespace bowlside2
