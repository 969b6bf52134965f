#pragma once
// Child processes: starting a program with an explicit environment block and
// chosen standard streams, waiting with a time limit, exit codes, stopping.
// Also the pipe and the output file a child's streams can be sent to.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plankrun::platform {

// The id of this process.
std::uint32_t current_process_id();

// The folder that holds the system's own programs (the shell, the archiver,
// the opener); never empty.
std::filesystem::path system_program_folder();

// An owned handle of an open file, pipe end or device; closed when it goes.
// Handles made here are never inherited by a child unless they are named as
// one of its standard streams.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int descriptor) : descriptor_(descriptor) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  ~FileHandle();

  // Creates or truncates `path` for writing; others may read it meanwhile.
  // Invalid on failure, with the system error number in `error` when given.
  static FileHandle create_for_writing(const std::filesystem::path& path, int* error = nullptr);

  // The null device, open for reading.
  static FileHandle null_input();
  // The null device, open for writing.
  static FileHandle null_output();

  bool valid() const { return descriptor_ >= 0; }
  void close();
  int descriptor() const { return descriptor_; }

  // Reads up to `size` bytes: the count read, 0 at the end of the stream, or
  // -1 on an error. Retries reads interrupted by signals.
  std::ptrdiff_t read(char* buffer, std::size_t size);
  // Writes every byte; false on an error.
  bool write_all(const char* bytes, std::size_t size);

  enum class Ready { readable, timed_out, failed };
  // Waits up to `timeout_ms` until a read would not block (data, or the end
  // of the stream, is there).
  Ready wait_readable(std::uint32_t timeout_ms);

 private:
  int descriptor_ = -1;
};

// An anonymous pipe: what is written to `write_end` is read from `read_end`.
struct Pipe {
  FileHandle read_end;
  FileHandle write_end;

  // Nothing on failure, with the system error number in `error`.
  static std::optional<Pipe> create(int* error);
};

// What a child is started with.
struct SpawnOptions {
  std::filesystem::path program;         // started as it is, never searched for
  std::vector<std::string> arguments;    // after the program's own path
  std::filesystem::path working_folder;  // empty: this process's current folder
  std::vector<std::string> environment;  // the child's whole environment, "NAME=value" entries

  // The child's standard input; null: this process's own.
  const FileHandle* input = nullptr;
  // Where the child's standard output and standard error both go; null: this
  // process's own.
  const FileHandle* output = nullptr;

  // The child leads a process group of its own.
  bool new_process_group = false;
};

// A started child. It is waited for when the object goes, unless it is
// handed to `detach`.
class ChildProcess {
 public:
  enum class Wait { exited, timed_out, failed };

  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ~ChildProcess();

  // Starts the program. On failure the result is not `started()` and `error`
  // holds the system error number (a program that cannot be run counts).
  static ChildProcess spawn(const SpawnOptions& options, int* error);

  bool started() const { return pid_ > 0; }
  std::uint32_t id() const { return static_cast<std::uint32_t>(pid_); }

  // Waits up to `timeout_ms` for the child to end.
  Wait wait_for(std::uint32_t timeout_ms);
  // Waits without a time limit; the exit code, or nothing when the wait failed.
  std::optional<std::uint32_t> wait();

  // The exit code once the child has ended: its exit status, or 128 plus the
  // signal number when a signal ended it. Nothing while it runs.
  std::optional<std::uint32_t> exit_code() const { return exit_code_; }

  // Stops the child at once (it cannot refuse). False when it has already
  // ended or the signal could not be sent.
  bool kill();

  // Asks the child to end (it may tidy up first, or refuse). False when it
  // has already ended or the request could not be sent.
  bool terminate();

  // Leaves the child to run on: it is waited for in the background, so it
  // leaves nothing behind when it ends.
  void detach();

  // For the process snapshot, which may see the child's end while it waits
  // on the child's threads: records the raw wait status.
  void note_wait_status(int status);

 private:
  bool send_signal(int signal_number);

  int pid_ = -1;
  int pidfd_ = -1;  // -1 when the system offers no process descriptors
  std::optional<std::uint32_t> exit_code_;
};

}  // namespace plankrun::platform
