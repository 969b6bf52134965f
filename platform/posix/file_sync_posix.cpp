#include "platform/file_sync.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace plankrun::platform::detail {

namespace {

// Opens `path` with `flags` and flushes it. A file system that cannot flush
// (EINVAL, EOPNOTSUPP) has nothing more to offer, so that counts as done.
bool open_and_sync(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int result = 0;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  const bool synced = result == 0 || errno == EINVAL || errno == EOPNOTSUPP;
  ::close(fd);
  return synced;
}

}  // namespace

bool system_sync_file(const std::filesystem::path& path) { return open_and_sync(path, 0); }

bool system_sync_folder(const std::filesystem::path& folder) { return open_and_sync(folder, O_DIRECTORY); }

}  // namespace plankrun::platform::detail
