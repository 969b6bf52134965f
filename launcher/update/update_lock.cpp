#include "launcher/update/update_lock.h"

#include <string>
#include <system_error>

#include "launcher/update/update_log.h"
#include "shared/process/text_paths.h"

namespace bowlside2::update {

namespace {

namespace fs = std::filesystem;

fs::path lock_file(const fs::path& root) { return root / kLockFile; }

// Makes the lock file's folder when it is missing; 0, or why it cannot be.
int make_folder(const fs::path& root) {
  std::error_code why;
  fs::create_directories(lock_file(root).parent_path(), why);
  return why.value();
}

std::string cannot_lock(const fs::path& root, int error) {
  return "Cannot lock " + utf8_of(lock_file(root)) + " against the update script (" +
         std::generic_category().message(error) + "): going on without waiting for an update to finish.";
}

}  // namespace

InstallationLock::InstallationLock(const fs::path& root) : folder_error_(make_folder(root)), lock_(lock_file(root)) {
  // Only a lock file that can be neither made nor opened tells of an
  // installation the user cannot write; every answer of the lock call itself
  // gets its line.
  if (folder_error_ != 0 || !lock_.opened()) {
    const int error = folder_error_ != 0 ? folder_error_ : lock_.error();
    // The user cannot write in the installation: no update can run there.
    if (!plankrun::platform::refuses_writing(error)) log_update_lines(root, {cannot_lock(root, error)});
    return;
  }
  if (lock_.try_lock()) return;
  if (lock_.error() == 0) {
    log_update_lines(root, {"An update is being put in place: waiting for it to finish before starting."});
    if (lock_.lock()) return;
  }
  log_update_lines(root, {cannot_lock(root, lock_.error())});
}

}  // namespace bowlside2::update
