/*
 * Translates the result of stat into the fixed-width fields of FileStatus.
 */
#include "platform/files.h"

#include <sys/stat.h>

namespace plankrun::platform {

std::optional<FileStatus> file_status(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so the figures are those of the target, and a dangling link gives
  // nothing, like a missing path.
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  FileStatus status;
  status.device = static_cast<std::uint64_t>(info.st_dev);
  status.inode = static_cast<std::uint64_t>(info.st_ino);
  status.links = static_cast<std::uint32_t>(info.st_nlink);
  status.user = static_cast<std::uint32_t>(info.st_uid);
  status.group = static_cast<std::uint32_t>(info.st_gid);
  status.raw_device = static_cast<std::uint64_t>(info.st_rdev);
  status.size = static_cast<std::uint64_t>(info.st_size);
  // The three times are whole seconds since 1970; fractions are dropped.
  status.access_time = static_cast<std::int64_t>(info.st_atime);
  status.modification_time = static_cast<std::int64_t>(info.st_mtime);
  status.change_time = static_cast<std::int64_t>(info.st_ctime);
  status.directory = S_ISDIR(info.st_mode);
  status.regular = S_ISREG(info.st_mode);
  // These two are the owner's mode bits, not an answer to whether this process may write or
  // execute.
  status.owner_can_write = (info.st_mode & S_IWUSR) != 0;
  status.owner_can_execute = (info.st_mode & S_IXUSR) != 0;
  return status;
}

}  // namespace plankrun::platform
