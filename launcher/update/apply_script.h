#pragma once
// The update script: once the launcher has closed, it puts the unpacked
// release over the installation and starts the launcher again.

#include <optional>
#include <string>
#include <string_view>

namespace bowlside2::update {

// The name of the script in the staging folder.
inline constexpr std::string_view kScriptName = "apply.sh";

// The script for the release of that tag, run by "sh" with the launcher's
// process id as its one argument; nothing when the tag is not a version (the
// tag is written into the script).
std::optional<std::string> apply_script(std::string_view tag);

}  // namespace bowlside2::update
