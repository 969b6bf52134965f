// A stand-in for flock(2), put before the C library of a program with
// LD_PRELOAD, that gives the program the locks of another file system, as
// FLOCK_STAND_IN says:
// - "need-writing": an exclusive lock needs a descriptor opened for writing,
//   as on NFS, which refuses one on a read-only descriptor with EBADF;
// - "cifs": as "need-writing", and a lock asked for without waiting that
//   another holds is refused with EACCES in place of EWOULDBLOCK, as the CIFS
//   client answers from its own locks and from the server's "lock not
//   granted";
// - "none": no lock can be had at all (ENOLCK).
// Otherwise, and for any other lock, the system's own flock answers.

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>

#include <cstdlib>
#include <cstring>

namespace {

using Flock = int (*)(int, int);

bool stand_in_is(const char* file_system) {
  const char* chosen = std::getenv("FLOCK_STAND_IN");
  return chosen != nullptr && std::strcmp(chosen, file_system) == 0;
}

bool read_only(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) == O_RDONLY;
}

}  // namespace

extern "C" int flock(int fd, int operation) {
  if (stand_in_is("none")) {
    errno = ENOLCK;
    return -1;
  }
  const bool cifs = stand_in_is("cifs");
  if ((cifs || stand_in_is("need-writing")) && (operation & LOCK_EX) != 0 && read_only(fd)) {
    errno = EBADF;
    return -1;
  }
  static const Flock system_flock = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
  const int result = system_flock(fd, operation);
  if (result != 0 && cifs && errno == EWOULDBLOCK) errno = EACCES;
  return result;
}
