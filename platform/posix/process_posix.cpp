/*
 * Starts child processes, waits for them and signals them, and wraps the descriptors and pipes
 * they are connected with. A FileHandle owns one descriptor. ChildProcess keeps the pid, a process
 * descriptor where the system offers one, and the exit code once the child has been collected. A
 * pid may be waited for or signalled only until then, because the system can give it to another
 * process afterwards; the methods therefore look at exit_code_ first. Letting go of a running
 * child does not end it: a background thread collects it.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/threads.h"

namespace plankrun::platform {

namespace {

// A child ended by a signal gets 128 plus the signal number, as in a shell: SIGKILL (9) gives 137.
std::uint32_t code_of_status(int status) {
  if (WIFEXITED(status)) return static_cast<std::uint32_t>(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return 128u + static_cast<std::uint32_t>(WTERMSIG(status));
  return 0;
}

// The pointers lead into `texts`, which must outlive the list and stay unchanged. The null at the
// end is what posix_spawn needs to find the end.
std::vector<char*> pointer_list(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Owns the spawn attribute objects for the length of one spawn call.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Process descriptors through the system calls themselves: the C library's
// header for them lacks C linkage in this release.
int open_process_descriptor(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

int signal_process_descriptor(int pidfd, int signal_number) {
  return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, signal_number, nullptr, 0));
}

// Without a waitpid an ended child would remain as a zombie. The thread has its own copy of the
// pid, since the ChildProcess may be gone by then.
void reap_in_background(int pid) {
  start_thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

std::uint32_t current_process_id() { return static_cast<std::uint32_t>(getpid()); }

std::filesystem::path system_program_folder() { return "/usr/bin"; }

// ---- FileHandle ----

FileHandle::FileHandle(FileHandle&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    close();
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

FileHandle::~FileHandle() { close(); }

void FileHandle::close() {
  // 0 is a valid descriptor, so -1 marks the empty handle; setting it makes a second close do
  // nothing.
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

FileHandle FileHandle::create_for_writing(const std::filesystem::path& path, int* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0 && error != nullptr) *error = errno;
  return FileHandle(fd);
}

FileHandle FileHandle::null_input() { return FileHandle(::open("/dev/null", O_RDONLY | O_CLOEXEC)); }

FileHandle FileHandle::null_output() { return FileHandle(::open("/dev/null", O_WRONLY | O_CLOEXEC)); }

// Returns the bytes read, 0 at the end of the data, or -1 with the reason in errno. A call that a
// signal interrupted is repeated.
std::ptrdiff_t FileHandle::read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(descriptor_, buffer, size);
    if (count >= 0 || errno != EINTR) return count;
  }
}

// write may take only part of the data, on a pipe for example, so the loop goes on with the rest.
// After false, some of the bytes may already be written.
bool FileHandle::write_all(const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t count = ::write(descriptor_, bytes, size);
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += count;
    size -= static_cast<std::size_t>(count);
  }
  return true;
}

FileHandle::Ready FileHandle::wait_readable(std::uint32_t timeout_ms) {
  pollfd entry{descriptor_, POLLIN, 0};
  int ready = 0;
  do ready = poll(&entry, 1, static_cast<int>(timeout_ms));
  while (ready < 0 && errno == EINTR);
  if (ready < 0) return Ready::failed;
  // A closed writing end or an error on the descriptor also counts as readable; the read that
  // follows reports which it is.
  return ready == 0 ? Ready::timed_out : Ready::readable;
}

std::optional<Pipe> Pipe::create(int* error) {
  int ends[2];
  // Close-on-exec keeps both ends out of other programs started meanwhile. A stray copy of the
  // writing end would keep the reader from seeing the end of the data.
  if (pipe2(ends, O_CLOEXEC) != 0) {
    if (error != nullptr) *error = errno;
    return std::nullopt;
  }
  return Pipe{FileHandle(ends[0]), FileHandle(ends[1])};
}

// ---- ChildProcess ----

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      pidfd_(std::exchange(other.pidfd_, -1)),
      exit_code_(std::exchange(other.exit_code_, std::nullopt)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // The child held so far is let go, not ended, before the other one is taken over.
    detach();
    pid_ = std::exchange(other.pid_, -1);
    pidfd_ = std::exchange(other.pidfd_, -1);
    exit_code_ = std::exchange(other.exit_code_, std::nullopt);
  }
  return *this;
}

ChildProcess::~ChildProcess() { detach(); }

// Starts the program and returns at once. On failure the result holds no process, and `error`
// receives the reason.
ChildProcess ChildProcess::spawn(const SpawnOptions& options, int* error) {
  SpawnSetup setup;
  // The child performs these actions in the order they are added. The copies to 0, 1 and 2 must
  // come before the closing from 3 up, which also closes the descriptors they are made from.
  if (options.input != nullptr) posix_spawn_file_actions_adddup2(&setup.actions, options.input->descriptor(), 0);
  if (options.output != nullptr) {
    posix_spawn_file_actions_adddup2(&setup.actions, options.output->descriptor(), 1);
    posix_spawn_file_actions_adddup2(&setup.actions, options.output->descriptor(), 2);
  }
  // The child gets its three standard streams and nothing else of ours.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
  if (!options.working_folder.empty())
    posix_spawn_file_actions_addchdir_np(&setup.actions, options.working_folder.c_str());

  // Signals this process ignores or blocks are not passed on.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  posix_spawnattr_setsigdefault(&setup.attributes, &all);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  if (options.new_process_group) {
    // Group 0 stands for the child's own pid: it becomes the leader of a new group.
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&setup.attributes, 0);
  }
  posix_spawnattr_setflags(&setup.attributes, flags);

  // By convention the first argument is the program itself. These strings must live until
  // posix_spawn has returned, because argv and envp point into them.
  std::vector<std::string> argv_texts{options.program.string()};
  argv_texts.insert(argv_texts.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> env_texts = options.environment;
  std::vector<char*> argv = pointer_list(argv_texts);
  std::vector<char*> envp = pointer_list(env_texts);

  ChildProcess child;
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, options.program.c_str(), &setup.actions, &setup.attributes, argv.data(), envp.data());
  // posix_spawn returns the error number itself and does not report through errno.
  if (rc != 0) {
    if (error != nullptr) *error = rc;
    return child;
  }
  child.pid_ = pid;
  // This may give -1, for instance on a kernel without the call; wait_for then falls back to
  // waitpid and send_signal to kill.
  child.pidfd_ = open_process_descriptor(pid);
  return child;
}

// Waits for a limited time and collects the child if it has ended, so exit_code_ is set whenever
// the answer is `exited`.
ChildProcess::Wait ChildProcess::wait_for(std::uint32_t timeout_ms) {
  if (exit_code_) return Wait::exited;
  if (pid_ <= 0) return Wait::failed;
  if (pidfd_ >= 0) {
    pollfd entry{pidfd_, POLLIN, 0};
    int ready = 0;
    do ready = poll(&entry, 1, static_cast<int>(timeout_ms));
    while (ready < 0 && errno == EINTR);
    if (ready < 0) return Wait::failed;
    if (ready == 0) return Wait::timed_out;
    // A process descriptor becomes readable when the process ends, so this wait finds the status
    // ready.
    return wait() ? Wait::exited : Wait::failed;
  }
  // Without process descriptors: look every 10 ms.
  std::uint32_t waited = 0;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      note_wait_status(status);
      if (exit_code_) return Wait::exited;
      continue;
    }
    if (done < 0 && errno != EINTR) return Wait::failed;
    // The child is looked at before the time is, so a timeout of 0 still checks once. A timeout of
    // 25 gives up after three steps, at 30.
    if (waited >= timeout_ms) return Wait::timed_out;
    const timespec step{0, 10'000'000};
    nanosleep(&step, nullptr);
    waited += 10;
  }
}

// Blocks until the child has ended. Later calls return the stored code without another waitpid,
// which would fail for a child already collected.
std::optional<std::uint32_t> ChildProcess::wait() {
  while (!exit_code_) {
    if (pid_ <= 0) return std::nullopt;
    int status = 0;
    const pid_t done = waitpid(pid_, &status, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    note_wait_status(status);
  }
  return exit_code_;
}

void ChildProcess::note_wait_status(int status) {
  // Other status changes leave the code unset, so the callers' loops go on waiting.
  if (WIFEXITED(status) || WIFSIGNALED(status)) exit_code_ = code_of_status(status);
}

bool ChildProcess::send_signal(int signal_number) {
  if (pid_ <= 0 || exit_code_) return false;
  // An ended child that nobody has waited for yet still takes the signal
  // without a complaint: its own end is collected instead.
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) note_wait_status(status);
  if (exit_code_) return false;
  // The descriptor stands for this very process, whereas a pid is just a number that can be given
  // out again.
  if (pidfd_ >= 0) return signal_process_descriptor(pidfd_, signal_number) == 0;
  return ::kill(pid_, signal_number) == 0;
}

bool ChildProcess::kill() { return send_signal(SIGKILL); }

bool ChildProcess::terminate() { return send_signal(SIGTERM); }

// Lets go of the child and empties the object, so a second call does nothing.
void ChildProcess::detach() {
  if (pidfd_ >= 0) ::close(pidfd_);
  pidfd_ = -1;
  // A child whose exit code is known has been collected already, and its pid must not be waited
  // for again.
  if (pid_ > 0 && !exit_code_) reap_in_background(pid_);
  pid_ = -1;
  exit_code_.reset();
}

}  // namespace plankrun::platform
