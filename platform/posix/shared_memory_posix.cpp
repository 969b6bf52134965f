/*
 * Makes named POSIX shared memory available as movable objects that clean up after themselves.
 * `create` makes, sizes and maps a new object, and its result owns the name; `open` maps an
 * existing object without owning it. Both report failure by returning a `SharedMemory` without
 * data. Every lifetime ends in `reset`, which unmaps the memory and, for the owner alone, removes
 * the name from the system.
 */
#include "platform/shared_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace plankrun::platform {

namespace {

std::string system_name(const std::string& name) { return "/" + name; }

void* map_descriptor(int fd, std::size_t size) {
  void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return data == MAP_FAILED ? nullptr : data;
}

}  // namespace

// Leaves the source with no data and no ownership, so its destructor neither unmaps the memory nor
// removes the name.
SharedMemory::SharedMemory(SharedMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      name_(std::move(other.name_)),
      owner_(std::exchange(other.owner_, false)) {}

SharedMemory& SharedMemory::operator=(SharedMemory&& other) noexcept {
  if (this != &other) {
    reset();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    name_ = std::move(other.name_);
    owner_ = std::exchange(other.owner_, false);
  }
  return *this;
}

SharedMemory::~SharedMemory() { reset(); }

void SharedMemory::reset() {
  if (data_ != nullptr) munmap(data_, size_);
  if (owner_) shm_unlink(name_.c_str());
  data_ = nullptr;
  size_ = 0;
  owner_ = false;
}

SharedMemory SharedMemory::create(const std::string& name, std::size_t size) {
  SharedMemory memory;
  if (name.empty() || name.find('/') != std::string::npos || size == 0) return memory;
  const std::string path = system_name(name);
  int fd = shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST) {
    // Left behind by an ended process whose id this one now has.
    shm_unlink(path.c_str());
    fd = shm_open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  }
  if (fd < 0) return memory;
  // Set before the sizing and mapping, so that `reset` below removes the new name again when
  // either of them fails.
  memory.name_ = path;
  memory.owner_ = true;
  if (ftruncate(fd, static_cast<off_t>(size)) == 0) {
    memory.data_ = map_descriptor(fd, size);
    memory.size_ = memory.data_ != nullptr ? size : 0;
  }
  close(fd);
  if (memory.data_ == nullptr) memory.reset();
  return memory;
}

SharedMemory SharedMemory::open(const std::string& name, std::size_t size) {
  SharedMemory memory;
  if (name.empty() || name.find('/') != std::string::npos || size == 0) return memory;
  const std::string path = system_name(name);
  const int fd = shm_open(path.c_str(), O_RDWR | O_CLOEXEC, 0);
  if (fd < 0) return memory;
  struct stat info {};
  // Touching pages wholly past the object's end would raise SIGBUS, so asking for 8192 bytes of a
  // 4096-byte object gives no mapping.
  if (fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) >= size) {
    memory.data_ = map_descriptor(fd, size);
    memory.size_ = memory.data_ != nullptr ? size : 0;
  }
  close(fd);
  memory.name_ = path;
  return memory;
}

}  // namespace plankrun::platform
