/*
 * Opens files for reading and copies byte ranges between open files. copy_file_part lets the
 * kernel move the data with copy_file_range and, where that is refused, hands over to
 * copy_through_buffer with the count reached so far. Both read the source at explicit offsets and
 * write at the target's own file position, so the target must stand at the right place before the
 * call.
 */
#include "platform/file_copy.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace plankrun::platform {

namespace {

constexpr std::size_t kCopyBufferBytes = 1 << 20;

// The errors after which copy_file_range cannot work for this pair of files
// (other file systems, no support), so the copy goes through a buffer.
bool kernel_copy_refused(int error) {
  return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP || error == EBADF;
}

// Continues after `done` bytes that are already in the target and returns the total including
// them, or -1 on an error. A total below `size` means that the source ended early.
std::int64_t copy_through_buffer(int from, std::uint64_t offset, std::uint64_t size, FileHandle& to, std::uint64_t done) {
  const std::unique_ptr<char[]> buffer(new char[kCopyBufferBytes]);
  while (done < size) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, kCopyBufferBytes));
    // pread leaves the source's file position alone. With offset 100 and done 50 it reads from
    // byte 150.
    const ssize_t count = ::pread(from, buffer.get(), want, static_cast<off_t>(offset + done));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return -1;
    if (count == 0) break;  // the file ends here
    if (!to.write_all(buffer.get(), static_cast<std::size_t>(count))) return -1;
    done += static_cast<std::uint64_t>(count);
  }
  return static_cast<std::int64_t>(done);
}

}  // namespace

FileHandle open_for_reading(const std::filesystem::path& path, int* error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (error != nullptr) *error = errno;
    return FileHandle();
  }
  struct stat status {};
  // open with O_RDONLY succeeds on a folder too, so folders are turned away here and not at the
  // first read.
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    if (error != nullptr) *error = EISDIR;
    ::close(fd);
    return FileHandle();
  }
  return FileHandle(fd);
}

std::int64_t file_size(const FileHandle& file) {
  struct stat status {};
  if (::fstat(file.descriptor(), &status) != 0) return -1;
  return static_cast<std::int64_t>(status.st_size);
}

std::int64_t copy_file_part(const FileHandle& from, std::uint64_t offset, std::uint64_t size, FileHandle& to) {
  std::uint64_t done = 0;
  while (done < size) {
    loff_t at = static_cast<loff_t>(offset + done);
    // The kernel gets a pointer to `at`, so the source's position does not move; the null pointer
    // makes it write at the target's position and advance that.
    const ssize_t count = ::copy_file_range(from.descriptor(), &at, to.descriptor(), nullptr,
                                            static_cast<std::size_t>(size - done), 0);
    if (count < 0 && errno == EINTR) continue;
    // Bytes copied before the refusal stay: the target's position already stands behind them.
    if (count < 0 && kernel_copy_refused(errno)) return copy_through_buffer(from.descriptor(), offset, size, to, done);
    if (count < 0) return -1;
    if (count == 0) break;  // the file ends here
    done += static_cast<std::uint64_t>(count);
  }
  return static_cast<std::int64_t>(done);
}

}  // namespace plankrun::platform
