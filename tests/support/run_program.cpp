/*
 * Spawns a child with its three standard streams on pipes, then runs one poll loop that feeds its
 * input and gathers its output until both output pipes reach their end or the child counts as
 * hung. The parent drops its copies of the child's pipe ends right after the spawn, since the loop
 * relies on end of file to finish. The child is reaped last, which yields the exit code.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

#include "tests/support/process_tree.h"

extern char** environ;

namespace plankrun::testing {

namespace {

std::vector<std::string> build_environment(const ProgramOptions& options) {
  std::map<std::string, std::string> merged;
  for (char** e = environ; *e != nullptr; ++e) {
    const char* eq = std::strchr(*e, '=');
    // The split is at the first '=', so a value may hold further ones; an entry without any is
    // left out.
    if (eq != nullptr) merged[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
  }
  for (const auto& [name, value] : options.env) {
    if (value) merged[name] = *value;
    else merged.erase(name);
  }
  std::vector<std::string> block;
  for (const auto& [name, value] : merged) block.push_back(name + "=" + value);
  return block;
}

}  // namespace

ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const ProgramOptions& options) {
  int out_pipe[2], err_pipe[2], in_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0 || pipe(in_pipe) != 0) throw std::runtime_error("pipe failed");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  // The copies on 0, 1 and 2 are made first, then the originals go. A child that kept in_pipe[1]
  // would hold its own input open and never read its end.
  for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]})
    posix_spawn_file_actions_addclose(&actions, fd);
  if (!options.working_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.working_dir.c_str());

  std::vector<std::string> argv_store{program};
  argv_store.insert(argv_store.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into argv_store's strings, so the store must not change before the spawn.
  for (auto& a : argv_store) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_store = build_environment(options);
  std::vector<char*> envp;
  for (auto& e : env_store) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (rc != 0) {
    close(in_pipe[1]);
    close(out_pipe[0]);
    close(err_pipe[0]);
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(rc));
  }

  // Feed the input without blocking on a child that does not read it.
  signal(SIGPIPE, SIG_IGN);
  std::size_t written = 0;
  if (options.input.empty()) close(in_pipe[1]), in_pipe[1] = -1;
  else fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);

  // The limit stops a hang, not a slow machine: it is reached only when the
  // child has neither written anything nor used the processor for that long.
  ProgramResult result;
  const auto limit = std::chrono::seconds(options.timeout_seconds);
  auto last_progress = std::chrono::steady_clock::now();
  long long ticks = tree_ticks(pid);
  bool out_open = true, err_open = true;
  char buffer[65536];
  while (out_open || err_open) {
    pollfd fds[3];
    int n = 0;
    if (out_open) fds[n++] = {out_pipe[0], POLLIN, 0};
    if (err_open) fds[n++] = {err_pipe[0], POLLIN, 0};
    if (in_pipe[1] >= 0) fds[n++] = {in_pipe[1], POLLOUT, 0};
    // The 200 ms wake-up lets the limit be checked while the child is silent.
    const int ready = poll(fds, static_cast<nfds_t>(n), 200);
    const auto now = std::chrono::steady_clock::now();
    // Processor use is sampled only once the limit has passed without output. If the ticks moved,
    // the wait starts anew: with a limit of 1 second, a child that computes briefly and then
    // sleeps is killed at the second check, about 2 seconds in.
    if (now - last_progress > limit) {
      const long long used = tree_ticks(pid);
      if (used == ticks) {
        kill(pid, SIGKILL);
        break;
      }
      ticks = used;
      last_progress = now;
    }
    if (ready <= 0) continue;
    for (int i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in_pipe[1]) {
        const ssize_t w = write(in_pipe[1], options.input.data() + written, options.input.size() - written);
        if (w > 0) written += static_cast<std::size_t>(w);
        if (w < 0 || written == options.input.size()) close(in_pipe[1]), in_pipe[1] = -1;
        continue;
      }
      // A hang-up also sets revents; read then hands out what is left in the pipe before it
      // returns 0, which ends this stream.
      const ssize_t r = read(fds[i].fd, buffer, sizeof buffer);
      std::string& sink = fds[i].fd == out_pipe[0] ? result.out : result.err;
      if (r > 0) sink.append(buffer, static_cast<std::size_t>(r)), last_progress = now;
      else (fds[i].fd == out_pipe[0] ? out_open : err_open) = false;
    }
  }
  // This must come before waitpid: a child that closed both outputs but still reads its input may
  // need the end of file to exit.
  if (in_pipe[1] >= 0) close(in_pipe[1]);
  close(out_pipe[0]);
  close(err_pipe[0]);

  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) result.exit_code = 128 + WTERMSIG(status);
  return result;
}

}  // namespace plankrun::testing
