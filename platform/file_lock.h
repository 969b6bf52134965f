#pragma once
// A lock that goes with its holder: an exclusive kernel lock on one file, the
// one a shell script takes with the `flock` program. The file is opened for
// writing, since file systems such as NFS and CIFS place an exclusive lock
// only on a file opened so; a file that is there but may not be opened for
// writing is opened for reading, which locks on a local disk. The system
// drops the lock when the holder lets go or its process ends, however it
// ends, so a holder that was killed leaves no lock behind; a program the
// holder starts does not inherit it.

#include <filesystem>

namespace plankrun::platform {

// Whether an error number says that the user may not write there (EACCES,
// EPERM, EROFS): a lock file whose open for writing is so refused is opened
// for reading.
bool refuses_writing(int error);

class FileLock {
 public:
  // Opens the file at `path` for writing, making it (empty) when it is
  // missing, or for reading when it is there but the user may not write it
  // (EACCES, EPERM, EROFS), without taking the lock; `error()` says why when
  // it cannot be opened at all (the reason the open for writing gave).
  // Nothing is ever written to it, and its owner and mode stay.
  explicit FileLock(const std::filesystem::path& path);
  ~FileLock();  // lets go of the lock
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock when nothing else holds it. False when another holder has
  // it (`error()` 0) or on a failure (`error()` the system's error number).
  // A refusal with EACCES is another holder too: so the CIFS client answers
  // for a lock held elsewhere, as POSIX allows for a byte-range lock.
  bool try_lock();
  // Takes the lock, waiting as long as another holder has it; false on a
  // failure.
  bool lock();

  // Whether the file could be opened; when not, `error()` says why.
  bool opened() const { return fd_ >= 0; }
  bool locked() const { return locked_; }
  int error() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
  bool locked_ = false;
};

}  // namespace plankrun::platform
