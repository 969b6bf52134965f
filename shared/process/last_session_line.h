#pragma once
// The newest line of the runner's sessions log, as the launcher reads it back.

#include <filesystem>
#include <string>

namespace bowlside2 {

// The last non-empty line of the text file (lines end at line feeds; one
// carriage return before a line feed is dropped). Empty when the file is
// missing, unreadable or holds no such line. The line is not interpreted.
std::string last_session_line(const std::filesystem::path& sessions_log);

}  // namespace bowlside2
