#pragma once
// Named shared memory: a few bytes that two processes map by one name, with
// no file on disk behind them. The creator removes the name when it lets go.

#include <cstddef>
#include <string>

namespace plankrun::platform {

class SharedMemory {
 public:
  SharedMemory() = default;
  SharedMemory(const SharedMemory&) = delete;
  SharedMemory& operator=(const SharedMemory&) = delete;
  SharedMemory(SharedMemory&& other) noexcept;
  SharedMemory& operator=(SharedMemory&& other) noexcept;
  ~SharedMemory();

  // Creates the mapping `name` (letters, digits, '-' and '_'; no '/') of
  // `size` zero bytes, readable and writable, and maps all of it. A stale
  // mapping of that name left by an ended process is replaced. Empty on
  // failure. The name is removed again when this object goes.
  static SharedMemory create(const std::string& name, std::size_t size);

  // Maps the first `size` bytes of the existing mapping `name` for reading
  // and writing. Empty when there is no such mapping or it is smaller.
  static SharedMemory open(const std::string& name, std::size_t size);

  bool valid() const { return data_ != nullptr; }
  void* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  void reset();

  void* data_ = nullptr;
  std::size_t size_ = 0;
  std::string name_;   // the system's name of the mapping
  bool owner_ = false; // removes the name when it goes
};

}  // namespace plankrun::platform
