#pragma once
// The update script: once the launcher has closed, it puts the unpacked
// release over the installation and starts the launcher again. It holds the
// installation's lock (update_lock.h) from before its first change to the
// installation until after its last.

#include <optional>
#include <string>
#include <string_view>

namespace bowlside2::update {

// The name of the script in the staging folder.
inline constexpr std::string_view kScriptName = "apply.sh";
// The script's mark beside itself of an update that did not finish.
inline constexpr std::string_view kFailedMarker = "failed.txt";

// What the script swaps in the installation: these folders, then the launcher
// by a rename over the old one, then the README. Each is first copied beside
// its place under its name with kCopySuffix; an installed folder is renamed
// aside under its name with kAsideSuffix while its copy takes its place.
inline constexpr std::string_view kSwappedFolders[] = {"Build", "Licenses"};
inline constexpr std::string_view kLauncherName = "Bowlside2";
inline constexpr std::string_view kReadmeName = "README.md";
inline constexpr std::string_view kCopySuffix = ".update-new";
inline constexpr std::string_view kAsideSuffix = ".update-old";

// The script for the release of that tag, run by "sh" with the launcher's
// process id as its one argument; nothing when the tag is not a version (the
// tag is written into the script).
std::optional<std::string> apply_script(std::string_view tag);

}  // namespace bowlside2::update
