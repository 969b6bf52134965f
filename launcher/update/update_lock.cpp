#include "launcher/update/update_lock.h"

#include <string>
#include <system_error>

#include "launcher/update/update_log.h"
#include "shared/process/text_paths.h"

namespace bowlside2::update {

namespace {

std::string cannot_lock(const std::filesystem::path& root, int error) {
  return "Cannot lock " + utf8_of(root) + " against the update script (" + std::generic_category().message(error) +
         "): going on without waiting for an update to finish.";
}

}  // namespace

InstallationLock::InstallationLock(const std::filesystem::path& root) : lock_(root) {
  if (lock_.try_lock()) return;
  if (lock_.error() == 0) {
    log_update_lines(root, {"An update is being put in place: waiting for it to finish before starting."});
    if (lock_.lock()) return;
  }
  log_update_lines(root, {cannot_lock(root, lock_.error())});
}

}  // namespace bowlside2::update
