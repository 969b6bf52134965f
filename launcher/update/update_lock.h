#pragma once
// The update script and the launcher's start-up never work on the
// installation at once: the script holds an exclusive lock on the
// installation's lock file (the `flock` program) from before its first change
// to the installation until after its last, and the start-up holds the same
// lock while it looks for an update that was cut off. The lock file lies in a
// folder the script's swap never moves; whichever side comes first makes it,
// and it is never removed. The lock goes with its holder, so a script that
// was killed leaves none behind.

#include <filesystem>
#include <string_view>

#include "platform/file_lock.h"

namespace bowlside2::update {

// The installation's lock file, relative to its root, as the script names it.
inline constexpr std::string_view kLockFile = "Data/update.lock";

class InstallationLock {
 public:
  // Takes the lock on the installation at `root`, making the lock file and
  // its folder when they are missing. While an update script holds it, says
  // so on standard error and in Logs/update.txt and waits for the script to
  // let go, which it does at its end. When the lock cannot be taken at all,
  // or that wait fails, says why and goes on without it; in an installation
  // the user cannot write, where no update can run (the lock file can be
  // neither made nor opened), it goes on without a word.
  explicit InstallationLock(const std::filesystem::path& root);

 private:
  int folder_error_;  // why the lock file's folder could not be made, or 0
  plankrun::platform::FileLock lock_;
};

}  // namespace bowlside2::update
