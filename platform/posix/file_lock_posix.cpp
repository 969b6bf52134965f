#include "platform/file_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace plankrun::platform {

namespace {

// Takes the flock with `operation`, again after a signal; 0 or errno.
int take(int fd, int operation) {
  while (::flock(fd, operation) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

bool refuses_writing(int error) { return error == EACCES || error == EPERM || error == EROFS; }

FileLock::FileLock(const std::filesystem::path& path) {
  // For writing, as NFS and CIFS need for an exclusive lock; close-on-exec,
  // so that a program started later does not hold the lock.
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ >= 0) return;
  error_ = errno;
  // A file that is there but may not be written is locked through a
  // descriptor for reading; one that is missing is not made that way.
  if (!refuses_writing(error_)) return;
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ >= 0) error_ = 0;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileLock::try_lock() {
  if (fd_ < 0) return false;
  error_ = take(fd_, LOCK_EX | LOCK_NB);
  locked_ = error_ == 0;
  if (error_ == EWOULDBLOCK || error_ == EACCES) error_ = 0;  // another holder has it
  return locked_;
}

bool FileLock::lock() {
  if (fd_ < 0) return false;
  error_ = take(fd_, LOCK_EX);
  locked_ = error_ == 0;
  return locked_;
}

}  // namespace plankrun::platform
