#include "shared/process/run_process.h"

#include <chrono>
#include <optional>

#include "platform/process.h"
#include "shared/process/start_error.h"

namespace bowlside2 {

namespace {

using plankrun::platform::ChildProcess;
using plankrun::platform::FileHandle;
using plankrun::platform::Pipe;
using plankrun::platform::SpawnOptions;

// Cuts the pending bytes into lines at line feeds and hands each on.
class LineSplitter {
 public:
  explicit LineSplitter(const LineCallback& on_line) : on_line_(on_line) {}

  void add(const char* bytes, std::size_t count) {
    pending_.append(bytes, count);
    std::size_t begin = 0;
    for (std::size_t feed; (feed = pending_.find('\n', begin)) != std::string::npos; begin = feed + 1) {
      std::size_t end = feed;
      if (end > begin && pending_[end - 1] == '\r') --end;
      emit(pending_.substr(begin, end - begin));
    }
    pending_.erase(0, begin);
  }

  // The rest without a line feed, unchanged.
  void finish() {
    if (!pending_.empty()) emit(pending_);
    pending_.clear();
  }

 private:
  void emit(const std::string& line) {
    if (on_line_) on_line_(line);
  }

  const LineCallback& on_line_;
  std::string pending_;
};

constexpr std::uint32_t kPollMs = 500;
constexpr std::uint32_t kTerminateWaitMs = 2000;

// Reads the child's output until the pipe closes and waits for its end,
// asking `keep_running` every `kPollMs` on the way; stops the child when it
// answers false. The exit code, or `kStoppedExitCode`.
int watch(ChildProcess& child, FileHandle& output, LineSplitter& lines, const KeepRunning& keep_running) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point next_ask = Clock::now() + std::chrono::milliseconds(kPollMs);
  const auto stop_asked = [&] {
    if (Clock::now() < next_ask) return false;
    next_ask = Clock::now() + std::chrono::milliseconds(kPollMs);
    return !keep_running();
  };
  const auto stop = [&] {
    child.terminate();
    if (child.wait_for(kTerminateWaitMs) == ChildProcess::Wait::timed_out) {
      child.kill();
      child.wait();
    }
    return kStoppedExitCode;
  };

  char chunk[4096];
  for (bool open = true; open;) {
    const FileHandle::Ready ready = output.wait_readable(kPollMs);
    if (ready == FileHandle::Ready::readable) {
      const std::ptrdiff_t count = output.read(chunk, sizeof chunk);
      if (count > 0)
        lines.add(chunk, static_cast<std::size_t>(count));
      else
        open = false;
    } else if (ready == FileHandle::Ready::failed) {
      open = false;
    }
    if (stop_asked()) return stop();
  }
  lines.finish();
  while (child.wait_for(kPollMs) == ChildProcess::Wait::timed_out)
    if (!keep_running()) return stop();
  return static_cast<int>(child.exit_code().value_or(0));
}

}  // namespace

int run_process(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& working_folder, const EnvironmentPairs& environment,
                const LineCallback& on_line, const StartCallback& on_start, std::string& error) {
  return run_process(program, arguments, working_folder, environment, on_line, on_start, KeepRunning{}, error);
}

int run_process(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& working_folder, const EnvironmentPairs& environment,
                const LineCallback& on_line, const StartCallback& on_start, const KeepRunning& keep_running,
                std::string& error) {
  LauncherEnvironment& launcher = LauncherEnvironment::instance();
  launcher.apply(environment);

  int system_error = 0;
  std::optional<Pipe> pipe = Pipe::create(&system_error);
  if (!pipe) {
    error = "cannot create a pipe (error " + std::to_string(system_error) + ")";
    return -1;
  }
  FileHandle input = FileHandle::null_input();

  SpawnOptions options;
  options.program = program;
  options.arguments = arguments;
  options.working_folder = working_folder;
  options.environment = launcher.block();
  options.input = input.valid() ? &input : nullptr;
  options.output = &pipe->write_end;
  ChildProcess child = ChildProcess::spawn(options, &system_error);
  // Only the child may hold the write end now, so the reads below end with it.
  pipe->write_end.close();
  input.close();
  if (!child.started()) {
    error = detail::cannot_start(program, system_error);
    return -1;
  }

  if (on_start) on_start();
  LineSplitter lines(on_line);
  if (keep_running) return watch(child, pipe->read_end, lines, keep_running);
  char chunk[4096];
  for (std::ptrdiff_t count; (count = pipe->read_end.read(chunk, sizeof chunk)) > 0;)
    lines.add(chunk, static_cast<std::size_t>(count));
  lines.finish();
  pipe->read_end.close();

  return static_cast<int>(child.wait().value_or(0));
}

}  // namespace bowlside2
