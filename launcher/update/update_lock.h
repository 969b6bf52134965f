#pragma once
// The update script and the launcher's start-up never work on the
// installation at once: the script holds an exclusive lock on the
// installation folder (the `flock` program) from before its first change to
// the installation until after its last, and the start-up holds the same
// lock while it looks for an update that was cut off. The lock goes with its
// holder, so a script that was killed leaves none behind.

#include <filesystem>

#include "platform/file_lock.h"

namespace bowlside2::update {

class InstallationLock {
 public:
  // Takes the lock on the installation at `root`. While an update script
  // holds it, says so on standard error and in Logs/update.txt and waits for
  // the script to let go, which it does at its end. When the lock cannot be
  // taken at all, says why and goes on without it.
  explicit InstallationLock(const std::filesystem::path& root);

 private:
  plankrun::platform::FileLock lock_;
};

}  // namespace bowlside2::update
